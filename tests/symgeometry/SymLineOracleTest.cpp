// Seeded random figures, one family per symbolic line step, planned and run
// by the constraint engine: the line's exact value, evaluated afresh at the
// model's variables, is the numeric line the step's numeric twin placed; so
// it stays when the free objects move a little and the figure is solved
// again. libslvs solves the same figures from the same givens.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "SymLineTestSupport.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConobjLine.h"
#include "symgeometry/SymEquationEdges.h"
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

// One family: builds a figure around a line value, returns the line the step
// under test places and the free objects that may move.
struct Family {
    char const* name;
    std::function<SymGLine*(LineFigure&, Random&, std::vector<gobject*>&)> build;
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

std::vector<Family> Families() {
    std::vector<Family> families;
    families.push_back({"through a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l = r.Line();
                            SymGPoint* p = f.Point(D(PointAt(r, l, 0).x), D(PointAt(r, l, 0).y));
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c) + 0.5);
                            f.Keep(new gincidence(p, line));
                            return line;
                        },
                        Is<SymConstructLD>()});
    families.push_back({"at a distance from a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = f.Point(D(q.x), D(q.y));
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            return line;
                        },
                        Is<SymConstructLD>()});
    families.push_back({"through two points",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l = r.Line();
                            SymGPoint* p = f.Point(D(r.Point().x), D(r.Point().y));
                            SymGPoint* q = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(p);
                            free.push_back(q);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new gincidence(p, line));
                            f.Keep(new gincidence(q, line));
                            return line;
                        },
                        Is<SymConstructLDD>()});
    families.push_back({"at distances from two points",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l = r.Line();
                            double h1 = r.U(0.5, 3), h2 = r.U(0.5, 3);
                            s_point a = PointAt(r, l, r.U(0, 1) < 0.5 ? h1 : -h1);
                            s_point b = PointAt(r, l, r.U(0, 1) < 0.5 ? h2 : -h2);
                            SymGPoint* p = f.Point(D(a.x), D(a.y));
                            SymGPoint* q = f.Point(D(b.x), D(b.y));
                            free.push_back(p);
                            free.push_back(q);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h1)), false));
                            f.Keep(new SymDistance(q, line, SymScalar(R(h2)), false));
                            return line;
                        },
                        Is<SymConstructLDD>()});
    families.push_back({"parallel at a distance",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l0 = r.Line();
                            SymGLine* given = f.Line(D(l0.normal.x), D(l0.normal.y), D(l0.c));
                            free.push_back(given);
                            double side = r.U(0, 1) < 0.5 ? 1 : -1;
                            double h = r.U(0.5, 4);
                            SymGLine* line = f.Line(side * D(l0.normal.x), side * D(l0.normal.y),
                                                    side * (D(l0.c) - h * (r.U(0, 1) < 0.5 ? 1 : -1)));
                            f.Keep(new SymDistance(given, line, SymScalar(R(h)), false));
                            return line;
                        },
                        Is<SymConstructLParallelD>()});
    families.push_back({"at an angle",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            SymGPoint* anchor = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(anchor);
                            s_line l0 = r.Line();
                            SymGLine* given = f.Line(D(l0.normal.x), D(l0.normal.y), D(l0.c));
                            free.push_back(given);
                            s_line l = r.Line();
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(r.U(0.2, 2.9))), false)));
                            return line;
                        },
                        Is<SymConstructLA>()});
    families.push_back({"at an angle through a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l0 = r.Line();
                            SymGLine* given = f.Line(D(l0.normal.x), D(l0.normal.y), D(l0.c));
                            SymGPoint* p = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(given);
                            free.push_back(p);
                            s_line l = r.Line();
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(r.U(0.2, 2.9))), false)));
                            f.Keep(new gincidence(p, line));
                            return line;
                        },
                        Is<SymConstructLAD>()});
    families.push_back({"at an angle at a distance from a point",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l0 = r.Line();
                            SymGLine* given = f.Line(D(l0.normal.x), D(l0.normal.y), D(l0.c));
                            free.push_back(given);
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = f.Point(D(q.x), D(q.y));
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymAngle(given, line, SymScalarAngle(SymScalar(R(r.U(0.2, 2.9))), false)));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            return line;
                        },
                        Is<SymConstructLAD>()});
    families.push_back({"in a direction",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            SymGPoint* anchor = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(anchor);
                            s_line l = r.Line();
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymDirection(line, SymScalar(R(r.U(0, 6.28))), false));
                            return line;
                        },
                        Is<SymConstructLDir>()});
    families.push_back({"in a direction at a distance",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            s_line l = r.Line();
                            double h = r.U(0.5, 4);
                            s_point q = PointAt(r, l, r.U(0, 1) < 0.5 ? h : -h);
                            SymGPoint* p = f.Point(D(q.x), D(q.y));
                            free.push_back(p);
                            SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
                            f.Keep(new SymDirection(line, SymScalar(R(r.U(0, 6.28))), false));
                            f.Keep(new SymDistance(p, line, SymScalar(R(h)), false));
                            return line;
                        },
                        Is<SymConstructLDirD>()});
    families.push_back({"from an equation",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            SymGPoint* anchor = f.Point(D(r.Point().x), D(r.Point().y));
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
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            SymGPoint* p = f.Point(D(r.Point().x), D(r.Point().y));
                            SymGPoint* q = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(p);
                            free.push_back(q);
                            auto* relation = f.Keep(new SymGPerpendicularBisector(&f.k, p, q, nullptr));
                            return As<SymGLine>(relation->bisector());
                        },
                        Is<SymConstructPerpendicularBisector>()});
    families.push_back({"angle bisector",
                        [](LineFigure& f, Random& r, std::vector<gobject*>& free) {
                            SymGPoint* anchor = f.Point(D(r.Point().x), D(r.Point().y));
                            free.push_back(anchor);
                            s_line l1 = r.Line(), l2 = r.Line();
                            SymGLine* a = f.Line(D(l1.normal.x), D(l1.normal.y), D(l1.c));
                            SymGLine* b = f.Line(D(l2.normal.x), D(l2.normal.y), D(l2.c));
                            free.push_back(a);
                            free.push_back(b);
                            // Pinned, the bisected lines stay given and the bisector is placed.
                            f.engine.set_draggable(a, 1);
                            f.engine.set_draggable(b, 1);
                            auto* relation = f.Keep(new SymGAngleBisector(&f.k, a, b, r.U(0, 1) < 0.5 ? 1 : -1));
                            return As<SymGLine>(relation->bisector());
                        },
                        Is<SymConstructAngleBisectorMidLine>()});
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
            SymGLine* line = family.build(f, r, free);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(f.Solve(), 0) << figure;
            construction* step = StepPlacing(f, line);
            ASSERT_TRUE(step && family.placed_by(step)) << figure;
            // A figure the numeric step could not meet has nothing to compare.
            if (!line->exists()) continue;
            ASSERT_LT(LineMiss(line->AsLine(), line->as_line()), kTolerance) << figure;
            for (gobject* g : free) Nudge(g, r, 1e-3);
            ASSERT_EQ(f.engine.resolve_constraints(), 0) << figure;
            if (!line->exists()) continue;
            ASSERT_LT(LineMiss(line->AsLine(), line->as_line()), kTolerance) << figure << " moved";
            ++checked;
        }
        // Nearly every figure is met.
        EXPECT_GT(checked, kFigures * 9 / 10);
    }
}

} // namespace
