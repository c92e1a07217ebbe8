// The figure and setting words through the whole program: the misuses of "reflection" that
// end a run, diagnostics as the result shows them, and random lines for every word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "frontend/CommandHandler.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

ProcessResult Lumbra(const std::string& input) { return RunProcess(LUMBRA_BIN, {"seed=7"}, input); }

// The jq filter's raw output, or "invalid" with jq's complaint.
std::string Query(const std::string& filter, const std::string& json) {
    const ProcessResult r = RunProcess(kJq, {"-e", "-r", filter}, json);
    return r.exitStatus == 0 ? r.out : "invalid: " + r.err;
}

class CommandWordsProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(CommandWordsProcess, ReflectionMisuseEndsTheRun) {
    const struct {
        std::string program;
        std::string err;
    } cases[] = {
        {"point A\nreflection A B X\npoint C\n",
         "Error:\n(Line 2) reflection A B X: X is not an existing point or line.\n"},
        {"circle c O\nline m\nreflection c B m\n",
         "Error:\n(Line 3) reflection c B m: c is not a point, line, or unused variable name.\n"},
        {"point A\nline l\nline m\nreflection A l m\n",
         "Error:\n(Line 4) reflection A l m: reflection cannot reflect a point into a line.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const ProcessResult r = Lumbra(c.program);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // Too few arguments is a diagnostic, and the run goes on.
    const ProcessResult shortLine = Lumbra("reflection A B\npoint C\n");
    EXPECT_EQ(shortLine.exitStatus, 0);
    EXPECT_EQ(Query(".errors | map(\"\\(.line) \\(.expected_args) \\(.received_args)\") | join(\",\")", shortLine.out),
              "1 3 2\n");
}

// "other=" names the intersection that is not the known point: Miquel's circles through A, D, F
// and B, D, E meet again away from D wherever the seed puts the figure, fitted or not, and the
// point drawn lies on both circles.
TEST_F(CommandWordsProcess, TheOtherIntersectionIsNotTheKnownPoint) {
    const std::string program =
        "point A\npoint B\npoint C\ncoordinates A 0 0\ncoordinates B 1 0\npointonsegment D AB\n"
        "pointonsegment E BC\npointonsegment F CA\ncircumcircle k1 O1 A D F\ncircumcircle k2 O2 B D E\n"
        "intersection M k1 k2 other=D\n";
    const std::regex point(R"(<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)')");
    for (const char* fitting : {"", "nooptimize"}) {
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(fitting) + " seed=" + std::to_string(seed));
            std::vector<std::string> args = {"xml", "seed=" + std::to_string(seed)};
            if (*fitting) args.push_back(fitting);
            const ProcessResult r = RunProcess(LUMBRA_BIN, args, program);
            ASSERT_EQ(r.exitStatus, 0) << r.err;
            const std::string xml = Query(".xml", r.out);
            std::map<std::string, std::pair<double, double>> at;
            for (std::sregex_iterator m(xml.begin(), xml.end(), point), end; m != end; ++m)
                at[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3])};
            for (const char* name : {"D", "M", "O1", "O2"}) ASSERT_EQ(at.count(name), 1u) << name;
            auto distance = [&](const char* p, const char* q) {
                return std::hypot(at[p].first - at[q].first, at[p].second - at[q].second);
            };
            EXPECT_GT(distance("M", "D"), 1e-6);
            EXPECT_NEAR(distance("M", "O1"), distance("D", "O1"), 1e-9 * distance("D", "O1"));
            EXPECT_NEAR(distance("M", "O2"), distance("D", "O2"), 1e-9 * distance("D", "O2"));
        }
    }
}

TEST_F(CommandWordsProcess, DiagnosticsInTheResult) {
    const ProcessResult title = Lumbra("title Hello World\n");
    EXPECT_EQ(Query(".errors[0].message", title.out), "Expected 1 argument, got 2. Quote text that contains spaces.\n");
    const ProcessResult mode = Lumbra("anglemode grad\n");
    EXPECT_EQ(Query(".errors[0].valid_values | join(\", \")", mode.out), "degree, degrees, radian, radians\n");
    EXPECT_EQ(Query(".errors[0].received", mode.out), "grad\n");

    const ProcessResult named = Lumbra("point A\npoint B\ndistance A B 5 name=d1\n");
    EXPECT_EQ(Query(".errors == []", named.out), "true\n") << named.out;
    const ProcessResult taken = Lumbra("point A\npoint B\ndistance A B 6 name=A\n");
    EXPECT_EQ(Query(".errors[0] | \"\\(.line) \\(.type) \\(.identifier)\"", taken.out),
              "3 duplicate_identifier_error A\n")
        << taken.out;
}

// Random argument text, from a pool of names, numbers, options and byte soup.
std::string RandomToken(std::mt19937& random) {
    static const char* const kPool[] = {"A",          "B",
                                        "C",          "AB",
                                        "l",          "m",
                                        "c",          "t",
                                        "O",          "x^2",
                                        "1",          "-2",
                                        "0",          "3.5",
                                        "(1,2)",      "\"\"",
                                        "\"a b\"",    "name=d",
                                        "other=A",    "style=pingpong",
                                        "count=",     "sketch=(1,2)",
                                        "quadrant=9", "position=negative",
                                        "\xff\xfe",   "\xc3",
                                        "\xe2\x82",   "\xc3\xa9",
                                        "=",          "\"",
                                        "#",          "99999999999999999999",
                                        "1e400",      "nan"};
    const std::size_t pool = sizeof(kPool) / sizeof(kPool[0]);
    if (random() % 4 != 0) return kPool[random() % pool];
    std::string soup;
    const std::size_t length = 1 + random() % 8;
    for (std::size_t k = 0; k < length; ++k) {
        char c = static_cast<char>(1 + random() % 255);
        if (c == '\n' || c == '\r') c = '?';
        soup += c;
    }
    return soup;
}

TEST_F(CommandWordsProcess, RandomArgumentsNeverBreakTheResult) {
    std::vector<std::string> words;
    const std::set<std::string> own{"invalidcommand", "test", "end", "mechanicstest"};
    for (const CommandTableEntry& entry : CommandHandler::CommandTable())
        if (!own.count(entry.word) && entry.word != std::string("reflection")) words.emplace_back(entry.word);
    std::mt19937 random(20261215);
    // One program holds every word with 0 to 6 arguments, and "reflection" with too few;
    // a misused "reflection" ends its run, so each longer one closes a short program of its own.
    const std::string prefix = "point A\nline m\ncircle c O\n";
    auto line = [&](const std::string& word, int count) {
        std::string text = word;
        for (int k = 0; k < count; ++k) text += " " + RandomToken(random);
        return text + "\n";
    };
    std::vector<std::string> programs{prefix};
    for (int count = 0; count <= 6; ++count) {
        for (const std::string& word : words) programs[0] += line(word, count);
        if (count < 3) programs[0] += line("reflection", count);
        else programs.push_back(prefix + line("reflection", count));
    }
    std::string firstResult;
    for (const std::string& program : programs) {
        const ProcessResult r = Lumbra(program);
        if (firstResult.empty()) firstResult = r.out;
        ASSERT_FALSE(r.timedOut) << program;
        if (r.exitStatus == 1 && r.err.rfind("Error:\n(Line ", 0) == 0) {
            EXPECT_EQ(r.out, "");
            continue;
        }
        ASSERT_EQ(r.exitStatus, 0) << program << "\n" << r.err;
        EXPECT_EQ(RunProcess(kJq, {"-e", "."}, r.out).exitStatus, 0) << program << "\n" << r.out;
    }
    // The long program was read to its end: its last lines still drew diagnostics.
    EXPECT_EQ(Query(".errors | map(.line) | max > 500", firstResult), "true\n");
}

} // namespace

#endif // LUMBRA_BIN
