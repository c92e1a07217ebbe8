#pragma once

// Tangency of a circle or point (first) with a conic (second).

#include "geometry/edgeConstraint.h"

class gellipse_tangency : public edge {
public:
    gellipse_tangency(gobject* first, gobject* conic) : edge(first, conic) {}
    int type() const override { return kTypeEllipseTangency; }
    int ce_type() const override { return kCeEllipseTangency; }
    // A graph rewrite gets a plain tangency.
    SCGObject copy_edge(gobject* first, gobject* second) override;
    void Accept(gobjectVisitor& visitor) override;
};
