// A figure whose location lines can all be met is placed so that they are, at every seed: the
// search that places free points by where they lie must not give up on a feasible figure, even
// when the figure holds the same requirements twice over.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// The example with its comments left out.
std::string ExampleLines() {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/examples/location.lmb");
    std::string text, line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') text += line + "\n";
    return text;
}

// Every name of a line marked with a suffix: point names begin with a capital (a segment is
// two of them written together), the other names with a small letter.
std::string Renamed(const std::string& program, const std::string& suffix) {
    std::istringstream lines(program);
    std::string line, out;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        out += word;
        while (words >> word) {
            std::string renamed;
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (i > 0 && std::isupper(static_cast<unsigned char>(word[i]))) renamed += suffix;
                renamed += word[i];
            }
            out += " " + renamed + suffix;
        }
        out += "\n";
    }
    return out;
}

TEST(LocationPlacement, TwoCopiesOfTheLocationExampleMeetEveryLineAtSeedsOneToTen) {
    const std::string example = ExampleLines();
    ASSERT_NE(example.find("concave H J K L"), std::string::npos);
    const std::string program = example + Renamed(example, "9");
    ASSERT_NE(program.find("sameside P9 C9 A9B9"), std::string::npos);
    constexpr int kSeeds = 10;
    std::vector<ProcessResult> results(kSeeds);
    ForEachInParallel(kSeeds, [&](std::size_t k) {
        // One pass of fitting is enough: the placement search runs before any fitting, and
        // the runs stay short under the sanitizers.
        results[k] =
            RunProcess(LUMBRA_BIN, {"svg", "maxiterations=1", "seed=" + std::to_string(k + 1)}, program, false, 300);
    });
    for (int k = 0; k < kSeeds; ++k) {
        EXPECT_EQ(results[k].exitStatus, 0) << "seed=" << k + 1 << results[k].err;
        EXPECT_NE(results[k].out.find("\"errors\": []"), std::string::npos) << "seed=" << k + 1 << "\n"
                                                                            << results[k].out.substr(0, 2000);
    }
}

} // namespace

#endif
