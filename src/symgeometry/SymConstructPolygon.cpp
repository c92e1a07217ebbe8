/*
 * Gives a regular n-gon its symbolic centre and defining vertex, and gives an indexed vertex its
 * symbolic point. The n-gon steps run their numeric twin first and stop when the n-gon has no
 * symbolic part or its numeric value does not exist. They then read the symbolic values of the
 * given objects and write the centre and vertex 0. A given vertex k is carried back to vertex 0 by
 * an anticlockwise turn of Theta(k, n). SymConstructCNgonSpecialPoint goes the other way and asks
 * the n-gon where an indexed vertex lies.
 */
#include "symgeometry/SymConstructPolygon.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Falls back to the origin when g has no symbolic part, so the result alone does not tell a
// missing value from a point at (0, 0).
SymPoint SymbolicPoint(gobject* g) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    return part ? part->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

void SetSymbolicPoint(gobject* g, SymPoint const& p) {
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g)) part->SetPoint(p);
}

// p turned anticlockwise by angle about c.
SymPoint TurnAbout(SymPoint const& p, SymScalar const& angle, SymPoint const& c) {
    SymScalar dx = p.x() - c.x(), dy = p.y() - c.y();
    SymScalar cs = cos(angle), sn = sin(angle);
    // With c at the origin, p = (1, 0) and a quarter turn, cs = 0 and sn = 1 give (0, 1).
    return SymPoint(c.x() + (dx * cs - dy * sn), c.y() + (dx * sn + dy * cs));
}

// (2 pi) r / n.
SymScalar Theta(SymScalar const& r, SymScalar const& n) { return ((SymScalar(2) * SymPi()) * r) / n; }

SymGNgon* SymNgon(SCGObject const& g) { return dynamic_cast<SymGNgon*>(g.get()); }

} // namespace

SymConstructNgonCenter::SymConstructNgonCenter(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* e)
    : construct_ngon_center(ngon, e), SymConstruction(constructor) {}

// A given centre leaves size and rotation open, so vertex 0 becomes an arbitrary point. Without a
// model its symbolic value is left alone.
void SymConstructNgonCenter::do_construction() {
    construct_ngon_center::do_construction();
    SymGNgon* g = SymNgon(m_ngon);
    if (!g || !m_ngon->value_exists()) return;
    if (SymGeomModel* model = Model()) {
        SCGObject vertex(g->first_vertex());
        model->CreateArbitraryPoint(vertex);
    }
    SetSymbolicPoint(g->center(), SymbolicPoint(m_centre.get()));
}

SymConstructNgonCenterP::SymConstructNgonCenterP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* centre,
                                                 edge* point)
    : construct_ngon_center_p(ngon, centre, point), SymConstruction(constructor) {}

void SymConstructNgonCenterP::do_construction() {
    construct_ngon_center_p::do_construction();
    SymGNgon* g = SymNgon(m_ngon);
    if (!g || !m_ngon->value_exists()) return;
    SymPoint centre = SymbolicPoint(m_centre.get());
    SymPoint p = SymbolicPoint(m_point.get());
    // Vertex indices run clockwise, so this anticlockwise turn undoes the index: for n = 4 and a
    // rectified index of 1 it is a quarter turn.
    if (m_index != 0) p = TurnAbout(p, Theta(g->sym_rectify_index(int(m_index)), g->count), centre);
    SetSymbolicPoint(g->first_vertex(), p);
    SetSymbolicPoint(g->center(), centre);
    g->AddSideLengthsToModel();
}

SymConstructNgonP::SymConstructNgonP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* e)
    : construct_ngon_p(ngon, e), SymConstruction(constructor) {}

void SymConstructNgonP::do_construction() {
    construct_ngon_p::do_construction();
    SymGNgon* g = SymNgon(m_ngon);
    if (!g || !m_ngon->value_exists()) return;
    SymGeomModel* model = Model();
    // Here the given point is the n-gon's own vertex 0 object, so the centre is the free part. It
    // must be created before c is read, because the turn is about its new value.
    if (m_point.get() == g->first_vertex()) {
        SCGObject centre(g->center());
        if (model) model->CreateArbitraryPoint(centre);
        SymPoint c = SymbolicPoint(g->center());
        SetSymbolicPoint(g->first_vertex(), TurnAbout(SymbolicPoint(m_point.get()),
                                                      Theta(g->sym_rectify_index(int(m_index)), g->count), c));
        return;
    }
    SCGObject vertex(g->first_vertex());
    if (model) model->CreateArbitraryPoint(vertex);
    SetSymbolicPoint(g->center(), SymbolicPoint(m_point.get()));
}

SymConstructNgonPP::SymConstructNgonPP(SymGeometryConstructor* constructor, SymGNgon* ngon, edge* first, edge* second)
    : construct_ngon_p_p(ngon, first, second), SymConstruction(constructor) {}

void SymConstructNgonPP::do_construction() {
    construct_ngon_p_p::do_construction();
    SymGNgon* g = SymNgon(m_ngon);
    if (!g || !m_ngon->value_exists()) return;
    SymScalar const& n = g->count;
    SymScalar r1 = g->sym_rectify_index(int(m_first_index));
    SymScalar r2 = g->sym_rectify_index(int(m_second_index));
    SymScalar delta = r2 - r1;
    delta.RefreshRealValue();
    // Brings the index step into the range from 0 up to n: r1 = 3, r2 = 1, n = 4 gives -2, then 2.
    if (delta.RealValue().AsDouble() < 0) delta = delta + n;
    // alpha is half the angle the chord spans at the centre, and beta is the angle between the
    // chord and the radius at its end.
    SymScalar alpha = (SymPi() * delta) / n;
    SymScalar beta = SymPi() / SymScalar(2) - alpha;
    SymScalar cb = cos(beta);
    cb.RefreshRealValue();
    // Vertices of one index, or half a turn apart, leave the centre undetermined.
    const double c = cb.RealValue().AsDouble();
    // cos(beta) equals sin(alpha) and divides below. It vanishes for delta = 0; for n = 4 and
    // delta = 2, beta is 0 and the centre is the chord's midpoint.
    if (!std::isfinite(c) || std::fabs(c) < 1e-12) {
        make_outputs_non_existant();
        return;
    }
    SymPoint p1 = SymbolicPoint(m_first_point.get());
    SymPoint p2 = SymbolicPoint(m_second_point.get());
    SymVector h = (p2 - p1) * (SymScalar(1) / SymScalar(2));
    // Signed distance from the chord's midpoint to the centre, |h| * tan(beta). For n = 4, delta =
    // 1 gives |h| and delta = 3 gives -|h|, which puts the centre on the other side of the chord.
    SymScalar q = (h.representation()->length() * sin(beta)) / cb;
    SymVector u = h.perpendicular();
    u.representation()->normalise();
    SymPoint centre((p1 + h) - q * u);
    SetSymbolicPoint(g->center(), centre);
    SetSymbolicPoint(g->first_vertex(), TurnAbout(p2, Theta(r2, n), centre));
    g->AddSideLengthsToModel();
}

SymConstructNgonCenterSide::SymConstructNgonCenterSide(SymGeometryConstructor* constructor, SymGNgon* ngon,
                                                       edge* centre, edge* side)
    : construct_ngon_center_side(ngon, centre, side), SymConstruction(constructor) {}

void SymConstructNgonCenterSide::do_construction() {
    construct_ngon_center_side::do_construction();
    SymGNgon* g = SymNgon(m_ngon);
    SymGeometryConstructor* solver = m_constructor ? m_constructor : &SymGeometryConstructor::Unmodelled();
    if (!g || !m_ngon->value_exists()) return;
    SymBasicGeomObj* side = SymGeomModel::AsSymBasicGeomObj(m_side.get());
    if (!side) return;
    SymScalar const& n = g->count;
    SymPoint c = SymbolicPoint(m_centre.get());
    SymLine L = side->AsLine();
    SymScalar r = g->sym_rectify_index(int(std::min(m_first_index, m_second_index)));
    // M is the perpendicular from the centre to the side. Turned by half a central angle, pi / n,
    // it passes through an end of the side, so cutting it with L yields a vertex.
    SymLine M = solver->line_al_tp(L, SymPi() / SymScalar(2), c);
    SymScalar turn = SymPi() / n;
    SymScalar cs = cos(turn), sn = sin(turn);
    SymVector normal(M.normal.x() * cs - M.normal.y() * sn, M.normal.x() * sn + M.normal.y() * cs, false);
    SymLine L1(normal, c);
    SymPoint v = solver->point_tl_tl(L1, L);
    if (m_second_index != 0) v = TurnAbout(v, Theta(r, n), c);
    SetSymbolicPoint(g->first_vertex(), v);
    SetSymbolicPoint(g->center(), c);
    if (SymGeomModel* model = Model()) {
        bool found = false;
        SymScalar apothem = model->FindOrAddIntermediateDistancePL(m_centre.get(), m_side.get(), found);
        // The apothem over cos(pi / n) is the circumradius: for n = 4 an apothem of 1 gives about
        // 1.414. fabs keeps the stored distance non-negative.
        model->AddDistance(g->first_vertex(), m_centre.get(), fabs(apothem / cos(turn)));
    }
    g->AddSideLengthsToModel();
}

SymConstructCNgonSpecialPoint::SymConstructCNgonSpecialPoint(SymGeometryConstructor* constructor, gbasic_geomobj* point,
                                                             edge* e, bool skip)
    : construct_c_ngon_special_point(point, e, skip), SymConstruction(constructor) {}

void SymConstructCNgonSpecialPoint::do_construction() {
    if (m_skip) return;
    SymGNgon* g = SymNgon(m_ngon);
    const int k = As<gngon_point>(m_edge.get())->vertex_index();
    // Tested before the numeric twin runs, so an index outside the range never gets a numeric
    // place either.
    if (g && !g->IndexInRange(g->rectify_index(k))) {
        make_outputs_non_existant();
        return;
    }
    construct_c_ngon_special_point::do_construction();
    if (!g) return;
    SetSymbolicPoint(m_point.get(), g->PointLocation(g->sym_rectify_index(k)));
}
