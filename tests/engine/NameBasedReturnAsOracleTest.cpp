// The notations of ReturnAs read back by outside readers: 200 random
// expressions in x and y, each written in a language and evaluated by that
// language's own reader at five points, one process per reader, must agree
// with our own value. The markup notations must be well-formed XML, hostile
// names included.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mathlayout/MathDisplayStyle.h"

// From base/Utility.h, whose geometry_type clashes with the geometry headers'.
std::string toUTF8(const std::wstring& text);

namespace {

// The checker relies on order alone. A reader prints 200 * 5 = 1000 marked numbers, expression by
// expression and point by point within one, and ExpectAgreement pairs them with our values by
// position. A generator that changes this order needs the same change in the checker.
constexpr int kExpressions = 200;
constexpr int kPoints = 5;
// Relative for values above 1 in size and absolute below, because ExpectAgreement multiplies it by
// a scale of at least 1.
constexpr double kTolerance = 1e-9;

std::string TmpPath(std::string const& name) { return std::string(LUMBRA_TEST_TMPDIR) + "/nbi_oracle_" + name; }
void WriteFile(std::string const& path, std::string const& text) { std::ofstream(path) << text; }
bool Executable(char const* path) { return access(path, X_OK) == 0; }

// Seventeen significant digits bring a double back bit for bit, so the readers compute at the same
// points as we do. The longest such text, with sign and three-digit exponent, has 24 characters
// and fits the buffer.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// A small deterministic generator, the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // A linear congruential step; the unsigned product wraps modulo 2^64 by definition. The shift
    // keeps the upper 31 bits, because the low bits of such a generator repeat with short periods.
    uint32_t Next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(m_state >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint64_t m_state;
};

// Expressions whose every value at the points is defined: square roots of
// positive sums, quotients by sums of squares plus one.
std::string RandomText(Random& random, int depth) {
    // A leaf ends the recursion at depth 0, or earlier in one draw out of four. At depth 0 that
    // draw is not made, so reordering the condition would shift the random sequence and change the
    // corpus.
    if (depth <= 0 || random.Below(4) == 0) {
        switch (random.Below(4)) {
        case 0: return "x";
        case 1: return "y";
        case 2: return std::to_string(1 + random.Below(9)) + "/" + std::to_string(2 + random.Below(8));
        default: return std::to_string(1 + random.Below(5));
        }
    }
    std::string const a = RandomText(random, depth - 1);
    switch (random.Below(8)) {
    case 0: return "sin(" + a + ")";
    case 1: return "exp(" + a + "/4)";
    case 2: return "sqrt((" + a + ")^2 + " + std::to_string(1 + random.Below(4)) + "/3)";
    case 3: return "(" + a + ")+(" + RandomText(random, depth - 1) + ")";
    case 4: return "(" + a + ")-(" + RandomText(random, depth - 1) + ")";
    case 5: return "(" + a + ")*(" + RandomText(random, depth - 1) + ")";
    case 6: return "(" + a + ")/(1+(" + RandomText(random, depth - 1) + ")^2)";
    default: return "(" + a + ")^" + std::to_string(2 + random.Below(2));
    }
}

struct Sample {
    SymExpression expression;
    double values[kPoints];
};

// Read in parallel with kYs, one point per index. The coordinates are multiples of 1/16, such as
// 0.3125 = 5/16, so they are exact as doubles and print without rounding.
double const kXs[kPoints] = {0.25, 0.5, 1.125, 1.5, 0.875};
double const kYs[kPoints] = {1.25, 0.375, 0.75, 1.0625, 0.3125};

// The corpus, built once for every reader.
std::vector<Sample> const& Corpus() {
    // The lambda runs on the first call, whichever test makes it. The engine and the interface are
    // local to it and gone when it returns; the samples live on until the program ends.
    static std::vector<Sample> const corpus = [] {
        std::vector<Sample> samples;
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi(&engine);
        Random random(20261215);
        // The expressions' x and y become these very variables.
        SymScalar x(CEString("x"), SCReal(0), false), y(CEString("y"), SCReal(0), false);
        engine.GetVariableEngine().ConsolidateVariables(x);
        engine.GetVariableEngine().ConsolidateVariables(y);
        while (static_cast<int>(samples.size()) < kExpressions) {
            std::string const text = RandomText(random, 4);
            SymExpression e;
            // The type is asked only of an expression that has parsed. Other types are dropped
            // because AsScalar is applied to the object below.
            if (!nbi.ParseExpression(CEString(text.c_str()), e, true) || e.ExpressionType() != 1) continue;
            engine.GetVariableEngine().ConsolidateVariables(e);
            Sample s{e, {}};
            bool usable = true;
            SymScalar scalar = e.GetObject()->AsScalar();
            for (int i = 0; i < kPoints; ++i) {
                SymScalar variables[2] = {x, y};
                SCReal values[2] = {SCReal(kXs[i]), SCReal(kYs[i])};
                double const v = scalar.EvaluateAtReals(variables, values, 2).AsDouble();
                // One bad point spoils the whole expression. Nested exponentials and powers can
                // overflow or grow huge, so infinities, NaNs and sizes from 1e8 up stay out of the
                // corpus.
                usable = usable && std::isfinite(v) && std::fabs(v) < 1e8;
                s.values[i] = v;
            }
            if (usable) samples.push_back(s);
        }
        return samples;
    }();
    return corpus;
}

std::string Written(SymExpression const& e, char const* format) {
    CEString out;
    MathDisplayStyle style;
    EXPECT_TRUE(GeometryEngineNameBasedInterface::ReturnAs(e, out, CEString(format), 3, style)) << format;
    return toUTF8(out);
}

// One number a line after the marker "R ", in order.
std::vector<double> Marked(std::string const& text) {
    std::vector<double> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Searching the whole line lets a prompt stand before the marker, and lines without the
        // marker, such as echoed assignments, are ignored.
        size_t at = line.find("R ");
        if (at == std::string::npos) continue;
        // strtod gives 0 for text that is no number, so such a line still takes its place and the
        // values after it stay aligned.
        values.push_back(std::strtod(line.c_str() + at + 2, nullptr));
    }
    return values;
}

// The exit status and the count are asserted first, because the loop indexes the numbers without
// further checks. A failed ASSERT leaves this function but not its caller, which is why the tests
// call it as their last step.
void ExpectAgreement(char const* format, ProcessResult const& run) {
    ASSERT_EQ(run.exitStatus, 0) << format << "\n" << run.err.substr(0, 2000);
    std::vector<double> const read = Marked(run.out);
    std::vector<Sample> const& corpus = Corpus();
    ASSERT_EQ(read.size(), corpus.size() * kPoints) << format << "\n" << run.err.substr(0, 2000);
    int failures = 0;
    for (size_t i = 0; i < corpus.size(); ++i)
        for (int p = 0; p < kPoints; ++p) {
            double const ours = corpus[i].values[p];
            // Expression 3 at point 2 is number 3 * 5 + 2 = 17, counting from 0.
            double const theirs = read[i * kPoints + p];
            double const scale = std::max({1.0, std::fabs(ours), std::fabs(theirs)});
            // The counter grows only on a disagreement, since the comparison short-circuits. The
            // post-increment lets counts 0 to 5 through, so six disagreements are described in
            // full and later ones are just counted for the final check. A NaN from a reader fails
            // the comparison and counts too.
            if (std::fabs(ours - theirs) <= kTolerance * scale || failures++ > 5) continue;
            ADD_FAILURE() << format << ": " << Written(corpus[i].expression, format) << " at (" << kXs[p] << ", "
                          << kYs[p] << "): ours " << Number(ours) << ", theirs " << Number(theirs);
        }
    EXPECT_EQ(failures, 0) << format;
}

// A C-family program: one function per expression, each printed at every point.
std::string CProgram(char const* format) {
    std::string text = "#include <math.h>\n#include <stdio.h>\n";
    std::string calls;
    std::vector<Sample> const& corpus = Corpus();
    for (size_t i = 0; i < corpus.size(); ++i) {
        // The casts to void keep expressions that lack x or y free of unused-parameter warnings.
        text += "static double f" + std::to_string(i) + "(double x, double y) { (void)x; (void)y; return " +
                Written(corpus[i].expression, format) + "; }\n";
        for (int p = 0; p < kPoints; ++p)
            calls += "    printf(\"R %.17g\\n\", f" + std::to_string(i) + "(" + Number(kXs[p]) + ", " + Number(kYs[p]) +
                     "));\n";
    }
    return text + "int main(void) {\n" + calls + "    return 0;\n}\n";
}

ProcessResult CompileAndRun(char const* compiler, std::string const& source_name, std::string const& program) {
    std::string const source = TmpPath(source_name);
    std::string const exe = source + ".exe";
    WriteFile(source, program);
    ProcessResult built = RunProcess(compiler, {"-o", exe, source, "-lm"}, "");
    // A failed build is handed back in place of a run, so ExpectAgreement prints the compiler's
    // errors.
    if (built.exitStatus != 0) return built;
    return RunProcess(exe, {}, "");
}

// Assignments of x and y followed by a printing statement, for each
// expression at each point: the shape of the scripting languages.
std::string Script(char const* format, std::string const& prelude, std::string const& assign_x,
                   std::string const& assign_y, std::function<std::string(std::string const&)> const& print) {
    // An expression is written out once and its text reused for the five points; the assignments
    // before each print change its value.
    std::string text = prelude;
    for (Sample const& s : Corpus()) {
        std::string const written = Written(s.expression, format);
        for (int p = 0; p < kPoints; ++p)
            text += assign_x + Number(kXs[p]) + "\n" + assign_y + Number(kYs[p]) + "\n" + print(written) + "\n";
    }
    return text;
}

ProcessResult RunScript(char const* reader, std::string const& name, std::string const& text,
                        std::vector<std::string> arguments = {}) {
    std::string const path = TmpPath(name);
    WriteFile(path, text);
    // The path goes after the options, because interpreters take what follows it as the script's
    // own arguments.
    arguments.push_back(path);
    return RunProcess(reader, arguments, "", false, 180);
}

} // namespace

TEST(NameBasedReturnAsOracle, CorpusHasTwoHundredDefinedExpressions) {
    ASSERT_EQ(static_cast<int>(Corpus().size()), kExpressions);
    // The corpus is not degenerate: many distinct texts.
    std::vector<std::string> texts;
    for (Sample const& s : Corpus()) texts.push_back(Written(s.expression, "string"));
    // std::unique merges only neighbouring duplicates, so the texts are sorted first. At least 151
    // of the 200 have to differ.
    std::sort(texts.begin(), texts.end());
    EXPECT_GT(std::unique(texts.begin(), texts.end()) - texts.begin(), kExpressions * 3 / 4);
}

TEST(NameBasedReturnAsOracle, CReadByGcc) {
    if (!Executable("/usr/bin/gcc")) GTEST_SKIP() << "gcc not installed";
    ExpectAgreement("c", CompileAndRun("/usr/bin/gcc", "c.c", CProgram("c")));
}

TEST(NameBasedReturnAsOracle, CppReadByGxx) {
    if (!Executable("/usr/bin/g++")) GTEST_SKIP() << "g++ not installed";
    ExpectAgreement("cpp", CompileAndRun("/usr/bin/g++", "cpp.cpp", CProgram("cpp")));
}

TEST(NameBasedReturnAsOracle, PythonReadByPython3) {
    char const* python = Executable("/usr/bin/python3") ? "/usr/bin/python3" : nullptr;
    if (!python) GTEST_SKIP() << "python3 not installed";
    // float() turns whole-number results into floating ones, and print puts a space between its
    // arguments, which completes the marker.
    ExpectAgreement("python", RunScript(python, "python.py",
                                        Script("python", "import math\n", "x = ", "y = ", [](std::string const& e) {
                                            return "print('R', repr(float(" + e + ")))";
                                        })));
}

TEST(NameBasedReturnAsOracle, JavaScriptReadByNode) {
    if (!Executable("/usr/bin/node")) GTEST_SKIP() << "node not installed";
    // The parentheses keep a sum numeric. Without them 'R ' + x+y would join texts and give R
    // 0.251.25 for x = 0.25 and y = 1.25. The let stands in the prelude because a script may
    // declare x and y only once.
    ExpectAgreement("javascript",
                    RunScript("/usr/bin/node", "javascript.js",
                              Script("javascript", "let x, y;\n", "x = ", "y = ", [](std::string const& e) {
                                  return "console.log('R ' + (" + e + "));";
                              })));
}

TEST(NameBasedReturnAsOracle, LuaReadByLua) {
    if (!Executable("/usr/bin/lua5.4")) GTEST_SKIP() << "lua5.4 not installed";
    // Lua 5.4 has dropped math.pow, which generated text may call.
    std::string const prelude = "math.pow = math.pow or function(a, b) return a ^ b end\n";
    ExpectAgreement(
        "lua", RunScript("/usr/bin/lua5.4", "lua.lua", Script("lua", prelude, "x = ", "y = ", [](std::string const& e) {
                             return "print(string.format('R %.17g', " + e + "))";
                         })));
}

TEST(NameBasedReturnAsOracle, MatlabReadByOctave) {
    if (!Executable("/usr/bin/octave-cli")) GTEST_SKIP() << "octave not installed";
    // The assignments have no closing semicolon, so Octave echoes them; the echoes lack the marker
    // and Marked skips them.
    ExpectAgreement("matlab", RunScript("/usr/bin/octave-cli", "matlab.m",
                                        Script("matlab", "", "x = ", "y = ",
                                               [](std::string const& e) { return "printf('R %.17g\\n', " + e + ");"; }),
                                        {"-q", "--no-gui", "--no-window-system"}));
}

TEST(NameBasedReturnAsOracle, MaximaReadByMaxima) {
    if (!Executable("/usr/bin/maxima")) GTEST_SKIP() << "maxima not installed";
    std::string batch = "display2d:false$\nfpprec:20$\n";
    // The values are handed to ev as substitutions, so x and y stay unassigned symbols between
    // statements. An echoed input line has a quotation mark after R, not a space, and is not taken
    // for a result.
    for (Sample const& s : Corpus()) {
        std::string const written = Written(s.expression, "maxima");
        for (int p = 0; p < kPoints; ++p)
            batch += "print(\"R\", float(ev(" + written + ", x=" + Number(kXs[p]) + ", y=" + Number(kYs[p]) + ")))$\n";
    }
    std::string const path = TmpPath("maxima.mac");
    WriteFile(path, batch);
    ExpectAgreement("maxima", RunProcess("/usr/bin/maxima", {"--very-quiet", "--batch=" + path}, "", false, 180));
}

TEST(NameBasedReturnAsOracle, JavaReadByJavac) {
    if (!Executable("/usr/bin/javac") || !Executable("/usr/bin/java")) GTEST_SKIP() << "javac not installed";
    std::string const dir = TmpPath("java");
    std::string text = "public class Main {\n";
    std::string calls;
    std::vector<Sample> const& corpus = Corpus();
    for (size_t i = 0; i < corpus.size(); ++i) {
        text += "    static double f" + std::to_string(i) + "(double x, double y) { return " +
                Written(corpus[i].expression, "java") + "; }\n";
        for (int p = 0; p < kPoints; ++p)
            calls += "        System.out.println(\"R \" + f" + std::to_string(i) + "(" + Number(kXs[p]) + ", " +
                     Number(kYs[p]) + "));\n";
    }
    text += "    public static void main(String[] args) {\n" + calls + "    }\n}\n";
    // The directory has to exist before WriteFile, which creates files but no folders. With -p a
    // directory left from an earlier run is no error.
    RunProcess("/bin/mkdir", {"-p", dir}, "");
    WriteFile(dir + "/Main.java", text);
    ProcessResult built = RunProcess("/usr/bin/javac", {"-nowarn", "-d", dir, dir + "/Main.java"}, "", false, 180);
    // Stops on a failed build, since a class file left by an earlier run could otherwise be
    // executed.
    ASSERT_EQ(built.exitStatus, 0) << built.err.substr(0, 2000);
    ExpectAgreement("java", RunProcess("/usr/bin/java", {"-cp", dir, "Main"}, "", false, 180));
}

// Every markup document well-formed, one xmllint for all of them; hostile
// names never appear raw in markup or in code.
TEST(NameBasedReturnAsOracle, MarkupIsWellFormedAndNamesAreEscaped) {
    if (!Executable("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint not installed";
    std::vector<SymExpression> expressions;
    for (Sample const& s : Corpus()) expressions.push_back(s.expression);
    // Besides markup characters, these cover a leading digit, a keyword, the end of a CDATA
    // section and text that already looks escaped.
    char const* const hostile[] = {"a<b&\"c'", "A'", "x y", "1abc", "for", "<script>", "]]>", "p&amp;q"};
    for (char const* name : hostile) {
        SymScalar v{CEString(name), SCReal(2), false};
        expressions.push_back(SymExpression(v * SymScalar(3) + sin(v)));
    }
    std::vector<std::string> arguments = {"--noout"};
    // Counts on across the formats, because the files exist together until the single check: (200
    // + 8) * 3 = 624 documents.
    int index = 0;
    for (SymExpression const& e : expressions) {
        for (char const* format : {"contentmathml", "displaymathml", "svg"}) {
            std::string const path = TmpPath("doc" + std::to_string(index++) + ".xml");
            WriteFile(path, Written(e, format));
            arguments.push_back(path);
        }
    }
    ProcessResult checked = RunProcess("/usr/bin/xmllint", arguments, "", false, 180);
    EXPECT_EQ(checked.exitStatus, 0) << checked.err.substr(0, 3000);
    // A warning can leave the exit status at 0, so the error stream has to be empty as well.
    EXPECT_EQ(checked.err, "");

    // Code never carries a character of a hostile name that no identifier has.
    for (char const* name : hostile) {
        SymScalar v{CEString(name), SCReal(2), false};
        SymExpression e(v * SymScalar(3) + sin(v));
        for (char const* format : {"c", "cpp", "csharp", "java", "javascript", "python", "matlab", "lua", "vb",
                                   "actionscript", "maple", "maxima", "mupad", "mathematica", "derive", "nspire"}) {
            std::string const code = Written(e, format);
            // The search covers the whole text, not just the name, so a writer that put spaces
            // around operators would fail here too.
            for (char bad : {'<', '&', '"', '\'', ' '})
                EXPECT_EQ(code.find(bad), std::string::npos) << format << " " << name << ": " << code;
        }
    }
}
