/*
 * Copies the edge as a plain gtangency and sends visitors to VisitGEllipseTangency.
 */
#include "symgeometry/gellipse_tangency.h"

SCGObject gellipse_tangency::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gtangency(first, second));
}

void gellipse_tangency::Accept(gobjectVisitor& visitor) { visitor.VisitGEllipseTangency(*this); }
