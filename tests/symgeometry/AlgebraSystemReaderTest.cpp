// The algebra-system texts read by the systems themselves: Maxima procedures
// in maxima, Maple and MuPAD procedures in giac's Maple and MuPAD modes, and
// Mathematica inline expressions through sympy's Mathematica parser. Each
// computes what lumbra computes, to 1e-9.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../codegen/CodeGenTestSupport.h"
#include "../frontend/ProcessRunner.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

using namespace codegen_test;

SymScalar Int(int value) { return SymScalar(value); }
SymScalar Real(double value) { return SymScalar(SCReal(value)); }

// The test bodies make a fresh set for each row and pass the same set to the builder, Arguments
// and Expected, which find inputs by comparing against these very members.
struct Variables {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar z = Var("z");
};

// A row without a reference is evaluated by lumbra itself in Expected. One with a sum or an
// integral carries a closed form instead.
struct Row {
    char const* label;
    std::function<SymScalar(Variables const&)> build;
    // Where the expression holds nodes without a numeric evaluation.
    std::function<double(double, double, double)> reference;
};

// Closed form of the integral of x*t^3 + t over t from a to b. With x = 1.1, a = 0 and b = 2 it
// gives 1.1*16/4 + 4/2 = 6.4.
double CubicIntegral(double x, double a, double b) {
    return x * (std::pow(b, 4) - std::pow(a, 4)) / 4 + (b * b - a * a) / 2;
}

// The rows of the C generator's corpus that hold intermediate variables.
std::vector<Row> WithIntermediateVariables() {
    // Bound variables of the sum and the integral, captured by value because the lambdas outlive
    // this function. They are no inputs of f, and Arguments has no value for them.
    SymScalar n = Var("n"), t = Var("t");
    return {
        {"intermediate variables",
         [](Variables const& v) {
             SymScalar t1 = Intermediate("t1", MakeProduct(v.x, v.y));
             // t2 is defined through t1 and the result uses both, so the procedure must assign t1
             // first: 0.77, then 0.77 + 2.197 = 2.967.
             SymScalar t2 = Intermediate("t2", MakeSum(t1, MakePower(v.z, Int(3))));
             return MakeProduct(MakeSum(t2, t1), SymScalar(new SinRValue(t2)));
         },
         nullptr},
        {"sum with an intermediate variable",
         [n](Variables const& v) {
             SymScalar w = Intermediate("w", MakeProduct(v.x, v.z));
             // w stands both outside the sum and in its summand, so the value is w*(w*1 + w*2) =
             // 3*w^2, with w = 1.43.
             return MakeProduct(w, SymScalar(new UnevaluatedSumRValue(MakeProduct(w, n), n, Int(1), Int(2))));
         },
         [](double x, double, double z) { return (x * z) * (x * z) * 3; }},
        {"integral in a function of intermediate variables",
         [t](Variables const& v) {
             SymScalar s = Intermediate("s", MakeSum(v.y, v.z));
             SymScalar cubic = MakeSum(MakeProduct(v.x, MakePower(t, Int(3))), t);
             // s is a factor and also the upper bound. At the test point s = 2, so the row gives 2
             // * 6.4 = 12.8.
             return MakeProduct(s, SymScalar(new IntegralRValue(cubic, t, Int(0), s)));
         },
         [](double x, double y, double z) { return (y + z) * CubicIntegral(x, 0, y + z); }},
        {"intermediate variable of a quotient and a root",
         [](Variables const& v) {
             SymScalar q = Intermediate("q", MakeProduct(MakeSum(v.x, Real(0.25)), MakePower(v.y, Int(-1))));
             return MakeSum(SymScalar(new SqrtRValue(q)), MakeProduct(q, v.z));
         },
         nullptr},
    };
}

// The vector procedures are called with these numbers written out, and their expected values
// repeat them, so a change here has to be made there too. The root in the last row needs (x +
// 0.25)/y not to be negative.
std::array<double, 3> const kPoint = {1.1, 0.7, 1.3};

double Expected(Row const& row, SymScalar e, Variables const& v) {
    if (row.reference) return row.reference(kPoint[0], kPoint[1], kPoint[2]);
    // The two arrays are parallel: the value at an index belongs to the variable at that index.
    SymScalar variables[] = {v.x, v.y, v.z};
    SCReal values[] = {SCReal(kPoint[0]), SCReal(kPoint[1]), SCReal(kPoint[2])};
    return e.EvaluateAtReals(variables, values, 3).AsDouble();
}

// f's arguments: the values of its inputs, in the order the generator lists them.
std::string Arguments(SymScalarList outputs, Variables const& v) {
    // The Maple generator supplies the order for the Maxima and MuPAD calls as well, so those
    // calls are right only while the generators list inputs alike.
    MapleCodeGenerator names;
    SymScalarList inputs, locals;
    names.GetInputsAndLocals(outputs, inputs, locals);
    std::string arguments;
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next()) {
        SymScalar const* all[] = {&v.x, &v.y, &v.z};
        // An input that is none of x, y and z adds no argument, so a row with a fourth input would
        // call f with too few. An input list of x and z gives "1.1000000000000001, 1.3".
        for (int i = 0; i < 3; ++i)
            if (input->Compare(*all[i], CanonicalComparison()) == 0) {
                std::ostringstream value;
                // Seventeen significant digits bring a double back unchanged when the other system
                // reads it.
                value.precision(17);
                value << kPoint[i];
                arguments += (arguments.empty() ? "" : ", ") + value.str();
            }
    }
    return arguments;
}

template <class Generator>
std::string Procedure(SymScalar e) {
    Generator generator;
    codefragment fragment;
    // The qualified name finds the scalar overload even where Generator declares its own
    // GenerateFunction, which would hide it, and it calls the base version without virtual
    // dispatch. The name is f for each procedure, so a script must call f before the next
    // definition replaces it.
    generator.CodeGenerator::GenerateFunction(CEString("f"), e, fragment);
    return toUTF8(fragment.text);
}

template <class Generator>
std::string VectorProcedure(SymVector v) {
    Generator generator;
    codefragment fragment;
    generator.GenerateFunction(CEString("f"), v, fragment);
    return toUTF8(fragment.text);
}

std::string WriteFile(std::string const& name, std::string const& text) {
    std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a process is given the path.
    std::ofstream(path) << text;
    return path;
}

// The numbers on the lines that begin with the marker, in order; a line
// that is only the marker has them on the next line.
std::vector<double> MarkedValues(std::string const& output, std::string const& marker) {
    std::vector<double> values;
    std::istringstream in(output);
    std::string line;
    bool next = false;
    while (std::getline(in, line)) {
        bool marked = line.rfind(marker, 0) == 0;
        if (!marked && !next) continue;
        // Set only by a marked line with no digit after the marker, and cleared by the line that
        // follows unless that is such a line too. So "V 6.4" is read at once, while a bare marker
        // makes the next line count, whatever it begins with.
        next = marked && line.find_first_of("0123456789", marker.size()) == std::string::npos;
        if (marked) line = line.substr(marker.size());
        // A list becomes plain numbers: "[2.07,1.54]" yields 2.07 and 1.54. Reading stops at the
        // first text that is not a number, so an error message in place of a value shows up as a
        // wrong count.
        for (char& c : line)
            if (c == '[' || c == ']' || c == ',') c = ' ';
        std::istringstream numbers(line);
        double value;
        while (numbers >> value) values.push_back(value);
    }
    return values;
}

// Absolute up to a magnitude of 1 and relative above it: 1e-9 for 0.5, 1.28e-8 for 12.8.
double Tolerance(double value) { return 1e-9 * std::max(1.0, std::fabs(value)); }

// A vector of two intermediate-variable components, for the list results.
SymVector Plane(Variables const& v) {
    SymScalar t1 = Intermediate("t1", MakeProduct(v.x, v.y));
    return SymVector(MakeSum(t1, v.z), MakeProduct(t1, Int(2)), false);
}

// Procedures without inputs: a constant's intermediate variable.
SymScalar Constant() { return MakeSum(Intermediate("c", Int(3)), Int(1)); }
// Gives (4, 3) and needs no argument, so f is called with empty parentheses.
SymVector ConstantPlane() {
    SymScalar c = Intermediate("c", Int(3));
    return SymVector(MakeSum(c, Int(1)), c, false);
}

TEST(AlgebraSystemReader, MaximaProceduresComputeTheValues) {
    if (access("/usr/bin/maxima", X_OK) != 0) GTEST_SKIP() << "maxima not installed";
    // Without this Maxima draws fractions and exponents over several lines, which MarkedValues
    // could not read.
    std::string script = "display2d:false$\n";
    std::vector<double> expected;
    std::vector<std::string> labels;
    for (Row const& row : WithIntermediateVariables()) {
        Variables v;
        SymScalar e = row.build(v);
        SymScalarList outputs;
        outputs.add(e);
        // The dollar sign ends a Maxima statement without echoing its result, so only print writes
        // a value. It puts a space between its arguments, hence the marker "V " below.
        script += Procedure<MaximaCodeGenerator>(e) + "$\nprint(\"V\", float(f(" + Arguments(outputs, v) + ")))$\n";
        expected.push_back(Expected(row, e, v));
        labels.push_back(row.label);
    }
    Variables v;
    SymVector plane = Plane(v);
    script += VectorProcedure<MaximaCodeGenerator>(plane) + "$\nprint(\"V\", float(f(1.1, 0.7, 1.3)))$\n";
    script += Procedure<MaximaCodeGenerator>(Constant()) + "$\nprint(\"V\", float(f()))$\n";
    script += VectorProcedure<MaximaCodeGenerator>(ConstantPlane()) + "$\nprint(\"V\", float(f()))$\n";
    // In script order: the two components of Plane, then Constant, then the two components of
    // ConstantPlane. They have no labels, so the loop below falls back to a general text for
    // indices past the rows.
    expected.insert(expected.end(), {1.1 * 0.7 + 1.3, 1.1 * 0.7 * 2, 4, 4, 3});
    std::string path = WriteFile("procedures.mac", script);
    ProcessResult r = RunProcess("/usr/bin/maxima", {"--very-quiet", "-b", path}, "", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::vector<double> values = MarkedValues(r.out, "V ");
    // Stops the test here on a lost or extra value, since the loop indexes expected by position.
    ASSERT_EQ(values.size(), expected.size()) << r.out << "\n" << script;
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], Tolerance(expected[i]))
            << (i < labels.size() ? labels[i] : "vector or no inputs");
}

// giac in Maple mode (1) and MuPAD mode (2).
template <class Generator>
void CheckInGiac(int mode) {
    // The mode comes first because it decides how the procedures after it are parsed.
    std::string script = "maple_mode(" + std::to_string(mode) + ");\nDigits:=17;\n";
    std::vector<double> expected;
    std::vector<std::string> labels;
    for (Row const& row : WithIntermediateVariables()) {
        Variables v;
        SymScalar e = row.build(v);
        SymScalarList outputs;
        outputs.add(e);
        // Nothing is put between the procedure and the marker, so the generated text has to end
        // its own statement. giac echoes the marker string and the value as separate results,
        // which is the case of a marker alone on its line.
        script += Procedure<Generator>(e) + "\"V\";\nevalf(f(" + Arguments(outputs, v) + "));\n";
        expected.push_back(Expected(row, e, v));
        labels.push_back(row.label);
    }
    Variables v;
    script += VectorProcedure<Generator>(Plane(v)) + "\"V\";\nevalf(f(1.1, 0.7, 1.3));\n";
    script += Procedure<Generator>(Constant()) + "\"V\";\nevalf(f());\n";
    script += VectorProcedure<Generator>(ConstantPlane()) + "\"V\";\nevalf(f());\n";
    expected.insert(expected.end(), {1.1 * 0.7 + 1.3, 1.1 * 0.7 * 2, 4, 4, 3});
    std::string path = WriteFile("procedures_" + std::to_string(mode) + ".giac", script);
    ProcessResult r = RunProcess("/usr/bin/giac", {path}, "", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::vector<double> values = MarkedValues(r.out, "\"V\"");
    ASSERT_EQ(values.size(), expected.size()) << r.out << "\n" << script;
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], Tolerance(expected[i]))
            << (i < labels.size() ? labels[i] : "vector or no inputs");
}

TEST(AlgebraSystemReader, MapleAndMupadProceduresComputeTheValuesInGiac) {
    if (access("/usr/bin/giac", X_OK) != 0) GTEST_SKIP() << "giac not installed";
    CheckInGiac<MapleCodeGenerator>(1);
    CheckInGiac<MupadCodeGenerator>(2);
}

// Expressions without intermediate variables print inline. Names that are
// Mathematica syntax or built-ins take the system's mangling; sympy must read
// each as one symbol. The two-argument arctangent keeps its quadrant.
TEST(AlgebraSystemReader, MathematicaInlineExpressionsParseInSympy) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    // Importing the parser is the check: a missing module makes python exit with a nonzero status,
    // and the test is skipped instead of failing.
    ProcessResult probe = RunProcess("/usr/bin/python3", {"-c", "import sympy.parsing.mathematica"}, "");
    if (probe.exitStatus != 0) GTEST_SKIP() << "sympy not installed";
    struct Named {
        char const* name;
        double value;
    };
    // Each pair feeds both the lumbra variable and the line sympy reads, so the two sides compute
    // with the same value. The code below picks entries by index, so the order matters.
    Named const named[] = {{"x", kPoint[0]}, {"y", kPoint[1]}, {"z", kPoint[2]},
                           {"a_", 0.4},      {"N", 2.0},       {"a' b", -0.6}};
    Variables v;
    v.x = Var(named[0].name, named[0].value);
    v.y = Var(named[1].name, named[1].value);
    v.z = Var(named[2].name, named[2].value);
    SymScalar pattern = Var(named[3].name, named[3].value), built_in = Var(named[4].name, named[4].value),
              spaced = Var(named[5].name, named[5].value);
    SymScalar rows[] = {
        MakeSum(MakePower(v.x, Real(2.5)), MakePower(v.y, Int(-2))),
        MakeProduct(SymScalar(new SignumRValue(MakeSum(v.x, MakeProduct(Int(-1), v.y)))),
                    MakeSum(SymScalar(new FabsRValue(MakeSum(v.y, MakeProduct(Int(-1), v.z)))),
                            SymScalar(new SqrtRValue(v.z)))),
        MakeProduct(SymScalar(new CosRValue(MakeProduct(v.x, v.z))),
                    MakePower(MakeSum(SymScalar(new ExpRValue(v.y)), v.x), Int(-1))),
        MakeSum(MakeProduct(pattern, built_in), MakePower(spaced, Int(2))),
        // Second and third quadrants: arctan(y/x) would be off by pi.
        MakeSum(SymScalar(new ATan2RValue(v.y, MakeProduct(Int(-1), v.x))),
                SymScalar(new ATan2RValue(MakeProduct(Int(-1), v.z), MakeProduct(Int(-1), built_in)))),
    };
    std::string values;
    for (Named const& variable : named) {
        std::ostringstream value;
        value.precision(17);
        value << variable.value;
        // The key has to be the mangled name, the one the printed expression uses. The script
        // splits the line at "=" into exactly two parts, so a name must not contain that
        // character.
        values += toUTF8(AlgebraSystemIdentifierName(Notation::Mathematica, CEString(variable.name))) + "=" +
                  value.str() + "\n";
    }
    std::string input;
    std::vector<double> expected;
    for (SymScalar& e : rows) {
        input += toUTF8(e.AsMathematica()) + "\n";
        // Brings the stored value up to date from the values given to the variables, before it is
        // read on the next line.
        e.RefreshRealValue();
        expected.push_back(e.RealValue().AsDouble());
    }
    std::string const values_path = WriteFile("mathematica_values.txt", values);
    // Reads the values from the file named in its first argument and one expression per line from
    // standard input. A name parsed into anything with an unknown symbol fails the assertion and
    // gives a nonzero exit status. repr prints enough digits to recover the float.
    char const* program =
        "import sys\n"
        "from sympy import Abs, Function, Symbol\n"
        "from sympy.parsing.mathematica import parse_mathematica\n"
        "values = {}\n"
        "for line in open(sys.argv[1]).read().splitlines():\n"
        "    name, value = line.split('=')\n"
        "    values[Symbol(name)] = float(value)\n"
        "for line in sys.stdin.read().splitlines():\n"
        "    e = parse_mathematica(line)\n"
        // The parser leaves Abs[] an unknown function.
        "    e = e.replace(Function('Abs'), Abs)\n"
        "    assert e.free_symbols <= set(values), (line, e.free_symbols)\n"
        "    print(repr(float(e.subs(values).evalf(30))))\n";
    // With -c, python puts the next argument in sys.argv[1], which is where the script looks for
    // the values.
    ProcessResult r = RunProcess("/usr/bin/python3", {"-c", program, values_path}, input, false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err << input;
    std::istringstream out(r.out);
    std::vector<double> results;
    double value;
    while (out >> value) results.push_back(value);
    ASSERT_EQ(results.size(), expected.size()) << r.out << input;
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_NEAR(results[i], expected[i], Tolerance(expected[i])) << i << "\n" << input;
}

} // namespace
