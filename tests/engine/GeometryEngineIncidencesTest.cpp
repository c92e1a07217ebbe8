// The incidence edges that segments, vectors, circles and arcs put into the
// graph for their defining points are symbolic, and a new vector carries no
// symbolic line until its construction runs.

#include <gtest/gtest.h>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/edge.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymIncidenceEdges.h"

namespace {

// The incidence edges between point and object, and how many of them are symbolic.
void CountIncidences(gobject* point, gobject* object, int& all, int& symbolic) {
    all = symbolic = 0;
    if (!point->adjacent_list()) return;
    gob_list_iterator it(*point->adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence || As<edge>(g)->other_vertex(point) != object) continue;
        ++all;
        symbolic += dynamic_cast<SymIncidence*>(g) != nullptr;
    }
}

} // namespace

TEST(GeometryEngineIncidences, DefiningPointsAreTiedBySymbolicIncidences) {
    GeometryEngine engine;
    SymScalar x0(0), y0(0), x1(3), y1(4), x2(-4), y2(3);
    SCGObject a = engine.AddPoint(x0, y0, false), b = engine.AddPoint(x1, y1, false);
    SCGObject c = engine.AddPoint(x2, y2, false);
    SCGObject segment = engine.AddSegment(a, b, false);
    SCGObject vector = engine.AddVector(a, b, false);
    SCGObject circle = engine.AddCircle(a, b, false);
    SCGObject arc(new SymGArc(engine.SymbolicConstructor(), As<SymGPoint>(b.get()), As<SymGPoint>(c.get()),
                              As<SymGPoint>(a.get())));
    engine.ConstraintEngine().add(arc.get(), true);
    const struct {
        const char* what;
        gobject* point;
        gobject* object;
    } cases[] = {
        {"segment start", a.get(), segment.get()}, {"segment end", b.get(), segment.get()},
        {"vector start", a.get(), vector.get()},   {"vector end", b.get(), vector.get()},
        {"circle point", b.get(), circle.get()},   {"arc start", b.get(), arc.get()},
        {"arc end", c.get(), arc.get()},
    };
    for (auto const& k : cases) {
        ASSERT_TRUE(k.object) << k.what;
        int all = 0, symbolic = 0;
        CountIncidences(k.point, k.object, all, symbolic);
        EXPECT_EQ(all, 1) << k.what;
        EXPECT_EQ(symbolic, 1) << k.what;
    }

    // The vector's symbolic line stays 0, 0, 0; the segment's passes through both ends.
    SymLine v = As<SymGVector>(vector.get())->AsLine();
    for (SymScalar part : {v.normal.x(), v.normal.y(), v.constant}) {
        part.RefreshRealValue();
        EXPECT_EQ(part.RealValue().AsDouble(), 0.0);
    }
    SymLine s = As<SymGSegment>(segment.get())->AsLine();
    SymScalar at_b = s.normal.x() * x1 + s.normal.y() * y1 + s.constant;
    SymScalar n = s.normal.x();
    at_b.RefreshRealValue();
    n.RefreshRealValue();
    EXPECT_NEAR(at_b.RealValue().AsDouble(), 0.0, 1e-12);
    EXPECT_NE(n.RealValue().AsDouble(), 0.0);
}
