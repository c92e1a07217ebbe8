// Seeded random figures, one family per symbolic line step, planned and run
// by the constraint engine: the line's exact value, evaluated afresh at the
// model's variables, is the numeric line the step's numeric twin placed; so
// it stays when the free objects move a little and the figure is solved
// again. libslvs solves the same figures from the same givens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "SymLineTestSupport.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConobjLine.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGParametricCurve.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymQuantitativeEdges.h"

#ifdef LUMBRA_HAVE_SLVS
#include "../geometry/SlvsSketch.h"
#endif

namespace {

using namespace sym_line_test;

constexpr int kFigures = 300;
constexpr double kTolerance = 1e-9;

struct Random {
    explicit Random(unsigned seed) : engine(seed) {}
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine); }
    // A line with a unit normal at a random angle and constant.
    s_line Line() {
        double t = U(0, 6.283185307179586);
        return s_line(R(std::cos(t)), R(std::sin(t)), R(U(-5, 5)));
    }
    s_point Point() { return s_point(R(U(-8, 8)), R(U(-8, 8))); }
    std::mt19937 engine;
};

// A point at signed distance h from l.
s_point PointAt(Random& r, s_line const& l, double h) {
    s_point foot = projectpointonline(r.Point(), l);
    return foot + R(h) * l.normal;
}

// The largest difference of two lines up to orientation.
double Apart(s_line a, s_line b) {
    a.normalise();
    b.normalise();
    double same = std::max(
        {std::fabs(D(a.normal.x - b.normal.x)), std::fabs(D(a.normal.y - b.normal.y)), std::fabs(D(a.c - b.c))});
    double opposite = std::max(
        {std::fabs(D(a.normal.x + b.normal.x)), std::fabs(D(a.normal.y + b.normal.y)), std::fabs(D(a.c + b.c))});
    return std::min(same, opposite);
}

// A line object at l's value.
SymGLine* LineAt(LineFigure& f, s_line const& l) { return f.Line(D(l.normal.x), D(l.normal.y), D(l.c)); }

SymGPoint* PointAt(LineFigure& f, s_point const& p) { return f.Point(D(p.x), D(p.y)); }

// What a family knows of its line besides the step's own numbers: the line
// found without the symbolic step (up to orientation), the numeric twin's own
// line before the step overwrote it (its orientation is the one kept), and
// the named variables that move with the free objects.
struct Reference {
    std::function<s_line()> expected;
    std::function<s_line()> twin;
    std::vector<SymScalar> variables;
    // The twin's line is the exact tangent unless the family says otherwise.
    double twin_tolerance = kTolerance;
    // The figure in libslvs's terms: what fixes the line, with a given object
    // and a value (a distance; an angle or direction in radians), or a second
    // object (the other end of a bisected segment, a circle's through point
    // about the given centre, the second line of a bisected angle). Empty
    // where libslvs has no such relation.
    struct Relation {
        enum Kind { kOn, kAt, kParallelAt, kAngle, kDirection, kBisect, kTouch, kBisectAngle } kind;
        gobject* given;
        double value = 0;
        gobject* other = nullptr;
    };
    std::vector<Relation> relations;
    // False where the relations leave the line a free coordinate.
    bool determined = true;
};

using Relation = Reference::Relation;

// One family: builds a figure around a line value, returns the line the step
// under test places and the free objects that may move.
struct Family {
    char const* name;
    std::function<SymGLine*(LineFigure&, Random&, std::vector<gobject*>&, Reference&)> build;
    // The step the plan must use for the line.
    std::function<bool(construction*)> placed_by;
};

template <class T>
std::function<bool(construction*)> Is() {
    return [](construction* c) { return dynamic_cast<T*>(c) != nullptr; };
}

construction* StepPlacing(LineFigure& f, gobject* g) {
    construction_list* plan = f.engine.current_plan();
    if (!plan) return nullptr;
    for (construction* c = plan->head(); c; c = plan->next())
        if (c->output().get() == g) return c;
    return nullptr;
}

// Moves a free object by at most size.
void Nudge(gobject* g, Random& r, double size) {
    auto* numeric = As<gbasic_geomobj>(g);
    if (g->type() == kTypePoint) {
        s_point p = g->as_point();
        numeric->value().set_point(s_point(p.x + R(r.U(-size, size)), p.y + R(r.U(-size, size))));
    } else if (g->type() == kTypeLine) {
        s_line l = g->as_line();
        double t = std::atan2(D(l.normal.y), D(l.normal.x)) + r.U(-size, size);
        numeric->value().set_line(s_line(R(std::cos(t)), R(std::sin(t)), l.c + R(r.U(-size, size))));
    }
}

// The tangent at q of the conic with foci a and b: its normal bisects the
// focal radii (their sum on an ellipse, sign 1; their difference on a
// hyperbola, sign -1).
s_line FocalTangent(s_point q, s_point a, s_point b, double sign) {
    s_vector u = q - a, v = q - b;
    s_vector n = R(1 / D(u.length())) * u + R(sign / D(v.length())) * v;
    return s_line(n.x, n.y, -(n * (q - s_point(R(0), R(0)))));
}

std::vector<Family> Families() {
    std::vector<Family> families;
    families.push_back({"through a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l = r.Line();
                            SymGPoint* p = f.Point(D(PointAt(r, l, 0).x), D(PointAt(r, l, 0).y));
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c) + 0.5);
                            f.Keep(new gincidence(p, line));
                            reference.relations = {{Relation::kOn, p}};
                            reference.determined = false;
                            return line;
                        },
                        Is<SymConstructLD>()});
    families.push_back({"at a distance from a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = PointAt(f, q);
                            free.push_back(p);
                            SymGLine* line = LineAt(f, l);
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            reference.relations = {{Relation::kAt, p, h}};
                            reference.determined = false;
                            return line;
                        },
                        Is<SymConstructLD>()});
    families.push_back({"through two points",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l = r.Line();
                            SymGPoint* p = PointAt(f, r.Point());
                            SymGPoint* q = PointAt(f, r.Point());
                            free.push_back(p);
                            free.push_back(q);
                            SymGLine* line = LineAt(f, l);
                            f.Keep(new gincidence(p, line));
                            f.Keep(new gincidence(q, line));
                            reference.relations = {{Relation::kOn, p}, {Relation::kOn, q}};
                            return line;
                        },
                        Is<SymConstructLDD>()});
    families.push_back({"at distances from two points",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l = r.Line();
                            double h1 = r.U(0.5, 3), h2 = r.U(0.5, 3);
                            s_point a = PointAt(r, l, r.U(0, 1) < 0.5 ? h1 : -h1);
                            s_point b = PointAt(r, l, r.U(0, 1) < 0.5 ? h2 : -h2);
                            SymGPoint* p = PointAt(f, a);
                            SymGPoint* q = PointAt(f, b);
                            free.push_back(p);
                            free.push_back(q);
                            SymGLine* line = LineAt(f, l);
                            f.Keep(new SymDistance(p, line, SymScalar(R(h1)), false));
                            f.Keep(new SymDistance(q, line, SymScalar(R(h2)), false));
                            reference.relations = {{Relation::kAt, p, h1}, {Relation::kAt, q, h2}};
                            return line;
                        },
                        Is<SymConstructLDD>()});
    families.push_back({"parallel at a distance",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l0 = r.Line();
                            SymGLine* given = LineAt(f, l0);
                            free.push_back(given);
                            double side = r.U(0, 1) < 0.5 ? 1 : -1;
                            double h = r.U(0.5, 4);
                            SymGLine* line = f.Line(side * D(l0.normal.x), side * D(l0.normal.y),
                                                    side * (D(l0.c) - h * (r.U(0, 1) < 0.5 ? 1 : -1)));
                            f.Keep(new SymDistance(given, line, SymScalar(R(h)), false));
                            reference.relations = {{Relation::kParallelAt, given, h}};
                            return line;
                        },
                        Is<SymConstructLParallelD>()});
    families.push_back({"at an angle",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            SymGPoint* anchor = PointAt(f, r.Point());
                            free.push_back(anchor);
                            s_line l0 = r.Line();
                            SymGLine* given = LineAt(f, l0);
                            free.push_back(given);
                            s_line l = r.Line();
                            SymGLine* line = LineAt(f, l);
                            double theta = r.U(0.2, 2.9);
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(theta)), false)));
                            reference.relations = {{Relation::kAngle, given, theta}};
                            reference.determined = false;
                            return line;
                        },
                        Is<SymConstructLA>()});
    families.push_back({"at an angle through a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l0 = r.Line();
                            SymGLine* given = LineAt(f, l0);
                            SymGPoint* p = PointAt(f, r.Point());
                            free.push_back(given);
                            free.push_back(p);
                            s_line l = r.Line();
                            SymGLine* line = LineAt(f, l);
                            double theta = r.U(0.2, 2.9);
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(theta)), false)));
                            f.Keep(new gincidence(p, line));
                            reference.relations = {{Relation::kAngle, given, theta}, {Relation::kOn, p}};
                            return line;
                        },
                        Is<SymConstructLAD>()});
    families.push_back({"at an angle at a distance from a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l0 = r.Line();
                            SymGLine* given = LineAt(f, l0);
                            free.push_back(given);
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = PointAt(f, q);
                            free.push_back(p);
                            SymGLine* line = LineAt(f, l);
                            double theta = r.U(0.2, 2.9);
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(theta)), false)));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            reference.relations = {{Relation::kAngle, given, theta}, {Relation::kAt, p, h}};
                            return line;
                        },
                        Is<SymConstructLAD>()});
    families.push_back({"in a direction",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            SymGPoint* anchor = PointAt(f, r.Point());
                            free.push_back(anchor);
                            s_line l = r.Line();
                            SymGLine* line = LineAt(f, l);
                            double alpha = r.U(0, 6.28);
                            f.Keep(new SymDirection(line, SymScalar(R(alpha)), false));
                            reference.relations = {{Relation::kDirection, nullptr, alpha}};
                            reference.determined = false;
                            return line;
                        },
                        Is<SymConstructLDir>()});
    families.push_back({"in a direction at a distance",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = PointAt(f, q);
                            free.push_back(p);
                            SymGLine* line = LineAt(f, l);
                            double alpha = r.U(0, 6.28);
                            f.Keep(new SymDirection(line, SymScalar(R(alpha)), false));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            reference.relations = {{Relation::kDirection, nullptr, alpha}, {Relation::kAt, p, h}};
                            return line;
                        },
                        Is<SymConstructLDirD>()});
    families.push_back({"from an equation",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference&) {
                            SymGPoint* anchor = PointAt(f, r.Point());
                            free.push_back(anchor);
                            SymScalar a(CEString("a"), R(r.U(-3, 3)), false);
                            SymScalar b(CEString("b"), R(r.U(0.5, 3)), false);
                            SymScalar c(CEString("c"), R(r.U(-5, 5)), false);
                            SymLine eq(a, b, c, false);
                            double side = r.U(0, 1) < 0.5 ? 1 : -1;
                            s_line n = eq.NormalisedRealLine();
                            SymGLine* line = f.Line(side * D(n.normal.x), side * D(n.normal.y), side * D(n.c) + 1);
                            f.Keep(new SymLineEquation(line, eq, SymScalar(0), false));
                            return line;
                        },
                        Is<SymConstructLEquation>()});
    families.push_back({"perpendicular bisector",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            SymGPoint* p = PointAt(f, r.Point());
                            SymGPoint* q = PointAt(f, r.Point());
                            free.push_back(p);
                            free.push_back(q);
                            auto* relation = f.Keep(new SymGPerpendicularBisector(&f.k, p, q, nullptr));
                            reference.relations = {{Relation::kBisect, p, 0, q}};
                            return As<SymGLine>(relation->bisector());
                        },
                        Is<SymConstructPerpendicularBisector>()});
    families.push_back({"angle bisector",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            SymGPoint* anchor = PointAt(f, r.Point());
                            free.push_back(anchor);
                            s_line l1 = r.Line(), l2 = r.Line();
                            SymGLine* a = LineAt(f, l1);
                            SymGLine* b = LineAt(f, l2);
                            free.push_back(a);
                            free.push_back(b);
                            // Pinned, the bisected lines stay given and the bisector is placed.
                            f.engine.set_draggable(a, 1);
                            f.engine.set_draggable(b, 1);
                            auto* relation = f.Keep(new SymGAngleBisector(&f.k, a, b, r.U(0, 1) < 0.5 ? 1 : -1));
                            reference.relations = {{Relation::kBisectAngle, a, 0, b}};
                            return As<SymGLine>(relation->bisector());
                        },
                        Is<SymConstructAngleBisectorMidLine>()});
    families.push_back({"tangent to a circle through a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            // The circle's centre and through point are free; the
                            // line's own point lies outside it.
                            s_line l = r.Line();
                            double radius = r.U(0.5, 3);
                            s_point c = PointAt(r, l, r.U(0, 1) < 0.5 ? radius : -radius);
                            SymGPoint* centre = PointAt(f, c);
                            SymGPoint* through = f.Point(D(c.x) + radius, D(c.y));
                            auto* circle = f.Keep(new SymGCircle(&f.k, centre, through));
                            s_point foot = projectpointonline(c, l);
                            s_vector along(-l.normal.y, l.normal.x);
                            SymGPoint* p = PointAt(f, foot + R(r.U(1, 4) * (r.U(0, 1) < 0.5 ? 1 : -1)) * along);
                            free.push_back(centre);
                            free.push_back(through);
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c) + 0.01);
                            f.Keep(new gtangency(line, circle));
                            f.Keep(new gincidence(p, line));
                            reference.relations = {{Relation::kTouch, centre, 0, through}, {Relation::kOn, p}};
                            return line;
                        },
                        Is<SymConstructLDD>()});
    // Tangents of curves at a point on them: the line is fixed by the curve
    // and the point alone, and a conic's tangent bisects the focal radii.
    for (conic_type kind : {ellipse_type, hyperbola_type}) {
        families.push_back({kind == ellipse_type ? "tangent to an ellipse at its defining point"
                                                 : "tangent to a hyperbola at its defining point",
                            [kind](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                                // A hyperbola's point off the focal line and its bisector, where
                                // the branch degenerates.
                                s_point a, b, q;
                                double gap, span;
                                do {
                                    a = r.Point(), b = r.Point(), q = r.Point();
                                    gap = std::fabs(D(distance(q, a) - distance(q, b)));
                                    span = D(distance(a, b));
                                } while (span < 1 || (kind == hyperbola_type && (gap < 0.3 || gap > span - 0.3)));
                                SymGPoint* f1 = PointAt(f, a);
                                SymGPoint* f2 = PointAt(f, b);
                                SymGPoint* p = PointAt(f, q);
                                auto* conic = f.Keep(new SymGCentralConic(&f.k, f1, f2, p, kind));
                                SymGLine* line = LineAt(f, r.Line());
                                f.Keep(new SymGCurveTangent(&f.k, conic, p, line));
                                free = {f1, f2, p};
                                double sign = kind == ellipse_type ? 1 : -1;
                                reference.expected = [=] {
                                    return FocalTangent(p->as_point(), f1->as_point(), f2->as_point(), sign);
                                };
                                reference.twin = [=] { return conic->tangent(p->as_point(), p->value().slot(4)); };
                                return line;
                            },
                            Is<SymConstructCurveTangent>()});
    }
    families.push_back(
        {"tangent to an ellipse at a second point on it",
         [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
             // The foci and both points are free: the plan may keep the
             // points and build the ellipse through them, then find the
             // foci on it, so the focal tangent taken at the solved foci
             // checks every step. The defining point stays off the focal
             // segment: a needle ellipse knows its foci to 1e-7 only.
             s_point a, b, p;
             do {
                 a = r.Point(), b = r.Point(), p = r.Point();
             } while (D(distance(a, b)) < 1 || D(distance(p, a) + distance(p, b) - distance(a, b)) < 0.5);
             double major = D(distance(p, a) + distance(p, b)) / 2;
             double focal = D(distance(a, b)) / 2;
             double minor = std::sqrt(major * major - focal * focal);
             s_vector u = R(1 / D(distance(a, b))) * (b - a);
             s_vector v(-u.y, u.x);
             double t = r.U(0, 6.283185307179586);
             s_point q = R(0.5) * (a + b) + R(major * std::cos(t)) * u + R(minor * std::sin(t)) * v;
             SymGPoint* f1 = PointAt(f, a);
             SymGPoint* f2 = PointAt(f, b);
             SymGPoint* defining = PointAt(f, p);
             auto* conic = f.Keep(new SymGCentralConic(&f.k, f1, f2, defining, ellipse_type));
             SymGPoint* on = PointAt(f, q);
             f.Keep(new gon_curve(on, conic));
             SymGLine* line = LineAt(f, r.Line());
             f.Keep(new SymGCurveTangent(&f.k, conic, on, line));
             free = {f1, f2, defining, on};
             reference.expected = [=] { return FocalTangent(on->as_point(), f1->as_point(), f2->as_point(), 1); };
             reference.twin = [=] { return conic->tangent(on->as_point(), on->value().slot(4)); };
             return line;
         },
         Is<SymConstructCurveTangent>()});
    families.push_back({"tangent to a parametric curve at a point on it",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free, Reference& reference) {
                            // (h + a t, k + b t^2): with a > b and |t| < 1.5 the distance
                            // from a point near the curve has one minimum, so the
                            // projection that places the point is the nearest one.
                            SymScalar t(CEString("t"), R(0), false);
                            SymScalar h(CEString("h"), R(r.U(-4, 4)), false), k(CEString("k"), R(r.U(-4, 4)), false);
                            SymScalar a(CEString("a"), R(r.U(1.5, 3)), false),
                                b(CEString("b"), R(r.U(0.3, 1) * (r.U(0, 1) < 0.5 ? 1 : -1)), false);
                            auto* curve =
                                f.Keep(new SymGParametricCurve(&f.k, R(-2), R(2), h + a * t, k + b * t * t, t));
                            double t0 = r.U(-1.5, 1.5);
                            SymGPoint* q = f.Point(D(h.RealValue() + a.RealValue() * R(t0)),
                                                   D(k.RealValue() + b.RealValue() * R(t0 * t0)));
                            f.Keep(new gon_curve(q, curve));
                            SymGLine* line = LineAt(f, r.Line());
                            f.Keep(new SymGCurveTangent(&f.k, curve, q, line));
                            free = {q};
                            reference.variables = {h, k, a, b};
                            // The point at its parameter, the normal across (a, 2 b t) there.
                            reference.expected = [=] {
                                double u = D(q->value().slot(4)), av = Fresh(a), bv = Fresh(b);
                                s_point at(R(Fresh(h) + av * u), R(Fresh(k) + bv * u * u));
                                if (D(distance(at, q->as_point())) > kTolerance) return s_line(R(0), R(0), R(1));
                                s_vector n(R(-2 * bv * u), R(av));
                                return s_line(n.x, n.y, -(n * (at - s_point(R(0), R(0)))));
                            };
                            // The chord to a thousandth of the domain on (0.004 in t)
                            // turns from the tangent by less than 0.01.
                            reference.twin = [=] { return curve->tangent(q->as_point(), q->value().slot(4)); };
                            reference.twin_tolerance = 0.01;
                            return line;
                        },
                        Is<SymConstructCurveTangent>()});
    return families;
}

TEST(SymLineOracle, ExactLinesAgreeWithTheirNumericTwins) {
    for (Family const& family : Families()) {
        SCOPED_TRACE(family.name);
        Random r(20261215);
        int checked = 0;
        for (int figure = 0; figure < kFigures; ++figure) {
            LineFigure f;
            std::vector<gobject*> free;
            Reference reference;
            SymGLine* line = family.build(f, r, free, reference);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(f.Solve(), 0) << figure;
            construction* step = StepPlacing(f, line);
            ASSERT_TRUE(step && family.placed_by(step)) << figure;
            // The line found without the symbolic step, and the twin's own.
            auto agree = [&](char const* when) {
                if (reference.expected) {
                    EXPECT_LT(Apart(reference.expected(), line->as_line()), kTolerance) << figure << when;
                }
                if (!reference.twin) return;
                s_line twin = reference.twin(), l = line->as_line();
                twin.normalise();
                l.normalise();
                EXPECT_LT(std::max({std::fabs(D(twin.normal.x - l.normal.x)), std::fabs(D(twin.normal.y - l.normal.y)),
                                    std::fabs(D(twin.c - l.c))}),
                          reference.twin_tolerance)
                    << figure << when;
            };
            // A figure the numeric step could not meet has nothing to compare.
            if (!line->exists()) continue;
            ASSERT_LT(LineMiss(line->AsLine(), line->as_line()), kTolerance) << figure;
            agree("");
            s_line before = line->as_line();
            for (gobject* g : free) Nudge(g, r, 1e-3);
            for (SymScalar& v : reference.variables) v.SetRealValue(v.RealValue() + R(r.U(-1e-3, 1e-3)));
            ASSERT_EQ(f.engine.resolve_constraints(), 0) << figure;
            if (!line->exists()) continue;
            ASSERT_LT(LineMiss(line->AsLine(), line->as_line()), kTolerance) << figure << " moved";
            agree(" moved");
            // The same branch: a small move of the givens turns the line
            // little (the other branch of a bisector or tangent turns it far).
            s_line after = line->as_line();
            double turn = std::atan2(D(before.normal.x * after.normal.y - before.normal.y * after.normal.x),
                                     D(before.normal.x * after.normal.x + before.normal.y * after.normal.y));
            EXPECT_LT(std::fabs(turn), 0.05) << figure << " changed branch";
            ++checked;
        }
        // Nearly every figure is met.
        EXPECT_GT(checked, kFigures * 9 / 10);
    }
}

} // namespace

#ifdef LUMBRA_HAVE_SLVS
namespace {

using namespace sym_line_test;

// The line of a libslvs segment, as a x + b y + c = 0 with a unit normal.
s_line SegmentLine(SlvsSketch const& s, int i, int j) {
    double dx = s.x(j) - s.x(i), dy = s.y(j) - s.y(i), n = std::hypot(dx, dy);
    return s_line(R(-dy / n), R(dx / n), R((dy * s.x(i) - dx * s.y(i)) / n));
}

// Lines at given distances from two points that then move: libslvs, started
// from the line before the move, finds the line our exact step gives.
TEST(SymLineOracle, LibslvsFindsTheSameLinesAtDistancesFromTwoPoints) {
    Random r(67);
    int agreed = 0;
    for (int figure = 0; figure < 60; ++figure) {
        LineFigure f;
        s_line l = r.Line();
        double h[2] = {r.U(0.5, 3), r.U(0.5, 3)};
        SymGPoint* p[2];
        for (int i = 0; i < 2; ++i) {
            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h[i] : -h[i]);
            p[i] = f.Point(D(q.x), D(q.y));
        }
        SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
        for (int i = 0; i < 2; ++i) f.Keep(new SymDistance(p[i], line, SymScalar(R(h[i])), false));
        ASSERT_EQ(f.Solve(), 0);
        s_line before = line->as_line();
        for (SymGPoint* q : p) Nudge(q, r, 1e-3);
        ASSERT_EQ(f.engine.resolve_constraints(), 0);
        ASSERT_TRUE(line->exists());
        ASSERT_LT(LineMiss(line->AsLine(), line->as_line()), kTolerance);
        // The sketch: the moved points held, a segment on the old line.
        s_point foot = projectpointonline(s_point(R(0), R(0)), before);
        s_vector along(-before.normal.y, before.normal.x);
        s_point a = foot - R(5) * along, b = foot + R(5) * along;
        double best = INFINITY;
        s_line found;
        // libslvs signs the distance by the segment's direction: of the two
        // signs, the one that moves the line least.
        for (double sign : {1.0, -1.0}) {
            SlvsSketch s({{D(p[0]->as_point().x), D(p[0]->as_point().y)},
                          {D(p[1]->as_point().x), D(p[1]->as_point().y)},
                          {D(a.x), D(a.y)},
                          {D(b.x), D(b.y)}});
            Slvs_hEntity segment = s.segment(2, 3);
            for (int i = 0; i < 2; ++i) {
                double side = D(distance(p[i]->as_point(), before)) > 0 ? 1 : -1;
                s.add(SLVS_C_PT_LINE_DISTANCE, sign * side * h[i], SlvsSketch::pt(i), 0, segment, 0);
            }
            s.hold(0);
            s.hold(1);
            s.solve(3);
            if (s.result != SLVS_RESULT_OKAY) continue;
            s_line candidate = SegmentLine(s, 2, 3);
            if (Apart(candidate, before) < best) {
                best = Apart(candidate, before);
                found = candidate;
            }
        }
        ASSERT_LT(best, 0.1) << figure;
        EXPECT_LT(Apart(found, line->as_line()), 1e-6) << figure;
        ++agreed;
    }
    EXPECT_EQ(agreed, 60);
}

// How far line l is from meeting a relation (0 when it does).
double Miss(Relation const& rel, s_line l) {
    l.normalise();
    auto at = [&](gobject* g) { return D(distance(g->as_point(), l)); };
    switch (rel.kind) {
    case Relation::kOn: return std::fabs(at(rel.given));
    case Relation::kAt: return std::fabs(std::fabs(at(rel.given)) - rel.value);
    case Relation::kParallelAt: {
        s_line g = rel.given->as_line();
        g.normalise();
        double cross = std::fabs(D(g.normal.x * l.normal.y - g.normal.y * l.normal.x));
        s_point on = projectpointonline(s_point(R(0), R(0)), g);
        return std::max(cross, std::fabs(std::fabs(D(distance(on, l))) - rel.value));
    }
    case Relation::kAngle: {
        s_line g = rel.given->as_line();
        g.normalise();
        return std::fabs(std::fabs(D(g.normal * l.normal)) - std::fabs(std::cos(rel.value)));
    }
    case Relation::kBisect: {
        s_vector ab = rel.other->as_point() - rel.given->as_point();
        double cross = std::fabs(D(ab.x * l.normal.y - ab.y * l.normal.x)) / D(ab.length());
        return std::max(cross, std::fabs(at(rel.given) + at(rel.other)));
    }
    case Relation::kTouch:
        return std::fabs(std::fabs(at(rel.given)) - D(distance(rel.given->as_point(), rel.other->as_point())));
    case Relation::kBisectAngle: {
        // Through the lines' meeting point, at equal angles to both.
        s_line g = rel.given->as_line(), h = rel.other->as_line();
        g.normalise();
        h.normalise();
        int flag = 0;
        s_point meet = point_tl_tl(g, h, flag, s_point(R(0), R(0)));
        return std::max(std::fabs(D(distance(meet, l))),
                        std::fabs(std::fabs(D(g.normal * l.normal)) - std::fabs(D(h.normal * l.normal))));
    }
    default: return 0;
    }
}

// libslvs's line through the relations from a start line, with the signs of
// the distances the bits pick; false when libslvs finds none.
bool SolveInSlvs(std::vector<Relation> const& relations, s_line start, unsigned bits, s_line& found) {
    start.normalise();
    s_point foot = projectpointonline(s_point(R(0), R(0)), start);
    s_vector along(-start.normal.y, start.normal.x);
    std::vector<std::pair<double, double>> points;
    auto add = [&](s_point q) {
        points.emplace_back(D(q.x), D(q.y));
        return int(points.size()) - 1;
    };
    add(foot - R(5) * along);
    add(foot + R(5) * along);
    // Two points of a given line.
    auto two = [&](gobject* g) {
        s_line l = g->as_line();
        l.normalise();
        s_point o = projectpointonline(s_point(R(0), R(0)), l);
        s_vector u(-l.normal.y, l.normal.x);
        int i = add(o - R(5) * u);
        add(o + R(5) * u);
        return i;
    };
    std::vector<int> held, at(relations.size());
    for (std::size_t k = 0; k < relations.size(); ++k) {
        Relation const& rel = relations[k];
        switch (rel.kind) {
        case Relation::kOn:
        case Relation::kAt:
        case Relation::kTouch: held.push_back(at[k] = add(rel.given->as_point())); break;
        case Relation::kParallelAt:
        case Relation::kAngle:
            at[k] = two(rel.given);
            held.insert(held.end(), {at[k], at[k] + 1});
            break;
        case Relation::kDirection:
            at[k] = add(s_point(R(0), R(0)));
            add(s_point(R(1), R(0)));
            held.insert(held.end(), {at[k], at[k] + 1});
            break;
        case Relation::kBisect: {
            at[k] = add(rel.given->as_point());
            add(rel.other->as_point());
            held.insert(held.end(), {at[k], at[k] + 1});
            add(R(0.5) * (rel.given->as_point() + rel.other->as_point()));
            break;
        }
        case Relation::kBisectAngle: {
            // Both lines held, and a free point libslvs puts where they meet,
            // started at the start line's foot.
            at[k] = two(rel.given);
            two(rel.other);
            held.insert(held.end(), {at[k], at[k] + 1, at[k] + 2, at[k] + 3});
            add(foot);
        }
        }
    }
    SlvsSketch s(points);
    for (int i : held) s.fix(i);
    Slvs_hEntity out = s.segment(0, 1);
    auto bit = [&] {
        bool b = bits & 1;
        bits >>= 1;
        return b;
    };
    constexpr double kDegrees = 180 / 3.141592653589793;
    for (std::size_t k = 0; k < relations.size(); ++k) {
        Relation const& rel = relations[k];
        int i = at[k];
        switch (rel.kind) {
        case Relation::kOn: s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(i), 0, out, 0); break;
        case Relation::kAt:
            s.add(SLVS_C_PT_LINE_DISTANCE, bit() ? rel.value : -rel.value, SlvsSketch::pt(i), 0, out, 0);
            break;
        case Relation::kTouch: {
            double radius = D(distance(rel.given->as_point(), rel.other->as_point()));
            s.add(SLVS_C_PT_LINE_DISTANCE, bit() ? radius : -radius, SlvsSketch::pt(i), 0, out, 0);
            break;
        }
        case Relation::kParallelAt:
            s.add(SLVS_C_PARALLEL, 0, 0, 0, s.segment(i, i + 1), out);
            s.add(SLVS_C_PT_LINE_DISTANCE, bit() ? rel.value : -rel.value, SlvsSketch::pt(i), 0, out, 0);
            break;
        case Relation::kAngle: {
            // libslvs measures the angle of the segments' directions: of the
            // angle and its supplement, the one the start line makes.
            s_line g = rel.given->as_line();
            g.normalise();
            double now = std::acos(std::clamp(D(g.normal * start.normal), -1.0, 1.0)) * kDegrees;
            double degrees = rel.value * kDegrees;
            if (std::fabs(180 - degrees - now) < std::fabs(degrees - now)) degrees = 180 - degrees;
            s.add(SLVS_C_ANGLE, degrees, 0, 0, s.segment(i, i + 1), out);
            break;
        }
        case Relation::kDirection: {
            // The angle of the line's normal or of its direction from the x
            // axis, or their supplements: the one the start line makes.
            double now = std::acos(std::clamp(D(along.x), -1.0, 1.0)) * kDegrees, best = 0;
            for (double turn : {0.0, 90.0}) {
                double v = std::fmod(rel.value * kDegrees + turn, 180);
                for (double option : {v, 180 - v})
                    if (std::fabs(option - now) < std::fabs(best - now)) best = option;
            }
            s.add(SLVS_C_ANGLE, best, 0, 0, s.segment(i, i + 1), out);
            break;
        }
        case Relation::kBisect: {
            Slvs_hEntity chord = s.segment(i, i + 1);
            s.add(SLVS_C_AT_MIDPOINT, 0, SlvsSketch::pt(i + 2), 0, chord, 0);
            s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(i + 2), 0, out, 0);
            s.add(SLVS_C_PERPENDICULAR, 0, 0, 0, chord, out);
            break;
        }
        case Relation::kBisectAngle: {
            // The angle from the first line to the line equals the angle from
            // the line to the second, as cosines of the segments' directions:
            // that holds on one bisector, their supplements on the other.
            Slvs_hEntity first = s.segment(i, i + 1), second = s.segment(i + 2, i + 3);
            for (Slvs_hEntity side : {first, second}) s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(i + 4), 0, side, 0);
            s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(i + 4), 0, out, 0);
            s.equal_angle(first, out, out, second, bit());
        }
        }
    }
    s.solve(3);
    if (s.result != SLVS_RESULT_OKAY) return false;
    found = SegmentLine(s, 0, 1);
    return true;
}

// Every family libslvs can express, moved a little as in the exact oracle:
// libslvs, started from the line before the move with the moved givens held,
// finds the line our steps place after it, and both meet every relation.
// (libslvs signs a distance by the segment's direction, and tells an angle's
// bisectors apart by whether the equal angles are supplements: of its answers
// for each choice, the one nearest the start is its own.) Where the relations
// leave the line a free coordinate only the relations are compared.
TEST(SymLineOracle, LibslvsFindsTheSameLinesInEveryFamilyItExpresses) {
    for (Family const& family : Families()) {
        SCOPED_TRACE(family.name);
        Random r(6767);
        int compared = 0, expressed = 0;
        // libslvs takes tens of milliseconds to solve an angle: a few figures each.
        for (int figure = 0; figure < 16; ++figure) {
            LineFigure f;
            std::vector<gobject*> free;
            Reference reference;
            SymGLine* line = family.build(f, r, free, reference);
            if (reference.relations.empty()) break;
            ++expressed;
            ASSERT_EQ(f.Solve(), 0) << figure;
            if (!line->exists()) continue;
            s_line before = line->as_line();
            for (gobject* g : free) Nudge(g, r, 1e-3);
            ASSERT_EQ(f.engine.resolve_constraints(), 0) << figure;
            if (!line->exists()) continue;
            s_line after = line->as_line();
            unsigned choices = 1;
            for (Relation const& rel : reference.relations)
                choices <<= rel.kind == Relation::kDirection                             ? 2
                            : rel.kind == Relation::kOn || rel.kind == Relation::kBisect ? 0
                                                                                         : 1;
            double best = INFINITY;
            s_line found;
            for (unsigned bits = 0; bits < choices; ++bits) {
                s_line candidate;
                if (SolveInSlvs(reference.relations, before, bits, candidate) && Apart(candidate, before) < best) {
                    best = Apart(candidate, before);
                    found = candidate;
                }
            }
            // libslvs's answer lies about as near the start as ours: where the
            // small move carries the line far (bisected lines nearly parallel
            // meet far off), it carries libslvs's as far.
            ASSERT_LT(best, 0.1 + 2 * Apart(after, before)) << figure;
            ++compared;
            for (Relation const& rel : reference.relations) {
                EXPECT_LT(Miss(rel, after), kTolerance) << figure;
                EXPECT_LT(Miss(rel, found), kTolerance) << figure;
            }
            if (reference.determined) {
                EXPECT_LT(Apart(found, after), kTolerance) << figure;
            }
        }
        if (expressed) {
            EXPECT_GT(compared, 12);
        }
    }
}

} // namespace
#endif
