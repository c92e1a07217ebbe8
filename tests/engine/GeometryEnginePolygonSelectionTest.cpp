// Polygons made from the selection, through the engine and by name.

#include <gtest/gtest.h>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "symgeometry/SymGPolygon.h"

namespace {

// A right triangle's corners at (0, 0), (4, 0) and (0, 3). The order of the members matters: the
// interface is built on the engine's address, and the points are added through the interface.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CEString a = nbi.AddPoint(0, 0), b = nbi.AddPoint(4, 0), c = nbi.AddPoint(0, 3);

    size_t MemberCount() {
        size_t n = 0;
        for_each_live(engine.ConstraintEngine().members(), [&](gobject*) { ++n; });
        return n;
    }
};

// Gives -1 when the name leads to no polygon, which keeps that case apart from a polygon with no
// live sides.
int SideCount(GeometryEngine& engine, CEString const& name) {
    auto* polygon = dynamic_cast<SymGCurvilinearPolygon*>(engine.LookupObject(name).get());
    if (!polygon) return -1;
    int n = 0;
    for_each_live(polygon->segments(), [&](gobject*) { ++n; });
    return n;
}

TEST(GeometryEnginePolygonSelection, SelectedCornersMakeATriangle) {
    Figure f;
    for (CEString const& p : {f.a, f.b, f.c}) f.nbi.SelectObject(p);
    size_t const before = f.MemberCount();
    ASSERT_TRUE(f.nbi.CanMakePolygonFromSelection());
    // Asking builds nothing and names nothing.
    EXPECT_EQ(f.MemberCount(), before);
    EXPECT_FALSE(f.engine.LookupObject(CEString(L"A1")));

    bool made = false;
    CEString const name = f.nbi.MakePolygonFromSelection(made, false);
    EXPECT_TRUE(made);
    EXPECT_EQ(name.substr(0, 1), CEString(L"A"));
    EXPECT_EQ(SideCount(f.engine, name), 3);
    EXPECT_TRUE(f.engine.ConstraintEngine().members().contains(f.engine.LookupObject(name).get()));
}

TEST(GeometryEnginePolygonSelection, TooSmallASelectionIsNamedButNotInserted) {
    Figure f;
    f.nbi.SelectObject(f.a);
    f.nbi.SelectObject(f.b);
    EXPECT_FALSE(f.nbi.CanMakePolygonFromSelection());
    // Starts as true so that the check below proves the call wrote false.
    bool made = true;
    CEString const name = f.nbi.MakePolygonFromSelection(made, false);
    EXPECT_FALSE(made);
    ASSERT_FALSE(name.empty());
    // The polygon can be looked up although the graph does not hold it, so a found name is no
    // proof of membership; made tells the two outcomes apart.
    SCGObject polygon = f.engine.LookupObject(name);
    ASSERT_TRUE(polygon);
    EXPECT_FALSE(f.engine.ConstraintEngine().members().contains(polygon.get()));
}

TEST(GeometryEnginePolygonSelection, NoEngineMakesNothing) {
    GeometryEngineNameBasedInterface nbi(nullptr);
    bool made = true;
    EXPECT_TRUE(nbi.MakePolygonFromSelection(made, true).empty());
    EXPECT_FALSE(made);
    EXPECT_FALSE(nbi.CanMakePolygonFromSelection());
}

} // namespace
