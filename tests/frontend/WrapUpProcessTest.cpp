// Runs lumbra end to end and reads its result with jq: member order, selection flags, the
// bare-drawing paths and the validity of every result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

ProcessResult Lumbra(const std::vector<std::string>& args, const std::string& input) {
    return RunProcess(LUMBRA_BIN, args, input);
}

// The member names of a JSON object in their order, one per line, or "invalid".
std::string Members(const std::string& json) {
    const ProcessResult r = RunProcess(kJq, {"-e", "-r", "keys_unsorted | join(\",\")"}, json);
    return r.exitStatus == 0 ? r.out : "invalid: " + r.err;
}

bool IsJson(const std::string& text) { return RunProcess(kJq, {"-e", "."}, text).exitStatus == 0; }

class WrapUpProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(WrapUpProcess, MembersFollowTheSelection) {
    const struct {
        std::vector<std::string> args;
        std::string members;
    } cases[] = {
        {{"seed=42"}, "version,seed,errors,xml\n"},
        {{"all", "seed=42"}, "version,seed,errors,smoketest,equations,xml,svg,app,dxf,lmb\n"},
        {{"equationformats=c", "seed=42"}, "version,seed,errors,equations\n"},
        {{"allformats", "seed=42"}, "version,seed,errors,equations\n"},
        {{"dxf", "smoketest", "seed=42"}, "version,seed,errors,smoketest,dxf\n"},
        {{"lumbra_export_test", "svg", "seed=42"}, "version,seed,errors,svg,lmb\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProcessResult r = Lumbra(c.args, "");
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(Members(r.out), c.members) << r.out;
        EXPECT_NE(r.out.find("\n  \"seed\": 42,\n"), std::string::npos);
        // The same seed gives the same bytes.
        EXPECT_EQ(Lumbra(c.args, "").out, r.out);
    }
    const ProcessResult equations = Lumbra({"equationformats=c", "seed=1"}, "");
    EXPECT_NE(equations.out.find("\n  \"equations\": ["), std::string::npos) << equations.out;
}

TEST_F(WrapUpProcess, BareDrawingPaths) {
    // "noresolve" wins over "nooptimize" and every other selection, and reports nothing.
    const ProcessResult bare = Lumbra({"noresolve", "nooptimize", "svg", "xml", "seed=1"}, "frob A\n");
    EXPECT_EQ(bare.exitStatus, 0);
    EXPECT_EQ(bare.out.find("\"version\""), std::string::npos) << bare.out;
    EXPECT_EQ(bare.out.find("frob"), std::string::npos) << bare.out;
    EXPECT_EQ(bare.err, "");

    // "testsvg": the drawing on standard output, the errors array on standard error.
    const ProcessResult test = Lumbra({"testsvg", "seed=1"}, "point A\nfrob A B\n");
    EXPECT_EQ(test.exitStatus, 0);
    EXPECT_EQ(test.out.find("\"version\""), std::string::npos) << test.out;
    ASSERT_TRUE(IsJson(test.err)) << test.err;
    EXPECT_EQ(RunProcess(kJq, {"-r", ".[0].command_word"}, test.err).out, "frob\n");
    EXPECT_EQ(test.err.back(), '\n');

    const ProcessResult clean = Lumbra({"testsvg", "seed=1"}, "point A\n");
    EXPECT_EQ(clean.err, "");
}

TEST_F(WrapUpProcess, MechanicsTestLeavesTheResultAlone) {
    const std::string program = "frob A\n# comment\n";
    const std::vector<std::string> args{"all", "seed=9"};
    const ProcessResult plain = Lumbra(args, program);
    const ProcessResult tested = Lumbra(args, program + "MechanicsTest\n");
    EXPECT_EQ(tested.exitStatus, 0);
    EXPECT_EQ(tested.err, "");
    EXPECT_EQ(tested.out, plain.out);
    EXPECT_TRUE(IsJson(plain.out)) << plain.out;
}

TEST_F(WrapUpProcess, HostileLinesKeepTheResultValid) {
    std::string program = "frob \x01\x02\x1f \"\\\" \xff\xfe\n";
    program += "ZAP \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf\n"; // encoded surrogate, past U+10FFFF, overlong
    program += std::string("nul\0byte\n", 9);
    program += "title \"unterminated\n";
    for (const auto& args : {std::vector<std::string>{"seed=2"}, std::vector<std::string>{"all", "seed=2"}}) {
        const ProcessResult r = Lumbra(args, program);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(IsJson(r.out)) << r.out;
        EXPECT_EQ(RunProcess(kJq, {"-r", ".errors[0].command_word"}, r.out).out, "frob\n");
        // The unterminated quote leaves "title" without its argument.
        EXPECT_EQ(RunProcess(kJq, {"-r", ".errors | map(.type) | join(\",\")"}, r.out).out,
                  "unknown_command_error,unknown_command_error,unknown_command_error,insufficient_arguments_error\n");
    }
}

} // namespace

#endif // LUMBRA_BIN
