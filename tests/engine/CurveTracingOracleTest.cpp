// The traced pieces of graphs and parametric curves checked against an
// independent dense sampling in python3: every sampled point inside the view
// lies within 1.5 pixels of the polyline, except next to a gap the walker left
// (a pole or a domain end) or at the very border of the view, where a chord
// lying just outside is rightly not drawn.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/Graph.h"
#include "numeric/SymScalarFunction.h"

namespace {

// Each table entry is parsed into engine functions and drawn at two pixel sizes into a recording
// draw target, which keeps the pieces as text instead of painting them. The text of all traces
// collects in one input stream, and a single python process reads it after the last trace. The
// checker evaluates the same formula strings with numpy, so a formula has to mean the same to the
// engine's parser and, once ^ becomes **, to python. The verdict is the checker's printed output;
// its exit status tells only whether the script ran through.
constexpr char const* kPython = "/usr/bin/python3";

// Reads blocks "curve|name|kind|x|y|t0|t1|xmin|ymin|xmax|ymax|pixel|least|count"
// followed by count pieces "x1 y1 x2 y2 t1 t2"; prints one line per failing
// curve and "checked" when every curve passed.
constexpr char const* kChecker = R"PY(
import sys
import numpy as np
np.seterr(all="ignore")
names = {n: getattr(np, n) for n in ("sin", "cos", "tan", "sqrt", "exp", "log")}
def values(text, var, t):
    v = eval(text.replace("^", "**"), dict(names, **{var: t}))
    return np.broadcast_to(np.asarray(v, dtype=float), t.shape)
lines = sys.stdin.read().split("\n")
i = 0
failed = 0
while i < len(lines):
    if not lines[i].startswith("curve|"):
        i += 1
        continue
    f = lines[i].split("|")
    name, kind, xs, ys = f[1], f[2], f[3], f[4]
    t0, t1, xmin, ymin, xmax, ymax, pixel, least = map(float, f[5:13])
    n = int(f[13])
    p = np.array([[float(v) for v in l.split()] for l in lines[i + 1:i + 1 + n]]).reshape(-1, 6)
    i += 1 + n
    t = np.linspace(t0, t1, 100000)
    if kind == "f":
        x, y = t, values(ys, "x", t)
    else:
        x, y = values(xs, "t", t), values(ys, "t", t)
    inside = np.isfinite(x) & np.isfinite(y) & (x >= xmin) & (x <= xmax) & (y >= ymin) & (y <= ymax)
    lo, hi = np.minimum(p[:, 4], p[:, 5]), np.maximum(p[:, 4], p[:, 5])
    order = np.argsort(lo, kind="stable")
    p, lo, hi = p[order], lo[order], hi[order]
    dist = np.full(t.shape, np.inf)
    if n:
        k = np.searchsorted(lo, t, side="right") - 1
        for off in (-1, 0, 1):
            j = np.clip(k + off, 0, n - 1)
            ax, ay, bx, by = p[j, 0], p[j, 1], p[j, 2], p[j, 3]
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy
            s = np.where(ll > 0, ((x - ax) * dx + (y - ay) * dy) / np.where(ll > 0, ll, 1), 0)
            s = np.clip(s, 0, 1)
            d = np.hypot(x - (ax + s * dx), y - (ay + s * dy))
            dist = np.fmin(dist, np.where(np.isfinite(d), d, np.inf))
    ends = [t0, t1]
    if n:
        ends += [lo[0], hi[-1]]
        joins = np.maximum.accumulate(hi)
        apart = np.nonzero(lo[1:] > joins[:-1] + 1e-12 * max(1.0, abs(t1 - t0)))[0]
        ends += list(joins[apart]) + list(lo[apart + 1])
    ends = np.sort(np.array(ends))
    at = np.clip(np.searchsorted(ends, t), 1, len(ends) - 1)
    near_gap = np.minimum(np.abs(t - ends[at - 1]), np.abs(t - ends[at])) <= least * (1 + 1e-9)
    tol = 1.5 * pixel
    border = (x < xmin + tol) | (x > xmax - tol) | (y < ymin + tol) | (y > ymax - tol)
    bad = inside & (dist > tol) & ~near_gap & ~border
    if bad.any() or not inside.any():
        failed += 1
        w = np.nonzero(bad)[0][:3]
        print(name, "pixel", pixel, "inside", int(inside.sum()), "bad", int(bad.sum()), "at t", list(t[w]),
              "distance in pixels", list(dist[w] / pixel))
if failed == 0:
    print("checked")
)PY";

struct Case {
    // Written into a header split at '|', so neither the name nor a formula may contain that
    // character or a line break.
    char const* name;
    bool function; // y = f(x) over x, else (x(t), y(t)) over t
    char const* x; // unused for a function
    // Uses the variable x for a function and t for a curve. The checker knows just sin, cos, tan,
    // sqrt, exp and log; another function name needs an entry in its table too.
    char const* y;
    double t0, t1; // the parameter range; a function's is the view's x interval
    double half;   // the view's y interval is [-half, half]; a curve's x interval too
};

// 28 graphs and 12 parametric curves; the wild ones are taken where one pixel
// can still resolve them.
const Case kCases[] = {
    {"tan", true, "", "tan(x)", -5, 5, 5},
    {"reciprocal", true, "", "1/x", -5, 5, 5},
    {"reciprocal square", true, "", "1/x^2", -5, 5, 5},
    {"shifted pole", true, "", "1/(x-1.3)+x", -5, 5, 5},
    {"two poles", true, "", "1/(x^2-4)", -5, 5, 5},
    {"sin of reciprocal", true, "", "sin(1/x)", 0.3, 5, 5},
    {"sin of reciprocal wide", true, "", "2*sin(1/x)", -8, -0.4, 8},
    {"sqrt", true, "", "sqrt(x)", -5, 5, 5},
    {"sqrt of 4-x^2", true, "", "sqrt(4-x^2)", -5, 5, 5},
    {"sqrt shifted", true, "", "sqrt(x+3)-2", -5, 5, 5},
    {"line", true, "", "2*x+1", -5, 5, 5},
    {"flat", true, "", "3", -5, 5, 5},
    {"parabola", true, "", "x^2/4-1", -5, 5, 5},
    {"cubic", true, "", "x^3-3*x", -3, 3, 3},
    {"quartic", true, "", "x^4-5*x^2+4", -3, 3, 6},
    {"sin", true, "", "sin(x)", -10, 10, 10},
    {"fast sin", true, "", "sin(5*x)", -4, 4, 4},
    {"cos sum", true, "", "cos(x)+cos(3*x)/2", -6, 6, 6},
    {"exp", true, "", "exp(x)", -5, 5, 5},
    {"gauss", true, "", "exp(-x^2)*3", -4, 4, 4},
    {"log", true, "", "log(x)", -5, 5, 5},
    {"log of square", true, "", "log(x^2)", -5, 5, 5},
    {"tan half", true, "", "tan(x/2)", -10, 10, 10},
    {"rational", true, "", "(x^2-1)/(x^2+1)", -5, 5, 5},
    {"hyperbola branch", true, "", "sqrt(x^2-1)", -5, 5, 5},
    {"x sin", true, "", "x*sin(x)", -10, 10, 10},
    {"damped", true, "", "exp(-x/4)*sin(3*x)", -2, 10, 6},
    {"step-like", true, "", "x/sqrt(x^2+0.01)", -2, 2, 2},
    {"circle", false, "cos(t)", "sin(t)", 0, 6.2831853, 2},
    {"cardioid", false, "(1+cos(t))*cos(t)", "(1+cos(t))*sin(t)", 0, 6.2831853, 2.5},
    {"ellipse", false, "3*cos(t)", "sin(t)", 0, 6.2831853, 4},
    {"lissajous", false, "sin(3*t)", "cos(2*t)", 0, 6.2831853, 1.5},
    {"spiral", false, "t*cos(t)/4", "t*sin(t)/4", 0, 18, 5},
    {"rose", false, "cos(4*t)*cos(t)", "cos(4*t)*sin(t)", 0, 6.2831853, 1.2},
    {"astroid", false, "cos(t)^3", "sin(t)^3", 0, 6.2831853, 1.2},
    {"tan curve", false, "t", "tan(t)", -3, 3, 5},
    {"reciprocal curve", false, "t", "1/t", -4, 4, 5},
    {"sqrt curve", false, "t^2", "sqrt(t)", -2, 2, 5},
    {"deltoid", false, "2*cos(t)+cos(2*t)", "2*sin(t)-sin(2*t)", 0, 6.2831853, 3.5},
    {"cycloid", false, "t-sin(t)", "1-cos(t)", 0, 12, 8},
};

// Collects the pieces DrawGraph emits, in the layout the checker reads. One recorder serves one
// trace, since text and count keep accumulating.
struct Recorder : GraphDrawTarget {
    Recorder(double left, double bottom, double right, double top, double pixel)
        : rect(SCReal(left), SCReal(bottom), SCReal(right), SCReal(top)), pixel(pixel) {}
    // The order of the six numbers is fixed by the checker: columns 0 to 3 are the end points, 4
    // and 5 their parameters. The parameters may run in either direction, because the checker
    // takes their minimum and maximum.
    void DrawLine(s_point const& a, s_point const& b, SCReal const& ta, SCReal const& tb) override {
        out << a.x.AsDouble() << ' ' << a.y.AsDouble() << ' ' << b.x.AsDouble() << ' ' << b.y.AsDouble() << ' '
            << ta.AsDouble() << ' ' << tb.AsDouble() << '\n';
        // Must rise once per line written: the checker takes exactly this many lines after the
        // header as pieces.
        ++count;
    }
    SCReal PixelWidth() override { return SCReal(pixel); }
    s_region WorldRect() override { return rect; }
    s_region rect;
    double pixel;
    std::ostringstream out;
    int count = 0;
};

} // namespace

TEST(CurveTracingOracle, PolylinesStayWithinOnePixelAndAHalfOfTheCurve) {
    // The path is tested first, so no process is started when the interpreter is absent. A failing
    // numpy import skips the test rather than failing it.
    if (access(kPython, X_OK) != 0 || RunProcess(kPython, {"-c", "import numpy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with numpy is missing";
    GeometryEngine engine;
    GeometryEngineNameBasedInterface names(&engine);
    // Parsed once through the same interface as the formulas, then passed to each function as the
    // variable it is evaluated over.
    SymScalar x, t;
    ASSERT_TRUE(names.ParseScalar(CEString("x"), x));
    ASSERT_TRUE(names.ParseScalar(CEString("t"), t));
    std::ostringstream input;
    // 17 significant digits let a double survive the trip through text, so python works with the
    // same ranges and pixel sizes as the trace.
    input.precision(17);
    int traces = 0;
    for (const Case& c : kCases) {
        // A function's view spans its parameter range, as 0.3 to 5 for "sin of reciprocal"; a
        // curve's is symmetric, as -2 to 2 for "circle", whatever t runs over.
        const double left = c.function ? c.t0 : -c.half, right = c.function ? c.t1 : c.half;
        // Two pixel widths: 500 and 2000 pixels across the view.
        for (int pixels : {500, 2000}) {
            // For "tan" the view is 10 wide, giving pixels of 0.02 and 0.005 and thus tolerances
            // of 0.03 and 0.0075.
            const double pixel = (right - left) / pixels;
            std::unique_ptr<Graph> graph;
            SymScalar fx, fy;
            ASSERT_TRUE(names.ParseScalar(CEString(c.y), fy)) << c.name;
            if (c.function) {
                graph = std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(fy, x));
            } else {
                ASSERT_TRUE(names.ParseScalar(CEString(c.x), fx)) << c.name;
                // The range may reach outside the curve's domain: "sqrt curve" starts at t = -2,
                // though sqrt(t) is real only from 0 on.
                graph = std::make_unique<ParametricGraph>(std::make_unique<SymScalarFunction>(fx, t),
                                                          std::make_unique<SymScalarFunction>(fy, t),
                                                          SWInterval(SCReal(c.t0), SCReal(c.t1)));
            }
            Recorder target(left, -c.half, right, c.half, pixel);
            // Set before drawing because DrawLine formats at once. The checker counts a parameter
            // break beyond about 1e-12 of the range as a gap, so the ends need their full digits.
            target.out.precision(17);
            graph->DrawGraph(target);
            // The least step: a pixel for a graph over x, a tenth of the first step otherwise.
            const double least = c.function ? pixel : (c.t1 - c.t0) / 2500;
            // The checker picks fields by position. A function's empty x formula still leaves its
            // field between two bars, so the numbers stay at 5 to 12 and the count at 13.
            input << "curve|" << c.name << '|' << (c.function ? 'f' : 'p') << '|' << c.x << '|' << c.y << '|' << c.t0
                  << '|' << c.t1 << '|' << left << '|' << -c.half << '|' << right << '|' << c.half << '|' << pixel
                  << '|' << least << '|' << target.count << '\n'
                  << target.out.str();
            EXPECT_GT(target.count, 0) << c.name;
            ++traces;
        }
    }
    // 40 cases at two pixel sizes; each case added to the table raises this by two.
    EXPECT_EQ(traces, 80);
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, input.str(), false, 300);
    // A formula python can't evaluate or a malformed block raises there and ends with a nonzero
    // status, the traceback being in err.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Curves that miss the tolerance, or have no sample inside the view, leave the status at 0 but
    // print a line each and suppress "checked".
    EXPECT_EQ(result.out, "checked\n") << result.out;
}
