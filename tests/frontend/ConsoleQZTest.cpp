/*
 * Checks two stages of a console run with string streams in place of the real ones: ReadArguments
 * turning arguments into RunSettings, and RunLines feeding input lines to a parser until a command
 * throws. The argument tests compare the settings with expected values. The line test adds a
 * throwing command to an otherwise normally wired parser, then checks the return value and both
 * streams.
 */
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/WideError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "frontend/ConsoleQZ.h"
#include "frontend/MacroLibrary.h"

namespace {

struct ArgsCase {
    std::vector<std::string> args;
    std::uint32_t selection;
    std::vector<std::string> formats;
};

TEST(ReadArguments, OutputSelectionRules) {
    // 0x1 is the fallback when neither an output nor a non-empty format name is given, so
    // "equationformats=," still yields it but "equationformats=tex" yields 0x0. Order matters for
    // "all": after "testsvg" it leaves bit 0x10 clear, while "testsvg" after it sets that bit. A
    // repeated equationformats replaces the earlier list.
    const ArgsCase cases[] = {
        {{}, 0x1, {}},
        {{"equationformats=tex"}, 0x0, {"tex"}},
        {{"equationformats=tex", "xml"}, 0x1, {"tex"}},
        {{"testsvg", "all"}, 0xFFFFFFEFu, {}},
        {{"all", "testsvg"}, 0xFFFFFFFFu, {}},
        {{"svg", "--APP", "dxf", "smoketest", "allformats", "lumbra_export_test"},
         0x2 | 0x4 | 0x40 | 0x8 | 0x20 | 0x80,
         {}},
        {{"EquationFormats=C,,Tex,"}, 0x0, {"c", "tex"}},
        {{"equationformats=a,b", "equationformats=c"}, 0x0, {"c"}},
        {{"equationformats="}, 0x1, {}},
        {{"equationformats=,"}, 0x1, {}},
    };
    for (const auto& c : cases) {
        RunSettings s;
        std::ostringstream out, err;
        ASSERT_TRUE(ReadArguments(c.args, s, out, err));
        EXPECT_EQ(s.outputSelection, c.selection) << ::testing::PrintToString(c.args);
        EXPECT_EQ(s.equationFormats, c.formats) << ::testing::PrintToString(c.args);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "");
    }
}

TEST(ReadArguments, SolverSettings) {
    RunSettings s;
    std::ostringstream out, err;
    ASSERT_TRUE(
        ReadArguments({"nooptimize", "-NoResolve", "test", "timeout=7", "maxiterations=-2", "seed=9"}, s, out, err));
    EXPECT_TRUE(s.noOptimize);
    EXPECT_TRUE(s.noResolve);
    EXPECT_TRUE(s.testOnly);
    EXPECT_EQ(s.timeBudget, 7);
    EXPECT_EQ(s.maxIterations, -2);
    EXPECT_EQ(s.seed, 9);
    EXPECT_TRUE(s.seedGiven);
    EXPECT_EQ(err.str(), "Max iterations set to -2\n");

    // Neither a non-number nor a value too large for a 32-bit int fails the call; the settings end
    // at 180 and 100.
    RunSettings d;
    ASSERT_TRUE(ReadArguments({"timeout=x", "maxiterations=99999999999"}, d, out, err));
    EXPECT_EQ(d.timeBudget, 180);
    EXPECT_EQ(d.maxIterations, 100);
    EXPECT_FALSE(d.noOptimize);
    EXPECT_FALSE(d.seedGiven);
}

// A parser command that throws, to drive the fatal-error report of the line loop.
struct Wired {
    // Declared before the parser, so it is destroyed after the parser it registers commands with.
    CommandHandler handler;
    CommandParser parser;
    MacroLibrary macros;
    Wired() { handler.registerCommands(parser); }
};

struct FatalCase {
    const char* name;
    // A plain function pointer suffices because the throwing lambdas capture nothing.
    void (*thrower)();
    std::string expectedErr;
};

TEST(RunLines, FatalErrorsAreReportedWithTheLine) {
    const FatalCase cases[] = {
        {"wide error", [] { throw WideError(L"Reflection impossible \u00E9"); },
         "Error:\n(Line 3) boom X \"q\": Reflection impossible \xC3\xA9\n"},
        {"out of memory", [] { throw std::bad_alloc(); }, "Error:\n(Line 3) boom X \"q\": out of memory\n"},
        {"other exception", [] { throw std::invalid_argument("stod"); }, "Error:\n(Line 3) boom X \"q\": stod\n"},
        {"non-standard exception", [] { throw 42; }, "Error:\n(Line 3) boom X \"q\": unexpected error\n"},
    };
    for (const auto& c : cases) {
        Wired w;
        auto thrower = c.thrower;
        w.parser.registerCommand("boom", [thrower](const ParsedCommand&) { thrower(); });
        RunSettings s;
        s.outputSelection = 1;
        std::istringstream in("frob\r\n\nboom X \"q\"\r\nnever reached\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunLines(s, in, out, err, w.handler, w.parser, w.macros), 1) << c.name;
        // Output 0x1 is selected, yet a fatal error leaves out empty.
        EXPECT_EQ(out.str(), "") << c.name;
        EXPECT_EQ(err.str(), c.expectedErr) << c.name;
    }
}

} // namespace
