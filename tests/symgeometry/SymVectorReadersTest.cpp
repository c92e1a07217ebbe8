// The vector printers' texts run by the real readers of each notation; each
// reader prints the two components, which must equal the vector's values.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/MathMLWriter.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// X_OK asks whether this process may execute the file, so a reader that is absent or not
// executable skips its block instead of failing the test.
bool Installed(char const* path) { return access(path, X_OK) == 0; }

// These values are repeated as the literals 1.5 and -2.0 in each reader's program text, so a
// change here must be made there too. They give x = 1.5 + sqrt(5), about 3.736, and y = -3 - 2 =
// -5.
constexpr double kA = 1.5;
constexpr double kB = -2.0;

// (a + sqrt(b*b + 1), a*b - 2) over two free variables.
SymVector Sample() {
    SymScalar a(CEString("a"), SCReal(kA), false);
    SymScalar b(CEString("b"), SCReal(kB), false);
    return SymVector(a + sqrt(b * b + SymScalar(1)), a * b - SymScalar(2), false);
}

// The last two numbers the reader printed equal the components.
void ExpectComponents(std::string const& output, SymVector const& v, char const* reader) {
    std::istringstream in(output);
    std::string word;
    double numbers[2] = {0, 0};
    int count = 0;
    // A word counts as a number only if strtod consumes all of it, so banners and labels drop out.
    // The two slots slide: after "7 3.736 -5" they hold 3.736 and -5, which lets a reader print
    // other numbers first.
    while (in >> word) {
        char* end = nullptr;
        double value = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') {
            numbers[0] = numbers[1];
            numbers[1] = value;
            ++count;
        }
    }
    // With fewer than two numbers the slots still hold their zeros, so the comparison must not be
    // reached. ASSERT returns from this helper only; the calling test goes on.
    ASSERT_GE(count, 2) << reader << ": " << output;
    EXPECT_NEAR(numbers[0], v.x().RealValue().AsDouble(), 1e-9) << reader << ": " << output;
    EXPECT_NEAR(numbers[1], v.y().RealValue().AsDouble(), 1e-9) << reader << ": " << output;
}

std::string Tmp(char const* name) { return std::string(LUMBRA_TEST_TMPDIR) + "/" + name; }

TEST(SymVectorReaders, CompilersAndInterpretersRunTheSourceForms) {
    SymVector v = Sample();
    bool ran = false;
    if (Installed("/usr/bin/gcc")) {
        std::string source = Tmp("vector_reader.c");
        std::string binary = Tmp("vector_reader");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before gcc opens it.
        std::ofstream(source)
            << "#include <math.h>\n#include <stdio.h>\nint main(void) {\n    double a = 1.5, b = -2.0;\n"
               "    double P_x, P_y;\n"
            << toUTF8(v.AsCString(CEString("P"))) << "    printf(\"%.17g %.17g\\n\", P_x, P_y);\n    return 0;\n}\n";
        // -Werror turns any warning about the printed statements into a failure. -lm follows the
        // source because a linker may resolve libraries from left to right.
        ProcessResult compiled = RunProcess("/usr/bin/gcc", {"-Wall", "-Werror", "-o", binary, source, "-lm"}, "");
        ASSERT_EQ(compiled.exitStatus, 0) << compiled.err;
        ProcessResult result = RunProcess(binary, {}, "");
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        ExpectComponents(result.out, v, "gcc");
        ran = true;
    }
    if (Installed("/usr/bin/python3")) {
        // The name P passed to the printer becomes the prefix of the two assigned variables, P_x
        // and P_y, which the last line reads back.
        std::string program = "import math\na = 1.5\nb = -2.0\n" + toUTF8(v.AsPythonString(CEString("P"))) +
                              "\nprint(repr(P_x), repr(P_y))\n";
        ProcessResult result = RunProcess("/usr/bin/python3", {"-c", program}, "");
        ASSERT_EQ(result.exitStatus, 0) << result.err << program;
        ExpectComponents(result.out, v, "python3");
        ran = true;
    }
    if (Installed("/usr/bin/lua5.4")) {
        std::string program = "a = 1.5\nb = -2.0\n" + toUTF8(v.AsLuaString(CEString("P"))) +
                              "\nprint(string.format('%.17g %.17g', P_x, P_y))\n";
        ProcessResult result = RunProcess("/usr/bin/lua5.4", {"-e", program}, "");
        ASSERT_EQ(result.exitStatus, 0) << result.err << program;
        ExpectComponents(result.out, v, "lua5.4");
        ran = true;
    }
    if (Installed("/usr/bin/octave")) {
        // The doubled backslash leaves \n in the program text, and Octave's printf expands it.
        std::string program = "a = 1.5;\nb = -2.0;\n" + toUTF8(v.AsMatlabString(CEString("P"))) +
                              "\nprintf('%.17g %.17g\\n', P_x, P_y);\n";
        ProcessResult result =
            RunProcess("/usr/bin/octave", {"--no-gui", "--quiet", "--eval", program}, "", false, 120);
        ASSERT_EQ(result.exitStatus, 0) << result.err << program;
        ExpectComponents(result.out, v, "octave");
        ran = true;
    }
    // One reader that ran is enough for a pass; the skip is reported only when every block was
    // passed over.
    if (!ran) GTEST_SKIP() << "no reader is installed";
}

TEST(SymVectorReaders, MaximaAndXmllintReadTheAlgebraForms) {
    SymVector v = Sample();
    bool ran = false;
    if (Installed("/usr/bin/maxima")) {
        // Statements ending in $ do not echo their results, and display2d:false keeps output on
        // one line. ev evaluates the form with a and b bound, float reduces it to numbers, and the
        // indices start at 1.
        std::string batch = "display2d:false$\nfpprec:20$\na:1.5$\nb:-2.0$\nv:float(ev(" + toUTF8(v.AsMaxima()) +
                            "))$\nprint(v[1], v[2])$\n";
        ProcessResult result = RunProcess("/usr/bin/maxima", {"--very-quiet"}, batch, false, 120);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        ExpectComponents(result.out, v, "maxima");
        ran = true;
    }
    // xmllint checks only that the markup parses; no component values are compared here.
    if (Installed("/usr/bin/xmllint")) {
        MathMLWriter writer;
        std::string document =
            "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + toUTF8(v.AsMathML(&writer)) + "</math>\n";
        std::string path = Tmp("vector_reader.xml");
        std::ofstream(path) << document;
        ProcessResult result = RunProcess("/usr/bin/xmllint", {"--noout", path}, "");
        EXPECT_EQ(result.exitStatus, 0) << result.err << document;
        // Warnings can reach stderr while the exit status stays 0, so the stream is checked
        // separately.
        EXPECT_EQ(result.err, "");
        ran = true;
    }
    if (!ran) GTEST_SKIP() << "neither maxima nor xmllint is installed";
}

} // namespace
