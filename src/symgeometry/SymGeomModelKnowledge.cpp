// The model's store of derived knowledge: the generic search by constraint
// class and ends, the intersection registry and direction helpers.

#include <cmath>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve_tangent.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

// Keyed by (ce_type, lower end, higher end); each key holds the first record
// of the store in list order. Lookups only: neither the pointer order nor the
// table's order reaches output.
struct SymGeomStoreIndex {
    using Key = std::tuple<int, gobject*, gobject*>;
    // The ends arrive already ordered by MakeKey, so the hash may depend on their position. The
    // unsigned multiplication wraps on overflow, which is well defined.
    struct KeyHash {
        size_t operator()(Key const& k) const {
            size_t h = std::hash<gobject*>()(std::get<1>(k));
            h = h * 0x9E3779B97F4A7C15ull ^ std::hash<gobject*>()(std::get<2>(k));
            return h * 0x9E3779B97F4A7C15ull ^ size_t(std::get<0>(k));
        }
    };
    // Puts the ends in a fixed order, so (a, b) and (b, a) share one key and a lookup cannot tell
    // which way round a record was stored. std::less is used because a plain comparison of
    // unrelated pointers has no guaranteed order.
    static Key MakeKey(int ce_type, gobject* a, gobject* b) {
        if (std::less<gobject*>()(b, a)) std::swap(a, b);
        return Key(ce_type, a, b);
    }
    void Add(gobject* g) {
        // Counts every item offered, including those skipped below, because CurrentIndex compares
        // this number with the size of the store. Counting only the entries kept would make the
        // index look out of date on each lookup.
        ++indexed;
        if (g && g->type() == kTypeIntersection) {
            auto* record = dynamic_cast<gintersection*>(g);
            if (record && record->point())
                intersections.emplace(MakeKey(0, record->first_object(), record->second_object()), record);
            return;
        }
        if (!g || !g->is_edge()) return;
        auto* e = As<edge>(g);
        // emplace leaves an existing key untouched, which is what makes the first record win; an
        // assignment would let the last one win.
        records.emplace(MakeKey(e->ce_type(), e->first(), e->second()), e);
    }
    std::unordered_map<Key, edge*, KeyHash> records;
    // The intersection records by their two objects, kind 0.
    std::unordered_map<Key, gintersection*, KeyHash> intersections;
    // Items seen, not entries held: three records of which two share a key give 3 here but only
    // two entries.
    int indexed = 0;
};

namespace {

// Intersection records of the store, in list order.
template <class F>
void SymGeomModelEachIntersection(gob_list& store, F f) {
    gob_list_iterator it(store);
    while (gobject* g = it.next_including_deleted_items())
        if (g->type() == kTypeIntersection)
            if (auto* record = dynamic_cast<gintersection*>(g)) f(record);
}

// The store's index, rebuilt when records were added behind its back.
SymGeomStoreIndex& CurrentIndex(std::shared_ptr<SymGeomStoreIndex>& index, gob_list& store) {
    // Only a change in the number of items is noticed. Code that alters records in place must
    // reset the index itself, as ReplaceObjectInIntersections does.
    if (!index || index->indexed != store.count()) {
        index = std::make_shared<SymGeomStoreIndex>();
        gob_list_iterator it(store);
        while (gobject* g = it.next_including_deleted_items()) index->Add(g);
    }
    return *index;
}

} // namespace

// The probe supplies only its constraint class and its two ends; it is not stored, and its value
// plays no part in the match.
edge* SymGeomModel::HaveConstraint(edge* probe) {
    if (!probe) return nullptr;
    // Called for its effect on m_store_index, which it creates or rebuilds; the search below
    // dereferences that pointer.
    CurrentIndex(m_store_index, m_stored_values);
    auto found =
        m_store_index->records.find(SymGeomStoreIndex::MakeKey(probe->ce_type(), probe->first(), probe->second()));
    return found == m_store_index->records.end() ? nullptr : found->second;
}

void SymGeomModel::AddConstraint(edge* e) {
    if (!e) return;
    // Must be asked before the record is added. With five items stored and five indexed the index
    // is current, but after the add the store holds six and the test would fail.
    bool current = m_store_index && m_store_index->indexed == m_stored_values.count();
    m_stored_values.add(e);
    m_changed = true;
    // An index that was already behind is left alone, since the next lookup rebuilds it from the
    // whole store.
    if (current) m_store_index->Add(e);
}

// Searches the edges attached to a in the figure, not the store of derived records, and compares
// the object's kind code rather than the constraint class.
edge* SymGeomModel::FindConstraintBetween(gobject* a, gobject* b, int kind) {
    if (!a || !a->adjacent_list()) return nullptr;
    gob_list_iterator it(*a->adjacent_list());
    while (gobject* g = it.next()) {
        if (!g->is_edge() || g->type() != kind) continue;
        auto* e = As<edge>(g);
        if (e->other_vertex(a) == b) return e;
    }
    return nullptr;
}

void SymGeomModel::AddIntersection(gobject* a, gobject* b, gobject* result) {
    // Held by a handle from the start, so the record has an owner while it is being added. The
    // index is then kept current in the same order as in AddConstraint.
    SCGObject record(new gintersection(a, b, result));
    bool current = m_store_index && m_store_index->indexed == m_stored_values.count();
    m_stored_values.add(record.get());
    m_changed = true;
    if (current) m_store_index->Add(record.get());
}

// The first record of the two objects in list order, found through the index.
gobject* SymGeomModel::FindIntersection(gobject* a, gobject* b) {
    if (!a || !b) return nullptr;
    SymGeomStoreIndex& index = CurrentIndex(m_store_index, m_stored_values);
    auto found = index.intersections.find(SymGeomStoreIndex::MakeKey(0, a, b));
    return found == index.intersections.end() ? nullptr : found->second->intersects(a, b);
}

// Swapping an object leaves the item count unchanged, so CurrentIndex would not notice that its
// keys still name the old object. Dropping the index is what forces the rebuild.
void SymGeomModel::ReplaceObjectInIntersections(gobject* old_object, gobject* new_object) {
    if (!old_object) return;
    SymGeomModelEachIntersection(m_stored_values,
                                 [&](gintersection* record) { record->replace_object(old_object, new_object); });
    // The records' objects changed: the index is rebuilt on the next lookup.
    m_store_index.reset();
}

// point is left untouched on false. A pair with no record gives a null object, which
// AsSymBasicGeomObj passes on as null.
bool SymGeomModel::FindIntersectionPoint(gobject* a, gobject* b, SymPoint& point) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(FindIntersection(a, b));
    if (!part) return false;
    point = part->AsPoint();
    return true;
}

// Reads the same registry as FindIntersectionPoint. The caller must know that the two objects
// share a line, as the stored object is read as one whatever its kind.
bool SymGeomModel::FindCommonLine(gobject* a, gobject* b, SymLine& line) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(FindIntersection(a, b));
    if (!part) return false;
    line = part->AsLine();
    return true;
}

// Turns theta by a quarter turn to whichever side points from a towards b. Numeric positions only
// choose the side; the result stays symbolic.
SymScalar SymGeomModel::GetCorrectNormal(gobject* a, gobject* b, SymScalar const& theta) {
    // Without both positions there is no side to point to.
    if (!a || !b) return theta;
    double value = theta.RealValue().AsDouble();
    s_point pa = a->as_point();
    s_point pb = b->as_point();
    double ux = (pb.x - pa.x).AsDouble();
    double uy = (pb.y - pa.y).AsDouble();
    SymScalar half_pi = SymPi() / SymScalar(2);
    SymScalar three_half_pi = (SymPi() * SymScalar(3)) / SymScalar(2);
    double phi = value + M_PI / 2;
    // Of the two equivalent forms the one within a full turn is taken. For theta = 7π/4, phi is
    // 9π/4, so three quarters are subtracted to give π/4 instead of adding one quarter.
    if (ux * std::cos(phi) + uy * std::sin(phi) > 0) return phi > 2 * M_PI ? theta - three_half_pi : theta + half_pi;
    phi = value - M_PI / 2;
    // Also reached when b lies exactly along theta and neither side is favoured. For theta = π/4,
    // phi is -π/4, so the result is 7π/4.
    return phi < 0 ? theta + three_half_pi : theta - half_pi;
}

namespace {

bool SymGeomModelUsable(gobject* g) { return g && g->is_live(); }

bool SymGeomModelIsPointOrCircle(gobject* g) {
    int kind = g->actual_type();
    return kind == kTypePoint || kind == kTypeCircle;
}

// Only a probe's kind and ends are read, and making one costs more than the search that reads
// them: one probe of each class a thread serves, its ends set for a search and cleared after it.
class ProbeEnds {
public:
    ProbeEnds(SCGObject const& probe, gobject* first, gobject* second) : m_edge(As<edge>(probe.get())) {
        m_edge->set_ends(first, second);
    }
    // Clearing the ends keeps a probe that lives as long as its thread from pointing at objects of
    // a figure that may be gone by the next search.
    ~ProbeEnds() { m_edge->set_ends(nullptr, nullptr); }
    // A copy would clear the shared probe's ends when it was destroyed, possibly in the middle of
    // a search.
    ProbeEnds(ProbeEnds const&) = delete;
    ProbeEnds& operator=(ProbeEnds const&) = delete;

private:
    edge* m_edge;
};

} // namespace

// The figure's own constraints come before derived records. A disregarded one is treated as not
// found, so the search goes on to the store.
edge* SymGeomModel::FindByProbe(SCGObject probe) {
    auto* e = As<edge>(probe.get());
    edge* found = m_engine ? m_engine->HaveConstraint(e) : nullptr;
    if (found && IsDisregarded(found)) found = nullptr;
    return found ? found : HaveConstraint(e);
}

// Null and repeated constraints are ignored, so the list holds each one once.
void SymGeomModel::DisregardConstraint(SCGObject const& constraint) {
    if (constraint && !IsDisregarded(constraint.get())) m_disregarded.push_back(constraint);
}

bool SymGeomModel::IsDisregarded(gobject const* constraint) const {
    for (SCGObject const& held : m_disregarded)
        if (held.get() == constraint) return true;
    return false;
}

edge* SymGeomModel::FindDistanceConstraint(gobject* a, gobject* b) {
    if (!SymGeomModelUsable(a) || !SymGeomModelUsable(b)) return nullptr;
    thread_local SCGObject probe(new SymDistance(nullptr, nullptr, SymScalar(0), false));
    // The guard is destroyed only after the return value has been computed, so the ends stay set
    // for the whole search.
    ProbeEnds ends(probe, a, b);
    return FindByProbe(probe);
}

edge* SymGeomModel::FindAngleConstraint(gobject* a, gobject* b) {
    if (!SymGeomModelUsable(a) || !SymGeomModelUsable(b)) return nullptr;
    // A direction between points and an angle between lines are different constraint classes, so
    // the probe must be of the class that suits the ends.
    if (SymGeomModelIsPointOrCircle(a) || SymGeomModelIsPointOrCircle(b)) {
        thread_local SCGObject probe(new SymDirectionBetweenPoints(nullptr, nullptr, SymScalar(0)));
        ProbeEnds ends(probe, a, b);
        return FindByProbe(probe);
    }
    // Only the class is compared, so the probe's orientation flags are not
    // computed.
    thread_local SCGObject probe(new gangle(nullptr, nullptr, SCReal(0), false, false));
    ProbeEnds ends(probe, a, b);
    return FindByProbe(probe);
}

// Angles and slopes are both looked up through this one search; FindDirection and FindSlope then
// tell them apart by HaveSlope, and each refuses the other's form.
edge* SymGeomModel::FindDirectionConstraint(gobject* obj) {
    if (!SymGeomModelUsable(obj)) return nullptr;
    return FindByProbe(SCGObject(new SymDirection(obj, SymScalar(0), false)));
}

edge* SymGeomModel::FindAnimationConstraint(gobject* point, gobject* curve) {
    if (!SymGeomModelUsable(point) || !SymGeomModelUsable(curve)) return nullptr;
    return FindByProbe(SCGObject(new SymAnimation(point, curve, SymScalar(0))));
}

bool SymGeomModel::FindDirection(gobject* obj, SymScalar& angle) {
    edge* e = FindDirectionConstraint(obj);
    auto* direction = dynamic_cast<gdirection*>(e);
    if (!direction || direction->HaveSlope()) return false;
    angle = SymbolicValue(e);
    return true;
}

bool SymGeomModel::FindSlope(gobject* obj, SymScalar& slope) {
    edge* e = FindDirectionConstraint(obj);
    auto* direction = dynamic_cast<gdirection*>(e);
    auto* quantity = dynamic_cast<SymEdge*>(e);
    if (!direction || !quantity || !direction->HaveSlope()) return false;
    slope = quantity->SymValue();
    return true;
}

void SymGeomModel::AddAngle(gobject* a, gobject* b, SymScalar const& value) {
    if (!a || !b) return;
    SCGObject record;
    if (a->type() == kTypePoint || b->type() == kTypePoint)
        record = SCGObject(new SymDirectionBetweenPoints(a, b, value));
    else record = SCGObject(new SymAngle(a, b, SymScalarAngle(value, false, false)));
    AddConstraint(As<edge>(record.get()));
}

// Adds or removes half a turn when theta points away from b. With a at (0, 0), b at (0, 1) and
// theta = 3π/2, the product is -1 and the recorded value becomes π/2. A zero product leaves the
// value alone.
void SymGeomModel::AddCorrectedAngle(gobject* a, gobject* b, SymScalar value) {
    if (!a || !b) return;
    double theta = value.RealValue().AsDouble();
    s_point pa = a->as_point(), pb = b->as_point();
    double ux = (pb.x - pa.x).AsDouble(), uy = (pb.y - pa.y).AsDouble();
    if (ux * std::cos(theta) + uy * std::sin(theta) < 0) value = theta > M_PI ? value - SymPi() : value + SymPi();
    AddAngle(a, b, value);
}

// Returns the angle as seen from a to b. When no record exists it can still be derived, but only
// for two distinct points whose coordinates are both known.
bool SymGeomModel::FindAngleFromConstraint(gobject* a, gobject* b, SymScalar& angle) {
    edge* e = FindAngleConstraint(a, b);
    if (!e) {
        if (!SymGeomModelUsable(a) || !SymGeomModelUsable(b)) return false;
        // A point has no direction to itself.
        if (a->type() != kTypePoint || b->type() != kTypePoint || a == b) return false;
        SymPoint P(SymScalar(0), SymScalar(0)), Q(SymScalar(0), SymScalar(0));
        if (!FindCoordinates(a, P) || !FindCoordinates(b, Q)) return false;
        SymVector difference = Q - P;
        angle = CreateIntermediateAngle(difference.representation()->angle(), 0);
        // Recorded so that the next question finds the direction.
        AddAngle(a, b, angle);
        return true;
    }
    SymScalar value = SymbolicValue(e);
    // The search ignores the order of the ends, so a record stored from b to a must be turned
    // round. A direction of π/6 between points becomes 7π/6, while an angle of π/6 between lines
    // becomes -π/6.
    if (e->first() == b && e->first() != a) value = b->type() == kTypePoint ? value + SymPi() : -value;
    angle = value;
    return true;
}

void SymGeomModel::AddCoordinates(gobject* obj, SymPoint const& point) {
    if (!obj) return;
    SCGObject record(new SymCoordinates(obj, point));
    AddConstraint(As<edge>(record.get()));
}

edge* SymGeomModel::FindCoordinateConstraint(gobject* obj) {
    if (!SymGeomModelUsable(obj)) return nullptr;
    thread_local SCGObject probe(new SymCoordinates(nullptr, SymVector(SymScalar(0), SymScalar(0), false)));
    // Coordinates belong to a single object, so the second end stays null and the key matches only
    // records stored that way.
    ProbeEnds ends(probe, obj, nullptr);
    return FindByProbe(probe);
}

// The cast yields null both when nothing was found and when the record is of another class, so one
// test covers both and point stays unchanged.
bool SymGeomModel::FindCoordinates(gobject* obj, SymPoint& point) {
    auto* record = dynamic_cast<SymCoordinates*>(FindCoordinateConstraint(obj));
    if (!record) return false;
    point = SymPoint(record->Coordinates());
    return true;
}

// Stops at the first object without coordinates. The points before it may already have been
// written, so none of the three should be used on false.
bool SymGeomModel::FindCoordinates(gobject* a, gobject* b, gobject* c, SymPoint& pa, SymPoint& pb, SymPoint& pc) {
    return FindCoordinates(a, pa) && FindCoordinates(b, pb) && FindCoordinates(c, pc);
}
