#pragma once

// Finds the points the reader can drag: a point at a proportion or moved along
// a curve by a plain variable, and a point fixed by two plain coordinates.
// Every variable such a point drives is taken, so it gets no slider.

#include "geometry/goblist.h"

class GeometryAppletModel;
class SymScalarList;

class CreateDraggablePointsVisitor : public gobjectVisitor {
public:
    CreateDraggablePointsVisitor(SymScalarList* taken, GeometryAppletModel* model) : m_taken(taken), m_model(model) {}

    void VisitSymAnimation(gobject& object) override;
    void VisitSymProportionalpoint(gobject& object) override;
    void VisitSymCoordinates(gobject& object) override;

private:
    // Not owned.
    SymScalarList* m_taken;
    GeometryAppletModel* m_model;
};
