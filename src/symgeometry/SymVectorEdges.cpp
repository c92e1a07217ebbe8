/*
 * Keeps each edge's value twice, as an exact SymVector and as the numeric vector of its graph edge
 * base, which the constructor fills from the cached values. Setting real values updates both
 * copies. Setting a symbolic component changes only the exact one, and ResetRealValues then
 * carries its cached values to the base. Measuring reads the positions of the attached points
 * instead of either copy.
 */
#include "symgeometry/SymVectorEdges.h"

#include "algebra/RValueVariables.h"
#include "geometry/coregeom.h"

namespace {

SymScalar SymVectorEdgesComponent(SymVector const& v, int i) { return i == 1 ? v.y() : v.x(); }

// setxy takes both components, so the untouched one is passed back as it was.
void SymVectorEdgesSetComponent(SymVector& v, int i, SymScalar const& k) {
    if (i == 0) v.setxy(k, v.y());
    else if (i == 1) v.setxy(v.x(), k);
}

s_vector SymVectorEdgesCached(SymVector const& v) { return s_vector(v.x().RealValue(), v.y().RealValue()); }

} // namespace

// ---- SymCoordinates ----

SymCoordinates::SymCoordinates(gobject* point, SymVector const& coordinates)
    : gcoordinates(point, SymVectorEdgesCached(coordinates)), VectorSymEdge(2), m_coordinates(coordinates) {}

SymScalar SymCoordinates::SymbolicComponentValue(int i) { return SymVectorEdgesComponent(m_coordinates, i); }

void SymCoordinates::SetSymbolicComponent(int i, SymScalar k) { SymVectorEdgesSetComponent(m_coordinates, i, k); }

void SymCoordinates::SetRealValue(SCReal const& x, SCReal const& y) {
    set_coordinates(s_vector(x, y));
    m_coordinates.setrealxy(x, y);
}

SCReal SymCoordinates::MeasureComponentRealValue(int i) {
    // Without an attached point the result comes from a default s_vector.
    s_vector p = first() ? s_vector(first()->as_point()) : s_vector();
    return i == 1 ? p.y : p.x;
}

void SymCoordinates::ResetRealValues() { set_coordinates(SymVectorEdgesCached(m_coordinates)); }

// One locked component is enough here, whereas the next method needs both: x locked and y free
// gives true, then false.
bool SymCoordinates::numerically_fixed_coordinates() {
    return IsLockedNumber(m_coordinates.x()) || IsLockedNumber(m_coordinates.y());
}

bool SymCoordinates::numerically_fixed_both_coordinates() {
    return IsLockedNumber(m_coordinates.x()) && IsLockedNumber(m_coordinates.y());
}

// ---- SymVectorDifference ----

SymVectorDifference::SymVectorDifference(gobject* first, gobject* second, SymVector const& difference)
    : gvector_difference(first, second, SymVectorEdgesCached(difference)), VectorSymEdge(2), m_difference(difference) {}

SymScalar SymVectorDifference::SymbolicComponentValue(int i) { return SymVectorEdgesComponent(m_difference, i); }

void SymVectorDifference::SetSymbolicComponent(int i, SymScalar k) { SymVectorEdgesSetComponent(m_difference, i, k); }

void SymVectorDifference::SetRealValue(SCReal* values) {
    set_vector(s_vector(values[0], values[1]));
    m_difference.setrealxy(values[0], values[1]);
}

SCReal SymVectorDifference::MeasureComponentRealValue(int i) {
    // A missing end measures as 0. Otherwise the order is second minus first: (1, 2) and (4, 6)
    // give 3 and 4.
    if (!first() || !second()) return SCReal(0);
    s_vector d = second()->as_point() - first()->as_point();
    return i == 1 ? d.y : d.x;
}

void SymVectorDifference::ResetRealValues() { set_vector(SymVectorEdgesCached(m_difference)); }

bool SymVectorDifference::numerically_fixed_coordinates() {
    return IsLockedNumber(m_difference.x()) || IsLockedNumber(m_difference.y());
}
