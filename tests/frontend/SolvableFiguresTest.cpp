// Figures that have a solution are solved at every seed, whatever the order of their lines,
// and the listing of a solved figure solves again when it is run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// The jq filter's raw output, or "invalid" with jq's complaint.
std::string Query(const std::string& filter, const std::string& json) {
    const ProcessResult r = RunProcess(kJq, {"-r", filter}, json);
    return r.exitStatus == 0 ? r.out : "invalid: " + r.err;
}

// The run's diagnostics as "line: message" joined by "; "; empty when there are none.
std::string Diagnostics(const ProcessResult& run) {
    if (run.exitStatus != 0) return "lumbra failed: " + run.err;
    std::string listed = Query(R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", run.out);
    if (!listed.empty() && listed.back() == '\n') listed.pop_back();
    return listed;
}

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SolvableFigures : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(SolvableFigures, SolvedAtEverySeedAndTheirListingsSolveAgain) {
    const struct {
        const char* what;
        std::string program;
    } rows[] = {
        {"a rhombus whose equal sides come before its measures",
         "polygon A B C D\ncongruent AB BC\ncongruent BC CD\ncongruent CD AD\ncoordinates A 0 0\n"
         "coordinates B 3 0\ndirection AD pi/3\n"},
        {"circles touching from outside",
         "coordinates O1 0 0\ncircle c1 O1\nradius c1 2\ncircle c2 O2\nradius c2 1\ntangent c1 c2\n"
         "circleoutside c2 c1\n"},
        {"the rhombus example", ReadSource("tests/examples/rhombus.lmb")},
    };
    for (const auto& row : rows) {
        for (int seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::string(row.what) + " seed=" + std::to_string(seed));
            const std::vector<std::string> args = {"lumbra_export_test", "seed=" + std::to_string(seed)};
            const ProcessResult run = RunProcess(LUMBRA_BIN, args, row.program, false, 300);
            ASSERT_EQ(Diagnostics(run), "");
            const std::string listing = Query(".lmb", run.out);
            EXPECT_EQ(Diagnostics(RunProcess(LUMBRA_BIN, args, listing, false, 300)), "") << listing;
        }
    }
}

} // namespace

#endif
