// The example figures written as Lua scripts and run by the test host: the
// scripts compile, run every control without error, and draw the points
// where the solved figure has them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "mechanics/MechanicsEngine.h"

namespace {

// Asks the shell where the program is through command -v, which searches PATH. An empty result
// means it was not found.
std::string Installed(char const* program) {
    ProcessResult r = RunProcess("/bin/sh", {"-c", std::string("command -v ") + program}, "");
    if (r.exitStatus != 0) return std::string();
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.out;
}

std::string WriteFile(std::string const& name, std::string const& text) {
    std::string dir = LUMBRA_TEST_TMPDIR;
    std::filesystem::create_directories(dir);
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's scripts.
    std::string path = dir + "/" + std::to_string(getpid()) + "_" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // luac or lua opens the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Point2 {
    double x, y;
};

// A program solved as the command line solves it, its points as the xml
// output gives them, and its applet written as a Lua script.
struct Solved {
    std::string lua;
    std::vector<Point2> points;
    // Keyed by the id attribute of the xml, not by its name attribute.
    std::map<std::string, Point2> named;
    std::string errors;
};

// Works in this process, without the executable. The errors, the xml and the Lua script all come
// from the same handler after one WrapUp, so the points and the script describe the same solution.
Solved Solve(std::string const& program) {
    CommandHandler handler;
    CommandParser parser;
    handler.registerCommands(parser);
    std::istringstream in(program);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) handler.dispatch(number, line, parser.parseLine(line));
    std::vector<std::string> formats;
    handler.WrapUp(1, 1, 180, formats, false, 100, false);
    Solved solved;
    solved.errors = toUTF8(handler.CollectErrorJson());
    std::string const xml = toUTF8(handler.GenerateXML());
    // Matches only when the four attributes stand in this order and in single quotes. If nothing
    // matched, points would stay empty and the distance check in the test would fail at infinity.
    std::regex const point("<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), point), end; it != end; ++it) {
        solved.points.push_back({std::stod((*it)[2]), std::stod((*it)[3])});
        solved.named[(*it)[1]] = solved.points.back();
    }
    GeometryEngineNameBasedInterface& nbi = handler.GetNameBasedInterface();
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    // The mechanics pointer may be null, so it is tested before use. A figure is simulated only if
    // it has at least one free acceleration.
    bool const simulate = mechanics && mechanics->CountFreeAccelerations() > 0;
    AppCreationVisitor visitor(&handler.GetEngine(), mechanics, nbi.PropertyCallback(), 0, simulate, -10.0, 10.0);
    visitor.CreateModel();
    solved.lua = toUTF8(handler.GetEngine().GenerateLua(visitor.Model(), CEString("app"), false));
    return solved;
}

std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "phase call n1 n2 ..." lines of the host, per script.
struct Call {
    // A line "init drawPoint 1.5 2 1" gives phase init, name drawPoint and numbers 1.5, 2 and 1.
    std::string phase, name;
    std::vector<double> numbers;
};

// A "script" line opens a group, and the lines after it belong to that script until the next such
// line. The keys are the paths as the host prints them, and the test looks them up by the paths it
// passed to the host.
std::map<std::string, std::vector<Call>> ParseHost(std::string const& out) {
    std::map<std::string, std::vector<Call>> calls;
    std::istringstream in(out);
    std::string line, script;
    while (std::getline(in, line)) {
        if (line.rfind("script ", 0) == 0) {
            script = line.substr(7);
            continue;
        }
        std::istringstream words(line);
        Call call;
        words >> call.phase >> call.name;
        // strtod gives 0 for a word that is no number, so a text argument still takes up a place
        // and the numbers after it keep their positions.
        for (std::string word; words >> word;) call.numbers.push_back(std::strtod(word.c_str(), nullptr));
        calls[script].push_back(call);
    }
    return calls;
}

std::string const kHost = std::string(LUMBRA_SOURCE_DIR) + "/tests/app/lua/host.lua";

TEST(LuaAppExamples, ScriptsCompileRunAndDrawTheSolvedPoints) {
    std::string const lua = Installed("lua5.4"), luac = Installed("luac5.4");
    if (lua.empty() || luac.empty()) GTEST_SKIP() << "lua5.4 is not installed";
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        std::string const name = entry.path().filename().string();
        if (name.rfind("app_", 0) == 0 && entry.path().extension() == ".lmb") names.push_back(name);
    }
    // The directory iterator promises no order. Sorting makes the order of the runs repeatable.
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    std::map<std::string, Solved> solved;
    std::vector<std::string> paths;
    for (std::string const& name : names) {
        Solved s = Solve(ReadFile(std::string(LUMBRA_SOURCE_DIR) + "/examples/" + name));
        std::string const path = WriteFile(name + ".lua", s.lua);
        // With -p luac only parses the script and writes no output file.
        ProcessResult compiled = RunProcess(luac, {"-p", path}, "", false, 60);
        EXPECT_EQ(compiled.exitStatus, 0) << name << "\n" << compiled.err << s.lua;
        // The script text is moved away here, so the check above has to come first.
        solved[path] = std::move(s);
        // Filled in the order of names, so an index into one list is valid in the other. The
        // lookup of the circle example below relies on this.
        paths.push_back(path);
    }
    std::vector<std::string> arguments{kHost};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    // One lua process runs all the scripts, so the limit of 300 seconds covers them together.
    ProcessResult run = RunProcess(lua, arguments, "", false, 300);
    EXPECT_EQ(run.exitStatus, 0) << run.out.substr(0, 4000) << run.err;
    auto calls = ParseHost(run.out);
    for (std::string const& path : paths) {
        Solved const& s = solved[path];
        int drawn = 0;
        for (Call const& call : calls[path]) {
            EXPECT_NE(call.phase, "error") << path << "\n" << s.lua;
            if (call.phase != "init" || call.name != "drawPoint") continue;
            ++drawn;
            // Every point the script draws after init is a point of the solved figure.
            double best = INFINITY;
            // Keeps the distance to the nearest solved point. It stays infinite, and the check
            // fails, when the figure has none.
            for (Point2 const& p : s.points)
                best = std::min(best, std::hypot(p.x - call.numbers[0], p.y - call.numbers[1]));
            EXPECT_LT(best, 1e-9) << path << " draws a point at " << call.numbers[0] << ", " << call.numbers[1];
            EXPECT_EQ(call.numbers[2], 1.0);
        }
        // Without this a script that draws no point would pass the loop unchecked.
        EXPECT_GT(drawn, 0) << path << "\n" << s.lua;
    }

    // The point dragged round the circle lands on the circle, towards the
    // dragged position, where a figure solved with that angle has it.
    std::string const circle_path = paths[std::find(names.begin(), names.end(), "app_drag_circle.lmb") - names.begin()];
    std::vector<Call> const& circle_calls = calls[circle_path];
    Call const* target = nullptr;
    Call const* ring = nullptr;
    // Later calls overwrite earlier ones, so the last target and the last circle of the onMove1
    // phase are kept.
    for (Call const& call : circle_calls)
        if (call.phase == "onMove1" && call.name == "target") target = &call;
        else if (call.phase == "onMove1" && call.name == "drawCircle") ring = &call;
    // Ends the test before either pointer is dereferenced.
    ASSERT_TRUE(target && ring) << solved[circle_path].lua;
    double const cx = ring->numbers[0], cy = ring->numbers[1], r = ring->numbers[2];
    // Projects the target onto the circle along the ray from the centre. With centre (0, 0),
    // radius 2 and target (3, 3) the angle is pi/4 and the expected point is about (1.414, 1.414).
    double const angle = std::atan2(target->numbers[1] - cy, target->numbers[0] - cx);
    Point2 const expected{cx + r * std::cos(angle), cy + r * std::sin(angle)};
    bool found = false;
    for (Call const& call : circle_calls)
        if (call.phase == "onMove1" && call.name == "drawPoint")
            found = found || std::hypot(call.numbers[0] - expected.x, call.numbers[1] - expected.y) < 1e-9;
    EXPECT_TRUE(found) << "no point at " << expected.x << ", " << expected.y;

    std::string program = ReadFile(std::string(LUMBRA_SOURCE_DIR) + "/examples/app_drag_circle.lmb");
    char value[64];
    // Seventeen significant digits carry a double through text unchanged. atan2 can be negative,
    // so such an angle is moved up by one turn: -1.5 is written as about 4.783.
    std::snprintf(value, sizeof value, "value t %.17g\n", angle < 0 ? angle + 2 * M_PI : angle);
    // The value line goes in front of the first "parametric". If that word were absent, insert
    // would throw std::out_of_range and the test would fail.
    program.insert(program.find("parametric"), value);
    // The solver places the circle anew; P sits on it at the dragged angle.
    Solved again = Solve(program);
    Point2 const o = again.named["O"], p = again.named["P"], q = again.named["O_r"];
    EXPECT_NEAR(std::hypot(p.x - o.x, p.y - o.y), std::hypot(q.x - o.x, q.y - o.y), 1e-9) << again.errors;
    // The two angles may differ by whole turns. remainder folds the difference into -pi to pi, so
    // 0 and 2 pi count as equal.
    EXPECT_NEAR(std::remainder(std::atan2(p.y - o.y, p.x - o.x) - angle, 2 * M_PI), 0.0, 1e-9) << again.errors;
}

} // namespace
