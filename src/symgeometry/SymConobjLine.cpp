/*
 * Each construction step here first runs its base class's numeric step, then derives a symbolic
 * line from the same inputs and edges and puts it in the output's symbolic part. The numeric
 * result is needed afterwards: it settles orientation and side, and supplies the constant where
 * the constraints leave the position free. Symbolic values come from the model and from signed
 * edge distances, and the constructor object turns them into lines. Inputs of the wrong kind or
 * without a symbolic part mostly end in non-existent outputs. The constructed mark set at the end
 * is state that other steps read, as the angle and distance step does for a segment's far end.
 */
#include "symgeometry/SymConobjLine.h"

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// The angle and distance step tests this bit on a segment's far end before it records a distance
// for it.
void MarkConstructed(gobject* g) { g->set_state_bit(gobject::kBitConstructed, true); }

// Tests the actual kind, where the line test below uses the declared one. Null gives false, so
// callers can pass an unchecked input and let this test reject it.
bool IsCircleOrPoint(gobject const* g) {
    return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint);
}

// A line, segment or vector (a segment with an order); a ray carries a line value but is not
// handled as a line here.
bool IsLineOrSegment(gobject const* g) {
    return g && (g->type() == kTypeLine || g->type() == kTypeSegment || g->type() == kTypeVector);
}

SymBasicGeomObj* Part(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g); }

// The symbolic value of an angle edge, turned by pi when the edge says the
// directions agree, and negated unless the recorded orientation bit is set.
SymScalar TurnedAngle(SymGeomModel* model, gangle* angle, int flip) {
    // Without a model the angle's plain number stands in. The half turn is added before the
    // negation, so 30 degrees with the flag set and flip -1 gives -(30 + 180) = -210 degrees.
    SymScalar a = model ? model->SymbolicValue(angle) : SymScalar(angle->value());
    if (angle->flags() & gangle::kSameDirection) a = a + SymPi();
    return flip == 1 ? a : -a;
}

// Stores line in the output's part and marks the output constructed; an
// output without a line part is left non-existent.
void StoreLine(construction& step, gobject* output, SymLine const& line) {
    SymBasicGeomObj* part = Part(output);
    if (!part) {
        // Returns before the mark, so an output without a part is never marked constructed here.
        step.make_outputs_non_existant();
        return;
    }
    part->SetLine(line);
    MarkConstructed(output);
}

// The direction of a line by a direction edge, turned by the numeric
// orientation. A polar direction stays polar when turned, so that the
// intersections and angles of such lines keep sin and cos of angle
// differences instead of the expanded products of their components.
SymVector OrientedDirection(SymGeomModel& model, gobject* direction, int orientation_sign) {
    SymVector v = model.SymbolicVectorValue(direction);
    // The signs 1 and -1 are handled apart from the general product below, because plain negation
    // is what keeps a polar direction polar.
    if (orientation_sign == 1) return v;
    if (orientation_sign == -1) return -v;
    return SymScalar(orientation_sign) * v;
}

// Whether the numeric step placed the line. A segment exists only with both its ends, and its
// far end may be the point a later step places from this very line: its own value is what counts.
bool Placed(gobject const* output) { return output->value_exists(); }

} // namespace

// ---- one distance-type edge ----

void SymConstructLD::do_construction() {
    construct_l_d::do_construction();
    gobject* output = m_output.get();
    // When the numeric step found no line, the step ends here, with no symbolic value stored and
    // no mark set.
    if (!Placed(output)) return;
    edge* e = As<edge>(m_edge.get());
    int status = 0;
    SymScalar d = sym_c_distance_value(e, m_edge_sign, &status);
    gobject* other = m_other.get();
    SymBasicGeomObj* given = Part(other);
    if (!given || status != 0) {
        make_outputs_non_existant();
        return;
    }
    SymGeometryConstructor& k = *m_constructor;
    auto* numeric_line = dynamic_cast<gline*>(output);
    SymLine line;
    if (IsCircleOrPoint(other)) {
        // A circle enters as a point only, so whatever its radius contributes must already be in
        // the signed distance d.
        SymPoint p = given->AsPoint();
        // An incidence takes the form through the point, any other edge type the form at distance
        // d. Both also get the numeric line, and numeric_line is null when the output is not a
        // gline.
        line = e->type() == kTypeIncidence ? k.line_tp(p, d, output->as_line(), numeric_line)
                                           : k.line_dp(p, d, output->as_line(), numeric_line);
    } else if (IsLineOrSegment(other)) {
        line = k.line_offset(given->AsLine(), d);
    } else {
        make_outputs_non_existant();
        return;
    }
    StoreLine(*this, output, line);
}

// Only ever raises the direction flag, for a point or circle as the other object, and leaves the
// origin flag alone. A flag already set by the caller is not cleared.
void SymConstructLD::contributes_arbitrary_origin_direction(bool&, bool& direction) {
    if (IsCircleOrPoint(m_other.get())) direction = true;
}

// ---- two distance-type edges ----

void SymConstructLDD::do_construction() {
    construct_l_d_d::do_construction();
    gobject* output = m_output.get();
    if (!Placed(output)) return;
    SymLine line;
    // Unlike the other steps, this one does not go through StoreLine: the mark below is set after
    // a failed solve too, and an output without a part is marked without storing anything.
    if (sym_find_constructed_line(line) != 0) make_outputs_non_existant();
    else if (SymBasicGeomObj* part = Part(output)) part->SetLine(line);
    MarkConstructed(output);
}

// Returns 0 when line holds the result and a nonzero status otherwise. Special forms are tried
// first, then the general line at two distances.
int SymConstructLDD::sym_find_constructed_line(SymLine& line) {
    auto* e1 = As<edge>(m_first_edge.get());
    auto* e2 = As<edge>(m_second_edge.get());
    gobject* o1 = m_first_object.get();
    gobject* o2 = m_second_object.get();
    int status = 0;
    SymScalar d1 = sym_c_distance_value(e1, m_first_sign, &status);
    SymScalar d2 = sym_c_distance_value(e2, m_second_sign, &status);
    if (!IsCircleOrPoint(o1) || !IsCircleOrPoint(o2)) return 1;
    SymBasicGeomObj* g1 = Part(o1);
    SymBasicGeomObj* g2 = Part(o2);
    // Without a model or a symbolic part the distances are unknown; two
    // incidences need none (a vector through its end points has no distance value).
    bool const incidences = e1->type() == kTypeIncidence && e2->type() == kTypeIncidence;
    if (!g1 || !g2 || (status != 0 && !incidences)) return 1;
    SymPoint p1 = g1->AsPoint();
    SymPoint p2 = g2->AsPoint();
    SymGeomModel* model = Model();
    SymScalar known_distance;
    SymScalar known_angle;
    bool have_distance = model && model->FindDistance(o1, o2, known_distance);
    bool use_angle = model && model->FindAngle(o1, o2, known_angle);
    SymPoint scratch(SymScalar(0), SymScalar(0));
    // Two points with known coordinates are better written from those.
    if (use_angle && model->FindCoordinates(o1, scratch)) use_angle = !model->FindCoordinates(o2, scratch);
    SymGeometryConstructor& k = *m_constructor;
    if (incidences) {
        line = k.line_tp_tp(p1, p2, m_solution_sign, known_distance, have_distance, known_angle, use_angle);
        SymLine common;
        // A line the model already knows through both points replaces the computed one, which is
        // still needed for its orientation: with normals (0, 1) and (0, -1) the dot product is -1,
        // so the common line is stored negated.
        if (model && model->FindCommonLine(o1, o2, common)) {
            SCReal dot = common.normal.x().RealValue() * line.normal.x().RealValue() +
                         common.normal.y().RealValue() * line.normal.y().RealValue();
            line = dot > SCReal(0) ? common : -common;
        }
        return 0;
    }
    // The point goes first and the touched circle second, hence the swapped arguments in the
    // mirrored case. A false result falls through to the general solver.
    if (e1->type() == kTypeIncidence && e2->type() == kTypeTangency && perhaps_find_tangent(o1, g1, o2, g2, line))
        return 0;
    if (e1->type() == kTypeTangency && e2->type() == kTypeIncidence && perhaps_find_tangent(o2, g2, o1, g1, line))
        return 0;
    status = 0;
    line = k.line_dp_dp(p1, d1, p2, d2, m_solution_sign, status);
    return status;
}

// Handles a tangent at a point a that lies on circle b itself. The radius to a is then the line's
// normal, so no distance equation has to be solved. False leaves line untouched.
bool SymConstructLDD::perhaps_find_tangent(gobject* a, SymBasicGeomObj* ga, gobject* b, SymBasicGeomObj* gb,
                                           SymLine& line) {
    SymGeomModel* model = Model();
    gobject* output = m_output.get();
    if (!model || !a || !ga || !b || !gb) return false;
    if (!model->FindConstraintBetween(output, b, kTypeTangency) || !model->FindConstraintBetween(a, b, kTypeIncidence))
        return false;
    // Only a circle drawn about a centre point has the centre object asked for.
    auto* circle = dynamic_cast<gcircle*>(b);
    gpoint* centre = circle ? circle->centre_point() : nullptr;
    if (!centre) return false;
    SymVector n(SymScalar(0), SymScalar(0), false);
    SymScalar theta;
    // A known angle from the centre to a gives a polar unit normal; otherwise the normal is the
    // difference of the two points, which has the radius as its length.
    if (model->FindAngle(centre, a, theta)) n = SymVector(new SymPolarVector(SymScalar(1), theta));
    else n = ga->AsPoint() - gb->AsPoint();
    // Puts a on the line. With the centre at (0, 0) and a at (3, 4), the normal (3, 4) gives c =
    // -25, and the centre evaluates to -25, the negative side. If the numeric line has its centre
    // on the positive side, both normal and constant are negated to agree.
    SymScalar c = -(n * ga->AsPoint());
    if (distance(centre->as_point(), output->as_line()) > SCReal(0)) {
        n = -n;
        c = -c;
    }
    line = SymLine(n, c);
    return true;
}

// ---- parallel at a distance ----

void SymConstructLParallelD::do_construction() {
    construct_l_parallel_d::do_construction();
    gobject* output = m_output.get();
    if (!Placed(output)) return;
    SymBasicGeomObj* given = Part(m_other_line.get());
    SymGeomModel* model = Model();
    if (!given || !model) {
        make_outputs_non_existant();
        return;
    }
    SymScalar v = model->SymbolicValue(m_edge.get());
    if (m_side == -1) v = -v;
    SymLine line = m_constructor->line_offset(given->AsLine(), v);
    // Negating normal and constant together keeps the same points and reverses the orientation. It
    // follows the offset because the sign of v refers to the given line as it stands.
    if (!m_same_orientation) line = SymLine(-line.normal, -line.constant);
    StoreLine(*this, output, line);
}

// ---- at an angle ----

void SymConstructLA::do_construction() {
    construct_l_a::do_construction();
    gobject* output = m_output.get();
    auto* angle = As<gangle>(m_angle_edge.get());
    // The reference line may not be set yet, so it is prepared before m_other_line is read below.
    if (!m_other_line) prepare_construction();
    gobject* other = m_other_line.get();
    SymScalar a = TurnedAngle(Model(), angle, m_flip);
    SymBasicGeomObj* reference = Part(other);
    SymBasicGeomObj* part = Part(output);
    if (!IsLineOrSegment(other) || !reference || !part || part->m_type != SymBasicGeomObj::kTypeLine) {
        make_outputs_non_existant();
        return;
    }
    SymGeomModel* model = Model();
    SymPoint origin(SymScalar(0), SymScalar(0));
    auto* other_line = dynamic_cast<gline*>(other);
    auto* output_line = dynamic_cast<gline*>(output);
    // An angle alone leaves the line free to slide. If the model supplies an origin the line goes
    // through it; otherwise the numeric line's constant fixes the position.
    SymLine line = model && model->PerhapsGetOriginOnLineAngleLine(other_line, output_line, origin)
                       ? m_constructor->line_al_tp(reference->AsLine(), a, origin)
                       : m_constructor->line_al(reference->AsLine(), a, output->as_line().c);
    StoreLine(*this, output, line);
}

void SymConstructLAD::do_construction() {
    construct_l_a_d::do_construction();
    gobject* output = m_output.get();
    if (!Placed(output)) return;
    auto* distance_edge = As<edge>(m_distance_edge.get());
    auto* angle = As<gangle>(m_angle_edge.get());
    int status = 0;
    SymScalar d = sym_c_distance_value(distance_edge, m_edge_sign, &status);
    SymScalar a = TurnedAngle(Model(), angle, m_flip);
    gobject* other = m_other_line.get();
    gobject* object = m_distance_object.get();
    SymBasicGeomObj* reference = Part(other);
    SymBasicGeomObj* given = Part(object);
    if (!IsLineOrSegment(other) || !IsCircleOrPoint(object) || !reference || !given || status != 0) {
        make_outputs_non_existant();
        return;
    }
    SymPoint p = given->AsPoint();
    SymLine l = reference->AsLine();
    SymLine line;
    if (distance_edge->type() == kTypeIncidence) {
        SymGeomModel* model = Model();
        // Passes the angle without the half turn or flip of TurnedAngle. Those change at most the
        // sign of its sine, and the callee takes the sign from the numeric figure.
        on_line_al_tp(model ? model->SymbolicValue(angle) : SymScalar(angle->value()));
        line = m_constructor->line_al_tp(l, a, p);
    } else {
        line = m_constructor->line_al_dp(l, a, p, d);
    }
    StoreLine(*this, output, line);
}

// The new line passes through p, an object the reference segment must be incident with, so the
// segment's other end lies at |p far| times the sine of the angle from it. With length 10 and 30
// degrees that is 5, recorded as -5 if the numeric distance is negative. Nothing is recorded
// unless the far end is constructed and the length is known.
void SymConstructLAD::on_line_al_tp(SymScalar angle) {
    SymGeomModel* model = Model();
    gobject* reference = m_other_line.get();
    gobject* p = m_distance_object.get();
    if (!model || !reference || !p || reference->type() != kTypeSegment || p->type() != kTypePoint) return;
    auto* segment = As<gsegment>(reference);
    if (!segment->requires_incidence_with(As<gpoint>(p))) return;
    gpoint* far = segment->point1() == p ? segment->point2() : segment->point1();
    if (!far || !far->state_bit(gobject::kBitConstructed)) return;
    SymScalar known;
    if (!model->FindDistance(p, far, known)) return;
    SymScalar h = known * sin(angle, false);
    SCReal side = distance(far->as_point(), m_output->as_line());
    SCReal v = h.RealValue();
    // Flips only on strictly opposite signs; if either number is zero, h stays as computed.
    if ((v < SCReal(0) && side > SCReal(0)) || (v > SCReal(0) && side < SCReal(0))) h = -h;
    model->AddDistance(far, m_output.get(), h);
}

// ---- in a direction ----

void SymConstructLDir::do_construction() {
    construct_l_dir::do_construction();
    gobject* output = m_output.get();
    SymGeomModel* model = Model();
    if (!model) {
        make_outputs_non_existant();
        return;
    }
    SymVector v = OrientedDirection(*model, m_direction_edge.get(), m_orientation_sign);
    // The direction fixes only the normal's turn, so the position is taken from the numeric line's
    // constant.
    StoreLine(*this, output, m_constructor->line_direction(v, output->as_line().c));
}

void SymConstructLDirD::do_construction() {
    construct_l_dir_d::do_construction();
    gobject* output = m_output.get();
    SymGeomModel* model = Model();
    int status = 0;
    SymScalar d = sym_c_distance_value(As<edge>(m_distance_edge.get()), m_edge_sign, &status);
    gobject* object = m_distance_object.get();
    SymBasicGeomObj* given = Part(object);
    if (!model || !IsCircleOrPoint(object) || !given || status != 0) {
        make_outputs_non_existant();
        return;
    }
    // The direction is turned to the numeric orientation before the line is placed, so the signed
    // distance d is applied to the direction already turned.
    SymVector v = OrientedDirection(*model, m_direction_edge.get(), m_orientation_sign);
    StoreLine(*this, output, m_constructor->line_direction_dp(v, given->AsPoint(), d));
}

// ---- from an equation ----

void SymConstructLEquation::do_construction() {
    construct_l_equation::do_construction();
    gobject* output = m_output.get();
    auto* equation = dynamic_cast<SymLineEquation*>(m_equation_edge.get());
    SymBasicGeomObj* part = Part(output);
    // With another kind of equation edge or no part, the output is left as the numeric step made
    // it, neither marked nor made non-existent.
    if (!equation || !part) return;
    SymLine line = equation->Line();
    // All three coefficients change sign, so 3x + 4y - 5 = 0 becomes -3x - 4y + 5 = 0: the same
    // points, with the normal reversed.
    if (m_flipped) line = SymLine(-line.normal.x(), -line.normal.y(), -line.constant, false);
    part->SetLine(line);
    MarkConstructed(output);
}
