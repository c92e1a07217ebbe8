// Free points, lines and circles placed by their symbolic steps: the exact
// value, evaluated afresh at the model's variables, is the numeric value, and
// a dragged point keeps its values in step with its numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "algebra/RValue.h"
#include "base/Downcast.h"
#include "base/namegen.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Places random free points, lines and circles and compares their symbolic values with their
// floating-point ones. A plan of construction steps is prepared, then performed, and the Expect
// helpers read each step's output through Fresh, which re-evaluates an expression instead of
// reading its cache. Points are then dragged and dragged back: cached values are compared while
// they are displaced, and recomputed ones after the return. The generator has a fixed seed, so a
// failing figure can be repeated.
SCReal R(double x) { return SCReal(x); }

// The value of s recomputed from its variables, not the cached one.
double Fresh(SymScalar s) {
    // The counter is shared state and has to move on before the refresh, so that the refresh runs
    // as a new evaluation.
    ++RValue::m_current_evaluation;
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

constexpr double kTolerance = 1e-12;

void ExpectPointAgrees(SymGPoint* p) {
    SymPoint v = p->AsPoint();
    EXPECT_NEAR(Fresh(v.x()), p->as_point().x.AsDouble(), kTolerance);
    EXPECT_NEAR(Fresh(v.y()), p->as_point().y.AsDouble(), kTolerance);
}

void ExpectCircleAgrees(SymGCircle* c) {
    SymCircle v = c->AsCircle();
    EXPECT_NEAR(Fresh(v.center.x()), c->as_point().x.AsDouble(), kTolerance);
    EXPECT_NEAR(Fresh(v.center.y()), c->as_point().y.AsDouble(), kTolerance);
    EXPECT_NEAR(Fresh(v.radius), c->radius().AsDouble(), kTolerance);
}

// Lines agree up to the scale of the normal.
void ExpectLineAgrees(SymGLine* l) {
    SymLine v = l->AsLine();
    double a = Fresh(v.normal.x()), b = Fresh(v.normal.y()), c = Fresh(v.constant);
    // Dividing by the normal's length makes (2, 0, 6) and (1, 0, 3) agree. The sign is kept, so
    // (-1, 0, -3) would not match them. A zero normal leaves this helper at the assertion, before
    // the division.
    double length = std::hypot(a, b);
    ASSERT_GT(length, 0);
    s_line n = l->as_line();
    double scale = std::hypot(n.normal.x.AsDouble(), n.normal.y.AsDouble());
    EXPECT_NEAR(a / length, n.normal.x.AsDouble() / scale, kTolerance);
    EXPECT_NEAR(b / length, n.normal.y.AsDouble() / scale, kTolerance);
    EXPECT_NEAR(c / length, n.c.AsDouble() / scale, kTolerance);
}

TEST(SymFreeObjectOracle, ExactValuesMatchTheNumbers) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::uniform_real_distribution<double> size(0.1, 20);
    std::uniform_int_distribution<int> kind(0, 2);
    int placed = 0;
    int dragged_variables = 0;
    for (int figure = 0; figure < 25; ++figure) {
        NameSpaceArray names(2);
        SymGeomModel model(&names, nullptr);
        model.m_polar_arbitrary_points = figure % 2 == 0;
        SymGeometryConstructor k(&model);
        std::vector<SCGObject> objects;
        std::vector<std::unique_ptr<construction>> plan;
        for (int i = 0; i < 20; ++i, ++placed) {
            SCGObject g;
            switch (kind(random)) {
            case 0: {
                g = SCGObject(new SymGPoint(&k, s_point(R(coordinate(random)), R(coordinate(random)))));
                plan.emplace_back(new SymNullPointConstruction(&k, g.get()));
                break;
            }
            case 1: {
                double angle = coordinate(random);
                s_line l(R(std::cos(angle)), R(std::sin(angle)), R(coordinate(random)));
                g = SCGObject(new SymGLine(&k, l));
                plan.emplace_back(new SymNullLineConstruction(&k, g.get()));
                break;
            }
            default: {
                double x = coordinate(random), y = coordinate(random), r = size(random);
                auto* centre = new SymGPoint(&k, s_point(R(x), R(y)));
                // The circle passes through (x + r, y), so its radius is r: x = 3 and r = 2 give 5
                // - 3 = 2. Both defining points are held in objects but get no step in the plan.
                auto* through = new SymGPoint(&k, s_point(R(x + r), R(y)));
                objects.emplace_back(centre);
                objects.emplace_back(through);
                g = SCGObject(new SymGCircle(&k, centre, through));
                plan.emplace_back(new SymNullPointConstruction(&k, g.get()));
            }
            }
            objects.push_back(g);
        }
        // The whole plan is prepared before its first step is performed, while a step's
        // post-construction follows directly on its own construction.
        for (auto& step : plan) step->prepare_construction();
        for (auto& step : plan) {
            step->do_construction();
            step->do_post_construction();
        }
        for (auto& step : plan) {
            gobject* g = step->output().get();
            SCOPED_TRACE(g->type());
            if (auto* p = dynamic_cast<SymGPoint*>(g)) ExpectPointAgrees(p);
            else if (auto* c = dynamic_cast<SymGCircle*>(g)) ExpectCircleAgrees(c);
            else ExpectLineAgrees(As<SymGLine>(g));
        }
        // A drag moves the variables behind a point's coordinates and the
        // cached values of compound coordinates; dragged back, the whole
        // figure agrees again.
        for (auto& step : plan) {
            auto* p = dynamic_cast<SymGPoint*>(step->output().get());
            if (!p) continue;
            double dx = coordinate(random) / 10, dy = coordinate(random) / 10;
            p->move(s_point(R(dx), R(dy)));
            SCOPED_TRACE("dragged");
            SymPoint v = p->AsPoint();
            // Read without Fresh, this tests that move updated the cache. Recomputing is left to
            // the case below, where both coordinates are plain variables; a compound coordinate is
            // recomputed after the drag back.
            EXPECT_NEAR(v.x().RealValue().AsDouble(), p->as_point().x.AsDouble(), kTolerance);
            EXPECT_NEAR(v.y().RealValue().AsDouble(), p->as_point().y.AsDouble(), kTolerance);
            if (v.x()->IsVariable() && v.y()->IsVariable()) {
                ++dragged_variables;
                ExpectPointAgrees(p);
            }
            p->move(s_point(R(-dx), R(-dy)));
        }
        for (auto& step : plan)
            if (auto* p = dynamic_cast<SymGPoint*>(step->output().get())) ExpectPointAgrees(p);
    }
    // Without this, the check for plain variables could pass by not running at all. In the 25 * 20
    // = 500 below, a circle's two defining points are not counted.
    EXPECT_GT(dragged_variables, 0);
    EXPECT_EQ(placed, 500);
}

} // namespace
