#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"
#include "numeric/random_number_generator.h"

namespace {

// Copy c of a square of side 3 with a point 2 from one corner and 2.5 from the opposite one:
// every copy is a part of the figure that shares nothing with the others.
std::string SquareCopy(int c) {
    const std::string n = std::to_string(c);
    const std::string a = "A" + n, b = "B" + n, cc = "C" + n, d = "D" + n, e = "E" + n;
    return "polygon " + a + " " + b + " " + cc + " " + d + "\n" + "distance " + a + " " + b + " 3\n" + "congruent " +
           a + b + " " + b + cc + "\n" + "perpendicular " + a + b + " " + b + cc + "\n" + "perpendicular " + b + cc +
           " " + cc + d + "\n" + "congruent " + b + cc + " " + cc + d + "\n" + "point " + e + "\n" + "distance " + a +
           " " + e + " 2\n" + "distance " + cc + " " + e + " 2.5\n";
}

struct LaidOut {
    CommandHandler handler;
    CommandParser parser;
    int passes = 0;
    bool too_close = true;
    std::size_t errors = 0;

    LaidOut(const std::string& program, int seed) {
        handler.registerCommands(parser);
        seedRand(static_cast<unsigned int>(seed));
        int number = 1;
        std::string::size_type start = 0;
        for (auto end = program.find('\n'); end != std::string::npos; end = program.find('\n', start)) {
            const std::string line = program.substr(start, end - start);
            handler.dispatch(number++, line, parser.parseLine(line));
            start = end + 1;
        }
        std::vector<std::string> formats;
        handler.WrapUp(0x1, seed, 180, formats, false, 100, false);
        CFModel& model = handler.GetModel();
        passes = model.m_clarity_passes;
        too_close = model.ElementsTooClose(handler.GetNameBasedInterface());
        errors = model.GetErrors().size();
    }
};

} // namespace

// A figure of many parts takes about the passes of one: a pass whose fit leaves a few elements
// of two parts too close moves one of those parts clear, and the rest stays as fitted. Placed
// again at random as a whole, some pair of the 32 copies is too close at every pass.
TEST(ClarityPasses, ManyPartsTakeTheFewPassesOfOne) {
    std::string program;
    for (int c = 1; c <= 32; ++c) program += SquareCopy(c);
    for (int seed : {1, 3}) {
        SCOPED_TRACE("32 squares at seed " + std::to_string(seed));
        LaidOut run(program, seed);
        EXPECT_EQ(run.errors, 0u);
        EXPECT_LE(run.passes, 3);
        EXPECT_FALSE(run.too_close);
    }
}
