// Seeded random conics checked by sympy (tests/geometry/conic_step_oracle.py
// and conic_oracle.py): every step's conic passes through its points and has
// its foci, tangents touch, osculating circles have the curvature radius, and
// an equation-placed conic prints the equation of the same curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "SympyOracle.h"
#include "base/CEString.h"
#include "geometry/conobjConic.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"

using namespace graph_test;
using namespace curvetest;
using namespace oracletest;

namespace {

// Seventeen significant digits are enough for a double to survive the trip through text, so the
// oracle computes on the same value the kernel produced. The buffer of 40 leaves room for sign,
// point and exponent.
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Joins the six coefficients with single spaces and puts none in front. Points() starts each
// number with a space, so the two strings can be concatenated directly into one list of numbers.
std::string Coefficients(s_ellipse const& e) {
    std::string out;
    for (int i = 0; i < 6; ++i) out += (i ? " " : "") + Number(V(e.coefficient(i)));
    return out;
}

// An empty vector gives an empty string. Two points give " x0 y0 x1 y1", with the leading space
// that separates them from the coefficients before them.
std::string Points(std::vector<s_point> const& points) {
    std::string out;
    for (s_point const& p : points) out += " " + Number(V(p.x)) + " " + Number(V(p.y));
    return out;
}

// Equation texts are ASCII.
std::string Ascii(CEString const& text) {
    // Each character is narrowed to one byte, so this holds just for texts whose characters all
    // fit in ASCII.
    std::string out;
    for (auto ch : text) out += static_cast<char>(ch);
    return out;
}

// A missing field makes at() throw and a field that does not start as a number makes stod throw,
// so a malformed answer fails the test instead of being compared as some arbitrary value.
double Field(std::vector<std::string> const& answer, size_t i) { return std::stod(answer.at(i)); }

// A random ellipse or hyperbola with semi-axes in [1, 4] and [0.5, a).
s_ellipse RandomConic(CaseMaker& make, conic_type type) {
    s_point c(make.Uniform(-4, 4), make.Uniform(-4, 4));
    // The upper bound for b keeps the semi-axes at least 0.2 apart, so an ellipse never
    // degenerates into a circle with coinciding foci. With a = 1 and b close to 0.8 the foci are
    // still about 0.6 from the centre. The bound depends on a, so a has to be drawn first.
    double angle = make.Uniform(0, 6.2), a = make.Uniform(1, 4), b = make.Uniform(0.5, a - 0.2);
    // u and v are perpendicular unit vectors, so a and b are true semi-axis lengths along them and
    // the angle only turns the conic.
    s_vector u(std::cos(angle), std::sin(angle)), v(-std::sin(angle), std::cos(angle));
    return s_ellipse(c, c + SCReal(a) * u, c + SCReal(b) * v, type);
}

s_point Random(CaseMaker& make) { return s_point(make.Uniform(-5, 5), make.Uniform(-5, 5)); }

s_point On(s_ellipse const& e, double t) {
    int unused = 0;
    return e.evaluate(SCReal(t), unused);
}

// One finished step together with what its result must satisfy. The conic is held by value, so a
// case stays usable after the step and the graph objects that produced it are gone.
struct StepCase {
    std::string name;
    s_ellipse result;
    // Recorded straight after the step has run. The test asserts it before it turns the conic into
    // oracle input.
    bool exists;
    std::vector<s_point> through;
    std::vector<s_point> foci; // empty when the step does not fix them
};

// Builds one step on a conic holding `current` and runs it.
class StepRunner {
public:
    // Gives the step its starting value. Several steps keep part of the current conic, such as a
    // focus, so what is assigned here influences the expected result and is not mere
    // initialisation.
    gellipse* conic(s_ellipse const& current) {
        auto* g = h.keep(new gellipse);
        g->ellipse() = current;
        return g;
    }
    gpoint* point(s_point const& p) { return h.keep(new gpoint(p)); }
    // The index tells which of the two foci the point stands for. Each call makes a new point, so
    // edges built from the same coordinates share no graph object.
    edge* focus(gellipse* c, s_point const& p, int index) { return h.keep(new gconic_focus(point(p), c, index)); }
    edge* on(gellipse* c, s_point const& p) { return h.keep(new gon_curve(point(p), c)); }
    // Takes ownership of the raw construction pointer and destroys it on return. Preparation has
    // to come before the construction itself, and the conic is read after both, while the step is
    // still alive.
    StepCase run(std::string name, gellipse* c, construction* made, std::vector<s_point> through,
                 std::vector<s_point> foci) {
        std::unique_ptr<construction> step(made);
        step->prepare_construction();
        step->perhaps_do_construction();
        return {std::move(name), c->ellipse(), c->value_exists(), std::move(through), std::move(foci)};
    }

    Holder h;
};

// Six rounds, even ones with an ellipse and odd ones with a hyperbola, each add nine cases in the
// same order. The number in a failure label can therefore be traced back: case 13 is 9 + 4, so it
// is the fifth kind, "on curve and both foci", in the hyperbola round n = 1.
std::vector<StepCase> MakeStepCases() {
    CaseMaker make(39);
    StepRunner r;
    std::vector<StepCase> cases;
    for (int n = 0; n < 6; ++n) {
        conic_type const type = n % 2 ? hyperbola_type : ellipse_type;
        s_ellipse const current = RandomConic(make, type);
        s_point F1, F2;
        current.get_foci(F1, F2);
        // Far enough apart that a hyperbola keeping its semi-minor axis exists.
        double const phi = make.Uniform(0, 6.28), psi = make.Uniform(0, 6.28);
        // The semi-axes stay below 4 and 3.8, so a focus is less than 5.6 from the centre and G is
        // more than 8.4 from either one. Half that distance, 4.2, exceeds the semi-minor axis, as
        // a hyperbola needs. G and G2 are 9 apart, which gives 4.5 for the same comparison.
        s_point const G = current.p1 + SCReal(14) * s_vector(std::cos(phi), std::sin(phi));
        s_point const G2 = G + SCReal(9) * s_vector(std::cos(psi), std::sin(psi));
        s_point const P = Random(make);
        gellipse* c = r.conic(current);

        cases.push_back(r.run("focus focus", c,
                              new construct_central_conic_focus_focus(c, r.focus(c, G, 0), r.focus(c, G2, 1), type), {},
                              {G, G2}));
        c = r.conic(current);
        // With one focus given and nothing else, the focus farther from G is expected to stay,
        // although the edge carries index 1. If the distances are equal, F2 is taken.
        s_point const kept = V(distance(G, F1)) > V(distance(G, F2)) ? F1 : F2;
        cases.push_back(r.run("focus", c, new construct_central_conic_focus(c, r.focus(c, G, 1), type), {}, {G, kept}));
        c = r.conic(current);
        // The foci are expected to stay where they were, so the step may change just the axis
        // lengths to reach P.
        cases.push_back(r.run("on curve", c, new construct_central_conic_oncurve(c, r.on(c, P), type), {P}, {F1, F2}));
        c = r.conic(current);
        // Unlike the case with a focus alone, the index decides here: G takes the place of the
        // second focus and F1 is expected to stay, whichever of them lies nearer to G.
        cases.push_back(r.run("on curve and focus", c,
                              new construct_central_conic_oncurve_focus(c, r.on(c, P), r.focus(c, G, 1), type), {P},
                              {F1, G}));
        c = r.conic(current);
        cases.push_back(r.run(
            "on curve and both foci", c,
            new construct_central_conic_oncurve_focus_focus(c, r.on(c, P), r.focus(c, G, 0), r.focus(c, G2, 1), type),
            {P}, {G, G2}));

        // Points of another conic, so that the families have a proper member.
        s_ellipse const other = RandomConic(make, ellipse_type);
        std::vector<s_point> q;
        // The parameters run from 0.4 to at most 5.6 and neighbours are at least 1.1 apart, so the
        // five points are well spread over the ellipse. The shift by 0.1 * n varies their position
        // from round to round.
        for (double t : {0.4, 1.5, 2.6, 3.9, 5.1}) q.push_back(On(other, t + 0.1 * n));
        c = r.conic(current);
        // Five points determine a conic by themselves, so the starting conic is just a placeholder
        // and no foci are listed as expected.
        cases.push_back(r.run("five points", c,
                              new construct_central_conic_oncurve5(c, r.on(c, q[0]), r.on(c, q[1]), r.on(c, q[2]),
                                                                   r.on(c, q[3]), r.on(c, q[4])),
                              q, {}));
        c = r.conic(current);
        // Four points leave a one-parameter family of conics. The test does not prescribe which
        // member is chosen, it checks that the chosen one contains the points.
        cases.push_back(
            r.run("four points", c,
                  new construct_central_conic_oncurve4(c, r.on(c, q[0]), r.on(c, q[1]), r.on(c, q[2]), r.on(c, q[3])),
                  {q[0], q[1], q[2], q[3]}, {}));
        c = r.conic(other);
        // Without this move the starting conic would already contain q[0], q[1] and q[2], and a
        // step that did nothing would pass.
        c->ellipse().move(s_point(make.Uniform(-0.5, 0.5), make.Uniform(-0.5, 0.5)));
        cases.push_back(r.run("three points about the centre", c,
                              new construct_central_conic_oncurve3(c, r.on(c, q[0]), r.on(c, q[1]), r.on(c, q[2])),
                              {q[0], q[1], q[2]}, {}));
        c = r.conic(other);
        cases.push_back(r.run("two points about the centre", c,
                              new construct_central_conic_oncurve2(c, r.on(c, q[0]), r.on(c, q[3])), {q[0], q[3]}, {}));
    }
    return cases;
}

// Works in three passes: build the cases, collect one or two questions for each, then ask the
// oracle once and compare. Answers are matched to cases by line position, so the order of lines
// must not change between the passes.
TEST(ConicStepSympy, StepsPassThroughTheirPointsAndHaveTheirFoci) {
    std::vector<StepCase> cases = MakeStepCases();
    std::vector<OracleCase> lines;
    std::vector<size_t> through_line(cases.size(), SIZE_MAX), foci_line(cases.size(), SIZE_MAX);
    for (size_t k = 0; k < cases.size(); ++k) {
        ASSERT_TRUE(cases[k].exists) << cases[k].name;
        if (!cases[k].through.empty()) {
            through_line[k] = lines.size();
            lines.push_back({"values", {}, Coefficients(cases[k].result) + Points(cases[k].through)});
        }
        if (!cases[k].foci.empty()) {
            foci_line[k] = lines.size();
            lines.push_back({"foci", {}, Coefficients(cases[k].result)});
        }
    }
    OracleAnswers answers;
    std::string skip;
    // One call answers the whole batch. When it reports failure the test is skipped with the
    // reason in skip, so a machine without a working oracle shows a skip and not a failure.
    if (!RunOracle("conic_step_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < cases.size(); ++k) {
        StepCase const& c = cases[k];
        std::string const label = c.name + " #" + std::to_string(k);
        if (through_line[k] != SIZE_MAX) {
            std::vector<std::string> const& a = answers[through_line[k]];
            // The size is asserted first because the loop below indexes the given points and the
            // answer together.
            ASSERT_EQ(a.size(), c.through.size()) << label;
            for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(Field(a, i), 0, 1e-9) << label << " point " << i;
        }
        if (foci_line[k] != SIZE_MAX) {
            std::vector<std::string> const& a = answers[foci_line[k]];
            ASSERT_EQ(a.size(), 4u) << label;
            std::vector<s_point> given = c.foci;
            // Which focus comes first has no meaning for this check, so the given ones are put in
            // order of x and then y, the order in which the answer is compared. Foci (3, 1) and
            // (-2, 5) are compared as (-2, 5), (3, 1).
            std::sort(given.begin(), given.end(), [](s_point const& p, s_point const& q) {
                return V(p.x) < V(q.x) || (V(p.x) == V(q.x) && V(p.y) < V(q.y));
            });
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(Field(a, 2 * i), V(given[i].x), 1e-9) << label;
                EXPECT_NEAR(Field(a, 2 * i + 1), V(given[i].y), 1e-9) << label;
            }
        }
    }
}

// Twelve conics, four each of ellipse, hyperbola and parabola, supply one tangent each. The four
// ellipses also supply three osculating circles each, which makes twelve radii.
TEST(ConicStepSympy, TangentsTouchAndOsculatingCirclesHaveTheCurvatureRadius) {
    CaseMaker make(3939);
    Holder h;
    std::vector<OracleCase> tangents;
    std::vector<OracleCase> radii;
    std::vector<double> ours;
    for (int n = 0; n < 12; ++n) {
        auto* conic = h.keep(new gellipse);
        switch (n % 3) {
        case 0: conic->ellipse() = RandomConic(make, ellipse_type); break;
        case 1: conic->ellipse() = RandomConic(make, hyperbola_type); break;
        default: conic->ellipse() = parabola_focus_vertex(Random(make), Random(make)); break;
        }
        // The point is random and not placed on the curve, yet the returned line must still touch
        // the conic.
        s_line l = conic->tangent(Random(make), SCReal(0));
        tangents.push_back({"tangent",
                            {},
                            Coefficients(conic->ellipse()) + " " + Number(V(l.normal.x)) + " " + Number(V(l.normal.y)) +
                                " " + Number(V(l.c))});
        if (n % 3) continue;
        for (int k = 0; k < 3; ++k) {
            s_point p = On(conic->ellipse(), make.Uniform(0, 6.28));
            // Starts at a value other than 0, so the assertion below passes only if the call
            // itself reports success.
            int status = -1;
            s_circle osculating = conic->osculating_circle(p, SCReal(0), status);
            ASSERT_EQ(status, 0);
            // The circle touches the curve at p.
            EXPECT_NEAR(V(distance(p, osculating.centre)), V(osculating.radius), 1e-9);
            // ours and radii grow in step, so the same index refers to the same circle in both.
            ours.push_back(V(osculating.radius));
            radii.push_back({"curvature", {}, Coefficients(conic->ellipse()) + Points({p})});
        }
    }
    std::vector<OracleCase> lines = tangents;
    // The radii follow the tangents in the one batch, so the answer for radius k is found at
    // tangents.size() + k.
    lines.insert(lines.end(), radii.begin(), radii.end());
    OracleAnswers answers;
    std::string skip;
    if (!RunOracle("conic_step_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < tangents.size(); ++k) {
        ASSERT_EQ(answers[k].size(), 1u) << tangents[k].text;
        EXPECT_NEAR(Field(answers[k], 0), 0, 1e-9) << tangents[k].text;
    }
    for (size_t k = 0; k < radii.size(); ++k) {
        std::vector<std::string> const& a = answers[tangents.size() + k];
        ASSERT_EQ(a.size(), 1u) << radii[k].text;
        // The tolerance grows with the radius once that exceeds 1. At the flat side of an ellipse
        // with semi-axes 3.9 and 0.5 the radius is 3.9 * 3.9 / 0.5, about 30.4, and 3e-8 is
        // allowed.
        EXPECT_NEAR(Field(a, 0), ours[k], 1e-9 * std::max(1.0, ours[k])) << radii[k].text;
    }
}

// The sample points come from the conic that was given, while the text comes from the conic the
// step has filled in. The values vanish only if both describe the same curve.
TEST(ConicStepSympy, EquationPlacedConicPrintsTheSameCurve) {
    CaseMaker make(3940);
    Holder h;
    std::vector<OracleCase> lines;
    for (int n = 0; n < 8; ++n) {
        s_ellipse given = RandomConic(make, n % 2 ? hyperbola_type : ellipse_type);
        // Replaces the hyperbola for n = 3 and n = 7, so the eight rounds hold four ellipses, two
        // hyperbolas and two parabolas.
        if (n % 4 == 3) given = parabola_focus_vertex(Random(make), Random(make));
        // Given by coefficients, as an equation supplies it.
        s_ellipse equation = translate(s_vector(make.Uniform(-2, 2), make.Uniform(-2, 2))) * given;
        // Scaling the coefficients by a nonzero factor leaves the curve unchanged, so the step has
        // to cope with equations of any such scale.
        equation.apply_scale_factor_to_coefficients(SCReal(make.Uniform(0.5, 3)));
        auto* conic = h.keep(new gellipse);
        // The conic starts as an unrelated ellipse, so agreement with the equation can only come
        // from the step.
        conic->ellipse() = RandomConic(make, ellipse_type);
        auto* edge_value = h.keep(new gellipse_equation(conic, equation));
        construct_ellipse_equation step(conic, edge_value);
        step.prepare_construction();
        step.perhaps_do_construction();
        ASSERT_TRUE(conic->value_exists());
        std::vector<Rat> points;
        for (double t : {0.3, 1.2, 2.5, -0.7, 4.0}) {
            s_point p = On(equation, t);
            // Each coordinate becomes a fraction over 10^12: 1.25 turns into 1250000000000 /
            // 1000000000000. Rounding moves it by about 5e-13 at most, well inside the tolerance
            // of 1e-9.
            for (double v : {V(p.x), V(p.y)}) points.push_back({std::lround(v * 1e12), 1000000000000L});
        }
        lines.push_back({"equation", points, Ascii(conic->ellipse().equation_as_string(17))});
    }
    OracleAnswers answers;
    std::string skip;
    if (!RunOracle("conic_oracle.py", lines, answers, skip)) GTEST_SKIP() << skip;
    for (size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(answers[k].size(), 5u) << lines[k].text;
        for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(Field(answers[k], i), 0, 1e-9) << lines[k].text << " point " << i;
    }
}

} // namespace
