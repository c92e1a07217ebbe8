// The construction model's side of the location engine: free points and lines enter the
// engine as numbered objects, the placement comes back, and the whole model is re-solved
// for the engine's later phases. Also the sketch state and the feasible placement.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "model/CFRatedNeighbours.h"
#include "model/FigureAudit.h"
#include "model/LocationEngine.h"
#include "model/ModelFitter.h"
#include "numeric/random_number_generator.h"

namespace {

SCGObject Registered(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || name.empty()) return SCGObject();
    return engine->LookupObject(name);
}

void AddEngineObject(LocationEngine* engine, CEStringIntMap& indices, const CEString& name, const basic_geomobj& value,
                     bool is_fixed) {
    if (!engine) return;
    const int index = engine->AddObject(value, false);
    engine->OnChangedGeometry();
    if (is_fixed) engine->fixed[index] = true;
    indices.add(name, index);
}

basic_geomobj PointValue(s_point const& p) {
    basic_geomobj value;
    value.set_point(p);
    return value;
}

// Writes p straight into the engine object's numeric value, without a resolve.
void SetEnginePoint(const SCGObject& object, s_point const& p) {
    auto* value = dynamic_cast<gbasic_geomobj*>(object.get());
    if (value) value->value().set_point(p);
}

// Where the search moves points for location lines, each angle of three points the engine
// places keeps its arms on the sides its value asks. The solve puts an arm's point on its line
// as near the sketch as it can; a point the search left behind the vertex gives the supplement,
// and turning it round afterwards may undo a line the search met.
void AddAngleSidesRules(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi,
                        LocationEngine& engine, CEStringIntMap& map) {
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* angle = dynamic_cast<CFConstrainAngle*>(element);
        if (!angle || element->IsDisabled()) continue;
        auto* held = dynamic_cast<gangle*>(Registered(nbi, angle->NameField()).get());
        if (!held) continue;
        // As the figure's check reads the value.
        const double wanted = ArmAngleAsked(held->value().AsDouble(), angle->m_quadrant);
        if (!std::isfinite(wanted)) continue;
        std::vector<int> ix;
        bool movable = false;
        for (const CEString* name : {&angle->m_first, &angle->m_vertex, &angle->m_third}) {
            const int index = map.lookup(*name);
            if (index < 0 || engine.IsFollowed(index)) break;
            movable = movable || !(index < static_cast<int>(engine.fixed.size()) && engine.fixed[index]);
            ix.push_back(index);
        }
        if (ix.size() != 3 || !movable) continue;
        auto* rule = new AngleSidesLocationRule(ix, wanted);
        rule->SetPhase(3);
        engine.AddRule(rule);
    }
}

// The groups of LocationEngine::group: the points each constraint or derived object names
// (through the ends of a segment and the centre and point of a circle) are tied, a fixed point
// tying nothing, a line the construction places standing with the points it is drawn from. Free
// points, segments, lines and vectors tie nothing by themselves.
std::vector<int> TiedGroups(CFModel& model, CFConstructionList& constructions, LocationEngine& engine,
                            CEStringIntMap& map) {
    const int n = static_cast<int>(engine.objects.size());
    std::vector<int> parent(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) parent[static_cast<std::size_t>(i)] = i;
    auto find = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i)
            i = parent[static_cast<std::size_t>(i)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        return i;
    };
    auto ties = [&](int index) {
        if (index < 0 || index >= n) return false;
        // A line the construction draws from points (a bisector, an altitude, a tangent) stands
        // with them: a rule that reads it is met by moving them.
        if (engine.objects[static_cast<std::size_t>(index)].kind() == 8) return engine.IsFollowed(index);
        if (engine.objects[static_cast<std::size_t>(index)].kind() != 7) return false;
        const bool is_fixed =
            index < static_cast<int>(engine.fixed.size()) && engine.fixed[static_cast<std::size_t>(index)];
        return !is_fixed || engine.IsFollowed(index);
    };
    // A transformation moves its images by what defines it: a translation by its vector's ends, a
    // rotation or dilation by its centre. A vector ties nothing by its own line.
    std::map<std::wstring, CFConstruction*> transforms;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        if (!element->IsDisabled() && element->isTransform() && !element->NameField().empty())
            transforms.emplace(static_cast<const std::wstring&>(element->NameField()), element);
    // A point, line, segment or circle the plan derives that the engine does not hold (the midpoint a
    // median passes through) stands for the points it is made from: an element that reads it is
    // tied to them, as it would be to the object itself. One of them per such name.
    std::map<std::wstring, int> carried;
    auto push = [&](const CEString& point, std::vector<int>& out) {
        const int at = map.lookup(point);
        if (ties(at)) out.push_back(at);
        else if (at < 0)
            if (const auto by = carried.find(static_cast<const std::wstring&>(point)); by != carried.end())
                out.push_back(by->second);
    };
    auto points_of = [&](const CEString& name, std::vector<int>& out) {
        if (name.empty()) return;
        const int index = map.lookup(name);
        if (index >= 0) {
            if (ties(index)) out.push_back(index);
            return;
        }
        CEString a, b;
        if (model.GeneratesSegment(name, a, b) || model.GeneratesCircle(name, a, b)) {
            push(a, out);
            push(b, out);
            // A segment an element draws (an altitude) stands for what that element hangs on.
            push(name, out);
            return;
        }
        const auto transform = transforms.find(static_cast<const std::wstring&>(name));
        if (transform == transforms.end()) {
            push(name, out);
            return;
        }
        for (const CEString& defining : transform->second->ReferencedObjects()) {
            if (model.GeneratesVector(defining, a, b)) {
                push(a, out);
                push(b, out);
            } else if (map.lookup(defining) >= 0) {
                push(defining, out);
            }
        }
    };
    // Twice over the list, so that an object read before its element comes carries its points.
    for (int pass = 0; pass < 2; ++pass) {
        for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
            if (element->IsDisabled() || dynamic_cast<CFConstructPoint*>(element) ||
                dynamic_cast<CFConstructSegment*>(element) || dynamic_cast<CFConstructLine*>(element) ||
                dynamic_cast<CFConstructVector*>(element))
                continue;
            std::vector<int> tied;
            points_of(element->NameField(), tied);
            for (const CEString& name : element->ReferencedObjects()) points_of(name, tied);
            // A midpoint, and a point's mirror in another, holds its three points together.
            if (auto* midpoint = dynamic_cast<CFConstrainMidpoint*>(element))
                for (const CEString* end : {&midpoint->m_first, &midpoint->m_second, &midpoint->m_midpoint})
                    points_of(*end, tied);
            // A circle touching three sides hangs on its triangle, which it names as corners.
            if (auto* tritangent = dynamic_cast<CFConstructTritangentCircle*>(element))
                for (const CEString* corner : {&tritangent->m_a, &tritangent->m_b, &tritangent->m_c})
                    points_of(*corner, tied);
            for (std::size_t k = 1; k < tied.size(); ++k)
                parent[static_cast<std::size_t>(find(tied[k]))] = find(tied[0]);
            const CEString& made = element->NameField();
            const geometry_type kind = made.empty() ? geometry_type() : element->GeneratesType(made);
            if (!tied.empty() && map.lookup(made) < 0 &&
                (kind == kPointGeometryType || kind == kLineGeometryType || kind == kSegmentGeometryType ||
                 kind == kCircleGeometryType))
                carried.emplace(static_cast<const std::wstring&>(made), tied[0]);
        }
    }
    std::vector<int> size(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        if (ties(i)) ++size[static_cast<std::size_t>(find(i))];
    std::vector<int> group(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        if (ties(i) && size[static_cast<std::size_t>(find(i))] > 1) group[static_cast<std::size_t>(i)] = find(i);
    return group;
}

// Union-find over numbered nodes, the lower root standing for a set.
class NodeSets {
public:
    int Add() {
        m_parent.push_back(static_cast<int>(m_parent.size()));
        return m_parent.back();
    }
    int Root(int i) {
        while (m_parent[static_cast<std::size_t>(i)] != i)
            i = m_parent[static_cast<std::size_t>(i)] =
                m_parent[static_cast<std::size_t>(m_parent[static_cast<std::size_t>(i)])];
        return i;
    }
    void Join(int a, int b) {
        if (a < 0 || b < 0) return;
        const int ra = Root(a), rb = Root(b);
        if (ra != rb) m_parent[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }

private:
    std::vector<int> m_parent;
};

// The parts of LocationEngine::part and LocationEngine::part_of_name: the engine's objects fall
// together when a rule reads both, when a construction names both (through the ends of a segment
// and the centre and point of a circle), or when the constraint graph joins them (an edge's two
// ends, a segment's ends, a circle's point). Numbered from 0 in the order of the objects.
void SetLocationParts(CFModel& model, CFConstructionList& constructions, const std::vector<CFConstruction*>& insertion,
                      GeometryEngineNameBasedInterface& nbi, LocationEngine& engine, CEStringIntMap& map) {
    const int n = static_cast<int>(engine.objects.size());
    NodeSets sets;
    for (int i = 0; i < n; ++i) sets.Add();
    // Lookups only: the parts are numbered by the engine's objects, whatever the nodes' order.
    std::unordered_map<gobject*, int> node_of_object;
    std::map<std::wstring, int> node_of_name;
    GeometryEngine* geometry = nbi.GetGeometryEngine();
    auto object_node = [&](gobject* g) {
        if (!g) return -1;
        const auto [at, added] = node_of_object.emplace(g, 0);
        if (added) at->second = sets.Add();
        return at->second;
    };
    auto name_node = [&](const CEString& name) {
        if (name.empty()) return -1;
        const auto [at, added] = node_of_name.emplace(static_cast<const std::wstring&>(name), 0);
        if (!added) return at->second;
        at->second = sets.Add();
        if (const int index = map.lookup(name); index >= 0 && index < n) sets.Join(at->second, index);
        if (geometry) {
            SCGObject object = geometry->LookupObject(name);
            if (object.get()) sets.Join(at->second, object_node(object.get()));
        }
        return at->second;
    };
    for (int i = 0; i < n; ++i) name_node(map.name(i));
    if (geometry) {
        gob_list_iterator it(geometry->ConstraintEngine().members());
        while (gobject* g = it.next()) {
            const int node = object_node(g);
            if (auto* e = dynamic_cast<edge*>(g)) {
                sets.Join(node, object_node(e->first()));
                sets.Join(node, object_node(e->second()));
            } else if (auto* segment = dynamic_cast<gsegment*>(g)) {
                sets.Join(node, object_node(segment->point1()));
                sets.Join(node, object_node(segment->point2()));
            } else if (g->type() == kCircleGeometryType) {
                sets.Join(node, object_node(As<gcircle>(g)->through_point()));
            }
        }
    }
    auto join_name = [&](int node, const CEString& name) {
        sets.Join(node, name_node(name));
        CEString a, b;
        if (model.GeneratesSegment(name, a, b) || model.GeneratesCircle(name, a, b)) {
            sets.Join(node, name_node(a));
            sets.Join(node, name_node(b));
        }
    };
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        const int node = name_node(element->NameField());
        if (node < 0) continue;
        join_name(node, element->Name());
        for (const CEString& name : element->ReferencedObjects()) join_name(node, name);
    }
    for (const auto& rule : engine.Rules()) {
        if (dynamic_cast<DistinctPoints*>(rule.get())) continue;
        const std::vector<int>& ix = rule->Indexes();
        for (std::size_t k = 1; k < ix.size(); ++k)
            if (ix[0] >= 0 && ix[0] < n && ix[k] >= 0 && ix[k] < n) sets.Join(ix[0], ix[k]);
    }
    std::map<int, int> part_of_root;
    engine.part.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const auto at = part_of_root.emplace(sets.Root(i), static_cast<int>(part_of_root.size())).first;
        engine.part[static_cast<std::size_t>(i)] = at->second;
    }
    engine.part_of_name.clear();
    auto name_part = [&](const std::wstring& name, int node) {
        const auto at = part_of_root.find(sets.Root(node));
        if (at != part_of_root.end()) engine.part_of_name.emplace(name, at->second);
    };
    for (const auto& [name, node] : node_of_name) name_part(name, node);
    const std::size_t parts = part_of_root.size();
    engine.part_members.assign(parts, {});
    for (int i = 0; i < n; ++i)
        engine.part_members[static_cast<std::size_t>(engine.part[static_cast<std::size_t>(i)])].push_back(i);
    // Each element by the part of its name, or else of the first object it reads that has one.
    auto element_part = [&engine](CFConstruction* element) {
        auto known = [&engine](const CEString& name) {
            return name.empty() ? engine.part_of_name.end()
                                : engine.part_of_name.find(static_cast<const std::wstring&>(name));
        };
        auto at = known(element->NameField());
        if (at == engine.part_of_name.end())
            for (const CEString& name : element->ReferencedObjects())
                if ((at = known(name)) != engine.part_of_name.end()) break;
        return at == engine.part_of_name.end() ? -1 : at->second;
    };
    auto file = [&element_part](std::vector<std::vector<CFConstruction*>>& lists, CFConstruction* element) {
        const int p = element_part(element);
        if (p >= 0) lists[static_cast<std::size_t>(p)].push_back(element);
        else
            for (auto& list : lists) list.push_back(element);
    };
    engine.part_built.assign(parts, {});
    engine.part_listed.assign(parts, {});
    for (CFConstruction* element : insertion) file(engine.part_built, element);
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        file(engine.part_listed, element);
    if (geometry) {
        gob_list_iterator it(geometry->ConstraintEngine().members());
        while (gobject* g = it.next()) {
            const CEString name = g->get_name().AsString();
            if (!name.empty()) name_part(static_cast<const std::wstring&>(name), object_node(g));
        }
    }
}

// The elements of the program in the active part, in the program's order; null where the whole
// figure is searched.
const std::vector<CFConstruction*>* ActiveElements(const LocationEngine* engine) {
    if (!engine || engine->active_part < 0 || engine->active_part >= static_cast<int>(engine->part_listed.size()))
        return nullptr;
    return &engine->part_listed[static_cast<std::size_t>(engine->active_part)];
}

// The objects the plan could not make in the active part, or in the whole figure where no part
// is active; an object of no known part counts in every one.
int UnmadeObjects(GeometryEngine& geometry, const LocationEngine& engine) {
    const int missing = static_cast<int>(geometry.ConstraintEngine().missing_outputs());
    if (engine.active_part < 0 || missing == 0) return missing;
    int count = 0;
    gob_list_iterator it(geometry.ConstraintEngine().members());
    while (gobject* g = it.next()) {
        if (!g->is_vertex() || g->exists()) continue;
        const CEString name = g->get_name().AsString();
        const auto at = engine.part_of_name.find(static_cast<const std::wstring&>(name));
        if (name.empty() || at == engine.part_of_name.end() || at->second == engine.active_part) ++count;
    }
    return count;
}

} // namespace

// ---- CFConstructPoint and CFConstructLine ----

bool CFConstructPoint::RestoreSketch(GeometryEngineNameBasedInterface& nbi) {
    if (!m_sketched) return false;
    SCGObject object = Registered(nbi, NameField());
    if (!object.get() || !object->exists()) return false;
    const s_point p = object->as_point();
    const double hair = 1e-9 * figure_unit();
    if (std::fabs(p.x.AsDouble() - m_sketch_x) <= hair && std::fabs(p.y.AsDouble() - m_sketch_y) <= hair) return false;
    SetEnginePoint(object, derived::Point(m_sketch_x, m_sketch_y));
    return true;
}

std::int32_t CFConstructPoint::CountUnconstructible(GeometryEngineNameBasedInterface& nbi) {
    return nbi.ObjectExists(NameField()) ? 0 : 1;
}

std::int32_t CFConstructLine::CountUnconstructible(GeometryEngineNameBasedInterface& nbi) {
    return nbi.ObjectExists(NameField()) ? 0 : 1;
}

void CFConstructPoint::AddToLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine* engine,
                                           CEStringIntMap& indices) {
    AddEngineObject(engine, indices, NameField(), PointValue(derived::Point(m_x, m_y)),
                    m_sketched && !m_sketched_by_numbers);
}

void CFConstructLine::AddToLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine* engine,
                                          CEStringIntMap& indices) {
    basic_geomobj value;
    value.set_line(s_line(SCReal(m_a), SCReal(m_b), SCReal(m_c)));
    AddEngineObject(engine, indices, NameField(), value, m_sketched);
}

void CFConstructPointOnSegment::AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                    CEStringIntMap& indices) {
    AddEngineObject(engine, indices, NameField(), PointValue(Location(nbi)), false);
}

void CFConstructIntersection::AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                  CEStringIntMap& indices) {
    AddEngineObject(engine, indices, NameField(), PointValue(Location(nbi)), false);
}

namespace {

// The engine's index of the named point, or -1.
int EnginePoint(LocationEngine* engine, CEStringIntMap& indices, const CEString& name) {
    const int i = indices.lookup(name);
    if (!engine || i < 0 || i >= static_cast<int>(engine->objects.size()) || engine->objects[i].kind() != 7) return -1;
    return i;
}

// A point the construction places: the engine takes where the solve put it, so that the rules
// judge the figure rather than a position the search gave and the solve did not keep.
void RefreshPlacedPoint(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                        const CEString& name) {
    const int i = EnginePoint(engine, indices, name);
    if (i < 0) return;
    SCGObject object = Registered(nbi, name);
    if (!object.get() || object->type() != kPointGeometryType || !object->exists()) return;
    engine->objects[i].set_point(object->as_point());
}

// Two lines meet once, wherever the solve starts the point.
bool MeetOnce(GeometryEngineNameBasedInterface& nbi, const CEString& first, const CEString& second) {
    auto straight = [&nbi](const CEString& name) {
        SCGObject object = Registered(nbi, name);
        return object.get() && (object->type() == kLineGeometryType || object->type() == kSegmentGeometryType ||
                                object->type() == kVectorGeometryType);
    };
    return straight(first) && straight(second);
}

} // namespace

void CFConstructPointOnSegment::UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                         CEStringIntMap& indices) {
    const int i = EnginePoint(engine, indices, NameField());
    if (i < 0) return;
    auto* segment = dynamic_cast<gsegment*>(Registered(nbi, m_segment).get());
    if (!segment || !segment->point1() || !segment->point2()) return;
    const s_point p = engine->objects[i].as_point();
    const s_point p1 = segment->point1()->as_point(), p2 = segment->point2()->as_point();
    const double dx = (p2.x - p1.x).AsDouble(), dy = (p2.y - p1.y).AsDouble();
    const double length2 = dx * dx + dy * dy;
    const double along = (p.x - p1.x).AsDouble() * dx + (p.y - p1.y).AsDouble() * dy;
    if (!std::isfinite(along) || !(length2 > 0.0) || !std::isfinite(length2)) return;
    // A place past an end asks for the point as far that way as it goes: its share is taken at
    // that end, a thousandth of the way in, so that the point stays apart from the end. Keeping
    // the share as it was instead would drop the move that brings the point near the end.
    const double u = std::clamp(along / length2, 1e-3, 1.0 - 1e-3);
    m_angle = std::asin(2.0 * u - 1.0);
}

void CFConstructIntersection::UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                       CEStringIntMap& indices) {
    const int i = EnginePoint(engine, indices, NameField());
    if (i < 0) return;
    // Where two lines meet the search's place for the point decides nothing, and a start far from
    // it only steers the rest of the solve astray; unless one of them is a line the search turns
    // about its one given point for a location rule. The solve may then place the point first, on
    // the other line, and draw that line through it and its given point: the search turns the
    // line by moving the point.
    auto searched_line = [&](const CEString& name) {
        const int index = indices.lookup(name);
        return index >= 0 && std::any_of(engine->line_turns.begin(), engine->line_turns.end(),
                                         [index](const LocationEngine::LineTurn& turn) { return turn.line == index; });
    };
    if (MeetOnce(nbi, m_first, m_second) && !searched_line(m_first) && !searched_line(m_second)) return;
    const s_point p = engine->objects[i].as_point();
    if (has_finite_doubles(p)) {
        if (!m_sketch_searched) m_first_searched = p;
        m_sketch = p;
        m_sketch_searched = true;
    }
}

void CFConstructPointOnSegment::UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                     CEStringIntMap& indices) {
    RefreshPlacedPoint(nbi, engine, indices, NameField());
}

void CFConstructIntersection::UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                   CEStringIntMap& indices) {
    RefreshPlacedPoint(nbi, engine, indices, NameField());
    // The next re-solve starts where this one put the point, as it starts the free points, so that
    // a move elsewhere in the figure does not send the rest of the solve to another figure.
    if (!MeetOnce(nbi, m_first, m_second)) return;
    SCGObject object = Registered(nbi, NameField());
    if (object.get() && object->type() == kPointGeometryType && object->exists()) {
        m_sketch = object->as_point();
        m_sketch_searched = true;
    }
}

void CFConstructPoint::UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                CEStringIntMap& indices) {
    const int i = indices.lookup(NameField());
    if (!engine || i < 0 || i >= static_cast<int>(engine->objects.size())) return;
    const bool is_fixed = i < static_cast<int>(engine->fixed.size()) && engine->fixed[i];
    if (!is_fixed) {
        const s_point p = engine->objects[i].as_point();
        m_x = p.x.AsDouble();
        m_y = p.y.AsDouble();
    }
    SCGObject object = Registered(nbi, NameField());
    if (object.get()) SetEnginePoint(object, derived::Point(m_x, m_y));
}

void CFConstructLine::UpdateFromLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine* engine,
                                               CEStringIntMap& indices) {
    const int i = indices.lookup(NameField());
    if (!engine || i < 0 || i >= static_cast<int>(engine->objects.size())) return;
    if (i < static_cast<int>(engine->fixed.size()) && engine->fixed[i]) return;
    const basic_geomobj& value = engine->objects[i];
    m_a = value.slot(1).AsDouble();
    m_b = value.slot(2).AsDouble();
    m_c = value.slot(3).AsDouble();
}

void CFConstructPoint::UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                            CEStringIntMap& indices) {
    const int i = indices.lookup(NameField());
    if (!engine || i < 0 || i >= static_cast<int>(engine->objects.size())) return;
    engine->objects[i].set_point(GetPointCoordinates(nbi, NameField()));
}

void CFConstructLine::UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                           CEStringIntMap& indices) {
    const int i = indices.lookup(NameField());
    if (!engine || i < 0 || i >= static_cast<int>(engine->objects.size())) return;
    SCGObject object = Registered(nbi, NameField());
    if (object.get() && object->exists()) engine->objects[i].set_line(object->as_line());
}

// ---- CFConstrainTangent ----

void CFConstrainTangent::AddRulesToLocationEngine(CFModel& model, GeometryEngineNameBasedInterface& nbi,
                                                  LocationEngine* engine, CEStringIntMap& indices) {
    if (!engine) return;
    SCGObject line = Registered(nbi, m_first);
    if (!line.get() || (line->type() != kLineGeometryType && line->type() != kSegmentGeometryType &&
                        line->type() != kVectorGeometryType))
        return;
    // What the curve is drawn from, and on which side of it a point of a tangent lies: outside a
    // circle, an ellipse or a parabola, and on the side of a hyperbola's centre, between its
    // branches (no tangent passes through a point inside one).
    CEString first, second, on_curve;
    conic_type type = ellipse_type;
    std::vector<CEString> drawn_from;
    bool circle = false;
    if (model.GeneratesCircle(m_second, first, on_curve)) {
        drawn_from = {first, on_curve};
        circle = true;
    } else if (model.GeneratesCentralConic(m_second, first, second, on_curve, type) &&
               (type == ellipse_type || type == hyperbola_type)) {
        drawn_from = {first, second, on_curve};
    } else if (model.GeneratesParabola(m_second, first, second)) {
        type = parabola_type;
        drawn_from = {first, second};
    } else {
        return;
    }
    std::vector<int> from;
    for (const CEString& name : drawn_from) {
        const int k = indices.lookup(name);
        if (k < 0) return;
        from.push_back(k);
    }
    // The points on the line: the far ends of its incidences.
    std::vector<int> on_line;
    if (sorted_by_ce_type_gob_list* adjacent = line->adjacent_list()) {
        gob_list_iterator it(*adjacent);
        while (gobject* g = it.next()) {
            auto* e = dynamic_cast<edge*>(g);
            if (!e || e->type() != kTypeIncidence) continue;
            if (std::vector<int> const* at = model.PlacedIndicesOf(e->other_vertex(line.get()), nbi, *engine, indices))
                on_line.insert(on_line.end(), at->begin(), at->end());
        }
    }
    std::sort(on_line.begin(), on_line.end());
    on_line.erase(std::unique(on_line.begin(), on_line.end()), on_line.end());
    for (int d : on_line) {
        if (std::find(from.begin(), from.end(), d) != from.end()) continue;
        std::vector<int> ix = {d};
        ix.insert(ix.end(), from.begin(), from.end());
        // The point where the line touches the curve lies on it: it meets the rule, as the
        // tangent's other points do.
        LocationRule* rule = nullptr;
        if (circle) {
            auto* outside = new InsideCircleLocationRule(ix, false);
            outside->on_meets = true;
            rule = outside;
        } else {
            auto* side = new InsideConicLocationRule(ix, type, type == hyperbola_type);
            side->on_meets = true;
            rule = side;
        }
        rule->SetPhase(3);
        engine->AddRule(rule);
    }
}

namespace {

// The names of the free points the placement search moves itself.
std::set<std::wstring> SearchedFreePoints(CFConstructionList& constructions) {
    std::set<std::wstring> free_points;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        if (dynamic_cast<CFConstructPoint*>(element) && !element->IsDisabled())
            free_points.insert(static_cast<const std::wstring&>(element->NameField()));
    return free_points;
}

// The points the program puts on each circle drawn from a centre and a point of it, where the
// engine moves the centre or the point.
std::vector<LocationEngine::CircleRiders> CircleRiderList(CFConstructionList& constructions,
                                                          GeometryEngineNameBasedInterface& nbi, LocationEngine& engine,
                                                          CEStringIntMap& map) {
    std::vector<LocationEngine::CircleRiders> list;
    // Only the points the search places ride: the solve places the others from what they hang on.
    const std::set<std::wstring> free_points = SearchedFreePoints(constructions);
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* circle = dynamic_cast<CFConstructCircle*>(element);
        if (!circle || element->IsDisabled()) continue;
        LocationEngine::CircleRiders entry;
        entry.centre = EnginePoint(&engine, map, circle->m_centre);
        entry.point = EnginePoint(&engine, map, circle->m_point);
        if (entry.centre < 0 || entry.point < 0 || engine.IsFollowed(entry.centre) || engine.IsFollowed(entry.point))
            continue;
        for (int d = 0; d < static_cast<int>(engine.objects.size()); ++d) {
            if (d == entry.centre || d == entry.point || engine.objects[d].kind() != 7) continue;
            const CEString name = map.name(d);
            if (name.empty() || map.lookup(name) != d || !free_points.count(static_cast<const std::wstring&>(name)))
                continue;
            if (nbi.IsIncident(name, circle->NameField())) entry.riders.push_back(d);
        }
        if (!entry.riders.empty()) list.push_back(std::move(entry));
    }
    return list;
}

// The points the search places on each line the program draws, by their incidences.
std::vector<LocationEngine::LineRiders> LineRiderList(CFConstructionList& constructions,
                                                      GeometryEngineNameBasedInterface& nbi, LocationEngine& engine,
                                                      CEStringIntMap& map) {
    std::vector<LocationEngine::LineRiders> list;
    const std::set<std::wstring> free_points = SearchedFreePoints(constructions);
    if (free_points.empty()) return list;
    std::set<std::wstring> seen;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        const CEString name = element->NameField();
        if (name.empty() || !seen.insert(static_cast<const std::wstring&>(name)).second) continue;
        SCGObject object = Registered(nbi, name);
        if (!object.get() || object->type() != kTypeLine) continue;
        LocationEngine::LineRiders entry;
        for (int d = 0; d < static_cast<int>(engine.objects.size()); ++d) {
            if (engine.objects[d].kind() != 7 || !engine.PlacesItself(d)) continue;
            const CEString point = map.name(d);
            if (point.empty() || map.lookup(point) != d || !free_points.count(static_cast<const std::wstring&>(point)))
                continue;
            if (nbi.IsIncident(point, name)) entry.riders.push_back(d);
        }
        if (entry.riders.empty()) continue;
        // Read again at each use: the solve may have moved the line since.
        GeometryEngineNameBasedInterface* interface = &nbi;
        entry.line = [interface, name](s_line& line) {
            SCGObject drawn = Registered(*interface, name);
            if (!drawn.get() || !drawn->exists() || drawn->type() != kTypeLine) return false;
            line = drawn->as_line();
            return true;
        };
        list.push_back(std::move(entry));
    }
    return list;
}

// The engine's two points at the ends of the named segment; false where the name makes no
// segment, or an end is not the engine's point, or both ends are one.
bool SegmentEndPoints(CFModel& model, LocationEngine& engine, CEStringIntMap& map, const CEString& segment, int& first,
                      int& second) {
    CEString a, b;
    if (!model.GeneratesSegment(segment, a, b)) return false;
    first = EnginePoint(&engine, map, a);
    second = EnginePoint(&engine, map, b);
    return first >= 0 && second >= 0 && first != second;
}

// The points the search places that a slope holds to a line through another point: the ends of
// each segment whose slope the program gives, each with the other end.
std::vector<LocationEngine::LinePivot> LinePivotList(CFModel& model, CFConstructionList& constructions,
                                                     LocationEngine& engine, CEStringIntMap& map) {
    std::vector<LocationEngine::LinePivot> list;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* slope = dynamic_cast<CFConstrainSlope*>(element);
        int first = -1, second = -1;
        if (!slope || element->IsDisabled() || !SegmentEndPoints(model, engine, map, slope->m_line, first, second))
            continue;
        for (const auto& [rider, pivot] : {std::pair{first, second}, std::pair{second, first}})
            if (engine.PlacesItself(rider) && engine.objects[rider].kind() == 7)
                list.push_back(LocationEngine::LinePivot{rider, pivot});
    }
    return list;
}

// The points the search places on a segment whose ends are points of the engine, each with
// those ends.
std::vector<LocationEngine::SegmentRider> SegmentRiderList(CFModel& model, CFConstructionList& constructions,
                                                           LocationEngine& engine, CEStringIntMap& map) {
    std::vector<LocationEngine::SegmentRider> list;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* on = dynamic_cast<CFConstructPointOnSegment*>(element);
        int first = -1, second = -1;
        if (!on || element->IsDisabled() || !SegmentEndPoints(model, engine, map, on->m_segment, first, second))
            continue;
        const int rider = EnginePoint(&engine, map, on->NameField());
        if (rider < 0 || rider == first || rider == second) continue;
        if (engine.PlacesItself(rider)) list.push_back(LocationEngine::SegmentRider{rider, first, second});
    }
    return list;
}

// The curve's points at count parameters spread evenly over its spans, within reach of the
// origin: an ellipse once round, each branch of a hyperbola and a parabola as far as they run in
// that reach, a graph without ends or its image as far as reach, a traced curve over its range.
std::vector<s_point> LineMeets(gobject* object, s_line const& line);

// The curve's spans of parameters within reach of the origin, as CurveSamples samples them.
std::vector<std::pair<double, double>> CurveSpans(gobject* object, double reach) {
    std::vector<std::pair<double, double>> spans;
    auto* curve = dynamic_cast<gcurve*>(object);
    if (!curve || !object->exists() || !(reach > 0.0) || !std::isfinite(reach)) return spans;
    const s_region box{SCReal(-reach), SCReal(-reach), SCReal(reach), SCReal(reach)};
    SCReal low, high;
    if (auto* conic = dynamic_cast<gellipse*>(object)) {
        switch (conic->ellipse().type) {
        case ellipse_type: spans.emplace_back(0.0, 2.0 * M_PI); break;
        case hyperbola_type:
            for (int side : {1, -1})
                if (conic->get_hyperbola_limits(box, side, low, high))
                    spans.emplace_back(low.AsDouble(), high.AsDouble());
            break;
        case parabola_type:
            if (conic->get_parabola_limits(box, low, high)) spans.emplace_back(low.AsDouble(), high.AsDouble());
            break;
        default: break;
        }
    } else if (curve->held_range(low, high) || curve->parameter_range(low, high)) {
        double from = std::min(low.AsDouble(), high.AsDouble()), to = std::max(low.AsDouble(), high.AsDouble());
        const bool open_graph = curve->type() == kTypeFunction && !curve->held_range(low, high) && !(from < to);
        if (open_graph || curve->endless()) {
            from = std::min(from, -reach);
            to = std::max(to, reach);
        }
        spans.emplace_back(from, to);
    }
    return spans;
}

std::vector<s_point> CurveSamples(gobject* object, double reach, int count) {
    std::vector<s_point> out;
    auto* curve = dynamic_cast<gcurve*>(object);
    const std::vector<std::pair<double, double>> spans = CurveSpans(object, reach);
    const int each = spans.empty() ? 0 : std::max(1, count / static_cast<int>(spans.size()));
    for (const auto& [from, to] : spans) {
        if (!std::isfinite(from) || !std::isfinite(to) || !(from < to)) continue;
        for (int i = 0; i < each; ++i) {
            // Midway in each of the equal parts: never at a span's end, where a branch runs off.
            const s_point p = curve->evaluate(SCReal(from + (to - from) * (i + 0.5) / each));
            const double x = p.x.AsDouble(), y = p.y.AsDouble();
            if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= reach && std::fabs(y) <= reach)
                out.push_back(p);
        }
    }
    return out;
}

// The middle of each stretch of the curve's spans between the places where the lines cross it,
// by the curve's parameter: on a conic at the parameters of the places where each line meets it,
// worked out directly, and on any other curve between kStretchSamples samples of each span,
// closed in on by halving; and between the places where each gap changes sign along the curve,
// from as many samples (SignChanges).
std::vector<s_point> CurveStretchMiddles(gobject* object, double reach, std::vector<s_line> const& lines,
                                         std::vector<std::function<double(s_point const&)>> const& gaps) {
    constexpr int kStretchSamples = 128;
    std::vector<s_point> out;
    auto* curve = dynamic_cast<gcurve*>(object);
    if (!curve || (lines.empty() && gaps.empty())) return out;
    auto side = [](s_line const& line, s_point const& p) {
        return line.normal.x.AsDouble() * p.x.AsDouble() + line.normal.y.AsDouble() * p.y.AsDouble() +
               line.c.AsDouble();
    };
    auto within = [reach](s_point const& p) {
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= reach && std::fabs(y) <= reach;
    };
    // A conic's meetings with a line are worked out whole: its crossings need no samples.
    const bool worked_out = dynamic_cast<gellipse*>(object) != nullptr;
    for (const auto& [from, to] : CurveSpans(object, reach)) {
        if (!std::isfinite(from) || !std::isfinite(to) || !(from < to)) continue;
        // From end to end: a stretch may end where a graph's range does.
        const double step = (to - from) / (kStretchSamples - 1);
        std::vector<double> cuts{from, to};
        for (const s_line& line : lines) {
            double before = 0.0;
            for (int i = 0; !worked_out && i < kStretchSamples; ++i) {
                const double u = i + 1 < kStretchSamples ? from + i * step : to;
                const double now = side(line, curve->evaluate(SCReal(u)));
                if (i > 0 && std::isfinite(before) && std::isfinite(now) && (before < 0.0) != (now < 0.0)) {
                    double low = u - step, high = u;
                    for (int k = 0; k < 40; ++k) {
                        const double middle = 0.5 * (low + high);
                        const double there = side(line, curve->evaluate(SCReal(middle)));
                        if (!std::isfinite(there)) break;
                        ((there < 0.0) == (before < 0.0) ? low : high) = middle;
                    }
                    cuts.push_back(0.5 * (low + high));
                }
                before = now;
            }
            for (const s_point& meeting : LineMeets(object, line)) {
                SCReal t(0.0);
                numeric_result result;
                const s_point near = curve->project_point_on_curve(meeting, t, result);
                const double u = t.AsDouble();
                if (std::isfinite(u) && u > from && u < to && has_finite_doubles(near) &&
                    FigureLength(near - meeting) <= 1e-9 * (figure_unit() + reach))
                    cuts.push_back(u);
            }
        }
        for (const auto& gap : gaps) {
            const auto along = [&](double u) { return gap(curve->evaluate(SCReal(u))); };
            for (const double u : SignChanges(along, from, to, kStretchSamples)) cuts.push_back(u);
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (!(cuts[k + 1] - cuts[k] > 1e-12 * (to - from))) continue;
            const s_point p = curve->evaluate(SCReal(0.5 * (cuts[k] + cuts[k + 1])));
            if (within(p)) out.push_back(p);
        }
    }
    return out;
}

// The place a point reaches going along the curve from its place nearest at as far as the shift
// is long, the way the shift leans along the curve there (or the other way), in steps that each
// follow the curve's direction where the last one ended, by the curve's parameter, within the
// range a point on it is held to. False where the curve gives no parameter for the place, or none
// that evaluates back to it, or no direction there.
bool AlongCurve(gobject* object, s_point const& at, s_vector const& shift, bool leaning, s_point& to) {
    auto* curve = dynamic_cast<gcurve*>(object);
    const double length = FigureLength(shift);
    if (!curve || !object->exists() || !(length > 0.0) || !std::isfinite(length)) return false;
    SCReal t(0.0);
    numeric_result result;
    const s_point near = curve->project_point_on_curve(at, t, result);
    const double size = figure_unit() + std::hypot(near.x.AsDouble(), near.y.AsDouble()) + length;
    if (!has_finite_doubles(near) || !std::isfinite(t.AsDouble()) ||
        !(FigureLength(curve->evaluate(t) - near) <= 1e-6 * size))
        return false;
    // The curve's direction at the parameter, per unit of it; false where it has none.
    auto direction = [&](double u, double& dx, double& dy) {
        const double h = 1e-6 * (1.0 + std::fabs(u));
        const s_point ahead = curve->evaluate(SCReal(u + h)), behind = curve->evaluate(SCReal(u - h));
        if (!has_finite_doubles(ahead) || !has_finite_doubles(behind)) return false;
        dx = (ahead.x - behind.x).AsDouble() / (2 * h);
        dy = (ahead.y - behind.y).AsDouble() / (2 * h);
        const double speed = std::hypot(dx, dy);
        return speed > 0.0 && std::isfinite(speed);
    };
    double u = t.AsDouble(), dx = 0.0, dy = 0.0;
    if (!direction(u, dx, dy)) return false;
    const double lean = shift.x.AsDouble() * dx + shift.y.AsDouble() * dy;
    const double sense = (lean < 0.0) == leaning ? -1.0 : 1.0;
    constexpr int kSteps = 16;
    for (int k = 0; k < kSteps; ++k) {
        if (k > 0 && !direction(u, dx, dy)) return false;
        u += sense * (length / kSteps) / std::hypot(dx, dy);
    }
    SCReal end(u);
    curve->clamp_to_held_range(end);
    to = curve->evaluate(end);
    return has_finite_doubles(to);
}

// Whether the curve's place nearest the point is the point itself, to within the length in which
// the location engine takes two places for one.
bool RunsThrough(gobject* object, s_point const& at) {
    auto* curve = dynamic_cast<gcurve*>(object);
    if (!curve || !object->exists()) return false;
    SCReal t(0.0);
    numeric_result result;
    const s_point near = curve->project_point_on_curve(at, t, result);
    const double gap = FigureLength(near - at);
    return std::isfinite(gap) && gap <= LocationEngine::CloseLength();
}

std::vector<s_point> LineMeets(gobject* object, s_line const& line);

// The free points the program puts on each conic or traced curve, other than a circle.
std::vector<LocationEngine::CurveRiders> CurveRiderList(CFConstructionList& constructions,
                                                        GeometryEngineNameBasedInterface& nbi, LocationEngine& engine,
                                                        CEStringIntMap& map) {
    std::vector<LocationEngine::CurveRiders> list;
    const std::set<std::wstring> free_points = SearchedFreePoints(constructions);
    if (free_points.empty()) return list;
    std::set<std::wstring> seen;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        const CEString name = element->NameField();
        if (name.empty() || !seen.insert(static_cast<const std::wstring&>(name)).second) continue;
        SCGObject object = Registered(nbi, name);
        if (!dynamic_cast<gcurve*>(object.get()) || object->actual_type() == kTypeCircle ||
            object->actual_type() == kTypeArc)
            continue;
        LocationEngine::CurveRiders entry;
        for (int d = 0; d < static_cast<int>(engine.objects.size()); ++d) {
            if (engine.objects[d].kind() != 7) continue;
            const CEString point = map.name(d);
            if (point.empty() || map.lookup(point) != d || !free_points.count(static_cast<const std::wstring&>(point)))
                continue;
            // A point on a conic or a traced curve hangs on it by an on-curve relation.
            SCGObject rider = Registered(nbi, point);
            if (rider.get() && (rider->is_incident_to(object.get()) ||
                                rider->is_constrained_to(object.get(), kTypeOnCurve) != nullptr))
                entry.riders.push_back(d);
        }
        if (entry.riders.empty()) continue;
        // Read again at each sweep: the solve may have moved the curve since.
        GeometryEngineNameBasedInterface* interface = &nbi;
        entry.samples = [interface, name](double reach) {
            SCGObject curve = Registered(*interface, name);
            return CurveSamples(curve.get(), reach, LocationEngine::kCurveSweep);
        };
        entry.along = [interface, name](s_point const& at, s_vector const& shift, bool leaning, s_point& to) {
            SCGObject curve = Registered(*interface, name);
            return AlongCurve(curve.get(), at, shift, leaning, to);
        };
        entry.through = [interface, name](s_point const& at) {
            SCGObject curve = Registered(*interface, name);
            return RunsThrough(curve.get(), at);
        };
        entry.meets = [interface, name](s_line const& line) {
            SCGObject curve = Registered(*interface, name);
            return LineMeets(curve.get(), line);
        };
        entry.stretches = [interface, name](double reach, std::vector<s_line> const& lines,
                                            std::vector<std::function<double(s_point const&)>> const& gaps) {
            SCGObject curve = Registered(*interface, name);
            return CurveStretchMiddles(curve.get(), reach, lines, gaps);
        };
        list.push_back(std::move(entry));
    }
    return list;
}

// Where the line meets the object: a circle or a conic at none, one or two places, a line, a
// segment's or a vector's line at one; nothing for any other object.
std::vector<s_point> LineMeets(gobject* object, s_line const& line) {
    std::vector<s_point> out;
    if (!object || !object->exists()) return out;
    const double a = line.normal.x.AsDouble(), b = line.normal.y.AsDouble(), c = line.c.AsDouble();
    const double norm = std::hypot(a, b);
    if (!(norm > 0.0) || !std::isfinite(norm) || !std::isfinite(c)) return out;
    // The line's point nearest the origin and its direction.
    const double fx = -a * c / (norm * norm), fy = -b * c / (norm * norm), ux = -b / norm, uy = a / norm;
    if (object->actual_type() == kTypeCircle) {
        const s_circle circle = object->as_circle();
        const double cx = circle.centre.x.AsDouble(), cy = circle.centre.y.AsDouble(), r = circle.radius.AsDouble();
        const double t0 = (cx - fx) * ux + (cy - fy) * uy;
        const double px = fx + t0 * ux - cx, py = fy + t0 * uy - cy;
        const double h2 = r * r - (px * px + py * py);
        if (!std::isfinite(h2) || h2 < 0.0) return out;
        const double h = std::sqrt(h2);
        for (const double t : {t0 - h, t0 + h}) out.push_back(derived::Point(fx + t * ux, fy + t * uy));
        return out;
    }
    if (auto* conic = dynamic_cast<gellipse*>(object)) {
        // The conic's equation along the line is a quadratic in the distance from the line's
        // point, read at three places as far apart as the figure reaches.
        const s_ellipse& curve = conic->ellipse();
        const double span = figure_unit() + std::hypot(fx, fy);
        auto at = [&](double t) {
            return curve.evaluate_equation_at(derived::Point(fx + t * ux, fy + t * uy)).AsDouble();
        };
        const double low = at(-span), middle = at(0.0), high = at(span);
        const double qa = 0.5 * (high + low) - middle, qb = 0.5 * (high - low), qc = middle;
        if (!std::isfinite(qa) || !std::isfinite(qb) || !std::isfinite(qc)) return out;
        std::vector<double> roots;
        if (std::fabs(qa) > 1e-12 * (std::fabs(qb) + std::fabs(qc))) {
            const double disc = qb * qb - 4.0 * qa * qc;
            if (disc < 0.0) return out;
            const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
            roots.push_back(q / qa);
            if (q != 0.0) roots.push_back(qc / q);
        } else if (qb != 0.0) {
            roots.push_back(-qc / qb);
        }
        for (const double r : roots) {
            const double t = r * span;
            if (std::isfinite(t)) out.push_back(derived::Point(fx + t * ux, fy + t * uy));
        }
        return out;
    }
    if (object->type() == kLineGeometryType || object->type() == kSegmentGeometryType ||
        object->type() == kVectorGeometryType) {
        const s_line other = object->as_line();
        const double a2 = other.normal.x.AsDouble(), b2 = other.normal.y.AsDouble(), c2 = other.c.AsDouble();
        const double det = a * b2 - b * a2;
        if (!(std::fabs(det) > 1e-12 * norm * std::hypot(a2, b2)) || !std::isfinite(det)) return out;
        out.push_back(derived::Point((b * c2 - b2 * c) / det, (a2 * c - a * c2) / det));
    }
    return out;
}

// The lines the search places that the program draws through one point and no other, each with
// the points the plan makes where it meets a circle, a conic or a line.
std::vector<LocationEngine::LineTurn> LineTurnList(CFConstructionList& constructions,
                                                   GeometryEngineNameBasedInterface& nbi, LocationEngine& engine,
                                                   CEStringIntMap& map) {
    std::vector<LocationEngine::LineTurn> list;
    const int n = static_cast<int>(engine.objects.size());
    for (int line = 0; line < n; ++line) {
        if (engine.objects[line].kind() != 8 || !engine.PlacesItself(line)) continue;
        const CEString name = map.name(line);
        if (name.empty() || map.lookup(name) != line) continue;
        LocationEngine::LineTurn entry;
        entry.line = line;
        std::set<int> meetings;
        GeometryEngineNameBasedInterface* interface = &nbi;
        for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
            auto* meeting = dynamic_cast<CFConstructIntersection*>(element);
            if (!meeting || element->IsDisabled()) continue;
            const bool first = meeting->m_first == name, second = meeting->m_second == name;
            if (first == second) continue;
            const int index = EnginePoint(&engine, map, meeting->NameField());
            if (index < 0) continue;
            meetings.insert(index);
            const CEString curve = first ? meeting->m_second : meeting->m_first;
            SCGObject object = Registered(nbi, curve);
            if (!object.get()) continue;
            LocationEngine::LineTurn::Meeting met;
            met.point = index;
            met.curve = static_cast<const std::wstring&>(curve);
            if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element))
                met.other = EnginePoint(&engine, map, other->m_excluded);
            const bool straight = object->type() == kLineGeometryType || object->type() == kSegmentGeometryType ||
                                  object->type() == kVectorGeometryType;
            // Read again at each sweep: the solve may have moved the curve since. Any other curve is
            // swept by the line through the pivot and each of its samples.
            if (straight || object->actual_type() == kTypeCircle || dynamic_cast<gellipse*>(object.get())) {
                met.meets = [interface, curve](s_line const& at) {
                    SCGObject now = Registered(*interface, curve);
                    return LineMeets(now.get(), at);
                };
            } else if (dynamic_cast<gcurve*>(object.get())) {
                met.samples = [interface, curve](double reach) {
                    SCGObject now = Registered(*interface, curve);
                    return CurveSamples(now.get(), reach, LocationEngine::kCurveSweep);
                };
            }
            entry.meetings.push_back(std::move(met));
        }
        if (entry.meetings.empty()) continue;
        // The one point the line is drawn through, other than its meetings.
        int pivots = 0;
        for (int d = 0; d < n; ++d) {
            if (engine.objects[d].kind() != 7 || meetings.count(d)) continue;
            const CEString point = map.name(d);
            if (point.empty() || map.lookup(point) != d || !nbi.IsIncident(point, name)) continue;
            entry.pivot = d;
            ++pivots;
        }
        if (pivots == 1) list.push_back(std::move(entry));
    }
    return list;
}

// A segment that a point on it asks to be at least some length: the point is at a given
// distance from one of the segment's ends, or as far from it as the ends of another segment are
// apart (other_first, other_second), and on a shorter segment no place is that far.
struct GivenSegmentLength {
    CEString first, second;
    double least = 0.0;
    CEString other_first, other_second;
};

// The lengths the program's points on segments ask, the longest for each segment, in the order
// of its ends' names. A point sliding freely on its segment asks nothing.
std::vector<GivenSegmentLength> GivenSegmentLengths(CFModel& model, CFConstructionList& constructions) {
    std::map<std::wstring, std::pair<CEString, CEString>> ends;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* on = dynamic_cast<CFConstructPointOnSegment*>(element);
        CEString a, b;
        if (on && !element->IsDisabled() && model.GeneratesSegment(on->m_segment, a, b))
            ends.emplace(static_cast<const std::wstring&>(element->NameField()), std::make_pair(a, b));
    }
    std::map<std::pair<std::wstring, std::wstring>, GivenSegmentLength> least;
    if (ends.empty()) return {};
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* distance = dynamic_cast<CFConstrainDistance*>(element);
        if (!distance || element->IsDisabled()) continue;
        for (const auto& [point, end] : {std::make_pair(distance->m_first, distance->m_second),
                                         std::make_pair(distance->m_second, distance->m_first)}) {
            const auto at = ends.find(static_cast<const std::wstring&>(point));
            if (at == ends.end() || (end != at->second.first && end != at->second.second)) continue;
            double value = 0.0;
            if (!model.isGivenNumber(distance->m_value, value) || !(value > 0.0) || !std::isfinite(value)) continue;
            const auto& [a, b] = at->second;
            GivenSegmentLength& entry =
                least[{static_cast<const std::wstring&>(a), static_cast<const std::wstring&>(b)}];
            entry.first = a;
            entry.second = b;
            entry.least = std::max(entry.least, value);
        }
    }
    std::vector<GivenSegmentLength> list;
    for (auto& [names, entry] : least) list.push_back(std::move(entry));
    // A point on a segment as far from one of its ends as another segment is long: the lengths
    // move with the figure, and the rule reads them where the figure stands.
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* congruent = dynamic_cast<CFConstrainCongruent*>(element);
        if (!congruent || element->IsDisabled()) continue;
        for (const auto& [near, far] : {std::make_pair(congruent->m_first, congruent->m_second),
                                        std::make_pair(congruent->m_second, congruent->m_first)}) {
            CEString p, q, c, d;
            if (!model.GeneratesSegment(near, p, q) || !model.GeneratesSegment(far, c, d)) continue;
            for (const auto& [point, end] : {std::make_pair(p, q), std::make_pair(q, p)}) {
                const auto at = ends.find(static_cast<const std::wstring&>(point));
                if (at == ends.end() || (end != at->second.first && end != at->second.second)) continue;
                // A segment equal to a part of itself asks nothing of it.
                if ((c == at->second.first || c == at->second.second || c == point) &&
                    (d == at->second.first || d == at->second.second || d == point))
                    continue;
                GivenSegmentLength entry;
                entry.first = at->second.first;
                entry.second = at->second.second;
                entry.other_first = c;
                entry.other_second = d;
                list.push_back(std::move(entry));
            }
        }
    }
    return list;
}

// Whether the solved figure has such a segment shorter than its point asks.
bool SegmentTooShort(CFModel& model, CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi) {
    for (const GivenSegmentLength& given : GivenSegmentLengths(model, constructions)) {
        SCGObject a = Registered(nbi, given.first), b = Registered(nbi, given.second);
        if (!a.get() || !b.get() || a->type() != kPointGeometryType || b->type() != kPointGeometryType ||
            !a->exists() || !b->exists())
            continue;
        const double length = FigureLength(b->as_point() - a->as_point());
        double least = given.least;
        if (!given.other_first.empty()) {
            SCGObject c = Registered(nbi, given.other_first), d = Registered(nbi, given.other_second);
            if (!c.get() || !d.get() || c->type() != kPointGeometryType || d->type() != kPointGeometryType ||
                !c->exists() || !d->exists())
                continue;
            least = FigureLength(d->as_point() - c->as_point());
        }
        if (length < least - 1e-8 * figure_unit()) return true;
    }
    return false;
}

// Where the engine places an end of such a segment, the rule that it be that long.
void AddSegmentLengthRules(CFModel& model, CFConstructionList& constructions, LocationEngine& engine,
                           CEStringIntMap& map) {
    for (const GivenSegmentLength& given : GivenSegmentLengths(model, constructions)) {
        const int i = EnginePoint(&engine, map, given.first), j = EnginePoint(&engine, map, given.second);
        if (i < 0 || j < 0 || i == j) continue;
        if (!given.other_first.empty()) {
            const int k = EnginePoint(&engine, map, given.other_first),
                      l = EnginePoint(&engine, map, given.other_second);
            if (k < 0 || l < 0 || k == l ||
                (!engine.PlacesItself(i) && !engine.PlacesItself(j) && !engine.PlacesItself(k) &&
                 !engine.PlacesItself(l)))
                continue;
            engine.AddRule(new SegmentLengthLocationRule({i, j, k, l}, 0.0));
            continue;
        }
        if (!engine.PlacesItself(i) && !engine.PlacesItself(j)) continue;
        engine.AddRule(new SegmentLengthLocationRule({i, j}, given.least));
    }
}

// Where the search places a point a meeting of a line and a circle, or of two circles, is drawn
// from, the rule that the two meet: each pair of curves once, in the order of the program. A
// placement that leaves them apart gives the plan no meeting to make, and the location rules,
// judged on points the solve did not place, draw no move that brings them together. Judged from
// the first phase that re-solves, where a circle's point stands at the radius the figure gives.
void AddMeetingRules(CFModel& model, CFConstructionList& constructions, LocationEngine& engine, CEStringIntMap& map) {
    std::set<std::pair<std::wstring, std::wstring>> met;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* meeting = dynamic_cast<CFConstructIntersection*>(element);
        if (!meeting || element->IsDisabled()) continue;
        std::wstring first = meeting->m_first, second = meeting->m_second;
        if (second < first) std::swap(first, second);
        if (!met.insert({first, second}).second) continue;
        CEString c1, x1, c2, x2;
        const bool first_circle = model.GeneratesCircle(meeting->m_first, c1, x1);
        const bool second_circle = model.GeneratesCircle(meeting->m_second, c2, x2);
        std::vector<CEString> names;
        if (first_circle && second_circle) {
            names = {c1, x1, c2, x2};
        } else if (first_circle || second_circle) {
            CEString a, b;
            if (!model.GeneratesSegment(first_circle ? meeting->m_second : meeting->m_first, a, b)) continue;
            names = first_circle ? std::vector<CEString>{a, b, c1, x1} : std::vector<CEString>{a, b, c2, x2};
        } else {
            continue;
        }
        std::vector<int> ix;
        bool placed = false;
        for (const CEString& name : names) {
            const int index = EnginePoint(&engine, map, name);
            if (index < 0) break;
            ix.push_back(index);
            placed = placed || engine.PlacesItself(index);
        }
        if (ix.size() != names.size() || !placed) continue;
        LocationRule* rule = first_circle && second_circle
                                 ? static_cast<LocationRule*>(new CirclesMeetLocationRule(std::move(ix)))
                                 : new LineMeetsCircleLocationRule(std::move(ix));
        rule->SetPhase(engine.plain_phases + 1);
        engine.AddRule(rule);
    }
}

} // namespace

// ---- the model's bridge operations ----

void CFModel::AddGeometryToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& map) {
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        element->AddToLocationEngine(nbi, engine, map);
}

std::vector<int> const* CFModel::PlacedIndicesOf(gobject const* point, GeometryEngineNameBasedInterface& nbi,
                                                 LocationEngine& engine, CEStringIntMap& map) {
    if (!m_placed_indices) {
        m_placed_indices.emplace();
        for (int d = 0; d < static_cast<int>(engine.objects.size()); ++d) {
            const CEString name = map.name(d);
            if (name.empty() || map.lookup(name) != d) continue;
            SCGObject object = Registered(nbi, name);
            if (object && object->type() == kTypePoint) (*m_placed_indices)[object.get()].push_back(d);
        }
    }
    const auto found = m_placed_indices->find(point);
    return found == m_placed_indices->end() ? nullptr : &found->second;
}

void CFModel::AddRulesToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                       CEStringIntMap& map) {
    if (!engine) return;
    // The rules of the program's location lines, and of the angles where there are such lines,
    // move whole groups of points; the rules the figure brings by itself move single points.
    auto move_groups = [engine](std::size_t from) {
        for (std::size_t r = from; r < engine->Rules().size(); ++r) engine->Rules()[r]->moves_groups = true;
    };
    const std::size_t before = engine->Rules().size();
    m_placed_indices.reset();
    m_location_constraints.addToLocationEngine(nbi, engine, map, this);
    const bool located = engine->Rules().size() > before;
    move_groups(before);
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        element->AddRulesToLocationEngine(*this, nbi, engine, map);
    m_placed_indices.reset();
    if (engine->segment_lengths) AddSegmentLengthRules(*this, m_constructions, *engine, map);
    if (located) {
        const std::size_t angles = engine->Rules().size();
        AddAngleSidesRules(m_constructions, nbi, *engine, map);
        move_groups(angles);
        AddMeetingRules(*this, m_constructions, *engine, map);
        engine->group = TiedGroups(*this, m_constructions, *engine, map);
        engine->SettleFollowedRules(before, angles);
        engine->circle_riders = CircleRiderList(m_constructions, nbi, *engine, map);
        engine->curve_riders = CurveRiderList(m_constructions, nbi, *engine, map);
        engine->line_pivots = LinePivotList(*this, m_constructions, *engine, map);
        engine->line_riders = LineRiderList(m_constructions, nbi, *engine, map);
        engine->segment_riders = SegmentRiderList(*this, m_constructions, *engine, map);
        engine->line_turns = LineTurnList(m_constructions, nbi, *engine, map);
    }
    engine->polygon_corners.clear();
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* polygon = dynamic_cast<CFConstructPolygon*>(element);
        if (!polygon || element->IsDisabled()) continue;
        std::vector<int> corners;
        for (const CEString& vertex : polygon->m_vertices)
            if (const int index = EnginePoint(engine, map, vertex); index >= 0) corners.push_back(index);
        if (corners.size() >= 2) engine->polygon_corners.push_back(std::move(corners));
    }
    engine->AddDistinctPointsRule();
}

std::vector<std::vector<CEString>> CFModel::LocationRuleNames(GeometryEngineNameBasedInterface& nbi) {
    LocationEngine engine;
    CEStringIntMap map;
    AddGeometryToLocationEngine(nbi, &engine, map);
    // As AddRulesToLocationEngine, without the rule that keeps every point apart from every other.
    m_location_constraints.addToLocationEngine(nbi, &engine, map, this);
    const std::size_t located = engine.Rules().size();
    m_placed_indices.reset();
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        element->AddRulesToLocationEngine(*this, nbi, &engine, map);
    m_placed_indices.reset();
    if (located > 0) {
        engine.group = TiedGroups(*this, m_constructions, engine, map);
        engine.SettleFollowedRules(0, engine.Rules().size());
    }
    std::vector<std::vector<CEString>> groups;
    for (const auto& rule : engine.Rules()) {
        std::vector<CEString> names;
        for (int index : rule->Indexes()) {
            CEString name = map.name(index);
            if (!name.empty()) names.push_back(std::move(name));
        }
        if (names.size() > 1) groups.push_back(std::move(names));
    }
    return groups;
}

void CFModel::UpdateGeometryFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                               CEStringIntMap& map) {
    if (const std::vector<CFConstruction*>* listed = ActiveElements(engine)) {
        for (CFConstruction* element : *listed) element->UpdateFromLocationEngine(nbi, engine, map);
        return;
    }
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        element->UpdateFromLocationEngine(nbi, engine, map);
}

void CFModel::UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map) {
    if (const std::vector<CFConstruction*>* listed = ActiveElements(engine)) {
        for (CFConstruction* element : *listed) element->UpdateLocationEngine(nbi, engine, map);
    } else {
        for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
            element->UpdateLocationEngine(nbi, engine, map);
    }
    if (engine) {
        for (auto const& [name, index] : engine->followed) {
            if (index < 0 || index >= static_cast<int>(engine->objects.size()) || !engine->InActivePart(index))
                continue;
            if (engine->objects[index].kind() != 8) {
                engine->objects[index].set_point(GetCoordinates(nbi, name));
                continue;
            }
            SCGObject line = Registered(nbi, name);
            if (line.get() && line->type() == kLineGeometryType && line->exists())
                engine->objects[index].set_line(line->as_line());
        }
        engine->OnChangedGeometry();
    }
}

namespace {

void RestartAtOfferedMeetings(CFConstructionList& constructions, GeometryEngine& geometry,
                              const constraint_engine::placement& before);

// Each other meeting, of the listed elements or of the whole program, that the solve brought onto
// the meeting it is to be told from is put at the other one; whether any was.
bool SeparateOtherMeetings(CFConstructionList& constructions, const std::vector<CFConstruction*>* listed,
                           GeometryEngineNameBasedInterface& nbi) {
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element)) other->m_offered = false;
    bool moved = false;
    auto separate = [&](CFConstruction* element) {
        auto* other = dynamic_cast<CFConstructOtherIntersection*>(element);
        if (other && !element->IsDisabled() && other->RestoreSketch(nbi)) moved = true;
    };
    if (listed) {
        for (CFConstruction* element : *listed) separate(element);
    } else {
        for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) separate(element);
    }
    return moved;
}

} // namespace

void CFModel::ResolveForLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                       CEStringIntMap& map, std::int32_t level) {
    const std::vector<CFConstruction*>* listed = ActiveElements(engine);
    CountLayoutWork(kLayoutStepsPerRebuiltElement *
                    static_cast<uint64_t>(listed ? listed->size() : static_cast<std::size_t>(m_constructions.Count())));
    UpdateGeometryFromLocationEngine(nbi, engine, map);
    if (GeometryEngine* geometry = nbi.GetGeometryEngine()) CFModelFitter::ClearEngine(*geometry);
    if (listed) {
        // One part is searched: its elements alone are built, as they would be alone, with the
        // values the program gives them.
        nbi.SetDegreeMode(m_degrees);
        if (!m_value_locations_placed) {
            GiveProgramValues(nbi);
        } else {
            nbi.ForgetGivenVariableValues();
            std::set<CEString> given;
            for (CFConstruction* element : *listed) {
                auto* value = dynamic_cast<CFConstructVariableValue*>(element);
                if (!value || element->IsDisabled() || !given.insert(element->NameField()).second) continue;
                nbi.GiveVariableValue(element->NameField(), value->m_value, value->m_range_given, value->m_low,
                                      value->m_high);
            }
        }
        for (CFConstruction* element : engine->part_built[static_cast<std::size_t>(engine->active_part)])
            if (!element->IsDisabled()) element->AddToModelPhase(nbi, level);
        HoldGivenValues(nbi);
        engine->resolved_part = true;
    } else {
        CreateNameBasedModelPhase(nbi, level);
    }
    if (engine) {
        engine->resolved_level = level;
        ++engine->resolve_steps;
    }
    nbi.NumericalResolveConstraints();
    // The solve reads each branch (the side of a line, which meeting of a line and a circle) from
    // where the point stands against its inputs as they stood before it: in a model built afresh
    // the lines and circles the construction derives stand where nothing put them. Solved once,
    // they stand where the placement puts them, and the placement's own points, set back, give
    // their branches against them.
    UpdateGeometryFromLocationEngine(nbi, engine, map);
    GeometryEngine* solved = nbi.GetGeometryEngine();
    const constraint_engine::placement before =
        solved ? solved->ConstraintEngine().save_placement() : constraint_engine::placement();
    nbi.NumericalResolveConstraints();
    // As the figure is built once the placement is found: an other meeting the solve brought onto
    // the meeting it is to be told from starts again from the other one the solved curves offer,
    // so that the rules judge the figure that will be drawn.
    if (solved && SeparateOtherMeetings(m_constructions, listed, nbi)) {
        RestartAtOfferedMeetings(m_constructions, *solved, before);
        nbi.NumericalResolveConstraints();
    }
    // A part is built afresh at the placement, each value that reads the figure measured where
    // the placement put it, and the solve then moves what it reads; the whole model, built again
    // at the figure the search leaves, reads it there. The part settles where its values are
    // their own measures, so that both solve with the same values and the rules judge the
    // figure the whole model makes.
    if (listed && solved) solved->SettleReadValues();
    UpdateLocationEngine(nbi, engine, map);
    if (engine) {
        GeometryEngine* geometry = nbi.GetGeometryEngine();
        engine->unmade = geometry ? UnmadeObjects(*geometry, *engine) : 0;
    }
}

// ---- sketch state and feasibility ----

std::int32_t CFModel::CountUnconstructible(GeometryEngineNameBasedInterface& nbi) {
    std::int32_t count = 0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        count += element->CountUnconstructible(nbi);
    return count;
}

bool CFModel::isFeasible(GeometryEngineNameBasedInterface& nbi) {
    const bool located = m_location_constraints.isFeasible(nbi);
    const bool constructible = CountUnconstructible(nbi) == 0;
    return located && constructible;
}

bool CFModel::LocationsHold(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const std::vector<CFLocationConstraint*> all = m_location_constraints.All();
    if (!engine || all.empty()) return true;
    const FigureScale scale = MeasureFigure(*engine);
    for (CFLocationConstraint* location : all) {
        if (!location->HoldsOnFigure(nbi, scale)) return false;
    }
    return true;
}

bool CFModel::LinesHold(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    constraint_engine& graph = engine->ConstraintEngine();
    if (graph.missing_outputs() != 0 || graph.held_met_by_doubling()) return false;
    return LinesUnmet(nbi, FigureTolerance(m_constructions, *engine), nullptr) == 0;
}

std::set<std::wstring> CFModel::SketchedObjects() {
    std::set<std::wstring> sketched;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsSketched()) sketched.insert(static_cast<const std::wstring&>(element->Name()));
    }
    return sketched;
}

void CFModel::SetAllowConcavityFlags() {
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        element->SetAllowConcavityFlags(m_location_constraints);
}

bool CFModel::HavePoint(const CEString& name, s_point& point) {
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->haveLocation(name, point)) return true;
    }
    return false;
}

s_point CFModel::GetCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    SCGObject object = Registered(nbi, name);
    if (!object.get() || object->type() != kPointGeometryType) return derived::Point(0.0, 0.0);
    return object->as_point();
}

void CFModel::SetCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name, double x, double y) {
    SCGObject object = Registered(nbi, name);
    if (object.get() && object->type() == kPointGeometryType) SetEnginePoint(object, derived::Point(x, y));
}

bool CFModel::EndPointOfSegment(const SCGObject& point, const SCGObject& segment) {
    auto* s = dynamic_cast<gsegment*>(segment.get());
    if (!s || !point.get()) return false;
    gobject* p = point.get();
    return p == s->point1() || p == s->point2();
}

bool CFModel::PointIncidentToSegment(const SCGObject& point, const SCGObject& segment) {
    if (!point.get() || !segment.get()) return false;
    return point->is_incident_to(segment.get());
}

std::vector<CEString> CFModel::RatedNames() const {
    std::vector<CEString> names = m_inputs;
    names.insert(names.end(), m_outputs.begin(), m_outputs.end());
    return names;
}

std::vector<s_point> CFModel::ElementPoints(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names) {
    std::vector<s_point> points;
    for (const CEString& name : names) {
        SCGObject object = Registered(nbi, name);
        if (object.get() && object->type() == kPointGeometryType) points.push_back(object->as_point());
    }
    return points;
}

double CFModel::PointBoundsRadius(GeometryEngineNameBasedInterface& nbi) {
    const std::vector<s_point> points = ElementPoints(nbi, RatedNames());
    if (points.size() < 2) return 0.0;
    double min_x = points[0].x.AsDouble(), max_x = min_x, min_y = points[0].y.AsDouble(), max_y = min_y;
    for (const s_point& p : points) {
        min_x = std::min(min_x, p.x.AsDouble());
        max_x = std::max(max_x, p.x.AsDouble());
        min_y = std::min(min_y, p.y.AsDouble());
        max_y = std::max(max_y, p.y.AsDouble());
    }
    return 0.5 * std::max(max_x - min_x, max_y - min_y);
}

double CFModel::NeighbourhoodReach(GeometryEngineNameBasedInterface& nbi) {
    constexpr double kEvery = std::numeric_limits<double>::infinity();
    const std::vector<s_point> points = ElementPoints(nbi, RatedNames());
    if (points.size() < s_reach_elements) return kEvery;
    double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
    std::size_t count = 0;
    for (const s_point& p : points) {
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (count++ == 0) {
            min_x = max_x = x;
            min_y = max_y = y;
            continue;
        }
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    if (count < s_reach_elements) return kEvery;
    const double width = max_x - min_x, height = max_y - min_y, n = static_cast<double>(count);
    const double spacing = std::max(std::sqrt(width * height / n), std::max(width, height) / n);
    const double reach = kReachSpacings * spacing;
    // Beyond kZeroWidths of the widest point term's width every term is 0 already.
    if (!(reach > 0.0) || !std::isfinite(reach) || reach >= CFRatedNeighbours::kZeroWidths * m_preferred_separation)
        return kEvery;
    return reach;
}

namespace {

// The least sine of a placed triangle's angles whose circle touching its sides takes the points
// on it: some 10 degrees.
constexpr double kLeastSeatedSine = 0.17;

// Whether the program draws a circle touching a triangle's sides.
bool HasTritangentCircle(CFConstructionList& constructions) {
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        if (dynamic_cast<CFConstructTritangentCircle*>(element) && !element->IsDisabled()) return true;
    return false;
}

// The free points the program puts on a circle touching a triangle's sides. The placement puts
// them anywhere, and the solve then draws the circle through each from the triangle's sides, on
// whichever of the four circles touching them passes there: each is put at the place nearest it
// on the circle the placed triangle has, where no location line the placement met is then broken.
// Whether the placement has such a circle on a triangle it places.
bool SeatTritangentRiders(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi,
                          LocationEngine& engine, CEStringIntMap& map) {
    bool seated = false;
    const std::set<std::wstring> free_points = SearchedFreePoints(constructions);
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* circle = dynamic_cast<CFConstructTritangentCircle*>(element);
        if (!circle || element->IsDisabled() || circle->m_circle.empty()) continue;
        const int a = EnginePoint(&engine, map, circle->m_a), b = EnginePoint(&engine, map, circle->m_b),
                  c = EnginePoint(&engine, map, circle->m_c);
        if (a < 0 || b < 0 || c < 0) continue;
        // The points of a triangle placed nearly flat stay where they are: on its circle they would
        // hold the figure to that shape, where the solve from a point elsewhere redraws the
        // triangle. Its circle is sketched all the same.
        const s_point corners[3] = {engine.objects[a].as_point(), engine.objects[b].as_point(),
                                    engine.objects[c].as_point()};
        bool flat = false;
        for (int k = 0; k < 3; ++k) {
            const s_vector u = corners[(k + 1) % 3] - corners[k], v = corners[(k + 2) % 3] - corners[k];
            const double lengths = FigureLength(u) * FigureLength(v);
            flat = flat || !(std::fabs((u ^ v).AsDouble()) > kLeastSeatedSine * lengths);
        }
        s_point centre, touch;
        if (!circle->DrawnFrom(corners[0], corners[1], corners[2], centre, touch)) continue;
        const double radius = FigureLength(touch - centre);
        if (!(radius > LocationEngine::CloseLength()) || !std::isfinite(radius)) continue;
        seated = true;
        for (int d = 0; d < static_cast<int>(engine.objects.size()) && !flat; ++d) {
            if (d == a || d == b || d == c || engine.objects[d].kind() != 7 || !engine.PlacesItself(d)) continue;
            const CEString name = map.name(d);
            if (name.empty() || map.lookup(name) != d || !free_points.count(static_cast<const std::wstring&>(name)) ||
                !nbi.IsIncident(name, circle->m_circle))
                continue;
            const s_point was = engine.objects[d].as_point();
            const s_vector away = was - centre;
            const double length = FigureLength(away);
            const s_point on = length > LocationEngine::CloseLength() ? centre + SCReal(radius / length) * away
                                                                      : centre + s_vector(SCReal(radius), SCReal(0.0));
            const bool broken = engine.HasViolatedRule();
            engine.objects[d].set_point(on);
            engine.OnChangedGeometry();
            if (!broken && engine.HasViolatedRule()) {
                engine.objects[d].set_point(was);
                engine.OnChangedGeometry();
            }
        }
    }
    return seated;
}

// The circle touching a triangle's sides, its centre and its contact sketched where the triangle
// as placed draws them, so that the solve starts from the circle the word names, of the size the
// triangle gives it.
void SketchTritangentCircles(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi) {
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* circle = dynamic_cast<CFConstructTritangentCircle*>(element);
        if (!circle || element->IsDisabled()) continue;
        SCGObject a = Registered(nbi, circle->m_a), b = Registered(nbi, circle->m_b), c = Registered(nbi, circle->m_c);
        SCGObject centre = Registered(nbi, circle->m_centre), touching = Registered(nbi, circle->m_touching);
        auto* drawn = dynamic_cast<gbasic_geomobj*>(Registered(nbi, circle->m_circle).get());
        if (!a || !b || !c || !centre || !touching || !drawn || drawn->actual_type() != kTypeCircle) continue;
        s_point at, foot;
        if (!circle->DrawnFrom(a->as_point(), b->as_point(), c->as_point(), at, foot)) continue;
        SetEnginePoint(centre, at);
        SetEnginePoint(touching, foot);
        drawn->value().set_circle(s_circle(at, (foot - at).length()));
    }
}

// What the program asks of a triangle's corners and sides beside its circle: the lengths of
// sides, the angles at corners, the directions and slopes of sides (as unit vectors; a slope
// holds either way), and pairs of sides at right angles or of equal length. Corners are 0 (A),
// 1 (B) and 2 (C); a side is the pair of its ends, in the order it runs in for a direction.
struct TriangleAsks {
    struct Length {
        int p, q;
        double value;
    };
    struct Angle {
        int vertex, first, third;
        double value;
        // The engine's angle, which reads the turn from one side to the other in the sense the
        // corners had when it was made.
        gangle* held;
    };
    struct Run {
        int p, q;
        double x, y;
        bool either_way;
    };
    struct Pair {
        int p, q, s, t;
    };
    std::vector<Length> lengths;
    std::vector<Angle> angles;
    std::vector<Run> runs;
    std::vector<Pair> right_angles, equal_sides;
    // The lines that ask them.
    std::vector<CFConstruction*> lines;
    bool empty() const {
        return lengths.empty() && angles.empty() && runs.empty() && right_angles.empty() && equal_sides.empty();
    }
};

// What the enabled lines ask of the corners and sides of the circle's triangle.
TriangleAsks ReadTriangleAsks(CFModel& model, CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi,
                              const CFConstructTritangentCircle& tritangent) {
    TriangleAsks asks;
    const CEString* corners[3] = {&tritangent.m_a, &tritangent.m_b, &tritangent.m_c};
    auto corner = [&](const CEString& name) {
        for (int k = 0; k < 3; ++k)
            if (name == *corners[k]) return k;
        return -1;
    };
    // A side named by its ends, both corners of the triangle.
    auto side = [&](const CEString& name, int& p, int& q) {
        CEString first, second;
        if (!CFIsValidSegmentNameFormat(name, first, second)) return false;
        p = corner(first), q = corner(second);
        return p >= 0 && q >= 0 && p != q;
    };
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        double value = 0.0;
        int p = -1, q = -1, s = -1, t = -1;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            p = corner(distance->m_first), q = corner(distance->m_second);
            if (p >= 0 && q >= 0 && p != q && model.isGivenNumber(distance->m_value, value) && value > 0.0 &&
                std::isfinite(value))
                asks.lengths.push_back({p, q, value}), asks.lines.push_back(element);
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
            const int v = corner(angle->m_vertex), a = corner(angle->m_first), c = corner(angle->m_third);
            auto* held = dynamic_cast<gangle*>(Registered(nbi, angle->NameField()).get());
            if (v < 0 || a < 0 || c < 0 || v == a || v == c || a == c || !held) continue;
            value = ArmAngleAsked(held->value().AsDouble(), angle->m_quadrant);
            if (std::isfinite(value)) asks.angles.push_back({v, a, c, value, held}), asks.lines.push_back(element);
        } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
            auto* held = dynamic_cast<gdirection*>(Registered(nbi, direction->NameField()).get());
            if (!held || !side(direction->m_line, p, q)) continue;
            // A side runs from the end whose name sorts first, whichever way the line wrote it.
            if (static_cast<const std::wstring&>(*corners[q]) < static_cast<const std::wstring&>(*corners[p]))
                std::swap(p, q);
            const s_vector u = held->direction();
            const double length = FigureLength(u);
            if (length > 0.0 && std::isfinite(length))
                asks.runs.push_back({p, q, u.x.AsDouble() / length, u.y.AsDouble() / length, false}),
                    asks.lines.push_back(element);
        } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) {
            if (!side(slope->m_line, p, q) || !model.isGivenNumber(slope->m_value, value) || !std::isfinite(value))
                continue;
            const double length = std::hypot(1.0, value);
            asks.runs.push_back({p, q, 1.0 / length, value / length, true}), asks.lines.push_back(element);
        } else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element)) {
            if (side(perpendicular->m_first, p, q) && side(perpendicular->m_second, s, t))
                asks.right_angles.push_back({p, q, s, t}), asks.lines.push_back(element);
        } else if (auto* congruent = dynamic_cast<CFConstrainCongruent*>(element)) {
            if (side(congruent->m_first, p, q) && side(congruent->m_second, s, t))
                asks.equal_sides.push_back({p, q, s, t}), asks.lines.push_back(element);
        }
    }
    return asks;
}

// A triangle about a circle of radius r at the origin, in the frame of the contact with BC: the
// contact at (r, 0), the triangle's angles at A, B and C given by two free numbers (a share of
// the half turn each, the one at C the rest). The corners lie where the tangents meet: BC is the
// tangent at the contact; AB and AC touch at the angles p behind it and q ahead of it, which are
// the angles at B and C for the escribed circle and their supplements for the inscribed one.
void TriangleInContactFrame(bool incircle, double r, double u, double v, s_point corners[3]) {
    const double ea = std::exp(u), eb = std::exp(v), sum = ea + eb + 1.0;
    const double beta = M_PI * eb / sum, gamma = M_PI / sum;
    const double p = incircle ? M_PI - beta : beta, q = incircle ? M_PI - gamma : gamma;
    auto meet = [r](double first, double second) {
        const double d = r / std::cos(0.5 * (second - first)), middle = 0.5 * (first + second);
        return s_point(SCReal(d * std::cos(middle)), SCReal(d * std::sin(middle)));
    };
    corners[0] = incircle ? meet(q, 2.0 * M_PI - p) : meet(-p, q);
    corners[1] = meet(-p, 0.0);
    corners[2] = meet(0.0, q);
}

// How far a triangle's corners miss what the program asks of them, each ask its own share: a
// length by its ratio, an angle, a run or a right angle by its sine or turn; 0 where every ask holds.
double TriangleMiss(const TriangleAsks& asks, const double x[3], const double y[3]) {
    double miss = 0.0;
    auto side = [&](int p, int q, double& dx, double& dy) {
        dx = x[q] - x[p], dy = y[q] - y[p];
        return std::hypot(dx, dy);
    };
    double dx = 0.0, dy = 0.0, ex = 0.0, ey = 0.0;
    for (const auto& length : asks.lengths) {
        const double l = side(length.p, length.q, dx, dy);
        const double ratio = std::log(std::max(l, 1e-300) / length.value);
        miss += ratio * ratio;
    }
    for (const auto& angle : asks.angles) {
        const double l = side(angle.vertex, angle.first, dx, dy), m = side(angle.vertex, angle.third, ex, ey);
        if (!(l > 0.0) || !(m > 0.0)) return std::numeric_limits<double>::infinity();
        const double off = std::atan2(std::fabs(dx * ey - dy * ex), dx * ex + dy * ey) - angle.value;
        miss += off * off;
    }
    for (const auto& run : asks.runs) {
        const double l = side(run.p, run.q, dx, dy);
        if (!(l > 0.0)) return std::numeric_limits<double>::infinity();
        const double sine = (dx * run.y - dy * run.x) / l, cosine = (dx * run.x + dy * run.y) / l;
        // A direction turned round misses by the whole of it.
        const double off = run.either_way ? sine : std::atan2(sine, cosine);
        miss += off * off;
    }
    for (const auto& pair : asks.right_angles) {
        const double l = side(pair.p, pair.q, dx, dy), m = side(pair.s, pair.t, ex, ey);
        if (!(l > 0.0) || !(m > 0.0)) return std::numeric_limits<double>::infinity();
        const double cosine = (dx * ex + dy * ey) / (l * m);
        miss += cosine * cosine;
    }
    for (const auto& pair : asks.equal_sides) {
        const double l = side(pair.p, pair.q, dx, dy), m = side(pair.s, pair.t, ex, ey);
        const double ratio = std::log(std::max(l, 1e-300) / std::max(m, 1e-300));
        miss += ratio * ratio;
    }
    return miss;
}

// The least of f over the first n (1 to 3) of three numbers by the simplex of Nelder and Mead
// from a start, each first step of the given size; the start is moved to the least found.
using Triple = std::array<double, 3>;
template <typename F>
double LeastFrom(F const& f, std::size_t n, Triple& start, double step, int evaluations) {
    std::array<Triple, 4> simplex;
    std::array<double, 4> values{};
    for (std::size_t i = 0; i <= n; ++i) {
        simplex[i] = start;
        if (i > 0) simplex[i][i - 1] += step;
        values[i] = f(simplex[i]);
    }
    int used = static_cast<int>(n + 1);
    std::array<std::size_t, 4> order{0, 1, 2, 3};
    while (used < evaluations) {
        std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n + 1),
                         [&](std::size_t i, std::size_t j) { return values[i] < values[j]; });
        const std::size_t best = order[0], worst = order[n], next = order[n - 1];
        if (!(values[worst] - values[best] > 1e-24)) break;
        Triple centre = start;
        for (std::size_t k = 0; k < n; ++k) centre[k] = 0.0;
        for (std::size_t i = 0; i <= n; ++i)
            if (i != worst)
                for (std::size_t k = 0; k < n; ++k) centre[k] += simplex[i][k] / static_cast<double>(n);
        auto along = [&](double t) {
            Triple point = centre;
            for (std::size_t k = 0; k < n; ++k) point[k] = centre[k] + t * (simplex[worst][k] - centre[k]);
            return point;
        };
        const Triple reflected = along(-1.0);
        const double fr = f(reflected);
        ++used;
        if (fr < values[best]) {
            const Triple expanded = along(-2.0);
            const double fe = f(expanded);
            ++used;
            simplex[worst] = fe < fr ? expanded : reflected;
            values[worst] = std::min(fe, fr);
        } else if (fr < values[next]) {
            simplex[worst] = reflected, values[worst] = fr;
        } else {
            const Triple contracted = along(fr < values[worst] ? -0.5 : 0.5);
            const double fc = f(contracted);
            ++used;
            if (fc < std::min(fr, values[worst])) {
                simplex[worst] = contracted, values[worst] = fc;
            } else {
                for (std::size_t i = 0; i <= n; ++i) {
                    if (i == best) continue;
                    for (std::size_t k = 0; k < n; ++k) simplex[i][k] = 0.5 * (simplex[i][k] + simplex[best][k]);
                    values[i] = f(simplex[i]);
                    ++used;
                }
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i <= n; ++i)
        if (values[i] < values[best]) best = i;
    start = simplex[best];
    return values[best];
}

// The least of f near a start the simplex ended at, by Newton's steps on its differences: the
// simplex stops where the rounding of f hides its slope, which along a shallow valley (the lean
// alone holding a shape the asks leave free) is the square root of the rounding away from the
// least, and a copy of the figure at another size rounds its way to another shape. A step that
// leaves the neighbourhood, or a curvature that is no minimum's, ends it.
template <typename F>
void PolishLeast(F const& f, std::size_t n, Triple& w) {
    // The slope read across wide steps (four of them, so that the stiff direction's higher
    // terms stay small), its rounding small beside the valley's; the curvature across narrow ones.
    constexpr double wide = 1e-2, narrow = 1e-4;
    for (int round = 0; round < 8; ++round) {
        const double f0 = f(w);
        double g[3] = {0, 0, 0}, m[3][3] = {};
        auto at = [&](std::size_t i, double a, std::size_t j, double b) {
            Triple p = w;
            p[i] += a;
            p[j] += b;
            return f(p);
        };
        for (std::size_t i = 0; i < n; ++i) {
            const double h = wide, k = narrow;
            g[i] =
                (8 * (at(i, h, i, 0.0) - at(i, -h, i, 0.0)) - at(i, 2 * h, i, 0.0) + at(i, -2 * h, i, 0.0)) / (12 * h);
            m[i][i] = (at(i, k, i, 0.0) - 2 * f0 + at(i, -k, i, 0.0)) / (k * k);
            for (std::size_t j = 0; j < i; ++j)
                m[i][j] = m[j][i] =
                    (at(i, k, j, k) - at(i, k, j, -k) - at(i, -k, j, k) + at(i, -k, j, -k)) / (4 * k * k);
        }
        // Cholesky's factors: a curvature that is not positive is no minimum's.
        double l[3][3] = {}, step[3] = {0, 0, 0};
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j <= i; ++j) {
                double sum = m[i][j];
                for (std::size_t q = 0; q < j; ++q) sum -= l[i][q] * l[j][q];
                if (i == j) {
                    if (!(sum > 0.0) || !std::isfinite(sum)) return;
                    l[i][i] = std::sqrt(sum);
                } else {
                    l[i][j] = sum / l[j][j];
                }
            }
        for (std::size_t i = 0; i < n; ++i) {
            double sum = -g[i];
            for (std::size_t q = 0; q < i; ++q) sum -= l[i][q] * step[q];
            step[i] = sum / l[i][i];
        }
        double largest = 0.0;
        for (std::size_t i = n; i-- > 0;) {
            double sum = step[i];
            for (std::size_t q = i + 1; q < n; ++q) sum -= l[q][i] * step[q];
            step[i] = sum / l[i][i];
            largest = std::max(largest, std::fabs(step[i]));
        }
        if (!(largest <= 0.1)) return;
        Triple next = w;
        for (std::size_t i = 0; i < n; ++i) next[i] += step[i];
        if (!std::isfinite(f(next))) return;
        w = next;
        if (largest < 1e-15) return;
    }
}

// How much the shape sketched leans towards the equilateral one, beside the asks' misses; the
// widest of the two numbers of a shape (an angle of some e^-12 of a half turn); the most a
// sketched shape may miss the asks by, the sum of their squares.
constexpr double kShapeLean = 1e-6;
constexpr double kWidestShape = 12.0;
constexpr double kLeastMiss = 1e-8;
constexpr double kMetOutright = 1e-20;

// Where the corners of a triangle about a circle are sketched from: the contact with BC as
// solved, the corner A as solved, or neither (the triangle turned about the circle too).
enum class TriangleSketch { from_contact, from_corner, turned };

// The corners of a triangle about the circle as solved (centre o, radius r) that meet what the
// program asks of them as nearly as the shapes let, in the sense of turn wanted: the contact
// kept where it was solved (from_contact), the corner A kept near where it was solved
// (from_corner), or the triangle free to turn about the circle. False when no shape is finite.
bool ShapeTriangleAbout(const TriangleAsks& asks, bool incircle, s_point const& o, double r, double contact_angle,
                        s_point const& corner, double turn, TriangleSketch from, s_point out[3]) {
    const double ox = o.x.AsDouble(), oy = o.y.AsDouble();
    const double ax = corner.x.AsDouble() - ox, ay = corner.y.AsDouble() - oy;
    // The corners for the numbers (u, v, the contact's angle), in the sense of turn wanted, about
    // a centre (cx, cy); the misses read them about the origin, where a circle far out leaves
    // their differences all their digits.
    auto place = [&](const Triple& w, double x[3], double y[3], double cx, double cy) {
        s_point local[3];
        TriangleInContactFrame(incircle, r, w[0], w[1], local);
        const double c = std::cos(w[2]), s = std::sin(w[2]);
        // The frame's triangle turns clockwise for the escribed circle and counterclockwise for
        // the inscribed one; a mirror across the contact's radius turns it the other way.
        const double mirror = (incircle ? 1.0 : -1.0) * turn < 0.0 ? -1.0 : 1.0;
        for (int k = 0; k < 3; ++k) {
            const double lx = local[k].x.AsDouble(), ly = mirror * local[k].y.AsDouble();
            x[k] = cx + c * lx - s * ly;
            y[k] = cy + s * lx + c * ly;
        }
    };
    auto miss = [&](const Triple& w) {
        if (!(std::fabs(w[0]) <= kWidestShape) || !(std::fabs(w[1]) <= kWidestShape))
            return std::numeric_limits<double>::infinity();
        double x[3], y[3];
        place(w, x, y, 0.0, 0.0);
        // Of the shapes that meet the asks alike, the one nearest the equilateral triangle.
        double total = TriangleMiss(asks, x, y) + kShapeLean * (w[0] * w[0] + w[1] * w[1]);
        if (from == TriangleSketch::from_corner) {
            const double dx = (x[0] - ax) / r, dy = (y[0] - ay) / r;
            total += dx * dx + dy * dy;
        }
        return std::isfinite(total) ? total : std::numeric_limits<double>::infinity();
    };
    // Starts over the shapes and, where the triangle may turn, over the turns, the least kept;
    // from the contact the turn stays the contact's.
    const std::size_t free = from == TriangleSketch::from_contact ? 2 : 3;
    const double first_turn = from == TriangleSketch::from_corner ? std::atan2(ay, ax) : contact_angle;
    Triple best{0.0, 0.0, contact_angle};
    double least = std::numeric_limits<double>::infinity();
    for (double u : {-2.0, -1.0, 0.0, 1.0, 2.0})
        for (double v : {-2.0, -1.0, 0.0, 1.0, 2.0})
            for (int quarter = 0; quarter < (free == 2 ? 1 : 4); ++quarter) {
                Triple w{u, v, free == 2 ? contact_angle : first_turn + 0.5 * M_PI * quarter};
                const double value = LeastFrom(miss, free, w, 0.5, 400);
                if (value < least) least = value, best = w;
            }
    if (!std::isfinite(least)) return false;
    // The equilateral shape meeting every ask (least naught to the rounding) is the least itself.
    if (least > kMetOutright) PolishLeast(miss, free, best);
    double x[3], y[3];
    place(best, x, y, ox, oy);
    // A shape that misses the asks is no sketch of the figure: from a contact or a corner the
    // program does not fix, the turn about the circle may meet them.
    if (!(TriangleMiss(asks, x, y) < kLeastMiss)) return false;
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return false;
        out[k] = s_point(SCReal(x[k]), SCReal(y[k]));
    }
    return true;
}

// How far the engine's angles among the asks read from their values on the corners as they stand,
// each by the turn between; and the most a shape in the sense they read may be off by.
double HeldAnglesOff(const TriangleAsks& asks) {
    double off = 0.0;
    for (const auto& angle : asks.angles)
        off += std::fabs(std::remainder(
            angle.held->value().AsDouble() - angle.held->measured_angle_on_sides().AsDouble(), 2 * M_PI));
    return std::isfinite(off) ? off : std::numeric_limits<double>::infinity();
}
constexpr double kLeastSenseOff = 1e-3;

// The sides of a triangle whose corners were sketched, drawn through them and held as where they
// were: the plan may draw the corners from the sides (where they meet), and a side left where it
// was, or carried from there, gives back the corners of the triangle before. A side of an angle
// the program asks runs from the end it ran from when the angle was made, as the plan reads it
// when it turns one side from the other: the run before may have left it running the other way,
// and a side turned from it would then touch the circle from its other side.
void RefreshSides(GeometryEngineNameBasedInterface& nbi, const CFConstructTritangentCircle& tritangent,
                  const TriangleAsks* asks = nullptr) {
    for (const CEString* name : {&tritangent.m_side_ab, &tritangent.m_side_bc, &tritangent.m_side_ca})
        if (auto* side = dynamic_cast<gsegment*>(Registered(nbi, *name).get())) {
            for (std::size_t k = 0; asks && k < asks->angles.size(); ++k)
                if (gpoint* from = asks->angles[k].held->first_end_when_made(side)) {
                    if (side->point1() != from) side->reverse_direction();
                    break;
                }
            side->refresh_line_equation();
            side->previous_value() = side->value();
        }
}

// A circle touching a triangle's sides that the plan draws before the triangle (the circle fixed,
// the corners placed by tangents to it) is the circle the word names only where the corner the
// plan leaves free lies in the right region: for the inscribed circle more than a diameter from the
// contact's side, on the circle's side; for the escribed one, beyond that side. A corner sketched
// elsewhere gives the tangents of another of the four circles. The corners of each such circle the
// solved figure misses are sketched at a triangle about the circle as solved, in the triangle's
// own sense of turn. Where the program asks nothing of the triangle's sides and corners, it is
// isosceles: from its contact with BC, the equilateral one; from its corner A (a corner the
// program fixes), the one with its apex there. Where it asks lengths, angles, runs of sides,
// right angles or equal sides, the shape is the one about the circle that meets them most
// nearly, from the contact or the corner as solved, or turned about the circle. Whether any was
// sketched.
bool SketchTrianglesAboutTritangentCircles(CFModel& model, CFConstructionList& constructions,
                                           GeometryEngineNameBasedInterface& nbi,
                                           std::vector<CFConstruction*> const& unmet, TriangleSketch from) {
    bool sketched = false;
    const bool from_corner = from == TriangleSketch::from_corner;
    auto missed = [&](CFConstruction* line) { return std::find(unmet.begin(), unmet.end(), line) != unmet.end(); };
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* tritangent = dynamic_cast<CFConstructTritangentCircle*>(element);
        if (!tritangent || element->IsDisabled()) continue;
        // A circle the figure has, its triangle missing none of the lines that ask of it, stays.
        const TriangleAsks asks = ReadTriangleAsks(model, constructions, nbi, *tritangent);
        if (!missed(element) && std::none_of(asks.lines.begin(), asks.lines.end(), missed)) continue;
        SCGObject a = Registered(nbi, tritangent->m_a), b = Registered(nbi, tritangent->m_b),
                  c = Registered(nbi, tritangent->m_c), touching = Registered(nbi, tritangent->m_touching);
        SCGObject drawn = Registered(nbi, tritangent->m_circle);
        if (!a || !b || !c || !touching || !drawn || drawn->type() != kCircleGeometryType) continue;
        s_circle circle;
        const bool stand_in = !drawn->exists();
        if (!stand_in) {
            circle = drawn->as_circle();
        } else {
            // A solve that drew no circle at all (from a corner A outside the cone in which a
            // circle through the contact touches both arms) leaves none to sketch about: the
            // circle of the equilateral triangle with that contact and its corner A on the line
            // from the contact to A stands in for it, the shape and the turn sketched about it.
            if (!a->exists() || !touching->exists()) continue;
            const s_vector from_contact = a->as_point() - touching->as_point();
            const double reach = from_contact.length().AsDouble();
            if (!(reach > LocationEngine::CloseLength()) || !std::isfinite(reach)) continue;
            const double radius = tritangent->m_incircle ? reach / 3.0 : reach;
            const double toward = tritangent->m_incircle ? radius / reach : -radius / reach;
            circle = s_circle(touching->as_point() + SCReal(toward) * from_contact, SCReal(radius));
        }
        // The solve takes, of the circles through the contact that touch the arms, the one nearest
        // the circle as it stood: about a stand-in, that is the circle the sketched corners draw.
        auto draw_stand_in = [&]() {
            auto* value = dynamic_cast<gbasic_geomobj*>(drawn.get());
            SCGObject centre = Registered(nbi, tritangent->m_centre);
            s_point at, foot;
            if (!stand_in || !value || !centre ||
                !tritangent->DrawnFrom(a->as_point(), b->as_point(), c->as_point(), at, foot))
                return;
            SetEnginePoint(centre, at);
            value->value().set_circle(s_circle(at, (foot - at).length()));
        };
        const double r = circle.radius.AsDouble();
        if (!(r > 0.0) || !std::isfinite(r)) continue;
        // n runs from the centre to the contact with BC; d is A's distance from the centre.
        const s_vector to_contact = touching->as_point() - circle.centre, to_corner = a->as_point() - circle.centre;
        const s_vector& way = from_corner ? to_corner : to_contact;
        const double length = way.length().AsDouble();
        if (from != TriangleSketch::turned && (!(length > 1e-9 * r) || !std::isfinite(length))) continue;
        // The sense of turn of A, B, C as they stand; counterclockwise where they are flat.
        const s_vector ab = b->as_point() - a->as_point(), ac = c->as_point() - a->as_point();
        const double turn = (ab ^ ac).AsDouble() < 0.0 ? -1.0 : 1.0;
        if (!asks.empty()) {
            const double contact_angle = std::atan2(to_contact.y.AsDouble(), to_contact.x.AsDouble());
            // The plan draws one side of an angle from the other in the sense the engine reads
            // it, and the corners as they stand may have turned the other way since: a shape
            // whose arms meet the angle in the other sense is no start of that plan. The sense
            // of the corners comes first, the other where the engine's angles read it better.
            s_point corners[3];
            double least_off = std::numeric_limits<double>::infinity();
            for (const double sense : {turn, -turn}) {
                s_point shaped[3];
                if (!ShapeTriangleAbout(asks, tritangent->m_incircle, circle.centre, r,
                                        std::isfinite(contact_angle) ? contact_angle : 0.0, a->as_point(), sense, from,
                                        shaped))
                    continue;
                SetEnginePoint(a, shaped[0]);
                SetEnginePoint(b, shaped[1]);
                SetEnginePoint(c, shaped[2]);
                const double off = HeldAnglesOff(asks);
                if (!(off < least_off)) continue;
                least_off = off;
                std::copy(shaped, shaped + 3, corners);
                if (!(off > kLeastSenseOff)) break;
            }
            if (!std::isfinite(least_off)) continue;
            SetEnginePoint(a, corners[0]);
            SetEnginePoint(b, corners[1]);
            SetEnginePoint(c, corners[2]);
            RefreshSides(nbi, *tritangent, &asks);
            draw_stand_in();
            sketched = true;
            continue;
        }
        if (from == TriangleSketch::turned) continue;
        const double away = from_corner && tritangent->m_incircle ? -1.0 : 1.0;
        const s_vector n = SCReal(away / length) * way;
        const double d = from_corner && length > 1.5 * r ? length : 2.0 * r;
        const double side = tritangent->m_incircle ? 1.0 : -1.0;
        const s_vector along = SCReal(side * turn) * n.perpendicular();
        // The tangents from A meet BC, the tangent at the contact, half a width w from it.
        const s_point t = circle.centre + SCReal(r) * n;
        const s_point pa = circle.centre - SCReal(side * d) * n;
        const double w = (d + side * r) * r / std::sqrt(d * d - r * r);
        SetEnginePoint(a, pa);
        SetEnginePoint(b, t - SCReal(w) * along);
        SetEnginePoint(c, t + SCReal(w) * along);
        RefreshSides(nbi, *tritangent);
        draw_stand_in();
        sketched = true;
    }
    return sketched;
}

} // namespace

namespace {

// A meeting that the solve brought onto the point it is to be told from, and that was put at the
// other meeting the solved figure offers, leaves the objects solved from it where that solve put
// them: a circle through the two points had no radius, and the points on it gathered at its
// centre. The next solve starts from the placement before that one, the meeting moved.
void RestartAtOfferedMeetings(CFConstructionList& constructions, GeometryEngine& geometry,
                              const constraint_engine::placement& before) {
    std::vector<std::pair<gbasic_geomobj*, basic_geomobj>> moved;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* other = dynamic_cast<CFConstructOtherIntersection*>(element);
        if (!other || !other->m_offered || element->IsDisabled()) continue;
        auto* point = dynamic_cast<gbasic_geomobj*>(geometry.LookupObject(other->NameField()).get());
        if (point) moved.emplace_back(point, point->value());
    }
    if (moved.empty()) return;
    geometry.ConstraintEngine().restore_placement(before);
    for (auto& [point, value] : moved) point->value() = value;
}

// Whether the figure has no point for the other meeting, or has it where the meeting it is to be
// told from stands.
bool OtherMeetingLacking(CFConstructOtherIntersection& other, GeometryEngineNameBasedInterface& nbi, double tolerance) {
    SCGObject point = Registered(nbi, other.NameField());
    if (!point.get() || !point->exists()) return true;
    SCGObject known = Registered(nbi, other.m_excluded);
    if (!known.get() || !known->exists() || point->type() != kPointGeometryType || known->type() != kPointGeometryType)
        return false;
    return FigureLength(point->as_point() - known->as_point()) <= tolerance;
}

// The directions, over a half turn, in which a line through the pivot is scanned for the times
// it meets a curve; the curve's samples for the count.
constexpr int kTurnScan = 360;
constexpr int kTurnSamples = 1024;

// Where the curve's samples cross the line through the pivot in the direction angle, each place
// between the two samples on either side of it, in the share of their distances from the line.
std::vector<s_point> Crossings(std::vector<s_point> const& samples, s_point const& pivot, double angle) {
    const double nx = -std::sin(angle), ny = std::cos(angle);
    const double px = pivot.x.AsDouble(), py = pivot.y.AsDouble();
    std::vector<s_point> places;
    double last = std::nan("");
    s_point before;
    for (s_point const& p : samples) {
        const double side = nx * (p.x.AsDouble() - px) + ny * (p.y.AsDouble() - py);
        if (std::isfinite(last) && std::isfinite(side) &&
            ((last < 0.0 && side >= 0.0) || (last > 0.0 && side <= 0.0))) {
            const SCReal share(last / (last - side));
            places.push_back(s_point(before.x + share * (p.x - before.x), before.y + share * (p.y - before.y)));
        }
        if (side != 0.0) {
            last = side;
            before = p;
        }
    }
    return places;
}

// The direction angle, of those through the pivot in which the line crosses the curve twice or
// more, in the middle of the run of them nearest the angle the line has; NaN where no direction
// crosses it twice, or every one does.
double TurnMeetingTwice(std::vector<s_point> const& samples, s_point const& pivot, double angle) {
    std::vector<bool> twice(kTurnScan);
    int any = 0;
    for (int i = 0; i < kTurnScan; ++i) {
        twice[i] = Crossings(samples, pivot, M_PI * i / kTurnScan).size() >= 2;
        any += twice[i];
    }
    if (any == 0 || any == kTurnScan) return std::nan("");
    // A run starts after a direction that does not cross twice; the scan repeats after a half turn.
    double best = std::nan(""), nearest = std::numeric_limits<double>::infinity();
    for (int start = 0; start < kTurnScan; ++start) {
        if (!twice[start] || twice[(start + kTurnScan - 1) % kTurnScan]) continue;
        int length = 0;
        while (length < kTurnScan && twice[(start + length) % kTurnScan]) ++length;
        const double middle = M_PI * (start + 0.5 * (length - 1)) / kTurnScan;
        const double apart = std::fabs(std::remainder(middle - angle, M_PI));
        if (apart < nearest) {
            nearest = apart;
            best = middle;
        }
    }
    return best;
}

// A second meeting of a line and a graph, a parametric or a polar curve that the figure lacks,
// where the line runs through a point in a direction the solve keeps from its sketch: the sketch
// met the curve once, and nothing turns the line. The line is turned about the point to the
// directions that meet the curve twice, nearest its own. True when a line was turned.
bool TurnLinesToMeetCurvesTwice(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi,
                                double tolerance) {
    bool turned = false;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* other = dynamic_cast<CFConstructOtherIntersection*>(element);
        if (!other || element->IsDisabled()) continue;
        if (!OtherMeetingLacking(*other, nbi, tolerance)) continue;
        SCGObject first = Registered(nbi, other->m_first), second = Registered(nbi, other->m_second);
        if (!first.get() || !second.get()) continue;
        if (first->type() != kLineGeometryType) std::swap(first, second);
        const int kind = second->actual_type();
        auto* line = dynamic_cast<gbasic_geomobj*>(first.get());
        if (!line || first->type() != kLineGeometryType || !first->exists() || !second->exists() ||
            (kind != kTypeFunction && kind != kTypePolarFunction && kind != kTypeParametricCurve &&
             kind != kTypeDraggableParametricCurve))
            continue;
        const CEString line_name = first == Registered(nbi, other->m_first) ? other->m_first : other->m_second;
        // The one point the program puts the line through, as the figure has it.
        std::vector<s_point> through;
        for (CFConstructionList::Walk lines(constructions); CFConstruction* on = lines.next();) {
            auto* incident = dynamic_cast<CFConstrainIncident*>(on);
            if (!incident || on->IsDisabled()) continue;
            const CEString& at = incident->m_first == line_name ? incident->m_second : incident->m_first;
            if (incident->m_first != line_name && incident->m_second != line_name) continue;
            SCGObject pivot = Registered(nbi, at);
            if (pivot.get() && pivot->type() == kPointGeometryType && pivot->exists())
                through.push_back(pivot->as_point());
        }
        if (through.size() != 1) continue;
        const s_point pivot = through.front();
        const s_line now = first->as_line();
        const double px = pivot.x.AsDouble(), py = pivot.y.AsDouble();
        const double reach = 4.0 * (figure_unit() + std::max(std::fabs(px), std::fabs(py)));
        const std::vector<s_point> samples = CurveSamples(second.get(), reach, kTurnSamples);
        const double angle = std::atan2(now.normal.x.AsDouble(), -now.normal.y.AsDouble());
        const double to = TurnMeetingTwice(samples, pivot, angle);
        if (!std::isfinite(to) || !std::isfinite(angle)) continue;
        const SCReal a(-std::sin(to)), b(std::cos(to));
        line->value().set_line(s_line(a, b, -(a * pivot.x + b * pivot.y)));
        // The meetings start at the turned line's places on the curve: the known one at the place
        // nearest where it stood, the other at the nearest of the rest. A line drawn through the
        // known meeting turns with it.
        std::vector<s_point> places = Crossings(samples, pivot, to);
        CFConstructIntersection* known = nullptr;
        for (CFConstructionList::Walk named(constructions); CFConstruction* at = named.next();)
            if (auto* meeting = dynamic_cast<CFConstructIntersection*>(at);
                meeting && !at->IsDisabled() && at->NameField() == other->m_excluded)
                known = meeting;
        SCGObject known_point = Registered(nbi, other->m_excluded);
        auto* known_value = dynamic_cast<gbasic_geomobj*>(known_point.get());
        auto nearest = [&places](s_point const& from) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < places.size(); ++i)
                if (FigureLength(places[i] - from) < FigureLength(places[best] - from)) best = i;
            const s_point place = places[best];
            places.erase(places.begin() + static_cast<std::ptrdiff_t>(best));
            return place;
        };
        const s_point stood = known_point.get() && known_point->exists() ? known_point->as_point() : pivot;
        const s_point first_place = nearest(stood), second_place = nearest(first_place);
        if (known_value && known_value->type() == kPointGeometryType) known_value->value().set_point(first_place);
        if (known) known->m_sketch = first_place;
        if (auto* meeting = dynamic_cast<gbasic_geomobj*>(Registered(nbi, other->NameField()).get()))
            meeting->value().set_point(second_place);
        other->m_sketch = second_place;
        turned = true;
    }
    return turned;
}

// Whether the figure lacks a point a line names as the other meeting of two objects.
bool OtherMeetingMissing(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi, double tolerance) {
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        auto* other = dynamic_cast<CFConstructOtherIntersection*>(element);
        if (other && !element->IsDisabled() && OtherMeetingLacking(*other, nbi, tolerance)) return true;
    }
    return false;
}

// The most sides of three points, and the most points' other places, that the placement search
// tries turned.
constexpr std::size_t kMostTurnedSideSearches = 4;

// Whether two rules ask the same turn of the same three points: a rotation of the points asks
// the same sense, a swap of two the other.
bool SameTurn(CFLocationClockwise const& a, CFLocationClockwise const& b) {
    const CEString first[3] = {a.m_first, a.m_second, a.m_third};
    const CEString second[3] = {b.m_first, b.m_second, b.m_third};
    for (int shift = 0; shift < 3; ++shift) {
        auto at = [&](int i) { return second[(i + shift) % 3]; };
        if (first[0] == at(0) && first[1] == at(1) && first[2] == at(2)) return a.clockwise == b.clockwise;
        if (first[0] == at(0) && first[1] == at(2) && first[2] == at(1)) return a.clockwise != b.clockwise;
    }
    return false;
}

// The three points of each angle, and the point of each meeting of two circles about points and
// of each point at distances from two points that the plan places as the meeting of those loci
// (offered as the centres and the point), in the order of their lines: an angle beside a meeting
// leaves the meeting's side no less free.
template <typename Offer>
void OfferTurns(CFConstructionList& constructions, GeometryEngineNameBasedInterface& nbi, CFModel& model,
                Offer&& offer) {
    std::map<CEString, CEString> centres;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();)
        if (auto* circle = dynamic_cast<CFConstructCircle*>(element); circle && !element->IsDisabled())
            centres[element->NameField()] = circle->m_centre;
    auto is_point = [&nbi](const CEString& name) {
        SCGObject object = Registered(nbi, name);
        return object.get() && object->type() == kPointGeometryType;
    };
    // A meeting the figure has no point for is not on a side: its circles are apart.
    auto placed = [&nbi, &model](const CEString& name, const CEString& first, const CEString& second) {
        SCGObject object = Registered(nbi, name);
        return object.get() && object->exists() && model.MeetingOfTwoLoci(nbi, name, {first, second});
    };
    // The other ends of the distances from each point, in the order of the lines.
    std::map<CEString, std::vector<CEString>> ends;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
            offer(angle->m_first, angle->m_vertex, angle->m_third);
            continue;
        }
        if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element);
            meeting && !dynamic_cast<CFConstructOtherIntersection*>(element)) {
            const auto first = centres.find(meeting->m_first), second = centres.find(meeting->m_second);
            if (first != centres.end() && second != centres.end() &&
                placed(element->NameField(), first->second, second->second))
                offer(first->second, second->second, element->NameField());
            continue;
        }
        auto* distance = dynamic_cast<CFConstrainDistance*>(element);
        if (!distance || !is_point(distance->m_first) || !is_point(distance->m_second)) continue;
        for (const auto& [point, end] :
             {std::pair(distance->m_first, distance->m_second), std::pair(distance->m_second, distance->m_first)}) {
            std::vector<CEString>& from = ends[point];
            from.push_back(end);
            if (from.size() == 2 && placed(point, from[0], from[1])) offer(from[0], from[1], point);
        }
    }
}

} // namespace

std::int32_t CFModel::EstablishInitialFeasibility(GeometryEngineNameBasedInterface& nbi, bool resolve,
                                                  bool new_geometry, bool* movable) {
    auto search = [&](bool segment_lengths) {
        // The engine's own generator is seeded first, so the run's seed decides every later draw.
        random_number_generator generator;
        generator.state = randEquivalent();
        LocationEngine engine;
        engine.generator = &generator;
        engine.budget = &m_layout_budget;
        engine.plain_phases = 3;
        engine.retry_scale = figure_unit();
        engine.segment_lengths = segment_lengths;
        CEStringIntMap map;
        AddGeometryToLocationEngine(nbi, &engine, map);
        if (movable) *movable = engine.HaveMovableObjects();
        s_point centre(SCReal(0.0), SCReal(0.0));
        double extent = 0.0;
        if (new_geometry || engine.FixedPointBounds(centre, extent)) engine.CreateNewGeometry(0.5 * m_scale);
        AddRulesToLocationEngine(nbi, &engine, map);
        SetLocationParts(*this, m_constructions, InsertionOrder(), nbi, engine, map);
        engine.FindValidGeometry(this, nbi, map, 2, 3);
        UpdateGeometryFromLocationEngine(nbi, &engine, map);
        // A search that re-solved the figure left the geometry engine as its phases built it: one
        // that ended below the whole model lacks the later constraints, and none holds the
        // relations the plan cannot construct, which would then be neither met nor judged. The
        // whole model goes in again.
        const bool held = !m_held_constraints.empty();
        if (engine.resolved_level > 0 && (engine.resolved_level < kWholeModelPhase || held || engine.resolved_part)) {
            if (GeometryEngine* geometry = nbi.GetGeometryEngine()) CFModelFitter::ClearEngine(*geometry);
            CreateNameBasedModelPhase(nbi, kWholeModelPhase, true);
        }
        if (!resolve) return std::int32_t(0);
        auto solve = [&]() {
            GeometryEngine* geometry = nbi.GetGeometryEngine();
            const constraint_engine::placement before =
                geometry ? geometry->ConstraintEngine().save_placement() : constraint_engine::placement();
            std::int32_t status = nbi.NumericalResolveConstraints();
            for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
                if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element)) other->m_offered = false;
            if (RestoreSketchedPoints(nbi)) {
                if (geometry) RestartAtOfferedMeetings(m_constructions, *geometry, before);
                status = nbi.NumericalResolveConstraints();
            }
            if (status == 0 && MeetMissingLoci(nbi)) status = nbi.NumericalResolveConstraints();
            return status;
        };
        std::int32_t status = solve();
        // A second meeting the figure lacks, of a line turned to meet its curve twice: the figure
        // solved with the turn is kept where it has that meeting, the one before it otherwise.
        if (GeometryEngine* geometry = nbi.GetGeometryEngine()) {
            const constraint_engine::placement kept = geometry->ConstraintEngine().save_placement();
            const double tolerance = FigureTolerance(m_constructions, *geometry).AsDouble();
            if (TurnLinesToMeetCurvesTwice(m_constructions, nbi, tolerance)) {
                const std::int32_t turned = solve();
                if (turned == 0 && !OtherMeetingMissing(m_constructions, nbi, tolerance)) status = turned;
                else {
                    geometry->ConstraintEngine().restore_placement(kept);
                    status = solve();
                }
            }
        }
        // A circle touching the sides of a placed triangle that the solve drew as another of the
        // four through a point on it starts again from the circle the triangle has, the point on it.
        if (HasTritangentCircle(m_constructions) && !(status == 0 && LinesHold(nbi)) &&
            SeatTritangentRiders(m_constructions, nbi, engine, map)) {
            UpdateGeometryFromLocationEngine(nbi, &engine, map);
            SketchTritangentCircles(m_constructions, nbi);
            status = solve();
        }
        if (HasTritangentCircle(m_constructions) && !(status == 0 && LinesHold(nbi))) {
            GeometryEngine* geometry = nbi.GetGeometryEngine();
            std::vector<CFConstruction*> unmet;
            const SCReal tolerance = geometry ? FigureTolerance(m_constructions, *geometry) : SCReal(0.0);
            const std::size_t before = geometry ? LinesUnmet(nbi, tolerance, &unmet) : 0;
            const constraint_engine::placement kept =
                geometry ? geometry->ConstraintEngine().save_placement() : constraint_engine::placement();
            // Sketched from the contact, then from the corner A, then turned about the circle where
            // the program asks something of the triangle, each from the figure as it was, until
            // one meets every line; the sketch that meets the most lines wins, and where none
            // meets more than the figure did, it stays as it was.
            std::size_t least = before;
            bool tried = false, last_best = false;
            constraint_engine::placement best;
            for (TriangleSketch from :
                 {TriangleSketch::from_contact, TriangleSketch::from_corner, TriangleSketch::turned}) {
                if (!geometry || least == 0) continue;
                if (tried) geometry->ConstraintEngine().restore_placement(kept), last_best = false;
                if (!SketchTrianglesAboutTritangentCircles(*this, m_constructions, nbi, unmet, from)) continue;
                tried = true;
                const std::int32_t sketched = solve();
                const std::size_t now = sketched == 0 ? LinesUnmet(nbi, tolerance, nullptr) : before;
                last_best = now < least;
                if (!last_best) continue;
                least = now;
                status = sketched;
                if (least > 0) best = geometry->ConstraintEngine().save_placement();
            }
            if (tried && !last_best) {
                geometry->ConstraintEngine().restore_placement(least < before ? best : kept);
                status = solve();
            }
        }
        return status;
    };
    // A point at a given distance from an end of its segment is nowhere when the placement left
    // the segment shorter: the search goes again, each such segment asked to be long enough. A
    // figure whose segments are long enough is placed as it was.
    auto place = [&]() {
        const std::int32_t status = search(false);
        if (!resolve || !SegmentTooShort(*this, m_constructions, nbi)) return status;
        return search(true);
    };
    const ProgramRandomState draws = SaveProgramRandomState();
    const std::int32_t status = place();
    if (!resolve) return status;
    // An angle of three points holds on either side of its first arm, and a point at the meeting
    // of two circles (at distances from two points) on either side of the line through their
    // centres; the search takes whichever side its placement falls to. Where that side leaves a
    // line the figure must meet beside the location lines (a meeting that is then nowhere, a
    // point a curve no longer reaches), the search goes again with the three points turned to
    // the other side, from the same draws: the angles and the meetings in the order of their
    // lines, each side once, then two and three at once, and only those whose turn moves a point the lines or
    // location lines missed are made from: a turn that moves none leaves them as they are, and
    // where no turn is left the figure is not placed again. A figure that misses fewer lines is
    // kept; with none, the figure as first placed. A point the program's lines leave at one of
    // two places, sketched at the first, is turned to the other the same way, after the sides.
    const std::vector<CFLocationConstraint*> locations = m_location_constraints.All();
    const bool located = std::any_of(locations.begin(), locations.end(),
                                     [](CFLocationConstraint* location) { return location->GetLine() >= 0; });
    std::vector<CFConstructPoint*> two_places;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* point = dynamic_cast<CFConstructPoint*>(element);
            point && !element->IsDisabled() && point->m_has_other_place)
            two_places.push_back(point);
    if (two_places.empty() && !located) return status;
    GeometryEngine* geometry = nbi.GetGeometryEngine();
    if (!geometry) return status;
    auto unmet = [&](std::vector<CFConstruction*>* lines) {
        return LinesUnmet(nbi, FigureTolerance(m_constructions, *geometry), lines);
    };
    std::vector<CFConstruction*> missed;
    const std::size_t missed_at_first = unmet(&missed);
    if (missed_at_first == 0) return status;
    std::vector<CFLocationConstraint*> locations_missed;
    if (missed_at_first > missed.size()) {
        const FigureView view = LinesView(*geometry, FigureTolerance(m_constructions, *geometry));
        for (CFLocationConstraint* location : locations)
            if (location->GetLine() >= 0 && AuditLocation(*location, view) == AuditVerdict::missed)
                locations_missed.push_back(location);
    }
    // The search meets the location lines by where it moves what it places, and three points on
    // the wrong side of one it turns itself. A point the lines put at one of two places is put
    // back at its sketch by every solve, wherever the search moved it: a location line it misses
    // there is met, if at all, with the point at its other place.
    if (missed.empty() && (two_places.empty() || locations_missed.empty())) return status;
    // A turn of three points to the other side, or of a point to its other place.
    struct Turn {
        std::unique_ptr<CFLocationClockwise> side;
        CFConstructPoint* point = nullptr;
    };
    std::vector<Turn> turns;
    auto offer = [&](const CEString& first, const CEString& second, const CEString& third) {
        if (turns.size() == kMostTurnedSideSearches || first.empty() || second.empty() || third.empty()) return;
        auto side = std::make_unique<CFLocationClockwise>(true, first, second, third);
        const bool clockwise = side->isSatisfied(nbi);
        side->clockwise = false;
        // Three points in a line have no side to turn to.
        if (clockwise == side->isSatisfied(nbi)) return;
        side->clockwise = !clockwise;
        if (std::any_of(turns.begin(), turns.end(), [&](auto const& turn) { return SameTurn(*turn.side, *side); }))
            return;
        if (!TurnReachesLines(nbi, missed, locations_missed, {first, second, third})) return;
        turns.push_back(Turn{std::move(side), nullptr});
    };
    if (located && !missed.empty()) OfferTurns(m_constructions, nbi, *this, offer);
    std::size_t places = 0;
    for (CFConstructPoint* point : two_places)
        if (places < kMostTurnedSideSearches && TurnReachesLines(nbi, missed, locations_missed, {point->NameField()}))
            turns.push_back(Turn{nullptr, point}), ++places;
    if (turns.empty()) return status;
    // The figure as first placed, for the search to take back where no turn meets more lines.
    const Placement first = PlacementNow(nbi);
    const ProgramRandomState drawn = SaveProgramRandomState();
    // The search placed with the given turns held, and the lines it then misses. The points
    // turned to their other places stay there till the next search, or till they are turned
    // back for the figure as first placed.
    std::vector<CFConstructPoint*> moved;
    auto turn_back = [&]() {
        for (CFConstructPoint* point : moved) TurnToOtherPlace(*point);
        moved.clear();
    };
    auto place_turned = [&](std::initializer_list<Turn*> held, std::int32_t& turned) {
        turn_back();
        for (Turn* turn : held) {
            if (turn->side) m_location_constraints.add(turn->side.get());
            else TurnToOtherPlace(*turn->point), moved.push_back(turn->point);
        }
        RestoreProgramRandomState(draws);
        turned = place();
        for (Turn* turn : held)
            if (turn->side) m_location_constraints.Remove(turn->side.get());
        // A point at its other place moves what is made from it onto other meetings of their
        // loci: the search of other solutions takes them from there, as it would the figure's.
        const std::size_t now = unmet(nullptr);
        if (now == 0 || turned != 0 || std::none_of(held.begin(), held.end(), [](Turn* turn) { return turn->point; }))
            return now;
        if (!MeetByOtherSolutions(nbi)) return unmet(nullptr);
        UpdateModel(nbi);
        return std::size_t(0);
    };
    // Each turn alone, in the order of their lines, till one meets more lines than the figure as
    // first placed; one that meets every line is kept. Two sides the placement fell to may each
    // leave a later line unmet, which neither turn alone meets: the search goes again with two
    // turns at once, the first that met more lines beside each other (with none, each two of them
    // in order), and keeps the first figure that meets more lines than the one turn did; with
    // none, the figure of that one turn.
    std::size_t least = missed_at_first;
    std::size_t best = turns.size();
    std::int32_t turned = status;
    for (std::size_t i = 0; i < turns.size() && best == turns.size(); ++i) {
        if (LayoutOutOfTime()) break;
        const std::size_t now = place_turned({&turns[i]}, turned);
        if (now == 0) return turned;
        if (now < least) least = now, best = i;
    }
    for (std::size_t i = 0; i < turns.size(); ++i)
        for (std::size_t j = i + 1; j < turns.size(); ++j) {
            if (LayoutOutOfTime() || (best < turns.size() && i != best && j != best)) continue;
            const std::size_t two = place_turned({&turns[i], &turns[j]}, turned);
            if (two >= least) continue;
            if (two == 0) return turned;
            // Two turns may move a point whose own side, left as placed, still misses a line: a
            // third turn goes with them, and the first that meets more lines is kept; with none,
            // the figure of the two.
            for (std::size_t k = 0; k < turns.size(); ++k) {
                if (k == i || k == j || LayoutOutOfTime()) continue;
                if (place_turned({&turns[i], &turns[j], &turns[k]}, turned) < two) return turned;
            }
            place_turned({&turns[i], &turns[j]}, turned);
            return turned;
        }
    if (best < turns.size() && !LayoutOutOfTime()) {
        place_turned({&turns[best]}, turned);
        return turned;
    }
    // Solved again from its placement, the first figure stands as it was placed: the search is
    // made again only where that solve misses more lines.
    turn_back();
    if (!first.entries.empty()) {
        TakePlacement(nbi, first);
        if (nbi.NumericalResolveConstraints() == status && unmet(nullptr) <= missed_at_first) {
            RestoreProgramRandomState(drawn);
            return status;
        }
    }
    RestoreProgramRandomState(draws);
    return place();
}

bool CFModel::MeetMissingLoci(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || engine->ConstraintEngine().missing_outputs() == 0) return false;
    // The placement search knows where things lie, not whether the plan can make them: a point
    // placed where two loci meet is missing when the free points leave them apart. The free
    // points move until the loci meet, and the model takes the figure as its placement.
    if (!engine->ConstraintEngine().meet_missing_loci()) return false;
    UpdateModel(nbi);
    return true;
}
