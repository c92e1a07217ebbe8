// Dragging: lines keep the orientation of their normals, the selection
// moves with what it implies, pinned and number-fixed points stay, and every
// drag leaves one trial that the next resolve ends.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestFigure.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"

namespace {

void ExpectAt(SCGObject const& g, double x, double y) {
    s_point const p = g->as_point();
    EXPECT_NEAR(p.x.AsDouble(), x, 1e-12);
    EXPECT_NEAR(p.y.AsDouble(), y, 1e-12);
}

TEST(GeometryEngineDrag, DragLineKeepsTheNormalsOrientation) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    // Only free lines are dragged this way.
    EXPECT_FALSE(engine.DragLine(figure.segment, s_line(SCReal(0), SCReal(1), SCReal(-2))));
    EXPECT_FALSE(engine.DragLine(figure.circle, s_line(SCReal(0), SCReal(1), SCReal(-2))));
    EXPECT_FALSE(engine.ConstraintEngine().trial_open());

    // The line y = 1 has the normal (0, 1); the target's normal points down.
    ASSERT_TRUE(engine.DragLine(figure.line, s_line(SCReal(0), SCReal(-2), SCReal(4))));
    s_line const moved = figure.line->as_line();
    EXPECT_NEAR(moved.normal.x.AsDouble(), 0, 1e-12);
    EXPECT_NEAR(moved.normal.y.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(moved.c.AsDouble(), -2, 1e-12);
    EXPECT_TRUE(engine.ConstraintEngine().trial_open());
    EXPECT_TRUE(engine.VariablesStale());

    ASSERT_TRUE(engine.DragLine(figure.line, s_line(SCReal(0), SCReal(1), SCReal(-3)), s_point(SCReal(5), SCReal(0))));
    EXPECT_NEAR(figure.line->as_line().c.AsDouble(), -3, 1e-12);
    EXPECT_EQ(engine.ResolveConstraints(true), 0);
    EXPECT_FALSE(engine.ConstraintEngine().trial_open());
}

TEST(GeometryEngineDrag, NothingSelectedMovesNothingButStartsATrial) {
    EngineTestFigure figure;
    EXPECT_FALSE(figure.engine.DragSelectedObjects(SCReal(1), SCReal(1)));
    EXPECT_TRUE(figure.engine.ConstraintEngine().trial_open());
    ExpectAt(figure.q, 3, 0);
}

TEST(GeometryEngineDrag, SelectedObjectsMoveUnlessPinnedOrFixedByNumbers) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SCGObject free_point = figure.Point(7, 7);
    SCGObject pinned = figure.Point(8, 8);
    SCGObject fixed = figure.Point(9, 9);
    bool ok = false;
    engine.AddCoordinates(fixed, Number(9), Number(9), ok);
    ASSERT_TRUE(ok);
    engine.FixObject(pinned);
    for (SCGObject const& g : {free_point, pinned, fixed, figure.q}) engine.SelectObject(g);
    EXPECT_TRUE(engine.DragSelectedObjects(SCReal(1), SCReal(-1)));
    ExpectAt(free_point, 8, 6);
    ExpectAt(figure.q, 4, -1);
    ExpectAt(pinned, 8, 8);
    ExpectAt(fixed, 9, 9);
    // The segment from p to q follows its moved end.
    s_line const l = figure.segment->as_line();
    EXPECT_NEAR((l.normal * s_vector(SCReal(0), SCReal(0)) + l.c).AsDouble(), 0, 1e-12);
    EXPECT_NEAR((l.normal * s_vector(SCReal(4), SCReal(-1)) + l.c).AsDouble(), 0, 1e-12);
    // The circle about p through q has the new radius.
    EXPECT_NEAR(figure.circle->as_circle().radius.AsDouble(), std::sqrt(17.0), 1e-12);
    EXPECT_TRUE(engine.ConstraintEngine().trial_open());
    // A second drag keeps the first trial; the resolve ends it.
    EXPECT_TRUE(engine.DragSelectedObjects(SCReal(1), SCReal(0)));
    EXPECT_EQ(engine.ResolveConstraints(true), 0);
    EXPECT_FALSE(engine.ConstraintEngine().trial_open());
}

TEST(GeometryEngineDrag, ASelectedLineTakesItsIncidentPoints) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SCGObject on_line = figure.Point(2, 1);
    bool ok = false;
    engine.AddIncidence(on_line, figure.line, ok);
    ASSERT_TRUE(ok);
    engine.SelectObject(figure.line);
    EXPECT_TRUE(engine.DragSelectedObjects(SCReal(0), SCReal(2)));
    EXPECT_NEAR(figure.line->as_line().c.AsDouble(), -3, 1e-12);
    ExpectAt(on_line, 2, 3);
}

TEST(GeometryEngineDrag, DragMovesOnePoint) {
    EngineTestFigure figure;
    figure.engine.Drag(figure.r, SCReal(1), SCReal(1));
    ExpectAt(figure.r, 1, 5);
    EXPECT_TRUE(figure.engine.ConstraintEngine().trial_open());
    gob_list& members = figure.engine.ConstraintEngine().members();
    // The dragged object comes last.
    gobject* last = nullptr;
    for (gobject* g = members.head(); g; g = members.next()) last = g;
    EXPECT_EQ(last, figure.r.get());
}

} // namespace
