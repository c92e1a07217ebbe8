// Function graphs, polar functions and parametric curves solved by whole runs:
// the example's "xml", "svg" and "dxf" carry the graph, the documents read back with
// xmllint and rsvg-convert, and every point of each drawn path lies on its curve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

namespace {

std::string RunLumbra(const std::string& program, const std::vector<std::string>& formats) {
    std::vector<std::string> args = formats;
    args.push_back("seed=3");
    ProcessResult r = RunProcess(LUMBRA_BIN, args, program, false, 120);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return r.out;
}

// A JSON string field of the run, decoded by jq.
std::string Field(const std::string& json, const std::string& field) {
    ProcessResult r = RunProcess("/bin/sh", {"-c", "jq -r '." + field + "'"}, json);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return r.out;
}

// The program's path, or "" when it is not installed.
std::string Which(const char* program) {
    ProcessResult r = RunProcess("/bin/sh", {"-c", std::string("command -v ") + program}, "");
    if (r.exitStatus != 0) return std::string();
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.out;
}

// The coordinates of the path with the id, as (x, y) pairs in world units.
std::vector<std::pair<double, double>> PathPoints(const std::string& svg, const std::string& id) {
    std::vector<std::pair<double, double>> points;
    const std::string key = "<path id='" + id + "' d='";
    const auto at = svg.find(key);
    if (at == std::string::npos) return points;
    const auto end = svg.find('\'', at + key.size());
    std::istringstream d(svg.substr(at + key.size(), end - at - key.size()));
    std::string word;
    std::vector<double> numbers;
    while (d >> word)
        if (word != "M" && word != "C" && word != "L") numbers.push_back(std::strtod(word.c_str(), nullptr));
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) points.emplace_back(numbers[i], numbers[i + 1]);
    return points;
}

std::string Example(const char* name) {
    std::ifstream file(std::string(LUMBRA_SOURCE_DIR) + "/examples/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(FunctionProcess, TheExampleCarriesItsGraphInBothDocuments) {
    const std::string xmllint = Which("xmllint"), rsvg = Which("rsvg-convert");
    if (Which("jq").empty() || xmllint.empty() || rsvg.empty())
        GTEST_SKIP() << "jq, xmllint or rsvg-convert not installed";
    const std::string program = Example("app_function.lmb");
    ASSERT_FALSE(program.empty());
    const std::string out = RunLumbra(program, {"svg", "xml"});
    EXPECT_EQ(Field(out, "errors|length"), "0\n") << out;
    const std::string xml = Field(out, "xml"), svg = Field(out, "svg");
    EXPECT_NE(xml.find("<function id='f' type='0'>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("as_string='x^2/4-1'"), std::string::npos) << xml;

    // The path runs from x = -3 to 3 along y = x^2/4 - 1.
    const auto points = PathPoints(svg, "f");
    ASSERT_GT(points.size(), 20u) << svg;
    double low = 1e9, high = -1e9;
    for (const auto& [x, y] : points) {
        EXPECT_NEAR(y, x * x / 4 - 1, 1e-6) << x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_NEAR(low, -3, 1e-9);
    EXPECT_NEAR(high, 3, 1e-9);

    const std::string base = std::string(LUMBRA_TEST_TMPDIR) + "/app_function";
    std::ofstream(base + ".xml", std::ios::binary) << xml;
    std::ofstream(base + ".svg", std::ios::binary) << svg;
    ProcessResult lint = RunProcess(xmllint, {"--noout", base + ".xml", base + ".svg"}, "");
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
    ProcessResult render = RunProcess(rsvg, {"-o", base + ".png", base + ".svg"}, "");
    EXPECT_EQ(render.exitStatus, 0) << render.err;
}

TEST(FunctionProcess, EachCurveCommandIsSolvedAndDrawnOnItsCurve) {
    if (Which("jq").empty()) GTEST_SKIP() << "jq not installed";
    struct Case {
        const char *line, *id;
        std::function<double(double, double)> residual; // zero on the curve
    };
    const Case cases[] = {
        {"function g sin(x) -2 2", "g", [](double x, double y) { return y - std::sin(x); }},
        // r = 1 + cos(theta): r^2 = r + x.
        {"polarfunction r 1+cos(theta)", "r", [](double x, double y) { return x * x + y * y - std::hypot(x, y) - x; }},
        {"parametriccurve c 2*cos(t) 3*sin(t) 0 6.2831853", "c",
         [](double x, double y) { return x * x / 4 + y * y / 9 - 1; }},
    };
    std::string program;
    for (const Case& c : cases) program += std::string(c.line) + "\n";
    const std::string out = RunLumbra(program, {"svg", "xml"});
    EXPECT_EQ(Field(out, "errors|length"), "0\n") << out;
    const std::string svg = Field(out, "svg"), xml = Field(out, "xml");
    for (const Case& c : cases) {
        EXPECT_NE(xml.find(std::string("<function id='") + c.id + "'"), std::string::npos) << c.id;
        const auto points = PathPoints(svg, c.id);
        EXPECT_GT(points.size(), 20u) << c.id;
        for (const auto& [x, y] : points) EXPECT_NEAR(c.residual(x, y), 0, 1e-6) << c.id << " at " << x << "," << y;
    }

    // An expression that does not parse is reported; the other curve still draws.
    const std::string bad = RunLumbra("function h x+*\nfunction k x/2\n", {"svg"});
    EXPECT_NE(Field(bad, "errors|length"), "0\n") << bad;
    EXPECT_GT(PathPoints(Field(bad, "svg"), "k").size(), 2u) << bad;
}

// The "dxf" drawing carries the graph as one polyline that ezdxf reads back,
// every vertex on y = x^2/4 - 1 from x = -3 to 3.
TEST(FunctionProcess, TheExampleGraphIsAPolylineOfTheDrawing) {
    if (Which("jq").empty() || RunProcess("/usr/bin/python3", {"-c", "import ezdxf"}, "").exitStatus != 0)
        GTEST_SKIP() << "jq or python3-ezdxf not installed";
    const std::string dxf = Field(RunLumbra(Example("app_function.lmb"), {"dxf"}), "dxf");
    constexpr char const* kReader = R"PY(
import io, sys, ezdxf
doc = ezdxf.read(io.StringIO(sys.stdin.read()))
lines = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE"]
points = [p[:2] for e in lines for p in e.get_points()]
bad = [p for p in points if abs(p[1] - (p[0] * p[0] / 4 - 1)) > 1e-6]
xs = [p[0] for p in points]
print(len(lines), len(points) > 20, len(bad), round(min(xs), 6), round(max(xs), 6))
)PY";
    ProcessResult r = RunProcess("/usr/bin/python3", {"-c", kReader}, dxf, false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "1 True 0 -3.0 3.0\n") << dxf.substr(0, 2000);
}
