// Inputs far larger than any figure a user draws by hand, each with a small time budget: the
// budget must end every search in time, the run must say that it cut one, and the figure must
// still be written whole.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

std::string Repeated(const std::string& text, int count) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string NumberedLines(const std::string& prefix, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + "\n";
    return out;
}

// One polygon line of n vertices V0 ... V(n-1).
std::string Polygon(int n) {
    std::string line = "polygon";
    for (int i = 0; i < n; ++i) line += " V" + std::to_string(i);
    return line + "\n";
}

// A distance given as the sum 1+1+... in a line just short of the longest one read.
std::string LongSum() {
    const std::string head = "distance A B 1";
    const int terms = (1 << 20) / 2 - static_cast<int>(head.size());
    return "point A\npoint B\n" + head + Repeated("+1", terms - 1) + "\n";
}

// A structural macro that makes a point and a segment to it, called ten thousand times.
std::string MacroCalls() { return "point A\n@macro m(P) {\n  point Q\n  segment PQ\n}\n" + Repeated("@m(A)\n", 10000); }

int CountErrors(const std::string& json, const std::string& type) {
    int count = 0;
    const std::string key = "\"type\": \"" + type + "\"";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) ++count;
    return count;
}

// Each ran from half a minute to several minutes on one core whatever timeout= said: the
// survey of the polygon's sides, the rebuilds of the figure and the evaluations of the fit went
// on long after the budget was spent, far past the guard below even in a plain build. How soon
// a run ends is the benchmark's to measure; here the guard only leaves room for the sanitizers
// and a loaded machine, and the run must say that the budget cut it.
TEST(LargeInputBudget, EachRunEndsSoonAfterItsBudget) {
    struct Case {
        const char* name;
        std::string program;
        const char* timeout;
        const char* last_object;
    };
    const std::vector<Case> cases = {
        {"polygon of 10,000 vertices", Polygon(10000), "timeout=5", "id='V9999'"},
        {"100,000 point lines", NumberedLines("point P", 100000), "timeout=2", "id='P99999'"},
        {"a sum of 1 MiB", LongSum(), "timeout=2", "id='B'"},
        {"10,000 macro calls", MacroCalls(), "timeout=2", "id='Q_m10000'"},
    };
    std::vector<ProcessResult> results(cases.size());
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        results[k] = RunProcess(LUMBRA_BIN, {"seed=1", cases[k].timeout}, cases[k].program, false, 900);
    });
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        const ProcessResult& r = results[k];
        EXPECT_FALSE(r.timedOut);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out.rfind("{\n  \"version\"", 0), 0u);
        EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n}\n");
        EXPECT_NE(r.out.find(cases[k].last_object), std::string::npos);
        // Cut by the counted budget, or in a slow (instrumented) build by the clock that guards it.
        EXPECT_EQ(CountErrors(r.out, "budget_error"), 1) << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find(std::string("\"command\": \"") + cases[k].timeout + "\""), std::string::npos);
    }
}

// Programs of a few lines whose searches or measures went on long after a small budget was
// spent, and ended only at the clock's guard, if then: the held equal lengths and incidences met
// by moving free points, a point met on a locus's curve, a thousand measures, and a locus whose
// implicit equation grows past any memory. Each run ends with the budget that bounds it, says so in one budget_error
// naming what it cut, and writes the figure whole. Not timed: the process's own deadline is only a hang guard.
TEST(LargeInputBudget, EverySearchAndMeasureEndsWithItsBudget) {
    const std::string search = "The time budget ran out before the search was done: the figure is the best one found.";
    const std::string measure =
        "The time budget ran out before the measurements were simplified: a measurement left "
        "without time reads \"error\".";
    const std::string memory =
        "The memory the time budget allows ran out before the measurements were simplified: a "
        "measurement that outgrew the memory its share allows reads \"error\".";
    const std::string hyperbola = "hyperbola h F1 F2 V\nparametric P h t\nanglebisector b F1 P F2\nproject N O b\n";
    std::string measures = "point A\npoint B\npoint C\ntriangle A B C\n";
    for (int i = 0; i < 1000; ++i) measures += "measure distance(A,B)+" + std::to_string(i) + "*angle(A,B,C)\n";
    const struct Row {
        const char* name;
        std::string program;
        const char* timeout;
        const std::string& message;
        const char* last_object;
        // The lines the program contradicts, said as such at any budget; a line the cut search
        // only left unmet is named in the budget's message instead.
        std::vector<std::string> contradicted = {};
    } rows[] = {
        {"a triangle with a line and a circle held",
         "angle B C A 3\ndistance A C 100\nangle C B A 0.3\nline l0\ncircle c0 B\ndistance A B 4\nincident A l0\n",
         "timeout=2",
         search,
         "id='l0'",
         {"distance A C 100"}},
        {"a pentagon of equal sides beside a small circle",
         "point B\ncircle c0 C\nradius c0 0.001\nincident B c0\ndistance B C 1\ncyclicpolygon c1 O P1 P2 P3 P4 "
         "P5\ncongruent P1P2 P2P3\ncongruent P2P3 P3P4\ncongruent P3P4 P4P5\ncongruent P4P5 P5P1\n",
         "timeout=2",
         search,
         "id='P5'",
         {"distance B C 1"}},
        // A point on a locus at a distance from another: each run of the figure samples the
        // locus's curve a thousand times, an expression of thousands of nodes at each sample.
        {"a point on a locus of a point on a circumcircle at a distance from a vertex",
         "anglemode degrees\n"
         "value s1 362.422\n"
         "point R7\n"
         "value s2 7000/3\n"
         "point E\n"
         "perpendicularbisector m3 E R7\n"
         "value s4 424/7\n"
         "point U8\n"
         "angle E R7 U8 s4\n"
         "distance R7 U8 8000/7\n"
         "ellipse e5 U8 E R7\n"
         "point P9\n"
         "incident e5 P9\n"
         "incident P9 m3\n"
         "circumcircle k6 K R7 E P9\n"
         "vector u8 E R7\n"
         "translationtransform t7 u8\n"
         "transformimage M t7 K\n"
         "median U3 P9 R7 U8\n"
         "point V1\n"
         "distance E V1 2250*sqrt(2)\n"
         "distance V1 R7 1000\n"
         "line l9\n"
         "coefficients l9 2 -3/2 -1187.989120454463\n"
         "line l10\n"
         "incident l10 K\n"
         "angle l10 l9 1440/11\n"
         "function f11 -1/8*(x/1000)^2*1000-2*x+3/4*1000 -2815 -222.8\n"
         "point C\n"
         "incident C f11\n"
         "distance K C 2325.705561104807\n"
         "point D\n"
         "distance U3 D 1250\n"
         "direction U3D -78.74625404968138\n"
         "point W8\n"
         "incident W8 l9\n"
         "distance k6 W8 250\n"
         "parametric T3 k6 t12\n"
         "midpoint R8 T3 U3\n"
         "locus L13 R8 t12 0 6.2831853\n"
         "point W7\n"
         "incident L13 W7\n"
         "distance P9 W7 1000\n"
         "point U5\n"
         "angle U8 V1 U5 585/7\n"
         "distance V1 U5 2503.362920053647\n"
         "coordinates R7 s1 5000/3\n"
         "coordinates E 2634.576895675025 s2\n",
         "timeout=2", search, "id='U5'"},
        {"a thousand measures", measures, "timeout=2", measure, "id='C'"},
        {"a locus's equation", hyperbola + "locus L N t 0.1 1.3\nmeasure equation(L)\n", "timeout=2", measure,
         "id='L'"},
        {"a locus's equation, more time", hyperbola + "locus L N t 0.1 1.3\nmeasure equation(L)\n", "timeout=20",
         memory, "id='L'"},
        {"a locus at one value", hyperbola + "value t 0.5\nlocus L N t\nmeasure equation(L)\n", "timeout=20", memory,
         "id='L'"},
    };
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    std::vector<Run> runs;
    // A sample runs each row once, every other row with nooptimize; every seed runs both ways.
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const std::vector<int> seeds = RowSeeds(k, 5, 1);
        for (int seed : seeds)
            for (bool nooptimize : {false, true})
                if (seeds.size() > 1 || nooptimize == (k % 2 == 1)) runs.push_back({k, seed, nooptimize});
    }
    std::vector<ProcessResult> results(runs.size());
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"seed=" + std::to_string(runs[k].seed), rows[runs[k].row].timeout, "xml",
                                         "equationformats=string"};
        if (runs[k].nooptimize) args.push_back("nooptimize");
        results[k] = RunProcess(LUMBRA_BIN, args, rows[runs[k].row].program, false, 900);
    });
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Row& row = rows[runs[k].row];
        SCOPED_TRACE(std::string(row.name) + " seed=" + std::to_string(runs[k].seed) +
                     (runs[k].nooptimize ? " nooptimize" : ""));
        const ProcessResult& r = results[k];
        EXPECT_FALSE(r.timedOut);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n}\n");
        EXPECT_NE(r.out.find(row.last_object), std::string::npos);
        const std::vector<std::string> fields =
            JqFields(r.out, {"[.errors[] | select(.type == \"budget_error\")] | length",
                             "[.errors[] | select(.type == \"budget_error\") | .message, .command] | join(\"|\")",
                             "[.equations[] | select(.string == \"error\")] | length",
                             "[.errors[] | select(.type == \"overconstraint_error\") | .command] | join(\"|\")"});
        ASSERT_EQ(fields.size(), 4u);
        std::string contradicted;
        for (const std::string& line : row.contradicted) contradicted += (contradicted.empty() ? "" : "|") + line;
        EXPECT_EQ(fields[3], contradicted);
        EXPECT_EQ(fields[0], "1");
        // The searches, the thousand measures and the locus's measure in two seconds may be cut by
        // the clock in a slow (instrumented) build on a loaded machine; the locus's measure with
        // time to spare, whose bound ends it within a few seconds of work, only ever by its bound.
        const std::string clock =
            "The clock ran out before the time budget did: the results were cut short where they "
            "stood.|" +
            std::string(row.timeout);
        // The search's message may go on to name the lines its figure does not meet yet, which
        // the search never finished judging.
        std::string said = fields[1];
        const std::string unmet = search.substr(0, search.size() - 1) + ", and it had not yet met \"";
        if (&row.message == &search && said.starts_with(unmet)) said = search + said.substr(said.rfind('|'));
        const bool locus_measure = &row.message != &search &&
                                   std::string(row.program).find("locus") != std::string::npos &&
                                   std::string(row.timeout) != "timeout=2";
        if (&row.message == &memory || locus_measure) {
            EXPECT_EQ(said, row.message + "|" + row.timeout) << fields[1];
        } else if (said != clock) {
            EXPECT_EQ(said, row.message + "|" + row.timeout) << fields[1];
        }
        // A measure that its bound ended reads "error", as one its share left no time does.
        if (&row.message != &search) {
            EXPECT_NE(fields[2], "0");
        }
    }
}

} // namespace

#endif // LUMBRA_BIN
