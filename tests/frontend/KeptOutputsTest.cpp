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

std::string TmpPath(const std::string& name) { return std::string(LUMBRA_TEST_TMPDIR) + "/" + name; }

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
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 text += definitions;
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
        {"python",
         {"/usr/bin/python3"},
         [=](const std::vector<std::string>& members) {
             std::string text = "import math\n", body;
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, indented);
                 text += definitions;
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
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, brace);
                 text += definitions;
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
             for (const std::string& m : members) {
                 const auto [definitions, expression] = SplitMember(m, end);
                 text += definitions;
                 body += "print(string.format('%.17g', " + expression + "))\n";
             }
             return text + body;
         },
         [](const std::string& file) { return RunProcess("/usr/bin/lua5.4", {file}, ""); },
         ".lua"},
        {"matlab",
         {"/usr/bin/octave"},
         [](const std::vector<std::string>& members) {
             // Generated functions are not closed, so each goes to a function file of its
             // own name beside the script; the lines before them and the closing
             // expression go to the script, which starts with a statement.
             std::string text = "1;\n";
             const std::regex header("^function .*= *([A-Za-z_][A-Za-z0-9_]*) *\\(");
             for (const std::string& m : members) {
                 std::vector<std::string> lines = Lines(m);
                 while (!lines.empty() && lines.back().empty()) lines.pop_back();
                 if (lines.empty()) continue;
                 std::string function, file;
                 for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                     std::smatch match;
                     if (std::regex_search(lines[i], match, header)) {
                         if (!file.empty()) std::ofstream(TmpPath("matlab/" + file + ".m")) << function;
                         file = match[1];
                         function.clear();
                     }
                     (file.empty() ? text : function) += lines[i] + "\n";
                 }
                 if (!file.empty()) std::ofstream(TmpPath("matlab/" + file + ".m")) << function;
                 text += "printf('%.17g\\n', " + lines.back() + ");\n";
             }
             return text;
         },
         [](const std::string& file) {
             return RunProcess("/usr/bin/octave",
                               {"--no-gui", "--quiet", "--no-init-file", "--path", TmpPath("matlab"), file}, "", false,
                               300);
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
             return RunProcess("/usr/bin/maxima", {"--very-quiet", "--batch=" + file}, "", false, 300);
         },
         ".mac"},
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

// The measures with every notation of the run, as jq gives them: one member per line.
std::vector<std::string> Members(const std::string& answer, const std::string& notation) {
    std::vector<std::string> members;
    const std::string joined = Jq(answer, "[.equations[]." + notation + "] | join(\"\\u0001\")");
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t stop = joined.find('\x01', start);
        if (stop == std::string::npos) stop = joined.size();
        members.push_back(joined.substr(start, stop - start));
        start = stop + 1;
    }
    return members;
}

// The values the reader of the notation prints for the members; empty when the reader is
// not installed. What the reader wrote is kept in log.
std::vector<double> ReadBack(const char* notation, const std::vector<std::string>& members, std::string& log) {
    for (const Reader& reader : Readers()) {
        if (std::string(reader.notation) != notation) continue;
        for (const char* tool : reader.tools)
            if (!Executable(tool)) return {};
        std::filesystem::create_directories(TmpPath("matlab"));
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
    if (got.empty() && !Executable("/usr/bin/python3")) return;
    ASSERT_EQ(got.size(), want.size()) << log;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(Near(got[i], want[i])) << members[i] << ": " << Number(got[i]) << " for " << Number(want[i]);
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
        {"7: Matlab declares a function as C does, and octave runs it",
         [] {
             const std::string answer =
                 Lumbra({"equationformats=matlab,c", "seed=1"}, "definefunction g x \"x^2/4\"\nmeasure g(6)+1\n");
             const std::string matlab = Members(answer, "matlab").at(0);
             EXPECT_NE(matlab.find("double g(double);"), std::string::npos) << matlab;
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

// One run's outputs describe one figure: the "dxf" and "xml" drawings are the same whether
// or not the animated "svg" and the "app" page were made in the same run.
TEST(KeptOutputs, DrawingsDoNotDependOnTheOtherOutputs) {
    for (const auto& [name, program] : Examples()) {
        SCOPED_TRACE(name);
        const std::string alone = Lumbra({"dxf", "xml", "seed=3"}, program);
        const std::string with = Lumbra({"dxf", "xml", "svg", "app", "seed=3"}, program);
        EXPECT_EQ(Jq(with, ".dxf"), Jq(alone, ".dxf"));
        EXPECT_EQ(Jq(with, ".xml"), Jq(alone, ".xml"));
    }
}

#endif
