// Figures that the solver drew otherwise than their lines ask are said against those lines, at
// every seed, with and without the fit; one row per program.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

struct Row {
    const char* what;
    const char* program;
    // The diagnostics as "line type message", one a line, then the measures' "string" texts.
    const char* expected;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // No point of the segment is 6 from A: the point is drawn off the segment.
        {"a point on a segment held 6 from an end of a segment of length 4",
         "coordinates A 0 0\ncoordinates B 4 0\npointonsegment P AB\ndistance A P 6\n",
         "3 overconstraint_error P causes an overconstraint.\n"},
        // |CB| is at most 2: a circle about C through B has no radius 4.
        {"an impossible radius",
         "triangle A B C\ndistance C A 1\ncircle c0 A B\nradius c0 1\ncircle c1 C B\nradius c1 4\n",
         "5 overconstraint_error c1 causes an overconstraint.\n"
         "6 overconstraint_error radius c1 4 causes an overconstraint.\n"},
        // An arm of no length has no bisector.
        {"a bisector of coincident points", "anglebisector b A B C\ncoordinates B 0 0\ncoordinates C 0 0\n",
         "1 overconstraint_error b causes an overconstraint.\n"},
        // The tangent at T touches the circle at T.
        {"a tangent to a circle at a named point",
         "coordinates O 0 0\ncircle c O\nradius c 1\nline l\ncurvetangent c l T\nmeasure distance(O,l)\n"
         "measure distance(T,l)\nmeasure distance(O,T)\n",
         "1\n0\n1\n"},
    };
    return rows;
}

// The diagnostics, then the measures, of a run's output.
std::string Answer(const std::string& out) {
    std::string answer;
    const std::regex error(
        R"re("line": (-?\d+),\s*"command": "(?:[^"\\]|\\.)*",\s*"type": "([a-z_]+)",\s*"message": "((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(out.begin(), out.end(), error), end; it != end; ++it)
        answer += (*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + "\n";
    const std::regex measure(R"re("string": "((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(out.begin(), out.end(), measure), end; it != end; ++it)
        answer += (*it)[1].str() + "\n";
    return answer;
}

TEST(FigureAuditProcess, EveryProgramAtSeedsOneToTwentyAndOneToTenWithoutTheFit) {
    struct Run {
        const Row* row;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<Run> runs;
    for (const Row& row : Rows()) {
        for (int seed = 1; seed <= 20; ++seed)
            runs.push_back({&row, {"equationformats=string", "seed=" + std::to_string(seed)}, ""});
        for (int seed = 1; seed <= 10; ++seed)
            runs.push_back({&row, {"equationformats=string", "nooptimize", "seed=" + std::to_string(seed)}, ""});
    }
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const ProcessResult result = RunProcess(LUMBRA_BIN, runs[k].args, runs[k].row->program, false, 300);
        runs[k].answer = result.exitStatus == 0 ? Answer(result.out) : "exit " + std::to_string(result.exitStatus);
    });
    for (const Run& run : runs)
        EXPECT_EQ(run.answer, run.row->expected)
            << run.row->what << " with " << run.args.back() << (run.args.size() > 2 ? " nooptimize" : "");
}

// A line taken out with a dropped line it refers to is met by the figure the other lines give,
// or said against its own line.
TEST(FigureAuditProcess, ALineLeftOutWithADroppedLineIsMetOrSaid) {
    const std::string program =
        "point A\npoint B\ndistance A B 1\ndistance B A 1\npoint C\nangle A B C 1\n"
        "measure angle(A,B,C)\n";
    std::vector<std::vector<std::string>> args;
    for (int seed = 1; seed <= 20; ++seed) args.push_back({"equationformats=string", "seed=" + std::to_string(seed)});
    for (int seed = 1; seed <= 10; ++seed)
        args.push_back({"equationformats=string", "nooptimize", "seed=" + std::to_string(seed)});
    std::vector<std::string> answers(args.size());
    ForEachInParallel(args.size(), [&](std::size_t k) {
        answers[k] = Answer(RunProcess(LUMBRA_BIN, args[k], program, false, 300).out);
    });
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& answer = answers[k];
        const bool said =
            answer.find("6 overconstraint_error angle A B C 1 causes an overconstraint.\n") != std::string::npos;
        // The measure comes last: the angle is 1.
        const bool met = answer == "1\n" || (answer.size() > 3 && answer.compare(answer.size() - 3, 3, "\n1\n") == 0);
        EXPECT_TRUE(said || met) << args[k].back() << (args[k].size() > 2 ? " nooptimize" : "") << "\n" << answers[k];
    }
}

} // namespace

#endif
