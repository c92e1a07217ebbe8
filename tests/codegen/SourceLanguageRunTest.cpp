// Generated code of every source language with a reader in Debian is run by
// that reader: the corpus written with the name "f" and evaluated at random
// points, a sum from 1 to 10, differential equations integrated by a small
// RK4 harness, and hostile names. Values are compared with lumbra's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "CodeCorpus.h"
#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymFunction.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

std::string Utf8(CEString const& text) { return toUTF8(text); }

// LUMBRA_TEST_TMPDIR is a macro supplied to this build. The folder has to exist beforehand for the
// runners that write straight into it, because std::ofstream creates a file but not its folder.
std::string TmpPath(std::string const& name) { return std::string(LUMBRA_TEST_TMPDIR) + "/" + name; }

// The stream is a temporary, so it is flushed and closed at the end of this statement. That
// matters because callers start a compiler or interpreter on the same path right afterwards. An
// existing file is overwritten.
void WriteFile(std::string const& path, std::string const& text) { std::ofstream(path) << text; }

bool Executable(char const* path) { return access(path, X_OK) == 0; }

// Puts the prefix before each non-empty line and leaves blank lines bare. The result ends with a
// newline even when the input did not, so text appended after it starts on a line of its own;
// empty input stays empty. The Python runner uses it to nest a unit's code inside a function.
std::string Indented(std::string const& text, std::string const& by) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out += (line.empty() ? "" : by) + line + "\n";
    return out;
}

// Seventeen significant digits are enough for a double to be read back as exactly the same value,
// so the other language computes at the very point used here. Whole values come out without a
// decimal point: 2.0 becomes "2". The longest result, with sign, point and three-digit exponent,
// is 24 characters and fits the buffer.
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// One generated unit: its support code and function, and the calls that
// print its value at each point.
struct Unit {
    // Complete definitions in the target language. Different units may define the same names, "f"
    // above all, so each program builder has to keep the units apart.
    std::string code;
    // Bare call expressions such as "f(0.5,2)", without any print statement; the language's
    // program builder wraps each one in its own way of printing.
    std::vector<std::string> calls;
};

// A language: its generator, how an inline expression becomes a function,
// and how units become a program whose output is one number per line.
struct Language {
    // Used in failure messages and, in the zero test, to decide which own source text to ask for.
    char const* name;
    // Absolute paths of all the executables the language needs. If one is missing, its tests are
    // skipped rather than failed.
    std::vector<char const*> tools;
    // Gives a new generator on each call, so nothing one generator remembers about names carries
    // over to the next expression.
    std::function<std::unique_ptr<CCodeGenerator>()> make;
    // The function it writes must be called "inline_f", because MakeUnit and the zero test build
    // their calls with that name. The expression is a single piece of text without a return
    // statement.
    std::function<std::string(std::vector<std::string> const& parameters, std::string const& expression)>
        inline_function;
    // Output order is part of the contract: units in the given order and, within a unit, its calls
    // in order. The tests pair results with expected values by position alone.
    std::function<std::string(std::vector<Unit> const& units)> program;
    // Runs the program; its standard output.
    std::function<ProcessResult(std::string const& program, std::string const& stem)> run;
    // A program that integrates the generated right-hand side "ODEFunction"
    // from 0 to 1 in 100 RK4 steps, arrays of the given size, the states
    // from the given start, and prints the states.
    std::function<std::string(std::string const& code, int size, std::vector<double> const& start)> rk4;

    // Checked on each run, since the tools may differ from machine to machine. A language with an
    // empty tool list would count as available.
    bool Available() const {
        for (char const* tool : tools)
            if (!Executable(tool)) return false;
        return true;
    }
};

ProcessResult RunTool(char const* tool, std::vector<std::string> const& arguments) {
    return RunProcess(tool, arguments, "");
}

// Lua 5.4 has dropped math.pow and math.atan2, which the generated text
// calls: the harness supplies them, and the bare names the page library
// defines when the math library is off.
char const* const kLuaPrelude =
    "math.pow = math.pow or function(a, b) return a ^ b end\n"
    "math.atan2 = math.atan2 or function(y, x) return math.atan(y, x) end\n"
    "for _, name in ipairs({'sin','cos','tan','asin','acos','atan','exp','log','sqrt','abs','floor','ceil','pow',"
    "'atan2'}) do _G[name] = math[name] end\n"
    "fabs = math.abs\n";

// ---- RK4 harnesses ----

std::string Joined(std::vector<double> const& values) {
    // The separator is added only once something has been written, so an empty list gives empty
    // text and no trailing comma appears. The result fits inside array braces or brackets in each
    // of the harnesses.
    std::string out;
    for (double v : values) out += (out.empty() ? "" : ", ") + Number(v);
    return out;
}

// C, C++, C# and Java share the loop; only declarations and printing differ.
std::string CFamilyRK4Loop(int size, std::string const& array, std::string const& print) {
    // The caller must already have declared an array y of this size, and ODEFunction(t, state,
    // slope) must be callable by its bare name. The text uses k1 to k4 for the four slopes and s
    // for the trial state, so that y stays unchanged until all four slopes are known.
    std::string n = std::to_string(size);
    // One hundred steps of 0.01 take t from 0 to 1. Each step samples the slope at the start,
    // twice at the middle and once at the end, then moves y by h/6 times the sum weighted 1, 2, 2,
    // 1. The other harnesses must keep the same steps and weights, because their results are
    // compared with C's to 1e-12.
    return "    double t = 0, h = 0.01;\n"
           "    " +
           array + " k1 = new double[" + n + "], k2 = new double[" + n + "], k3 = new double[" + n +
           "], k4 = new double[" + n + "], s = new double[" + n +
           "];\n"
           "    for (int step = 0; step < 100; ++step) {\n"
           "        ODEFunction(t, y, k1);\n"
           "        for (int i = 0; i < " +
           n +
           "; ++i) s[i] = y[i] + h / 2 * k1[i];\n"
           "        ODEFunction(t + h / 2, s, k2);\n"
           "        for (int i = 0; i < " +
           n +
           "; ++i) s[i] = y[i] + h / 2 * k2[i];\n"
           "        ODEFunction(t + h / 2, s, k3);\n"
           "        for (int i = 0; i < " +
           n +
           "; ++i) s[i] = y[i] + h * k3[i];\n"
           "        ODEFunction(t + h, s, k4);\n"
           "        for (int i = 0; i < " +
           n +
           "; ++i) y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);\n"
           "        t += h;\n"
           "    }\n"
           "    for (int i = 0; i < " +
           n + "; ++i) " + print + ";\n";
}

// Takes the vector by value, so the caller's start values are not changed. Entries beyond the
// known ones begin at zero: size 4 with start {1, 0} gives "1, 0, 0, 0".
std::string PaddedStart(int size, std::vector<double> start) {
    start.resize(size, 0.0);
    return Joined(start);
}

// Serves both the gcc reference run and the C++ language, so the text it builds has to be valid in
// C99 as well as in C++. It takes the shared loop and exchanges its one declaration that C cannot
// compile.
std::string CRK4(std::string const& code, int size, std::vector<double> const& start) {
    std::string loop = CFamilyRK4Loop(size, "double*", "printf(\"%.17g\\n\", y[i])");
    // Arrays on the stack in C and C++.
    std::string n = std::to_string(size);
    // This must match the declaration written by CFamilyRK4Loop character for character. If the
    // two drift apart, find returns npos and replace throws std::out_of_range, so a change to that
    // line has to be made in both places.
    std::string from = "double* k1 = new double[" + n + "], k2 = new double[" + n + "], k3 = new double[" + n +
                       "], k4 = new double[" + n + "], s = new double[" + n + "];";
    loop.replace(loop.find(from), from.size(),
                 "double k1[" + n + "], k2[" + n + "], k3[" + n + "], k4[" + n + "], s[" + n + "];");
    // The generated code comes after the includes because it may call the math functions, and
    // before main because main calls ODEFunction.
    return "#include <math.h>\n#include <stdio.h>\n" + code + "int main(void)\n{\n    double y[" + n + "] = {" +
           PaddedStart(size, start) + "};\n" + loop + "    return 0;\n}\n";
}

// The generated functions become instance members of Program, which is why Main creates an object
// and calls Run on it. The invariant culture keeps the decimal point a point whatever the
// machine's locale, and "R" asks for text that reads back as the same double.
std::string CSharpRK4(std::string const& code, int size, std::vector<double> const& start) {
    return "using System;\nusing System.Globalization;\nclass Program\n{\n" + code +
           "void Run()\n{\n    double[] y = {" + PaddedStart(size, start) + "};\n" +
           CFamilyRK4Loop(size, "double[]", "Console.WriteLine(y[i].ToString(\"R\", CultureInfo.InvariantCulture))") +
           "}\nstatic void Main() { new Program().Run(); }\n}\n";
}

// The class has to be called Main: the Java runner writes the program to Main.java and starts the
// class of that name. The generated methods are not static, so main goes through an instance.
std::string JavaRK4(std::string const& code, int size, std::vector<double> const& start) {
    return "public class Main\n{\n" + code + "void run()\n{\n    double[] y = {" + PaddedStart(size, start) + "};\n" +
           CFamilyRK4Loop(size, "double[]", "System.out.println(y[i])") +
           "}\npublic static void main(String[] args) { new Main().run(); }\n}\n";
}

// The helper next builds a new array for each trial state, so y is not touched until the four
// slopes are in. The slope arrays are filled with zeros because an entry ODEFunction does not set
// would otherwise be undefined and turn its state into NaN.
std::string JavaScriptRK4(std::string const& code, int size, std::vector<double> const& start) {
    std::string n = std::to_string(size);
    return "'use strict';\n" + code + "let y = [" + PaddedStart(size, start) +
           "], t = 0, h = 0.01;\n"
           "const next = (a, k, c) => a.map((v, i) => v + c * k[i]);\n"
           "for (let step = 0; step < 100; ++step) {\n"
           "    const k1 = new Array(" +
           n + ").fill(0), k2 = new Array(" + n + ").fill(0), k3 = new Array(" + n + ").fill(0), k4 = new Array(" + n +
           ").fill(0);\n"
           "    ODEFunction(t, y, k1);\n    ODEFunction(t + h / 2, next(y, k1, h / 2), k2);\n"
           "    ODEFunction(t + h / 2, next(y, k2, h / 2), k3);\n    ODEFunction(t + h, next(y, k3, h), k4);\n"
           "    y = y.map((v, i) => v + h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]));\n    t += h;\n}\n"
           "for (const v of y) console.log(v);\n";
}

// The slopes are lists made before each call, since ODEFunction fills the list it is given rather
// than returning one. Entries it leaves alone keep slope 0.0, so their states stay where they
// were. repr prints enough digits to read the same double back.
std::string PythonRK4(std::string const& code, int size, std::vector<double> const& start) {
    std::string n = std::to_string(size);
    return "import math\n" + code + "y = [" + PaddedStart(size, start) +
           "]\nt = 0.0\nh = 0.01\n"
           "def nxt(a, k, c):\n    return [v + c * k[i] for i, v in enumerate(a)]\n"
           "for step in range(100):\n"
           "    k1 = [0.0] * " +
           n + "\n    k2 = [0.0] * " + n + "\n    k3 = [0.0] * " + n + "\n    k4 = [0.0] * " + n +
           "\n"
           "    ODEFunction(t, y, k1)\n    ODEFunction(t + h / 2, nxt(y, k1, h / 2), k2)\n"
           "    ODEFunction(t + h / 2, nxt(y, k2, h / 2), k3)\n    ODEFunction(t + h, nxt(y, k3, h), k4)\n"
           "    y = [v + h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) for i, v in enumerate(y)]\n"
           "    t += h\n"
           "for v in y:\n    print(repr(v))\n";
}

// Lua tables are counted from 1 here, so the generated ODEFunction has to read y and write its
// slopes from index 1 as well. The zero fill matters because arithmetic on a missing entry, which
// is nil, stops the script with an error.
std::string LuaRK4(std::string const& code, int size, std::vector<double> const& start) {
    std::string n = std::to_string(size);
    return std::string(kLuaPrelude) + code + "local y = {" + PaddedStart(size, start) +
           "}\nlocal t, h = 0, 0.01\n"
           "local function nxt(a, k, c) local r = {} for i = 1, " +
           n +
           " do r[i] = a[i] + c * k[i] end return r end\n"
           "for step = 1, 100 do\n"
           "    local k1, k2, k3, k4 = {}, {}, {}, {}\n"
           "    for i = 1, " +
           n +
           " do k1[i], k2[i], k3[i], k4[i] = 0, 0, 0, 0 end\n"
           "    ODEFunction(t, y, k1)\n    ODEFunction(t + h / 2, nxt(y, k1, h / 2), k2)\n"
           "    ODEFunction(t + h / 2, nxt(y, k2, h / 2), k3)\n    ODEFunction(t + h, nxt(y, k3, h), k4)\n"
           "    for i = 1, " +
           n +
           " do y[i] = y[i] + h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) end\n"
           "    t = t + h\nend\n"
           "for i = 1, " +
           n + " do print(string.format('%.17g', y[i])) end\n";
}

// The Matlab runner splits units: the function file, then the calls.
std::string MatlabRK4(std::string const& code, int size, std::vector<double> const& start) {
    // Here ODEFunction returns its slopes instead of filling an argument. The helper pad turns
    // them into a column and extends it with zeros to the length of y; without that, adding slopes
    // for two states to a column of four would fail. The final printf repeats its format for each
    // element, giving one number per line.
    return "%%unit\n" + code + "%%calls\n" + "y = [" + PaddedStart(size, start) +
           "]'; t = 0; h = 0.01;\n"
           "pad = @(k) [k(:); zeros(numel(y) - numel(k), 1)];\n"
           "for step = 1:100\n"
           "    k1 = pad(ODEFunction(t, y));\n"
           "    k2 = pad(ODEFunction(t + h / 2, y + h / 2 * k1));\n"
           "    k3 = pad(ODEFunction(t + h / 2, y + h / 2 * k2));\n"
           "    k4 = pad(ODEFunction(t + h, y + h * k3));\n"
           "    y = y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4); t = t + h;\n"
           "end\n"
           "printf('%.17g\\n', y);\n";
}

// The position in this list is the test parameter. ReaderName and the range at the end of the
// tests rely on the same order and on the same count, with Lua entered twice.
std::vector<Language> Languages() {
    std::vector<Language> languages;
    languages.push_back(
        {"C++",
         {"/usr/bin/g++"},
         [] { return std::make_unique<CppCodeGenerator>(); },
         [](std::vector<std::string> const& parameters, std::string const& expression) {
             // With parameters x and y the list becomes "double x, double y". With none it stays
             // empty and the function takes no arguments, as for a sum whose only variable is
             // bound.
             std::string list;
             for (auto const& p : parameters) list += (list.empty() ? "double " : ", double ") + p;
             return "double inline_f(" + list + ")\n{\n    return " + expression + ";\n}\n";
         },
         [](std::vector<Unit> const& units) {
             std::string text = "#include <math.h>\n#include <stdio.h>\n";
             // The body of main is gathered separately while the definitions are written, so all
             // the units stand before the code that calls them.
             std::string main = "int main()\n{\n";
             for (size_t i = 0; i < units.size(); ++i) {
                 // A namespace for each unit lets all of them define "f", "inline_f" and
                 // like-named support functions in a single source file. The calls below are
                 // qualified with the same namespace.
                 text += "namespace row" + std::to_string(i) + " {\n" + units[i].code + "}\n";
                 for (auto const& call : units[i].calls)
                     main += "    printf(\"%.17g\\n\", row" + std::to_string(i) + "::" + call + ");\n";
             }
             return text + main + "    return 0;\n}\n";
         },
         [](std::string const& program, std::string const& stem) {
             std::string source = TmpPath(stem + ".cpp"), exe = TmpPath(stem + "_cpp");
             WriteFile(source, program);
             // Warnings are turned into errors, so generated code that merely draws a warning from
             // g++ fails the test too. The math library comes after the source because the linker
             // resolves symbols in that order.
             ProcessResult built = RunTool("/usr/bin/g++", {"-Wall", "-Werror", "-o", exe, source, "-lm"});
             // Returning the compiler's own result lets the test see the non-zero exit status and
             // show its messages, instead of running a program that is missing or left over.
             if (built.exitStatus != 0) return built;
             return RunTool(exe.c_str(), {});
         },
         CRK4});
    languages.push_back(
        {"C#",
         {"/usr/bin/mcs", "/usr/bin/mono"},
         [] { return std::make_unique<CSharpCodeGenerator>(); },
         [](std::vector<std::string> const& parameters, std::string const& expression) {
             std::string list;
             for (auto const& p : parameters) list += (list.empty() ? "double " : ", double ") + p;
             return "double inline_f(" + list + ")\n{\n    return " + expression + ";\n}\n";
         },
         [](std::vector<Unit> const& units) {
             std::string text = "using System;\nusing System.Globalization;\n";
             std::string main = "static class Program\n{\n    static void Main()\n    {\n";
             for (size_t i = 0; i < units.size(); ++i) {
                 // Each unit gets a class of its own, so equal function names do not collide. Its
                 // calls are put in a method of that same class, where the generated members can
                 // be used by their bare names.
                 std::string cls = "Row" + std::to_string(i);
                 text += "class " + cls + "\n{\n" + units[i].code + "public void Run()\n{\n";
                 for (auto const& call : units[i].calls)
                     text += "Console.WriteLine((" + call + ").ToString(\"R\", CultureInfo.InvariantCulture));\n";
                 text += "}\n}\n";
                 main += "        new " + cls + "().Run();\n";
             }
             return text + main + "    }\n}\n";
         },
         [](std::string const& program, std::string const& stem) {
             std::string source = TmpPath(stem + ".cs"), exe = TmpPath(stem + "_cs.exe");
             WriteFile(source, program);
             // Warnings count as errors here as well, except number 219, a variable that is
             // assigned but not used afterwards.
             ProcessResult built = RunTool("/usr/bin/mcs", {"-warnaserror+", "-nowarn:219", "-out:" + exe, source});
             if (built.exitStatus != 0) return built;
             return RunTool("/usr/bin/mono", {exe});
         },
         CSharpRK4});
    languages.push_back(
        {"Java",
         {"/usr/bin/javac", "/usr/bin/java"},
         [] { return std::make_unique<JavaCodeGenerator>(); },
         [](std::vector<std::string> const& parameters, std::string const& expression) {
             std::string list;
             for (auto const& p : parameters) list += (list.empty() ? "double " : ", double ") + p;
             return "double inline_f(" + list + ")\n{\n    return " + expression + ";\n}\n";
         },
         [](std::vector<Unit> const& units) {
             std::string text = "public class Main\n{\n";
             std::string main = "public static void main(String[] args)\n{\n";
             for (size_t i = 0; i < units.size(); ++i) {
                 std::string cls = "Row" + std::to_string(i);
                 // The nested class is static so that the static main can create it without an
                 // instance of Main around it.
                 text += "static class " + cls + "\n{\n" + units[i].code + "void run()\n{\n";
                 for (auto const& call : units[i].calls) text += "System.out.println(" + call + ");\n";
                 text += "}\n}\n";
                 main += "    new " + cls + "().run();\n";
             }
             return text + main + "}\n}\n";
         },
         [](std::string const& program, std::string const& stem) {
             // The source and the main class have the same file names for each program, so each
             // stem needs its own folder; otherwise one test's files would replace another's.
             std::string dir = TmpPath(stem + "_java");
             std::filesystem::create_directories(dir);
             WriteFile(dir + "/Main.java", program);
             ProcessResult built = RunTool("/usr/bin/javac", {"-nowarn", "-d", dir, dir + "/Main.java"});
             if (built.exitStatus != 0) return built;
             return RunTool("/usr/bin/java", {"-cp", dir, "Main"});
         },
         JavaRK4});
    languages.push_back({"JavaScript",
                         {"/usr/bin/node"},
                         [] { return std::make_unique<JavaScriptCodeGenerator>(); },
                         [](std::vector<std::string> const& parameters, std::string const& expression) {
                             std::string list;
                             for (auto const& p : parameters) list += (list.empty() ? "" : ", ") + p;
                             return "function inline_f(" + list + ")\n{\n    return " + expression + ";\n}\n";
                         },
                         [](std::vector<Unit> const& units) {
                             // The directive takes effect only as the first statement of the
                             // script. It then covers all the units and makes assignment to an
                             // undeclared name an error rather than a new global.
                             std::string text = "'use strict';\n";
                             for (auto const& unit : units) {
                                 // The function around each unit gives it a scope of its own and
                                 // is called on the spot, so two units may both declare "f" or the
                                 // same helper.
                                 text += "(function () {\n" + unit.code;
                                 for (auto const& call : unit.calls) text += "console.log(" + call + ");\n";
                                 text += "})();\n";
                             }
                             return text;
                         },
                         [](std::string const& program, std::string const& stem) {
                             std::string source = TmpPath(stem + ".js");
                             WriteFile(source, program);
                             return RunTool("/usr/bin/node", {source});
                         },
                         JavaScriptRK4});
    languages.push_back({"Python",
                         {"/usr/bin/python3"},
                         [] { return std::make_unique<PythonCodeGenerator>(); },
                         [](std::vector<std::string> const& parameters, std::string const& expression) {
                             std::string list;
                             for (auto const& p : parameters) list += (list.empty() ? "" : ", ") + p;
                             return "def inline_f(" + list + "):\n    return " + expression + "\n";
                         },
                         [](std::vector<Unit> const& units) {
                             std::string text = "import math\n";
                             for (size_t i = 0; i < units.size(); ++i) {
                                 std::string body = units[i].code;
                                 // float makes a whole-number result print in the same form as the
                                 // others, for example 55 as 55.0.
                                 for (auto const& call : units[i].calls) body += "print(repr(float(" + call + ")))\n";
                                 // Code and calls go into the body of one function, so the
                                 // definitions are local to the unit. The call that follows stands
                                 // at the margin and runs the unit before the next one is defined.
                                 text += "def row" + std::to_string(i) + "():\n" + Indented(body, "    ") + "row" +
                                         std::to_string(i) + "()\n";
                             }
                             return text;
                         },
                         [](std::string const& program, std::string const& stem) {
                             std::string source = TmpPath(stem + ".py");
                             WriteFile(source, program);
                             return RunTool("/usr/bin/python3", {source});
                         },
                         PythonRK4});
    // One interpreter serves both passes; only the generator's math_library setting differs. The
    // flag is captured by value because the lambda is called long after this loop variable is
    // gone.
    for (bool math_library : {true, false}) {
        languages.push_back({math_library ? "Lua" : "Lua without the math library",
                             {"/usr/bin/lua5.4"},
                             [math_library] {
                                 auto generator = std::make_unique<LuaCodeGenerator>();
                                 generator->math_library = math_library;
                                 return generator;
                             },
                             [](std::vector<std::string> const& parameters, std::string const& expression) {
                                 std::string list;
                                 for (auto const& p : parameters) list += (list.empty() ? "" : ", ") + p;
                                 return "function inline_f(" + list + ")\n    return " + expression + "\nend\n";
                             },
                             [](std::vector<Unit> const& units) {
                                 std::string text = kLuaPrelude;
                                 for (auto const& unit : units) {
                                     // The block confines the unit's local names. A function
                                     // defined without "local", such as inline_f, is global and is
                                     // replaced by the next unit's, which does no harm because
                                     // this unit's calls have run by then.
                                     text += "do\n" + unit.code;
                                     for (auto const& call : unit.calls)
                                         text += "print(string.format('%.17g', " + call + "))\n";
                                     text += "end\n";
                                 }
                                 return text;
                             },
                             [](std::string const& program, std::string const& stem) {
                                 std::string source = TmpPath(stem + ".lua");
                                 WriteFile(source, program);
                                 return RunTool("/usr/bin/lua5.4", {source});
                             },
                             LuaRK4});
    }
    // Octave reads one function per file: each unit's functions go to files
    // of their names in a folder of the unit's own.
    languages.push_back(
        {"Matlab",
         {"/usr/bin/octave-cli"},
         [] { return std::make_unique<MatlabCodeGenerator>(); },
         [](std::vector<std::string> const& parameters, std::string const& expression) {
             std::string list;
             for (auto const& p : parameters) list += (list.empty() ? "" : ", ") + p;
             // The form of this first line matters to the runner below, which takes the file name
             // from the text between " = " and the opening parenthesis.
             return "function r = inline_f(" + list + ")\n    r = " + expression + ";\n";
         },
         [](std::vector<Unit> const& units) {
             // Units separated by lines "%%unit"; split by the runner.
             std::string text;
             for (auto const& unit : units) {
                 // The markers have to stand alone on their lines, since the runner compares whole
                 // lines with them. MatlabRK4 writes the same two markers.
                 text += "%%unit\n" + unit.code + "%%calls\n";
                 for (auto const& call : unit.calls) text += "printf('%.17g\\n', " + call + ");\n";
             }
             return text;
         },
         [](std::string const& program, std::string const& stem) {
             std::string root = TmpPath(stem + "_octave");
             // Function files left from an earlier run are removed first, since Octave would still
             // find them by name and could run an old definition in place of a missing one.
             std::filesystem::remove_all(root);
             std::istringstream in(program);
             std::string line, script, file_text, file_name, dir;
             // Raised before use, so the first unit gets folder u0.
             int unit = -1;
             bool in_calls = false;
             // Writes the function gathered so far, if there is one, and starts afresh. Text that
             // stands before a unit's first function header has no file name yet and is dropped
             // here.
             auto flush = [&] {
                 if (!file_name.empty()) WriteFile(dir + "/" + file_name + ".m", file_text);
                 file_name.clear();
                 file_text.clear();
             };
             while (std::getline(in, line)) {
                 if (line == "%%unit") {
                     // Has to come before dir changes, or a function still waiting to be written
                     // would land in the next unit's folder.
                     flush();
                     dir = root + "/u" + std::to_string(++unit);
                     std::filesystem::create_directories(dir);
                     // Octave looks in the current folder for functions, so changing folder
                     // selects this unit's definitions. Clearing the functions makes it forget an
                     // "f" already loaded from the unit before.
                     script += "cd('" + dir + "'); clear functions;\n";
                     in_calls = false;
                 } else if (line == "%%calls") {
                     flush();
                     in_calls = true;
                 } else if (in_calls) {
                     // These lines are copied as they are, before any look for function headers,
                     // so loops and helpers written by the RK4 harness stay in the main script.
                     script += line + "\n";
                 } else if (line.rfind("function ", 0) == 0) {
                     flush();
                     size_t open = line.find('(');
                     // For "function r = inline_f(x)" the parenthesis is at 21 and the last " = "
                     // before it at 10, so the name starts at 13 and is 21 - 10 - 3 = 8 characters
                     // long. Searching backwards from the parenthesis keeps any " = " after it out
                     // of play.
                     size_t equals = line.rfind(" = ", open);
                     file_name = line.substr(equals + 3, open - equals - 3);
                     file_text = line + "\n";
                 } else {
                     file_text += line + "\n";
                 }
             }
             // Stores the last function when the program ends without a "%%calls" line after it.
             flush();
             // The folder already exists if there was at least one unit; this covers a program
             // with none, so that main.m can still be written.
             std::filesystem::create_directories(root);
             WriteFile(root + "/main.m", script);
             return RunTool("/usr/bin/octave-cli", {"-q", "--no-gui", "--no-window-system", root + "/main.m"});
         },
         MatlabRK4});
    return languages;
}

// Splits the output at white space. A word that is no number counts as 0 instead of being left
// out, so stray output changes the number of values, which callers check before they compare.
std::vector<double> Values(ProcessResult const& result) {
    std::vector<double> values;
    std::istringstream in(result.out);
    std::string word;
    while (in >> word) values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

// The unit of an expression: its text with the name "f", and the calls at
// the points. Inline code becomes a function of the inputs.
Unit MakeUnit(Language const& language, SymScalar expression, std::vector<SymScalar> const& variables,
              std::vector<std::vector<double>> const& points) {
    // Two generators are used: this one writes the code, the second below lists the inputs and
    // their names. For inline code the names have to come out the same from both, since the
    // expression is placed in a function whose parameters the second one named.
    std::unique_ptr<CCodeGenerator> generator = language.make();
    std::string text = Utf8(generator->GenerateFunctionOrInline(CEString("f"), expression));
    SymScalarList outputs;
    outputs.add(expression);
    SymScalarList inputs, locals;
    std::unique_ptr<CCodeGenerator> names = language.make();
    names->GetInputsAndLocals(outputs, inputs, locals);
    // Maps each generated parameter, in the generator's order, to its place in the caller's
    // variables. Points are given in the caller's order, which may differ and may include
    // variables the expression does not use.
    std::vector<int> argument_index;
    std::vector<std::string> parameters;
    SymScalarListIterator it(inputs);
    for (SymScalar* input = it.Head(); input; input = it.Next()) {
        // Stays -1 when the input is none of the caller's variables; the calls then pass 0 in its
        // place.
        int index = -1;
        for (size_t i = 0; i < variables.size(); ++i)
            if (input->Compare(variables[i], CanonicalComparison()) == 0) index = static_cast<int>(i);
        argument_index.push_back(index);
        parameters.push_back(Utf8(names->CodeText(input->GetRValue())));
    }
    Unit unit;
    std::string function = "f";
    // The generated text comes in two shapes. With an intermediate variable it is a complete
    // function named "f"; without one it is optional support code followed by a bare expression,
    // which still has to be wrapped.
    if (ContainsIntermediateVariable(expression)) {
        unit.code = text;
    } else {
        // The expression is taken to be the last line, with no newline after it. For text "A\nB"
        // the support code is "A" with its newline and the expression is "B"; text without a
        // newline is all expression.
        size_t cut = text.rfind('\n');
        std::string support = cut == std::string::npos ? "" : text.substr(0, cut + 1);
        std::string inline_code = cut == std::string::npos ? text : text.substr(cut + 1);
        unit.code = support + language.inline_function(parameters, inline_code);
        function = "inline_f";
    }
    // One call for each point, so a single empty point still gives one call without arguments, as
    // the plain sum needs, while an empty list of points would give none. Each point must have a
    // value for each of the variables.
    for (auto const& point : points) {
        std::string arguments;
        for (int index : argument_index)
            arguments += (arguments.empty() ? "" : ",") + (index < 0 ? std::string("0") : Number(point[index]));
        unit.calls.push_back(function + "(" + arguments + ")");
    }
    return unit;
}

class SourceLanguageRun : public ::testing::TestWithParam<int> {
protected:
    Language const& language() {
        // Built on first use and shared by all the tests of the process. GetParam must be a valid
        // index, as operator[] does not check it.
        static std::vector<Language> const all = Languages();
        return all[GetParam()];
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests themselves need no check
        // of their language's tools.
        if (!language().Available()) GTEST_SKIP() << language().name << ": reader not installed";
    }
    // The parameter number keeps the files of different languages apart. Both Lua modes write
    // ".lua" files, so the file extension alone would not do it.
    std::string Stem(char const* what) {
        std::string stem = std::string(what) + "_" + std::to_string(GetParam());
        return stem;
    }
};

TEST_P(SourceLanguageRun, CorpusComputesTheValuesAtRandomPoints) {
    std::vector<CorpusRow> corpus = Corpus();
    std::vector<std::vector<double>> points;
    for (auto const& p : RandomPoints(4)) points.push_back({p[0], p[1], p[2]});
    // Units, expected values and labels grow together. Each row adds one unit but one value and
    // one label per point, and the program prints in that same order.
    std::vector<Unit> units;
    std::vector<double> expected;
    std::vector<std::string> labels;
    for (CorpusRow const& row : corpus) {
        // The variables are made anew for each row and handed to MakeUnit in the order x, y, z,
        // matching the three coordinates of a point.
        Variables v{Var("x"), Var("y"), Var("z")};
        SymScalar e = row.build(v);
        units.push_back(MakeUnit(language(), e, {v.x, v.y, v.z}, points));
        for (auto const& p : points) {
            labels.push_back(row.label);
            // A row with a reference function is compared with that independent value. For the
            // others the expected number is what lumbra's own evaluation gives at the same point.
            if (row.reference) {
                expected.push_back(row.reference(p[0], p[1], p[2]));
                continue;
            }
            SymScalar variables[] = {v.x, v.y, v.z};
            SCReal values[] = {SCReal(p[0]), SCReal(p[1]), SCReal(p[2])};
            expected.push_back(e.EvaluateAtReals(variables, values, 3).AsDouble());
        }
    }
    // The whole corpus goes into one program, so the compiler or interpreter starts once per
    // language. One row that does not compile therefore fails the entire test, and the program
    // text is printed to help find it.
    std::string program = language().program(units);
    ProcessResult result = language().run(program, Stem("corpus"));
    ASSERT_EQ(result.exitStatus, 0) << language().name << "\n" << result.err << result.out << "\n" << program;
    std::vector<double> got = Values(result);
    // Has to hold before the loop, since a missing or extra number would shift each later value
    // onto the wrong label.
    ASSERT_EQ(got.size(), expected.size()) << language().name << "\n" << result.out << "\n" << program;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], Tolerance(expected[i])) << language().name << ": " << labels[i];
}

// The loops include their last value: the sum from 1 to 10 of n is 55.
TEST_P(SourceLanguageRun, SumFromOneToTenIsFiftyFive) {
    SymScalar n = Var("n");
    SymScalar sum = SumOver(n, n, Int(1), Int(10));
    SymScalar x = Var("x");
    // At x = 2 the inner sum is 2 * 55 = 110 and the outer factor makes it 220. The parameter is
    // thus used both inside and outside the loop.
    SymScalar with_parameter = Product(x, SumOver(Product(n, x), n, Int(1), Int(10)));
    std::vector<Unit> units = {MakeUnit(language(), sum, {}, {{}}), MakeUnit(language(), with_parameter, {x}, {{2.0}})};
    ProcessResult result = language().run(language().program(units), Stem("sum"));
    ASSERT_EQ(result.exitStatus, 0) << result.err << result.out;
    // Compared exactly, without a tolerance: all the terms and partial sums are small whole
    // numbers, which doubles hold without rounding.
    std::vector<double> expected = {55, 220};
    EXPECT_EQ(Values(result), expected) << language().name;
}

// Names that are no identifiers of the language, or reserved words there,
// as variables and as user functions with their derivatives.
TEST_P(SourceLanguageRun, HostileNamesRunAndComputeTheirValues) {
    // A name copied unchanged into the code could break its syntax, clash with a keyword or
    // library name, or end the program early. The exit status and the count of values catch these,
    // and the comparison catches a name that was mixed up with another.
    wchar_t const* names[] = {L"a'",   L"x y",  L"x);exit(1);(", L"int",   L"\u03b1", L"f'",   L"u__q",
                              L"end",  L"Next", L"lambda",       L"local", L"Math",   L"math", L"function",
                              L"_out", L"let",  L"def",          L"pi",    L"range",  L"_ENV", L"sin"};
    double const value = 1.25;
    std::vector<Unit> units;
    std::vector<double> expected;
    for (wchar_t const* raw : names) {
        CEString name(raw);
        SymScalar hostile(name, SCReal(value), false);
        SymScalar other = Var("y", 0.5);
        // The intermediate variable makes MakeUnit take the path with a complete function "f", so
        // the name is tried as a parameter and inside a function body, not just in a one-line
        // expression.
        SymScalar local = Intermediate("loc", Product(hostile, hostile));
        SymScalar as_variable = Sum(local, Product(hostile, other));
        SymScalar u = Var("u");
        // The function is the cube of its argument, and df below is its derivative, so the name
        // also has to serve for two related functions.
        SymFunction f = UserFunction(name, u, Product(u, Product(u, u)));
        SymFunction df(new SymDerivativeFunction(f));
        SymScalar as_function = Sum(Apply(f, other), Apply(df, other));
        // Both units get the same variables and point. The second expression uses only y, and
        // MakeUnit picks that value out by matching the input, so the call passes 0.5 and not
        // 1.25.
        units.push_back(MakeUnit(language(), as_variable, {hostile, other}, {{value, 0.5}}));
        units.push_back(MakeUnit(language(), as_function, {hostile, other}, {{value, 0.5}}));
        // With 1.25 and 0.5 this is 1.5625 + 0.625 = 2.1875.
        expected.push_back(value * value + value * 0.5);
        // The cube of 0.5 is 0.125 and its derivative there is 3 * 0.25 = 0.75, together 0.875.
        expected.push_back(0.125 + 3 * 0.25);
    }
    std::string program = language().program(units);
    ProcessResult result = language().run(program, Stem("hostile"));
    ASSERT_EQ(result.exitStatus, 0) << language().name << "\n" << result.err << result.out << "\n" << program;
    std::vector<double> got = Values(result);
    ASSERT_EQ(got.size(), expected.size()) << program;
    // Each name added two values, the variable first and the function second, so i / 2 finds the
    // name: values 6 and 7 belong to names[3].
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << language().name << ": " << toUTF8(CEString(names[i / 2]));
}

// Input names of the shapes the generator gives its own names (auxiliary
// functions, derivatives, an integral's bounds and iterator, the locals of a
// derivative), a variable and a function of one name, and a Greek letter
// beside its spelled-out name: each keeps its own value.
TEST_P(SourceLanguageRun, GeneratedNamesNeverMeetInputNames) {
    SymScalar x = Var("x"), y = Var("y"), n = Var("n"), u = Var("u");
    SymFunction f = UserFunction(CEString("f"), u, Product(u, Product(u, u)));
    SymFunction df(new SymDerivativeFunction(f));
    SymScalar aux = Var("F__f0"), iter = Var("xIter"), start = Var("x_start"), end = Var("x_end");
    SymScalar d_f = Var("D_f"), f_var = Var("f"), ret = Var("ret"), h = Var("h");
    // Given its own name as a Greek letter, next to a second variable spelled "alpha". If a
    // generator writes both the same way, the last case below cannot come out right.
    SymScalar alpha(CEString(L"\u03b1"), SCReal(1.5), false);
    SymScalar spelled = Var("alpha");
    // The values in point follow the order of variables, not the order in which the generator
    // lists its parameters.
    struct Case {
        SymScalar expression;
        std::vector<SymScalar> variables;
        std::vector<double> point;
        double expected;
    };
    // The inputs have different values wherever a mix-up would matter. The first case is 2 + 0.5 *
    // (1 + 2 + 3) = 5, the second 0.25 + 1.5 + 2 * 3 = 7.75. In the last, 1.5 + 2 * 0.25 = 2,
    // while merging the two names would give 4.5 or 0.75.
    std::vector<Case> cases = {
        {Sum(aux, SumOver(Product(n, y), n, Int(1), Int(3))), {aux, y}, {2.0, 0.5}, 5.0},
        {Sum(IntegralOver(Product(x, y), x, Int(0), Int(1)), Sum(iter, Product(start, end))),
         {y, iter, start, end},
         {0.5, 1.5, 2.0, 3.0},
         7.75},
        {Sum(Apply(df, y), d_f), {y, d_f}, {0.5, 1.25}, 2.0},
        {Sum(Apply(f, y), f_var), {y, f_var}, {0.5, 1.25}, 1.375},
        {Sum(Apply(df, y), Sum(ret, h)), {y, ret, h}, {0.5, 1.0, 2.0}, 3.75},
        {Sum(alpha, Product(Int(2), spelled)), {alpha, spelled}, {1.5, 0.25}, 2.0},
    };
    std::vector<Unit> units;
    for (Case const& c : cases) units.push_back(MakeUnit(language(), c.expression, c.variables, {c.point}));
    std::string program = language().program(units);
    ProcessResult result = language().run(program, Stem("generated_names"));
    ASSERT_EQ(result.exitStatus, 0) << language().name << "\n" << result.err << result.out << "\n" << program;
    std::vector<double> got = Values(result);
    ASSERT_EQ(got.size(), cases.size()) << program;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], cases[i].expected, 1e-8) << language().name << " case " << i << "\n" << units[i].code;
}

SymScalar Equation(SymScalar const& left, SymScalar const& right) { return SymScalar(new EqualRValue(left, right)); }
SymScalar At(SymFunction const& f, SymScalar const& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}
// A function with a name but no formula, which is what stands for an unknown of a differential
// equation.
SymFunction Unknown(char const* name) { return SymFunction(new SymGenericFunction(SCName(CEString(name)))); }
SymFunction Derivative(SymFunction const& f) { return SymFunction(new SymDerivativeFunction(f)); }

// y' = -k*y with y(0) = 1, k = 1 a free parameter declared in the body; and
// the oscillator x' = v, v' = -x from (1, 0), its initial conditions last.
struct ODECase {
    // Names the files and appears in failure messages, so it must be usable in a file name.
    char const* label;
    SymScalar list;
    // The array size given to the harness, not the number of unknowns. It equals the number of
    // entries in the list with the initial conditions included: 2 for the decay, 4 for the
    // oscillator.
    int states;
    // Values at t = 0 of the real unknowns; the harness fills the rest of the array with zeros.
    std::vector<double> start;
    // Solution at t = 1 for the leading entries. Its length decides how many printed states are
    // compared.
    std::vector<double> exact;
};

std::vector<ODECase> ODECases() {
    SymScalar t = Var("t");
    SymScalar k = Var("k", 1.0);
    SymFunction y = Unknown("y");
    SymFunction x = Unknown("x"), v = Unknown("v");
    SymScalarList decay;
    // Parameter k has the value 1.0 but stays a symbol in the equation, so the generated function
    // has to supply it; y is then the exponential of -t.
    decay.add(Equation(At(Derivative(y), t), Product(Int(-1), Product(k, At(y, t)))));
    decay.add(Equation(At(y, Int(0)), Int(1)));
    SymScalarList oscillator;
    oscillator.add(Equation(At(Derivative(x), t), At(v, t)));
    oscillator.add(Equation(At(Derivative(v), t), Product(Int(-1), At(x, t))));
    oscillator.add(Equation(At(x, Int(0)), Int(1)));
    oscillator.add(Equation(At(v, Int(0)), Int(0)));
    // From (1, 0) the oscillator's solution is x = cos t and v = -sin t. The values are listed
    // with x before v, in the order their equations were added above.
    return {{"decay", SymScalar(new ODEListRValue(decay)), 2, {1.0}, {std::exp(-1.0)}},
            {"oscillator", SymScalar(new ODEListRValue(oscillator)), 4, {1.0, 0.0}, {std::cos(1.0), -std::sin(1.0)}}};
}

// The right-hand side written by the C generator, integrated by gcc.
std::vector<double> CIntegration(ODECase const& c) {
    CCodeGenerator generator;
    std::string code = Utf8(c.list->AsCodeString(generator));
    std::string source = TmpPath(std::string("ode_c_") + c.label + ".c");
    std::string exe = TmpPath(std::string("ode_c_") + c.label);
    WriteFile(source, CRK4(code, c.states, c.start));
    ProcessResult built = RunTool("/usr/bin/gcc", {"-std=c99", "-Wall", "-Werror", "-o", exe, source, "-lm"});
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failed build the result is an empty vector, which the
    // caller's size check then rejects.
    EXPECT_EQ(built.exitStatus, 0) << built.err << code;
    return built.exitStatus == 0 ? Values(RunTool(exe.c_str(), {})) : std::vector<double>();
}

TEST_P(SourceLanguageRun, DifferentialEquationsIntegrateLikeC) {
    if (!Executable("/usr/bin/gcc")) GTEST_SKIP() << "gcc not installed";
    for (ODECase const& c : ODECases()) {
        std::vector<double> reference = CIntegration(c);
        // The C harness prints the whole array, so the count is that of all the states, not just
        // the ones with a known solution.
        ASSERT_EQ(reference.size(), static_cast<size_t>(c.states)) << c.label;
        // Checks the reference itself before anything is measured against it. The method's error
        // falls with the fourth power of the step, and 0.01 to the fourth is 1e-8, well inside the
        // limit.
        for (size_t i = 0; i < c.exact.size(); ++i) EXPECT_NEAR(reference[i], c.exact[i], 1e-6) << c.label;
        std::unique_ptr<CCodeGenerator> generator = language().make();
        std::string code = Utf8(c.list->AsCodeString(*generator));
        std::string program = language().rk4(code, c.states, c.start);
        ProcessResult result = language().run(program, Stem((std::string("ode_") + c.label).c_str()));
        ASSERT_EQ(result.exitStatus, 0) << language().name << "\n" << result.err << result.out << "\n" << program;
        std::vector<double> got = Values(result);
        // Only the leading states are compared, so extra numbers at the end are accepted and too
        // few are not.
        ASSERT_GE(got.size(), c.exact.size()) << program;
        for (size_t i = 0; i < c.exact.size(); ++i) {
            EXPECT_NEAR(got[i], c.exact[i], 1e-6) << language().name << " " << c.label;
            // Much tighter than the limit against the exact solution, because each harness
            // performs the same steps and only rounding may differ. For the decay the method's own
            // error is about 1e-8 / 120 * 0.37, or 3e-11, so a harness with another step size or
            // weighting would show up here.
            EXPECT_NEAR(got[i], reference[i], 1e-12) << language().name << " " << c.label;
        }
    }
}

// A zero test reads its zero's size: a length of a figure a thousandth or a thousand units across
// is zero where the numeric value says so, in the generated code and, for the languages that have
// one, in the node's own source text. The tests lie well inside or well outside the tolerance.
TEST_P(SourceLanguageRun, ZeroTestsTellZeroInTheirQuantitysSize) {
    std::string const name = language().name;
    // Used only as a yes or no: a null pointer marks a language for which the node has no source
    // text of its own, and the second set of units is then left out.
    char const* own = name == "C++" ? "c" : name == "C#" ? "c#" : name == "Java" ? "java" : nullptr;
    std::vector<Unit> units;
    std::vector<double> expected;
    std::vector<std::string> labels;
    // With one fixed cut-off these sizes could not all pass: 3e-6 is a share of 3e-9 at size 1000
    // and has to count as zero, while the smaller 2e-6 at size 1 is a share of 2e-6 and has to
    // count as different from zero.
    for (double size : {1e-3, 1.0, 1e3}) {
        SymScalar t = Var("t");
        SymScalar node(new IfZeroRValue(t, Int(1), Int(2), true, size));
        std::vector<std::vector<double>> points;
        // The points scale with the size, so each size is tried at zero, just beside it on both
        // sides, clearly away from it on both sides, and at the full size.
        for (double share : {0.0, 3e-9, -3e-9, 2e-6, -2e-6, 1.0}) points.push_back({share * size});
        units.push_back(MakeUnit(language(), node, {t}, points));
        if (own) {
            Unit unit;
            // The C text is the starting value and serves C++; for C# and Java it is replaced by
            // their own text on the next lines. The result is wrapped like any inline expression,
            // with t as the only parameter.
            unit.code = language().inline_function({"t"}, Utf8(node->AsCString()));
            if (name == "C#") unit.code = language().inline_function({"t"}, Utf8(node->AsCSharpString()));
            if (name == "Java") unit.code = language().inline_function({"t"}, Utf8(node->AsJavaString(false)));
            for (auto const& p : points) unit.calls.push_back("inline_f(" + Number(p[0]) + ")");
            units.push_back(unit);
        }
        // The expected values are added a second time when the unit with the node's own text was
        // added, so their order stays that of the units: generated code first, own text second,
        // for each size.
        for (int copy = 0; copy < (own ? 2 : 1); ++copy) {
            for (auto const& p : points) {
                SCReal value(p[0]);
                expected.push_back(node.EvaluateAtReals(&t, &value, 1).AsDouble());
                labels.push_back("size " + Number(size) + " at " + Number(p[0]) + (copy ? " (own text)" : ""));
            }
        }
    }
    std::string program = language().program(units);
    ProcessResult result = language().run(program, Stem("zero_tests"));
    ASSERT_EQ(result.exitStatus, 0) << name << "\n" << result.err << result.out << "\n" << program;
    std::vector<double> got = Values(result);
    ASSERT_EQ(got.size(), expected.size()) << program;
    // Exact equality is right here, as the node chooses between the constants 1 and 2 and no
    // rounding is involved.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << name << ": " << labels[i];
}

std::string ReaderName(::testing::TestParamInfo<int> const& info) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "C++" and "C#"
    // cannot be taken from the language itself. The entries must stay in the order of Languages().
    static char const* const names[] = {"Cpp", "CSharp", "Java", "JavaScript", "Python", "Lua", "LuaBare", "Matlab"};
    return names[info.param];
}

// The range leaves out its end, giving parameters 0 to 7, one for each entry of Languages().
// Adding a language means extending that list, the names above and this range together; an index
// past the end of either array would read outside it.
INSTANTIATE_TEST_SUITE_P(Readers, SourceLanguageRun, ::testing::Range(0, 8), ReaderName);

} // namespace
