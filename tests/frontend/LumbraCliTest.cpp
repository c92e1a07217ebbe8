// Runs the lumbra executable and checks standard output, standard error and the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// The help up to the path of the language reference, which names this build's source tree.
const char* const kHelpHead =
    "Lumbra 0.3.2\n"
    "\n"
    "Usage: lumbra [options]\n"
    "\n"
    "Reads a Lumbra language program from standard input, solves the geometry,\n"
    "and writes the result to standard output as a JSON object with \"version\",\n"
    "\"seed\", \"errors\", and one field per selected output format.\n"
    "\n"
    "Options are case-insensitive and leading dashes are optional, so\n"
    "--svg, -svg and SVG are equivalent.\n"
    "\n"
    "Output formats (default is xml):\n"
    "  xml                    QZWeb model (\"xml\" field)\n"
    "  svg                    SVG drawing (\"svg\" field)\n"
    "  dxf                    DXF drawing (\"dxf\" field)\n"
    "  app                    Applet code (\"app\" field)\n"
    "  all                    Every output above\n"
    "  equationformats=F,...  Measurement equations in the listed formats\n"
    "                         (\"equations\" field). Formats: actionscript, c,\n"
    "                         contentmathml, cpp, csharp, derive, displaymathml,\n"
    "                         java, javascript, lua, maple, mathematica, matlab,\n"
    "                         maxima, mupad, nspire, python, string, svg, tex, vb\n"
    "  allformats             Measurement equations in every format\n"
    "\n"
    "Solver options:\n"
    "  seed=N                 Random seed. Output is randomized unless set.\n"
    "  maxiterations=N        Maximum fitting iterations (default 100)\n"
    "  timeout=N              Time budget in seconds for simplifying\n"
    "                         measurement equations (default 180)\n"
    "  nooptimize             Skip fitting; use the first feasible solution\n"
    "\n"
    "Other:\n"
    "  help, h                Show this help and exit\n"
    "  version                Print the version and exit\n"
    "\n"
    "Example:\n"
    "  lumbra svg xml seed=1 < program.txt > result.json\n"
    "\n"
    "Lumbra language reference: ";
// Compared with the whole of standard output, so any change to the help text has to be made here
// too.
const std::string kHelp = std::string(kHelpHead) + LUMBRA_SOURCE_DIR + "/docs/language.md\n";

// Arguments go to the program as separate words without a shell, so leading blanks and empty
// arguments arrive as written. Leaving out the input runs an empty program.
ProcessResult Lumbra(const std::vector<std::string>& args, const std::string& input = "", bool keepStdinOpen = false) {
    // A run that waits on its held-open input waits until it is killed: a minute tells.
    return RunProcess(LUMBRA_BIN, args, input, keepStdinOpen, keepStdinOpen ? 60 : 600);
}

// The result up to the start of the default "xml" member.
std::string Frame(long long seed, const std::string& errors = "[]") {
    // Stops just inside the opening quote of the xml text, so a test can fix the version, seed and
    // errors without depending on the drawing. With the default argument the comparison also
    // demands an empty error list.
    return "{\n  \"version\": \"0.3.2\",\n  \"seed\": " + std::to_string(seed) + ",\n  \"errors\": " + errors +
           ",\n  \"xml\": \"";
}

// Searching backwards from position 0 can only match at the start, so a long output is not
// scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The arguments are pasted in as they are. A caller must pass text already escaped for JSON, with
// a quote written as backslash and quote.
std::string Unknown(int line, const std::string& command, const std::string& word) {
    return "{\n  \"line\": " + std::to_string(line) + ",\n  \"command\": \"" + command +
           "\",\n  \"type\": \"unknown_command_error\",\n  \"message\": \"" + word +
           " does not match any known commands.\",\n  \"command_word\": \"" + word + "\"\n}";
}

// The seed taken from the clock: the run's time in whole seconds, cut to 32 bits.
void ExpectClockSeeded(const ProcessResult& r, std::time_t before) {
    std::smatch m;
    // regex_match has to cover the whole output, so anything printed before or after the object
    // fails. The class [\s\S] also matches line breaks, which a dot would not.
    ASSERT_TRUE(std::regex_match(r.out, m,
                                 std::regex("\\{\n  \"version\": \"0.3.2\",\n  \"seed\": (-?[0-9]+),\n"
                                            "  \"errors\": \\[\\],\n  \"xml\": \"[\\s\\S]*\n\\}\n")))
        << r.out;
    const long long seed = std::stoll(m[1].str());
    // The bounds get the same cut to 32 bits as the seed. One is read before the run and one after
    // it, so a run that crosses a second still passes: started at 1000 and checked at 1002, the
    // seeds 1000, 1001 and 1002 are all accepted.
    const long long low = static_cast<std::int32_t>(static_cast<std::uint32_t>(before));
    const long long high = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    EXPECT_GE(seed, low);
    EXPECT_LE(seed, high);
}

// Standard input is held open, so a program that tried to read it would hang, be killed and show
// up as timedOut.
TEST(LumbraCli, HelpAndVersionExitAtOnceWithoutReadingInput) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    };
    // Arguments are taken from left to right and the first help or version ends the run. What
    // stands before it still gives its warning, as "frob" and the leading "seed=x" do, and what
    // stands after it gives none, as "bogus" shows. With "--VERSION" ahead of "help" only the
    // version is printed. The word "test" ends the run with no output at all.
    const Case cases[] = {
        {{"help"}, kHelp, ""},
        {{"-H"}, kHelp, ""},
        {{"--Help", "bogus"}, kHelp, ""},
        {{"svg", "help", "seed=x"}, kHelp, ""},
        {{"seed=x", "help"}, kHelp, "Warning: invalid seed value 'x'\n"},
        {{"version"}, "0.3.2\n", ""},
        {{"frob", "--VERSION", "help"},
         "0.3.2\n",
         "Warning: ignoring unrecognized argument 'frob'. Run lumbra --help for usage.\n"},
        {{"test"}, "", ""},
        {{"test", "seed=3", "xml"}, "", ""},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Lumbra(c.args, "", /*keepStdinOpen=*/true);
        // Adds the arguments to each failure message below, since all the cases share the same
        // checks.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// The last line of the help leads to a document a user can open: the language reference.
TEST(LumbraCli, HelpEndsWithTheAddressOfTheLanguageReference) {
    const ProcessResult r = Lumbra({"help"});
    ASSERT_EQ(r.exitStatus, 0);
    const std::string prefix = "Lumbra language reference: ";
    // Takes the last occurrence, so the path is whatever follows it up to the end of the output.
    const std::size_t start = r.out.rfind(prefix);
    ASSERT_NE(start, std::string::npos) << r.out;
    std::string path = r.out.substr(start + prefix.size());
    ASSERT_FALSE(path.empty());
    // The newline ends the output but is no part of the path, so it is checked and then removed
    // before the file is opened.
    ASSERT_EQ(path.back(), '\n');
    path.pop_back();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string first;
    std::getline(in, first);
    // Checking the title as well shows that the path leads to the right document and not just to
    // some readable file.
    EXPECT_EQ(first, "# The Lumbra language");
}

// Installed, the program names the reference installed beside it (bin/lumbra and
// share/doc/lumbra/language.md under one prefix), not the tree it was built from.
TEST(LumbraCli, HelpNamesTheReferenceInstalledBesideTheProgram) {
    namespace fs = std::filesystem;
    // The process id gives each test process a prefix of its own.
    const fs::path prefix = fs::path(LUMBRA_TEST_TMPDIR) / ("installed_" + std::to_string(getpid()));
    // Clears what an interrupted run may have left. Without options copy_file reports an error
    // when the target already exists.
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "doc" / "lumbra");
    // copy_file takes over the permissions too, so the copy can be executed.
    fs::copy_file(LUMBRA_BIN, prefix / "bin" / "lumbra");
    fs::copy_file(fs::path(LUMBRA_SOURCE_DIR) / "docs" / "language.md",
                  prefix / "share" / "doc" / "lumbra" / "language.md");
    const ProcessResult r = RunProcess((prefix / "bin" / "lumbra").string(), {"help"}, "");
    // Removed before the first assertion, so a failure leaves no files behind. The files are
    // therefore gone when the expected path is built below. weakly_canonical allows that: it
    // resolves the part of the path that exists and appends the rest.
    fs::remove_all(prefix);
    ASSERT_EQ(r.exitStatus, 0);
    const std::string want = "Lumbra language reference: " +
                             fs::weakly_canonical(prefix / "share" / "doc" / "lumbra" / "language.md").string() + "\n";
    // The sizes are unsigned. If the output were shorter than the expected line, the subtraction
    // below would wrap round.
    ASSERT_GE(r.out.size(), want.size());
    EXPECT_EQ(r.out.substr(r.out.size() - want.size()), want);
}

TEST(LumbraCli, SeedOption) {
    struct Case {
        std::vector<std::string> args;
        long long seed;
        std::string err;
    };
    // The value is read as a signed 64-bit number and its low 32 bits are kept as a signed seed.
    // So 2147483648, which is 2^31, turns into -2147483648, and -2^63 turns into 0 because its low
    // half is zero. Leading blanks and a plus sign are accepted, and letters after the digits are
    // dropped. The last valid seed wins, and an invalid one leaves the earlier seed in force.
    const Case cases[] = {
        {{"seed=42"}, 42, ""},
        {{"seed=-5"}, -5, ""},
        {{"seed=4294967297"}, 1, ""}, // 2^32 + 1: low 32 bits
        {{"seed=2147483648"}, -2147483648LL, ""},
        {{"seed=12abc"}, 12, ""},
        {{"SEED=  +7"}, 7, ""},
        {{"seed=1", "seed=2"}, 2, ""},
        {{"seed=1", "seed=zz"}, 1, "Warning: invalid seed value 'zz'\n"},
        {{"seed=-9223372036854775808"}, 0, ""},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Lumbra(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(StartsWith(r.out, Frame(c.seed))) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(LumbraCli, InvalidSeedFallsBackToTheClock) {
    // A number too large for 64 bits is refused as invalid and not cut like the smaller ones. An
    // empty "seed=" is reported as an unrecognized argument, unlike an empty "timeout=" or
    // "maxiterations=", which is reported as an invalid value.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, ""},
        {{"seed=abc"}, "Warning: invalid seed value 'abc'\n"},
        {{"seed=99999999999999999999"}, "Warning: invalid seed value '99999999999999999999'\n"},
        {{"seed="}, "Warning: ignoring unrecognized argument 'seed='. Run lumbra --help for usage.\n"},
    };
    for (const auto& c : cases) {
        // Read before the program starts, so the clock value the program takes cannot lie below
        // it.
        const std::time_t before = std::time(nullptr);
        const ProcessResult r = Lumbra(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.err, c.err);
        ExpectClockSeeded(r, before);
    }
}

TEST(LumbraCli, NumericOptionsAndWarnings) {
    // An accepted iteration count is echoed on standard error, while an accepted timeout is
    // silent. A count of 2^31 is refused, where a seed of that size is cut. Digits before a letter
    // count, so "-3x" is read as -3. Arguments made only of dashes and blanks are passed over
    // without a warning, but a dash at the end, as in "svg-", makes the word unknown.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"maxiterations="}, "Warning: invalid maxIterations value ''\n"},
        {{"MaxIterations=50"}, "Max iterations set to 50\n"},
        {{"maxiterations=0", "maxiterations=-3x"}, "Max iterations set to 0\nMax iterations set to -3\n"},
        {{"maxiterations=2147483648"}, "Warning: invalid maxIterations value '2147483648'\n"},
        {{"timeout=5"}, ""},
        {{"TIMEOUT=abc"}, "Warning: invalid timeout value 'abc'\n"},
        {{"timeout="}, "Warning: invalid timeout value ''\n"},
        {{"--FooBar"}, "Warning: ignoring unrecognized argument '--FooBar'. Run lumbra --help for usage.\n"},
        {{"svg-"}, "Warning: ignoring unrecognized argument 'svg-'. Run lumbra --help for usage.\n"},
        {{"---", "", " - "}, ""},
        {{"--SVG", " XML", "-all", "noresolve", "nooptimize", "dxf", "app", "testsvg", "smoketest", "allformats",
          "lumbra_export_test", "equationformats=c,tex"},
         ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // A fixed seed makes the head of the output predictable. It is added to the copy only, so
        // the trace still shows the arguments of the case.
        args.push_back("seed=1");
        const ProcessResult r = Lumbra(args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(r.exitStatus, 0);
        // "noresolve" answers with the bare drawing.
        const bool drawing = std::find(c.args.begin(), c.args.end(), "noresolve") != c.args.end();
        // The bare drawing has no head to compare, so for it the test only checks that the JSON
        // member "version" is absent.
        if (!drawing) EXPECT_TRUE(StartsWith(r.out, Frame(1))) << r.out;
        else EXPECT_EQ(r.out.find("\"version\""), std::string::npos) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(LumbraCli, UnknownCommandsAreReportedPerLine) {
    const std::string input =
        "frob A B\r\n"      // line 1, CRLF
        "\r\n"              // line 2, blank
        "# comment\n"       // line 3
        "ZAP x=\"1\"\r\r\n" // line 4: only one carriage return is removed
        "   \n"             // line 5
        "frob A B\n"        // line 6: same message on another line is reported again
        "caf\xC3\xA9 \xFF"; // line 7: last line without newline, non-ASCII and invalid UTF-8
    // The blank lines and the comment give no error but still count, so the reports carry the line
    // numbers 1, 4, 6 and 7.
    const ProcessResult r = Lumbra({"seed=3"}, input);
    const std::string errors = "[\n" + Unknown(1, "frob A B", "frob") + ",\n" +
                               Unknown(4, "ZAP x=\\\"1\\\"\\r", "zap") + ",\n" + Unknown(6, "frob A B", "frob") +
                               ",\n" + Unknown(7, "caf\xC3\xA9 \xEF\xBF\xBD", "caf\xC3\xA9") + "\n]";
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(StartsWith(r.out, Frame(3, errors))) << r.out;
}

TEST(LumbraCli, EmptyAndBlankInputs) {
    // A program without any command is a success with an empty error list.
    for (const std::string input : {"", "\n", "\r\n", "\n\n\n", "# only a comment"}) {
        // Zero counts as a given seed: the output must carry 0 and not a value from the clock.
        const ProcessResult r = Lumbra({"seed=0"}, input);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(StartsWith(r.out, Frame(0))) << input << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(LumbraCli, LongAndBinaryInputNeverCrashes) {
    // One line made of a single word of 200000 characters.
    std::string input(200000, 'x');
    input += "\n";
    // The length is given because a string built from the bare literal would end at the zero byte.
    input += std::string("a\0b\n", 4);
    input += "\"unterminated \\\n\v\f\n\xEF\xBB\xBFpoint A\n";
    const ProcessResult r = Lumbra({"seed=1"}, input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    // The list opens with a line break, which tells it apart from the empty list written as [].
    EXPECT_EQ(r.out.rfind("{\n  \"version\": \"0.3.2\",\n  \"seed\": 1,\n  \"errors\": [\n", 0), 0u);
    EXPECT_NE(r.out.find("\"command_word\": \"\xEF\xBB\xBFpoint\""), std::string::npos);
    EXPECT_NE(r.out.find("\"line\": 5,"), std::string::npos);
}

} // namespace

#endif // LUMBRA_BIN
