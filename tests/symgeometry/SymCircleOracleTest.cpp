// Seeded random figures of points, lines and circles placed by the point and
// circle steps through the constraint engine. Every placed output's exact
// value, evaluated afresh at the figure's variables, is the numeric value;
// after the variables move a little and the figure is solved again it still
// is, on the same branch. libslvs solves the point figures alike.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "algebra/RValue.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

#include "../geometry/SlvsSketch.h"

namespace {

SCReal R(double x) { return SCReal(x); }

double Fresh(SymScalar s) {
    ++RValue::m_current_evaluation;
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// The engine clears the model before each run, as the geometry engine does.
class ClearingHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { model.ClearAddedVariables(); }
    // A run that records a distance marks the model, so Clear empties it.
    void Clear(SymGeomModel& model) override { model.Clear(); }
    void ClaimDirection(SymGeomModel&) override {}
};

struct Installed {
    explicit Installed(SymbolicModelHooks* hooks) { SymbolicModelHooks::Install(hooks); }
    ~Installed() { SymbolicModelHooks::Install(nullptr); }
};

// Inputs are pinned and carry named variables; outputs start near a chosen
// solution and are placed by the steps under test.
struct Figure {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    std::vector<SymScalar> variables;
    // Re-reads an input's numeric value from its variables.
    std::vector<std::function<void()>> refresh;
    std::mt19937& rng;
    int count = 0;

    explicit Figure(std::mt19937& random) : rng(random) { engine.set_symbolic_model(&model); }
    ~Figure() { engine.clear(); }

    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        return g;
    }
    SymScalar var(double value) {
        SymScalar v(CEString(("v" + std::to_string(++count)).c_str()), R(value), false);
        variables.push_back(v);
        return v;
    }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    s_point near(s_point p) { return s_point(p.x + R(uniform(-0.05, 0.05)), p.y + R(uniform(-0.05, 0.05))); }

    // The inputs' exact values are rebuilt from the variables' handles, whose
    // cached values the perturbation changes.
    SymGPoint* point(double x, double y) {
        auto* p = add(new SymGPoint(&k, s_point(R(x), R(y))));
        std::size_t i = variables.size();
        var(x), var(y);
        engine.set_draggable(p, 1);
        refresh.push_back([this, p, i] {
            p->SetPoint(SymPoint(variables[i], variables[i + 1]));
            p->value().set_point(p->AsPoint().RealPoint());
        });
        refresh.back()();
        return p;
    }
    // About a centre point through a point, both placed from the circle.
    SymGCircle* make_circle(s_point c, double r) {
        auto* centre = add(new SymGPoint(&k, c));
        auto* through = add(new SymGPoint(&k, s_point(c.x + R(r), c.y)));
        return add(new SymGCircle(&k, centre, through));
    }
    SymGCircle* circle(double x, double y, double r) {
        auto* g = make_circle(s_point(R(x), R(y)), r);
        std::size_t i = variables.size();
        var(x), var(y), var(r);
        engine.set_draggable(g, 1);
        refresh.push_back([this, g, i] {
            SymCircle c(SymVector3D(variables[i], variables[i + 1], variables[i + 2]));
            c.ComputeCoefficients();
            g->SetCircle(c);
            g->value().set_circle(c.RealCircle());
        });
        refresh.back()();
        return g;
    }
    // Through (x, y) with the unit normal at angle t, held in polar form as
    // the model makes free lines.
    SymGLine* line(double x, double y, double t) {
        double a = std::cos(t), b = std::sin(t), c = -(a * x + b * y);
        auto* g = add(new SymGLine(&k, s_line(R(a), R(b), R(c))));
        std::size_t i = variables.size();
        var(t), var(c);
        engine.set_draggable(g, 1);
        refresh.push_back([this, g, i] {
            g->SetLine(SymLine(SymVector(new SymPolarVector(SymScalar(1), variables[i])), variables[i + 1]));
            g->value().set_line(g->AsLine().NormalisedRealLine());
        });
        refresh.back()();
        return g;
    }
    SymDistance* distance(gobject* a, gobject* b, double value) {
        return add(new SymDistance(a, b, SymScalar(R(value)), false));
    }
    SymGPoint* output_point(s_point p) { return add(new SymGPoint(&k, near(p))); }
    SymGCircle* output_circle(s_point c, double r) { return make_circle(near(c), r * 1.02); }
};

// A random input that the point p is to meet, joined to the output by an edge.
// Kinds: 0 a point at a distance, 1 a circle through p, 2 a line through p,
// 3 a line at a distance; the circle only where allowed.
void AddLocus(Figure& f, gobject* out, s_point p, bool allow_circle) {
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    int kind = std::uniform_int_distribution<int>(0, 3)(f.rng);
    if (kind == 1 && !allow_circle) kind = 0;
    double t = f.uniform(0, 2 * M_PI), r = f.uniform(2, 6);
    switch (kind) {
    case 0: f.distance(f.point(px + r * std::cos(t), py + r * std::sin(t)), out, r); break;
    case 1: {
        double cr = f.uniform(1, 5);
        f.add(new gincidence(out, f.circle(px + cr * std::cos(t), py + cr * std::sin(t), cr)));
        break;
    }
    case 2: f.add(new gincidence(out, f.line(px, py, t))); break;
    default: {
        double d = f.uniform(0.5, 3);
        f.distance(f.line(px - d * std::cos(t), py - d * std::sin(t), t), out, d);
    }
    }
}

// The figure of one step kind, built around a random solution.
void BuildFigure(Figure& f, int kind) {
    s_point p(R(f.uniform(-5, 5)), R(f.uniform(-5, 5)));
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    switch (kind) {
    case 0: AddLocus(f, f.output_point(p), p, true); break;
    case 1: {
        auto* out = f.output_point(p);
        AddLocus(f, out, p, false);
        AddLocus(f, out, p, false);
        break;
    }
    case 2: {
        // A circle of free radius through one point and on a second locus.
        double r = f.uniform(1, 4), t = f.uniform(0, 2 * M_PI);
        auto* out = f.output_circle(p, r);
        f.add(new gincidence(f.point(px + r * std::cos(t), py + r * std::sin(t)), out));
        AddLocus(f, out, p, false);
        break;
    }
    case 3: {
        // Through three points, or through two and touching a line or circle.
        double r = f.uniform(1, 4);
        auto* out = f.output_circle(p, r);
        double t[3] = {f.uniform(0, 2), f.uniform(2.2, 4), f.uniform(4.2, 6.2)};
        int touch = std::uniform_int_distribution<int>(0, 2)(f.rng);
        for (int i = 0; i < 3; ++i) {
            double x = px + r * std::cos(t[i]), y = py + r * std::sin(t[i]);
            if (i < 2 || touch == 0) f.add(new gincidence(f.point(x, y), out));
            else if (touch == 1) f.add(new gtangency(out, f.line(x, y, t[i])));
            else f.add(new gtangency(out, f.circle(x + std::cos(t[i]), y + std::sin(t[i]), 1)));
        }
        break;
    }
    default: {
        // Concentric with a point, through or touching another object.
        double r = f.uniform(1, 4), t = f.uniform(0, 2 * M_PI);
        auto* out = f.output_circle(p, r);
        f.add(new gconcentric(out, f.point(px, py)));
        if (kind == 4) f.add(new gincidence(f.point(px + r * std::cos(t), py + r * std::sin(t)), out));
        else f.add(new gtangency(out, f.line(px + r * std::cos(t), py + r * std::sin(t), t)));
    }
    }
}

std::string StepName(construction* step) {
    if (dynamic_cast<SymConstructCDDFreeRadius*>(step)) return "CDDFreeRadius";
    if (dynamic_cast<SymConstructCDDD*>(step)) return "CDDD";
    if (dynamic_cast<SymConstructCDD*>(step)) return "CDD";
    if (dynamic_cast<SymConstructCD*>(step)) return "CD";
    if (dynamic_cast<SymConstructCConcentricD*>(step)) return "ConcentricD";
    return "";
}

// The outputs placed without new variables of their own: their exact values
// from one solve must meet the numeric solve after the inputs moved.
bool WithoutOwnVariables(std::string const& name) { return name != "CD"; }

// Checks every output of a step under test; its numeric positions and exact
// values for the branch test.
void CheckAgreement(Figure& f, std::map<std::string, int>& seen, std::vector<s_circle>& positions,
                    std::vector<SymCircle>& values, std::vector<bool>& own, bool count) {
    construction_list* plan = f.engine.current_plan();
    ASSERT_NE(plan, nullptr);
    std::vector<construction*> steps;
    for (construction* step = plan->head(); step; step = plan->next()) steps.push_back(step);
    for (construction* step : steps) {
        std::string name = StepName(step);
        if (name.empty()) continue;
        gobject* out = step->output().get();
        ASSERT_TRUE(out->exists()) << name;
        if (count) ++seen[name];
        auto* part = SymGeomModel::AsSymBasicGeomObj(out);
        SymCircle v = part->AsCircle();
        s_point numeric = out->as_point();
        EXPECT_NEAR(Fresh(v.center.x()), numeric.x.AsDouble(), 1e-9) << name;
        EXPECT_NEAR(Fresh(v.center.y()), numeric.y.AsDouble(), 1e-9) << name;
        if (out->type() != kTypePoint) {
            EXPECT_NEAR(Fresh(v.radius), out->radius().AsDouble(), 1e-9) << name;
        }
        positions.push_back(s_circle(numeric, out->type() == kTypePoint ? R(0) : out->radius()));
        values.push_back(v);
        own.push_back(!WithoutOwnVariables(name));
    }
}

TEST(SymCircleOracle, ExactValuesAgreeWithTheNumericSolve) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66066);
    std::map<std::string, int> seen;
    int solved = 0;
    for (int kind = 0; kind < 6; ++kind) {
        for (int n = 0; n < 300; ++n) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " figure " << n);
            Figure f(rng);
            BuildFigure(f, kind);
            if (f.engine.resolve_constraints() != 0 || f.engine.missing_outputs() != 0) continue;
            ++solved;
            std::vector<s_circle> before, after;
            std::vector<SymCircle> old_values, new_values;
            std::vector<bool> own, unused;
            CheckAgreement(f, seen, before, old_values, own, true);
            for (SymScalar& v : f.variables) v.SetRealValue(v.RealValue() + R(f.uniform(-1e-3, 1e-3)));
            for (auto& r : f.refresh) r();
            ASSERT_EQ(f.engine.resolve_constraints(), 0);
            ASSERT_EQ(f.engine.missing_outputs(), 0);
            CheckAgreement(f, seen, after, new_values, unused, false);
            ASSERT_EQ(before.size(), after.size());
            // An output with a variable of its own stays near where it was:
            // the re-solve keeps its branch and its bearing.
            // (Only where the objects it is placed from are pinned: a circle's
            // through point follows its circle, which may move far.)
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (own[i] && kind == 0) {
                    EXPECT_LT(distance(before[i].centre, after[i].centre).AsDouble(), 0.2);
                }
            }
        }
    }
    // A free-radius circle on two loci is often placed otherwise (its centre
    // point or a through point first), so it is met less often.
    for (char const* name : {"CD", "CDD", "CDDD", "ConcentricD"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(seen[name], 200);
    }
    EXPECT_GT(seen["CDDFreeRadius"], 30);
    EXPECT_GT(solved, 1500);
}

#ifdef LUMBRA_HAVE_SLVS
// A point at given distances from two points and the circumcentre of three:
// libslvs, started near our answer, finds the same point.
TEST(SymCircleOracle, LibslvsPlacesThePointFiguresAlike) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66067);
    int compared = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        bool circumcentre = n % 2 == 1;
        Figure f(rng);
        s_point p(R(f.uniform(-5, 5)), R(f.uniform(-5, 5)));
        double px = p.x.AsDouble(), py = p.y.AsDouble();
        std::vector<std::pair<double, double>> given;
        gobject* out;
        std::vector<double> radii;
        std::vector<SymDistance*> edges;
        std::vector<gobject*> inputs;
        if (!circumcentre) {
            out = f.output_point(p);
            for (double t : {f.uniform(0, 3), f.uniform(3.3, 6)}) {
                double r = f.uniform(2, 6);
                given.emplace_back(px + r * std::cos(t), py + r * std::sin(t));
                inputs.push_back(f.point(given.back().first, given.back().second));
                edges.push_back(f.distance(inputs.back(), out, r));
                radii.push_back(r);
            }
        } else {
            double r = f.uniform(1, 4);
            out = f.output_circle(p, r);
            for (double t : {f.uniform(0, 2), f.uniform(2.2, 4), f.uniform(4.2, 6.2)}) {
                given.emplace_back(px + r * std::cos(t), py + r * std::sin(t));
                inputs.push_back(f.point(given.back().first, given.back().second));
                f.add(new gincidence(inputs.back(), out));
            }
        }
        if (f.engine.resolve_constraints() != 0 || !out->exists()) continue;
        // Only the figures whose output the steps under test placed.
        bool placed = false;
        construction_list* plan = f.engine.current_plan();
        for (construction* step = plan->head(); step; step = plan->next())
            if (step->output().get() == out && StepName(step) == (circumcentre ? "CDDD" : "CDD")) placed = true;
        if (!placed) continue;
        // The values the solve held the distances to.
        for (std::size_t i = 0; i < edges.size(); ++i) radii[i] = edges[i]->value().AsDouble();
        for (std::size_t i = 0; i < inputs.size(); ++i)
            given[i] = {inputs[i]->as_point().x.AsDouble(), inputs[i]->as_point().y.AsDouble()};
        SymPoint ours = SymGeomModel::AsSymBasicGeomObj(out)->AsPoint();
        double ox = Fresh(ours.x()), oy = Fresh(ours.y());
        std::vector<std::pair<double, double>> points = given;
        points.emplace_back(ox + 1e-4, oy - 1e-4);
        int o = int(given.size());
        SlvsSketch sketch(points);
        for (int i = 0; i < o; ++i) sketch.hold(i);
        if (!circumcentre) {
            for (int i = 0; i < o; ++i) sketch.dist(i, o, radii[std::size_t(i)]);
        } else {
            Slvs_hEntity a = sketch.segment(o, 0);
            for (int i = 1; i < o; ++i) sketch.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, a, sketch.segment(o, i));
        }
        sketch.solve(3);
        ASSERT_EQ(sketch.result, SLVS_RESULT_OKAY);
        ++compared;
        EXPECT_NEAR(sketch.x(o), ox, 1e-8);
        EXPECT_NEAR(sketch.y(o), oy, 1e-8);
        // The distances and incidences hold alike.
        for (int i = 0; i < o; ++i) {
            double theirs =
                std::hypot(sketch.x(o) - points[std::size_t(i)].first, sketch.y(o) - points[std::size_t(i)].second);
            double mine = std::hypot(ox - points[std::size_t(i)].first, oy - points[std::size_t(i)].second);
            double wanted =
                circumcentre ? Fresh(SymGeomModel::AsSymBasicGeomObj(out)->Radius()) : radii[std::size_t(i)];
            EXPECT_NEAR(mine, wanted, 1e-9);
            EXPECT_NEAR(theirs, wanted, 1e-8);
        }
    }
    EXPECT_GT(compared, 200);
}
#endif

} // namespace
