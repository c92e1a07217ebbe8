// Generated C compiles without warnings as C99 and as C++, and computes what
// the expression is worth: a corpus of expressions is written with the name
// "f", compiled in a harness that prints %.17g, and run at random points.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "CodeCorpus.h"
#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

// Each test builds expressions as SymScalar trees, has Generate turn them into C text plus a
// matching call, and wraps both in a small program. WriteFile, Compile and RunProgram then take
// that program through the file system and child processes, and its printed doubles are compared
// with values obtained in the test process. The generated code and its call meet in the array v,
// which the program's main fills and from which the call picks its arguments. Sources and
// executables share one directory, so file names must differ between programs.
char const* const kGcc = "/usr/bin/gcc";
char const* const kGxx = "/usr/bin/g++";

std::string Utf8(CEString const& text) { return toUTF8(text); }

// One row compiled: the C text of the row, wrapped so that row(v) computes it
// from the three values in v.
struct Compiled {
    std::string code;
    // This is an expression over v, so it has to be placed where a double v[3] is in scope. It
    // begins with the function's name, which lets a caller put a namespace qualifier in front of
    // it.
    std::string call;
};

// Returns a definition in both cases: the generator's own f when the expression has an
// intermediate variable, otherwise an inline_f built here around the inline text. Names of
// functions that are called but not defined are appended to undefined, which is not cleared first.
Compiled Generate(SymScalar expression, Variables const& v, std::vector<std::string>& undefined) {
    CCodeGenerator generator;
    std::string text = Utf8(generator.GenerateFunctionOrInline(CEString("f"), expression));
    for (CEString const& name : generator.undefined_functions) undefined.push_back(Utf8(name));
    CCodeGenerator names;
    // Chooses the argument by comparing the input with x, y and z, so y gives "v[1]" whatever it
    // is called. An input that matches none of the three is passed as 0.
    auto value_of = [&](SymScalar const& input) {
        SymScalar const* all[] = {&v.x, &v.y, &v.z};
        for (int i = 0; i < 3; ++i)
            if (input.Compare(*all[i], CanonicalComparison()) == 0) return "v[" + std::to_string(i) + "]";
        return std::string("0");
    };
    SymScalarList outputs;
    outputs.add(expression);
    SymScalarList inputs, locals;
    names.GetInputsAndLocals(outputs, inputs, locals);
    std::string arguments;
    SymScalarListIterator it(inputs);
    // The arguments follow the order of the inputs list, which has to be the order of the
    // parameters of f.
    for (SymScalar* input = it.Head(); input; input = it.Next())
        arguments += (arguments.empty() ? "" : ",") + value_of(*input);
    if (ContainsIntermediateVariable(expression)) return {text, "f(" + arguments + ")"};
    // Inline code: the last line is the expression, the rest support code.
    size_t cut = text.rfind('\n');
    // The cut keeps the newline with the support code: "...}\n\nF__f0Sum(a)" leaves "F__f0Sum(a)"
    // as the inline code. Without a newline the whole text is the expression and there is no
    // support code.
    std::string support = cut == std::string::npos ? "" : text.substr(0, cut + 1);
    std::string inline_code = cut == std::string::npos ? text : text.substr(cut + 1);
    std::string parameters, args;
    SymScalarListIterator jt(inputs);
    // One pass fills both lists, so parameter and argument positions agree. Parameter names are
    // printed by a generator of the same class as the body, so a mangled name reads the same in
    // both; inputs x and y give "double x, double y" and "v[0],v[1]".
    for (SymScalar* input = jt.Head(); input; input = jt.Next()) {
        parameters += (parameters.empty() ? "" : ", ") + std::string("double ") + Utf8((*input)->AsCodeString(names));
        args += (args.empty() ? "" : ",") + value_of(*input);
    }
    // In C99 an empty pair of parentheses says nothing about the arguments, while void makes a
    // real prototype; C++ accepts void as well.
    if (parameters.empty()) parameters = "void";
    return {support + "static double inline_f(" + parameters + ")\n{\n    return " + inline_code + ";\n}\n",
            "inline_f(" + args + ")"};
}

std::string WriteFile(std::string const& name, std::string const& text) {
    std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/" + name;
    // The stream is a temporary that is closed at the end of this statement, so the text is
    // written out before the compiler opens the path. An earlier file of the same name is
    // replaced.
    std::ofstream(path) << text;
    return path;
}

// Compiles the program; the compiler's messages on failure.
std::string Compile(char const* compiler, std::vector<std::string> flags, std::string const& source,
                    std::string const& executable) {
    // Because of -Werror a mere warning also gives a nonzero exit status. The library -lm comes
    // after the source, since linkers may resolve libraries in command-line order.
    flags.insert(flags.end(), {"-Wall", "-Werror", "-o", executable, source, "-lm"});
    ProcessResult r = RunProcess(compiler, flags, "");
    return r.exitStatus == 0 ? std::string() : r.err + r.out;
}

std::vector<double> RunProgram(std::string const& executable, std::string const& input) {
    ProcessResult r = RunProcess(executable, {}, input);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // one. Callers therefore check the number of values before indexing or comparing them.
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::vector<double> values;
    std::istringstream in(r.out);
    // Words go through strtod because it reads the "nan" and "inf" that printf can write, which
    // stream extraction into a double does not.
    std::string word;
    while (in >> word) values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

char const* const kPrelude = "#include <math.h>\n#include <stdio.h>\n\n";

// The program reads three numbers per point and prints one line for each, ending when scanf no
// longer gets all three. Output line k thus belongs to input line k.
std::string CMain(std::string const& call) {
    return "\nint main(void)\n{\n    double v[3];\n    while (scanf(\"%lf %lf %lf\", &v[0], &v[1], &v[2]) == 3)\n"
           "        printf(\"%.17g\\n\", " +
           call + ");\n    return 0;\n}\n";
}

bool HaveCompilers() { return access(kGcc, X_OK) == 0 && access(kGxx, X_OK) == 0; }

TEST(CCodeCompile, CorpusCompilesAndComputesTheValues) {
    if (!HaveCompilers()) GTEST_SKIP() << "gcc or g++ not installed";
    std::vector<CorpusRow> corpus = Corpus();
    std::vector<std::array<double, 3>> points = RandomPoints(5);
    std::string input;
    for (auto const& p : points) {
        std::ostringstream line;
        // Seventeen significant digits bring a double back unchanged from text, so the compiled
        // program computes at exactly the points used for the expected values.
        line.precision(17);
        line << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        input += line.str();
    }
    // All rows in one C++ program, one namespace each; one C program per row.
    std::string cpp_program = kPrelude;
    std::string cpp_calls;
    std::vector<std::vector<double>> expected(corpus.size());
    for (size_t i = 0; i < corpus.size(); ++i) {
        CorpusRow const& row = corpus[i];
        Variables v{Var("x"), Var("y"), Var("z")};
        SymScalar e = row.build(v);
        std::vector<std::string> undefined;
        Compiled compiled = Generate(e, v, undefined);
        EXPECT_TRUE(undefined.empty()) << row.label;
        for (auto const& p : points) {
            // A row's own reference function takes precedence; the library's evaluation of the
            // expression is used only where there is none.
            if (row.reference) {
                expected[i].push_back(row.reference(p[0], p[1], p[2]));
                continue;
            }
            SymScalar variables[] = {v.x, v.y, v.z};
            SCReal values[] = {SCReal(p[0]), SCReal(p[1]), SCReal(p[2])};
            expected[i].push_back(e.EvaluateAtReals(variables, values, 3).AsDouble());
        }
        // WriteFile returns the path, so c_source holds a file name and not program text. The row
        // index keeps the rows from overwriting each other's files.
        std::string c_source =
            WriteFile("corpus_" + std::to_string(i) + ".c", kPrelude + compiled.code + CMain(compiled.call));
        std::string c_exe = std::string(LUMBRA_TEST_TMPDIR) + "/corpus_" + std::to_string(i);
        // Optimised, so that reads of unset variables are reported too.
        std::string errors = Compile(kGcc, {"-std=c99", "-O2"}, c_source, c_exe);
        ASSERT_EQ(errors, "") << row.label << "\n" << compiled.code;
        std::vector<double> c_values = RunProgram(c_exe, input);
        ASSERT_EQ(c_values.size(), points.size()) << row.label;
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_NEAR(c_values[k], expected[i][k], Tolerance(expected[i][k])) << row.label << " point " << k;

        // Rows define functions of the same names, such as f or inline_f, which would clash in one
        // program. The namespace separates them, and the call becomes for example "row3::f(v[0])".
        std::string space = "row" + std::to_string(i);
        cpp_program += "namespace " + space + " {\n" + compiled.code + "}\n";
        cpp_calls += "        printf(\"%.17g\\n\", " + space + "::" + compiled.call + ");\n";
    }
    cpp_program +=
        "\nint main()\n{\n    double v[3];\n    while (scanf(\"%lf %lf %lf\", &v[0], &v[1], &v[2]) == 3)\n"
        "    {\n" +
        cpp_calls + "    }\n    return 0;\n}\n";
    std::string cpp_source = WriteFile("corpus.cpp", cpp_program);
    std::string cpp_exe = std::string(LUMBRA_TEST_TMPDIR) + "/corpus_cpp";
    std::string errors = Compile(kGxx, {}, cpp_source, cpp_exe);
    ASSERT_EQ(errors, "") << cpp_program;
    std::vector<double> cpp_values = RunProgram(cpp_exe, input);
    ASSERT_EQ(cpp_values.size(), points.size() * corpus.size());
    for (size_t k = 0; k < points.size(); ++k)
        for (size_t i = 0; i < corpus.size(); ++i) {
            // The C++ program prints the rows in turn for one point before it reads the next. With
            // 10 rows, point 2 of row 3 is value 2 * 10 + 3 = 23.
            double got = cpp_values[k * corpus.size() + i];
            EXPECT_NEAR(got, expected[i][k], Tolerance(expected[i][k])) << corpus[i].label << " point " << k;
        }
}

// The zero test compares the absolute value of a double: a test value of 0.5
// is not zero, 5e-8 is.
TEST(CCodeCompile, ZeroTestTakesTheOtherwiseBranchAtOneHalf) {
    if (!HaveCompilers()) GTEST_SKIP() << "gcc or g++ not installed";
    Variables v{Var("x"), Var("y"), Var("z")};
    SymScalar e(new IfZeroRValue(v.x, v.y, v.z, false));
    std::vector<std::string> undefined;
    Compiled compiled = Generate(e, v, undefined);
    // C's abs takes an int, so 0.5 would be cut to 0 and choose y; fabs keeps the fraction.
    EXPECT_NE(compiled.code.find("fabs(x)<1.0e-7 ? y : z"), std::string::npos) << compiled.code;
    std::string source = WriteFile("zero_test.c", kPrelude + compiled.code + CMain(compiled.call));
    std::string exe = std::string(LUMBRA_TEST_TMPDIR) + "/zero_test";
    ASSERT_EQ(Compile(kGcc, {"-std=c99"}, source, exe), "");
    // With y = 1 and z = 2, the inputs 0.5 and -0.5 give 2, while 5e-8 and 0 lie below 1.0e-7 and
    // give 1. The branches pass their values through unchanged, so exact equality is enough.
    std::vector<double> values = RunProgram(exe, "0.5 1 2\n-0.5 1 2\n5e-8 1 2\n0 1 2\n");
    std::vector<double> expected = {2, 2, 1, 1};
    EXPECT_EQ(values, expected);
}

// Names that are no identifiers, or reserved ones, become identifiers of
// their own: as variables (parameters of f) and as user functions with
// their derivatives.
TEST(CCodeCompile, HostileNamesCompileAndComputeTheirValues) {
    if (!HaveCompilers()) GTEST_SKIP() << "gcc or g++ not installed";
    wchar_t const* names[] = {L"a'", L"x y", L"x);exit(1);(", L"int", L"\u03b1", L"f'", L"u__q"};
    std::string program = kPrelude;
    std::string calls;
    std::vector<double> expected;
    double const value = 1.25;
    int row = 0;
    for (wchar_t const* raw : names) {
        CEString name(raw);
        SymScalar hostile(name, SCReal(value), false);
        SymScalar other = Var("y", 0.5);
        // The hostile variable takes the place of x, so Generate passes v[0] for it and v[1] for
        // y.
        Variables v{hostile, other, Var("z")};
        // As a variable: a parameter of f, with a local.
        SymScalar local = Intermediate("loc", Product(hostile, hostile));
        // The local makes Generate take the path with a complete function f; as_function has none
        // and takes the inline path with support code.
        SymScalar as_variable = Sum(local, Product(hostile, other));
        // As a function: applied, and its derivative applied.
        SymScalar u = Var("u");
        SymFunction f = UserFunction(name, u, Product(u, Product(u, u)));
        SymFunction df(new SymDerivativeFunction(f));
        SymScalar as_function = Sum(Apply(f, other), Apply(df, other));
        for (SymScalar e : {as_variable, as_function}) {
            std::vector<std::string> undefined;
            Compiled compiled = Generate(e, v, undefined);
            EXPECT_TRUE(undefined.empty());
            std::string space = "n" + std::to_string(row++);
            program += "namespace " + space + " {\n" + compiled.code + "}\n";
            calls += "    printf(\"%.17g\\n\", " + space + "::" + compiled.call + ");\n";
        }
        // Pushed in the order the two expressions were generated. The first is 1.5625 + 0.625 =
        // 2.1875; the second is u*u*u plus its derivative 3*u*u at 0.5, which is 0.125 + 0.75 =
        // 0.875.
        expected.push_back(value * value + value * 0.5);
        expected.push_back(0.125 + 3 * 0.25);
    }
    program += "\nint main()\n{\n    double v[3] = {1.25, 0.5, 0};\n" + calls + "    return 0;\n}\n";
    std::string source = WriteFile("hostile.cpp", program);
    std::string exe = std::string(LUMBRA_TEST_TMPDIR) + "/hostile";
    ASSERT_EQ(Compile(kGxx, {}, source, exe), "") << program;
    std::vector<double> values = RunProgram(exe, "");
    ASSERT_EQ(values.size(), expected.size()) << program;
    // Each name owns two consecutive values, hence i / 2. The generated derivative is a central
    // difference with step 1e-05, which for a cube is off by the step squared, 1e-10, so the
    // tolerance must stay above that.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-9) << toUTF8(CEString(names[i / 2]));
}

} // namespace
