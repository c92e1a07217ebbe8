/*
 * Gives free points, circles and lines their symbolic values from their current numeric position,
 * creating new variables through the model and reporting them to its notifier when it wants them.
 * A circle whose radius comes from an edge takes that edge's value in place of a new radius
 * variable. Two orders are used for this: the free-centre circle runs the free construction first
 * and then overwrites the radius, while the shared fixed-radius frame stores the radius first and
 * runs the placing step under a temporary fixed mark.
 */
#include "symgeometry/SymConobj.h"

#include "geometry/coregeom.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

void MarkConstructed(gobject* g) { g->set_state_bit(gobject::kBitConstructed, true); }

// The radius edge's symbolic value; false when the object is no radius edge.
bool RadiusValue(gobject* radius_edge, SymScalar& value) {
    // On failure value is left untouched, so callers must test the result before using it.
    auto* radius = dynamic_cast<SymRadius*>(radius_edge);
    if (!radius) return false;
    value = radius->SymValue();
    return true;
}

// Radius term v in the plain radius form; the numeric radius follows it.
void StoreRadius(gobject* output, SymBasicGeomObj* part, SymScalar const& v) {
    part->m_value[2] = v;
    part->m_form = 1;
    if (auto* numeric = dynamic_cast<gbasic_geomobj*>(output)) {
        // The old numeric value is saved before the radius slot is overwritten; swapping the two
        // lines would lose it.
        numeric->previous_value() = numeric->value();
        numeric->value().set_slot(3, v.RealValue());
        numeric->value().assert_real();
    }
}

} // namespace

// ---- free point or circle ----

void SymNullPointConstruction::do_construction() {
    SCGObject out = output();
    SymGeomModel* model = Model();
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(out.get());
    if (!out || !model || !part) return;
    // A point is placed wholly by the model, which may use its own frame, so none of the centre
    // and radius work below applies.
    if (out->type() == kTypePoint) {
        model->CreateArbitraryPoint(out);
        MarkConstructed(out.get());
        return;
    }
    SymPoint centre = model->CreatePoint(out->as_point());
    AddedVariableNotifier* notifier = model->Notifier();
    // One wanted coordinate is enough to report the whole centre, and it is reported before the
    // radius, which fixes the order in which a recording notifier replays them.
    if (notifier && (notifier->WantNotified(centre.x()) || notifier->WantNotified(centre.y())))
        notifier->NotifyCoordinates(out, centre);
    // With a fixed radius the existing radius term must survive, so the centre alone is written
    // and no radius variable is created or reported.
    if (out->state_bit(gobject::kBitRadiusFixed)) {
        part->SetCenter(centre);
        return;
    }
    SymScalar r = model->CreateRadius(out->radius());
    if (notifier && notifier->WantNotified(r)) notifier->NotifyRadius(out, r);
    SymCircle circle;
    circle.center = centre;
    circle.radius = r;
    circle.ComputeCoefficients();
    part->SetCircle(circle);
}

// One call claims at most one freedom. Starting from two false flags, a first free point sets
// origin; a second sets direction if the model places free points polar, and otherwise changes
// nothing.
void SymNullPointConstruction::contributes_arbitrary_origin_direction(bool& origin, bool& direction) {
    if (!origin) origin = true;
    else if (SymGeomModel* model = Model(); model && model->m_polar_arbitrary_points) direction = true;
}

// ---- free line ----

void SymNullLineConstruction::do_construction() {
    SCGObject out = output();
    SymGeomModel* model = Model();
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(out.get());
    if (!out || !model || !part) return;
    model->CreateArbitraryLine(m_constructor, out);
    MarkConstructed(out.get());
    // The line kept is always this second creation, in a new angle and constant.
    s_line numeric = out->as_line();
    SymScalar constant;
    SymScalar angle;
    // The constant and angle handed over here are the ones reported below, so the record describes
    // the line that is actually stored.
    SymLine line = model->CreateLine(numeric, constant, angle);
    part->SetLine(line);
    MarkConstructed(out.get());
    SymScalar equation = line.equation_as_symscalar(LineEquationStyle(1));
    AddedVariableNotifier* notifier = model->Notifier();
    if (notifier && notifier->WantNotified(equation)) notifier->NotifyEquation(out, equation);
    // The kept line's direction and offset are its free variables: a reader of the record (the
    // page's recalculation) computes them back from where the line stands.
    if (notifier && (notifier->WantNotified(constant) || notifier->WantNotified(angle)))
        notifier->NotifyLineCDirection(out, constant, angle);
}

// A free line fixes both at once, whatever was claimed before.
void SymNullLineConstruction::contributes_arbitrary_origin_direction(bool& origin, bool& direction) {
    origin = true;
    direction = true;
}

// ---- circle with free centre and given radius ----

bool SymConstructCRadius::inputs_exist() { return m_radius_edge && m_radius_edge->exists(); }

void SymConstructCRadius::make_outputs_non_existant() {
    if (SCGObject out = output()) out->set_exists_bits(false);
    SymNullPointConstruction::make_outputs_non_existant();
}

void SymConstructCRadius::do_construction() {
    // The free construction must run first: it may store a radius variable of its own, which
    // StoreRadius then replaces by the edge's value.
    SymNullPointConstruction::do_construction();
    SCGObject out = output();
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(out.get());
    SymScalar v;
    if (!part || !RadiusValue(m_radius_edge.get(), v) || !is_finite_value(v.RealValue())) {
        make_outputs_non_existant();
        return;
    }
    StoreRadius(out.get(), part, v);
    MarkConstructed(out.get());
}

// ---- the fixed-radius frame ----

void SymFixedRadiusConstruction(construction& step, gobject* output, gobject* radius_edge,
                                std::function<void()> const& parent) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(output);
    SymScalar v;
    // The radius is checked before anything is written, so a failed check leaves the stored radius
    // and the fixed mark as they were.
    if (!part || !RadiusValue(radius_edge, v) || !is_finite_value(v.RealValue())) {
        step.make_outputs_non_existant();
        return;
    }
    StoreRadius(output, part, v);
    // The earlier mark is remembered because the circle may already have been fixed: a free circle
    // goes false, true, false, and a fixed one stays true throughout.
    bool was_fixed = output->state_bit(gobject::kBitRadiusFixed);
    output->set_state_bit(gobject::kBitRadiusFixed, true);
    parent();
    MarkConstructed(output);
    output->set_state_bit(gobject::kBitRadiusFixed, was_fixed);
}
