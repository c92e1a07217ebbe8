// Whole runs: "mechanicstest" leaves a run as it was, and the pendulum example's
// measures agree with the closed forms of the pendulum at its start state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../frontend/ProcessRunner.h"

namespace {

constexpr char const* kPython = "/usr/bin/python3";

std::string Equations(std::string const& program) {
    // One seed for every run: the placement, and with it the form of a measure,
    // depends on it.
    ProcessResult r = RunProcess(LUMBRA_BIN, {"equationformats=python", "seed=1"}, program, false, 120);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The seed line is the same for every run; it is left out of the comparison.
    std::size_t const seed = r.out.find("\"seed\"");
    if (seed != std::string::npos) r.out.erase(seed, r.out.find('\n', seed) - seed);
    return r.out;
}

// Reads the run's JSON, evaluates each measure's python text with the velocity
// variables at 0.3 and compares with the closed form given beside it.
constexpr char const* kChecker = R"PY(
import json, math, re, sys
cases = json.loads(sys.argv[1])
d = json.load(sys.stdin)
failures = [] if d['errors'] == [] else ['errors ' + str(d['errors'])]
g, w = 9.80665, 0.3
for item in d.get('equations', []):
    text = item['python']
    names = set(re.findall(r'\bw\d+\b', text))
    env = {'math': math, 'g': g}
    env.update({n: w for n in names})
    exec(text if '_x=' in text else '_v=' + text, env)
    got = [env['_x'], env['_y']] if '_x' in env else [env['_v']]
    want = [eval(c, {'math': math, 'g': g, 'w': w}) for c in cases[item['expression']]]
    if len(names) > 1 or any(abs(a - b) > 1e-9 for a, b in zip(got, want)):
        failures.append(f"{item['expression']}: {got} vs {want}")
print('measures', len(d.get('equations', [])), 'failures', len(failures))
for f in failures: print(f)
)PY";

std::string ReadExample(char const* name) {
    std::ifstream file(std::string(LUMBRA_SOURCE_DIR) + "/examples/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The centre of the circle with the given id in every frame of the drawing, in
// frame order.
std::vector<std::pair<double, double>> Centres(std::string const& out, std::string const& id) {
    std::vector<std::pair<double, double>> centres;
    std::string const marker = "<circle id='" + id + "' cx='";
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
        std::size_t const x = at + marker.size();
        std::size_t const y = out.find("cy='", x) + 4;
        centres.emplace_back(std::stod(out.substr(x)), std::stod(out.substr(y)));
    }
    return centres;
}

// theta'' = -g sin(theta) from rest at theta0, by classical Runge-Kutta with
// a step far below the frame spacing; the angle at each multiple of dt.
std::vector<double> PendulumReference(double theta0, double dt, int frames) {
    double const g = 9.80665;
    int const sub = 2000;
    double const h = dt / sub;
    double theta = theta0, omega = 0.0;
    std::vector<double> angles{theta};
    for (int f = 1; f < frames; ++f) {
        for (int k = 0; k < sub; ++k) {
            double const k1t = omega, k1w = -g * std::sin(theta);
            double const k2t = omega + 0.5 * h * k1w, k2w = -g * std::sin(theta + 0.5 * h * k1t);
            double const k3t = omega + 0.5 * h * k2w, k3w = -g * std::sin(theta + 0.5 * h * k2t);
            double const k4t = omega + h * k3w, k4w = -g * std::sin(theta + h * k3t);
            theta += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t);
            omega += h / 6 * (k1w + 2 * k2w + 2 * k3w + k4w);
        }
        angles.push_back(theta);
    }
    return angles;
}

// The angle of the point's centre seen from the origin, unwound to follow the previous one.
double Unwound(double angle, double previous) {
    double const turn = 2.0 * std::acos(-1.0);
    return angle + turn * std::round((previous - angle) / turn);
}

// The stretch y(t) - y_e of a mass m on a spring k with damping c, released at rest from
// y0 - y_e: the closed form of y'' + (c/m) y' + (k/m) y = 0 below critical damping.
double SpringStretch(double m, double k, double c, double y0, double t) {
    double const w = std::sqrt(k / m), zeta = c / (2.0 * std::sqrt(k * m));
    double const wd = w * std::sqrt(1.0 - zeta * zeta);
    return y0 * std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta * w / wd * std::sin(wd * t));
}

// The circle of each point in every frame of the drawing (read from the run's JSON text): its place in the world and in
// the drawing's 500 by 500 pixels (the frame's own map from the world, then the view's scale and shift).
struct FramePoint {
    std::string id;
    double x, y, px, py;
};
std::vector<std::vector<FramePoint>> FramePoints(std::string const& out) {
    std::smatch m;
    double k = 1, tx = 0, ty = 0;
    std::regex const view(
        "<g clip-path='url\\(#view-clip\\)'>\\\\n<g transform='scale\\(([^)]*)\\) "
        "translate\\(([^ ]*) ([^)]*)\\)'>");
    if (std::regex_search(out, m, view)) {
        k = std::stod(m[1]);
        tx = std::stod(m[2]);
        ty = std::stod(m[3]);
    }
    std::vector<std::vector<FramePoint>> frames;
    std::regex const map("scale\\(([^)]*)\\) translate\\(([^ ]*) ([^)]*)\\)'>");
    std::regex const circle("<circle id='(\\w+)' cx='([^']*)' cy='([^']*)'");
    std::string const marker = "<g id=\\\"frame";
    for (std::size_t at = out.find(marker); at != std::string::npos;) {
        std::size_t const next = out.find(marker, at + 1);
        std::string const frame = out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        if (!std::regex_search(frame, m, map)) continue;
        double const s = std::stod(m[1]), a = std::stod(m[2]), b = std::stod(m[3]);
        frames.emplace_back();
        for (std::sregex_iterator c(frame.begin(), frame.end(), circle), end; c != end; ++c) {
            double const x = std::stod((*c)[2]), y = std::stod((*c)[3]);
            frames.back().push_back({(*c)[1], x, y, k * (s * (x + a) + tx), k * (500 - s * (y + b) + ty)});
        }
    }
    return frames;
}

// The point's place in the "xml" document.
bool XmlPoint(std::string const& out, std::string const& id, double& x, double& y) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("<point id='" + id + "' name='[^']*' x='([^']*)' y='([^']*)'")))
        return false;
    x = std::stod(m[1]);
    y = std::stod(m[2]);
    return true;
}

} // namespace

// A simulation starts from the solved figure and moves as its closed form says, whatever other
// parts of the mechanism and their sketches say, and the drawing's view holds every frame: a
// sketch against a direction elsewhere or against the freed direction itself, a mass hanging on
// a freed spring beside an unrelated part or freed by both lines, a freed angle that its motor
// launches (and its acceleration does not drive), and a swing too large for the opening
// figure's view. Each row's frames are 0.1 s apart.
TEST(SimulationProcess, FramesStartFromTheSolvedFigureFollowTheMotionAndStayInView) {
    double const g = 9.80665;
    // A part of its own, whose sketch of W disagrees with its direction.
    std::string const idle =
        "coordinates Z -3 0\npoint W sketch=(-2,0)\ndistance Z W 1 name=idle\ndirection ZW 0 name=idledir\nmass W 1\n";
    // A mass of 0.5 on a spring of 8 and natural length 1 below A, released at rest 1.3 below it.
    double const m = 0.5, k = 8, rest = 1 + m * g / k;
    // The rod BO (a segment's name is its ends sorted) runs at 0.3 from B to O: the bob starts
    // 1.27 rad from the vertical.
    std::vector<double> const swing = PendulumReference(std::atan2(-std::cos(0.3), std::sin(0.3)), 0.1, 30);
    struct Row {
        char const* what;
        std::string program;
        char const* point;
        // The point's place at frame i, time t.
        std::function<std::pair<double, double>(int, double)> motion;
        double tolerance;
    } const rows[] = {
        {"a sketch against a direction elsewhere",
         "point O\ncoordinates O 0 0\npoint Q sketch=(0.8,0)\ndistance O Q 0.8 name=arm\ndirection OQ 0 name=crank\n"
         "point Z\n" +
             idle + "measure coordinates(Q)\nsimulate idle duration=1\n",
         "Q", [](int, double) { return std::make_pair(0.8, 0.0); }, 1e-9},
        {"a hanging mass on a freed spring beside an unrelated part",
         "value s 1.3\npoint A sketch=(0,2)\ncoordinates A 0 2\npoint M sketch=(0,0.7)\ndistance A M s name=stretch\n"
         "direction AM -1.5707963267949 name=plumb\nspring A M springconstant=8 naturallength=1\nmass M 0.5\n"
         "freeconstraint stretch\npoint Z sketch=(-3,0)\n" +
             idle + "simulate idle duration=4 vertical=true\n",
         "M",
         [&](int, double t) { return std::make_pair(0.0, 2 - (rest + (1.3 - rest) * std::cos(std::sqrt(k / m) * t))); },
         1e-4},
        {"a hanging mass on a spring freed by both lines",
         "value s 1.3\npoint A sketch=(0,2)\ncoordinates A 0 2\npoint M sketch=(0,0.7)\ndistance A M s name=stretch\n"
         "direction AM -1.5707963267949 name=plumb\nspring A M springconstant=8 naturallength=1\nmass M 0.5\n"
         "freeconstraint stretch\nsimulate stretch duration=4 vertical=true\n",
         "M",
         [&](int, double t) { return std::make_pair(0.0, 2 - (rest + (1.3 - rest) * std::cos(std::sqrt(k / m) * t))); },
         1e-4},
        {"a sketch against its own direction, launched by a motor",
         "point O\ncoordinates O 0 0\npoint Q sketch=(-0.8,0)\ndistance O Q 0.8 name=arm\ndirection OQ 0 name=crank\n"
         "segment OQ\nmass Q 1\nmotor crank 1\nsimulate crank duration=2\n",
         "Q", [](int, double t) { return std::make_pair(0.8 * std::cos(t), 0.8 * std::sin(t)); }, 1e-6},
        {"a freed angle its motor launches",
         "value th 0.4\npoint O\ncoordinates O 0 0\npoint Q\ndistance O Q 1 name=arm\ndirection OQ th name=crank\n"
         "mass Q 1\nmotor crank 1 0.8\nsimulate crank duration=2\n",
         "Q", [](int, double t) { return std::make_pair(std::cos(0.4 + t), std::sin(0.4 + t)); }, 1e-6},
        {"a large swing",
         "point O sketch=(0,0)\npoint B sketch=(0.6,-0.8)\ncoordinates O 0 0\ndistance O B 1 name=rod\nsegment "
         "OB\nvalue th 0.3\n"
         "direction OB th name=swing\nmass B 1\nsimulate swing duration=3 vertical=true\n",
         "B", [&](int i, double) { return std::make_pair(std::sin(swing[i]), -std::cos(swing[i])); }, 1e-4},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        ProcessResult run = RunProcess(LUMBRA_BIN, {"svg", "xml", "seed=1"}, row.program, false, 120);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("\"errors\": []"), std::string::npos) << run.out.substr(0, 400);
        std::vector<std::vector<FramePoint>> const frames = FramePoints(run.out);
        ASSERT_GE(frames.size(), 10u);
        int points = 0;
        for (FramePoint const& p : frames[0]) {
            double x = 0, y = 0;
            if (!XmlPoint(run.out, p.id, x, y)) continue;
            ++points;
            EXPECT_NEAR(p.x, x, 1e-9) << p.id << " in the first frame";
            EXPECT_NEAR(p.y, y, 1e-9) << p.id << " in the first frame";
        }
        EXPECT_GE(points, 2);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            bool found = false;
            for (FramePoint const& p : frames[i]) {
                EXPECT_TRUE(p.px >= 0 && p.px <= 500 && p.py >= 0 && p.py <= 500)
                    << p.id << " at (" << p.px << ", " << p.py << ") in frame " << i;
                if (p.id != row.point) continue;
                found = true;
                auto const [x, y] = row.motion(int(i), 0.1 * double(i));
                EXPECT_NEAR(p.x, x, row.tolerance) << "frame " << i;
                EXPECT_NEAR(p.y, y, row.tolerance) << "frame " << i;
            }
            EXPECT_TRUE(found) << row.point << " in frame " << i;
        }
    }
}

// The mechanics example and a crank: what the motor drives turns at its velocity in every frame
// (from the crank's start at angle 0), its arm held; the spring length that "freeconstraint"
// frees moves as a mass on a spring, damped or not, under gravity; the pendulum still swings as
// its equation says. One run per row, 20 frames of 0.1 s.
TEST(SimulationProcess, MotorsTurnAndFreedQuantitiesMoveInTheFrames) {
    std::string const example = ReadExample("mechanics.lmb");
    ASSERT_NE(example.find("dampingcoefficient=0.5"), std::string::npos);
    std::string undamped = example;
    undamped.erase(undamped.find(" dampingcoefficient=0.5"), 23);
    std::string const crank =
        "point O sketch=(0,0)\npoint Q sketch=(0.5,0)\ncoordinates O 0 0\ndistance O Q 0.5 name=arm\n"
        "direction OQ 0 name=crank\nsegment OQ\nmass Q 1\nmotor crank 2\nsimulate crank duration=2\n";
    struct Row {
        char const* what;
        std::string program;
        bool spring;    // A M: a mass of 0.5 on a spring of 20 and natural length 1, from 1.2
        double damping; // of that spring
        bool pendulum;  // O B: the pendulum released 0.7 rad from the vertical
    } const rows[] = {
        {"the mechanics example", example, true, 0.5, true},
        {"the example without damping", undamped, true, 0.0, true},
        {"a crank whose motor launches its freed angle", crank, false, 0.0, false},
    };
    double const g = 9.80665, dt = 0.1;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        ProcessResult run = RunProcess(LUMBRA_BIN, {"svg", "seed=1"}, row.program, false, 120);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("\"errors\": []"), std::string::npos) << run.out.substr(0, 400);
        std::vector<std::pair<double, double>> const q = Centres(run.out, "Q");
        ASSERT_EQ(q.size(), 20u);
        double angle = 0.0;
        for (std::size_t i = 0; i < q.size(); ++i) {
            angle = Unwound(std::atan2(q[i].second, q[i].first), angle);
            EXPECT_NEAR(angle, 2.0 * dt * double(i), 1e-6) << "frame " << i;
            EXPECT_NEAR(std::hypot(q[i].first, q[i].second), 0.5, 1e-9) << "frame " << i;
        }
        if (row.spring) {
            std::vector<std::pair<double, double>> const a = Centres(run.out, "A"), mass = Centres(run.out, "M");
            ASSERT_EQ(mass.size(), 20u);
            double const m = 0.5, k = 20.0, rest = 1.0 + m * g / k;
            for (std::size_t i = 0; i < mass.size(); ++i) {
                EXPECT_NEAR(mass[i].first, a[i].first, 1e-9) << "frame " << i;
                double const length = a[i].second - mass[i].second;
                EXPECT_NEAR(length - rest, SpringStretch(m, k, row.damping, 1.2 - rest, dt * double(i)), 1e-4)
                    << "frame " << i;
            }
        }
        if (row.pendulum) {
            std::vector<std::pair<double, double>> const bob = Centres(run.out, "B");
            ASSERT_EQ(bob.size(), 20u);
            std::vector<double> const want = PendulumReference(0.7, dt, 20);
            for (std::size_t i = 0; i < bob.size(); ++i)
                EXPECT_NEAR(std::atan2(bob[i].first, -bob[i].second), want[i], 1e-4) << "frame " << i;
        }
    }
}

// The pendulum example's animated drawing: every frame of 0.1 s moves the bob
// along the pendulum's own motion; without "vertical" the plane of motion is
// horizontal, so nothing moves and the measured free acceleration is 0.
TEST(SimulationProcess, PendulumExampleFramesFollowThePendulum) {
    std::string const program = ReadExample("pendulum.lmb");
    ASSERT_NE(program.find("vertical=true"), std::string::npos);
    ProcessResult run = RunProcess(LUMBRA_BIN, {"svg", "seed=1"}, program, false, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\"errors\": []"), std::string::npos) << run.out.substr(0, 400);
    std::vector<std::pair<double, double>> const bob = Centres(run.out, "B");
    // duration 2 s at speed 1: 20 frames, 0.1 s apart.
    ASSERT_EQ(bob.size(), 20u);
    EXPECT_GT(std::hypot(bob[1].first - bob[0].first, bob[1].second - bob[0].second), 1e-3);
    std::vector<double> const want = PendulumReference(0.7, 0.1, 20);
    double worst = 0.0;
    for (std::size_t i = 0; i < bob.size(); ++i) {
        EXPECT_NEAR(std::hypot(bob[i].first, bob[i].second), 1.0, 1e-8) << "frame " << i;
        worst = std::max(worst, std::fabs(std::atan2(bob[i].first, -bob[i].second) - want[i]));
    }
    // The integrator's adapted sub-steps hold the angle to about 1e-5 over 2 s.
    EXPECT_LT(worst, 1e-4);
    // The bob passes the bottom between 0.5 and 0.6 s, a quarter of the period
    // 4 sqrt(L/g) K(sin(theta0/2)) = 2.0688 s.
    double const quarter = std::sqrt(1.0 / 9.80665) * std::comp_ellint_1(std::sin(0.35));
    ASSERT_GT(quarter, 0.5);
    ASSERT_LT(quarter, 0.6);
    EXPECT_GT(bob[5].first, 0.0);
    EXPECT_LT(bob[6].first, 0.0);

    std::string flat = program;
    flat.erase(flat.find(" vertical=true"), 14);
    ProcessResult level = RunProcess(LUMBRA_BIN, {"svg", "equationformats=python", "seed=1"}, flat, false, 120);
    ASSERT_EQ(level.exitStatus, 0) << level.err;
    std::vector<std::pair<double, double>> const still = Centres(level.out, "B");
    ASSERT_EQ(still.size(), 20u);
    for (auto const& c : still) EXPECT_EQ(c, still[0]);
    EXPECT_NE(level.out.find("\"python\": \"0.0\""), std::string::npos) << level.out.substr(0, 600);
}

// The measures of a mass hanging on a freed spring are its own: the same closed forms, in the
// order the program asks, with or without an unrelated part beside it (whose sketch disagrees
// with its direction), with or without a simulation of that part, and freed by both lines. Each
// measure's python text is evaluated at three stretches s and compared with M = (0, 2 - s) below
// its anchor and the acceleration 16 + g - 16 s of a hanging mass.
TEST(SimulationProcess, MeasuresOfAMechanismDependOnItsOwnParts) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::string const hanging =
        "value s 1.3\npoint A sketch=(0,2)\ncoordinates A 0 2\npoint M sketch=(0,0.7)\n"
        "distance A M s name=stretch\ndirection AM -1.5707963267949 name=plumb\n"
        "spring A M springconstant=8 naturallength=1\nmass M 0.5\nfreeconstraint stretch\n";
    std::string const idle =
        "point Z sketch=(-3,0)\ncoordinates Z -3 0\npoint W sketch=(-2,0)\ndistance Z W 1 name=idle\n"
        "direction ZW 0 name=idledir\nmass W 1\n";
    std::string const measures =
        "measure coordinates(M)\nmeasure resultantacceleration(fc_stretch)\n"
        "measure coordinates(M)\n";
    constexpr char const* kCheck = R"PY(
import json, math, sys
d = json.load(sys.stdin)
want = {'coordinates(M)': ['0', '2 - s'], 'resultantacceleration(fc_stretch)': ['16 + g - 16 * s'],
        'resultantacceleration(free_constraint_idle)': ['0'],
        'resultantacceleration(free_constraint_stretch)': ['16 + g - 16 * s']}
failures = [] if d['errors'] == [] else ['errors ' + str(d['errors'])]
for item in d.get('equations', []):
    for s in (0.9, 1.3, 1.7):
        env = {'math': math, 'g': 9.80665, 's': s}
        exec(item['python'] if '_x=' in item['python'] else '_v=' + item['python'], env)
        got = [env['_x'], env['_y']] if '_x' in env else [env['_v']]
        expected = [eval(c, {'g': 9.80665, 's': s}) for c in want[item['expression']]]
        if any(abs(a - b) > 1e-9 for a, b in zip(got, expected)):
            failures.append(f"{item['expression']} at s={s}: {got} vs {expected}")
print('measures', len(d.get('equations', [])), 'failures', len(failures))
for f in failures: print(f)
)PY";
    struct Row {
        char const* what;
        std::string program;
        char const* counted;
    } const rows[] = {
        {"alone", hanging + measures, "measures 3 failures 0\n"},
        {"beside a part of its own", hanging + idle + measures, "measures 3 failures 0\n"},
        {"beside a part the run simulates",
         hanging + idle + "measure resultantacceleration(free_constraint_idle)\n" + measures +
             "simulate idle duration=4 vertical=true\n",
         "measures 4 failures 0\n"},
        {"freed again by the simulation",
         hanging + "measure resultantacceleration(free_constraint_stretch)\n" + measures +
             "simulate stretch duration=4 vertical=true\n",
         "measures 4 failures 0\n"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        ProcessResult run = RunProcess(LUMBRA_BIN, {"equationformats=python", "seed=1"}, row.program, false, 120);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        ProcessResult check = RunProcess(kPython, {"-c", kCheck}, run.out, false, 60);
        ASSERT_EQ(check.exitStatus, 0) << check.err;
        EXPECT_EQ(check.out, row.counted);
    }
}

TEST(SimulationProcess, MechanicsTestLeavesTheRunAndThePendulumExampleMeasures) {
    // The built-in scenario writes nothing and reports nothing.
    ProcessResult alone = RunProcess(LUMBRA_BIN, {}, "mechanicstest\n", false, 120);
    EXPECT_EQ(alone.exitStatus, 0);
    EXPECT_EQ(alone.err, "");
    EXPECT_NE(alone.out.find("\"errors\": []"), std::string::npos) << alone.out;
    // Before a measure it changes nothing of the measure.
    std::string const figure = "point A\npoint B\n";
    EXPECT_EQ(Equations(figure + "mechanicstest\nmeasure distance(A,B)\n"),
              Equations(figure + "measure distance(A,B)\n"));

    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::string const program = ReadExample("pendulum.lmb");
    ASSERT_FALSE(program.empty());
    // The rod's direction from the pivot to the bob is phi.
    std::string const phi = "(2.27079632679490-math.pi)";
    std::string const cases = "{\"velocity(B)\": [\"-w*math.sin" + phi + "\", \"w*math.cos" + phi +
                              "\"], \"reactionforce(rod)\": [\"w*w-g*math.sin" + phi +
                              "\"], \"resultantacceleration(free_constraint_theta)\": [\"-g*math.cos" + phi + "\"]}";
    ProcessResult run = RunProcess(LUMBRA_BIN, {"equationformats=python"}, program, false, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ProcessResult check = RunProcess(kPython, {"-c", kChecker, cases}, run.out, false, 60);
    ASSERT_EQ(check.exitStatus, 0) << check.err;
    EXPECT_EQ(check.out, "measures 3 failures 0\n") << check.out;
}

// A mechanical element the engine refuses is reported at wrap-up against its
// line, by what the line gave; the rest of the figure still solves.
TEST(SimulationProcess, RefusedMechanicalElementsAreReported) {
    ProcessResult r =
        RunProcess(LUMBRA_BIN, {}, "point A\npoint B\nline l\nmass l 2\nmass A 2+\nmass B 1\n", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("l is a Line. Valid types: Point."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2+ could not be parsed as Double."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"mass B 1\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<point id='B'"), std::string::npos);
}
