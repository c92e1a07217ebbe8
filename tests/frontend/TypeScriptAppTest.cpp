// The example figures written as TypeScript applets: the TypeScript
// compiler accepts every module against the host's declarations in one run,
// and node, on a recording host, draws the points the solver placed.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandWordsSession.h"
#include "ProcessRunner.h"
#include "engine/GeometryEngineNameBasedInterface.h"

namespace {

std::string const kSource = LUMBRA_SOURCE_DIR;

std::string Which(std::string const& program) {
    ProcessResult r = RunProcess("/bin/sh", {"-c", "command -v " + program}, "");
    if (r.exitStatus != 0) return std::string();
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.out;
}

// The compiler installed for the script tests, else one on the path.
std::string TypeScriptCompiler() {
    std::string const local = kSource + "/tests/node_modules/.bin/tsc";
    if (access(local.c_str(), X_OK) == 0) return local;
    return Which("tsc");
}

std::vector<std::string> AppExamples() {
    std::vector<std::string> names;
    if (DIR* dir = opendir((kSource + "/examples").c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.rfind("app_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".lmb")
                names.push_back(name.substr(0, name.size() - 4));
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    names.push_back("pendulum");
    return names;
}

struct Figure {
    std::string typescript;
    // The solved points of the program's XML.
    std::vector<std::pair<double, double>> points;
};

// Runs the program as the command line does, with a fixed seed, and writes
// the solved figure's applet.
Figure Solve(std::string const& name) {
    std::ifstream in(kSource + "/examples/" + name + ".lmb");
    std::stringstream program;
    program << in.rdbuf();
    WordSession session;
    std::string line;
    while (std::getline(program, line)) session.Run(line);
    std::vector<std::string> formats;
    std::string const result = toUTF8(session.handler.WrapUp(1, 7, 180, formats, false, 100, false));
    Figure figure;
    std::regex point(R"(<point id='[^']*' name='[^']*' x='([^']*)' y='([^']*)')");
    for (std::sregex_iterator it(result.begin(), result.end(), point), end; it != end; ++it)
        figure.points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    figure.typescript =
        toUTF8(session.handler.GetNameBasedInterface().CreateTypeScriptApp(0, CEString(("Ex " + name).c_str())));
    return figure;
}

TEST(TypeScriptApp, ExamplesCompileAndDrawTheSolvedPoints) {
    std::string const tsc = TypeScriptCompiler();
    std::string const node = Which("node");
    if (tsc.empty() || node.empty()) GTEST_SKIP() << "tsc or node is not installed";

    std::string const dir = std::string(LUMBRA_TEST_TMPDIR) + "/typescript_" + std::to_string(getpid());
    RunProcess("/bin/mkdir", {"-p", dir + "/out"}, "");
    std::map<std::string, Figure> figures;
    // The default checks: the sections' parameters carry no types and the
    // controls' page code assigns numbers to fields that start as null.
    std::vector<std::string> args = {
        "--target",        "es2020",   "--module",   "commonjs",
        "--noEmitOnError", "--outDir", dir + "/out", kSource + "/tests/frontend/typescript/host.d.ts"};
    for (std::string const& name : AppExamples()) {
        Figure figure = Solve(name);
        ASSERT_NE(figure.typescript.find("export class Ex"), std::string::npos) << name;
        std::ofstream(dir + "/" + name + ".ts", std::ios::binary) << figure.typescript;
        args.push_back(dir + "/" + name + ".ts");
        figures[name] = std::move(figure);
    }
    ProcessResult compiled = RunProcess(tsc, args, "", false, 300);
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.out << compiled.err;

    std::vector<std::string> scripts = {kSource + "/tests/frontend/typescript/run.js"};
    for (auto const& [name, figure] : figures) scripts.push_back(dir + "/out/" + name + ".js");
    ProcessResult ran = RunProcess(node, scripts, "", false, 120);
    ASSERT_EQ(ran.exitStatus, 0) << ran.out << ran.err;

    std::map<std::string, std::map<std::string, int>> drawn;
    std::istringstream lines(ran.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, kind;
        double x = 0, y = 0;
        fields >> name >> kind;
        ASSERT_TRUE(figures.count(name)) << line;
        if (kind == "pageerror") {
            // Only the page code of output displays reaches for the page's elements.
            EXPECT_NE(figures[name].typescript.find("UIOUT"), std::string::npos) << line;
            continue;
        }
        fields >> x >> y;
        ++drawn[name][kind];
        // Every point drawn, in the plane and in the scene, is one the solver placed.
        bool placed = false;
        for (auto const& [px, py] : figures[name].points)
            placed = placed || (std::fabs(px - x) < 1e-9 && std::fabs(py - y) < 1e-9);
        EXPECT_TRUE(placed) << line;
    }
    for (auto const& [name, figure] : figures) {
        if (figure.points.empty()) continue;
        EXPECT_GT(drawn[name]["2d"], 0) << name << "\n" << figure.typescript;
        EXPECT_EQ(drawn[name]["2d"], drawn[name]["3d"]) << name;
    }
}

} // namespace
