// Seeded random expressions, raw and evaluated, some with intermediate
// variables, printed in every notation that has a reader on Debian and read
// back: gcc, g++, mcs with mono, javac with java, node, python3, lua5.4,
// octave and maxima compute each value, which must equal lumbra's own;
// xmllint parses every MathML and SVG document alone, and pdflatex compiles
// the TeX of all. Each reader runs once over all samples. Printing never
// changes a tree: its texts are the same before and after all the printing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "CodeCorpus.h"
#include "CodeGenTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/Rational.h"
#include "algebra/SymExpression.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathSvgRenderer.h"
#include "mathlayout/MathDisplayStyle.h"

namespace {

using namespace codegen_test;

std::string Utf8(CEString const& text) { return toUTF8(text); }
std::string TmpPath(std::string const& name) { return std::string(LUMBRA_TEST_TMPDIR) + "/roundtrip_" + name; }
// The temporary stream is closed at the end of the statement, so the text is on disk before a tool
// opens the file. An existing file is replaced.
void WriteFile(std::string const& path, std::string const& text) { std::ofstream(path) << text; }
// Takes a full path and does not search PATH. A missing file counts as not executable.
bool Executable(char const* path) { return access(path, X_OK) == 0; }

// 17 significant digits are enough to read the same double back. The longest text, such as
// -1.2345678901234567e-308, has 24 characters and fits the buffer.
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Builds the node directly, without an evaluation step, so that raw trees reach the printers in
// the form they were drawn.
template <class Node, class... Operands>
SymScalar Make(Operands const&... operands) {
    return SymScalar(new Node(operands...));
}

// An exact fraction in lowest terms (an integer when it is one).
SymScalar Frac(int numerator, int denominator) {
    return RVRational::Simplify(Rational(LongInteger(numerator), LongInteger(denominator)));
}

// Takes the digits as text because the numbers wanted here can exceed the built-in integer types.
SymScalar BigInteger(char const* digits) { return SymScalar(new RVInteger(LongInteger(std::string_view(digits)))); }

// Random trees over x, y and z in [0.5, 2], kept where the functions are
// real: logarithms and roots of values at least 1, inverse sines, cosines
// and hyperbolic tangents of values within [-1/2, 1/2]-scaled bounds.
class ExpressionSource {
public:
    // A fixed seed repeats the sequence of draws. Adding, removing or reordering a draw anywhere
    // in the class changes the samples that follow.
    explicit ExpressionSource(unsigned seed) : m_random(seed) {}

    // The point, then the expression; with_variable adds intermediate variables.
    SymScalar Next(double (&point)[3], bool with_variables) {
        for (double& p : point) p = std::uniform_real_distribution<double>(0.5, 2.0)(m_random);
        // The variables carry their values, so evaluating the tree gives its value at this point.
        // Their order is that of the point: 0 is x, 1 is y, 2 is z.
        m_vars = {Var("x", point[0]), Var("y", point[1]), Var("z", point[2])};
        // Must come before the first draw of a tree, because Leaf picks from this list and would
        // otherwise reuse variables of the previous sample.
        m_locals.clear();
        if (with_variables) {
            int count = Pick(1, 2);
            for (int i = 0; i < count; ++i) {
                std::string name = "u" + std::to_string(i + 1);
                // The definition is drawn before the variable joins the list, so u2 may refer to
                // u1, but neither can refer to itself.
                m_locals.push_back(Intermediate(name.c_str(), Any(2)));
            }
        }
        SymScalar e = Any(3);
        // Every intermediate variable takes part.
        for (SymScalar const& local : m_locals) e = MakeSum(e, MakeProduct(local, Frac(1, 3)));
        return e;
    }

private:
    // Both bounds are included.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    SymScalar Leaf() {
        switch (Pick(0, 9)) {
        case 0: return Int(Pick(-9, 9));
        case 1: {
            int d = Pick(2, 7);
            // Setting the lowest bit makes the numerator odd and so never zero, and keeps it
            // within -9 to 9: 4 becomes 5, 0 becomes 1, -4 becomes -3. The fraction can still
            // reduce to an integer, as 9/3 does.
            return Frac(Pick(-9, 9) | 1, d);
        }
        // Rounded to thousandths, so 1.23456 becomes 1.235 and the listings stay readable.
        case 2: return Real(std::round(std::uniform_real_distribution<double>(-3, 3)(m_random) * 1000) / 1000);
        case 3: return SymPi();
        case 4:
            // With no locals this falls through to a plain variable, which also keeps Pick from
            // getting an empty range.
            if (!m_locals.empty()) return m_locals[Pick(0, static_cast<int>(m_locals.size()) - 1)];
            [[fallthrough]];
        default: return m_vars[Pick(0, 2)];
        }
    }

    // Values at least 1.
    SymScalar Positive(int depth) {
        switch (Pick(0, 3)) {
        case 0: return MakeSum(Int(1), MakePower(Any(depth), Int(2)));
        case 1: return Make<ExpRValue>(Bounded(depth));
        // The points start at 0.5, so the sum is at least 1.
        case 2: return MakeSum(m_vars[Pick(0, 2)], Frac(1, 2));
        default: return Make<CoshRValue>(Bounded(depth));
        }
    }

    // Values within [-1, 1].
    SymScalar Bounded(int depth) {
        // The depth is passed on unchanged here and in Positive. The recursion still ends, because
        // Any lowers it by one before it calls either of them.
        switch (Pick(0, 2)) {
        case 0: return Make<SinRValue>(Any(depth));
        case 1: return Make<TanhRValue>(Any(depth));
        default: return Make<CosRValue>(Any(depth));
        }
    }

    SymScalar Any(int depth) {
        // Stops at depth 0, and one time in five before that. The depth counts calls of Any alone;
        // the nodes that Positive and Bounded add come on top, so a tree can be deeper than the
        // number passed in.
        if (depth <= 0 || Pick(0, 4) == 0) return Leaf();
        int d = depth - 1;
        // Sums and products own two numbers each and so come up twice as often as the other forms.
        // C++ leaves the order of evaluating two arguments open, so another compiler may build
        // different trees from the same seed.
        switch (Pick(0, 27)) {
        case 0:
        case 1: return MakeSum(Any(d), Any(d));
        case 2:
        case 3: return MakeProduct(Any(d), Any(d));
        // A difference in its raw form, a + (-1)*b, which a printer may have to turn into a minus
        // sign.
        case 4: return MakeSum(Any(d), MakeProduct(Int(-1), Any(d)));
        case 5: return MakePower(Any(d), Int(Pick(2, 3)));
        // The base is above zero, so the negative exponent cannot divide by zero.
        case 6: return MakePower(Positive(d), Int(-Pick(1, 3)));
        case 7: return MakePower(Positive(d), Frac(1, 2));
        // The numerator is one of -5, -3, -1, 1, 3 and 5. With 3 or -3 the exponent reduces to 1
        // or -1; the others are true cube-root powers, which need the positive base to stay real.
        case 8: return MakePower(Positive(d), Frac(Pick(-5, 5) | 1, 3));
        case 9: return Make<SinRValue>(Any(d));
        case 10: return Make<CosRValue>(Any(d));
        case 11: return Make<ATanRValue>(Any(d));
        case 12: return Make<ExpRValue>(Bounded(d));
        case 13: return Make<LogRValue>(Positive(d));
        case 14: return Make<SinhRValue>(Bounded(d));
        case 15: return Make<ASinhRValue>(Any(d));
        case 16: return Make<ACoshRValue>(Positive(d));
        // Halving a value from [-1, 1] keeps the argument within [-1/2, 1/2], away from -1 and 1,
        // where the inverse hyperbolic tangent is infinite. The inverse sine and cosine below use
        // the same bound.
        case 17: return Make<ATanhRValue>(MakeProduct(Frac(1, 2), Bounded(d)));
        case 18: return Make<ASinRValue>(MakeProduct(Frac(1, 2), Bounded(d)));
        case 19: return Make<ACosRValue>(MakeProduct(Frac(1, 2), Bounded(d)));
        case 20: return Make<FabsRValue>(Any(d));
        case 21: return Make<SignumRValue>(Any(d));
        case 22: return Make<FloorRValue>(Any(d));
        case 23: return Make<CeilRValue>(Any(d));
        // x above 0: off the branch cut, and never atan2(0, 0), which Maxima leaves undefined.
        case 24: return Make<ATan2RValue>(Any(d), Positive(d));
        case 25: return Make<DegreeToRadianRValue>(Any(d));
        case 26: return Make<SqrtRValue>(Positive(d));
        default:
            // Quotients by large numbers, raw: the power (N)^(-1).
            switch (Pick(0, 2)) {
            // The first divisor no longer fits 32 bits. The second is 2^60 written as a nested
            // power, which fits 64 bits, and the last exceeds even those, so it cannot be printed
            // as a plain integer literal in C, C# or Java.
            case 0: return MakeProduct(Any(d), MakePower(BigInteger("100000000000000"), Int(-1)));
            case 1: return MakeProduct(Any(d), MakePower(MakePower(Int(2), Int(60)), Int(-1)));
            default: return MakeProduct(Any(d), MakePower(BigInteger("3000000000000000000000"), Int(-1)));
            }
        }
    }

    std::mt19937 m_random;
    std::vector<SymScalar> m_vars;
    std::vector<SymScalar> m_locals;
};

struct Sample {
    SymScalar expression;
    SymScalar vars[3];
    double point[3];
    double value;
    // Tells whether the finished expression holds intermediate variables, not whether they were
    // asked for. The language units choose between a ready-made function and a wrapped expression
    // by it.
    bool with_variables;
};

// Raises the shared evaluation counter, refreshes the tree and then reads the cached number. The
// order matters: the cached value is the result of the refresh. The variables in the tree supply
// the sample's point.
double OwnValue(SymScalar const& e) {
    RValue::m_current_evaluation++;
    e->Refresh();
    return e->CachedValue().AsDouble();
}

// Half raw, half evaluated; a third with intermediate variables. Values
// beyond 1e6, or not finite, are drawn again.
std::vector<Sample> Samples(unsigned seed, int count) {
    ExpressionSource source(seed);
    std::vector<Sample> samples;
    // Counts attempts, not accepted samples, so a rejected draw still moves on to the next kind.
    // In six attempts, 0 is raw with variables, 3 is evaluated with variables, 2 and 4 are raw
    // without, and 1 and 5 are evaluated without.
    for (int i = 0; samples.size() < static_cast<size_t>(count); ++i) {
        Sample s;
        s.with_variables = i % 3 == 0;
        SymScalar raw = source.Next(s.point, s.with_variables);
        s.expression = i % 2 == 0 ? raw : raw->Evaluate();
        // Asked again because evaluation may have removed the intermediate variables, and then the
        // printers give a bare expression instead of a function.
        s.with_variables = ContainsIntermediateVariable(s.expression);
        s.value = OwnValue(s.expression);
        // The finite test also catches NaN, which would pass the size comparison because any
        // comparison with it is false.
        if (!std::isfinite(s.value) || std::fabs(s.value) > 1e6) continue;
        samples.push_back(s);
    }
    return samples;
}

// The free variables of a sample in the order of the generated parameters,
// each as its index among x, y, z, and the parameter texts.
template <class Generator>
void Parameters(SymScalar const& e, std::vector<int>& index, std::vector<std::string>& names) {
    // A fresh generator of the target language supplies both the order of the parameters and their
    // spelling.
    Generator generator;
    SymScalarList outputs, inputs, locals;
    outputs.add(e);
    // A variable alone is its own parameter; the listing leaves out outputs.
    if (e->IsNonIntermediateVariable()) inputs.add(e);
    else generator.GetInputsAndLocals(outputs, inputs, locals);
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next()) {
        std::string name = Utf8(As<RVVariable>(input->GetRValue())->Name().AsString());
        // Keeps the place in the point, not the value. Inputs listed as y, x give the indices 1,
        // 0, and the call then passes point[1] first. The plain name decides the index, while the
        // parameter text comes from the generator and may be spelled differently.
        index.push_back(name == "x" ? 0 : name == "y" ? 1 : 2);
        names.push_back(Utf8(generator.CodeText(input->GetRValue())));
    }
}

// One sample in a language: its code (a function named name), and the call
// of it at the sample's point.
struct Unit {
    // May be empty: Maxima evaluates an expression without intermediate variables in the call
    // itself, and the node printer gives no code for a sample that it skips.
    std::string code;
    std::string call;
};

// The test uses the members in this order: it checks that all the tools exist, makes one unit per
// sample, joins the units into one program and runs that. The values must come out in sample
// order, one line each, because the line position is the only link back to the sample.
struct Language {
    char const* name;
    std::vector<char const*> tools;
    // The text of the printer under test, and the sample's unit from it.
    std::function<Unit(Sample&, std::string const& name)> unit;
    // The program printing one value per line.
    std::function<std::string(std::vector<Unit> const&)> program;
    std::function<ProcessResult(std::string const& program)> run;
};

std::string Joined(std::vector<std::string> const& items, char const* separator) {
    // The separator goes in front of an item once the output holds text, so "a" and "b" give "a,
    // b" and an empty list gives an empty string.
    std::string out;
    for (auto const& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

// A function of the printed text: as printed when it holds intermediate
// variables (then it is a function called name), else wrapped by the language.
template <class Generator>
Unit MakeUnit(
    Sample& s, std::string const& name, CEString const& printed,
    std::function<std::string(std::string const&, std::vector<std::string> const&, std::string const&)> wrap) {
    std::vector<int> index;
    std::vector<std::string> parameters;
    Parameters<Generator>(s.expression, index, parameters);
    std::vector<std::string> arguments;
    // Follows the index list, so the arguments stand in the same order as the parameters.
    for (int i : index) arguments.push_back(Number(s.point[i]));
    std::string text = Utf8(printed);
    Unit unit;
    // The printed text is already a complete function when there are intermediate variables. It
    // carries the name given to the printer, so the caller must pass that same name here, or the
    // call below would not find it.
    unit.code = s.with_variables ? text + "\n" : wrap(name, parameters, text);
    unit.call = name + "(" + Joined(arguments, ", ") + ")";
    return unit;
}

std::string TypedParameters(std::vector<std::string> const& parameters) {
    std::vector<std::string> typed;
    for (auto const& p : parameters) typed.push_back("double " + p);
    return Joined(typed, ", ");
}

// Serves C, C++, C# and Java alike, since a function from doubles to a double is written the same
// way in all four.
std::string CFunction(std::string const& name, std::vector<std::string> const& parameters, std::string const& text) {
    return "double " + name + "(" + TypedParameters(parameters) + ")\n{\n    return " + text + ";\n}\n";
}

ProcessResult CompileAndRun(char const* compiler, std::string const& program, std::string const& stem,
                            std::vector<std::string> flags) {
    std::string source = TmpPath(stem), exe = TmpPath(stem + ".out");
    WriteFile(source, program);
    // The math library comes after the source, because a linker may resolve libraries in order and
    // drop one that nothing has asked for yet.
    flags.insert(flags.end(), {"-o", exe, source, "-lm"});
    ProcessResult built = RunProcess(compiler, flags, "", false, 300);
    // A failed build returns the compiler's own result, so the test shows its messages and no
    // stale executable from an earlier run is started.
    if (built.exitStatus != 0) return built;
    return RunProcess(exe, {}, "");
}

// Lua 5.4 has no math.pow nor math.atan2, which the generated text calls.
char const* const kLuaPrelude =
    "math.pow = math.pow or function(a, b) return a ^ b end\n"
    "math.atan2 = math.atan2 or function(y, x) return math.atan(y, x) end\n";

// Builds the table of readers. The output formats keep enough digits to restore a double, so a
// difference found later comes from the generated code or the reader's arithmetic and not from
// printing the result.
std::vector<Language> Languages() {
    std::vector<Language> all;
    all.push_back({"C",
                   {"/usr/bin/gcc"},
                   [](Sample& s, std::string const& name) {
                       return MakeUnit<CCodeGenerator>(s, name, s.expression.AsCString(CEString(name)), CFunction);
                   },
                   [](std::vector<Unit> const& units) {
                       // Definitions and calls are gathered in two strings, since the functions
                       // must stand before main and the calls inside it.
                       std::string text = "#include <math.h>\n#include <stdio.h>\n", main;
                       for (Unit const& u : units) {
                           text += u.code;
                           main += "    printf(\"%.17g\\n\", " + u.call + ");\n";
                       }
                       return text + "int main(void)\n{\n" + main + "    return 0;\n}\n";
                   },
                   [](std::string const& program) {
                       // C99 brings the inverse hyperbolic functions, such as asinh, into the math
                       // library.
                       return CompileAndRun("/usr/bin/gcc", program, "c.c", {"-std=c99", "-w"});
                   }});
    // The direct C printer of the node: one inline expression.
    all.push_back(
        {"C, node printer",
         {"/usr/bin/gcc"},
         [](Sample& s, std::string const& name) {
             // This printer gives an expression without a parameter list, so the function takes
             // all three variables, used or not, and the call passes the whole point.
             std::vector<std::string> parameters = {"x", "y", "z"};
             Unit u;
             u.code = s.with_variables ? std::string() : CFunction(name, parameters, Utf8(s.expression->AsCString()));
             u.call = s.with_variables ? std::string()
                                       : name + "(" + Number(s.point[0]) + ", " + Number(s.point[1]) + ", " +
                                             Number(s.point[2]) + ")";
             return u;
         },
         [](std::vector<Unit> const& units) {
             std::string text = "#include <math.h>\n#include <stdio.h>\n", main;
             for (Unit const& u : units) {
                 text += u.code;
                 // A sample without an inline form still prints a line. Without it, the values
                 // after it would be compared with the wrong samples.
                 main += u.call.empty() ? "    printf(\"skip\\n\");\n" : "    printf(\"%.17g\\n\", " + u.call + ");\n";
             }
             return text + "int main(void)\n{\n" + main + "    return 0;\n}\n";
         },
         [](std::string const& program) {
             return CompileAndRun("/usr/bin/gcc", program, "cnode.c", {"-std=c99", "-w"});
         }});
    all.push_back(
        {"C++",
         {"/usr/bin/g++"},
         [](Sample& s, std::string const& name) {
             Unit u = MakeUnit<CCodeGenerator>(s, name, s.expression.AsCppString(CEString(name)), CFunction);
             // A namespace of its own keeps whatever the printed code declares apart from the
             // other samples. For f7 the call becomes f7_ns::f7(...).
             u.code = "namespace " + name + "_ns {\n" + u.code + "}\n";
             u.call = name + "_ns::" + u.call;
             return u;
         },
         [](std::vector<Unit> const& units) {
             std::string text = "#include <math.h>\n#include <stdio.h>\n", main;
             for (Unit const& u : units) {
                 text += u.code;
                 main += "    printf(\"%.17g\\n\", " + u.call + ");\n";
             }
             return text + "int main()\n{\n" + main + "    return 0;\n}\n";
         },
         [](std::string const& program) { return CompileAndRun("/usr/bin/g++", program, "cpp.cpp", {"-w"}); }});
    all.push_back({"C#",
                   {"/usr/bin/mcs", "/usr/bin/mono"},
                   [](Sample& s, std::string const& name) {
                       Unit u = MakeUnit<CSharpCodeGenerator>(s, name, s.expression.AsCSharpString(CEString(name)),
                                                              CFunction);
                       // The generated methods are private: each class prints its own value.
                       u.code = "class " + name + "_c\n{\n" + u.code + "public void Run()\n{\n    Console.WriteLine((" +
                                u.call + ").ToString(\"R\", CultureInfo.InvariantCulture));\n}\n}\n";
                       u.call = "new " + name + "_c().Run()";
                       return u;
                   },
                   [](std::vector<Unit> const& units) {
                       std::string text = "using System;\nusing System.Globalization;\n", main;
                       for (Unit const& u : units) {
                           text += u.code;
                           main += "        " + u.call + ";\n";
                       }
                       return text + "static class Program\n{\n    static void Main()\n    {\n" + main + "    }\n}\n";
                   },
                   [](std::string const& program) {
                       std::string source = TmpPath("cs.cs"), exe = TmpPath("cs.exe");
                       WriteFile(source, program);
                       ProcessResult built =
                           RunProcess("/usr/bin/mcs", {"-nowarn:219,162,1717", "-out:" + exe, source}, "", false, 300);
                       if (built.exitStatus != 0) return built;
                       return RunProcess("/usr/bin/mono", {exe}, "");
                   }});
    all.push_back({"Java",
                   {"/usr/bin/javac", "/usr/bin/java"},
                   [](Sample& s, std::string const& name) {
                       Unit u =
                           MakeUnit<JavaCodeGenerator>(s, name, s.expression.AsJavaString(CEString(name)), CFunction);
                       // The class is nested in Main and must be static: main has no instance of
                       // Main to create an inner object with.
                       u.code = "static class " + name + "_c\n{\n" + u.code + "}\n";
                       u.call = "new " + name + "_c()." + u.call;
                       return u;
                   },
                   [](std::vector<Unit> const& units) {
                       std::string text = "public class Main\n{\n", main;
                       for (Unit const& u : units) {
                           text += u.code;
                           main += "    System.out.println(" + u.call + ");\n";
                       }
                       return text + "public static void main(String[] args)\n{\n" + main + "}\n}\n";
                   },
                   [](std::string const& program) {
                       std::string dir = TmpPath("java");
                       std::filesystem::create_directories(dir);
                       // A public class must stand in a file of its own name, so the source is
                       // Main.java in a separate directory, which also receives the class files.
                       WriteFile(dir + "/Main.java", program);
                       ProcessResult built =
                           RunProcess("/usr/bin/javac", {"-nowarn", "-d", dir, dir + "/Main.java"}, "", false, 300);
                       if (built.exitStatus != 0) return built;
                       return RunProcess("/usr/bin/java", {"-cp", dir, "Main"}, "", false, 300);
                   }});
    all.push_back({"JavaScript",
                   {"/usr/bin/node"},
                   [](Sample& s, std::string const& name) {
                       Unit u = MakeUnit<JavaScriptCodeGenerator>(
                           s, name, s.expression.AsJavaScriptString(CEString(name)),
                           [](std::string const& n, std::vector<std::string> const& p, std::string const& text) {
                               return "function " + n + "(" + Joined(p, ", ") + ")\n{\n    return " + text + ";\n}\n";
                           });
                       // The function is visible only inside the wrapper, so the output statement
                       // has to be in there with it.
                       u.code = "(function () {\n" + u.code + "console.log(" + u.call + ");\n})();\n";
                       return u;
                   },
                   [](std::vector<Unit> const& units) {
                       // The directive counts only as the first statement. In strict mode an
                       // assignment to an undeclared name throws, so a local that the printed code
                       // forgot to declare is not accepted as a global.
                       std::string text = "'use strict';\n";
                       for (Unit const& u : units) text += u.code;
                       return text;
                   },
                   [](std::string const& program) {
                       WriteFile(TmpPath("js.js"), program);
                       return RunProcess("/usr/bin/node", {TmpPath("js.js")}, "");
                   }});
    all.push_back({"Python",
                   {"/usr/bin/python3"},
                   [](Sample& s, std::string const& name) {
                       return MakeUnit<PythonCodeGenerator>(
                           s, name, s.expression.AsPythonString(CEString(name)),
                           [](std::string const& n, std::vector<std::string> const& p, std::string const& text) {
                               return "def " + n + "(" + Joined(p, ", ") + "):\n    return " + text + "\n";
                           });
                   },
                   [](std::vector<Unit> const& units) {
                       std::string text = "import math\n";
                       // The conversion turns an integer result into a float, so 2 prints as 2.0,
                       // and repr gives digits that read back to the same number.
                       for (Unit const& u : units) text += u.code + "print(repr(float(" + u.call + ")))\n";
                       return text;
                   },
                   [](std::string const& program) {
                       WriteFile(TmpPath("py.py"), program);
                       return RunProcess("/usr/bin/python3", {TmpPath("py.py")}, "");
                   }});
    all.push_back({"Lua",
                   {"/usr/bin/lua5.4"},
                   [](Sample& s, std::string const& name) {
                       return MakeUnit<LuaCodeGenerator>(
                           s, name, s.expression.AsLuaString(CEString(name)),
                           [](std::string const& n, std::vector<std::string> const& p, std::string const& text) {
                               return "function " + n + "(" + Joined(p, ", ") + ")\n    return " + text + "\nend\n";
                           });
                   },
                   [](std::vector<Unit> const& units) {
                       // The prelude has to run before the first call. Its "or" keeps a function
                       // that the interpreter already has.
                       std::string text = kLuaPrelude;
                       for (Unit const& u : units) text += u.code + "print(string.format('%.17g', " + u.call + "))\n";
                       return text;
                   },
                   [](std::string const& program) {
                       WriteFile(TmpPath("lua.lua"), program);
                       return RunProcess("/usr/bin/lua5.4", {TmpPath("lua.lua")}, "");
                   }});
    // A script file may define functions after a first statement; each is
    // closed with "end".
    all.push_back({"Matlab",
                   {"/usr/bin/octave-cli"},
                   [](Sample& s, std::string const& name) {
                       Unit u = MakeUnit<MatlabCodeGenerator>(
                           s, name, s.expression.AsMatlabString(CEString(name)),
                           [](std::string const& n, std::vector<std::string> const& p, std::string const& text) {
                               return "function r = " + n + "(" + Joined(p, ", ") + ")\n    r = " + text + ";\n";
                           });
                       // Closes both forms, since neither the wrapper above nor the printed
                       // function brings its own end.
                       u.code += "end\n";
                       return u;
                   },
                   [](std::vector<Unit> const& units) {
                       // A file that begins with a function definition would be taken as a
                       // function file; the leading statement makes it a script.
                       std::string text = "1;\n", calls;
                       for (Unit const& u : units) {
                           text += u.code;
                           calls += "printf('%.17g\\n', " + u.call + ");\n";
                       }
                       return text + calls;
                   },
                   [](std::string const& program) {
                       WriteFile(TmpPath("octave.m"), program);
                       return RunProcess("/usr/bin/octave-cli",
                                         {"-q", "--no-gui", "--no-window-system", TmpPath("octave.m")}, "", false, 300);
                   }});
    // Without intermediate variables the expression, evaluated at the point;
    // with them a procedure of the free variables, named and called.
    all.push_back(
        {"Maxima",
         {"/usr/bin/maxima"},
         [](Sample& s, std::string const& name) {
             std::string text = Utf8(s.expression.AsMaxima());
             Unit u;
             if (s.with_variables) {
                 std::vector<int> index;
                 std::vector<std::string> parameters;
                 Parameters<MaximaCodeGenerator>(s.expression, index, parameters);
                 std::vector<std::string> arguments;
                 for (int i : index) arguments.push_back(Number(s.point[i]));
                 // The procedure of the empty name is written "proc(...) := ...".
                 if (text.rfind("proc(", 0) == 0) text = text.substr(4);
                 u.code = name + text + "$\n";
                 u.call = name + "(" + Joined(arguments, ", ") + ")";
             } else {
                 // Puts the numbers in for the variables. Variables that the expression does not
                 // contain do no harm, so all three are given.
                 u.call = "ev(" + text + ", x=" + Number(s.point[0]) + ", y=" + Number(s.point[1]) +
                          ", z=" + Number(s.point[2]) + ")";
             }
             return u;
         },
         [](std::vector<Unit> const& units) {
             std::string text = "display2d:false$\nfpprec:20$\n";
             // The marker tells a result from the other text of a batch run; Lines looks for it.
             // The conversion to float turns exact results, such as multiples of %pi, into
             // numbers.
             for (Unit const& u : units) text += u.code + "print(\"R\", float(" + u.call + "))$\n";
             return text;
         },
         [](std::string const& program) {
             WriteFile(TmpPath("maxima.mac"), program);
             return RunProcess("/usr/bin/maxima", {"--very-quiet", "--batch=" + TmpPath("maxima.mac")}, "", false, 300);
         }});
    return all;
}

// The numbers a reader printed, one a line; "R " marks Maxima's, "skip" a
// sample the printer has no inline form for.
std::vector<std::string> Lines(std::string const& out, bool marked) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (marked) {
            // Lines without the marker are dropped, and the two marker characters are cut off the
            // others: "R 0.25" gives "0.25".
            if (line.rfind("R ", 0) != 0) continue;
            line = line.substr(2);
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The tolerance is absolute up to magnitude 1 and relative above it: 1e-9 for an expected 0.5,
// 1e-3 for an expected 1e6. A NaN fails, since its comparison is false.
bool Close(double got, double expected) {
    return std::fabs(got - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

// Every printed text of a sample, in a fixed order: compared before and
// after all readers ran, they show that printing changed no tree.
std::string AllTexts(Sample& s) {
    SymScalar& e = s.expression;
    std::string texts = Utf8(e->AsString(15)) + "\n" + Utf8(e.AsCString(CEString("f"))) + "\n" +
                        Utf8(e.AsJavaString(CEString("f"))) + "\n" + Utf8(e.AsPythonString(CEString("f"))) + "\n" +
                        Utf8(e.AsLuaString(CEString("f"))) + "\n" + Utf8(e.AsMatlabString(CEString("f"))) + "\n" +
                        Utf8(e.AsMaxima()) + "\n";
    return texts;
}

// Stays fixed so that a sample number in a failure message leads to the same expression in a later
// run of the same build.
constexpr unsigned kSeed = 20261214;
constexpr int kSampleCount = 320;

class RoundTrip : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests share these trees on purpose: a
    // change made by printing in one test is still there for the last test to find.
    static void SetUpTestSuite() {
        s_samples = new std::vector<Sample>(Samples(kSeed, kSampleCount));
        s_before = new std::vector<std::string>();
        // The texts must be recorded here, before a reader's printer has touched the trees.
        for (Sample& s : *s_samples) s_before->push_back(AllTexts(s));
    }
    static void TearDownTestSuite() {
        delete s_samples;
        delete s_before;
        s_samples = nullptr;
        s_before = nullptr;
    }
    static std::vector<Sample>* s_samples;
    static std::vector<std::string>* s_before;
};

std::vector<Sample>* RoundTrip::s_samples = nullptr;
std::vector<std::string>* RoundTrip::s_before = nullptr;

TEST_F(RoundTrip, EveryReaderComputesEveryValue) {
    // A reference, not a copy, so the readers print from the very trees that are compared at the
    // end.
    std::vector<Sample>& samples = *s_samples;
    // The samples' plain texts, for a reader's messages that name a function.
    std::string listing;
    for (size_t i = 0; i < samples.size(); ++i)
        listing += "f" + std::to_string(i) + ": " + Utf8(samples[i].expression->AsString(15)) + "\n";
    // Written before the first reader runs, so the listing is there even when a reader fails.
    WriteFile(TmpPath("samples.txt"), listing);
    int ran = 0;
    for (Language const& language : Languages()) {
        bool available = true;
        // All tools of a language are needed: with mcs but no mono, C# is left out.
        for (char const* tool : language.tools) available = available && Executable(tool);
        if (!available) continue;
        ++ran;
        std::vector<Unit> units;
        for (size_t i = 0; i < samples.size(); ++i) units.push_back(language.unit(samples[i], "f" + std::to_string(i)));
        std::string program = language.program(units);
        ProcessResult result = language.run(program);
        // A rejected program ends the test at once, so the languages after it do not run. The
        // messages are cut to keep the report readable.
        ASSERT_EQ(result.exitStatus, 0) << language.name << " rejected the program\n"
                                        << result.err.substr(0, 4000) << result.out.substr(0, 2000);
        std::vector<std::string> lines = Lines(result.out, std::string(language.name) == "Maxima");
        // Must hold before the loop below, which uses the sample number as the index into the
        // lines.
        ASSERT_EQ(lines.size(), samples.size()) << language.name << "\n" << result.out.substr(0, 4000);
        int wrong = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (lines[i] == "skip") continue;
            double got = std::strtod(lines[i].c_str(), nullptr);
            if (Close(got, samples[i].value)) continue;
            // Counts all mismatches but describes the first five in full; the check after the loop
            // reports the total.
            if (++wrong <= 5)
                ADD_FAILURE() << language.name << " sample " << i << ": read " << lines[i] << ", expected "
                              << Number(samples[i].value) << "\n"
                              << Utf8(samples[i].expression->AsString(15)) << "\n"
                              << units[i].code << units[i].call;
        }
        EXPECT_EQ(wrong, 0) << language.name;
    }
    // Skips only when no reader at all was present. One that ran is enough for a result.
    if (ran == 0) GTEST_SKIP() << "no reader installed";
}

// Each document alone, all in one run of xmllint.
void ExpectDocumentsParse(std::vector<std::string> const& documents, char const* kind) {
    std::vector<std::string> arguments = {"--noout"};
    for (size_t i = 0; i < documents.size(); ++i) {
        std::string path = TmpPath(std::string(kind) + std::to_string(i) + ".xml");
        WriteFile(path, documents[i]);
        // The documents go to separate files because an XML document has exactly one root element,
        // so joined ones would not parse.
        arguments.push_back(path);
    }
    ProcessResult result = RunProcess("/usr/bin/xmllint", arguments, "", false, 300);
    EXPECT_EQ(result.exitStatus, 0) << kind << "\n" << result.err.substr(0, 4000);
}

TEST_F(RoundTrip, EveryMathMLAndSvgDocumentParsesAlone) {
    if (!Executable("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint not installed";
    std::vector<std::string> content, presentation, svg;
    MathDisplayStyle style;
    for (Sample& s : *s_samples) {
        // The first flag chooses between content and presentation markup; the other arguments are
        // the same for both.
        content.push_back(Utf8(s.expression.AsMathMLTop(false, true, style)));
        presentation.push_back(Utf8(s.expression.AsMathMLTop(true, true, style)));
        MathSvgRendering rendering = MathSvgRenderer::Render(SymExpression(s.expression), style, "", CEString());
        svg.push_back(Utf8(MathSvgRenderer::Document(rendering, CEString("black"))));
    }
    ExpectDocumentsParse(content, "content");
    ExpectDocumentsParse(presentation, "presentation");
    ExpectDocumentsParse(svg, "svg");
}

TEST_F(RoundTrip, TheTexOfEverySampleCompiles) {
    if (!Executable("/usr/bin/pdflatex")) GTEST_SKIP() << "pdflatex not installed";
    std::string document =
        "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amsmath}\n\\begin{document}\n";
    MathDisplayStyle style;
    // The blank line ends the paragraph, so each formula stands in one of its own.
    for (Sample& s : *s_samples) document += Utf8(s.expression.AsTexTop(style, tex_display)) + "\n\n";
    document += "\\end{document}\n";
    std::string dir = TmpPath("tex");
    std::filesystem::create_directories(dir);
    WriteFile(dir + "/all.tex", document);
    // Without a terminal, TeX must not stop to ask: nonstopmode prevents that, and halting at the
    // first error gives a failing exit status that the check below can see.
    ProcessResult result = RunProcess(
        "/usr/bin/pdflatex", {"-interaction=nonstopmode", "-halt-on-error", "-output-directory", dir, dir + "/all.tex"},
        "", false, 300);
    // TeX reports the fatal error near the end, so the last 3000 characters are shown. The size
    // test keeps the unsigned subtraction from wrapping around on a short log.
    EXPECT_EQ(result.exitStatus, 0) << result.out.substr(result.out.size() > 3000 ? result.out.size() - 3000 : 0);
}

// Runs last: every text printed again equals the one printed first.
TEST_F(RoundTrip, PrintingChangesNoTree) {
    // Relies on the test framework running the tests of a suite in the order of their definition.
    // Run alone, it still compares two printings, but without the readers' work in between.
    for (size_t i = 0; i < s_samples->size(); ++i)
        EXPECT_EQ(AllTexts((*s_samples)[i]), (*s_before)[i]) << "sample " << i;
}

} // namespace
