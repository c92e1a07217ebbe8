// The parameter of a point on a curve: a stated point-on-curve constraint
// (the graph's only, or the store's too), the curve's own parametrisation of
// a circle or a conic, and a new free parameter from the numeric projection.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SymGeomFigureTestSupport.h"
#include "SymObjectTestSupport.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

using sym_geom_figure_test::Figure;
using sym_object_test::Num;
using sym_object_test::Val;
using sym_object_test::Var;

// A conic whose own parameter of a point is recognisable: x + 10.
class FakeConic : public gcentral_conic, public SymGBasicEllipse {
public:
    FakeConic(gpoint* f1, gpoint* f2, gpoint* p) : gcentral_conic(f1, f2, p, conic_type(0)) {}
    SymScalar SymParameter(SymPoint const& p) override {
        ++asked;
        return p.x() + Num(10);
    }
    int asked = 0;
};

std::string Text(SymScalar const& s) {
    std::string out;
    for (wchar_t c : s.AsString(15)) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(SymGeomCurveParameter, StatedParameterGraphOnlyOrStoreToo) {
    Figure f;
    gobject* p = f.Point(3, 7);
    gobject* q = f.Point(1, 1);
    gobject* line = f.Line(0, 1, 0);
    SymScalar t = Var("t", 0.25), s = Var("s", 0.5);
    f.Edge(new SymAnimation(p, line, t));
    // Only the store holds this one.
    SCGObject record(new SymAnimation(q, line, s));
    f.model.AddConstraint(As<edge>(record.get()));

    SymScalar found = Num(9);
    ASSERT_TRUE(f.model.FindCurveParameter(p, line, found));
    EXPECT_EQ(Text(found), "t");
    EXPECT_EQ(Text(f.model.FindOrCreateParametricLocation(p, line)), "t");
    found = Num(9);
    EXPECT_FALSE(f.model.FindCurveParameter(q, line, found));
    EXPECT_EQ(Val(found), 9);
    EXPECT_EQ(Text(f.model.FindOrCreateParametricLocation(q, line)), "s");

    // Null and deleted objects: false and 0, nothing written.
    gobject* dead = f.Point(2, 2);
    dead->set_edit_state(gobject::kDeleted);
    for (gobject* g : {static_cast<gobject*>(nullptr), dead}) {
        EXPECT_FALSE(f.model.FindCurveParameter(g, line, found));
        EXPECT_FALSE(f.model.FindCurveParameter(p, g, found));
        EXPECT_EQ(Text(f.model.FindOrCreateParametricLocation(g, line)), "0");
        EXPECT_EQ(Text(f.model.FindOrCreateParametricLocation(p, g)), "0");
    }
    EXPECT_EQ(Val(found), 9);
}

TEST(SymGeomCurveParameter, CurvesOwnParameterOrANewFreeOne) {
    Figure f;
    // About (1, 1) through (4, 5): radius 5.
    auto* centre = As<SymGPoint>(f.Point(1, 1));
    auto* through = As<SymGPoint>(f.Point(4, 5));
    auto* circle = new SymGCircle(nullptr, centre, through);
    f.Keep(SCGObject(circle));
    EXPECT_NEAR(Val(circle->AsCircle().radius), 5, 1e-15);
    struct Row {
        double x, y, parameter;
    };
    for (Row row :
         {Row{1, 6, M_PI / 2}, Row{6, 1, 0}, Row{1, -4, 3 * M_PI / 2}, Row{-2, -3, M_PI + std::atan2(4, 3)}}) {
        gobject* p = f.Point(row.x, row.y);
        EXPECT_NEAR(Val(f.model.FindOrCreateParametricLocation(p, circle)), row.parameter, 1e-12) << row.x;
    }

    auto* conic = new FakeConic(As<gpoint>(f.Point(-1, 0)), As<gpoint>(f.Point(1, 0)), As<gpoint>(f.Point(0, 1)));
    f.Keep(SCGObject(conic));
    EXPECT_EQ(SymGeomModel::AsSymGBasicEllipse(conic), conic);
    EXPECT_EQ(SymGeomModel::AsSymGBasicEllipse(circle), nullptr);
    gobject* on_conic = f.Point(2, 0);
    EXPECT_NEAR(Val(f.model.FindOrCreateParametricLocation(on_conic, conic)), 12, 1e-15);
    EXPECT_EQ(conic->asked, 1);

    // Any other curve: the numeric projection seeds a new parameter each time.
    gobject* line = f.Line(0, 1, 0);
    gobject* p = f.Point(3, 7);
    SymScalar first = f.model.FindOrCreateParametricLocation(p, line);
    SymScalar second = f.model.FindOrCreateParametricLocation(p, line);
    EXPECT_NEAR(Val(first), 3, 1e-15);
    EXPECT_NEAR(Val(second), 3, 1e-15);
    EXPECT_TRUE(first->IsVariable());
    EXPECT_NE(Text(first), Text(second));
    // A circle without its symbolic part is placed numerically as well.
    gobject* plain = f.Keep(SCGObject(new gcircle(As<gpoint>(f.Point(0, 0)), As<gpoint>(f.Point(1, 0)))));
    EXPECT_TRUE(f.model.FindOrCreateParametricLocation(p, plain)->IsVariable());
}

} // namespace
