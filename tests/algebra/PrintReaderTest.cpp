// Normal-form expressions printed in the Python, C and Maxima notations and
// read back by the real reader of each: the reader's value at the point must
// match our own evaluation. Random polynomial expressions, and a table of the
// named functions and of very small and very large exact fractions.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"

// POSIX leaves this declaration to the program. Passing it on gives the child the same environment
// as the test.
extern char** environ;

using namespace rvtest;

namespace {

// The build supplies this path; scripts, sources, binaries and captured output are all written
// there.
std::string const kTmp = LUMBRA_TEST_TMPDIR;

// Runs argv (no shell) with stdout and stderr into out_path; the exit status,
// or -1 when the program could not be started.
int RunProgram(std::vector<std::string> const& args, std::string const& out_path) {
    // The actions are carried out in the child, in the order in which they are added here.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of descriptor 1, because it copies whatever 1 refers to at that
    // moment. Placed earlier, error messages would go to the test's own output and not to the
    // file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // With empty input, a reader that drops to its prompt after an error sees end of file and does
    // not wait for typing.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the call. The cast is needed because
    // the interface takes char* although it does not modify the text.
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program. Errors are the return value, not errno, and some systems
    // report a missing program only through the child's exit status.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // An algebra system under a loaded machine may take minutes, never without end.
    return WaitOrKill(pid, 600);
}

// A program that could not be started gives -1 and one that fails gives another nonzero status;
// both count as not available, and the tests then skip.
bool Available(char const* program) { return RunProgram({program, "--version"}, kTmp + "/reader_probe.txt") == 0; }

// A file that cannot be opened gives an empty string, so a reader that wrote nothing shows up
// later as missing values.
std::string ReadFile(std::string const& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// reader is started on it.
void WriteFile(std::string const& path, std::string const& text) { std::ofstream(path) << text; }

// Values printed one per line after a marker, in order.
std::vector<double> MarkedValues(std::string const& output, std::string const& marker) {
    // Lines without the marker, such as banners or warnings, are passed over. From "R 2.5" with
    // the marker "R " the value 2.5 is read.
    std::vector<double> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        auto at = line.find(marker);
        if (at == std::string::npos) continue;
        values.push_back(std::strtod(line.c_str() + at + marker.size(), nullptr));
    }
    return values;
}

struct Sample {
    SymScalar expression;
    double x;
    double y;
    double z;
    double value; // our own evaluation
};

// Random sums of products of powers of x, y, z with integer and rational
// coefficients, exponents from -3 to 3 and square roots, brought to normal
// form.
class ExpressionSource {
public:
    // A given seed always produces the same sequence from one source; each test passes its own.
    explicit ExpressionSource(unsigned seed) : m_random(seed) {}

    Sample Next() {
        // Tries again with a new point and a new expression until the value is usable.
        for (;;) {
            Sample s;
            s.x = Point();
            s.y = Point();
            s.z = Point();
            // The variables carry their point with them, which is what lets the finished
            // expression be evaluated without substitution.
            SymScalar vars[] = {Var("x", s.x), Var("y", s.y), Var("z", s.z)};
            SymScalar sum = SymScalar(0);
            int terms = Pick(1, 4);
            for (int t = 0; t < terms; ++t) {
                SymScalar term = Coefficient();
                int factors = Pick(0, 3);
                for (int f = 0; f < factors; ++f) {
                    SymScalar base = vars[Pick(0, 2)];
                    // Square roots (printed as roots in code) of positive variables only.
                    if (Pick(0, 5) == 0) {
                        // The continue keeps a coefficient from being added to the base: the
                        // points lie between 0.5 and 2, so x is positive, but x - 9 under a root
                        // would not be.
                        term = term * pow(base, Frac(Pick(0, 1) ? 1 : -1, 2));
                        continue;
                    }
                    // In about one case in five the base becomes a sum such as x - 3/2, which
                    // yields powers of sums, negative ones among them.
                    if (Pick(0, 4) == 0) base = base + Coefficient();
                    int exponent = Pick(-3, 3);
                    // A power of 0 would make the factor vanish, so it is replaced by 2.
                    if (exponent == 0) exponent = 2;
                    term = term * pow(base, SymScalar(exponent));
                }
                sum = sum + term;
            }
            SymScalar normal = sum.GetRValue()->Evaluate();
            // Our value: the node refreshed from the variables' values.
            RValue::m_current_evaluation++;
            // The order matters: the evaluation counter is raised, then the node is refreshed, and
            // only then is the cached value read.
            normal->Refresh();
            s.value = normal->CachedValue().AsDouble();
            s.expression = normal;
            // Rejects infinities and NaN, as from a negative power of a base that became 0, and
            // also values too large for a useful comparison.
            if (std::isfinite(s.value) && std::fabs(s.value) < 1e6) return s;
        }
    }

private:
    // Both ends are included.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Staying away from 0 keeps negative powers moderate: 0.5^-3 is just 8.
    double Point() { return std::uniform_real_distribution<double>(0.5, 2.0)(m_random); }
    SymScalar Coefficient() {
        int n = Pick(-9, 9);
        // A zero coefficient would delete its term or, as a summand, do nothing; 1 takes its
        // place.
        if (n == 0) n = 1;
        int d = Pick(1, 4);
        return d == 1 ? Int(n) : Frac(static_cast<short>(n), static_cast<short>(d));
    }

    std::mt19937 m_random;
};

std::vector<Sample> Samples(unsigned seed, int count) {
    ExpressionSource source(seed);
    std::vector<Sample> samples;
    for (int i = 0; i < count; ++i) samples.push_back(source.Next());
    return samples;
}

// Seventeen significant digits are enough to restore a double exactly, so the reader works at the
// same point as our evaluation.
std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Random samples may cancel to near 0, so they are compared with an absolute
// floor; the fixed rows are compared relatively, so that a tiny nonzero value
// read back as 0 fails.
void ExpectSameValues(std::vector<Sample> const& samples, std::vector<double> const& read,
                      std::vector<std::string> const& texts, char const* reader, bool relative) {
    // Must be fatal, since the loop indexes read by the position in samples. A reader that stopped
    // early is reported here.
    ASSERT_EQ(read.size(), samples.size()) << reader;
    for (size_t i = 0; i < samples.size(); ++i) {
        double expected = samples[i].value;
        // For an expected 1.22e-20 the relative tolerance is about 1.2e-29, so a 0 read back
        // fails. With the absolute floor of 1e-9 it would pass.
        double tolerance = 1e-9 * (relative ? std::fabs(expected) : std::max(1.0, std::fabs(expected)));
        EXPECT_NEAR(read[i], expected, tolerance) << reader << " read " << texts[i];
    }
}

// Each reader evaluates the samples' texts at their points; the values come
// back in order (fewer on a failure, which the comparison then reports).
std::vector<double> ReadWithPython(std::vector<Sample>& samples, std::vector<std::string>& texts,
                                   std::string const& tag) {
    std::string script = "import math\n";
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsPythonString(CEString()));
        texts.push_back(text);
        // All three variables are assigned anew before each print, so no value is left over from
        // the sample before.
        script += "x = " + Num(s.x) + "\ny = " + Num(s.y) + "\nz = " + Num(s.z) + "\n";
        // float() turns whole-number results into floating point, and repr writes enough digits to
        // read the same double back.
        script += "print('R', repr(float(" + text + ")))\n";
    }
    // The tag keeps the files of the random run and of the function table apart within one test.
    std::string path = kTmp + "/print_reader_" + tag + ".py";
    std::string out = kTmp + "/print_reader_" + tag + "_py.txt";
    WriteFile(path, script);
    // Not fatal, because this function returns a value. The lines printed before an error are
    // still collected, and the count is compared later.
    EXPECT_EQ(RunProgram({"python3", path}, out), 0) << ReadFile(out);
    return MarkedValues(ReadFile(out), "R ");
}

std::vector<double> ReadWithC(std::vector<Sample>& samples, std::vector<std::string>& texts, std::string const& tag) {
    std::string program = "#include <math.h>\n#include <stdio.h>\nint main(void)\n{\n";
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsCString(CEString()));
        texts.push_back(text);
        // Each sample gets its own block, so x, y and z can be declared again with new values.
        program += "    {\n        double x = " + Num(s.x) + ", y = " + Num(s.y) + ", z = " + Num(s.z) + ";\n";
        // Keeps the compiler quiet about variables that the expression does not use.
        program += "        (void)x; (void)y; (void)z;\n";
        // The cast is required by the format: an expression made of integers alone would pass an
        // int where printf expects a double.
        program += "        printf(\"R %.17g\\n\", (double)(" + text + "));\n    }\n";
    }
    program += "    return 0;\n}\n";
    std::string source = kTmp + "/print_reader_" + tag + ".c";
    std::string binary = kTmp + "/print_reader_" + tag + "_c";
    std::string out = kTmp + "/print_reader_" + tag + "_c.txt";
    WriteFile(source, program);
    // The library follows the source because linkers may resolve symbols from left to right.
    // Compiler messages go to the same file that the binary's output later overwrites, so on
    // failure they are read at once.
    if (RunProgram({"cc", "-o", binary, source, "-lm"}, out) != 0) {
        ADD_FAILURE() << ReadFile(out);
        return {};
    }
    EXPECT_EQ(RunProgram({binary}, out), 0);
    return MarkedValues(ReadFile(out), "R ");
}

std::vector<double> ReadWithMaxima(std::vector<Sample>& samples, std::vector<std::string>& texts,
                                   std::string const& tag) {
    // By default Maxima draws fractions and exponents over several lines; this setting keeps a
    // result on one line, as MarkedValues expects.
    std::string batch = "display2d:false$\n";
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsMaxima());
        texts.push_back(text);
        // ev substitutes the point and float turns exact results into decimals. The dollar sign
        // ends the statement without displaying its value. Should the input be echoed, it would
        // not be taken for a result, since R is followed there by a quote and not by a space.
        batch += "print(\"R\", float(ev(" + text + ", x=" + Num(s.x) + ", y=" + Num(s.y) + ", z=" + Num(s.z) + ")))$\n";
    }
    std::string path = kTmp + "/print_reader_" + tag + ".mac";
    std::string out = kTmp + "/print_reader_" + tag + "_mx.txt";
    WriteFile(path, batch);
    EXPECT_EQ(RunProgram({"maxima", "--very-quiet", "--batch=" + path}, out), 0) << ReadFile(out);
    return MarkedValues(ReadFile(out), "R ");
}

constexpr int kSamples = 40;

// Takes text because 10^20 does not fit 64 bits. The fraction is exact and reduced before it
// enters an expression.
SymScalar Exact(char const* numerator, char const* denominator) {
    return RVRational::Simplify(
        Rational(LongInteger(std::string_view(numerator)), LongInteger(std::string_view(denominator))));
}

// One expression at one point, brought to normal form; our value is the
// node's own evaluation there.
Sample Fixed(std::function<SymScalar(SymScalar const&, SymScalar const&, SymScalar const&)> const& make, double x,
             double y = 0.5, double z = 0.5) {
    // The callback receives variables that already hold the point, and the same numbers are stored
    // in the sample for the readers. Variables that a row does not use may keep the default 0.5.
    Sample s{SymScalar(), x, y, z, 0.0};
    SymScalar normal = make(Var("x", x), Var("y", y), Var("z", z))->Evaluate();
    RValue::m_current_evaluation++;
    normal->Refresh();
    s.value = normal->CachedValue().AsDouble();
    s.expression = normal;
    return s;
}

// The named functions whose names or forms differ between languages, atan2
// in every quadrant, and exact fractions from 1e-20 to 1e20.
std::vector<Sample> FixedRows() {
    using S = SymScalar const&;
    // Several rows tell near misses apart: ceil(3.77) is 4 where truncation gives 3, and
    // floor(-1.5) + 10 is 8 where truncation gives 9. The atan2 rows have equal quotients in
    // opposite quadrants, so an arctangent of y/x would fail. The row with 1/3 would come out as 0
    // in C if it were printed as a division of two integers.
    std::vector<Sample> rows = {
        Fixed([](S x, S, S) { return asin(x / Int(3)); }, 1.2),
        Fixed([](S, S y, S) { return acos(y * Frac(2, 5)); }, 0.0, -1.7),
        Fixed([](S, S, S z) { return atan(z); }, 0.0, 0.0, -2.3),
        Fixed([](S x, S, S) { return signum(x - Int(1)); }, 0.4),
        Fixed([](S x, S, S) { return signum(x - Int(1)); }, 1.6),
        Fixed([](S x, S y, S) { return signum(y) * x; }, 3.0, -2.0),
        Fixed([](S x, S y, S) { return ceil(x * y); }, 1.3, 2.9),
        Fixed([](S x, S y, S) { return ceil(x * y); }, -1.3, 2.9),
        Fixed([](S x, S, S) { return floor(x) + Int(10); }, -1.5),
        Fixed([](S x, S y, S) { return atan2(y, x); }, 1.54, 1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, -1.54, 1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, -1.54, -1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, 1.54, -1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, -2.0, 0.3),
        Fixed([](S x, S, S) { return log(x); }, 1.7),
        Fixed([](S x, S, S) { return x * Exact("1", "100000000000000000000"); }, 1.22),
        Fixed([](S x, S, S) { return x * Exact("3", "100000000000000"); }, 1.22),
        Fixed([](S x, S, S) { return x * Exact("-5", "100000000000000000"); }, 1.22),
        Fixed([](S x, S, S) { return x / pow(Int(2), Int(60)); }, 1.22),
        Fixed([](S x, S, S) { return x * Exact("7", "10000000000000"); }, 1.22),
        Fixed([](S x, S, S) { return x * Exact("1", "3"); }, 1.22),
        Fixed([](S x, S, S) { return x * Exact("100000000000000000000", "7"); }, 1.22),
        Fixed([](S x, S, S) { return x + Exact("-100000000000000000000", "3"); }, 1.22),
    };
    return rows;
}

TEST(PrintReaders, PythonEvaluatesThePythonNotation) {
    if (!Available("python3")) GTEST_SKIP() << "python3 not installed";
    std::vector<Sample> samples = Samples(11, kSamples);
    std::vector<std::string> texts;
    std::vector<double> read = ReadWithPython(samples, texts, "random");
    ExpectSameValues(samples, read, texts, "python", false);
    std::vector<Sample> rows = FixedRows();
    // A separate list is needed because the reader appends: in a reused one the fixed rows' texts
    // would follow the random ones and no longer match the index of their sample.
    std::vector<std::string> row_texts;
    read = ReadWithPython(rows, row_texts, "functions");
    // Relative comparison, for the sake of the rows near 1e-20.
    ExpectSameValues(rows, read, row_texts, "python", true);
}

TEST(PrintReaders, CompiledCEvaluatesTheCNotation) {
    if (!Available("cc")) GTEST_SKIP() << "no C compiler";
    std::vector<Sample> samples = Samples(12, kSamples);
    std::vector<std::string> texts;
    std::vector<double> read = ReadWithC(samples, texts, "random");
    // The random samples use the absolute floor, because their terms may cancel.
    ExpectSameValues(samples, read, texts, "C", false);
    std::vector<Sample> rows = FixedRows();
    std::vector<std::string> row_texts;
    read = ReadWithC(rows, row_texts, "functions");
    ExpectSameValues(rows, read, row_texts, "C", true);
}

TEST(PrintReaders, MaximaEvaluatesTheMaximaNotation) {
    // Without the program the test is skipped, not failed, so machines lacking an algebra system
    // still pass.
    if (!Available("maxima")) GTEST_SKIP() << "maxima not installed";
    std::vector<Sample> samples = Samples(13, kSamples);
    std::vector<std::string> texts;
    std::vector<double> read = ReadWithMaxima(samples, texts, "random");
    ExpectSameValues(samples, read, texts, "maxima", false);
    std::vector<Sample> rows = FixedRows();
    std::vector<std::string> row_texts;
    read = ReadWithMaxima(rows, row_texts, "functions");
    ExpectSameValues(rows, read, row_texts, "maxima", true);
}

// A small evaluator of content MathML, by the element meanings of the MathML
// recommendation: log is the base-10 logarithm, arctan takes one argument, a
// number element holds a plain number.
char const* const kMathMLEvaluator = R"(import math, sys
import xml.etree.ElementTree as ET
def name(e):
    return e.tag.split('}')[-1]
def ev(e, env):
    t = name(e)
    if t == 'math':
        return ev(e[0], env)
    if t == 'cn':
        if e.get('type', '').strip() == 'rational':
            return float(e.text) / float(e[0].tail)
        return float(e.text)
    if t == 'ci':
        return env[e.text.strip()]
    if t == 'pi':
        return math.pi
    if t == 'piecewise':
        for piece in e:
            if name(piece) == 'piece' and ev(piece[1], env):
                return ev(piece[0], env)
        for piece in e:
            if name(piece) == 'otherwise':
                return ev(piece[0], env)
        raise ValueError('no piece applies')
    if t != 'apply':
        raise ValueError('unknown element ' + t)
    op = name(e[0])
    a = [ev(c, env) for c in e[1:]]
    if op == 'plus': return sum(a)
    if op == 'minus': return -a[0] if len(a) == 1 else a[0] - a[1]
    if op == 'times': return math.prod(a)
    if op == 'divide': return a[0] / a[1]
    if op == 'power': return a[0] ** a[1]
    if op == 'root': return math.sqrt(a[0])
    if op == 'ln': return math.log(a[0])
    if op == 'log': return math.log10(a[0])
    if op == 'arctan' and len(a) == 1: return math.atan(a[0])
    if op in ('sin', 'cos', 'tan', 'exp'): return getattr(math, op)(a[0])
    if op == 'abs': return abs(a[0])
    if op == 'and': return all(a)
    if op == 'gt': return a[0] > a[1]
    if op == 'lt': return a[0] < a[1]
    if op == 'geq': return a[0] >= a[1]
    if op == 'leq': return a[0] <= a[1]
    if op == 'eq': return a[0] == a[1]
    raise ValueError('unknown operator ' + op + ' with ' + str(len(a)) + ' arguments')
)";

TEST(PrintReaders, PythonEvaluatesTheContentMathML) {
    if (!Available("python3")) GTEST_SKIP() << "python3 not installed";
    using S = SymScalar const&;
    // Two atan2 rows have x - 2 = 0 at x = 2, where y divided by x does not exist and the result
    // must be plus or minus pi/2. The evaluator tries the pieces in order and computes only the
    // one whose condition holds, so a quotient in another piece does no harm.
    std::vector<Sample> rows = {
        Fixed([](S x, S y, S) { return atan2(y, x); }, 1.54, 1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, -1.54, 1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, -1.54, -1.54),
        Fixed([](S x, S y, S) { return atan2(y, x); }, 1.54, -1.54),
        Fixed([](S x, S y, S) { return atan2(y, x - Int(2)); }, 2.0, 1.3),
        Fixed([](S x, S y, S) { return atan2(y, x - Int(2)); }, 2.0, -1.3),
        Fixed([](S x, S, S) { return log(x); }, 1.7),
        Fixed([](S x, S, S) { return x * Int(-3); }, 1.7),
        Fixed([](S x, S, S) { return x + Real(-2.5); }, 1.7),
        Fixed([](S x, S, S) { return x * Frac(-1, 2) + Int(-4); }, 1.7),
        Fixed([](S x, S, S) { return atan(x); }, -0.8),
    };
    // The evaluator's source comes first, as the print lines added below call its ev function.
    std::string script = std::string(kMathMLEvaluator) + "ns = 'http://www.w3.org/1998/Math/MathML'\n";
    std::vector<std::string> texts;
    for (Sample& s : rows) {
        MathMLWriter writer(15, false);
        std::string text = Utf8(s.expression->AsMathML(&writer));
        texts.push_back(text);
        // The markup goes into a raw triple-quoted string, so its quotes, backslashes and line
        // breaks need no escaping. The surrounding math element supplies the namespace, and the
        // dictionary keys must equal the variable names that the markup writes.
        script += "print('R', repr(ev(ET.fromstring('<math xmlns=\"' + ns + '\">' + r\"\"\"" + text +
                  "\"\"\" + '</math>'), {'x': " + Num(s.x) + ", 'y': " + Num(s.y) + ", 'z': " + Num(s.z) + "})))\n";
    }
    std::string path = kTmp + "/print_reader_mathml.py";
    std::string out = kTmp + "/print_reader_mathml.txt";
    WriteFile(path, script);
    EXPECT_EQ(RunProgram({"python3", path}, out), 0) << ReadFile(out);
    // The texts were collected in the order of the rows, so a failure message shows the markup
    // that gave the wrong value.
    ExpectSameValues(rows, MarkedValues(ReadFile(out), "R "), texts, "content MathML", true);
}

} // namespace
