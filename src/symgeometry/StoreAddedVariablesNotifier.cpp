/*
 * Records each notification as an edge object in m_notifications and later replays the records to
 * another notifier. Scalars for distances, radii, angles, curve parameters and line equations go
 * through Phase0 when recorded, so a replay works from the reduced form; coordinates and the two
 * line direction kinds are stored as passed. Notify turns each record back into the matching call
 * by switching on its type, and asks the receiver's WantNotified first except for the line
 * direction kinds.
 */
#include "symgeometry/StoreAddedVariablesNotifier.h"

#include "algebra/RValueVariables.h"
#include "algebra/simplify.h"
#include "base/Downcast.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

// A variable that stands for nothing but itself: no definition, no value it was made a constant
// of, no range. The pipeline below gives it back as it is, and a free point alone adds two.
bool IsPlainVariable(SymScalar const& value) {
    // The test for a missing RValue comes first, so the type check and the cast run only when
    // there is a value behind the scalar.
    if (!value.GetRValue() || value.type() != rv_variable) return false;
    auto* variable = As<RVVariable>(value.GetRValue());
    SCReal low, high;
    SymScalar const& constant = variable->ConstantValue();
    // GetRange is called for its result alone; low and high are discarded. A constant value that
    // is absent or zero still counts as plain, while one of 5 sends the variable through the
    // morpher.
    return !variable->IsConstant() && !variable->GetRange(low, high) && (!constant.GetRValue() || constant->IsZero());
}

// Simple intermediates substituted, equivalent ones merged, quick-simplified.
SymScalar Phase0(SymScalar const& value) {
    if (IsPlainVariable(value)) return value;
    // The morpher is local, so whatever it gathers while reducing one value cannot carry over into
    // the next record.
    FullSubstituteAndSimplifyMorpher morpher;
    return morpher.ApplyPhase0(value, false);
}

} // namespace

// Clear is virtual, but during destruction the call resolves to the version this class sees, not
// to an override in a derived class.
StoreAddedVariablesNotifier::~StoreAddedVariablesNotifier() { Clear(); }

void StoreAddedVariablesNotifier::NotifyDistance(SCGObject const& first, SCGObject const& second,
                                                 SymScalar const& distance) {
    m_notifications.add(new SymDistance(first.get(), second.get(), Phase0(distance), true));
}

void StoreAddedVariablesNotifier::NotifyDistanceAlongLine(SCGObject const& first, SCGObject const& second,
                                                          SCGObject const& line, SymScalar const& distance) {
    // An edge has two ends, taken by the two objects, so the line is kept as an extra member that
    // the replay reads back through line().
    m_notifications.add(new SymDistanceAlongLine(first.get(), second.get(), line.get(), Phase0(distance)));
}

void StoreAddedVariablesNotifier::NotifyAngle(SCGObject const& from, SCGObject const& to, SymScalar const& angle) {
    m_notifications.add(new SymDirectionBetweenPoints(from.get(), to.get(), Phase0(angle)));
}

void StoreAddedVariablesNotifier::NotifyRadius(SCGObject const& circle, SymScalar const& radius) {
    m_notifications.add(new SymRadius(circle.get(), Phase0(radius)));
}

void StoreAddedVariablesNotifier::NotifyPointProportionAlongCurve(SCGObject const& point, SCGObject const& curve,
                                                                  SymScalar const& parameter) {
    // The point goes in as first end and the curve as second; the replay passes the ends on in
    // that same order, so the two must be swapped together or not at all.
    m_notifications.add(new SymAnimation(point.get(), curve.get(), Phase0(parameter)));
}

void StoreAddedVariablesNotifier::NotifyCoordinates(SCGObject const& point, SymVector const& coordinates) {
    m_notifications.add(new SymCoordinates(point.get(), coordinates));
}

void StoreAddedVariablesNotifier::NotifyEquation(SCGObject const& line, SymScalar const& value) {
    gobject* g = line.get();
    // A null handle, or an object that is neither a line nor a segment, is dropped without a
    // record, and so is one with no symbolic counterpart. The caller gets no sign of this.
    if (!g || (g->type() != kTypeLine && g->type() != kTypeSegment)) return;
    SymBasicGeomObj* symbolic = SymGeomModel::AsSymBasicGeomObj(g);
    if (!symbolic) return;
    m_notifications.add(new SymLineEquation(g, symbolic->AsLine(), Phase0(value), false));
}

void StoreAddedVariablesNotifier::NotifyLinePointDirection(SCGObject const& line, SymPoint const& point,
                                                           SymScalar const& direction, bool flag) {
    m_notifications.add(new SymLinePointDirection(line.get(), point, direction, flag));
}

void StoreAddedVariablesNotifier::NotifyLineCDirection(SCGObject const& line, SymScalar const& c,
                                                       SymScalar const& direction) {
    m_notifications.add(new SymLineCDirection(line.get(), c, direction));
}

void StoreAddedVariablesNotifier::Notify(AddedVariableNotifier& other) {
    // Records are taken first, so a receiver that notifies this store again
    // cannot disturb the walk.
    std::vector<SCGObject> records;
    // The position of the walk is held by m_notifications itself, as the next call takes no
    // argument, so a nested walk would move it. Items marked deleted are visited too.
    for (gobject* g = m_notifications.head_including_deleted_items(); g;
         g = m_notifications.next_including_deleted_items())
        records.emplace_back(g);
    // Records added to this store while the loop runs are not in the vector, so this pass does not
    // replay them.
    for (SCGObject const& handle : records) {
        gobject* g = handle.get();
        auto* e = As<edge>(g);
        SCGObject first(e->first());
        // Radius, coordinates and line records pass on only the first end; the second matters to
        // the distance, curve and angle cases.
        SCGObject second(e->second());
        switch (g->type()) {
        case kTypeDistance: {
            SymScalar v = As<SymDistance>(g)->SymValue();
            if (other.WantNotified(v)) other.NotifyDistance(first, second, v);
            break;
        }
        case kTypeRadius: {
            SymScalar v = As<SymRadius>(g)->SymValue();
            if (other.WantNotified(v)) other.NotifyRadius(first, v);
            break;
        }
        case kTypeDistanceAlongLine: {
            auto* d = As<SymDistanceAlongLine>(g);
            SymScalar v = d->SymValue();
            if (other.WantNotified(v)) other.NotifyDistanceAlongLine(first, second, SCGObject(d->line()), v);
            break;
        }
        case kTypeAnimation: {
            SymScalar t = As<SymAnimation>(g)->SymT();
            if (other.WantNotified(t)) other.NotifyPointProportionAlongCurve(first, second, t);
            break;
        }
        case kTypeCoordinates: {
            SymVector const& v = As<SymCoordinates>(g)->Coordinates();
            // One wanted coordinate is enough to send the whole vector. For a receiver that wants
            // a, the point (a, 3) matches on x and y is not asked; (3, a) matches on the second
            // test.
            if (other.WantNotified(v.x()) || other.WantNotified(v.y())) other.NotifyCoordinates(first, v);
            break;
        }
        case kTypeLineEquation: {
            auto* r = As<SymLineEquation>(g);
            if (other.WantNotified(r->Equation())) other.NotifyEquation(first, r->Equation());
            break;
        }
        case kTypeLinePointDirection: {
            auto* r = As<SymLinePointDirection>(g);
            other.NotifyLinePointDirection(first, r->m_point, r->m_point_direction, r->m_flag);
            break;
        }
        case kTypeLineCDirection: {
            auto* r = As<SymLineCDirection>(g);
            other.NotifyLineCDirection(first, r->m_c, r->m_c_direction);
            break;
        }
        case kTypeDirectionBetweenPoints: {
            SymScalar v = As<SymDirectionBetweenPoints>(g)->SymValue();
            if (other.WantNotified(v)) other.NotifyAngle(first, second, v);
            break;
        }
        // A record type without a case is skipped silently, so a new kind of record needs its own
        // case here to reach the receiver.
        default: break;
        }
    }
}
