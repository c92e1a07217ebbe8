/*
 * Places a circle or point symbolically from a distance-type edge, a shared centre, given
 * coordinates or an equation. The steps run their numeric base construction first and then build
 * the matching symbolic value, since the numeric result chooses between solutions that the symbols
 * alone leave open. A centre or radius that fails its finite check makes the output non-existent;
 * otherwise the value is stored and the output marked constructed, which lets later steps measure
 * from it. Variants with a radius edge run the plain step inside the fixed-radius frame, so the
 * radius term is kept.
 */
#include "symgeometry/SymConobjCircle.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjCircleParts.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymVectorEdges.h"

// ---- shared parts ----

bool SymCircleLike(gobject const* g) {
    // A point counts as a circle here, so the steps below treat distances to points and to circles
    // in one branch. Null gives false.
    return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint);
}

bool SymFinite(SymScalar const& s) { return is_finite_value(s.RealValue()); }

bool SymFinite(SymVector const& v) { return SymFinite(v.x()) && SymFinite(v.y()); }

void SymMarkConstructed(gobject* g) { g->set_state_bit(gobject::kBitConstructed, true); }

// The new variable starts at the output's present numeric radius. Use the overload below when a
// radius term already exists, or the circle would get a second, unrelated variable.
void SymStoreFreeRadiusCircle(SymGeomModel* model, gobject* output, SymBasicGeomObj* part, SymPoint const& centre) {
    SymStoreFreeRadiusCircle(model, output, part, centre, model->CreateRadius(output->radius()));
}

void SymStoreFreeRadiusCircle(SymGeomModel* model, gobject* output, SymBasicGeomObj* part, SymPoint const& centre,
                              SymScalar const& r) {
    SymCircle circle;
    circle.center = centre;
    circle.radius = r;
    circle.ComputeCoefficients();
    part->SetCircle(circle);
    AddedVariableNotifier* notifier = model->Notifier();
    if (notifier && notifier->WantNotified(r)) notifier->NotifyRadius(SCGObject(output), r);
}

namespace {

// Moves the numeric centre to p when p is finite and differs; the kind and
// radius stay.
void AgreeNumerically(gbasic_geomobj* o, s_point p) {
    // A non-finite target is ignored, which keeps the last usable numeric position.
    if (!is_finite_value(p.x) || !is_finite_value(p.y)) return;
    s_point current = o->as_point();
    // Both coordinates must agree within 1e-8 for the early return. It also keeps previous_value
    // from being overwritten when nothing has moved.
    if (fabs(current.x - p.x) < SCReal(1e-8) && fabs(current.y - p.y) < SCReal(1e-8)) return;
    o->previous_value() = o->value();
    o->value().set_center(p);
    o->set_exists_bits(true);
}

// The end a point on a segment's line is measured from, when it is placed already: the other end
// of a segment that the point ends, or the first placed end of one that it lies on. The segment's
// line is made through it, and the point's place along the line is measured from it, so that the
// point keeps its place on the segment as the segment moves.
gpoint* SegmentBase(gobject* line, gpoint* point) {
    auto* segment = dynamic_cast<gsegment*>(line);
    if (!segment || !point) return nullptr;
    // An end qualifies when it is another point, exists, is marked constructed and has finite
    // symbolic coordinates; anything less could not serve as an origin for measuring.
    auto placed = [point](gpoint* end) -> gpoint* {
        if (!end || end == point || !end->exists() || !end->state_bit(gobject::kBitConstructed)) return nullptr;
        SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(end);
        return part && SymFinite(part->AsPoint()) ? end : nullptr;
    };
    // For a segment from A to B, point A is measured from B and point B from A, or from nothing if
    // that end is not placed. A third point on the segment takes A, and B when A is not placed.
    if (segment->point1() == point) return placed(segment->point2());
    if (segment->point2() == point) return placed(segment->point1());
    gpoint* first = placed(segment->point1());
    return first ? first : placed(segment->point2());
}

} // namespace

// ---- one distance-type edge ----

void SymConstructCD::do_construction() {
    SymGeomModel* model = Model();
    // Once the run's first angle turned the unconstructed objects, the
    // recorded sign and offset must describe the turned figure.
    if (model && model->DirectionAngleCreated()) prepare_construction();
    // The numeric step comes first because the code below reads the output's position, existence
    // and radius from it.
    construct_c_d::do_construction();
    gbasic_geomobj* o = out();
    gobject* other = m_other.get();
    if (!o->exists() || !model) return;
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(o);
    SymBasicGeomObj* given = SymGeomModel::AsSymBasicGeomObj(other);
    if (!part || !given) return;
    // A circle of free radius keeps the radius it stands at, as the numbers do: the distance its
    // centre is placed at reads that radius, not the one a solve before left in the symbols.
    const bool free_radius = o->actual_type() == kTypeCircle && !o->state_bit(gobject::kBitRadiusFixed);
    const SymScalar radius = free_radius ? model->CreateRadius(o->radius()) : SymScalar(0);
    if (free_radius) {
        // The old centre is kept for now and the radius alone replaced. This must precede the
        // distance value below, which would otherwise read the earlier radius.
        SymCircle standing = part->AsCircle();
        standing.radius = radius;
        part->SetCircle(standing);
    }
    edge* e = As<edge>(m_edge.get());
    SymScalar d = sym_c_distance_value(e, m_edge_sign);
    SymPoint centre(SymScalar(0), SymScalar(0));
    s_point target = o->as_point();
    bool on_line = false;
    if (SymCircleLike(other)) {
        SymPoint c = given->AsPoint();
        // The recorded offset from the given centre picks the side to place on: centre (2, 1) with
        // offset (3, 0) gives the guide point (5, 1).
        s_point p = c.RealPoint() + m_offset;
        SymScalar theta;
        centre = m_constructor->point_dp(c, d, p, theta);
        gobject* from = other->defining_gpoint();
        gobject* to = o->defining_gpoint();
        // The angle can be recorded just between two defining points; without both, the centre is
        // still placed but no angle is stored or reported.
        if (from && to) {
            model->AddAngle(from, to, theta);
            AddedVariableNotifier* notifier = model->Notifier();
            if (notifier && notifier->WantNotified(theta)) notifier->NotifyAngle(SCGObject(from), SCGObject(to), theta);
        }
    } else {
        SymLine line = given->AsLine();
        s_point p = o->as_point();
        // Incidence puts the output on the line itself, so its place along the line is what has to
        // be found. Other edge types place it at distance d from the line.
        if (e->type() == kTypeIncidence) {
            auto* point = dynamic_cast<gpoint*>(o);
            gpoint* base = SegmentBase(other, point);
            if (base)
                centre = m_constructor->point_tl_from(line, SymGeomModel::AsSymBasicGeomObj(base)->AsPoint(), p,
                                                      dynamic_cast<gline*>(other), base, point);
            else centre = m_constructor->point_tl(line, p, dynamic_cast<gline*>(other), point);
            // For a point on a line the numeric target comes from the numeric line, and the final
            // agreement step uses it in place of the symbolic centre's real value.
            target = m_constructor->numeric_point_tl(other->as_line(), p);
            on_line = true;
        } else {
            centre = m_constructor->point_dl(line, d, p);
        }
    }
    // The finite check comes after this call, so it tests the centre that will actually be stored.
    model->CreateIntermediateVector(centre, 0);
    if (!SymFinite(centre)) {
        make_outputs_non_existant();
        return;
    }
    // A free circle reuses the radius term made at the start. The centre's distance was computed
    // from that same term, and a fresh variable here would cut the link between them.
    if (o->state_bit(gobject::kBitRadiusFixed)) part->SetCenter(centre);
    else if (free_radius) SymStoreFreeRadiusCircle(model, o, part, centre, radius);
    else SymStoreFreeRadiusCircle(model, o, part, centre);
    SymMarkConstructed(o);
    // Done last, because it compares the numeric centre with the symbolic value just stored.
    AgreeNumerically(o, on_line ? target : part->AsPoint().RealPoint());
}

// A distance to a point or circle leaves the angle around it open, and that can use up the free
// direction. A line as the given object claims nothing, and the origin flag is left alone in both
// cases.
void SymConstructCD::contributes_arbitrary_origin_direction(bool&, bool& direction) {
    if (SymCircleLike(m_other.get())) direction = true;
}

SymConstructCDRadius::SymConstructCDRadius(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* e,
                                           edge* radius)
    : SymConstructCD(constructor, output, e), m_radius_edge(radius) {}

// Both conditions must hold: the radius edge has a value, and the plain distance step has its own
// inputs.
bool SymConstructCDRadius::inputs_exist() {
    return m_radius_edge && m_radius_edge->value_exists() && SymConstructCD::inputs_exist();
}

void SymConstructCDRadius::do_construction() {
    // The qualified call runs the base step directly; an unqualified call would reach this
    // override again and recurse without end.
    SymFixedRadiusConstruction(*this, out(), m_radius_edge.get(), [this] { SymConstructCD::do_construction(); });
}

// ---- concentric circles ----

void SymConstructCConcentric::do_construction() {
    construct_c_concentric::do_construction();
    gbasic_geomobj* o = out();
    SymGeomModel* model = Model();
    if (!o->exists() || !model) return;
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(o);
    SymBasicGeomObj* given = SymGeomModel::AsSymBasicGeomObj(m_partner.get());
    if (!part || !given) return;
    // The centre is the partner's own symbolic term, so the two circles stay concentric exactly
    // and not just numerically.
    SymPoint centre = given->AsPoint();
    if (o->state_bit(gobject::kBitRadiusFixed)) part->SetCenter(centre);
    else SymStoreFreeRadiusCircle(model, o, part, centre);
    SymMarkConstructed(o);
}

SymConstructCConcentricRadius::SymConstructCConcentricRadius(SymGeometryConstructor* constructor,
                                                             gbasic_geomobj* output, edge* concentric, edge* radius)
    : SymConstructCConcentric(constructor, output, concentric), m_radius_edge(radius) {}

// The partner is not checked here: unlike the distance variant, this does not call the base
// class's test.
bool SymConstructCConcentricRadius::inputs_exist() { return m_radius_edge && m_radius_edge->value_exists(); }

void SymConstructCConcentricRadius::do_construction() {
    // The frame sets the fixed mark, so the concentric step takes its centre-only branch and
    // leaves the radius from the edge in place.
    SymFixedRadiusConstruction(*this, out(), m_radius_edge.get(),
                               [this] { SymConstructCConcentric::do_construction(); });
}

void SymConstructCConcentricD::do_construction() {
    construct_c_concentric_d::do_construction();
    gobject* o = m_output.get();
    SymGeomModel* model = Model();
    if (!o->exists() || !model) return;
    auto* e = As<edge>(m_distance_edge.get());
    gobject* centre_object = m_centre_object.get();
    gobject* third = m_distance_object.get();
    // The edge's exterior part is taken separately from the centre distance, so that the radius
    // can be solved from the two.
    SymScalar ext = sym_c_exterior_distance_value(e, o, third, m_edge_sign);
    bool unused = false;
    int k = radius_coefficient(e, o, m_edge_sign, unused);
    if (!SymCircleLike(centre_object)) {
        make_outputs_non_existant();
        return;
    }
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(o);
    SymBasicGeomObj* given = SymGeomModel::AsSymBasicGeomObj(centre_object);
    SymBasicGeomObj* far = SymGeomModel::AsSymBasicGeomObj(third);
    if (!part || !given || !far) return;
    SymPoint centre = given->AsPoint();
    SymScalar rho;
    if (!SymCircleLike(third)) {
        SymScalar D;
        // A distance the model already knows is preferred, which keeps the result in existing
        // terms; otherwise it is computed from the line.
        if (!model->FindDistance(centre_object, third, D)) D = distance(centre, far->AsLine());
        // The distance to a line is signed by side, and a radius needs its size: -5 becomes 5.
        if (D.RealValue() < SCReal(0)) D = -D;
        // The coefficient k says how the radius enters the distance: D = 5 and ext = 2 with k = 1
        // give 3, while ext = 7 with k = -1 gives 2. For other edge types the circle's radius is D
        // itself.
        rho = e->type() == kTypeDistance ? SymScalar(k) * (D - ext) : D;
    } else {
        bool found = false;
        SymScalar D = model->FindOrAddIntermediateDistancePP(centre_object, third, found);
        if (e->type() == kTypeIncidence) {
            // The third object's centre lies on the circle, so the radius is the centre distance,
            // and the direction towards it is recorded with the model as well.
            model->AddCorrectedAngle(centre_object, third, angle(SymVector(far->AsPoint() - centre)));
            rho = D;
        } else {
            // The contact the numeric step took.
            rho = about_other() ? D + sym_c_exterior_distance_value(e, o, third, -1) : SymScalar(k) * (D - ext);
        }
    }
    // Checked before the output is written, so a failed radius never reaches the symbolic value.
    if (!SymFinite(rho)) {
        make_outputs_non_existant();
        return;
    }
    SymCircle circle;
    circle.center = centre;
    circle.radius = rho;
    circle.ComputeCoefficients();
    // No variable is created or reported: the radius is derived from terms that already exist.
    part->SetCircle(circle);
    SymMarkConstructed(o);
}

// ---- coordinates and equations ----

void SymConstructCCoordinates::do_construction() {
    construct_c_coordinates::do_construction();
    gobject* o = m_output.get();
    auto* coordinates = dynamic_cast<SymCoordinates*>(m_coordinates_edge.get());
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(o);
    if (!o->exists() || !coordinates || !part) return;
    // The coordinates fix the centre alone, and the radius term stays as it was.
    part->SetCenter(SymPoint(coordinates->Coordinates()));
    SymMarkConstructed(o);
}

void SymConstructCEquation::do_construction() {
    construct_c_equation::do_construction();
    gobject* o = m_output.get();
    auto* equation = dynamic_cast<SymCircleEquation*>(m_equation_edge.get());
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(o);
    if (!equation || !part) return;
    // The equation supplies centre and radius together, so no radius variable is needed.
    part->SetCircle(equation->Circle());
    SymMarkConstructed(o);
}
