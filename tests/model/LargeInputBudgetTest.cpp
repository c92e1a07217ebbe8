// Inputs far larger than any figure a user draws by hand, each with a small time budget: the
// budget must end every search in time, the run must say that it cut one, and the figure must
// still be written whole.
#include <gtest/gtest.h>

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

} // namespace

#endif // LUMBRA_BIN
