// Random normal-form expressions printed in the Python, C and Maxima
// notations and read back by the real reader of each: the reader's value at a
// random point must match our own evaluation.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"

extern char** environ;

using namespace rvtest;

namespace {

std::string const kTmp = LUMBRA_TEST_TMPDIR;

// Runs argv (no shell) with stdout and stderr into out_path; the exit status,
// or -1 when the program could not be started.
int RunProgram(std::vector<std::string> const& args, std::string const& out_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Available(char const* program) { return RunProgram({program, "--version"}, kTmp + "/reader_probe.txt") == 0; }

std::string ReadFile(std::string const& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(std::string const& path, std::string const& text) { std::ofstream(path) << text; }

// Values printed one per line after a marker, in order.
std::vector<double> MarkedValues(std::string const& output, std::string const& marker) {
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
    explicit ExpressionSource(unsigned seed) : m_random(seed) {}

    Sample Next() {
        for (;;) {
            Sample s;
            s.x = Point();
            s.y = Point();
            s.z = Point();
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
                        term = term * pow(base, Frac(Pick(0, 1) ? 1 : -1, 2));
                        continue;
                    }
                    if (Pick(0, 4) == 0) base = base + Coefficient();
                    int exponent = Pick(-3, 3);
                    if (exponent == 0) exponent = 2;
                    term = term * pow(base, SymScalar(exponent));
                }
                sum = sum + term;
            }
            SymScalar normal = sum.GetRValue()->Evaluate();
            // Our value: the node refreshed from the variables' values.
            RValue::m_current_evaluation++;
            normal->Refresh();
            s.value = normal->CachedValue().AsDouble();
            s.expression = normal;
            if (std::isfinite(s.value) && std::fabs(s.value) < 1e6) return s;
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    double Point() { return std::uniform_real_distribution<double>(0.5, 2.0)(m_random); }
    SymScalar Coefficient() {
        int n = Pick(-9, 9);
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

std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

void ExpectSameValues(std::vector<Sample> const& samples, std::vector<double> const& read,
                      std::vector<std::string> const& texts, char const* reader) {
    ASSERT_EQ(read.size(), samples.size()) << reader;
    for (size_t i = 0; i < samples.size(); ++i) {
        double expected = samples[i].value;
        double tolerance = 1e-9 * std::max(1.0, std::fabs(expected));
        EXPECT_NEAR(read[i], expected, tolerance) << reader << " read " << texts[i];
    }
}

constexpr int kSamples = 40;

TEST(PrintReaders, PythonEvaluatesThePythonNotation) {
    if (!Available("python3")) GTEST_SKIP() << "python3 not installed";
    std::vector<Sample> samples = Samples(11, kSamples);
    std::string script = "import math\n";
    std::vector<std::string> texts;
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsPythonString(CEString()));
        texts.push_back(text);
        script += "x = " + Num(s.x) + "\ny = " + Num(s.y) + "\nz = " + Num(s.z) + "\n";
        script += "print('R', repr(float(" + text + ")))\n";
    }
    std::string path = kTmp + "/print_reader.py";
    WriteFile(path, script);
    ASSERT_EQ(RunProgram({"python3", path}, kTmp + "/print_reader_py.txt"), 0)
        << ReadFile(kTmp + "/print_reader_py.txt");
    ExpectSameValues(samples, MarkedValues(ReadFile(kTmp + "/print_reader_py.txt"), "R "), texts, "python");
}

TEST(PrintReaders, CompiledCEvaluatesTheCNotation) {
    if (!Available("cc")) GTEST_SKIP() << "no C compiler";
    std::vector<Sample> samples = Samples(12, kSamples);
    std::string program = "#include <math.h>\n#include <stdio.h>\nint main(void)\n{\n";
    std::vector<std::string> texts;
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsCString(CEString()));
        texts.push_back(text);
        program += "    {\n        double x = " + Num(s.x) + ", y = " + Num(s.y) + ", z = " + Num(s.z) + ";\n";
        program += "        (void)x; (void)y; (void)z;\n";
        program += "        printf(\"R %.17g\\n\", (double)(" + text + "));\n    }\n";
    }
    program += "    return 0;\n}\n";
    std::string source = kTmp + "/print_reader.c";
    std::string binary = kTmp + "/print_reader_c";
    WriteFile(source, program);
    ASSERT_EQ(RunProgram({"cc", "-o", binary, source, "-lm"}, kTmp + "/print_reader_cc.txt"), 0)
        << ReadFile(kTmp + "/print_reader_cc.txt");
    ASSERT_EQ(RunProgram({binary}, kTmp + "/print_reader_c.txt"), 0);
    ExpectSameValues(samples, MarkedValues(ReadFile(kTmp + "/print_reader_c.txt"), "R "), texts, "C");
}

TEST(PrintReaders, MaximaEvaluatesTheMaximaNotation) {
    if (!Available("maxima")) GTEST_SKIP() << "maxima not installed";
    std::vector<Sample> samples = Samples(13, kSamples);
    std::string batch = "display2d:false$\n";
    std::vector<std::string> texts;
    for (Sample& s : samples) {
        std::string text = Utf8(s.expression.AsMaxima());
        texts.push_back(text);
        batch += "print(\"R\", float(ev(" + text + ", x=" + Num(s.x) + ", y=" + Num(s.y) + ", z=" + Num(s.z) + ")))$\n";
    }
    std::string path = kTmp + "/print_reader.mac";
    WriteFile(path, batch);
    ASSERT_EQ(RunProgram({"maxima", "--very-quiet", "--batch=" + path}, kTmp + "/print_reader_mx.txt"), 0)
        << ReadFile(kTmp + "/print_reader_mx.txt");
    ExpectSameValues(samples, MarkedValues(ReadFile(kTmp + "/print_reader_mx.txt"), "R "), texts, "maxima");
}

} // namespace
