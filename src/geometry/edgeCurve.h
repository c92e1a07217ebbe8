#pragma once

// The edge from a point to a curve approximation. The other edges that tie
// points and defining objects to curves live in edgeEquation.h.

#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"

// A point (first) of a curve approximation (second) with its index; a
// negative index counts back from the last point.
class gcurve_approximation_point : public edge {
public:
    gcurve_approximation_point(gobject* point, gobject* approximation, int index);
    int type() const override { return kTypeCurveApproximationPoint; }
    int ce_type() const override { return kCeCurveApproximationPoint; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    // Structural: stays when the engine clears its constraints.
    void on_mark_constraints_for_deletion() override {}

    int point_index() const { return m_index; }
    void set_point_index(int index) { m_index = index; }

private:
    std::int32_t m_index;
};
