// The outputs a user keeps, read back by their own readers: the "equations" notations compute
// the run's values in their own languages, and the "dxf" and "xml" drawings show the solved
// figure whatever else was asked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "engine/NameBasedInterfaceTester.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

std::string Lumbra(const std::vector<std::string>& args, const std::string& program) {
    const ProcessResult r = RunProcess(LUMBRA_BIN, args, program, false, 600);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return r.out;
}

// jq's raw answer to the filter.
std::string Jq(const std::string& json, const std::string& filter) {
    const ProcessResult r = RunProcess(kJq, {"-j", filter}, json);
    EXPECT_EQ(r.exitStatus, 0) << filter << ": " << r.err << json.substr(0, 400);
    return r.out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every example program, by file name.
std::map<std::string, std::string> Examples() {
    std::map<std::string, std::string> examples;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".lmb") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        examples[entry.path().filename().string()] = text.str();
    }
    return examples;
}

// ---- values of the "equations" members ----

std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> values;
    for (const std::string& line : Lines(text)) {
        if (line.empty()) continue;
        try {
            values.push_back(std::stod(line));
        } catch (...) {
            values.push_back(std::nan(""));
        }
    }
    return values;
}

bool Executable(const char* path) { return access(path, X_OK) == 0; }

// A file in a folder of this process's own: the suite's tests run side by side as processes of
// their own, and the readers' files keep their names.
std::string TmpPath(const std::string& name) {
    const std::string dir = std::string(LUMBRA_TEST_TMPDIR) + "/" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// A member's definitions (functions the expression calls) and its closing expression: the
// expression follows the last line that closes a definition.
std::pair<std::string, std::string> SplitMember(const std::string& member, const std::regex& closing) {
    const std::vector<std::string> lines = Lines(member);
    std::size_t split = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::regex_search(lines[i], closing)) split = i + 1;
    std::string definitions, expression;
    for (std::size_t i = 0; i < lines.size(); ++i) (i < split ? definitions : expression) += lines[i] + "\n";
    while (!expression.empty() && (expression.back() == '\n' || expression.back() == ' ')) expression.pop_back();
    return {definitions, expression};
}

// giac reads Maple in its mode 1 and MuPAD in its mode 2. The definitions of the program's
// functions stand on lines of their own before the expression; each value follows a "V"
// marker, so that giac's echo of the definitions is passed over.
std::function<std::string(const std::vector<std::string>&)> GiacProgram(int mode) {
    return [mode](const std::vector<std::string>& members) {
        std::string text = "maple_mode(" + std::to_string(mode) + ");\nDigits:=17;\n";
        const std::regex closing(mode == 1 ? "^end;\\s*$" : "^end_proc;\\s*$");
        std::set<std::string> seen; // a function several members call is defined once
        for (const std::string& m : members) {
            const auto [definitions, expression] = SplitMember(m, closing);
            if (seen.insert(definitions).second) text += definitions;
            text += "\"V\";\nevalf(" + expression + ");\n";
        }
        return text;
    };
}

// giac's values, one line after each "V" marker, without the comma that separates them.
ProcessResult RunGiac(const std::string& file) {
    ProcessResult r = RunProcess("/usr/bin/giac", {file}, "", false, 300);
    std::string values;
    const std::vector<std::string> lines = Lines(r.out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("\"V\"", 0) != 0) continue;
        std::size_t k = i + 1;
        while (k < lines.size() && lines[k].rfind("//", 0) == 0) ++k;
        if (k == lines.size()) break;
        std::string value = lines[k];
        while (!value.empty() && (value.back() == ',' || value.back() == ' ')) value.pop_back();
        values += value + "\n";
    }
    r.err = r.out + r.err;
    r.out = values;
    return r;
}

// A Python string literal of the text.
std::string PythonString(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "'";
}

// A reader of one notation: the program that prints the value of every member, one per
// line, and how it is run.
struct Reader {
    const char* notation;
    std::vector<const char*> tools;
    std::function<std::string(const std::vector<std::string>& members)> program;
    std::function<ProcessResult(const std::string& file)> run;
    const char* extension;
};

std::vector<Reader> Readers() {
    const std::regex brace("^\\}\\s*$"), end("^end\\s*$"), indented("^\\s+\\S");
    return {
        {"c",
         {"/usr/bin/gcc"},
         [=](const std::vector<std::string>& members) {
             std::string text = "#include <math.h>\n#include <stdio.h>\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "    printf(\"%.17g\\n\", (double)(" + expression + "));\n";
             }
             return text + "int main(void)\n{\n" + body + "    return 0;\n}\n";
         },
         [](const std::string& file) {
             const ProcessResult built = RunProcess("/usr/bin/gcc", {"-w", "-o", file + ".exe", file, "-lm"}, "");
             if (built.exitStatus != 0) return built;
             return RunProcess(file + ".exe", {}, "");
         },
         ".c"},
        {"cpp",
         {"/usr/bin/g++"},
         [=](const std::vector<std::string>& members) {
             std::string text = "#include <cmath>\n#include <cstdio>\nusing namespace std;\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "    printf(\"%.17g\\n\", (double)(" + expression + "));\n";
             }
             return text + "int main()\n{\n" + body + "    return 0;\n}\n";
         },
         [](const std::string& file) {
             const ProcessResult built = RunProcess("/usr/bin/g++", {"-w", "-o", file + ".exe", file}, "");
             if (built.exitStatus != 0) return built;
             return RunProcess(file + ".exe", {}, "");
         },
         ".cpp"},
        {"java",
         {"/usr/bin/javac", "/usr/bin/java"},
         [=](const std::vector<std::string>& members) {
             // The generated functions are methods: they go into the class, the
             // expressions into a method of an instance.
             std::string text = "public class Kept {\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "        System.out.println(Double.toString(" + expression + "));\n";
             }
             return text + "    void run() {\n" + body + "    }\n" +
                    "    public static void main(String[] args) { new Kept().run(); }\n}\n";
         },
         [](const std::string& file) {
             const std::filesystem::path dir = std::filesystem::path(file).parent_path() / "java";
             std::filesystem::create_directories(dir);
             std::filesystem::copy_file(file, dir / "Kept.java", std::filesystem::copy_options::overwrite_existing);
             const ProcessResult built =
                 RunProcess("/usr/bin/javac", {"-nowarn", (dir / "Kept.java").string()}, "", false, 300);
             if (built.exitStatus != 0) return built;
             return RunProcess("/usr/bin/java", {"-cp", dir.string(), "Kept"}, "", false, 300);
         },
         ".java"},
        {"csharp",
         {"/usr/bin/mcs", "/usr/bin/mono"},
         [=](const std::vector<std::string>& members) {
             std::string text = "using System;\npublic class Kept {\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "        Console.WriteLine(((double)(" + expression +
                         ")).ToString(\"R\", System.Globalization.CultureInfo.InvariantCulture));\n";
             }
             return text + "    void Run() {\n" + body + "    }\n" +
                    "    public static void Main() { new Kept().Run(); }\n}\n";
         },
         [](const std::string& file) {
             const ProcessResult built =
                 RunProcess("/usr/bin/mcs", {"-nowarn:162,219", "-out:" + file + ".exe", file}, "", false, 300);
             if (built.exitStatus != 0) return built;
             return RunProcess("/usr/bin/mono", {file + ".exe"}, "", false, 300);
         },
         ".cs"},
        {"python",
         {"/usr/bin/python3"},
         [=](const std::vector<std::string>& members) {
             std::string text = "import math\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, indented);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "print(repr(float(" + expression + ")))\n";
             }
             return text + body;
         },
         [](const std::string& file) { return RunProcess("/usr/bin/python3", {file}, ""); },
         ".py"},
        {"javascript",
         {"/usr/bin/node"},
         [=](const std::vector<std::string>& members) {
             std::string text, body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "console.log(String(" + expression + "));\n";
             }
             return text + body;
         },
         [](const std::string& file) { return RunProcess("/usr/bin/node", {file}, ""); },
         ".js"},
        {"lua",
         {"/usr/bin/lua5.4"},
         [=](const std::vector<std::string>& members) {
             // Lua 5.4 dropped math.pow, which the generated code of the power calls.
             std::string text = "math.pow = math.pow or function(a, b) return a ^ b end\n", body;
             std::set<std::string> seen; // a function several members call is defined once
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, end);
                 if (seen.insert(definitions).second) text += definitions;
                 body += "print(string.format('%.17g', " + expression + "))\n";
             }
             return text + body;
         },
         [](const std::string& file) { return RunProcess("/usr/bin/lua5.4", {file}, ""); },
         ".lua"},
        {"matlab",
         {"/usr/bin/octave"},
         [](const std::vector<std::string>& members) {
             // Each member runs as given: its functions, closed, stand in front of the closing
             // expression, which is printed.
             std::string text;
             for (const std::string& m : members) {
                 std::vector<std::string> lines = Lines(m);
                 while (!lines.empty() && lines.back().empty()) lines.pop_back();
                 if (lines.empty()) continue;
                 for (std::size_t i = 0; i + 1 < lines.size(); ++i) text += lines[i] + "\n";
                 text += "printf('%.17g\\n', " + lines.back() + ");\n";
             }
             return text;
         },
         [](const std::string& file) {
             return RunProcess("/usr/bin/octave", {"--no-gui", "--quiet", "--no-init-file", file}, "", false, 300);
         },
         ".m"},
        {"maxima",
         {"/usr/bin/maxima"},
         [](const std::vector<std::string>& members) {
             std::string text = "display2d: false$\nfpprintprec: 17$\n";
             for (const std::string& m : members) text += "print(float(" + m + "))$\n";
             return text;
         },
         [](const std::string& file) {
             // batchload does not echo the file's lines; only the line that loads it
             // comes before the values.
             ProcessResult r = RunProcess(
                 "/usr/bin/maxima", {"--very-quiet", "--batch-string=batchload(\"" + file + "\")$"}, "", false, 300);
             const std::size_t load = r.out.find("batchload(");
             if (load != std::string::npos) r.out.erase(0, r.out.find('\n', load) + 1);
             return r;
         },
         ".mac"},
        {"maple", {"/usr/bin/giac"}, GiacProgram(1), RunGiac, ".giac"},
        {"mupad", {"/usr/bin/giac"}, GiacProgram(2), RunGiac, ".giac"},
        {"mathematica",
         {"/usr/bin/python3"},
         [](const std::vector<std::string>& members) {
             // sympy's reader of the notation, which reads no definitions: each "name[x_] :=
             // body" of the compound expression in front is put in place of the function
             // it defines. The reader leaves Abs[] an unknown function.
             std::string text =
                 "import re\n"
                 "from sympy import Abs, Function, Lambda, Symbol\n"
                 "from sympy.parsing.mathematica import parse_mathematica\n"
                 "def value(m):\n"
                 "    defined = {}\n"
                 "    if m.startswith('(') and ' := ' in m:\n"
                 "        *definitions, m = m[1:-1].split('; ')\n"
                 "        for d in definitions:\n"
                 "            head, body = d.split(' := ', 1)\n"
                 "            name, parameter = re.fullmatch(r'(\\w+)\\[(\\w+)_\\]', head).groups()\n"
                 "            defined[name] = Lambda(Symbol(parameter), parse_mathematica(body))\n"
                 "    e = parse_mathematica(m)\n"
                 "    for _ in range(len(defined) + 1):\n"
                 "        for name, function in defined.items():\n"
                 "            e = e.replace(Function(name), function)\n"
                 "    return float(e.replace(Function('Abs'), Abs).evalf(30))\n";
             for (const std::string& m : members) text += "print(repr(value(" + PythonString(m) + ")))\n";
             return text;
         },
         [](const std::string& file) { return RunProcess("/usr/bin/python3", {file}, "", false, 300); },
         ".py"},
    };
}

// ---- the table of measures ----

// Closed forms of the cam laws at t of the interval 0 to D, from h0 to h1.
double Law(const char* law, double h0, double h1, double D, double t) {
    const double x = t / D, pi = std::acos(-1.0);
    double s = 0;
    if (std::string(law) == "mh") s = (1 - std::cos(pi * x)) / 2;
    if (std::string(law) == "cyc") s = x - std::sin(2 * pi * x) / (2 * pi);
    if (std::string(law) == "p345") s = 10 * std::pow(x, 3) - 15 * std::pow(x, 4) + 6 * std::pow(x, 5);
    if (std::string(law) == "p4567")
        s = 35 * std::pow(x, 4) - 84 * std::pow(x, 5) + 70 * std::pow(x, 6) - 20 * std::pow(x, 7);
    return h0 + (h1 - h0) * s;
}

bool Near(double got, double want) { return std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want)); }

// The measures in one notation of the run, as jq gives them. jq reads every notation of an
// answer at once, kept for the next call: the tests read many notations of one answer, and a
// start of jq takes longer than reading them all.
std::vector<std::string> Members(const std::string& answer, const std::string& notation) {
    thread_local std::string read;
    thread_local std::map<std::string, std::vector<std::string>> notations;
    if (read != answer) {
        notations.clear();
        const std::string joined = Jq(answer,
                                      ".equations as $e | ([$e[] | keys_unsorted[]] | unique)[] as $k "
                                      "| $k, \"\\u0002\", ([$e[][$k]] | join(\"\\u0001\")), \"\\u0000\"");
        for (std::size_t at = 0, end; (end = joined.find('\0', at)) != std::string::npos; at = end + 1) {
            const std::size_t key = joined.find('\x02', at);
            std::vector<std::string>& members = notations[joined.substr(at, key - at)];
            for (std::size_t start = key + 1;;) {
                const std::size_t stop = std::min(joined.find('\x01', start), end);
                members.push_back(joined.substr(start, stop - start));
                if (stop == end) break;
                start = stop + 1;
            }
        }
        read = answer;
    }
    // A notation no measure has reads as one empty member, as jq joins nothing.
    const auto found = notations.find(notation);
    return found != notations.end() ? found->second : std::vector<std::string>{""};
}

// The values the reader of the notation prints for the members; empty when the reader is
// not installed. What the reader wrote is kept in log.
std::vector<double> ReadBack(const char* notation, const std::vector<std::string>& members, std::string& log) {
    for (const Reader& reader : Readers()) {
        if (std::string(reader.notation) != notation) continue;
        for (const char* tool : reader.tools)
            if (!Executable(tool)) return {};
        const std::string file = TmpPath(std::string("kept_") + notation + reader.extension);
        std::ofstream(file) << reader.program(members);
        const ProcessResult r = reader.run(file);
        log = r.out + r.err;
        return Numbers(r.out);
    }
    return {};
}

// The members of the notation, read back by its reader, are the values.
void ExpectValues(const std::string& answer, const char* notation, const std::vector<double>& want) {
    const std::vector<std::string> members = Members(answer, notation);
    std::string log;
    const std::vector<double> got = ReadBack(notation, members, log);
    for (const Reader& reader : Readers())
        if (std::string(reader.notation) == notation)
            for (const char* tool : reader.tools)
                if (!Executable(tool)) return; // the reader is not installed
    ASSERT_EQ(got.size(), want.size()) << log;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(Near(got[i], want[i])) << members[i] << ": " << Number(got[i]) << " for " << Number(want[i]);
}

// A measurement and the value each reader of its notations must give.
struct MeasuredValue {
    const char* expression;
    double value;
};

// The notations whose readers the tests run (a reader not installed is skipped).
const char* const kReadNotations[] = {"c",      "cpp",    "csharp", "java",  "javascript", "lua",
                                      "matlab", "maxima", "python", "maple", "mupad",      "mathematica"};

std::string ReadNotationFormats(std::string formats) {
    for (const char* notation : kReadNotations) formats += std::string(",") + notation;
    return formats;
}

// The run's own value, as its TeX gives it with seven digits, and every reader's value of every
// measurement. Returns the run's own values as written.
std::vector<std::string> ExpectReadersGiveTheValues(const std::string& answer, const MeasuredValue* measures,
                                                    std::size_t count) {
    const std::vector<std::string> own = Members(answer, "valueRealAsTex");
    for (std::size_t i = 0; i < count; ++i) {
        const double want = measures[i].value;
        double value = std::nan("");
        try {
            value = std::stod(own[i]);
        } catch (...) {
        }
        EXPECT_LE(std::fabs(value - want), 5e-7 * std::fabs(want)) << measures[i].expression << ": " << own[i];
    }
    for (const char* notation : kReadNotations) {
        SCOPED_TRACE(notation);
        const std::vector<std::string> members = Members(answer, notation);
        std::string log;
        const std::vector<double> got = ReadBack(notation, members, log);
        if (got.empty() && log.empty()) continue; // the reader is not installed
        EXPECT_EQ(got.size(), count) << log;
        if (got.size() != count) continue;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_LE(std::fabs(got[i] - measures[i].value), 1e-9 * std::fabs(measures[i].value))
                << measures[i].expression << " as " << members[i] << ": " << Number(got[i]) << " for "
                << Number(measures[i].value);
    }
    return own;
}

} // namespace

// One row for each fault of the issue these outputs had.
TEST(KeptOutputs, EachFaultOfTheIssueIsMended) {
    const std::map<std::string, std::string> examples = Examples();
    const struct Row {
        const char* fault;
        std::function<void()> check;
    } rows[] = {
        {"2: a measured decimal with an exponent reads back as that number",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=string,python", "seed=1"},
                        "point A\npoint B\ndistance A B 0.000015\nmeasure 0.000015\nmeasure 1.5*10^15\n"
                        "measure distance(A,B)\n");
             ExpectValues(answer, "python", {0.000015, 1.5e15, 0.000015});
             for (const std::string& text : Members(answer, "string"))
                 EXPECT_EQ(text.find('e'), std::string::npos) << text;
         }},
        {"2: decimals the program wrote that cancel exactly measure 0, not the doubles' rounding",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=string,python", "seed=1"},
                        "measure 0.1+0.2-0.3\nmeasure 0.3-0.1-0.2\nmeasure 1-0.9-0.1\nmeasure 0.1+0.2\n");
             EXPECT_EQ(Members(answer, "string"), (std::vector<std::string>{"0", "0", "0", "0.3"}));
             ExpectValues(answer, "python", {0, 0, 0, 0.3});
         }},
        {"2: tiny decimals add and multiply to their value, not to the larger one or to 0",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=string,python", "seed=1"},
                        "measure 0.000000000000001+0.000000000000002\nmeasure 0.0000000000001*3+0.0000000000001\n"
                        "measure 1/0.0000000000001\n");
             EXPECT_EQ(Members(answer, "string"),
                       (std::vector<std::string>{"0.000000000000003", "0.0000000000004", "10000000000000"}));
             ExpectValues(answer, "python", {3e-15, 4e-13, 1e13});
         }},
        {"3: Maple, MuPAD and Mathematica define a program-defined function before using it",
         [] {
             const std::string answer = Lumbra({"equationformats=maple,mupad,mathematica", "seed=1"},
                                               "definefunction g x \"x^2/4\"\nmeasure g(6)\n");
             for (const char* notation : {"maple", "mupad", "mathematica"}) {
                 const std::string text = Members(answer, notation).at(0);
                 EXPECT_NE(text.find(std::string(notation) == "mathematica" ? "g[x_] := " : "g := proc(x )"),
                           std::string::npos)
                     << text;
                 ExpectValues(answer, notation, {9});
             }
         }},
        {"3: the code of a program-defined function is that function",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=c", "seed=1"}, "definefunction g x \"x^2/4\"\nmeasure g(6)\n");
             const std::string c = Members(answer, "c").at(0);
             EXPECT_EQ(c.find("g_"), std::string::npos) << c;
             EXPECT_EQ(c.find("exp("), std::string::npos) << c;
         }},
        {"4: the cam laws measure their closed forms",
         [] {
             const std::string answer = Lumbra({"equationformats=python", "seed=1"},
                                               "measure \"p345(0, 1, 2, 1)\"\nmeasure \"mh(0, 1, 2, 0.5)\"\n"
                                               "measure \"cyc(0, 1, 2, 0.5)\"\nmeasure \"p4567(0, 1, 2, 0.5)\"\n");
             ExpectValues(answer, "python",
                          {0.5, Law("mh", 0, 1, 2, 0.5), Law("cyc", 0, 1, 2, 0.5), Law("p4567", 0, 1, 2, 0.5)});
         }},
        {"5: the dxf does not depend on the svg being asked for",
         [&] {
             const std::string alone = Lumbra({"dxf", "seed=1"}, examples.at("loci.lmb"));
             const std::string with = Lumbra({"dxf", "svg", "app", "seed=1"}, examples.at("loci.lmb"));
             EXPECT_EQ(Jq(with, ".dxf"), Jq(alone, ".dxf"));
         }},
        {"6: a polygon's name measures its area",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=python", "seed=1"},
                        "polygon A B C D\ncoordinates A 0 0\ncoordinates B 3 0\ncoordinates C 3 2\ncoordinates D 0 2\n"
                        "measure area(ABCD)\nmeasure area(A,B,C,D)\nmeasure perimeter(ABCD)\n");
             const std::vector<std::string> python = Members(answer, "python");
             ASSERT_EQ(python.size(), 3u);
             EXPECT_EQ(python[0], python[1]);
             std::string log;
             const std::vector<double> values = ReadBack("python", {python[0], python[2]}, log);
             if (values.empty()) return;
             ASSERT_EQ(values.size(), 2u) << log;
             EXPECT_TRUE(Near(std::fabs(values[0]), 6)) << python[0];
             EXPECT_TRUE(Near(values[1], 10)) << python[2];
         }},
        {"7: Matlab defines a program-defined function, and octave runs it",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=matlab,c", "seed=1"}, "definefunction g x \"x^2/4\"\nmeasure g(6)+1\n");
             const std::string matlab = Members(answer, "matlab").at(0);
             EXPECT_NE(matlab.find("function [g_out] = g("), std::string::npos) << matlab;
             std::string log;
             const std::vector<double> values = ReadBack("matlab", {matlab}, log);
             if (!Executable("/usr/bin/octave")) return;
             ASSERT_EQ(values.size(), 1u) << log << matlab;
             EXPECT_TRUE(Near(values[0], 10)) << log;
         }},
        {"8: the test routines of the interface run",
         [] {
             NameBasedInterfaceTester tester;
             EXPECT_TRUE(tester.TestModelFitter());
             EXPECT_TRUE(tester.TestFusModel());
             tester.TestMatrices();
             // The search stops once chi-squared is below 0.001, a few hundredths from the line.
             EXPECT_LT(ModelFitterTester::DoTest(), 0.05);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        row.check();
    }
}

// Measures of every kind, numbers of every size among them, read back in every notation
// that has a reader here: each value is the run's own value. What each notation's program
// printed is in the failure messages.
TEST(KeptOutputs, EveryNotationComputesTheMeasuredValues) {
    const double pi = std::acos(-1.0);
    const MeasuredValue measures[] = {
        // program-defined functions and the cam laws
        {"g(6)", 9},
        {"g(6)+g(2)/3", 9 + 1.0 / 3},
        {"g(g(2))*2", 0.5},
        {"\"p345(0, 1, 2, 1)\"", 0.5},
        {"\"mh(0, 1, 2, 0.5)\"", Law("mh", 0, 1, 2, 0.5)},
        {"\"cyc(0, 1, 2, 0.5)\"", Law("cyc", 0, 1, 2, 0.5)},
        {"\"p4567(1, 3, 2, 0.5)\"", Law("p4567", 1, 3, 2, 0.5)},
        // geometric measures of a figure whose closed forms are numbers
        {"distance(A,B)", 5},
        {"area(A,B,C)", std::fabs(3 * 0.000015 - 4 * 1.5) / 2},
        {"angle(B,A,C)", std::atan2(4.0, 3.0) - std::atan2(0.000015, 1.5)},
        {"distance(A,C)", std::hypot(1.5, 0.000015)},
        {"distance(A,D)", 0.000015},
        // the inverse hyperbolic functions, which some notations write through logarithms
        {"arcsinh(distance(A,B)/10)", std::asinh(0.5)},
        {"arccosh(3/2)", std::acosh(1.5)},
        {"arctanh(distance(A,D)*10^4)", std::atanh(0.15)},
        // numbers the user wrote, from 1e-300 to 1e300
        {"0.000015", 0.000015},
        {"1.5*10^15", 1.5e15},
        {"1.5*10^300", 1.5e300},
        {"-1.5*10^300", -1.5e300},
        {"1.5*10^(-11)", 1.5e-11},
        {"1.5*10^(-300)", 1.5e-300},
        {"0.000000000000000000025", 2.5e-20},
        // numbers the system made
        {"10^300/7", 1e300 / 7},
        {"2^1000", std::ldexp(1.0, 1000)},
        {"10^(-300)", 1e-300},
        {"g(10^150)", 2.5e299},
        {"distance(A,B)*10^(-299)", 5e-299},
        {"sqrt(2)*10^(-200)", std::sqrt(2.0) * 1e-200},
        {"pi*10^250", pi * 1e250},
    };
    std::string program =
        "definefunction g x \"x^2/4\"\npoint A\npoint B\npoint C\npoint D\ncoordinates A 0 0\n"
        "coordinates B 3 4\ncoordinates C 1.5 0.000015\ndistance A D 0.000015\n";
    for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
    const std::string formats = ReadNotationFormats("string,tex,contentmathml,displaymathml,svg");
    const std::string answer = Lumbra({"equationformats=" + formats, "seed=1"}, program);
    ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
    const std::size_t count = std::size(measures);
    ASSERT_EQ(Jq(answer, ".equations | length"), std::to_string(count));

    const std::vector<std::string> own = ExpectReadersGiveTheValues(answer, measures, count);

    // The plain text is the language's own: read back by the program, it gives itself.
    std::string again = "definefunction g x \"x^2/4\"\n";
    const std::vector<std::string> texts = Members(answer, "string");
    for (const std::string& text : texts) again += "measure " + text + "\n";
    const std::string reread = Lumbra({"equationformats=string", "seed=1"}, again);
    EXPECT_EQ(Members(reread, "string"), texts);
    const std::vector<std::string> reread_values =
        Members(Lumbra({"equationformats=tex", "seed=1"}, again), "valueRealAsTex");
    EXPECT_EQ(reread_values, own);

    // The TeX typesets, and the MathML and SVG members are documents their reader takes.
    if (Executable("/usr/bin/pdflatex")) {
        std::string document = "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
        for (const char* member : {"expressionTex", "valueTex"})
            for (const std::string& tex : Members(answer, member)) document += "\\par $" + tex + "$\n";
        const std::string dir = TmpPath("kept_tex");
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/kept.tex") << document << "\\end{document}\n";
        const ProcessResult r =
            RunProcess("/usr/bin/pdflatex",
                       {"-interaction=nonstopmode", "-halt-on-error", "-output-directory", dir, dir + "/kept.tex"}, "",
                       false, 300);
        EXPECT_EQ(r.exitStatus, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    }
    if (!Executable("/usr/bin/xmllint")) return;
    for (const char* notation : {"contentmathml", "displaymathml", "svg"})
        for (const std::string& member : Members(answer, notation)) {
            const ProcessResult r = RunProcess("/usr/bin/xmllint", {"--noout", "-"}, member);
            EXPECT_EQ(r.exitStatus, 0) << notation << ": " << r.err << member.substr(0, 400);
        }
}

// After "anglemode degrees" the program reads sin, cos, tan and their inverses in degrees;
// the notations that libraries and algebra systems read take radians, and each must give
// the run's own value. The plain text stays the program's own and reads back to itself.
TEST(KeptOutputs, InDegreesEveryNotationGivesTheRunsValue) {
    const double radian = std::acos(-1.0) / 180;
    const MeasuredValue measures[] = {
        {"distance(B,C)", std::sqrt(25 - 24 * std::cos(40 * radian))},
        {"cos(40)+1", std::cos(40 * radian) + 1},
        {"sin(40)*tan(20)", std::sin(40 * radian) * std::tan(20 * radian)},
        {"arctan(2/5)", std::atan(0.4) / radian},
        {"arcsin(2/5)+arccos(4/5)", (std::asin(0.4) + std::acos(0.8)) / radian},
        {"sin(80)/cos(40)", std::sin(80 * radian) / std::cos(40 * radian)},
        {"angle(B,A,C)", 40},
    };
    std::string program =
        "anglemode degrees\ntriangle A B C\ncoordinates A 0 0\ndirection AB 0\n"
        "distance A B 4\ndistance A C 3\nangle B A C 40\n";
    for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
    const std::string formats = ReadNotationFormats("string,tex");
    const std::string answer = Lumbra({"equationformats=" + formats, "seed=1"}, program);
    ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
    const std::size_t count = std::size(measures);
    ASSERT_EQ(Jq(answer, ".equations | length"), std::to_string(count));
    ExpectReadersGiveTheValues(answer, measures, count);
    // The plain text keeps the degrees and reads back, in degrees, to itself.
    std::string again = "anglemode degrees\n";
    const std::vector<std::string> texts = Members(answer, "string");
    for (const std::string& text : texts) again += "measure " + text + "\n";
    EXPECT_EQ(Members(Lumbra({"equationformats=string", "seed=1"}, again), "string"), texts);
}

// The value of each content MathML member, one a line, for the elements closed forms use.
const char* const kContentMathML = R"PY(
import math, sys
import xml.etree.ElementTree as ET
F = {'sin': math.sin, 'cos': math.cos, 'tan': math.tan, 'arcsin': math.asin, 'arccos': math.acos,
     'arctan': math.atan, 'ln': math.log, 'exp': math.exp, 'abs': abs}
def value(e):
    if e.tag == 'math':
        return value(e[0])
    if e.tag == 'cn':
        if e.get('type') == 'constant':
            return {'\u03c0': math.pi}[e.text.strip()]
        if e.get('type') == 'rational':
            return float(e.text) / float(e[0].tail)
        return float(e.text.strip('()'))
    op, a = e[0].tag, [value(x) for x in e[1:]]
    if op == 'plus': return sum(a)
    if op == 'times': return math.prod(a)
    if op == 'minus': return -a[0] if len(a) == 1 else a[0] - a[1]
    if op == 'divide': return a[0] / a[1]
    if op == 'power': return a[0] ** a[1]
    if op == 'root': return math.sqrt(a[0])
    return F[op](a[0])
for member in sys.stdin.read().split('\x01'):
    print(repr(value(ET.fromstring(member))))
)PY";

// Points a figure keeps on one line in free placement variables (the image of U in a dilation
// about T by a negative factor, points on the segments UT and PT, and the image of P in the
// perpendicular bisector of those), a direction along a level line, and a decimal of thirteen
// digits: each is its number in every notation a reader here evaluates, content MathML among them.
// The angles once read a full turn beside 0, and content MathML kept seven digits of the decimal.
TEST(KeptOutputs, WholeHalfTurnsAndLongDecimalsAreTheirNumbersInEveryNotation) {
    const double pi = std::acos(-1.0);
    const MeasuredValue measures[] = {
        {"angle(W,T,U)", 0},
        {"angle(R,I,P)", pi},
        {"angle(T,U,P)", 0},
        {"direction(D,C)-direction(A,C)", 0},
        {"distance(K,L)", std::hypot(1.6231388389848, 0.3)},
        {"1.6231388389848*3", 1.6231388389848 * 3},
    };
    std::string program =
        "point U\npoint T\ndilationtransform d T -1.1\ntransformimage P d U\npointonsegment R UT\n"
        "pointonsegment I PT\nperpendicularbisector m I R\nreflectiontransform r m\ntransformimage W r P\n"
        "point A\npoint C\nline l\nincident A l\nincident C l\nslope l 0\ndilationtransform e A -1.3\n"
        "transformimage D e C\ncoordinates K 0 0\ncoordinates L 1.6231388389848 0.3\n";
    for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
    const std::string answer =
        Lumbra({"equationformats=" + ReadNotationFormats("string,tex,contentmathml"), "seed=1"}, program);
    ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
    const std::size_t count = std::size(measures);
    ASSERT_EQ(Jq(answer, ".equations | length"), std::to_string(count));
    ExpectReadersGiveTheValues(answer, measures, count);
    if (!Executable("/usr/bin/python3")) return;
    std::string joined;
    for (const std::string& member : Members(answer, "contentmathml"))
        joined += (joined.empty() ? "" : "\x01") + member;
    const ProcessResult read = RunProcess("/usr/bin/python3", {"-c", kContentMathML}, joined);
    const std::vector<double> got = Numbers(read.out);
    ASSERT_EQ(got.size(), count) << read.err << joined.substr(0, 2000);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_LE(std::fabs(got[i] - measures[i].value), 1e-9 * std::max(1.0, std::fabs(measures[i].value)))
            << measures[i].expression << " as " << Members(answer, "contentmathml")[i];
}

namespace {

// Every point of an "xml" drawing, the hidden helpers included, by id.
std::map<std::string, std::pair<double, double>> Points(const std::string& xml) {
    std::map<std::string, std::pair<double, double>> points;
    const std::regex point("<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), point), end; it != end; ++it)
        points[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    return points;
}

// The program's listing, run again at the same seed, places every point where the program
// did, to 1e-9 of the figure's size; the listing is returned.
std::string ExpectListingReRuns(const std::string& program, int seed) {
    const std::vector<std::string> options = {"xml", "lumbra_export_test", "seed=" + std::to_string(seed)};
    const std::vector<std::string> first = JqFields(Lumbra(options, program), {".lmb", ".xml"});
    const std::string& listing = first[0];
    const std::vector<std::string> second = JqFields(Lumbra(options, listing), {".errors", ".xml"});
    EXPECT_EQ(second[0], "[]") << listing;
    const auto before = Points(first[1]), after = Points(second[1]);
    double size = 1;
    for (const auto& [id, at] : before) size = std::max({size, std::fabs(at.first), std::fabs(at.second)});
    EXPECT_FALSE(before.empty()) << program;
    for (const auto& [id, at] : before) {
        const auto found = after.find(id);
        EXPECT_NE(found, after.end()) << id << "\n" << listing;
        if (found == after.end()) continue;
        EXPECT_NEAR(found->second.first, at.first, 1e-9 * size) << id << "\n" << listing;
        EXPECT_NEAR(found->second.second, at.second, 1e-9 * size) << id << "\n" << listing;
    }
    return listing;
}

} // namespace

// A program in degrees means degrees wherever it is read, and what a user takes elsewhere
// means what the run meant: the notations, the listing and the generated Matlab.
TEST(KeptOutputs, DegreesListingsAndCodeKeepTheirMeaning) {
    const double radian = std::acos(-1.0) / 180;
    const struct Row {
        const char* fault;
        std::function<void()> check;
    } rows[] = {
        {"1: a program-defined function's body is read in degrees, in the run and in every notation",
         [&] {
             const MeasuredValue measures[] = {
                 {"g(60)", 0.5},
                 {"h(30)", 30.5},
                 {"2*g(120)", -1},
                 {"k(0.5)", 60},
             };
             const std::string functions =
                 "anglemode degrees\ndefinefunction g x cos(x)\n"
                 "definefunction h x \"sin(x)+x\"\ndefinefunction k x arccos(x)\n";
             std::string program = functions;
             for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
             const std::string answer =
                 Lumbra({"equationformats=" + ReadNotationFormats("string,tex"), "seed=1"}, program);
             ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
             ExpectReadersGiveTheValues(answer, measures, std::size(measures));
             // Functions of a variable of the program, as the issue's program has it.
             const std::string of_variable =
                 Lumbra({"equationformats=tex", "seed=1"}, functions +
                                                               "value a 60\npoint A\ncoordinates A a 0\n"
                                                               "measure g(a)\nmeasure h(a/2)\n");
             EXPECT_EQ(Members(of_variable, "valueRealAsTex"), (std::vector<std::string>{"0.5", "30.5"}));
         }},
        {"2: a constant inverse function keeps its degrees in every notation, the plain text included",
         [&] {
             const MeasuredValue measures[] = {
                 {"arccos(0.5)", 60},
                 {"\"arctan(1)+arcsin(0.5)\"", 75},
                 {"sin(30)+arcsin(1)", 90.5},
                 {"cos(arccos(0.5))", 0.5},
             };
             std::string program = "anglemode degrees\n";
             for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
             const std::string answer =
                 Lumbra({"equationformats=" + ReadNotationFormats("string,tex"), "seed=1"}, program);
             ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
             ExpectReadersGiveTheValues(answer, measures, std::size(measures));
             // The plain text keeps the degrees: measured again in degrees, it gives the values.
             std::string again = "anglemode degrees\n";
             for (const std::string& text : Members(answer, "string")) again += "measure \"" + text + "\"\n";
             EXPECT_EQ(Members(Lumbra({"equationformats=tex", "seed=1"}, again), "valueRealAsTex"),
                       Members(answer, "valueRealAsTex"));
             // An angle and a distance given by inverse functions are degrees too.
             const std::string figure = Lumbra({"xml", "seed=1"},
                                               "anglemode degrees\npoint O\ncoordinates O 0 0\npoint A\n"
                                               "coordinates A 4 0\npoint B\ndistance O B arccos(0.5)/20\n"
                                               "angle A O B arcsin(0.5)\n");
             const auto b = Points(Jq(figure, ".xml")).at("B");
             EXPECT_NEAR(std::hypot(b.first, b.second), 3, 1e-9);
             EXPECT_NEAR(std::fabs(std::atan2(b.second, b.first)), 30 * radian, 1e-9);
         }},
        {"3: an angle of three points re-runs from its listing to the same side",
         [] {
             const std::string program =
                 "point O\ncoordinates O 0 0\npoint A\ncoordinates A 4 0\npoint B\n"
                 "distance O B 3\nangle A O B 0.8\n";
             for (int seed = 1; seed <= 5; ++seed) ExpectListingReRuns(program, seed);
         }},
        {"4: an angle bisector re-runs from its listing to the same bisector",
         [] {
             // The bisector's line shows through a point on it.
             const char* const programs[] = {
                 "point O\ncoordinates O 0 0\nline p\nline q\nincident O p\nincident O q\ndirection p 0.3\n"
                 "anglebisector f p q\npoint X\nincident X f\ndistance O X 2\n",
                 "point O\ncoordinates O 0 0\nline p\nline q\nincident O p\nincident O q\ndirection p 0.3\n"
                 "anglebisector f p q external=true\npoint X\nincident X f\ndistance O X 2\n",
                 "point A\npoint P\npoint B\nanglebisector f A P B\npoint X\nincident X f\ndistance P X 2\n",
             };
             for (const char* program : programs)
                 for (int seed = 1; seed <= 5; ++seed) {
                     SCOPED_TRACE(program);
                     ExpectListingReRuns(program, seed);
                 }
         }},
        {"5: the Matlab text of a program-defined function runs as given",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=matlab", "seed=1"}, "definefunction g x \"x^2/4\"\nmeasure g(6)+1\n");
             const std::string matlab = Members(answer, "matlab").at(0);
             if (!Executable("/usr/bin/octave")) return;
             const std::string file = TmpPath("kept_as_given.m");
             std::ofstream(file) << matlab << "\n";
             const ProcessResult r =
                 RunProcess("/usr/bin/octave", {"--no-gui", "--quiet", "--no-init-file", file}, "", false, 300);
             std::smatch value;
             ASSERT_TRUE(std::regex_search(r.out, value, std::regex("ans = (\\S+)"))) << matlab << "\n"
                                                                                      << r.out << r.err;
             EXPECT_EQ(value[1], "10") << matlab;
         }},
        {"7: the hidden point that gives an image circle its radius re-runs from its listing to its place",
         [] {
             const std::string program =
                 "point O\ncoordinates O 0 0\nrotationtransform rot O pi/2\npoint C\ncoordinates C 1 2\n"
                 "circle C5 C\nradius C5 1\ntransformcurve C6 rot C5\ndilationtransform dil O 2\n"
                 "transformimage C7 dil C5\n";
             for (int seed = 1; seed <= 5; ++seed) ExpectListingReRuns(program, seed);
         }},
        {"a measured angle in degrees reads as the run's number, not as radians over pi, in every notation",
         [] {
             // P sits at 60 degrees as a decimal, which no exact form of the angle gives.
             const MeasuredValue measures[] = {
                 {"angle(B,A,P)", 60},
                 {"angle(AB,l)", 120},
                 {"angle(B,A,P)/2+1", 31},
             };
             std::string program =
                 "anglemode degrees\npoint A\ncoordinates A 0 0\npoint B\ncoordinates B 1 0\n"
                 "segment A B\npoint P\ncoordinates P 1 1.7320508075688772\nline l\n"
                 "incident A l\nincident P l\n";
             for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
             const std::string answer =
                 Lumbra({"equationformats=" + ReadNotationFormats("string,tex"), "seed=1"}, program);
             ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
             ExpectReadersGiveTheValues(answer, measures, std::size(measures));
             EXPECT_EQ(Members(answer, "string"), (std::vector<std::string>{"60", "120", "31"}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        row.check();
    }
}

namespace {

// The program's runs at seeds 1 to 5 with the notations the readers read, the plain text and
// TeX, and the "xml" and "svg" drawings.
std::vector<std::string> RunsAtFiveSeeds(const std::string& program) {
    std::vector<std::string> runs(5);
    const std::string formats = "equationformats=" + ReadNotationFormats("string,tex");
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        runs[k] = Lumbra({formats, "xml", "svg", "seed=" + std::to_string(k + 1)}, program);
    });
    return runs;
}

// The diagnostics of a run as "line:type" texts, by line.
std::string ErrorLines(const std::string& answer) {
    return Jq(answer, "[.errors | sort_by(.line)[] | \"\\(.line):\\(.type)\"] | join(\",\")");
}

// A program variable's value and locked flag in the "xml" document.
std::pair<double, std::string> XmlVariable(const std::string& xml, const std::string& name) {
    std::smatch m;
    const std::regex variable("<variable name='" + name + "' value='([^']*)' min='[^']*' max='[^']*' locked='(.)'");
    if (!std::regex_search(xml, m, variable)) return {std::nan(""), ""};
    return {std::stod(m[1]), m[2]};
}

// Each member with every whole word "name" replaced by the text.
std::vector<std::string> WithValue(std::vector<std::string> members, const std::string& name, const std::string& text) {
    const std::regex word("\\b" + name + "\\b");
    for (std::string& m : members) m = std::regex_replace(m, word, text);
    return members;
}

} // namespace

// What a program says of its values and functions holds in the figure, in every notation and
// in the drawings, at every seed: angles in degrees wherever one is read, a function body that
// reads the program's values and functions, a locked value that a curve's range does not move,
// and a function that gives its result or says on its line that it cannot.
TEST(KeptOutputs, ValuesAndFunctionsMeanWhatTheProgramSays) {
    const double radian = std::acos(-1.0) / 180;
    const struct Row {
        const char* fault;
        std::function<void()> check;
    } rows[] = {
        {"1: in degrees a point on a circle, an ellipse, a polar function, a parametric curve and a graph, "
         "a graph's equation and a value read their angles in degrees",
         [&] {
             const std::string program =
                 "anglemode degrees\ncoordinates O 0 0\ncoordinates W 2 0\ncircle k O\nradius k 2\n"
                 "parametric P k 90\ncoordinates F1 -1 0\ncoordinates F2 1 0\ncoordinates E0 0 1\n"
                 "ellipse e F1 F2 E0\nparametric Q e 60\npolarfunction r \"1+cos(theta)\"\nparametric R r 90\n"
                 "parametriccurve s 2*cos(t) 3*sin(t) 0 360\nparametric S s 90\nfunction f sin(x) 0 360\n"
                 "parametric G f 30\npoint H sketch=(90,1)\nincident H f\nvalue b sin(30)\n"
                 "measure distance(P,W)\nmeasure distance(Q,W)\nmeasure distance(R,W)\nmeasure distance(S,W)\n"
                 "measure distance(G,W)\nmeasure f(30)\n";
             const std::map<std::string, std::pair<double, double>> at = {
                 {"P", {0, 2}},    {"Q", {std::sqrt(2.0) * std::cos(60 * radian), std::sin(60 * radian)}},
                 {"R", {0, 1}},    {"S", {0, 3}},
                 {"G", {30, 0.5}}, {"H", {90, 1}}};
             auto to_w = [&](const char* p) { return std::hypot(at.at(p).first - 2, at.at(p).second); };
             const MeasuredValue measures[] = {{"distance(P,W)", to_w("P")}, {"distance(Q,W)", to_w("Q")},
                                               {"distance(R,W)", to_w("R")}, {"distance(S,W)", to_w("S")},
                                               {"distance(G,W)", to_w("G")}, {"f(30)", 0.5}};
             const std::vector<std::string> runs = RunsAtFiveSeeds(program);
             for (std::size_t k = 0; k < runs.size(); ++k) {
                 SCOPED_TRACE("seed " + std::to_string(k + 1));
                 EXPECT_EQ(ErrorLines(runs[k]), "");
                 const auto points = Points(Jq(runs[k], ".xml"));
                 for (const auto& [name, want] : at) {
                     ASSERT_TRUE(points.count(name)) << name;
                     EXPECT_NEAR(points.at(name).first, want.first, 1e-6) << name;
                     EXPECT_NEAR(points.at(name).second, want.second, 1e-6) << name;
                 }
                 EXPECT_NEAR(XmlVariable(Jq(runs[k], ".xml"), "b").first, 0.5, 1e-6);
                 // The notations are the same text at every seed.
                 for (const char* notation : kReadNotations)
                     EXPECT_EQ(Members(runs[k], notation), Members(runs[0], notation)) << notation;
             }
             ExpectReadersGiveTheValues(runs[0], measures, std::size(measures));
             for (const std::string& run : RunsAtFiveSeeds("anglemode degrees\nvalue b sin(30)\nmeasure b\n"))
                 EXPECT_EQ(Members(run, "valueRealAsTex"), std::vector<std::string>{"0.5"});
         }},
        {"1: a regular pentagon placed on its circle by angles in degrees is met and measures its own",
         [] {
             const std::string program =
                 "anglemode degrees\ncoordinates O 0 0\ncircle k O\nradius k 1\npolygon A B C D E\n"
                 "parametric A k 90\nparametric B k 162\nparametric C k 234\nparametric D k 306\n"
                 "parametric E k 18\nmeasure area(A,B,C,D,E)\nmeasure angle(A,B,C)\n";
             const MeasuredValue measures[] = {{"area(A,B,C,D,E)", 2.5 * std::sin(std::acos(-1.0) * 0.4)},
                                               {"angle(A,B,C)", 108}};
             const std::vector<std::string> runs = RunsAtFiveSeeds(program);
             for (std::size_t k = 0; k < runs.size(); ++k) {
                 SCOPED_TRACE("seed " + std::to_string(k + 1));
                 EXPECT_EQ(ErrorLines(runs[k]), "");
                 for (const char* notation : kReadNotations)
                     EXPECT_EQ(Members(runs[k], notation), Members(runs[0], notation)) << notation;
             }
             ExpectReadersGiveTheValues(runs[0], measures, std::size(measures));
             for (int seed = 1; seed <= 5; ++seed) ExpectListingReRuns(program, seed);
         }},
        {"2: a function body reads the program's values and functions, whichever line defines them",
         [] {
             const std::string program =
                 "value k 3\ndefinefunction g x k*x+1\ndefinefunction q x p(x)+1\ndefinefunction p x sin(x)\n"
                 "measure g(2)\nmeasure q(1)\n";
             const MeasuredValue measures[] = {{"g(2)", 7}, {"q(1)", 1 + std::sin(1.0)}};
             const std::vector<std::string> runs = RunsAtFiveSeeds(program);
             for (std::size_t k = 0; k < runs.size(); ++k) {
                 SCOPED_TRACE("seed " + std::to_string(k + 1));
                 EXPECT_EQ(ErrorLines(runs[k]), "");
                 EXPECT_EQ(Members(runs[k], "valueRealAsTex"), (std::vector<std::string>{"7", "1.841471"}));
             }
             // The program's own code computes the values; the algebra systems keep k by name, as
             // every closed form does, and give the values with the program's k.
             const std::set<std::string> symbolic = {"maxima", "maple", "mupad", "mathematica"};
             for (const char* notation : kReadNotations) {
                 SCOPED_TRACE(notation);
                 std::vector<std::string> members = Members(runs[0], notation);
                 for (const std::string& m : members) EXPECT_EQ(m.find("p_a"), std::string::npos) << m;
                 if (symbolic.count(notation)) members = WithValue(members, "k", "(3)");
                 std::string log;
                 const std::vector<double> got = ReadBack(notation, members, log);
                 if (got.empty() && log.empty()) continue; // the reader is not installed
                 ASSERT_EQ(got.size(), std::size(measures)) << log;
                 for (std::size_t i = 0; i < got.size(); ++i)
                     EXPECT_TRUE(Near(got[i], measures[i].value)) << members[i] << "\n" << log;
             }
         }},
        {"3: a locked value stays at its value whatever curve over its variable comes before or after it",
         [] {
             const std::string value = "value t 1.2 0 6.2831853\n";
             // The line turns as it moves, so that its envelope is a curve: lines that keep one
             // direction touch none, and their envelope is said against.
             const std::string figure =
                 "coordinates P t 2*t\ncoordinates C t 1\ncircle k C\nradius k 1\n"
                 "line g\nincident g C\nslope g t\nmeasure coordinates(P)\n";
             for (const char* curve : {"locus L P t 0 2\n", "family F k t 0 2 count=3\n", "envelope E g t 0 2\n"})
                 for (const std::string& program :
                      {value + figure + curve, figure + curve + value, figure + value + curve}) {
                     SCOPED_TRACE(program);
                     const std::vector<std::string> runs = RunsAtFiveSeeds(program);
                     for (std::size_t k = 0; k < runs.size(); ++k) {
                         SCOPED_TRACE("seed " + std::to_string(k + 1));
                         EXPECT_EQ(ErrorLines(runs[k]), "");
                         const std::string xml = Jq(runs[k], ".xml");
                         const auto p = Points(xml).at("P");
                         EXPECT_NEAR(p.first, 1.2, 1e-9);
                         EXPECT_NEAR(p.second, 2.4, 1e-9);
                         const auto t = XmlVariable(xml, "t");
                         EXPECT_NEAR(t.first, 1.2, 1e-9);
                         EXPECT_EQ(t.second, "1");
                         // The drawing's circle stands where the value puts it.
                         EXPECT_NE(Jq(runs[k], ".svg").find("<circle id='k' cx='1.2' cy='1'"), std::string::npos);
                     }
                 }
         }},
        {"8: implicitize gives its equation or says on its line that it cannot, and vector takes numbers",
         [] {
             const std::string program =
                 "coordinates A 0 0\ncoordinates C 3 4\nvector v A C\nmeasure \"implicitize({2*t, 3*t+1}, t)\"\n"
                 "measure \"implicitize(exp(t)+t, t^2, t)\"\nmeasure vector(A,C)\nmeasure vector(v)\n";
             const std::vector<std::string> runs = RunsAtFiveSeeds(program);
             for (std::size_t k = 0; k < runs.size(); ++k) {
                 SCOPED_TRACE("seed " + std::to_string(k + 1));
                 EXPECT_EQ(ErrorLines(runs[k]), "5:unevaluated_function_error,6:type_error,7:parse_error");
                 const std::vector<std::string> texts = Members(runs[k], "string");
                 ASSERT_EQ(texts.size(), 4u);
                 EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()),
                           (std::vector<std::string>{"error", "error", "error"}));
             }
             // The equation vanishes on the curve, at t = 1 and t = -2, and not beside it.
             const std::string python = Members(runs[0], "python").at(0);
             std::string log;
             const std::vector<double> on = ReadBack("python",
                                                     {WithValue(WithValue({python}, "X", "(2.0)"), "Y", "(4.0)")[0],
                                                      WithValue(WithValue({python}, "X", "(-4.0)"), "Y", "(-5.0)")[0],
                                                      WithValue(WithValue({python}, "X", "(0.0)"), "Y", "(0.0)")[0]},
                                                     log);
             if (on.empty() && log.empty()) return;
             ASSERT_EQ(on.size(), 3u) << python << log;
             EXPECT_TRUE(Near(on[0], 0)) << python;
             EXPECT_TRUE(Near(on[1], 0)) << python;
             EXPECT_FALSE(Near(on[2], 0)) << python;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        row.check();
    }
}

// One run's outputs describe one figure: each output is the same whether it is asked alone or
// beside every other one. The page re-solves the figure for its drags and a family's drawing
// re-solves it for its members: what they leave must not reach the outputs written after them.
// Beside the examples: an open graph, framed by each output, a family, and an envelope, whose
// sampling for the drawings' frames comes before the page names its variables. Every program runs
// at seed 1; a locus, which the page's re-solves build again over new variables, at the seeds and
// modes where its drawing beside the page drew other samples.
TEST(KeptOutputs, EachOutputIsTheSameAloneAndBesideTheOthers) {
    std::map<std::string, std::string> programs = Examples();
    programs["an open graph"] = "function g sin(x)\npoint A\ncoordinates A 1 1\n";
    programs["a family"] =
        "coordinates O 0 0\ncircle k O\nradius k 2\nparametric P k t\nsegment OP\n"
        "family F OP t 0 3 count=4\npoint Q\ndistance P Q 1\n";
    programs["an envelope"] =
        "point A\npoint B\nsegment A B\npointonsegment P AB\ndistance A P d\npoint C\nline g\n"
        "incident g P\nincident g C\nenvelope E g d 0 1\n";
    // Measures of a simulated mechanism in degrees, which the "xml" writes as queries.
    programs["a rod measured in degrees"] =
        "anglemode degrees\ncoordinates O 0 0\ndistance O B 1 name=rod\nsegment OB\ndirection OB 130 name=theta\n"
        "mass B 1\nmeasure velocity(B)\nmeasure reactionforce(rod)\nmeasure angularvelocity(OB)\n"
        "simulate theta duration=2 vertical=true\n";
    struct Row {
        std::string name;
        std::vector<std::string> settings;
    };
    std::vector<Row> rows;
    for (auto const& entry : programs) rows.push_back({entry.first, {"seed=1"}});
    for (const std::vector<std::string>& settings :
         {std::vector<std::string>{"seed=2"}, std::vector<std::string>{"seed=1", "nooptimize"}})
        rows.push_back({"app_locus.lmb", settings});
    // Outputs that moved when another was asked, at a sample of seeds 1 to 5 in turn, plain and
    // with nooptimize (LUMBRA_TEST_SEEDS=all runs every seed):
    // a simulation that the page framed (the drawings after it showed the figure somewhere in
    // its motion), and an envelope beside a family, whose members' drawing in the "dxf" left the
    // curves planned anew (the "svg" then framed them at another scale).
    const std::map<std::string, std::string> moved = {
        {"a simulated pendulum",
         "coordinates O 0 0\ndirection OB 2.27079632679490 name=theta\nmass B 1\n"
         "simulate theta duration=2 vertical=true\n"},
        {"an envelope of a circle's perpendiculars",
         "circle k O\nparametric P k t\nfamily F PQ t 0 6.2831853 count=8\nline g\nperpendicular g OP\n"
         "envelope E g t 0 6.2831853\n"},
    };
    std::size_t sampled = 0;
    for (const auto& [name, program] : moved) {
        programs[name] = program;
        for (bool nooptimize : {false, true})
            for (int seed : RowSeeds(sampled++, 5, 2)) {
                std::vector<std::string> settings = {"seed=" + std::to_string(seed)};
                if (nooptimize) settings.push_back("nooptimize");
                rows.push_back({name, settings});
            }
    }
    // Generated programs, plain and in degrees, each at a seed of 1 to 3 in turn, plain and with
    // nooptimize (LUMBRA_TEST_SEEDS=all runs every seed).
    std::string error;
    const auto generated = ScriptPrograms(
        {std::string(LUMBRA_SOURCE_DIR) + "/tests/examples/check_listings.py", "--programs", "4"}, &error);
    EXPECT_FALSE(generated.empty()) << error;
    for (std::size_t i = 0; i < generated.size(); ++i) {
        programs[generated[i].first] = generated[i].second;
        for (bool nooptimize : {false, true})
            for (int seed : RowSeeds(2 * i + nooptimize, 3, 1)) {
                std::vector<std::string> settings = {"seed=" + std::to_string(seed)};
                if (nooptimize) settings.push_back("nooptimize");
                rows.push_back({generated[i].first, settings});
            }
    }
    // Each output's option and its member; the first run of a row asks them all.
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"dxf", ".dxf"}, {"xml", ".xml"}, {"svg", ".svg"}, {"app", ".app"}, {"lumbra_export_test", ".lmb"}};
    const std::size_t perRow = outputs.size() + 1;
    auto options = [&](const Row& row, std::size_t o) {
        std::vector<std::string> args = row.settings;
        if (o == 0)
            for (auto const& output : outputs) args.push_back(output.first);
        else args.push_back(outputs[o - 1].first);
        return args;
    };
    // The runs of a row side by side with the others', a few at a time.
    std::vector<std::string> runs(perRow * rows.size());
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const Row& row = rows[k / perRow];
        runs[k] = Lumbra(options(row, k % perRow), programs.at(row.name));
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string settings;
        for (const std::string& s : rows[i].settings) settings += " " + s;
        SCOPED_TRACE(rows[i].name + settings);
        const std::string* run = &runs[i * perRow];
        for (std::size_t o = 0; o < outputs.size(); ++o) {
            const std::string alone = JqFields(run[o + 1], {outputs[o].second})[0];
            EXPECT_FALSE(alone.empty()) << outputs[o].first;
            EXPECT_EQ(JqFields(run[0], {outputs[o].second})[0], alone) << outputs[o].first;
        }
    }
}

namespace {

// The objects an "xml" model document shows, each as its element and its id.
std::set<std::string> ShownObjects(const std::string& xml) {
    std::set<std::string> shown;
    const std::regex object("\n<(\\w+) id='([^']*)'[^\n]*>\n<\\w+_properties[^\n]*\n<visible_properties visible='1'");
    for (std::sregex_iterator it(xml.begin(), xml.end(), object), end; it != end; ++it)
        shown.insert((*it)[1].str() + " " + (*it)[2].str());
    return shown;
}

} // namespace

// The image of a locus, of an envelope of lines and of an envelope of circles writes no element
// of the "xml" model: only a function graph, a polar function and a parametric curve do. The
// listing, run again, puts each point where the first run put it; it writes the image of a locus
// without the image of the point the locus traces, and the image of an envelope without the image
// of the line or circle it moves, so its run shows the objects the first run shows and no other.
// Each row at a sample of seeds 1 to 3, plain and with nooptimize (LUMBRA_TEST_SEEDS=all runs
// every seed).
TEST(KeptOutputs, TheImageOfATracedCurveWritesNoElementAndIsListedAlone) {
    const char* const maps[] = {
        "rotationtransform r O pi/4\n",
        "line m\ncoefficients m 1 0 -1\nreflectiontransform r m\n",
        "vector v O Q\ntranslationtransform r v\n",
        "dilationtransform r Q -0.5\n",
    };
    const std::string figure = "coordinates O 0 0\ncoordinates Q 3 0\ncircle k O\nradius k 2\nparametric P k t\n";
    const char* const traced[] = {
        "midpoint M P Q\nlocus E M t\n",
        "line g\nincident P g\nperpendicular g OP\nenvelope E g t\n",
        "circle c P\nradius c 1\nenvelope E c t\n",
    };
    struct Row {
        std::string program;
        std::vector<std::string> settings;
    };
    std::vector<Row> rows;
    std::size_t sampled = 0;
    for (const char* map : maps)
        for (const char* curve : traced)
            for (bool nooptimize : {false, true})
                for (int seed : RowSeeds(sampled++, 3, 1)) {
                    std::vector<std::string> settings = {"xml", "lumbra_export_test", "seed=" + std::to_string(seed)};
                    if (nooptimize) settings.push_back("nooptimize");
                    rows.push_back({figure + curve + map + "transformcurve G r E\n", settings});
                }
    std::vector<std::vector<std::string>> runs(rows.size());
    ForEachInParallel(rows.size(), [&](std::size_t k) {
        const std::vector<std::string> first =
            JqFields(Lumbra(rows[k].settings, rows[k].program), {".errors", ".xml", ".lmb"});
        const std::vector<std::string> again = JqFields(Lumbra(rows[k].settings, first[2]), {".errors", ".xml"});
        runs[k] = {first[0], first[1], again[0], again[1], first[2]};
    });
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string settings;
        for (const std::string& s : rows[k].settings) settings += " " + s;
        SCOPED_TRACE(rows[k].program + settings);
        EXPECT_EQ(runs[k][0], "[]");
        EXPECT_EQ(runs[k][1].find(" id='G'"), std::string::npos) << runs[k][1];
        EXPECT_NE(runs[k][1].find(" id='E'"), std::string::npos) << runs[k][1];
        EXPECT_EQ(runs[k][2], "[]") << runs[k][4];
        EXPECT_EQ(ShownObjects(runs[k][1]), ShownObjects(runs[k][3])) << runs[k][4];
        const auto before = Points(runs[k][1]), after = Points(runs[k][3]);
        for (const auto& [id, place] : before) {
            ASSERT_TRUE(after.count(id)) << id << "\n" << runs[k][4];
            EXPECT_NEAR(after.at(id).first, place.first, 1e-9 * 5) << id;
            EXPECT_NEAR(after.at(id).second, place.second, 1e-9 * 5) << id;
        }
    }
}

// An image whose given place settles its map (a rotation's angle or centre, a dilation's factor
// or centre, a translation's vector, a mirror) stands at its place, and is written in the listing
// with its place as the program gave it: the listing, run again, makes the same points at the same
// places and no other, and the image's line is the program's. At seeds 1 to 3, plain and with
// nooptimize.
TEST(KeptOutputs, AnImagePlacedByItsCoordinatesIsListedAsGiven) {
    const struct Case {
        const char* program;
        const char* place;
    } cases[] = {
        {"coordinates O 0 0\ncoordinates A 2 0\nrotationtransform r O w\ntransformimage B r A\n"
         "coordinates B 1.2 1.6\n",
         "coordinates B 1.2 1.6"},
        {"coordinates O 0 0\ncoordinates A 1 1\ndilationtransform d O k\ntransformimage B d A\ncoordinates B 3 3\n",
         "coordinates B 3 3"},
        {"coordinates O 0 0\ncoordinates A 2 0\nrotationtransform r O w\ncoordinates P 3 0\ntransformimage B r A\n"
         "transformimage Q r P\ncoordinates B -1.2 1.6\n",
         "coordinates B -1.2 1.6"},
        {"line m\ncoordinates U 0 0\nincident U m\nslope m s\ncoordinates A 2 0\nreflectiontransform r m\n"
         "transformimage B r A\ncoordinates B 0 2\n",
         "coordinates B 0 2"},
        {"coordinates O 0 0\ncoordinates A 1 1\ndilationtransform d O k\ntransformimage B d A\n"
         "dilationtransform e O 2\ntransformimage C e B\ncoordinates C 6 6\n",
         "coordinates C 6 6"},
        {"coordinates O 0 0\ncoordinates A 2 0\nrotationtransform r O w\ntransformimage B r A\ncoordinates B 0 2\n",
         "coordinates B 0 2"},
        {"point O\ncoordinates A 2 0\nrotationtransform r O pi/2\ntransformimage B r A\ncoordinates B 0 4\n",
         "coordinates B 0 4"},
        {"point O\ncoordinates A 1 1\ndilationtransform d O 2\ntransformimage B d A\ncoordinates B 3 3\n",
         "coordinates B 3 3"},
        {"coordinates P 0 0\npoint Q\nvector v P Q\ncoordinates A 3 0\ntranslationtransform t v\n"
         "transformimage B t A\ncoordinates B 4 2\n",
         "coordinates B 4 2"},
        {"line m\ncoordinates A 2 0\nreflectiontransform r m\ntransformimage B r A\ncoordinates B 0 2\n",
         "coordinates B 0 2"},
        {"point U\npoint W\nsegment U W\ncoordinates A 2 0\nreflectiontransform r UW\ntransformimage B r A\n"
         "coordinates B 0 2\n",
         "coordinates B 0 2"},
        // Sketched mirror ends and a sketched centre: the sketches move to meet the image's place.
        {"point U sketch=(0.3,0.1)\npoint W sketch=(1,0.4)\nsegment U W\ncoordinates A 2 0\nreflectiontransform r UW\n"
         "transformimage B r A\ncoordinates B 0 2\n",
         "coordinates B 0 2"},
        {"point O sketch=(0.5,0.2)\ncoordinates A 2 0\nrotationtransform r O pi/3\ntransformimage B r A\n"
         "coordinates B 0 2\n",
         "coordinates B 0 2"},
        // One given end and one sketched: the mirror turns about the given end through more than
        // a right angle, which the search meets only keeping to the one direction the image moves.
        {"coordinates U -1.411 -1.099\npoint W sketch=(0.125,-1.144)\nsegment U W\ncoordinates A -0.964 0.741\n"
         "reflectiontransform r UW\ntransformimage B r A\ncoordinates B -3.251 -0.652\n",
         "coordinates B -3.251 -0.652"},
        {"coordinates U 1.997 -1.162\npoint W sketch=(-0.187,-0.02)\nsegment U W\ncoordinates A -1.093 1.849\n"
         "reflectiontransform r UW\ntransformimage B r A\ncoordinates B 5.008 -4.252\n",
         "coordinates B 5.008 -4.252"},
        {"coordinates O 0 0\ncoordinates A 2 0\nrotationtransform r O w\ntransformimage B r A\n"
         "rotationtransform q O pi/2\ntransformimage C q B\ncoordinates C -2 0\n",
         "coordinates C -2 0"},
        // The variables the places of the maps' points read: the ends of a vector, a centre, the
        // ends of a mirror, the point declared before its place or made by it.
        {"coordinates P 0 0\ncoordinates Q u 1\nvector v P Q\ncoordinates A 3 0\ntranslationtransform t v\n"
         "transformimage B t A\ncoordinates B 4 1\n",
         "coordinates B 4 1"},
        {"point P\npoint Q\ncoordinates P 2*u 0\ncoordinates Q 3 w\nvector v P Q\ncoordinates A 3 0\n"
         "translationtransform t v\ntransformimage B t A\ncoordinates B 4 2\n",
         "coordinates B 4 2"},
        {"coordinates O u 0\ncoordinates A 2 0\nrotationtransform r O pi/2\ntransformimage B r A\n"
         "coordinates B 1 1\n",
         "coordinates B 1 1"},
        {"point O\ncoordinates O u 0\ncoordinates A 2 0\ndilationtransform d O 2\ntransformimage B d A\n"
         "coordinates B 3 0\n",
         "coordinates B 3 0"},
        {"coordinates U u 0\ncoordinates W u 1\nsegment U W\ncoordinates A 2 0\nreflectiontransform r UW\n"
         "transformimage B r A\ncoordinates B 0 0\n",
         "coordinates B 0 0"},
        // A mirror line whose equation reads the variable; then an image made after the place.
        {"line m\ncoefficients m 1 0 -c\ncoordinates A 2 0\nreflectiontransform r m\ntransformimage B r A\n"
         "coordinates B 0 0\n",
         "coordinates B 0 0"},
        {"line m\ncoefficients m 1 0 -c\ncoordinates O 2 0\nreflectiontransform r m\ntransformimage B r O\n"
         "coordinates B 0 0\nrotationtransform q B pi/2\ncoordinates A 1 0\ntransformimage C q A\n",
         "coordinates B 0 0"},
    };
    struct Row {
        const Case* c;
        std::vector<std::string> settings;
    };
    std::vector<Row> rows;
    for (const Case& c : cases)
        for (bool nooptimize : {false, true})
            for (int seed : {1, 2, 3}) {
                std::vector<std::string> settings = {"xml", "lumbra_export_test", "seed=" + std::to_string(seed)};
                if (nooptimize) settings.push_back("nooptimize");
                rows.push_back({&c, settings});
            }
    std::vector<std::vector<std::string>> runs(rows.size());
    ForEachInParallel(rows.size(), [&](std::size_t k) {
        const std::vector<std::string> first =
            JqFields(Lumbra(rows[k].settings, rows[k].c->program), {".errors", ".xml", ".lmb"});
        const std::vector<std::string> again = JqFields(Lumbra(rows[k].settings, first[2]), {".errors", ".xml"});
        runs[k] = {first[0], first[1], again[0], again[1], first[2]};
    });
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string settings;
        for (const std::string& s : rows[k].settings) settings += " " + s;
        SCOPED_TRACE(rows[k].c->program + settings);
        EXPECT_EQ(runs[k][0], "[]");
        EXPECT_EQ(runs[k][2], "[]") << runs[k][4];
        const std::vector<std::string> lines = Lines(runs[k][4]);
        EXPECT_NE(std::find(lines.begin(), lines.end(), rows[k].c->place), lines.end()) << runs[k][4];
        const auto before = Points(runs[k][1]), after = Points(runs[k][3]);
        // The place: "coordinates" and the image's name and its two numbers.
        std::istringstream place(rows[k].c->place);
        std::string word, image;
        double x = 0, y = 0;
        place >> word >> image >> x >> y;
        ASSERT_TRUE(before.count(image)) << runs[k][1];
        EXPECT_NEAR(before.at(image).first, x, 1e-9 * 5) << runs[k][1];
        EXPECT_NEAR(before.at(image).second, y, 1e-9 * 5) << runs[k][1];
        std::set<std::string> ids_before, ids_after;
        for (const auto& [id, at] : before) ids_before.insert(id);
        for (const auto& [id, at] : after) ids_after.insert(id);
        EXPECT_EQ(ids_before, ids_after) << runs[k][4];
        for (const auto& [id, at] : before) {
            if (!after.count(id)) continue;
            EXPECT_NEAR(after.at(id).first, at.first, 1e-9 * 5) << id << "\n" << runs[k][4];
            EXPECT_NEAR(after.at(id).second, at.second, 1e-9 * 5) << id << "\n" << runs[k][4];
        }
    }
}

// TI-Nspire has no reader here: its members are read by the names of its own reference, each
// put for the Python function of the same meaning, and a name the reference does not have
// fails the read. Its sign of 0 is the pair +1 and -1, which reads as no number; the sign at 0
// is 1. The value a stays a name in every member.
TEST(KeptOutputs, TiNspireWritesTheFunctionsByItsOwnNames) {
    if (!Executable("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    const MeasuredValue measures[] = {
        {"ceil(a)", 3},
        {"floor(-a)", -3},
        {"signum(a-3)", -1},
        {"ceil(a)+floor(a)*signum(3-a)", 5},
        {"abs(floor(a-5))+sqrt(ceil(a)+1)", 5},
        {"signum(a-2.5)", 1},
        {"signum(2.5-a)*3+signum(a)", 4},
        {"abs(a-2.5)+signum(5-2*a)", 1},
    };
    std::string program = "value a 2.5\n";
    for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
    const std::string answer = Lumbra({"equationformats=nspire", "seed=1"}, program);
    ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
    const std::vector<std::string> members = Members(answer, "nspire");
    ASSERT_EQ(members.size(), std::size(measures));
    const char* const reader = R"PY(
import math, re, sys
names = {'ceiling': 'math.ceil', 'floor': 'math.floor', 'sign': '_sign', 'abs': 'abs', 'sqrt': 'math.sqrt',
         'ln': 'math.log', 'sin': 'math.sin', 'cos': 'math.cos', 'tan': 'math.tan', 'when': '_when', 'a': 'a'}
def _sign(v):
    return float((v > 0) - (v < 0)) if v != 0 else float('nan')
def _when(condition, yes, no):
    return yes if condition else no
for member in sys.stdin.read().split('\x01'):
    text = re.sub(r'[A-Za-z_][A-Za-z_0-9]*', lambda m: names.get(m.group(0), 'unknown_' + m.group(0)), member)
    try:
        print(repr(float(eval(text.replace('^', '**'), dict(math=math, abs=abs, _sign=_sign, _when=_when, a=2.5)))))
    except NameError as e:
        print('nan', e)
)PY";
    std::string joined;
    for (const std::string& member : members) joined += (joined.empty() ? "" : "\x01") + member;
    const ProcessResult read = RunProcess("/usr/bin/python3", {"-c", reader}, joined);
    const std::vector<double> got = Numbers(read.out);
    ASSERT_EQ(got.size(), std::size(measures)) << read.out << read.err;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(Near(got[i], measures[i].value))
            << measures[i].expression << " as " << members[i] << ": " << Lines(read.out)[i];
}

// The sign of 0 is 1 in the run, and in every notation its reader reads: the readers of the
// algebra systems and languages are given the value a (2.5) for its name, and a sign of 0 a
// system leaves undefined reads as no number.
TEST(KeptOutputs, EveryReaderGivesTheSignOfZeroAsTheRunDoes) {
    const MeasuredValue measures[] = {
        {"signum(a-2.5)", 1},
        {"signum(2.5-a)*3+signum(a)", 4},
        {"abs(a-2.5)+signum(5-2*a)", 1},
        {"signum(a-3)*2", -2},
    };
    std::string program = "value a 2.5\n";
    for (const MeasuredValue& m : measures) program += std::string("measure ") + m.expression + "\n";
    const std::string answer = Lumbra({"equationformats=" + ReadNotationFormats("tex"), "seed=1"}, program);
    ASSERT_EQ(Jq(answer, ".errors | length"), "0") << Jq(answer, ".errors");
    const std::vector<std::string> own = Members(answer, "valueRealAsTex");
    ASSERT_EQ(own.size(), std::size(measures));
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE(Near(std::strtod(own[i].c_str(), nullptr), measures[i].value)) << measures[i].expression;
    const std::regex name("\\ba\\b");
    for (const char* notation : kReadNotations) {
        SCOPED_TRACE(notation);
        std::vector<std::string> members = Members(answer, notation);
        for (std::string& member : members) member = std::regex_replace(member, name, "(2.5)");
        std::string log;
        const std::vector<double> got = ReadBack(notation, members, log);
        if (got.empty() && log.empty()) continue; // the reader is not installed
        ASSERT_EQ(got.size(), std::size(measures)) << log;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], measures[i].value))
                << measures[i].expression << " as " << members[i] << ": " << Number(got[i]);
    }
}

#endif
