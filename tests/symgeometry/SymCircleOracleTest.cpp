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

// Plain numbers for the candidate solutions, found here without the steps:
// a circle (x, y, r) (a point has r = 0) and a line a x + b y + c = 0 with a
// unit normal.
struct Round {
    double x, y, r;
};
struct Straight {
    double a, b, c;
};

Round RoundOf(gobject* g) {
    s_point c = g->as_point();
    return {c.x.AsDouble(), c.y.AsDouble(), g->type() == kTypePoint ? 0.0 : g->radius().AsDouble()};
}
Straight StraightOf(gobject* g, double shift = 0) {
    s_line l = g->as_line();
    double a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble(), n = std::hypot(a, b);
    return {a / n, b / n, l.c.AsDouble() / n + shift};
}

// The real roots of a s^2 + b s + c = 0 (of b s + c = 0 when a vanishes).
std::vector<double> Roots(double a, double b, double c) {
    if (std::fabs(a) < 1e-12 * (std::fabs(b) + std::fabs(c))) {
        if (b == 0) return {};
        return {-c / b};
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0) return {};
    double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    if (q == 0) return {0.0};
    return {q / a, c / q};
}

// The points where two loci (circles or lines) meet.
std::vector<Round> Meet(Round const& p, Round const& q) {
    double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
    if (d == 0) return {};
    double along = (d * d + p.r * p.r - q.r * q.r) / (2 * d), h2 = p.r * p.r - along * along;
    if (h2 < 0) return {};
    double h = std::sqrt(h2), ux = dx / d, uy = dy / d, mx = p.x + along * ux, my = p.y + along * uy;
    return {{mx - h * uy, my + h * ux, 0}, {mx + h * uy, my - h * ux, 0}};
}
std::vector<Round> Meet(Straight const& l, Round const& c) {
    double s = l.a * c.x + l.b * c.y + l.c, h2 = c.r * c.r - s * s;
    if (h2 < 0) return {};
    double h = std::sqrt(h2), fx = c.x - s * l.a, fy = c.y - s * l.b;
    return {{fx - h * l.b, fy + h * l.a, 0}, {fx + h * l.b, fy - h * l.a, 0}};
}
std::vector<Round> Meet(Straight const& l, Straight const& m) {
    double det = l.a * m.b - l.b * m.a;
    if (det == 0) return {};
    return {{(l.b * m.c - m.b * l.c) / det, (m.a * l.c - l.a * m.c) / det, 0}};
}

// A point's locus: circles and lines.
struct Locus {
    std::vector<Round> circles;
    std::vector<Straight> lines;
};
std::vector<Round> Meet(Locus const& u, Locus const& v) {
    std::vector<Round> found;
    auto add = [&](std::vector<Round> const& more) { found.insert(found.end(), more.begin(), more.end()); };
    for (Round const& a : u.circles) {
        for (Round const& b : v.circles) add(Meet(a, b));
        for (Straight const& m : v.lines) add(Meet(m, a));
    }
    for (Straight const& l : u.lines) {
        for (Round const& b : v.circles) add(Meet(l, b));
        for (Straight const& m : v.lines) add(Meet(l, m));
    }
    return found;
}

// The circles through a and b have their centre at M + s u (M the midpoint,
// u the unit normal of ab) and the radius sqrt(h^2 + s^2), h = |ab| / 2.
struct Chord {
    Chord(Round const& a, Round const& b) : mx((a.x + b.x) / 2), my((a.y + b.y) / 2) {
        double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
        ux = -dy / n, uy = dx / n, h = n / 2;
    }
    // Those with (alpha + beta s)^2 = k (h^2 + s^2).
    std::vector<Round> Circles(double alpha, double beta, double k) const {
        std::vector<Round> found;
        for (double s : Roots(beta * beta - k, 2 * alpha * beta, alpha * alpha - k * h * h))
            found.push_back({mx + s * ux, my + s * uy, std::hypot(h, s)});
        return found;
    }
    double mx, my, ux, uy, h;
};

// Through a and b and touching the line l: (l(M) + (n.u) s)^2 = h^2 + s^2.
std::vector<Round> ThroughTwoTouching(Round const& a, Round const& b, Straight const& l) {
    Chord m(a, b);
    return m.Circles(l.a * m.mx + l.b * m.my + l.c, l.a * m.ux + l.b * m.uy, 1);
}
// Through a and b and touching the circle c: with w = M - C,
// (|w|^2 - h^2 - rc^2 + 2 (u.w) s)^2 = 4 rc^2 (h^2 + s^2).
std::vector<Round> ThroughTwoTouching(Round const& a, Round const& b, Round const& c) {
    Chord m(a, b);
    double wx = m.mx - c.x, wy = m.my - c.y;
    return m.Circles(wx * wx + wy * wy - m.h * m.h - c.r * c.r, 2 * (m.ux * wx + m.uy * wy), 4 * c.r * c.r);
}
// Through a and b and meeting a point's locus as a circle's second edge does:
// at the distance c.r from each locus circle's centre c (a point at a gap from
// the circumference), centred on a single locus line, or at the gap from the
// line midway between two locus lines (a line at a distance).
std::vector<Round> ThroughTwoOn(Round const& a, Round const& b, Locus const& locus) {
    std::vector<Round> found;
    for (Round const& c : locus.circles)
        for (Round const& o : ThroughTwoTouching(a, b, c))
            if (std::fabs(std::hypot(o.x - c.x, o.y - c.y) - o.r - c.r) < 1e-6) found.push_back(o);
    Chord m(a, b);
    if (locus.lines.size() == 1) {
        Straight const& l = locus.lines[0];
        double along = l.a * m.ux + l.b * m.uy;
        if (along == 0) return found;
        double s = -(l.a * m.mx + l.b * m.my + l.c) / along;
        found.push_back({m.mx + s * m.ux, m.my + s * m.uy, std::hypot(m.h, s)});
    } else if (locus.lines.size() == 2) {
        Straight const &l = locus.lines[0], &k = locus.lines[1];
        double middle = (l.c + k.c) / 2, gap = std::fabs(l.c - k.c) / 2;
        for (Straight const& side : locus.lines)
            for (Round const& o : ThroughTwoTouching(a, b, side))
                if (std::fabs(std::fabs(l.a * o.x + l.b * o.y + middle) - o.r - gap) < 1e-6) found.push_back(o);
    }
    return found;
}

Round Circumcircle(Round const& a, Round const& b, Round const& c) {
    double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y, d = 2 * (bx * cy - by * cx);
    double ox = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    double oy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    return {a.x + ox, a.y + oy, std::hypot(ox, oy)};
}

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
    // The output under test and, where they are finitely many, the solutions
    // it may take, from the inputs' current numbers; only where the step of
    // that name places it when one is named.
    gobject* main = nullptr;
    std::function<std::vector<Round>()> candidates;
    std::string finite_by;
    // A circle on three objects: two points and a point, line or circle
    // (touch 0, 1 or 2).
    std::vector<gobject*> givens;
    int touch = -1;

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
// 3 a line at a distance; the circle only where allowed. Gives the locus it
// puts the output's point on.
std::function<Locus()> AddLocus(Figure& f, gobject* out, s_point p, bool allow_circle) {
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    int kind = std::uniform_int_distribution<int>(0, 3)(f.rng);
    if (kind == 1 && !allow_circle) kind = 0;
    double t = f.uniform(0, 2 * M_PI), r = f.uniform(2, 6);
    switch (kind) {
    case 0: {
        gobject* a = f.point(px + r * std::cos(t), py + r * std::sin(t));
        // At the distance the solve holds.
        SymDistance* e = f.distance(a, out, r);
        return [a, e] { return Locus{{{RoundOf(a).x, RoundOf(a).y, e->value().AsDouble()}}, {}}; };
    }
    case 1: {
        double cr = f.uniform(1, 5);
        gobject* c = f.circle(px + cr * std::cos(t), py + cr * std::sin(t), cr);
        f.add(new gincidence(out, c));
        return [c] { return Locus{{RoundOf(c)}, {}}; };
    }
    case 2: {
        gobject* l = f.line(px, py, t);
        f.add(new gincidence(out, l));
        return [l] { return Locus{{}, {StraightOf(l)}}; };
    }
    default: {
        double d = f.uniform(0.5, 3);
        gobject* l = f.line(px - d * std::cos(t), py - d * std::sin(t), t);
        SymDistance* e = f.distance(l, out, d);
        return [l, e] {
            double h = e->value().AsDouble();
            return Locus{{}, {StraightOf(l, h), StraightOf(l, -h)}};
        };
    }
    }
}

// The figure of one step kind, built around a random solution.
void BuildFigure(Figure& f, int kind) {
    s_point p(R(f.uniform(-5, 5)), R(f.uniform(-5, 5)));
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    switch (kind) {
    case 0:
        f.main = f.output_point(p);
        AddLocus(f, f.main, p, true);
        break;
    case 1: {
        f.main = f.output_point(p);
        std::function<Locus()> u = AddLocus(f, f.main, p, true), v = AddLocus(f, f.main, p, true);
        f.candidates = [u, v] { return Meet(u(), v()); };
        break;
    }
    case 2: {
        // A circle of free radius through one point and on a second locus.
        // Where its own through point is placed first, it is a circle through
        // two points on the locus, one of finitely many.
        double r = f.uniform(1, 4), t = f.uniform(0, 2 * M_PI);
        SymGCircle* main = f.output_circle(p, r);
        f.main = main;
        gobject* on = f.point(px + r * std::cos(t), py + r * std::sin(t));
        f.add(new gincidence(on, f.main));
        std::function<Locus()> locus = AddLocus(f, f.main, p, false);
        f.candidates = [main, on, locus] { return ThroughTwoOn(RoundOf(on), RoundOf(main->through_point()), locus()); };
        f.finite_by = "CDDD";
        break;
    }
    case 3: {
        // Through three points, or through two and touching a line or circle.
        double r = f.uniform(1, 4);
        f.main = f.output_circle(p, r);
        double t[3] = {f.uniform(0, 2), f.uniform(2.2, 4), f.uniform(4.2, 6.2)};
        int touch = std::uniform_int_distribution<int>(0, 2)(f.rng);
        gobject* given[3];
        for (int i = 0; i < 3; ++i) {
            double x = px + r * std::cos(t[i]), y = py + r * std::sin(t[i]);
            if (i < 2 || touch == 0) f.add(new gincidence(given[i] = f.point(x, y), f.main));
            else if (touch == 1) f.add(new gtangency(f.main, given[i] = f.line(x, y, t[i])));
            else f.add(new gtangency(f.main, given[i] = f.circle(x + std::cos(t[i]), y + std::sin(t[i]), 1)));
        }
        gobject *a = given[0], *b = given[1], *c = given[2];
        f.givens = {a, b, c};
        f.touch = touch;
        if (touch == 0)
            f.candidates = [a, b, c] { return std::vector<Round>{Circumcircle(RoundOf(a), RoundOf(b), RoundOf(c))}; };
        else if (touch == 1)
            f.candidates = [a, b, c] { return ThroughTwoTouching(RoundOf(a), RoundOf(b), StraightOf(c)); };
        else f.candidates = [a, b, c] { return ThroughTwoTouching(RoundOf(a), RoundOf(b), RoundOf(c)); };
        break;
    }
    default: {
        // Concentric with a point, through or touching another object.
        double r = f.uniform(1, 4), t = f.uniform(0, 2 * M_PI);
        f.main = f.output_circle(p, r);
        gobject* centre = f.point(px, py);
        f.add(new gconcentric(f.main, centre));
        if (kind == 4) {
            gobject* on = f.point(px + r * std::cos(t), py + r * std::sin(t));
            f.add(new gincidence(on, f.main));
            f.candidates = [centre, on] {
                Round c = RoundOf(centre), q = RoundOf(on);
                return std::vector<Round>{{c.x, c.y, std::hypot(q.x - c.x, q.y - c.y)}};
            };
        } else {
            gobject* l = f.line(px + r * std::cos(t), py + r * std::sin(t), t);
            f.add(new gtangency(f.main, l));
            f.candidates = [centre, l] {
                Round c = RoundOf(centre);
                Straight m = StraightOf(l);
                return std::vector<Round>{{c.x, c.y, std::fabs(m.a * c.x + m.b * c.y + m.c)}};
            };
        }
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

// Whether the plan places out with the step of that name.
bool PlacedBy(Figure& f, gobject* out, std::string const& name) {
    construction_list* plan = f.engine.current_plan();
    for (construction* step = plan->head(); step; step = plan->next())
        if (step->output().get() == out && StepName(step) == name) return true;
    return false;
}

// How far one value of an output is from another: centres and radii.
double Apart(Round const& a, Round const& b) { return std::hypot(a.x - b.x, a.y - b.y) + std::fabs(a.r - b.r); }

// Checks every output of a step under test; collects the numeric values.
void CheckAgreement(Figure& f, std::map<std::string, int>& seen, std::vector<std::pair<gobject*, Round>>& placed,
                    bool count, double tolerance) {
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
        EXPECT_NEAR(Fresh(v.center.x()), numeric.x.AsDouble(), tolerance) << name;
        EXPECT_NEAR(Fresh(v.center.y()), numeric.y.AsDouble(), tolerance) << name;
        if (out->type() != kTypePoint) {
            EXPECT_NEAR(Fresh(v.radius), out->radius().AsDouble(), tolerance) << name;
        }
        placed.emplace_back(out, RoundOf(out));
    }
}

// Every variable moves by at most this.
constexpr double kMove = 1e-3;
// A continued solution moves by at most this: up to five variables move, a
// line's angle turns it about the origin (and the points on it ten units
// away), a bearing turns a point up to six units from its centre, so that
// well-placed outputs move up to about 60 times the move. Another branch is
// units away.
constexpr double kFollow = 100 * kMove;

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
            std::vector<std::pair<gobject*, Round>> before, after;
            CheckAgreement(f, seen, before, true, 1e-9);
            bool listed = f.candidates && (f.finite_by.empty() || PlacedBy(f, f.main, f.finite_by));
            std::vector<Round> solutions = listed ? f.candidates() : std::vector<Round>{};
            // From the variables' current values: a rescale of the figure when
            // its first distance was added wrote them, not these handles' caches.
            for (SymScalar& v : f.variables) v.SetRealValue(R(Fresh(v)) + R(f.uniform(-kMove, kMove)));
            for (auto& r : f.refresh) r();
            ASSERT_EQ(f.engine.resolve_constraints(), 0);
            if (f.engine.missing_outputs() != 0) {
                // Loci that nearly touch may part under the move: only those.
                // A chord c of a circle of radius r stands c^2 / 8r off the
                // tangent, under the move's reach for c below a unit.
                bool touching = false;
                for (std::size_t i = 0; i < solutions.size(); ++i)
                    for (std::size_t j = 0; j < i; ++j) touching = touching || Apart(solutions[i], solutions[j]) < 1;
                EXPECT_TRUE(touching) << "no solution after the move";
                continue;
            }
            CheckAgreement(f, seen, after, false, 1e-9);
            ASSERT_EQ(before.size(), after.size());
            // The same branch: the re-solve continues the old solution. Where
            // the solutions are finitely many the new value is one of them, the
            // one nearest the old value; elsewhere (a point or circle with a
            // variable of its own, the points placed on an output circle) it
            // stays within a small multiple of the move.
            for (std::size_t i = 0; i < before.size(); ++i) {
                ASSERT_EQ(before[i].first, after[i].first);
                Round was = before[i].second, now = after[i].second;
                double moved = Apart(was, now);
                if (before[i].first == f.main && listed) {
                    std::vector<Round> all = f.candidates();
                    std::size_t match = 0, nearest = 0;
                    for (std::size_t j = 0; j < all.size(); ++j) {
                        if (Apart(all[j], now) < Apart(all[match], now)) match = j;
                        if (Apart(all[j], was) < Apart(all[nearest], was)) nearest = j;
                    }
                    ASSERT_FALSE(all.empty());
                    EXPECT_LT(Apart(all[match], now), 1e-7) << "not a solution";
                    EXPECT_TRUE(match == nearest || moved < kFollow) << "changed branch, moved " << moved;
                } else {
                    EXPECT_LT(moved, kFollow) << "moved far";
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

// Circles with two solutions that their branch sign cannot tell apart, or
// reads otherwise than the solver tests them, started near each solution:
// through (0, 1.5) and (4, 2.5) at distance 1 from y = 0 (both centres lie
// left of the line through the points), and through two points at a gap of
// 5.7 from a third point's circle. A solve, a second solve and a solve after
// a small move keep the solution started from, exact and numeric alike.
TEST(SymCircleOracle, SolvesKeepTheSolutionStartedFrom) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66071);
    struct Case {
        char const* name;
        double a[2], b[2];
        bool line; // at a distance from the line y = 0, else from the point c
        double c[2], gap;
        Round starts[2];
    };
    Case const cases[] = {
        {"two points and a line", {0, 1.5}, {4, 2.5}, true, {0, 0}, 1, {{1.57, 3.72, 2.72}, {-5.57, 32.28, 31.28}}},
        {"three points, one at a gap",
         {-2.56, 1.4},
         {-0.3, 4.59},
         false,
         {-8.64, 1.44},
         5.7,
         {{-1.03, 2.71, 2.01}, {7.84, -3.58, 11.53}}},
    };
    for (Case const& c : cases) {
        for (Round const& start : c.starts) {
            SCOPED_TRACE(testing::Message() << c.name << " from radius " << start.r);
            Figure f(rng);
            SymGCircle* out = f.make_circle(s_point(R(start.x), R(start.y)), start.r);
            f.main = out;
            gobject* a = f.point(c.a[0], c.a[1]);
            gobject* b = f.point(c.b[0], c.b[1]);
            f.add(new gincidence(a, out));
            f.add(new gincidence(b, out));
            gobject* far = c.line ? static_cast<gobject*>(f.line(0, 0, M_PI / 2)) : f.point(c.c[0], c.c[1]);
            SymDistance* gap = f.distance(far, out, c.gap);
            auto solutions = [&] {
                double g = gap->value().AsDouble();
                Locus locus = c.line ? Locus{{}, {StraightOf(far, g), StraightOf(far, -g)}}
                                     : Locus{{{RoundOf(far).x, RoundOf(far).y, g}}, {}};
                return ThroughTwoOn(RoundOf(a), RoundOf(b), locus);
            };
            Round was{0, 0, 0};
            for (int run = 0; run < 3; ++run) {
                SCOPED_TRACE(run);
                if (run == 2) {
                    for (SymScalar& v : f.variables) v.SetRealValue(R(Fresh(v)) + R(f.uniform(-1e-4, 1e-4)));
                    for (auto& r : f.refresh) r();
                }
                ASSERT_EQ(f.engine.resolve_constraints(), 0);
                ASSERT_EQ(f.engine.missing_outputs(), 0);
                ASSERT_TRUE(PlacedBy(f, out, "CDDD"));
                std::vector<Round> all = solutions();
                ASSERT_EQ(all.size(), 2u);
                Round now = RoundOf(out);
                // The solution nearest the start, or nearest the last value.
                Round const& wanted = run == 0 ? start : was;
                Round const& near = Apart(all[0], wanted) < Apart(all[1], wanted) ? all[0] : all[1];
                EXPECT_LT(Apart(near, now), 1e-7);
                SymCircle exact = SymGeomModel::AsSymBasicGeomObj(out)->AsCircle();
                EXPECT_NEAR(Fresh(exact.center.x()), now.x, 1e-9);
                EXPECT_NEAR(Fresh(exact.center.y()), now.y, 1e-9);
                EXPECT_NEAR(Fresh(exact.radius), now.r, 1e-9);
                was = now;
            }
        }
    }
}

// Free-radius circles through a point and on a second locus whose radius was
// too small for the two to meet: the step widens it until they touch, and
// the exact centre is the touching point the numeric step took, not a root
// of rounding noise.
TEST(SymCircleOracle, AWidenedFreeRadiusGivesTheTouchingPoint) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66072);
    int widened = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        Figure f(rng);
        BuildFigure(f, 2);
        if (f.engine.resolve_constraints() != 0 || f.engine.missing_outputs() != 0) continue;
        construction_list* plan = f.engine.current_plan();
        bool found = false;
        for (construction* step = plan->head(); step; step = plan->next()) {
            auto* free = dynamic_cast<SymConstructCDDFreeRadius*>(step);
            // Widened: the circle's radius is not the one the step was given.
            found = found || (free && free->output().get() == f.main && f.main->radius() != free->free_radius());
        }
        if (!found) continue;
        ++widened;
        Round now = RoundOf(f.main);
        SymCircle exact = SymGeomModel::AsSymBasicGeomObj(f.main)->AsCircle();
        EXPECT_NEAR(Fresh(exact.center.x()), now.x, 1e-12);
        EXPECT_NEAR(Fresh(exact.center.y()), now.y, 1e-12);
        EXPECT_NEAR(Fresh(exact.radius), now.r, 1e-12);
    }
    EXPECT_GT(widened, 3);
}

// The first fixed distance rescales the figure to its value: a pinned circle
// whose exact value rests on variables of its own takes the new centre and
// radius there, and the point placed on it and at the distance agrees.
TEST(SymCircleOracle, PinnedCircleFollowsTheRescaleOfTheFigure) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66070);
    Figure f(rng);
    SymGCircle* circle = f.circle(0, 0, 2);
    gobject* a = f.point(5, 0);
    SymGPoint* out = f.add(new SymGPoint(&f.k, s_point(R(1.6), R(1.2))));
    f.add(new gincidence(out, circle));
    // Measured 3.6: the figure grows by about 1.4.
    f.distance(a, out, 5);
    ASSERT_EQ(f.engine.resolve_constraints(), 0);
    ASSERT_EQ(f.engine.missing_outputs(), 0);
    ASSERT_GT(circle->radius().AsDouble(), 2.5);
    SymCircle exact = circle->AsCircle();
    EXPECT_NEAR(Fresh(exact.center.x()), circle->as_point().x.AsDouble(), 1e-12);
    EXPECT_NEAR(Fresh(exact.center.y()), circle->as_point().y.AsDouble(), 1e-12);
    EXPECT_NEAR(Fresh(exact.radius), circle->radius().AsDouble(), 1e-12);
    SymPoint placed = out->AsPoint();
    EXPECT_NEAR(Fresh(placed.x()), out->as_point().x.AsDouble(), 1e-9);
    EXPECT_NEAR(Fresh(placed.y()), out->as_point().y.AsDouble(), 1e-9);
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
        if (!PlacedBy(f, out, (circumcentre ? "CDDD" : "CDD"))) continue;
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

// A point on one or two random loci (a point at a distance, a circle, a line,
// a line at a distance): libslvs, started where our solve started, places it
// on the same loci and at the same point.
TEST(SymCircleOracle, LibslvsPlacesPointsOnLociAlike) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66068);
    int compared = 0, meetings = 0, same = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        Figure f(rng);
        s_point p(R(f.uniform(-5, 5)), R(f.uniform(-5, 5)));
        f.main = f.output_point(p);
        std::vector<std::function<Locus()>> loci;
        for (int i = 0; i <= n % 2; ++i) loci.push_back(AddLocus(f, f.main, p, true));
        Round start = RoundOf(f.main);
        if (f.engine.resolve_constraints() != 0 || f.engine.missing_outputs() != 0) continue;
        if (!PlacedBy(f, f.main, (n % 2 ? "CDD" : "CD"))) continue;
        SymPoint exact = SymGeomModel::AsSymBasicGeomObj(f.main)->AsPoint();
        Round ours{Fresh(exact.x()), Fresh(exact.y()), 0};
        // Each locus as the part of it our point is on: a circle is a held
        // centre at a distance, a line a held segment the point is on.
        std::vector<std::pair<double, double>> points{{start.x, start.y}};
        std::vector<std::function<void(SlvsSketch&)>> constraints;
        std::vector<std::function<double(double, double)>> misses;
        for (auto const& locus : loci) {
            Locus l = locus();
            double best = INFINITY;
            std::function<void(SlvsSketch&)> constraint;
            std::function<double(double, double)> miss;
            int at = int(points.size());
            for (Round const& c : l.circles) {
                double m = std::fabs(std::hypot(ours.x - c.x, ours.y - c.y) - c.r);
                if (m >= best) continue;
                best = m;
                constraint = [at, c](SlvsSketch& k) { k.dist(0, at, c.r); };
                miss = [c](double x, double y) { return std::fabs(std::hypot(x - c.x, y - c.y) - c.r); };
            }
            for (Straight const& m : l.lines) {
                double d = std::fabs(m.a * ours.x + m.b * ours.y + m.c);
                if (d >= best) continue;
                best = d;
                constraint = [at](SlvsSketch& k) {
                    k.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(0), 0, k.segment(at, at + 1), 0);
                };
                miss = [m](double x, double y) { return std::fabs(m.a * x + m.b * y + m.c); };
            }
            ASSERT_LT(best, 1e-9) << "our point is off its locus";
            // A held centre, or two held points of the line.
            Round c = l.circles.empty() ? Round{0, 0, 0} : l.circles.front();
            points.emplace_back(c.x, c.y);
            points.emplace_back(c.x + 1, c.y);
            for (Straight const& m : l.lines)
                if (std::fabs(m.a * ours.x + m.b * ours.y + m.c) == best) {
                    points[std::size_t(at)] = {-m.c * m.a - 5 * m.b, -m.c * m.b + 5 * m.a};
                    points[std::size_t(at) + 1] = {-m.c * m.a + 5 * m.b, -m.c * m.b - 5 * m.a};
                }
            constraints.push_back(constraint);
            misses.push_back(miss);
        }
        SlvsSketch sketch(points);
        for (int i = 1; i < int(points.size()); ++i) sketch.hold(i);
        for (auto const& c : constraints) c(sketch);
        sketch.solve(3);
        ASSERT_EQ(sketch.result, SLVS_RESULT_OKAY);
        ++compared;
        for (auto const& miss : misses) {
            EXPECT_LT(miss(ours.x, ours.y), 1e-9);
            EXPECT_LT(miss(sketch.x(0), sketch.y(0)), 1e-8);
        }
        // On one locus the point keeps a free coordinate, which libslvs
        // settles its own way; on two it is one of their meeting points.
        if (n % 2 == 0) continue;
        ++meetings;
        if (std::hypot(sketch.x(0) - ours.x, sketch.y(0) - ours.y) < 1e-8) ++same;
    }
    EXPECT_GT(compared, 200);
    EXPECT_GT(meetings, 100);
    EXPECT_EQ(same, meetings);
}

// Circles through two points and a third point, or touching a line or a
// circle: libslvs, from the start our solve had, finds the same circle. It
// has no variable radius to hold a distance to, so the circle is its centre
// C with equal segments to the points, and a touch goes through a touching
// point T: on the line with CT perpendicular to it, or on the given circle
// in line with both centres.
TEST(SymCircleOracle, LibslvsFindsTheSameCirclesOnThreeObjects) {
    ClearingHooks hooks;
    Installed installed(&hooks);
    std::mt19937 rng(66069);
    int compared = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        Figure f(rng);
        BuildFigure(f, 3);
        Round start = RoundOf(f.main);
        if (f.engine.resolve_constraints() != 0 || f.engine.missing_outputs() != 0) continue;
        if (!PlacedBy(f, f.main, "CDDD")) continue;
        SymCircle exact = SymGeomModel::AsSymBasicGeomObj(f.main)->AsCircle();
        Round ours{Fresh(exact.center.x()), Fresh(exact.center.y()), Fresh(exact.radius)};
        Round a = RoundOf(f.givens[0]), b = RoundOf(f.givens[1]);
        // 0 the centre, 1 and 2 the points; then the third point, or the
        // touching point and what it touches (two points of a line, or the
        // given circle's centre).
        std::vector<std::pair<double, double>> points{{start.x, start.y}, {a.x, a.y}, {b.x, b.y}};
        std::vector<std::pair<double, double>> extra;
        Round c = RoundOf(f.givens[2]);
        Straight l{0, 0, 0};
        if (f.touch == 0) {
            extra = {{c.x, c.y}};
        } else if (f.touch == 1) {
            l = StraightOf(f.givens[2]);
            double s = l.a * start.x + l.b * start.y + l.c;
            double fx = -l.c * l.a, fy = -l.c * l.b;
            extra = {
                {start.x - s * l.a, start.y - s * l.b}, {fx - 5 * l.b, fy + 5 * l.a}, {fx + 5 * l.b, fy - 5 * l.a}};
        } else {
            double dx = start.x - c.x, dy = start.y - c.y, d = std::hypot(dx, dy);
            extra = {{c.x + c.r * dx / d, c.y + c.r * dy / d}, {c.x, c.y}};
        }
        points.insert(points.end(), extra.begin(), extra.end());
        SlvsSketch k(points);
        k.fix(1);
        k.fix(2);
        Slvs_hEntity ca = k.segment(0, 1);
        k.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ca, k.segment(0, 2));
        if (f.touch == 0) {
            k.fix(3);
            k.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ca, k.segment(0, 3));
        } else if (f.touch == 1) {
            k.fix(4);
            k.fix(5);
            Slvs_hEntity given = k.segment(4, 5);
            Slvs_hEntity ct = k.segment(0, 3);
            k.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(3), 0, given, 0);
            k.add(SLVS_C_PERPENDICULAR, 0, 0, 0, ct, given);
            k.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ca, ct);
        } else {
            k.fix(4);
            k.dist(3, 4, c.r);
            k.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(3), 0, k.segment(0, 4), 0);
            k.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ca, k.segment(0, 3));
        }
        k.solve(3);
        ASSERT_EQ(k.result, SLVS_RESULT_OKAY);
        ++compared;
        Round theirs{k.x(0), k.y(0), std::hypot(k.x(0) - a.x, k.y(0) - a.y)};
        // The points and the touch hold alike.
        auto misses = [&](Round const& o, double tolerance) {
            EXPECT_NEAR(std::hypot(o.x - a.x, o.y - a.y), o.r, tolerance);
            EXPECT_NEAR(std::hypot(o.x - b.x, o.y - b.y), o.r, tolerance);
            if (f.touch == 0) EXPECT_NEAR(std::hypot(o.x - c.x, o.y - c.y), o.r, tolerance);
            else if (f.touch == 1) EXPECT_NEAR(std::fabs(l.a * o.x + l.b * o.y + l.c), o.r, tolerance);
            else
                EXPECT_NEAR(std::min(std::fabs(std::hypot(o.x - c.x, o.y - c.y) - o.r - c.r),
                                     std::fabs(std::fabs(std::hypot(o.x - c.x, o.y - c.y) - o.r) - c.r)),
                            0, tolerance);
        };
        misses(ours, 1e-9);
        misses(theirs, 1e-8);
        EXPECT_LT(Apart(ours, theirs), 1e-8) << "touch " << f.touch;
    }
    EXPECT_GT(compared, 200);
}
#endif

} // namespace
