// The measurements of a run are simplified by a child that serves one after another, not by a
// child each: a child's start copies the whole process, whose size grows with the figure. Run in
// this process, so that its own forks can be counted.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "MeasuredDistances.h"
#include "ProcessRunner.h"
#include "frontend/ConsoleQZ.h"

namespace {

std::atomic<int> g_forks{0};

void CountFork() { ++g_forks; }

const char* const kJq = "/usr/bin/jq";
const char* const kXmllint = "/usr/bin/xmllint";

// The number of measures of the "xml" document whose query line reads 1, as xmllint counts them.
std::string QueriesReadingOne(const std::string& result) {
    const ProcessResult xml = RunProcess(kJq, {"-r", ".xml"}, result);
    if (xml.exitStatus != 0) return "no xml: " + xml.err;
    const ProcessResult count = RunProcess(kXmllint, {"--xpath", "count(//query[@output='1'])", "-"}, xml.out);
    return count.exitStatus == 0 ? count.out : "invalid: " + count.err;
}

} // namespace

// Forty measures take one child, whichever output asks for them (the closed forms, or the query
// lines of the "xml" document alone); every measure keeps its closed form and the run says
// nothing. A child each made forty.
TEST(MeasureServer, ManyMeasuresAreSimplifiedByOneChild) {
    if (access(kJq, X_OK) != 0 || access(kXmllint, X_OK) != 0) GTEST_SKIP() << "jq or xmllint is not installed";
    static const bool registered = pthread_atfork(nullptr, CountFork, nullptr) == 0;
    ASSERT_TRUE(registered);
    const int blocks = 40;
    const struct {
        std::vector<std::string> args;
        const char* filter;
        std::string answer;
    } cases[] = {
        {{"seed=1", "equationformats=string"},
         "[(.errors | length), ([.equations[].string] | unique), (.equations | length)]",
         "[0,[\"1\"]," + std::to_string(blocks) + "]\n"},
        {{"seed=2", "nooptimize", "equationformats=string,tex"},
         "[(.errors | length), ([.equations[] | .string, .valueTex] | unique), (.equations | length)]",
         "[0,[\"1\"]," + std::to_string(blocks) + "]\n"},
        {{"seed=1", "xml"}, "[(.errors | length)]", "[0]\n"},
    };
    for (const auto& c : cases) {
        std::istringstream in(MeasuredDistances(blocks));
        std::ostringstream out, err;
        const int before = g_forks;
        ASSERT_EQ(RunLumbra(c.args, in, out, err), 0) << err.str();
        EXPECT_EQ(g_forks - before, 1) << c.args.back();
        const ProcessResult read = RunProcess(kJq, {"-c", c.filter}, out.str());
        EXPECT_EQ(read.out, c.answer) << c.args.back() << read.err;
        if (c.args.back() == "xml") {
            EXPECT_EQ(QueriesReadingOne(out.str()), std::to_string(blocks) + "\n");
        }
    }
}
