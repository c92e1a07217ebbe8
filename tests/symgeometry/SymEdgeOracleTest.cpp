// Seeded random edges whose quantities are a v + b in one variable each,
// measured at random values, solved by the variable engine. Maxima evaluates
// each printed quantity at the solved value; sympy solves each for the root
// that RegisterVariableValues stored.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "SymEdgeTestSupport.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "geometry/VariableValueStore.h"

namespace {

using namespace sym_object_test;

// Entry i of edges, variables and measured belongs to the same edge, whose variable is named v
// followed by i. The edge pointers stay valid because f holds the objects. Each root is (measured
// - b) / a: with a = 2, b = 1 and a measured value of 2 it is 0.5.
struct RandomEdges {
    EdgeFixture f;
    std::vector<TestSymDistance*> edges;
    std::vector<SymScalar> variables;
    std::vector<double> measured;

    explicit RandomEdges(unsigned seed, int n) {
        std::mt19937 random(seed);
        // Counted in eighths, so a and b are exact in binary: b runs from -5 to 5 and |a| from 1
        // to 5. With measured values within 3 of zero, no root is further than (3 + 5) / 1 = 8
        // from zero.
        std::uniform_int_distribution<int> eighths(-40, 40);
        std::uniform_int_distribution<int> slope(8, 40);
        std::bernoulli_distribution negative(0.5);
        std::uniform_real_distribution<double> value(-3, 3);
        for (int i = 0; i < n; ++i) {
            // |a| >= 1, so the finder's value tolerance bounds the root's error.
            int a = negative(random) ? -slope(random) : slope(random);
            SymScalar v = Var(("v" + std::to_string(i)).c_str(), 1);
            variables.push_back(v);
            auto* e = f.distance(0, 0, 1, 0, Num(a / 8.0) * v + Num(eighths(random) / 8.0));
            // Replaces the length 1 of the two points. An override can also be negative, which a
            // real distance could not be.
            e->measured_override = value(random);
            measured.push_back(*e->measured_override);
            edges.push_back(e);
        }
    }
};

// The printed expressions are ASCII.
std::string Text(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += char(c);
    return out;
}

// Seventeen significant digits identify a double uniquely, so the scripts work with the very value
// held here, not with a rounded neighbour.
std::string Number(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

// Picks the lines that begin with mark and drops the others, so callers compare the number of
// values with what they asked for before they index. The text after the mark must start with a
// number, or std::stod throws.
std::vector<double> MarkedValues(std::string const& out, std::string const& mark) {
    std::vector<double> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(mark, 0) == 0) values.push_back(std::stod(line.substr(mark.size())));
    return values;
}

TEST(SymEdgeOracle, MaximaReproducesTheMeasuredValuesAtTheSolvedVariables) {
    if (access("/usr/bin/maxima", X_OK) != 0) GTEST_SKIP() << "maxima not installed";
    RandomEdges r(46, 12);
    // Registration has to come before solve, which resolves the variables and refreshes the edges.
    // The values read in the loop below are the solved ones.
    r.f.engine_pass();
    r.f.solve();
    // Without this Maxima may lay output out over several lines, where MarkedValues could not read
    // it. The closing $ of each statement keeps its result from being echoed.
    std::string script = "display2d:false$\n";
    for (std::size_t i = 0; i < r.edges.size(); ++i) {
        SymScalar q = r.edges[i]->SymbolicQuantity();
        double solved = As<RVVariable>(r.variables[i].GetRValue())->Value().AsDouble();
        script +=
            "print(\"V\", float(ev(" + Text(q.AsMaxima()) + ", v" + std::to_string(i) + "=" + Number(solved) + ")))$\n";
    }
    ProcessResult p = RunProcess("/usr/bin/maxima", {"--very-quiet"}, script, false, 120);
    ASSERT_EQ(p.exitStatus, 0) << p.err;
    std::vector<double> values = MarkedValues(p.out, "V ");
    ASSERT_EQ(values.size(), r.edges.size()) << p.out << "\n" << script;
    // Closes the circle: a v + b at the solved v must give back the measured value the edge was
    // built with.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], r.measured[i], 1e-9) << i;
}

TEST(SymEdgeOracle, SympyFindsTheStoredRoots) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    ProcessResult probe = RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "", false, 120);
    if (probe.exitStatus != 0) GTEST_SKIP() << "sympy not installed";
    RandomEdges r(4646, 12);
    VariableValueStore store;
    std::string script = "import sympy\n";
    std::vector<std::size_t> stored;
    for (std::size_t i = 0; i < r.edges.size(); ++i) {
        SymScalarList& list = store.m_second;
        int before = 0;
        for (SymScalar* s = list.head(); s; s = list.next()) ++before;
        // Whether a root was found shows only in the length of the store's list, hence the count
        // before and after. TestSymDistance does not forward this method, so the cast selects the
        // symbolic base.
        static_cast<QuantitativeSymEdge*>(r.edges[i])->RegisterVariableValues(store);
        int after = 0;
        for (SymScalar* s = list.head(); s; s = list.next()) ++after;
        if (after == before) continue;
        // Edges without a stored root get no script line. The k-th printed root therefore belongs
        // to edge stored[k], not to edge k.
        stored.push_back(i);
        std::string name = "v" + std::to_string(i);
        std::string q = Text(r.edges[i]->SymbolicQuantity().AsMaxima());
        script += name + " = sympy.Symbol('" + name + "')\n";
        // The equation is linear with a nonzero slope, so solve returns exactly one root and [0]
        // is enough.
        script += "print('V', repr(float(sympy.solve(sympy.Eq(sympy.sympify('" + q + "'.replace('^', '**')), " +
                  Number(r.measured[i]) + "), " + name + ")[0])))\n";
    }
    ASSERT_GE(stored.size(), r.edges.size() / 2) << "most roots lie within the widened domain";
    ProcessResult p = RunProcess("/usr/bin/python3", {"-c", script}, "", false, 120);
    ASSERT_EQ(p.exitStatus, 0) << p.err << "\n" << script;
    std::vector<double> roots = MarkedValues(p.out, "V ");
    ASSERT_EQ(roots.size(), stored.size()) << p.out;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        double found = store.FindValue(r.variables[stored[k]]).AsDouble();
        // The finder's tolerance grows a hundredfold with each widening of [0, 1].
        double off = std::fabs(roots[k] - 0.5);
        // The first bound is [0, 1] itself, the second an interval a hundred times as wide about
        // the same centre. A root of 0.3 is 0.2 off and gets 1e-4; a root of -4 is 4.5 off and
        // gets 1e-2.
        double tolerance = off <= 0.5 ? 1e-4 : off <= 50 ? 1e-2 : 1;
        EXPECT_NEAR(found, roots[k], tolerance) << stored[k];
    }
}

} // namespace
