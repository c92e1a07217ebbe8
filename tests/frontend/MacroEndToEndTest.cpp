/*
 * Feeds programs with macros to the lumbra executable and checks the text that reaches the parser
 * after expansion. Many of the programs use invented command words that begin with x. The
 * executable reports such a line as an unknown command and quotes it in expanded form, so its
 * error list reveals the expansion. reportedCommands takes the line numbers and commands out of
 * that JSON for comparison. When expansion itself fails there is no JSON, and the tests check the
 * exit status and the exact message on standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"
#include "frontend/MacroExpander.h"

namespace {

using LumbraRun = ProcessResult;

// Runs the lumbra executable on the program text.
LumbraRun runLumbra(const std::string& program) {
#ifndef LUMBRA_BIN
    (void)program;
    // Lets the tests compile without the executable. The fixture skips them before this empty
    // result could be compared.
    return {};
#else
    // The fixed seed makes the output repeatable.
    return RunProcess(LUMBRA_BIN, {"seed=1"}, program);
#endif
}

// Turns \n and \t into their control characters and lets any other escaped character stand for
// itself, which covers quotes and backslashes. A lone backslash at the end is kept.
std::string unescapeJson(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            // Steps over the escaped character too, so the second of two backslashes does not
            // start an escape of its own.
            const char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The (line, command) pairs of the "errors" member, in order.
std::vector<std::pair<int, std::string>> reportedCommands(const std::string& json) {
    // The command is read as plain characters or as pairs of a backslash and the next character,
    // so an escaped quote does not end it early. The line member must stand directly before the
    // command member.
    static const std::regex entry(R"re("line": (\d+),\s*"command": "((?:[^"\\]|\\.)*)")re");
    std::vector<std::pair<int, std::string>> found;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), entry); it != std::sregex_iterator(); ++it) {
        found.emplace_back(std::stoi((*it)[1].str()), unescapeJson((*it)[2].str()));
    }
    return found;
}

class MacroEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef LUMBRA_BIN
        // A skip in SetUp also keeps the body of the test from running.
        GTEST_SKIP() << "the lumbra executable is not built";
#endif
    }
};

using Reported = std::vector<std::pair<int, std::string>>;

TEST_F(MacroEndToEnd, ExpressionMacrosReachTheParser) {
    const LumbraRun run = runLumbra(
        "@macro sq(x) = x*x\n"
        "@macro f(x, y = 2) = x + sq(y)\n"
        "xvalue v sq(a+1) f(1)\n"
        "xphase @phase(t+1)\n"
        "xmh mh(0, 10, pi, theta)\n"
        "xcyc cyc(0,1,2,t)\n"
        "xp345 p345(0,1,2,t)\n"
        "xp4567 p4567(0,1,2,t)\n"
        "xboth mh(0, sq(h), 2, @phase(t))\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(reportedCommands(run.out),
              (Reported{
                  {3, "xvalue v ((a+1)*(a+1)) (1+(2*2))"},
                  {4, "xphase ((t+1)-2*pi*floor((t+1)/(2*pi)))"},
                  {5, "xmh (0+(10-0)*((1-cos(pi*(theta)/(pi)))/2))"},
                  {6, "xcyc (0+(1-0)*((t)/(2)-(sin(2*pi*(t)/(2)))/(2*pi)))"},
                  {7, "xp345 (0+(1-0)*(10*pow((t)/(2),3)-15*pow((t)/(2),4)+6*pow((t)/(2),5)))"},
                  {8, "xp4567 (0+(1-0)*(35*pow((t)/(2),4)-84*pow((t)/(2),5)+70*pow((t)/(2),6)-20*pow((t)/(2),7)))"},
                  {9, "xboth (0+((h*h)-0)*((1-cos(pi*(((t)-2*pi*floor((t)/(2*pi))))/(2)))/2))"},
              }));
}

TEST_F(MacroEndToEnd, StructuralMacroWithConditionsAndLocals) {
    // The calls also show that blanks before the @ and before the parenthesis are accepted.
    const LumbraRun run = runLumbra(
        "@macro mark(P, kind = big) {\n"
        "@if kind == big\n"
        "xcircle c P 5 name=c\n"
        "@else\n"
        "xpoint Q name=Q color=Q\n"
        "@endif\n"
        "xseg PQ\n"
        "}\n"
        "@mark(A)\n"
        "  @mark (B, small)\n"
        "xafter sq\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The first call leaves kind at big and takes the @if branch, the second passes small and
    // takes the other. Every line a call produces carries the number of the call, 9 or 10, not its
    // place in the body. Names made in the body get a suffix for each call, _m1 and then _m2. In
    // PQ only P is a parameter, so the pair becomes AQ_m1. The value after color= is no object
    // name and stays Q.
    EXPECT_EQ(reportedCommands(run.out), (Reported{
                                             {9, "xcircle c_m1 A 5 name=c_m1"},
                                             {9, "xseg AQ_m1"},
                                             {10, "xpoint Q_m2 name=Q_m2 color=Q"},
                                             {10, "xseg BQ_m2"},
                                             {11, "xafter sq"},
                                         }));
}

// Every name of a body that is not a parameter gets the call's suffix, an object made
// outside the macro included; an outside object reaches the body as an argument.
TEST_F(MacroEndToEnd, OutsideNamesReachABodyOnlyAsArguments) {
    const std::string outside = "circle c O\npoint A\n";
    const LumbraRun renamed = runLumbra(outside + "@macro on(P) {\nincident P c\n}\n@on(A)\n");
    EXPECT_EQ(renamed.exitStatus, 0) << renamed.err;
    EXPECT_EQ(reportedCommands(renamed.out), (Reported{{6, "incident A c_m1"}}));
    EXPECT_NE(renamed.out.find("\"message\": \"c_m1 does not exist.\""), std::string::npos) << renamed.out;

    // Here c comes in through the parameter k and keeps its name. The same call is made twice on
    // purpose: each makes a Q with its own suffix, so the two do not clash and the error list
    // stays empty.
    const LumbraRun passed =
        runLumbra(outside + "@macro on(P, k) {\nincident P k\npoint Q\nsegment PQ\n}\n@on(A, c)\n@on(A, c)\n");
    EXPECT_EQ(passed.exitStatus, 0) << passed.err;
    EXPECT_NE(passed.out.find("\"errors\": [],"), std::string::npos) << passed.out;
}

TEST_F(MacroEndToEnd, NestedStructuralCallsShareTheCallLine) {
    const LumbraRun run = runLumbra(
        "@macro dot(X) {\n"
        "xdot X\n"
        "}\n"
        "@macro pair(A, B) {\n"
        "@dot(A)\n"
        "xjoin AB\n"
        "}\n"
        "\n"
        "@pair(P, Q)\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(reportedCommands(run.out), (Reported{{9, "xdot P"}, {9, "xjoin PQ"}}));
}

TEST_F(MacroEndToEnd, CamMacrosWriteTheirLines) {
    const char* calls[] = {
        "@recip_flat(25, 4, x)",
        "@recip_roller(20, 5, 3, x, 'outside')",
        "@osc_flat(1.2, 50, 8, a, b)",
        "@osc_roller(0.5, 10, 20, 3, a, b, outside)",
    };
    std::string program;
    for (const char* call : calls) program += std::string(call) + "\n";
    const LumbraRun run = runLumbra(program);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Every word the cam macros write is a command of the language: no line is reported as
    // an unknown word (the four figures share names, which the model does report).
    EXPECT_EQ(run.out.find("unknown_command_error"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"errors\": ["), std::string::npos) << run.out;
    // Calls the expander directly to see the lines themselves, since valid commands leave no trace
    // in the error list. The comparison is exact, with the blank after "circle base A " and the
    // six decimals of 10.000000.
    const std::vector<std::string> oscRoller = MacroExpander::expandMacro(calls[3]);
    EXPECT_NE(std::find(oscRoller.begin(), oscRoller.end(), "circle base A "), oscRoller.end());
    EXPECT_NE(std::find(oscRoller.begin(), oscRoller.end(), "distance A B 10.000000"), oscRoller.end());
    const std::vector<std::string> recipFlat = MacroExpander::expandMacro(calls[0]);
    EXPECT_NE(std::find(recipFlat.begin(), recipFlat.end(), "envelope cam EF theta 0 6.2832 position=negative"),
              recipFlat.end());
}

// A roller on an arm whose turn about its pivot the macro leaves free: the figure holds that turn
// as it stands while the cam turns, so the roller, its envelope, a locus of the arm's end and the
// measures read from them are all made, at every seed and with the fit left out.
TEST_F(MacroEndToEnd, CamRollerOnAFreeArmIsTraced) {
#ifdef LUMBRA_BIN
    // This block uses LUMBRA_BIN itself, so it has to be left out when the executable is not
    // built.
    const char* programs[] = {
        "@osc_roller(0.5, 10, 20, 3, a, b, outside)\nmeasure direction(BC)\nmeasure radius(roll)\n",
        "@osc_roller(1.2, 50, 40, 5, a, b, inside)\nlocus L C theta 0 6.2832\nmeasure direction(BC)\n",
    };
    static const std::regex noErrors(R"re("errors": \[\])re");
    for (const char* program : programs) {
        for (const bool fitted : {true, false}) {
            // Five seeds with the fit and three without it make eight runs for each program,
            // sixteen in all.
            for (int seed = 1; seed <= (fitted ? 5 : 3); ++seed) {
                std::vector<std::string> args = {"seed=" + std::to_string(seed)};
                if (!fitted) args.push_back("nooptimize");
                // Starts the program directly because runLumbra fixes the seed at 1 and takes no
                // further options.
                const LumbraRun run = RunProcess(LUMBRA_BIN, args, program);
                EXPECT_EQ(run.exitStatus, 0) << run.err;
                EXPECT_TRUE(std::regex_search(run.out, noErrors))
                    << program << "at seed " << seed << (fitted ? "" : " nooptimize") << ":\n"
                    << run.out;
            }
        }
    }
#endif
}

TEST_F(MacroEndToEnd, FatalReports) {
    // Each message names a line, quotes it as written and gives the reason. Errors in a definition
    // appear even when the macro is never called, and they name the line where the definition
    // begins. A wrong number of arguments is reported at the line of the call.
    const struct {
        const char* program;
        const char* err;
    } cases[] = {
        {"xa 1\n@macro f(x) = 1 + f(x)\nxb 2\n",
         "Error:\n(Line 2) @macro f(x) = 1 + f(x): @macro f may not invoke itself (line 2)\n"},
        {"@macro s(x) {\n@s(x)\n}\n", "Error:\n(Line 1) @macro s(x) {: @macro s may not invoke itself (line 1)\n"},
        {"@macro f(x) = x\nxv f(1,2)\n", "Error:\n(Line 2) xv f(1,2): macro 'f' takes 1 argument(s) but got 2\n"},
        {"@macro s(a) {\nxp a\n}\n@s(1,2)\n",
         "Error:\n(Line 4) @s(1,2): @s takes 1 argument(s) but got 2 (line 4, in expansion of @s)\n"},
        {"@recip_flat(1,2)\n", "Error:\n(Line 1) @recip_flat(1,2): @recip_flat requires 3 arguments\n"},
        {"xa\n@osc_flat 1,2,3,4,5\n", "Error:\n(Line 2) @osc_flat 1,2,3,4,5: Malformed @osc_flat macro\n"},
        {"@recip_flat(abc, 2, x)\n",
         "Error:\n(Line 1) @recip_flat(abc, 2, x): @recip_flat argument 1 is not a number: 'abc'\n"},
        // A definition that fails in its fifth line names its first line.
        {"xa\nxb\n@macro s() {\nxp\nxq\nxr\n@later()\n}\n",
         "Error:\n(Line 3) @macro s() {: @macro s invokes '@later'. A macro can only invoke macros defined before "
         "it, which is what makes recursion impossible. '@later' is not a directive (@if, @else, @endif) either. "
         "(line 3)\n"},
        {"@macro s() {\nxp\n", "Error:\n(Line 1) @macro s() {: @macro s is missing its closing '}' (line 1)\n"},
    };
    for (const auto& c : cases) {
        const LumbraRun run = runLumbra(c.program);
        EXPECT_EQ(run.exitStatus, 1) << c.program;
        // A fatal error leaves standard output empty, so the valid lines around the failing one
        // yield no partial result.
        EXPECT_EQ(run.out, "") << c.program;
        EXPECT_EQ(run.err, c.err) << c.program;
    }
}

TEST_F(MacroEndToEnd, RunawayExpansionIsAFatalError) {
    std::string program = "@macro d0(x) = x\n";
    for (int k = 1; k <= 40; ++k) {
        program += "@macro d" + std::to_string(k) + "(x) = d" + std::to_string(k - 1) + "(x+x)\n";
    }
    program += "xv d40(a)\n";
    const LumbraRun run = runLumbra(program);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error:\n(Line 42) xv d40(a): macro expansion makes the line longer than 1048576 bytes\n");
}

// A file that cannot be opened gives an empty string, so the caller must check for that.
std::string readReproducer(const std::string& name) {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/fuzz/reproducers/program/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Small programs whose macros once expanded to hundreds of megabytes end with the
// fatal error of one of the run's bounds, at the line that passed it.
TEST_F(MacroEndToEnd, AmplifyingProgramsStopAtTheRunBound) {
    // Doubling macros cost far more work than the text they make: the work bound
    // stops them first.
    const struct {
        const char* file;
        // A std::string and not a pointer, because one message is put together with a run of 400
        // letters from the quoted line.
        std::string err;
    } cases[] = {
        {"doubling_macro_lines",
         "Error:\n(Line 22) xv d18(1): macro expansion does too much work (more than "
         "67108864 steps and bytes in all)\n"},
        {"structural_macro_calls", "Error:\n(Line 106) @b(" + std::string(400, 'p') +
                                       "): macro expansion produces more than 16777216 bytes of text in all\n"},
    };
    for (const auto& c : cases) {
        const std::string program = readReproducer(c.file);
        // An empty program would run without error, so a file that was not found has to stop the
        // test here with its name.
        ASSERT_FALSE(program.empty()) << c.file;
        const LumbraRun run = runLumbra(program);
        EXPECT_EQ(run.exitStatus, 1) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
    }
}

} // namespace
