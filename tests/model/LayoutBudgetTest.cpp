// Figures of hundreds of objects: the time budget bounds the placement and the fit, and the
// memory of a run stays proportional to the figure.
#include <gtest/gtest.h>

#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

std::string Lines(const std::string& prefix, int count, const std::string& suffix = "") {
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + suffix + "\n";
    return out;
}

// One polygon line of n vertices V0 ... V(n-1).
std::string Polygon(int n) {
    std::string line = "polygon";
    for (int i = 0; i < n; ++i) line += " V" + std::to_string(i);
    return line + "\n";
}

// Free points P0 ... P(n-1) joined in a chain by n - 1 segments.
std::string Chain(int n) {
    std::string out = Lines("point P", n);
    for (int i = 0; i + 1 < n; ++i) out += "segment P" + std::to_string(i) + " P" + std::to_string(i + 1) + "\n";
    return out;
}

// 100 free points, the midpoints of consecutive ones, 100 points at distance 1 from them and
// the 100 segments between those pairs.
std::string HundredsFigure() {
    std::string out = Lines("point P", 100);
    for (int i = 0; i < 100; ++i)
        out +=
            "midpoint M" + std::to_string(i) + " P" + std::to_string(i) + " P" + std::to_string((i + 1) % 100) + "\n";
    out += Lines("point Q", 100);
    for (int i = 0; i < 100; ++i) out += "distance P" + std::to_string(i) + " Q" + std::to_string(i) + " 1\n";
    for (int i = 0; i < 100; ++i) out += "segment P" + std::to_string(i) + " Q" + std::to_string(i) + "\n";
    return out;
}

// Runs lumbra under a python parent that reports the child's peak resident size (in KB) on
// standard error as its last line.
ProcessResult MeasuredLumbra(std::vector<std::string> args, const std::string& input, long& peak_kb,
                             int deadline_seconds = 60) {
    const std::string script =
        "import resource, subprocess, sys\n"
        "r = subprocess.run(sys.argv[1:])\n"
        "sys.stderr.write('peak_kb=%d\\n' % resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
        "sys.exit(r.returncode)\n";
    args.insert(args.begin(), {"-c", script, LUMBRA_BIN});
    ProcessResult r = RunProcess("/usr/bin/python3", args, input, false, deadline_seconds);
    const std::size_t at = r.err.rfind("peak_kb=");
    peak_kb = at == std::string::npos ? -1 : std::atol(r.err.c_str() + at + 8);
    return r;
}

// Each of these ran for minutes whatever timeout= said; the budget must end the placement and
// the fit, and the run must still write the whole figure.
TEST(LayoutBudget, TheTimeBudgetBoundsPlacementAndFit) {
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        const char* last_object;
    };
    const std::vector<Case> cases = {
        {"polygon of 300 vertices, no fit", Polygon(300), {"seed=1", "timeout=2", "nooptimize"}, "id='V299'"},
        {"polygon of 300 vertices, fitted", Polygon(300), {"seed=1", "timeout=2"}, "id='V299'"},
        {"1000 free points", Lines("point P", 1000), {"seed=1", "timeout=2"}, "id='P999'"},
        {"chain of 300 points", Chain(300), {"seed=1", "timeout=2"}, "id='P299'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long peak_kb = 0;
        const ProcessResult r = MeasuredLumbra(c.args, c.program, peak_kb);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out.rfind("{\n  \"version\"", 0), 0u);
        EXPECT_NE(r.out.find(c.last_object), std::string::npos);
    }
}

// A 300-point chain and the 300-point figure took 0.36 to 4.7 GB before; each bound leaves room
// for the sanitizers' own memory (the app page of the chain peaked near 0.6 GB, 1.35 GB
// sanitized, when every draggable point re-solved and rewrote the whole figure; the app page of
// the 300-point figure peaked near 0.9 GB sanitized when each of its points was solved alone,
// and peaks near 0.7 GB now that points far apart share a solve, most of it the fit's).
TEST(LayoutBudget, PeakMemoryStaysProportionalToTheFigure) {
    struct Case {
        const char* name;
        std::string program;
        const char* output;
        long bound_mb;
    };
    const std::vector<Case> cases = {
        {"chain of 300 points, xml", Chain(300), "xml", 800},
        {"300-point figure, xml", HundredsFigure(), "xml", 800},
        {"chain of 300 points, app", Chain(300), "app", 800},
        {"300-point figure, app", HundredsFigure(), "app", 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long peak_kb = 0;
        const ProcessResult r = MeasuredLumbra({"seed=1", "timeout=3", c.output}, c.program, peak_kb, 900);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find("\"" + std::string(c.output) + "\": "), std::string::npos);
        EXPECT_GT(peak_kb, 0);
        EXPECT_LT(peak_kb, c.bound_mb * 1024);
    }
}

// The drawn content of each frame of an animated drawing, in frame order.
std::vector<std::string> Frames(const std::string& json) {
    std::vector<std::string> frames;
    for (std::size_t at = json.find("<g id=\\\"frame"); at != std::string::npos;
         at = json.find("<g id=\\\"frame", at + 1)) {
        const std::size_t end = json.find("<animate", at);
        if (end == std::string::npos) break;
        const std::size_t body = json.find('>', at);
        frames.push_back(json.substr(body, end - body));
    }
    return frames;
}

// The simulation's frames were integrated whatever the budget said: a spent budget leaves the
// mechanism where it stands, and every frame is still drawn.
TEST(LayoutBudget, TheTimeBudgetBoundsTheSimulation) {
    const std::string pendulum =
        "point O\n"
        "point B\n"
        "coordinates O 0 0\n"
        "distance O B 1 name=rod\n"
        "segment OB\n"
        "direction OB 2.27079632679490 name=theta\n"
        "mass B 1\n"
        "simulate theta duration=2 vertical=true\n";
    long peak_kb = 0;
    const ProcessResult spent = MeasuredLumbra({"seed=1", "timeout=0", "svg"}, pendulum, peak_kb);
    const ProcessResult given = MeasuredLumbra({"seed=1", "svg"}, pendulum, peak_kb);
    ASSERT_EQ(spent.exitStatus, 0) << spent.err;
    ASSERT_EQ(given.exitStatus, 0) << given.err;
    const std::vector<std::string> still = Frames(spent.out), moving = Frames(given.out);
    ASSERT_EQ(still.size(), 20u);
    ASSERT_EQ(moving.size(), 20u);
    EXPECT_NE(moving[0], moving[1]);
    for (std::size_t i = 1; i < still.size(); ++i) EXPECT_EQ(still[i], still[0]) << "frame " << i;
}

// The entries of the "errors" member of the given type.
int CountErrors(const std::string& json, const std::string& type) {
    int count = 0;
    const std::string key = "\"type\": \"" + type + "\"";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) ++count;
    return count;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A polygon whose search the budget cut was reported as an overconstraint of its line, a
// reason it never had: the cut search says once, against the program, that the budget ran out.
TEST(LayoutBudget, ACutSearchSaysTheBudgetRanOut) {
    const ProcessResult r = RunProcess(LUMBRA_BIN, {"seed=1", "timeout=1", "svg"}, Polygon(300), false, 600);
    EXPECT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("\"svg\": "), std::string::npos);
    EXPECT_EQ(CountErrors(r.out, "budget_error"), 1) << r.out.substr(0, 2000);
    // The counted budget, or in a slow (instrumented) build the clock that guards it; the counted
    // one names the polygon's line where its figure is not yet simple.
    const std::string found = "The time budget ran out before the search was done: the figure is the best one found";
    const bool counted = r.out.find(found + ".\"") != std::string::npos ||
                         r.out.find(found + ", and it had not yet met \\\"polygon V0 V1 ") != std::string::npos;
    const bool clock =
        r.out.find("The clock ran out before the time budget did: the results were cut short where they stood.") !=
        std::string::npos;
    EXPECT_TRUE(counted != clock);
    EXPECT_NE(r.out.find("\"command\": \"timeout=1\""), std::string::npos);
    EXPECT_EQ(CountErrors(r.out, "overconstraint_error"), 0);
    EXPECT_EQ(CountErrors(r.out, "placement_error"), 0);
}

// Two lengths each twice the other beside a polygon and 119 points at multiples of its first side: the
// lengths are left out before the layout and said against, but a cut search named them as lines it
// had not yet met, as if more time would meet them. Cut or not, each is said on its own line, and
// the budget names no line of the cycle.
TEST(LayoutBudget, ALengthLeftOutBeforeTheLayoutIsSaidUnderACutBudget) {
    std::string program = "polygon P0 P1 P2 P3 P4 P5\ndistance P0 P1 1\n";
    for (int i = 1; i < 120; ++i)
        program += "point Q" + std::to_string(i) + "\ndistance P0 Q" + std::to_string(i) + " " +
                   std::to_string(i % 3 + 1) + "*distance(P0,P1)\n";
    const std::vector<std::string> cycle = {"distance P1 P2 2*distance(P2,P3)", "distance P2 P3 2*distance(P1,P2)"};
    for (const std::string& line : cycle) program += line + "\n";
    for (const char* budget : {"", "timeout=1", "timeout=3"}) {
        std::vector<std::string> args = {"seed=1"};
        if (*budget) args.push_back(budget);
        const ProcessResult r = RunProcess(LUMBRA_BIN, args, program, false, 600);
        ASSERT_EQ(r.exitStatus, 0) << budget << r.err;
        EXPECT_EQ(CountErrors(r.out, "overconstraint_error"), 2) << budget << r.out.substr(0, 3000);
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            EXPECT_NE(r.out.find("\"line\": " + std::to_string(241 + k) + ",\n  \"command\": \"" + cycle[k] +
                                 "\",\n  \"type\": \"overconstraint_error\""),
                      std::string::npos)
                << budget << r.out.substr(0, 3000);
            EXPECT_EQ(r.out.find("(line " + std::to_string(241 + k) + ")"), std::string::npos)
                << budget << r.out.substr(0, 3000);
        }
    }
}

// Keeps the calling process, and what it starts, on one processor while it lives.
class OneProcessor {
public:
    OneProcessor() {
        m_pinned = sched_getaffinity(0, sizeof m_old, &m_old) == 0;
        if (!m_pinned) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_old)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    ~OneProcessor() {
        if (m_pinned) sched_setaffinity(0, sizeof m_old, &m_old);
    }
    bool Pinned() const { return m_pinned; }

private:
    cpu_set_t m_old;
    bool m_pinned = false;
};

// Copies of a square fixed by distances, congruences and right angles with a point two given
// distances from its corners, each with the measure of its area.
std::string MeasuredSquares(int copies) {
    std::string out;
    for (int c = 1; c <= copies; ++c) {
        const std::string k = std::to_string(c);
        const std::string a = "A" + k, b = "B" + k, cc = "C" + k, d = "D" + k, e = "E" + k;
        out += "polygon " + a + " " + b + " " + cc + " " + d + "\n";
        out += "distance " + a + " " + b + " 3\n";
        out += "congruent " + a + b + " " + b + cc + "\n";
        out += "perpendicular " + a + b + " " + b + cc + "\n";
        out += "perpendicular " + b + cc + " " + cc + d + "\n";
        out += "congruent " + b + cc + " " + cc + d + "\n";
        out += "point " + e + "\n";
        out += "distance " + a + " " + e + " 2\n";
        out += "distance " + cc + " " + e + " 2.5\n";
        out += "measure area(" + a + "," + b + "," + cc + "," + d + ")\n";
    }
    return out;
}

// The fit took the budget off by the clock, so that a busy machine left the measures no time
// and cut the fit itself: all closed forms alone, all "error" beside busy processes. The
// budget is given at about twice what the fit takes alone, which a machine five times slower
// passed.
TEST(LayoutBudget, TheSameBytesAloneAndBesideBusyProcesses) {
    const std::string program = MeasuredSquares(4);
    OneProcessor pinned;
    ASSERT_TRUE(pinned.Pinned());
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult probe = RunProcess(LUMBRA_BIN, {"seed=3", "svg", "equationformats=string"}, program);
    ASSERT_EQ(probe.exitStatus, 0) << probe.err;
    const int timeout = std::max(4, static_cast<int>(2.0 * SecondsSince(start)) + 1);
    const std::vector<std::string> args = {"seed=3", "svg", "equationformats=string",
                                           "timeout=" + std::to_string(timeout)};
    const ProcessResult alone = RunProcess(LUMBRA_BIN, args, program, false, 600);
    ProcessResult busy;
    {
        BusyProcesses load(4);
        ASSERT_EQ(load.Count(), 4u);
        busy = RunProcess(LUMBRA_BIN, args, program, false, 600);
    }
    ASSERT_EQ(alone.exitStatus, 0) << alone.err;
    ASSERT_EQ(busy.exitStatus, 0) << busy.err;
    EXPECT_EQ(alone.out.find("\"string\": \"error\""), std::string::npos) << alone.out.substr(0, 2000);
    EXPECT_EQ(CountErrors(alone.out, "budget_error"), 0);
    EXPECT_TRUE(alone.out == busy.out) << "timeout=" << timeout << "\n" << busy.out.substr(0, 2000);
}

} // namespace

#endif // LUMBRA_BIN
