/*
 * Builds and copies the point-to-approximation edge; a copy takes new ends but keeps the index
 * unchanged, negative included.
 */
#include "geometry/edgeCurve.h"

gcurve_approximation_point::gcurve_approximation_point(gobject* point, gobject* approximation, int index)
    : edge(point, approximation), m_index(index) {}

SCGObject gcurve_approximation_point::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gcurve_approximation_point(first, second, m_index));
}
