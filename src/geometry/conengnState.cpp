/*
 * Takes a snapshot of a constraint engine's live members so that a figure can be tried and then
 * undone. The constructor sorts members into lists by what has to be remembered: plain values,
 * values kept behind a pointer, segment end order, angle flags and bisector signs. restore writes
 * those lists back into the same objects, while moved and same_places only measure, against the
 * present figure and against another snapshot.
 */
#include <cmath>
#include <cstdint>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gbisector.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"

struct figure_state::object_state {
    SCGObject object;
    basic_geomobj value, previous;
    std::uint64_t state;
};

struct figure_state::kept_state {
    SCGObject object;
    std::shared_ptr<kept_object_value const> value;
    std::uint64_t state;
};

// The tests on type below stand apart from the value chain, so one member can be recorded in
// several lists.
figure_state::figure_state(constraint_engine& graph) {
    for_each_live(graph.members(), [&](gobject* g) {
        if (auto* object = dynamic_cast<gbasic_geomobj*>(g))
            m_objects.push_back({SCGObject(g), object->value(), object->previous_value(), g->state()});
        // A conic, a transformation or a curve is a step's output as a point is: a move read
        // before the next solve (another meeting of a line with it) reads it as the figure kept
        // has it, not as the last figure tried left it.
        else if (auto value = g->keep_value()) m_kept.push_back({SCGObject(g), std::move(value), g->state()});
        if (g->type() == kTypeSegment) m_segments.push_back({SCGObject(g), SCGObject(As<gsegment>(g)->point1())});
        if (auto* angle = dynamic_cast<gangle*>(g)) m_angles.push_back({SCGObject(g), angle->flags()});
        if (auto* bisector = dynamic_cast<gangle_bisector*>(g))
            m_bisectors.push_back({SCGObject(g), {bisector->first_sign(), bisector->second_sign()}});
    });
}

// Defaulted here because object_state and kept_state are complete only in this file. Copies share
// the kept values, which are const.
figure_state::~figure_state() = default;
figure_state::figure_state(figure_state const& other) = default;
figure_state& figure_state::operator=(figure_state const& other) = default;

// Changes the engine's objects but not the snapshot, so the same snapshot can be restored
// repeatedly.
void figure_state::restore() const {
    constexpr std::uint64_t kExistence =
        (std::uint64_t(1) << gobject::kBitExists) | (std::uint64_t(1) << gobject::kBitValueExists);
    for (object_state const& kept : m_objects) {
        auto* object = As<gbasic_geomobj>(kept.object.get());
        object->value() = kept.value;
        object->previous_value() = kept.previous;
        // Only the two existence bits come from the snapshot; the object's other state bits stay
        // as they are now.
        object->set_state((object->state() & ~kExistence) | (kept.state & kExistence));
    }
    for (kept_state const& kept : m_kept) {
        kept.value->put_back();
        kept.object->set_state((kept.object->state() & ~kExistence) | (kept.state & kExistence));
    }
    for (auto const& [segment, first] : m_segments) {
        auto* s = As<gsegment>(segment.get());
        // The first end recorded tells the order: a segment taken as A to B and now running B to A
        // is turned once, and one still starting at A is left alone.
        if (s->point1() != first.get()) s->reverse_direction();
    }
    for (auto const& [angle, flags] : m_angles) As<gangle>(angle.get())->set_flag_bits(flags);
    for (auto const& [bisector, signs] : m_bisectors)
        As<gangle_bisector>(bisector.get())->set_signs(signs.first, signs.second);
}

// A sum of squared distances, not a length: one point shifted by (3, 4) adds 25.
double figure_state::moved() const {
    double sum = 0;
    for (object_state const& kept : m_objects) {
        gobject* g = kept.object.get();
        if (g->actual_type() != kTypePoint || !g->exists()) continue;
        const s_point now = g->as_point(), was = kept.value.as_point();
        const double dx = (now.x - was.x).AsDouble(), dy = (now.y - was.y).AsDouble();
        // A single infinite or NaN difference would spoil the whole sum, so that point is left
        // out.
        if (std::isfinite(dx) && std::isfinite(dy)) sum += dx * dx + dy * dy;
    }
    return sum;
}

// Entries are compared by index, so both snapshots must list the same objects in the same order to
// match.
bool figure_state::same_places(figure_state const& other, double length) const {
    constexpr std::uint64_t kExistence =
        (std::uint64_t(1) << gobject::kBitExists) | (std::uint64_t(1) << gobject::kBitValueExists);
    if (m_objects.size() != other.m_objects.size() || m_kept.size() != other.m_kept.size()) return false;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        object_state const& a = m_objects[i];
        object_state const& b = other.m_objects[i];
        if (a.object != b.object || (a.state & kExistence) != (b.state & kExistence) ||
            !a.value.is_close(b.value, length))
            return false;
    }
    // Kept objects are matched by identity and existence alone; their values are not compared.
    for (std::size_t i = 0; i < m_kept.size(); ++i)
        if (m_kept[i].object != other.m_kept[i].object ||
            (m_kept[i].state & kExistence) != (other.m_kept[i].state & kExistence))
            return false;
    return true;
}
