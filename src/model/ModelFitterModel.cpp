// The construction model fitter: the model's free placement as one vector, fitted to the
// model score; every evaluation rebuilds the geometry from the model.

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "base/Downcast.h"
#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conobj.h"
#include "geometry/conobjLine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gmidpoint.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/ModelFitter.h"
#include "numeric/FeasibleLHSFinder.h"

namespace {

// In figure units: a figure a thousand times larger is bounded as its copy at unit size.
constexpr double kCoordinateLimit = 500000.0;
// Below this length of (a, b) a line has no direction.
constexpr double kLineNormalFloor = 1e-9;

// Equal to the last bit, the sign of a zero too.
bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

double Clamp(double v) {
    const double limit = kCoordinateLimit * figure_unit();
    return std::fabs(v) > limit ? std::copysign(limit, v) : v;
}

// An entry moved to v from held: the limit bounds where a step moves a point, and a point the
// model holds beyond it stays where it is while its entry does, so that a placement read from
// the model and given back makes the same figure.
double Moved(double v, double held) { return SameBits(v, held) ? held : Clamp(v); }

// Union-find over the engine's objects: two objects fall together when an edge joins them or
// one is built on the other, so a part is a piece of the figure no other piece depends on.
class ObjectParts {
public:
    int Index(gobject* g) {
        const auto [at, added] = m_index.emplace(g, static_cast<int>(m_parent.size()));
        if (added) m_parent.push_back(at->second);
        return at->second;
    }
    int Root(int i) {
        while (m_parent[i] != i) i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void Join(gobject* a, gobject* b) {
        if (!a || !b) return;
        const int ra = Root(Index(a)), rb = Root(Index(b));
        if (ra != rb) m_parent[std::max(ra, rb)] = std::min(ra, rb);
    }
    // The root of a known object, -1 for one the engine does not hold.
    int Find(gobject* g) {
        const auto at = m_index.find(g);
        return at == m_index.end() ? -1 : Root(at->second);
    }

private:
    std::unordered_map<gobject*, int> m_index;
    std::vector<int> m_parent;
};

// The segment of an incidence that holds one of the segment's own ends on it; null otherwise.
gobject* EndIncidenceSegment(edge* e) {
    if (e->type() != kTypeIncidence || !e->first() || !e->second()) return nullptr;
    for (auto [point, line] : {std::pair{e->first(), e->second()}, std::pair{e->second(), e->first()}}) {
        if (line->type() != kTypeSegment) continue;
        auto* segment = As<gsegment>(line);
        if (point == segment->point1() || point == segment->point2()) return line;
    }
    return nullptr;
}

// The midpoint relation of a dependency edge to one of the relation's two ends; null otherwise.
gobject* EndDependencyMidpoint(edge* e) {
    if (e->type() != kTypeDependency || !e->first() || !e->second()) return nullptr;
    for (auto [relation, point] : {std::pair{e->first(), e->second()}, std::pair{e->second(), e->first()}}) {
        if (relation->type() != kTypeMidpoint) continue;
        auto* midpoint = As<gmidpoint>(relation);
        if (point == midpoint->first_point() || point == midpoint->second_point()) return relation;
    }
    return nullptr;
}

// A piece of the figure whose value follows from two points and that nothing else holds on
// to: a segment, or a midpoint with its relation. The anchor is what joins the ends.
struct Leaf {
    gobject* object; // the rated object: the segment, or the midpoint
    gobject* anchor; // the segment, or the relation
    gobject* end1;
    gobject* end2;
};

// The steps of the engine's plan that compute a midpoint from its two ends, in plan order, each
// with its relation. Run again on the ends' current values, such a step gives the midpoint a
// rebuild's run of the plan gives, to the bit: it reads nothing but the two ends.
struct MidpointStep {
    construct_mid_point* step;
    gmidpoint* relation;
};

// Those steps, with their relations and the midpoints they compute.
struct ComputedMidpointSet {
    std::vector<MidpointStep> steps;
    std::unordered_set<gobject*> relations;
    std::unordered_set<gobject*> outputs;

    // Whether an object of the engine is one the steps account for: a midpoint relation with its
    // step, one of the relation's edges, or the midpoint it computes.
    bool Part(gobject* g) const {
        if (g->type() == kTypeMidpoint) return relations.count(g) != 0;
        if (g->type() == kTypePoint) return outputs.count(g) != 0;
        if (g->type() != kTypeDependency || !g->is_edge()) return false;
        auto* e = As<edge>(g);
        return relations.count(e->first()) != 0 || relations.count(e->second()) != 0;
    }
};

ComputedMidpointSet ComputedMidpoints(constraint_engine& engine) {
    std::unordered_map<gobject*, gmidpoint*> relation_of;
    gob_list_iterator walk(engine.members());
    while (gobject* g = walk.next()) {
        if (g->type() != kTypeMidpoint) continue;
        auto* relation = As<gmidpoint>(g);
        if (relation->midpoint() && relation->midpoint_dependency() && relation->midpoint_dependency()->eliminated())
            relation_of.emplace(relation->midpoint(), relation);
    }
    ComputedMidpointSet computed;
    construction_list* plan = engine.current_plan();
    if (relation_of.empty() || !plan) return computed;
    for (construction* step = plan->head(); step; step = plan->next()) {
        // The plan's steps may also compute symbolic values; only the numeric step is run again.
        auto* midpoint = dynamic_cast<construct_mid_point*>(step);
        if (!midpoint || dynamic_cast<construct_proportional_point*>(step)) continue;
        const auto at = relation_of.find(midpoint->output().get());
        if (at == relation_of.end() || midpoint->mode() == 0 || !midpoint->output_exists() ||
            !midpoint->output_existed() || at->second->midpoint()->type() != kTypePoint)
            continue;
        computed.steps.push_back(MidpointStep{midpoint, at->second});
        computed.relations.insert(at->second);
        computed.outputs.insert(at->second->midpoint());
        relation_of.erase(at);
    }
    return computed;
}

// The object every other free object of the last solve was placed from: the solve's first free
// point, or the free line that took the frame; null when there is neither.
gobject* FrameHolder(GeometryEngine& engine) {
    SymGeomModel& model = engine.SymbolicModel();
    if (model.m_have_direction_line) return model.DirectionLine().get();
    return model.HaveArbitraryOrigin() ? model.Origin().get() : nullptr;
}

// Whether the engine holds free points, segments and the incidences of the segments' own ends
// alone: then every number is a model entry or read from the ends, none made from exact values.
bool FreePointsAndSegmentsOnly(constraint_engine& engine) {
    gob_list_iterator walk(engine.members());
    while (gobject* g = walk.next()) {
        const bool plain = g->type() == kTypePoint || g->type() == kTypeSegment ||
                           (g->is_edge() && EndIncidenceSegment(As<edge>(g)) != nullptr);
        if (!plain) return false;
    }
    return true;
}

// What a run of the plan computes again when one object moves, where the engine holds points,
// segments, lines, circles, midpoint relations and the incidences, distances, angles, radii,
// concentricities and dependencies between them alone, and its plan steps that read no more than
// their output's neighbours placed before it and what they are known to read besides: a point
// kept where it stands reads nothing, a midpoint its ends, a point at a distance the other end and
// where it stood (on a segment, the segment's ends and the angle that keeps it on its side too), a
// segment's or line's line its points (and the other lines at the same distances), a circle about
// a centre the centre with the object it passes through or where it stood, a line at an angle the
// angle's other line, its point and where it stood. A segment is rated with its ends, wherever
// they are placed. Per source, the objects computed again from it, the source first, in the order
// they are reached; per source too, those with their neighbours, which the score reads with them
// (a segment with its ends); and the outputs of the first steps to take the arbitrary origin and
// the arbitrary direction, and of the first point at a distance about a point, whose angle turns
// what the run has not placed yet. False when the engine or its plan holds anything else, or a
// source is not computed by the plan.
bool PlanReaches(constraint_engine& engine, std::vector<gobject*> const& sources,
                 std::vector<std::vector<gobject*>>& reaches, std::vector<std::vector<gobject*>>& nears,
                 std::vector<gobject*>& framing) {
    reaches.assign(sources.size(), {});
    nears.assign(sources.size(), {});
    framing.clear();
    construction_list* plan = engine.current_plan();
    if (!plan) return false;
    bool origin = false, direction = false, angle = false;
    // Per computed object, its first and last step, and whether a step reads its neighbours.
    struct Steps {
        std::size_t first, last;
        bool reads;
    };
    std::unordered_map<gobject*, Steps> steps;
    // Per output, what a step of it reads that is no neighbour of it: the sides of the angle
    // that keeps a point on its side of a segment, the ends of the segment a point slides
    // along, the other lines at the distances a line is placed at.
    std::unordered_map<gobject*, std::vector<gobject*>> also_reads;
    std::size_t position = 0;
    for (construction* step = plan->head(); step; step = plan->next(), ++position) {
        gobject* output = step->output().get();
        if (!output) return false;
        const bool kept = dynamic_cast<null_construction*>(step) != nullptr;
        const bool midpoint =
            dynamic_cast<construct_mid_point*>(step) && !dynamic_cast<construct_proportional_point*>(step);
        // A circle about a centre through a point (or at a distance from an object), or about
        // a centre with a radius; a line at an angle to another through a point: each reads
        // the objects of its edges and where its output stood.
        const bool from_neighbours = dynamic_cast<construct_c_concentric_d*>(step) ||
                                     dynamic_cast<construct_c_concentric*>(step) ||
                                     dynamic_cast<construct_l_a_d*>(step);
        auto* at_distance = dynamic_cast<construct_c_d*>(step);
        auto* through = dynamic_cast<construct_l_d_d*>(step);
        if (!kept && !midpoint && !at_distance && !through && !from_neighbours) return false;
        if (at_distance) {
            std::vector<gobject*>& reads = also_reads[output];
            if (gobject* angle = at_distance->angle_read()) {
                if (!angle->is_edge()) return false;
                auto* e = As<edge>(angle);
                if (!e->first() || !e->second()) return false;
                reads.push_back(e->first());
                reads.push_back(e->second());
            }
            if (auto* segment = dynamic_cast<gsegment*>(at_distance->other_object())) {
                if (!segment->point1() || !segment->point2()) return false;
                reads.push_back(segment->point1());
                reads.push_back(segment->point2());
            }
        }
        if (through) {
            gobject* first = through->first_edge();
            gobject* second = through->second_edge();
            if (!first || !second || !first->is_edge() || !second->is_edge()) return false;
            for (gobject* other : lines_of_same_constraints(output, As<edge>(first), As<edge>(second)))
                also_reads[output].push_back(other);
        }
        const bool had_origin = origin, had_direction = direction;
        step->contributes_arbitrary_origin_direction(origin, direction);
        if (origin != had_origin || direction != had_direction) framing.push_back(output);
        if (!angle && dynamic_cast<construct_c_d*>(step)) {
            bool takes_origin = false, takes_direction = false;
            step->contributes_arbitrary_origin_direction(takes_origin, takes_direction);
            angle = takes_direction;
            if (angle) framing.push_back(output);
        }
        const auto [at, added] = steps.emplace(output, Steps{position, position, !kept});
        if (!added) {
            at->second.last = position;
            at->second.reads = at->second.reads || !kept;
        }
    }
    // The neighbours of each object through the edges; a relation holds no value of its own, and
    // what it joins are neighbours through it.
    std::unordered_map<gobject*, std::vector<gobject*>> links;
    std::unordered_set<gobject*> members;
    std::vector<gobject*> computed;
    gob_list_iterator walk(engine.members());
    while (gobject* g = walk.next()) {
        members.insert(g);
        const int type = g->type();
        if (g->is_edge()) {
            if (type != kTypeIncidence && type != kTypeDistance && type != kTypeDependency && type != kTypeAngle &&
                type != kTypeConcentric && type != kTypeRadius)
                return false;
            auto* e = As<edge>(g);
            // A radius holds its circle alone; its value is the program's number.
            if (type == kTypeRadius && e->first() && !e->second()) continue;
            if (!e->first() || !e->second()) return false;
            links[e->first()].push_back(e->second());
            links[e->second()].push_back(e->first());
        } else if (type == kTypePoint || type == kTypeSegment || type == kTypeCircle || type == kTypeLine) {
            if (!steps.count(g)) return false;
            computed.push_back(g);
            if (type == kTypeSegment) {
                auto* segment = dynamic_cast<gsegment*>(g);
                if (!segment) return false;
                for (gobject* end :
                     {static_cast<gobject*>(segment->point1()), static_cast<gobject*>(segment->point2())}) {
                    if (!end) return false;
                    links[g].push_back(end);
                    links[end].push_back(g);
                }
            }
        } else if (type != kTypeMidpoint) {
            return false;
        }
    }
    if (computed.size() != steps.size()) return false;
    for (const auto& [object, neighbours] : links) {
        if (!members.count(object)) return false;
    }
    for (const auto& [object, reads] : also_reads) {
        for (gobject* read : reads) {
            if (!members.count(read)) return false;
        }
    }
    // The computed neighbours of a computed object, through the relations between them.
    std::vector<gobject*> queue, found;
    std::unordered_set<gobject*> seen;
    auto neighbours = [&](gobject* object) {
        found.clear();
        queue.assign(1, object);
        seen.clear();
        seen.insert(object);
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const auto at = links.find(queue[i]);
            if (at == links.end()) continue;
            for (gobject* next : at->second) {
                if (!seen.insert(next).second) continue;
                if (steps.count(next)) found.push_back(next);
                else queue.push_back(next);
            }
        }
        return found;
    };
    // Per object, those computed from it: the objects whose step reads a neighbour placed before.
    std::unordered_map<gobject*, std::vector<gobject*>> dependents;
    for (gobject* object : computed) {
        const Steps& own = steps.at(object);
        if (!own.reads) continue;
        std::vector<gobject*> inputs = neighbours(object);
        const auto also = also_reads.find(object);
        if (also != also_reads.end()) {
            for (gobject* read : also->second) {
                // What the plan does not compute it does not move.
                if (steps.count(read) && std::find(inputs.begin(), inputs.end(), read) == inputs.end())
                    inputs.push_back(read);
            }
        }
        for (gobject* next : inputs) {
            if (steps.at(next).first < own.last) dependents[next].push_back(object);
        }
    }
    // A segment is rated with its ends where they stand, placed before it or after: a point put
    // on the segment's own line moves the segment too.
    for (gobject* object : computed) {
        if (object->type() != kTypeSegment) continue;
        auto* segment = As<gsegment>(object);
        for (gobject* end : {static_cast<gobject*>(segment->point1()), static_cast<gobject*>(segment->point2())}) {
            if (steps.count(end)) dependents[end].push_back(object);
        }
    }
    std::unordered_set<gobject*> reached;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!steps.count(sources[k])) return false;
        std::vector<gobject*>& reach = reaches[k];
        reach.assign(1, sources[k]);
        reached.clear();
        reached.insert(sources[k]);
        for (std::size_t i = 0; i < reach.size(); ++i) {
            const auto at = dependents.find(reach[i]);
            if (at == dependents.end()) continue;
            for (gobject* next : at->second) {
                if (reached.insert(next).second) reach.push_back(next);
            }
        }
        std::vector<gobject*>& near = nears[k];
        near = reach;
        for (std::size_t i = 0; i < reach.size(); ++i) {
            for (gobject* next : neighbours(reach[i])) {
                if (reached.insert(next).second) near.push_back(next);
            }
        }
    }
    return true;
}

SCMatrix Column(std::vector<double> const& v) {
    auto* m = new DenseSCMatrix(static_cast<int>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) m->SetElement(static_cast<int>(i), 0, SCReal(v[i]));
    return SCMatrix(m);
}

double Entry(SCMatrix const& m, int i) { return i < m->NRows() ? m->Element(i, 0).AsDouble() : 0.0; }

} // namespace

// ---- reader and writer ----

s_point CFModelParameters::GetPoint() {
    const s_point p(SCReal(Entry(m_values, m_index)), SCReal(Entry(m_values, m_index + 1)));
    m_index += 2;
    return p;
}

s_line CFModelParameters::GetLine() {
    const s_line l(SCReal(Entry(m_values, m_index)), SCReal(Entry(m_values, m_index + 1)),
                   SCReal(Entry(m_values, m_index + 2)));
    m_index += 3;
    return l;
}

double CFModelParameters::GetScalar() { return Entry(m_values, m_index++); }

void CFModelParametersSettable::AddPoint(s_point const& p) {
    if (m_target && m_index + 1 < m_target->NRows()) {
        m_target->SetElement(m_index, 0, SCReal(p.x.AsDouble()));
        m_target->SetElement(m_index + 1, 0, SCReal(p.y.AsDouble()));
    }
    m_index += 2;
    m_scale_flags.push_back(true);
    m_scale_flags.push_back(true);
}

void CFModelParametersSettable::AddLine(s_line const& l) {
    if (m_target && m_index + 2 < m_target->NRows()) {
        m_target->SetElement(m_index, 0, SCReal(l.normal.x.AsDouble()));
        m_target->SetElement(m_index + 1, 0, SCReal(l.normal.y.AsDouble()));
        m_target->SetElement(m_index + 2, 0, SCReal(l.c.AsDouble()));
    }
    m_index += 3;
    m_scale_flags.push_back(false);
    m_scale_flags.push_back(false);
    m_scale_flags.push_back(true);
}

void CFModelParametersSettable::AddScalar(double value) {
    if (m_target && m_index < m_target->NRows()) m_target->SetElement(m_index, 0, SCReal(value));
    ++m_index;
    m_scale_flags.push_back(false);
}

// ---- the constructions' parameters ----

std::int32_t CFConstructPoint::CountParameters() { return m_coordinates_fixed ? 0 : 2; }

void CFConstructPoint::UpdateFromParameters(CFModelParameters& parameters) {
    if (m_coordinates_fixed) return;
    const s_point p = parameters.GetPoint();
    m_x = Moved(p.x.AsDouble(), m_x);
    m_y = Moved(p.y.AsDouble(), m_y);
}

void CFConstructPoint::GetParameterValues(CFModelParametersSettable& parameters) {
    if (!m_coordinates_fixed) parameters.AddPoint(s_point(SCReal(m_x), SCReal(m_y)));
}

std::int32_t CFConstructLine::CountParameters() { return m_coordinates_fixed ? 0 : 3; }

void CFConstructLine::UpdateFromParameters(CFModelParameters& parameters) {
    if (m_coordinates_fixed) return;
    const s_line l = parameters.GetLine();
    const double a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble(), c = l.c.AsDouble();
    // Stored with a unit normal, so that later extents and drawings never divide by zero;
    // a vector without a direction leaves the line as it was.
    const double length = std::hypot(a, b);
    if (!(length >= kLineNormalFloor) || !std::isfinite(c)) return;
    m_a = a / length;
    m_b = b / length;
    m_c = c / length;
}

void CFConstructLine::GetParameterValues(CFModelParametersSettable& parameters) {
    if (!m_coordinates_fixed) parameters.AddLine(s_line(SCReal(m_a), SCReal(m_b), SCReal(m_c)));
}

std::int32_t CFConstructPointOnSegment::CountParameters() { return 1; }

void CFConstructPointOnSegment::UpdateFromParameters(CFModelParameters& parameters) {
    m_angle = parameters.GetScalar();
}

void CFConstructPointOnSegment::GetParameterValues(CFModelParametersSettable& parameters) {
    parameters.AddScalar(m_angle);
}

std::int32_t CFConstructAngleBisector::CountParameters() { return 1; }
std::int32_t CFConstructAngleBisectorBetweenLines::CountParameters() { return 1; }

std::int32_t CFModel::CountParameters() {
    std::int32_t count = 0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        count += element->CountParameters();
    }
    return count;
}

void CFModel::GetParameterValues(CFModelParametersSettable& parameters) {
    parameters.m_index = 0;
    parameters.m_scale_flags.clear();
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        element->GetParameterValues(parameters);
    }
}

void CFModel::UpdateFromParameters(CFModelParameters& parameters) {
    parameters.m_index = 0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        element->UpdateFromParameters(parameters);
    }
}

// ---- CFModelFitter ----

CFModelFitter::CFModelFitter(CFModel* model, GeometryEngine* engine, GeometryEngineNameBasedInterface* nbi,
                             std::int32_t iterationLimit)
    : m_model(model), m_nbi(nbi), m_engine(engine), m_iteration_limit(iterationLimit) {
    m_parameter_count = model ? model->CountParameters() : 0;
    m_data_count = model ? static_cast<std::int32_t>(model->GetInputs().size() + model->GetOutputs().size()) : 0;
    m_weights = CreateW();
}

CFModelFitter::~CFModelFitter() = default;

void CFModelFitter::ClearEngine(GeometryEngine& engine) {
    engine.ConstraintEngine().clear();
    engine.LookupMap().Clear();
    engine.VariableNameSpaces().Clear();
    engine.ObjectNameSpaces().Clear();
    // The symbolic model's records, added-variable notices and angles name only objects of the
    // emptied engine; kept, they hold every earlier evaluation's graph alive and the heap grows
    // with each (an angle per point and rebuild pins a page of nodes).
    engine.SymbolicModel().ClearStoredValues();
    engine.SymbolicModel().ClearAddedVariables();
    engine.SymbolicModel().ClearAngles();
}

std::int32_t CFModelFitter::DoFit() {
    m_model->SetAllowConcavityFlags();
    const int n = m_parameter_count;
    if (n <= 1) return 1;
    // A placement that spent the budget is kept as it stands: even the fit's first evaluation
    // rebuilds the whole figure.
    if (OutOfTime()) return 0;
    auto* start = new DenseSCMatrix(n, 1);
    SCMatrix p0(start);
    std::vector<bool> flags;
    GetParameters(*start, &flags);
    // Every evaluation rebuilds the figure from the model: where the rebuild at the start's own
    // entries misses a line the start met, no evaluation sees a figure that holds, and the
    // figure the fit started from stands.
    if (!RebuildKeepsStart(p0)) return 0;
    // A step may not break a location constraint the start meets: the feasibility the
    // layout tests is looser for some (a circle inside another only by its centre). Nor an
    // angle the start meets.
    struct KeptLocations {
        KeptLocations(CFModel& model, GeometryEngineNameBasedInterface& nbi) : m_model(model) {
            // The figure measured once for every constraint judged.
            GeometryEngine* engine = nbi.GetGeometryEngine();
            const FigureScale scale = engine ? MeasureFigure(*engine) : FigureScale();
            for (CFLocationConstraint* location : model.GetLocationConstraints().All()) {
                if (location->HoldsOnFigure(nbi, scale)) model.m_fit_kept_locations.push_back(location);
            }
            for (CFConstructionList::Walk walk(model.m_constructions); CFConstruction* element = walk.next();) {
                if (element->IsDisabled() || !dynamic_cast<CFConstrainAngle*>(element)) continue;
                if (element->HoldsOnFigure(nbi, CFModel::kKeptAngleTolerance, scale))
                    model.m_fit_kept_angles.push_back(element);
            }
            if (!engine) return;
            const FigureView view = model.LinesView(*engine, FigureTolerance(model.m_constructions, *engine));
            for (CFConstructionList::Walk walk(model.m_constructions); CFConstruction* element = walk.next();) {
                if (!element->IsDisabled() && model.LineMet(*element, view)) model.m_fit_kept_lines.push_back(element);
            }
        }
        ~KeptLocations() {
            m_model.m_fit_kept_locations.clear();
            m_model.m_fit_kept_angles.clear();
            m_model.m_fit_kept_lines.clear();
        }
        CFModel& m_model;
    } kept(*m_model, *m_nbi);
    // The kept entries' share of the score stands still, and the fit stops on a change relative
    // to the whole score: the share of the entries that move sets the tolerance.
    std::size_t moving = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < m_kept_entries.size() && i < static_cast<std::size_t>(n); ++i)
        moving -= m_kept_entries[i] ? 1 : 0;
    const double tolerance = 0.002 * static_cast<double>(moving) / static_cast<double>(n);
    ModelFitterSDOptimizer optimizer(this, 1.0, 1e-4, tolerance, m_iteration_limit);
    const double s = m_model->m_preferred_separation > 0.0 ? m_model->m_preferred_separation : 1.0;
    for (bool flag : flags) optimizer.m_scales.push_back(flag ? s : 1.0);
    struct Fitting {
        explicit Fitting(CFModelFitter& fitter) : m_fitter(fitter) {
            m_fitter.m_fitting = true;
            m_fitter.m_model->m_score_may_stop = true;
            if (m_fitter.m_engine) m_fitter.m_engine->ConstraintEngine().set_layout_fit(true);
        }
        ~Fitting() {
            m_fitter.m_fitting = m_fitter.m_in_place_figure = false;
            m_fitter.m_model->m_score_may_stop = false;
            if (m_fitter.m_engine) m_fitter.m_engine->ConstraintEngine().set_layout_fit(false);
        }
        CFModelFitter& m_fitter;
    };
    m_start_placement = m_model->SketchPlacement();
    {
        Fitting fitting(*this);
        optimizer.FindOptimum(p0);
    }
    // What reads the engine after the fit finds it as a rebuild of the last vector leaves it. A
    // fit stopped by the budget leaves the points it wrote in place: the figure is solved anew
    // once the search ends, and a rebuild of a large figure costs what a whole step does.
    // A last rebuild whose held search the fit cut short is made again with every start.
    const bool cut_short = m_engine && !m_in_place_written && m_engine->ConstraintEngine().held_search_cut_short();
    if ((m_in_place_written && !OutOfTime()) || cut_short) UpdateParameters(m_current_parameters);
    return optimizer.m_success ? 1 : 0;
}

bool CFModelFitter::RebuildKeepsStart(SCMatrix& p0) {
    if (!m_engine || !m_nbi || OutOfTime()) return true;
    auto right = [this]() { return m_model->LocationsHold(*m_nbi) && m_model->LinesHold(*m_nbi); };
    if (!right()) return true;
    // A figure of free points, midpoints and segments alone solves nothing: its rebuild is its
    // start, whatever a midpoint's own entries hold.
    const bool inert = m_inert_rebuilt;
    m_inert_rebuilt = true;
    const bool plain = TakeInPlacePoints();
    m_inert_rebuilt = inert;
    m_in_place_points.clear();
    m_in_place_midpoints.clear();
    if (plain) return true;
    // The start's points, in the model's order, and the values of its other named objects: a step
    // with several answers (a tangent from a point) takes the one nearest the value its output had.
    std::vector<std::pair<CEString, s_point>> points;
    std::vector<std::pair<CEString, basic_geomobj>> values;
    for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
        SCGObject object = m_engine->LookupObject(element->Name());
        if (!object.get() || !object->exists()) continue;
        if (object->type() == kTypePoint) points.emplace_back(element->Name(), object->as_point());
        else if (auto* value = dynamic_cast<gbasic_geomobj*>(object.get()))
            values.emplace_back(element->Name(), value->value());
    }
    UpdateParameters(p0);
    if (right()) return true;
    // The start may stand where the solve moved a free point off its entries (a corner the plan
    // places along a line, moved to where the triangle has the circle its word names): the
    // rebuild from the entries then solves to another figure. Rebuilt at the entries of the
    // start's own points, it is the start, and the fit starts from there.
    {
        std::vector<std::pair<CFConstructPoint*, s_point>> entries;
        for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
            auto* point = dynamic_cast<CFConstructPoint*>(element);
            if (!point || point->CountParameters() == 0) continue;
            for (auto const& [name, p] : points)
                if (name == point->Name()) entries.emplace_back(point, p);
        }
        if (!entries.empty()) {
            for (auto const& [point, p] : entries) {
                point->m_x = p.x.AsDouble();
                point->m_y = p.y.AsDouble();
            }
            auto* own = new DenseSCMatrix(p0->NRows(), 1);
            SCMatrix from_points(own);
            GetParameters(*own);
            UpdateParameters(from_points);
            if (right()) {
                p0 = from_points;
                return true;
            }
            UpdateParameters(p0);
        }
    }
    // A meeting of two curves that meet more than once starts from its sketch, which may lie
    // nearer the other meeting than the one the start's solve took: both meetings then come to
    // one place, and what is built on them (a circle about one through the other) with them.
    // Rebuilt with each meeting started where the start has it, it is the start.
    {
        const std::vector<s_point> sketches = m_model->MeetingStarts();
        bool moved = false;
        for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
            auto* meeting = dynamic_cast<CFConstructIntersection*>(element);
            if (!meeting) continue;
            for (auto const& [name, p] : points) {
                if (name != meeting->Name() || (p.x == meeting->m_sketch.x && p.y == meeting->m_sketch.y)) continue;
                meeting->m_sketch = p;
                moved = true;
            }
        }
        if (moved) {
            UpdateParameters(p0);
            if (right()) return true;
            m_model->TakeMeetingStarts(sketches);
            UpdateParameters(p0);
        }
    }
    // The solve of the rebuild took another answer (two defining points at one place meet a
    // bisector's equations too). The start's points go back into the rebuilt figure and what is
    // built on them is made anew; a solve follows only where that misses a line.
    for (auto const& [name, p] : points) {
        SCGObject object = m_engine->LookupObject(name);
        auto* value = dynamic_cast<gbasic_geomobj*>(object.get());
        if (value && object->type() == kTypePoint) value->value().set_point(p);
    }
    for (auto const& [name, kept] : values) {
        SCGObject object = m_engine->LookupObject(name);
        auto* value = dynamic_cast<gbasic_geomobj*>(object.get());
        if (value && object->type() != kTypePoint && value->value().kind() == kept.kind()) value->value() = kept;
    }
    m_engine->ConstraintEngine().do_constructions(true);
    if (!right()) m_nbi->NumericalResolveConstraints();
    m_model->UpdateModel(*m_nbi);
    return false;
}

void CFModelFitter::SetParameters(SCMatrix const& p) {
    CFModelParameters reader(p);
    m_model->UpdateFromParameters(reader);
}

void CFModelFitter::GetParameters(DenseSCMatrix& p, std::vector<bool>* scaleFlags) {
    CFModelParametersSettable writer(&p);
    m_model->GetParameterValues(writer);
    if (scaleFlags) *scaleFlags = writer.m_scale_flags;
}

SCMatrix CFModelFitter::CreateW() {
    auto* w = new DiagonalSCMatrix(m_data_count);
    for (int i = 0; i < m_data_count; ++i) w->SetElement(i, SCReal(1.0));
    return SCMatrix(w);
}

SCMatrix CFModelFitter::GetDY(SCReal const&) { return m_model->ScoreModelAsMatrix(*m_nbi); }

SCMatrix CFModelFitter::GetJ() {
    const double h = 1e-5 * m_model->GetScale();
    const SCMatrix r0 = m_model->ScoreModelAsMatrix(*m_nbi);
    const int n = m_parameter_count;
    auto* jacobian = new DenseSCMatrix(m_data_count, n);
    SCMatrix result(jacobian);
    for (int i = 0; i < n; ++i) {
        auto* copy =
            new DenseSCMatrix(m_current_parameters.Body() ? m_current_parameters : SCMatrix(new DenseSCMatrix(n, 1)));
        SCMatrix perturbed(copy);
        copy->SetElement(i, 0, SCReal(copy->Element(i, 0).AsDouble() + h));
        SetParameters(perturbed);
        if (m_engine) m_engine->ResolveConstraints(false);
        const SCMatrix ri = m_model->ScoreModelAsMatrix(*m_nbi);
        for (int k = 0; k < m_data_count && k < ri->NRows() && k < r0->NRows(); ++k) {
            jacobian->SetElement(k, i, SCReal((ri->Element(k, 0).AsDouble() - r0->Element(k, 0).AsDouble()) / h));
        }
    }
    return result;
}

void CFModelFitter::UpdateParameters(SCMatrix const& p) {
    m_current_parameters = p;
    SetParameters(p);
    if (m_in_place_figure) {
        CountLayoutWork(kLayoutStepsPerScoredElement * (m_in_place_points.size() + m_in_place_midpoints.size()));
        // What a rebuild gives a free point: the clamped entries the model now holds. A segment
        // reads its ends, and nothing else is built on the points.
        for (auto [construction, object] : m_in_place_points)
            object->value().set_point(s_point(SCReal(construction->m_x), SCReal(construction->m_y)));
        for (construct_mid_point* step : m_in_place_midpoints) step->construct_mid_point::do_construction();
        m_in_place_written = true;
        return;
    }
    Rebuild();
}

bool CFModelFitter::TakeInPlacePoints() {
    m_in_place_points.clear();
    m_in_place_midpoints.clear();
    if (!m_engine || !m_nbi || !m_model->GetLocationConstraints().All().empty()) return false;
    const ComputedMidpointSet midpoints = ComputedMidpoints(m_engine->ConstraintEngine());
    auto refuse = [this]() {
        m_in_place_points.clear();
        m_in_place_midpoints.clear();
        return false;
    };
    std::unordered_map<gobject*, CFConstructPoint*> owner;
    for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
        auto* point = dynamic_cast<CFConstructPoint*>(element);
        if (!point) {
            if (dynamic_cast<CFConstructSegment*>(element) || dynamic_cast<CFConstructPolygon*>(element) ||
                dynamic_cast<CFConstructMidpoint*>(element) || dynamic_cast<CFConstrainMidpoint*>(element))
                continue;
            return refuse();
        }
        SCGObject object = m_engine->LookupObject(element->Name());
        gobject* g = object.get();
        // A midpoint's own entries move nothing, the plan computing it from its ends, once a
        // rebuild showed it.
        if (g && midpoints.outputs.count(g)) {
            if (point->CountParameters() > 0 && !m_inert_rebuilt) return refuse();
            continue;
        }
        if (!g || g->type() != kTypePoint || !(g->as_point().x.AsDouble() == point->m_x) ||
            !(g->as_point().y.AsDouble() == point->m_y) || !owner.emplace(g, point).second)
            return refuse();
        m_in_place_points.emplace_back(point, As<gbasic_geomobj>(g));
    }
    gob_list_iterator walk(m_engine->ConstraintEngine().members());
    while (gobject* g = walk.next()) {
        const bool known = g->type() == kTypePoint
                               ? owner.count(g) != 0 || midpoints.outputs.count(g) != 0
                               : g->type() == kTypeSegment ||
                                     (g->is_edge() && EndIncidenceSegment(As<edge>(g)) != nullptr) || midpoints.Part(g);
        if (!known) return refuse();
    }
    for (const MidpointStep& computed : midpoints.steps) m_in_place_midpoints.push_back(computed.step);
    return true;
}

void CFModelFitter::Rebuild() {
    CountLayoutWork(kLayoutStepsPerRebuiltElement * static_cast<uint64_t>(m_model->m_constructions.Count()));
    if (m_engine) ClearEngine(*m_engine);
    // The constructions are those the model was built from before the fit, checked then.
    struct StructureChecked {
        explicit StructureChecked(CFModel& model) : m_model(model) { m_model.m_structure_checked = true; }
        ~StructureChecked() { m_model.m_structure_checked = false; }
        CFModel& m_model;
    } checked(*m_model);
    m_model->CreateNameBasedModel(*m_nbi);
    m_nbi->NumericalResolveConstraints();
    ++m_rebuilds;
    m_in_place_written = false;
    m_in_place_figure = m_fitting && s_move_in_place && TakeInPlacePoints();
}

SCReal CFModelFitter::Cost(SCMatrix const& p, bool skipFeasibility) {
    UpdateParameters(p);
    bool feasible = true;
    return SCReal(m_model->ScoreModel(*m_nbi, !skipFeasibility, feasible));
}

SCReal CFModelFitter::CostAndFeasibility(SCMatrix const& p, bool skipFeasibility, bool& feasible) {
    UpdateParameters(p);
    bool ok = true;
    const double score = m_model->ScoreModel(*m_nbi, !skipFeasibility, ok);
    feasible = feasible && ok;
    return SCReal(score);
}

bool CFModelFitter::ForwardCosts(std::vector<double> const& base, std::vector<double> const& moved,
                                 std::vector<double>& costs) {
    const std::size_t n = base.size();
    if (!m_engine || !m_nbi || n != static_cast<std::size_t>(m_parameter_count) || moved.size() != n) return false;
    UpdateParameters(Column(base));
    m_forward_rebuilds = 1;
    CFModelScoreParts parts(*m_model);
    parts.TakeBase(*m_nbi);

    // Each entry's object in the engine as it stands: the one its construction names; the
    // entries nothing writes move nothing.
    std::vector<gobject*> entry_object(n, nullptr);
    auto find_entry_objects = [&]() {
        entry_object.assign(n, nullptr);
        CFModelParametersSettable writer(nullptr);
        for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
            const std::int32_t before = writer.m_index;
            element->GetParameterValues(writer);
            if (writer.m_index == before) continue;
            SCGObject object = m_engine->LookupObject(element->Name());
            if (!object.get()) return false;
            for (std::int32_t i = before; i < writer.m_index && i < static_cast<std::int32_t>(n); ++i)
                entry_object[i] = object.get();
        }
        return true;
    };
    if (!find_entry_objects()) return false;

    // The entries of a point the graph computes as a midpoint from its ends change nothing when
    // moved. One rebuild with all of them moved shows it; each then costs the unmoved score.
    std::vector<std::size_t> inert;
    // The whole score at base, which each inert entry costs.
    double unmoved_score = 0.0;
    if (m_probe_inert) {
        std::unordered_set<gobject*> computed;
        gob_list_iterator walk(m_engine->ConstraintEngine().members());
        while (gobject* g = walk.next()) {
            if (g->type() != kTypeMidpoint) continue;
            auto* relation = As<gmidpoint>(g);
            if (relation->midpoint_dependency() && relation->midpoint_dependency()->eliminated())
                computed.insert(relation->midpoint());
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (entry_object[k] && computed.count(entry_object[k])) inert.push_back(k);
        }
        if (!inert.empty() && m_in_place_figure && m_inert_rebuilt) {
            // Written in place, those entries reach neither the engine nor the score, as a rebuild
            // showed: each costs the score at base, without another test.
            unmoved_score = SCReal(parts.ScoreWithPart(*m_nbi, {}, {})).AsDouble();
        } else if (!inert.empty()) {
            // The whole score too: it also reads what the model holds, which the moved entries wrote.
            bool feasible = true;
            unmoved_score = m_model->ScoreModel(*m_nbi, false, feasible);
            std::vector<double> p = base;
            for (std::size_t k : inert) p[k] = moved[k];
            // Written in place, the midpoints' own entries are left out: only a rebuild shows them.
            const bool rebuilt = !m_in_place_figure;
            UpdateParameters(Column(p));
            ++m_forward_rebuilds;
            const double probe_score = m_model->ScoreModel(*m_nbi, false, feasible);
            const bool same_score =
                probe_score == unmoved_score || (std::isnan(probe_score) && std::isnan(unmoved_score));
            if (!same_score || !parts.RestAtBase(*m_nbi, {}, {})) {
                // Not worth a rebuild at every gradient once it failed.
                m_probe_inert = false;
                inert.clear();
            } else if (rebuilt) {
                m_inert_rebuilt = true;
            }
            // The base again, with the objects of the new rebuild behind its rated values.
            UpdateParameters(Column(base));
            ++m_forward_rebuilds;
            parts.TakeBase(*m_nbi);
            if (!find_entry_objects()) return false;
        }
    }
    for (std::size_t k : inert) entry_object[k] = nullptr;
    // An entry the fit keeps is not moved: its cost is the unmoved score.
    for (std::size_t k = 0; k < n && k < m_kept_entries.size(); ++k) {
        if (m_kept_entries[k]) entry_object[k] = nullptr;
    }
    // Entries an earlier gradient found to move more than their own part are left out of the
    // parts and evaluated whole.
    if (m_wide_entries.size() != n) m_wide_entries.assign(n, 0);
    std::vector<std::size_t> wide;
    for (std::size_t k = 0; k < n; ++k) {
        if (m_wide_entries[k] && entry_object[k]) {
            wide.push_back(k);
            entry_object[k] = nullptr;
        }
    }
    // The parts of the figure, from the engine's graph as the base rebuild left it. A segment
    // or a midpoint that nothing else holds on to is a leaf: its value follows from its two
    // ends, so it joins no parts and moves with either end's part instead.
    ObjectParts objects;
    std::vector<gsegment*> segments;
    std::vector<gmidpoint*> midpoints;
    // Per segment the incidences of its own ends; per midpoint the dependency edges to its ends.
    std::unordered_map<gobject*, int> end_edges;
    gob_list_iterator it(m_engine->ConstraintEngine().members());
    while (gobject* g = it.next()) {
        objects.Index(g);
        if (auto* e = dynamic_cast<edge*>(g)) {
            gobject* holder = EndIncidenceSegment(e);
            if (!holder && m_midpoint_leaves) holder = EndDependencyMidpoint(e);
            if (holder) {
                objects.Join(g, holder);
                ++end_edges[holder];
                continue;
            }
            objects.Join(g, e->first());
            objects.Join(g, e->second());
        } else if (auto* segment = dynamic_cast<gsegment*>(g)) {
            if (g->type() == kTypeSegment) {
                segments.push_back(segment);
            } else {
                objects.Join(g, segment->point1());
                objects.Join(g, segment->point2());
            }
        } else if (g->type() == kCircleGeometryType) {
            objects.Join(g, As<gcircle>(g)->through_point());
        } else if (g->type() == kTypeMidpoint && m_midpoint_leaves) {
            midpoints.push_back(As<gmidpoint>(g));
        }
    }
    // The objects a construction's term reads belong together.
    std::vector<gobject*> term_objects(parts.m_constructions.size(), nullptr);
    std::vector<std::vector<gobject*>> term_reads(parts.m_constructions.size());
    std::vector<CEString> names;
    for (std::size_t e = 0; e < parts.m_constructions.size(); ++e) {
        if (!CFModelScoreParts::TermNames(parts.m_constructions[e], names)) continue;
        for (const CEString& name : names) {
            SCGObject object = derived::Find(*m_nbi, name);
            if (!object.get() || objects.Find(object.get()) < 0) continue;
            term_reads[e].push_back(object.get());
            if (term_objects[e]) objects.Join(term_objects[e], object.get());
            else term_objects[e] = object.get();
        }
    }
    for (gobject* object : entry_object) {
        if (object && objects.Find(object) < 0) return false;
    }
    // A leaf joined to anything joins its ends, as every segment and midpoint did before leaves.
    std::vector<Leaf> leaves;
    bool midpoint_leaves = false;
    {
        std::unordered_map<int, int> members;
        std::unordered_set<int> entry_roots;
        gob_list_iterator count(m_engine->ConstraintEngine().members());
        while (gobject* g = count.next()) ++members[objects.Find(g)];
        for (gobject* object : entry_object) {
            if (object) entry_roots.insert(objects.Find(object));
        }
        auto known = [&](gobject* g) { return g && objects.Find(g) >= 0; };
        // Every segment and midpoint, judged on the graph without any of them joined to its ends.
        std::vector<Leaf> all;
        std::vector<char> candidate;
        for (gsegment* segment : segments) {
            all.push_back(Leaf{segment, segment, segment->point1(), segment->point2()});
            candidate.push_back(members[objects.Find(segment)] == 1 + end_edges[segment] && known(all.back().end1) &&
                                known(all.back().end2));
        }
        for (gmidpoint* relation : midpoints) {
            const Leaf leaf{relation->midpoint(), relation, relation->first_point(), relation->second_point()};
            // The relation, the midpoint, the edge between them and the edges to its ends.
            const int root = objects.Find(relation);
            all.push_back(leaf);
            candidate.push_back(known(leaf.object) && objects.Find(leaf.object) == root &&
                                members[root] == 3 + end_edges[relation] && !entry_roots.count(root) &&
                                known(leaf.end1) && known(leaf.end2) && leaf.object != leaf.end1 &&
                                leaf.object != leaf.end2);
        }
        // A midpoint that anything ends on moves with neither of its ends alone, nor does what
        // ends on it: both join their ends.
        std::unordered_set<gobject*> leaf_points, ended_on;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (candidate[i] && all[i].anchor != all[i].object) leaf_points.insert(all[i].object);
        }
        for (const Leaf& leaf : all) {
            for (gobject* end : {leaf.end1, leaf.end2}) {
                if (leaf_points.count(end)) ended_on.insert(end);
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Leaf& leaf = all[i];
            if (candidate[i] && !ended_on.count(leaf.object) && !ended_on.count(leaf.end1) &&
                !ended_on.count(leaf.end2)) {
                leaves.push_back(leaf);
                if (leaf.anchor != leaf.object) midpoint_leaves = true;
            } else {
                objects.Join(leaf.anchor, leaf.end1);
                objects.Join(leaf.anchor, leaf.end2);
            }
        }
    }
    std::vector<int> entry_root(n, -1);
    std::map<int, std::size_t> part_of_root;
    std::vector<std::vector<std::size_t>> entries, rated, terms, read;
    std::vector<int> colour;
    std::vector<std::size_t> rounds_of_colour;
    auto plan = [&]() {
        for (std::size_t i = 0; i < n; ++i) entry_root[i] = entry_object[i] ? objects.Find(entry_object[i]) : -1;
        part_of_root.clear();
        entries.clear();
        rated.clear();
        terms.clear();
        read.clear();
        colour.clear();
        rounds_of_colour.clear();
        // Parts numbered by their first entry; each part's entries, rated elements and terms.
        for (std::size_t i = 0; i < n; ++i) {
            if (entry_root[i] < 0) continue;
            const auto [at, added] = part_of_root.emplace(objects.Root(entry_root[i]), entries.size());
            if (added) entries.emplace_back();
            entries[at->second].push_back(i);
        }
        rated.resize(entries.size());
        terms.resize(entries.size());
        auto part_of = [&](gobject* g) -> int {
            const int root = g ? objects.Find(g) : -1;
            const auto at = part_of_root.find(root);
            return at == part_of_root.end() ? -1 : static_cast<int>(at->second);
        };
        // Two parts a leaf joins must not move in the same rebuild.
        std::vector<std::vector<std::size_t>> conflicts(entries.size());
        std::unordered_map<gobject*, std::pair<int, int>> leaf_parts;
        std::unordered_map<gobject*, const Leaf*> leaf_of;
        for (const Leaf& leaf : leaves) {
            const int a = part_of(leaf.end1), b = part_of(leaf.end2);
            leaf_parts.emplace(leaf.object, std::pair{a, b});
            leaf_of.emplace(leaf.object, &leaf);
            if (a >= 0 && b >= 0 && a != b) {
                conflicts[a].push_back(b);
                conflicts[b].push_back(a);
            }
        }
        // A moved leaf's ends are read again with it: a pair of a segment and its own end counts as
        // incident only while both values come from the same evaluation, as in a whole score.
        std::unordered_map<gobject*, std::vector<std::size_t>> rated_of_object;
        for (std::size_t i = 0; i < parts.m_base.size(); ++i) {
            if (parts.m_base[i].object) rated_of_object[parts.m_base[i].object].push_back(i);
        }
        std::vector<std::vector<std::size_t>> ends(entries.size());
        for (std::size_t i = 0; i < parts.m_base.size(); ++i) {
            const auto leaf = leaf_parts.find(parts.m_base[i].object);
            if (leaf == leaf_parts.end()) {
                const int part = part_of(parts.m_base[i].object);
                if (part >= 0) rated[part].push_back(i);
                continue;
            }
            const auto [a, b] = leaf->second;
            const Leaf& moving = *leaf_of.at(parts.m_base[i].object);
            const std::pair<int, gobject*> sides[] = {{a, moving.end2}, {b == a ? -1 : b, moving.end1}};
            for (auto [part, other_end] : sides) {
                if (part < 0) continue;
                rated[part].push_back(i);
                const auto at = rated_of_object.find(other_end);
                if (at != rated_of_object.end())
                    ends[part].insert(ends[part].end(), at->second.begin(), at->second.end());
            }
        }
        // What ScoreWithPart reads: the part's elements and the far ends of its leaves, ascending.
        read.resize(entries.size());
        for (std::size_t part = 0; part < entries.size(); ++part) {
            read[part] = rated[part];
            read[part].insert(read[part].end(), ends[part].begin(), ends[part].end());
            std::sort(read[part].begin(), read[part].end());
            read[part].erase(std::unique(read[part].begin(), read[part].end()), read[part].end());
        }
        for (std::size_t e = 0; e < term_objects.size(); ++e) {
            const int part = part_of(term_objects[e]);
            if (part >= 0) terms[part].push_back(e);
        }
        // Parts coloured so that no two of one colour share a leaf, the lowest colour first.
        colour.assign(entries.size(), -1);
        std::vector<char> taken;
        for (std::size_t part = 0; part < entries.size(); ++part) {
            taken.assign(rounds_of_colour.size() + 1, 0);
            for (std::size_t other : conflicts[part]) {
                if (colour[other] >= 0) taken[static_cast<std::size_t>(colour[other])] = 1;
            }
            std::size_t c = 0;
            while (taken[c]) ++c;
            colour[part] = static_cast<int>(c);
            if (c == rounds_of_colour.size()) rounds_of_colour.push_back(0);
            rounds_of_colour[c] = std::max(rounds_of_colour[c], entries[part].size());
        }

        std::size_t total = 0;
        for (std::size_t r : rounds_of_colour) total += r;
        return total;
    };
    // Leaves that save no rebuild are joined to their ends again: the rebuilds then run as a
    // plan of whole parts does, which also keeps the engine's generated names as they were.
    ObjectParts joined = objects;
    for (const Leaf& leaf : leaves) {
        joined.Join(leaf.anchor, leaf.end1);
        joined.Join(leaf.anchor, leaf.end2);
    }
    std::map<int, std::size_t> joined_entries;
    std::size_t joined_rounds = 0;
    for (gobject* object : entry_object) {
        if (object) joined_rounds = std::max(joined_rounds, ++joined_entries[joined.Find(object)]);
    }
    if (plan() >= joined_rounds && !leaves.empty()) {
        objects = joined;
        leaves.clear();
        midpoint_leaves = false;
        plan();
    }

    // Within a colour, the g-th entry of every part moves in the g-th rebuild.
    costs.assign(n, 0.0);
    const double unmoved = SCReal(parts.ScoreWithPart(*m_nbi, {}, {})).AsDouble();
    for (std::size_t i = 0; i < n; ++i) {
        if (entry_root[i] < 0) costs[i] = unmoved;
    }
    for (std::size_t k : inert) costs[k] = unmoved_score;

    // Parts that move in place, while the engine still holds the base's objects: those whose
    // objects are free points, midpoints the plan computes from their ends, and segments that only
    // read their ends. A rebuild would give each point its clamped entries, which it takes here
    // without one, and each midpoint the value its step gives from the moved ends, which the same
    // step gives here; nothing outside the part reads them. Any other kind of object in the
    // engine keeps every part to its rebuilds.
    struct EntryPoint {
        CFConstructPoint* construction = nullptr;
        int axis = 0;
    };
    std::vector<EntryPoint> entry_points(n);
    std::vector<char> in_place(entries.size(), 0);
    const ComputedMidpointSet computed_midpoints = ComputedMidpoints(m_engine->ConstraintEngine());
    // Per part, the midpoint steps to run again when one of its points moved, in plan order.
    std::vector<std::vector<construct_mid_point*>> steps_of_part(entries.size());
    bool plain_engine = s_move_in_place;
    if (plain_engine) {
        gob_list_iterator walk(m_engine->ConstraintEngine().members());
        while (gobject* g = walk.next()) {
            if (!g->is_edge() && g->type() != kTypePoint && g->type() != kTypeSegment &&
                !(g->type() == kTypeMidpoint && computed_midpoints.relations.count(g))) {
                plain_engine = false;
                break;
            }
        }
    }
    if (plain_engine) {
        CFModelParametersSettable writer(nullptr);
        for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
            const std::int32_t before = writer.m_index;
            element->GetParameterValues(writer);
            auto* point = dynamic_cast<CFConstructPoint*>(element);
            for (std::int32_t i = before; point && i < writer.m_index && i < static_cast<std::int32_t>(n); ++i)
                entry_points[i] = EntryPoint{point, i - before};
        }
        // Per root, its objects, the free points among them whose engine value is the model's, and
        // the objects that follow those points: segments, their end incidences and the midpoints.
        std::unordered_map<int, int> members, free_points, following;
        gob_list_iterator walk(m_engine->ConstraintEngine().members());
        while (gobject* g = walk.next()) {
            const int root = objects.Find(g);
            ++members[root];
            if (g->type() == kTypeSegment || (g->is_edge() && EndIncidenceSegment(As<edge>(g)) != nullptr) ||
                computed_midpoints.Part(g))
                ++following[root];
        }
        std::unordered_set<gobject*> counted;
        std::vector<char> refused(entries.size(), 0);
        for (std::size_t part = 0; part < entries.size(); ++part) {
            for (std::size_t k : entries[part]) {
                CFConstructPoint* construction = entry_points[k].construction;
                gobject* object = entry_object[k];
                if (!construction || !object || object->type() != kTypePoint ||
                    computed_midpoints.outputs.count(object)) {
                    refused[part] = 1;
                    continue;
                }
                const s_point at = object->as_point();
                if (!(at.x.AsDouble() == construction->m_x && at.y.AsDouble() == construction->m_y)) refused[part] = 1;
                if (counted.insert(object).second) ++free_points[objects.Find(object)];
            }
        }
        // A midpoint is computed again with the part it belongs to, and a midpoint leaf with the
        // parts of both its ends.
        std::unordered_map<gobject*, const Leaf*> midpoint_leaf;
        for (const Leaf& leaf : leaves) {
            if (leaf.anchor != leaf.object) midpoint_leaf.emplace(leaf.anchor, &leaf);
        }
        for (const MidpointStep& computed : computed_midpoints.steps) {
            const auto leaf = midpoint_leaf.find(computed.relation);
            std::vector<gobject*> holders{computed.relation};
            if (leaf != midpoint_leaf.end()) holders = {leaf->second->end1, leaf->second->end2};
            int last = -1;
            for (gobject* holder : holders) {
                const auto at = part_of_root.find(objects.Find(holder));
                if (at == part_of_root.end() || static_cast<int>(at->second) == last) continue;
                last = static_cast<int>(at->second);
                steps_of_part[at->second].push_back(computed.step);
            }
            if (leaf != midpoint_leaf.end()) midpoint_leaf.erase(leaf);
        }
        // A midpoint leaf without its step would have to be computed again from the moved end.
        for (const auto& [relation, leaf] : midpoint_leaf) {
            for (gobject* end : {leaf->end1, leaf->end2}) {
                const auto at = part_of_root.find(objects.Find(end));
                if (at != part_of_root.end()) refused[at->second] = 1;
            }
        }
        for (const auto& [root, part] : part_of_root)
            in_place[part] = !refused[part] && members[root] == free_points[root] + following[root];
    }
    // A solve places its free objects from the frame's holder, and what it makes from exact
    // values (an angle bisector's line) reads that placement: a move of the holder changes, by
    // rounding, numbers in parts it shares nothing with, which a rebuild that moves those parts
    // too cannot tell from their own moves. Its entries are evaluated whole, unless its part moves
    // in place, where no number is made from exact values.
    if (gobject* holder = FrameHolder(*m_engine); holder && !FreePointsAndSegmentsOnly(m_engine->ConstraintEngine())) {
        for (std::size_t part = 0; part < entries.size(); ++part) {
            if (in_place[part]) continue;
            std::vector<std::size_t>& list = entries[part];
            for (auto at = list.begin(); at != list.end();) {
                if (entry_object[*at] == holder) {
                    wide.push_back(*at);
                    at = list.erase(at);
                } else {
                    ++at;
                }
            }
        }
    }
    for (std::size_t part = 0; part < entries.size(); ++part) {
        if (!in_place[part]) continue;
        if (OutOfTime()) {
            costs.assign(n, unmoved);
            return true;
        }
        std::vector<basic_geomobj> kept_midpoints;
        for (construct_mid_point* step : steps_of_part[part])
            kept_midpoints.push_back(As<gbasic_geomobj>(step->output().get())->value());
        for (std::size_t k : entries[part]) {
            CFConstructPoint* construction = entry_points[k].construction;
            auto* point = As<gbasic_geomobj>(entry_object[k]);
            const basic_geomobj kept = point->value();
            const double x = construction->m_x, y = construction->m_y;
            (entry_points[k].axis == 0 ? construction->m_x : construction->m_y) = Clamp(moved[k]);
            point->value().set_point(s_point(SCReal(construction->m_x), SCReal(construction->m_y)));
            for (construct_mid_point* step : steps_of_part[part]) step->construct_mid_point::do_construction();
            costs[k] = SCReal(parts.ScoreWithPart(*m_nbi, read[part], terms[part])).AsDouble();
            point->value() = kept;
            for (std::size_t i = 0; i < kept_midpoints.size(); ++i)
                As<gbasic_geomobj>(steps_of_part[part][i]->output().get())->value() = kept_midpoints[i];
            construction->m_x = x;
            construction->m_y = y;
        }
    }
    // A part that is rebuilt runs its plan again whole, but a move of one of its points changes
    // only what the plan computes from that point. Points whose reaches share no object and no
    // term move in the same rebuild, each scored on the elements and terms of its own reach: the
    // grouping of a sparse difference quotient by a colouring of the points' conflicts.
    if (leaves.empty()) {
        std::vector<std::vector<std::size_t>> split_entries;
        std::vector<char> split_in_place;
        std::vector<gobject*> sources;
        std::vector<int> source_of; // per new part, its point's place in sources, or -1
        for (std::size_t part = 0; part < entries.size(); ++part) {
            const std::size_t first = split_entries.size();
            if (in_place[part]) {
                split_entries.push_back(entries[part]);
                split_in_place.push_back(1);
                source_of.push_back(-1);
                continue;
            }
            for (std::size_t k : entries[part]) {
                std::size_t at = first;
                while (at < split_entries.size() && entry_object[split_entries[at].front()] != entry_object[k]) ++at;
                if (at == split_entries.size()) {
                    split_entries.emplace_back();
                    split_in_place.push_back(0);
                    source_of.push_back(static_cast<int>(sources.size()));
                    sources.push_back(entry_object[k]);
                }
                split_entries[at].push_back(k);
            }
        }
        std::vector<std::vector<gobject*>> reaches, nears;
        std::vector<gobject*> framing;
        if (sources.size() > entries.size() &&
            PlanReaches(m_engine->ConstraintEngine(), sources, reaches, nears, framing)) {
            const std::size_t count = split_entries.size();
            // A point whose move reaches what the frame is taken from moves by rounding what is made
            // from exact values everywhere: its entries are evaluated whole.
            if (gobject* holder = FrameHolder(*m_engine)) framing.push_back(holder);
            std::vector<char> framed(count, 0);
            std::vector<std::size_t> framed_entries;
            for (std::size_t part = 0; part < count; ++part) {
                if (source_of[part] < 0) continue;
                for (gobject* g : reaches[static_cast<std::size_t>(source_of[part])]) {
                    if (std::find(framing.begin(), framing.end(), g) != framing.end()) framed[part] = 1;
                }
                if (framed[part])
                    framed_entries.insert(framed_entries.end(), split_entries[part].begin(), split_entries[part].end());
            }
            std::unordered_map<gobject*, std::vector<std::size_t>> reached_by;
            for (std::size_t part = 0; part < count; ++part) {
                if (source_of[part] < 0) continue;
                for (gobject* g : reaches[static_cast<std::size_t>(source_of[part])]) reached_by[g].push_back(part);
            }
            std::unordered_map<gobject*, std::vector<std::size_t>> near_by;
            for (std::size_t part = 0; part < count; ++part) {
                if (source_of[part] < 0) continue;
                for (gobject* g : nears[static_cast<std::size_t>(source_of[part])]) near_by[g].push_back(part);
            }
            // A point's elements are those of its reach; the score reads them with their neighbours,
            // which no point moving with it may move.
            std::vector<std::vector<std::size_t>> split_rated(count), split_read(count), split_terms(count),
                conflicts(count);
            auto conflict = [&](const std::vector<std::size_t>& together) {
                for (std::size_t a : together) {
                    for (std::size_t b : together) {
                        if (a != b) conflicts[a].push_back(b);
                    }
                }
            };
            for (std::size_t part = 0; part < count; ++part) {
                if (source_of[part] < 0) continue;
                for (gobject* g : nears[static_cast<std::size_t>(source_of[part])]) {
                    const auto at = reached_by.find(g);
                    if (at == reached_by.end()) continue;
                    for (std::size_t other : at->second) {
                        if (other == part) continue;
                        conflicts[part].push_back(other);
                        conflicts[other].push_back(part);
                    }
                }
            }
            for (std::size_t i = 0; i < parts.m_base.size(); ++i) {
                const auto near = near_by.find(parts.m_base[i].object);
                if (near != near_by.end()) {
                    for (std::size_t part : near->second) split_read[part].push_back(i);
                }
                const auto at = reached_by.find(parts.m_base[i].object);
                if (at == reached_by.end()) continue;
                for (std::size_t part : at->second) split_rated[part].push_back(i);
            }
            for (std::size_t e = 0; e < term_reads.size(); ++e) {
                std::vector<std::size_t> readers;
                for (gobject* g : term_reads[e]) {
                    const auto at = reached_by.find(g);
                    if (at == reached_by.end()) continue;
                    for (std::size_t part : at->second) {
                        if (std::find(readers.begin(), readers.end(), part) == readers.end()) readers.push_back(part);
                    }
                }
                for (std::size_t part : readers) split_terms[part].push_back(e);
                conflict(readers);
            }
            // Coloured in order, the lowest colour no conflicting point holds.
            std::vector<int> split_colour(count, 0);
            std::vector<std::size_t> split_rounds;
            std::vector<char> taken;
            for (std::size_t part = 0; part < count; ++part) {
                std::size_t c = 0;
                if (source_of[part] >= 0) {
                    taken.assign(split_rounds.size() + 1, 0);
                    for (std::size_t other : conflicts[part]) {
                        if (other < part && !framed[other]) taken[static_cast<std::size_t>(split_colour[other])] = 1;
                    }
                    while (taken[c]) ++c;
                }
                split_colour[part] = static_cast<int>(c);
                if (c == split_rounds.size()) split_rounds.push_back(0);
                if (!split_in_place[part] && !framed[part])
                    split_rounds[c] = std::max(split_rounds[c], split_entries[part].size());
            }
            std::size_t rebuilds = 0, split_rebuilds = 0;
            for (std::size_t c = 0; c < rounds_of_colour.size(); ++c) {
                std::size_t most = 0;
                for (std::size_t part = 0; part < entries.size(); ++part) {
                    if (colour[part] == static_cast<int>(c) && !in_place[part])
                        most = std::max(most, entries[part].size());
                }
                rebuilds += most;
            }
            split_rebuilds = framed_entries.size();
            for (std::size_t r : split_rounds) split_rebuilds += r;
            if (split_rebuilds < rebuilds) {
                std::vector<std::vector<std::size_t>> kept_entries, kept_rated, kept_terms, kept_read;
                std::vector<char> kept_in_place;
                std::vector<int> kept_colour;
                for (std::size_t part = 0, old = 0; part < count; ++part) {
                    if (framed[part]) continue;
                    if (source_of[part] < 0) {
                        // An in-place part as it was: the old parts hold those in the same order.
                        while (!in_place[old]) ++old;
                        kept_rated.push_back(rated[old]);
                        kept_terms.push_back(terms[old]);
                        kept_read.push_back(read[old]);
                        ++old;
                    } else {
                        kept_rated.push_back(split_rated[part]);
                        kept_terms.push_back(split_terms[part]);
                        kept_read.push_back(split_read[part]);
                    }
                    kept_entries.push_back(std::move(split_entries[part]));
                    kept_in_place.push_back(split_in_place[part]);
                    kept_colour.push_back(split_colour[part]);
                }
                entries = std::move(kept_entries);
                in_place = std::move(kept_in_place);
                rated = std::move(kept_rated);
                terms = std::move(kept_terms);
                read = std::move(kept_read);
                colour = std::move(kept_colour);
                rounds_of_colour = std::move(split_rounds);
                wide.insert(wide.end(), framed_entries.begin(), framed_entries.end());
            }
        }
    }
    auto whole_cost = [&](std::size_t entry) {
        std::vector<double> p = base;
        p[entry] = moved[entry];
        costs[entry] = Cost(Column(p), false).AsDouble();
        ++m_forward_rebuilds;
    };
    for (std::size_t k : wide) {
        if (OutOfTime()) {
            costs.assign(n, unmoved);
            return true;
        }
        whole_cost(k);
    }
    std::vector<char> rated_moving, terms_moving;
    // Moves the round-th entry of each of the parts together; false when the move reached beyond
    // them, and then no cost is taken from it.
    auto move_parts = [&](const std::vector<std::size_t>& moving, std::size_t round) {
        std::vector<double> p = base;
        for (std::size_t part : moving) p[entries[part][round]] = moved[entries[part][round]];
        UpdateParameters(Column(p));
        ++m_forward_rebuilds;
        rated_moving.assign(parts.m_base.size(), 0);
        terms_moving.assign(parts.m_constructions.size(), 0);
        for (std::size_t part : moving) {
            for (std::size_t i : rated[part]) rated_moving[i] = 1;
            for (std::size_t e : terms[part]) terms_moving[e] = 1;
        }
        // Everything outside the moved parts must have stayed, or the parts were not independent.
        if (!parts.RestAtBase(*m_nbi, rated_moving, terms_moving)) return false;
        for (std::size_t part : moving)
            costs[entries[part][round]] = SCReal(parts.ScoreWithPart(*m_nbi, read[part], terms[part])).AsDouble();
        return true;
    };
    struct Unsettled {
        std::vector<std::size_t> parts;
        std::size_t round;
    };
    // Rounds whose move reached beyond the moved parts: halved until each half stays within its
    // parts, and an entry that alone reaches beyond its part costs a whole evaluation. A move may
    // reach everything (a length that sets the figure's scale); one such entry then costs a few
    // rebuilds more, not a whole evaluation of every entry.
    std::vector<Unsettled> unsettled;
    // Entries the last gradient found to move nothing (a point its constraints place, whose entry
    // only picks among the plan's solutions) move all together in one rebuild: in each part whose
    // rated elements and terms all stay at base, they cost the unmoved score without a rebuild of
    // their own, which gives them the bits a part scored with nothing moved has.
    // A move much larger than the one that showed an entry still may reach a solution it did not;
    // the fit's own steps differ from gradient to gradient by the rounding of the entries.
    if (m_still_entries.size() != n) m_still_entries.assign(n, 0);
    if (m_still_steps.size() != n) m_still_steps.assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        if (m_still_entries[k] && !(std::fabs(moved[k] - base[k]) <= 2.0 * m_still_steps[k])) m_still_entries[k] = 0;
    }
    std::vector<std::size_t> still;
    if (m_probe_still) {
        for (std::size_t part = 0; part < entries.size(); ++part) {
            if (in_place[part]) continue;
            for (std::size_t k : entries[part]) {
                if (m_still_entries[k]) still.push_back(k);
            }
        }
    }
    if (!still.empty()) {
        if (OutOfTime()) {
            costs.assign(n, unmoved);
            return true;
        }
        std::vector<double> p = base;
        for (std::size_t k : still) p[k] = moved[k];
        UpdateParameters(Column(p));
        ++m_forward_rebuilds;
        std::vector<char> holds(entries.size(), 0);
        for (std::size_t part = 0; part < entries.size(); ++part) {
            for (std::size_t k : entries[part]) holds[part] = holds[part] || m_still_entries[k];
        }
        // A part whose elements or terms moved takes its entries one by one, as before; a move
        // that reached beyond the parts holding the entries takes them all so.
        std::vector<char> broken(entries.size(), 0);
        std::vector<std::vector<int>> parts_of_rated(parts.m_base.size()), parts_of_term(parts.m_constructions.size());
        for (std::size_t part = 0; part < entries.size(); ++part) {
            for (std::size_t i : rated[part]) parts_of_rated[i].push_back(static_cast<int>(part));
            for (std::size_t e : terms[part]) parts_of_term[e].push_back(static_cast<int>(part));
        }
        bool within = true;
        auto moved_in = [&](const std::vector<int>& owners) {
            bool held = false;
            for (int part : owners) {
                if (!holds[static_cast<std::size_t>(part)]) continue;
                broken[static_cast<std::size_t>(part)] = 1;
                held = true;
            }
            within = within && held;
        };
        for (std::size_t i = 0; i < parts.m_base.size() && within; ++i) {
            if (!CFRatedValue::Of(m_engine->LookupObject(parts.m_names[i])).SameValue(parts.m_base[i]))
                moved_in(parts_of_rated[i]);
        }
        for (std::size_t e = 0; e < parts.m_constructions.size() && within; ++e) {
            const double term = parts.m_constructions[e]->Score(*m_nbi), was = parts.m_base_terms[e];
            if (!SameBits(term, was) && !(std::isnan(term) && std::isnan(was))) moved_in(parts_of_term[e]);
        }
        if (within) {
            std::vector<std::size_t> kept;
            for (std::size_t part = 0; part < entries.size(); ++part) {
                if (in_place[part] || !holds[part]) continue;
                std::vector<std::size_t>& list = entries[part];
                if (broken[part]) {
                    for (std::size_t k : list) {
                        if (m_still_entries[k]) kept.push_back(k);
                    }
                    continue;
                }
                for (std::size_t k : list) {
                    if (m_still_entries[k]) costs[k] = unmoved;
                }
                list.erase(
                    std::remove_if(list.begin(), list.end(), [&](std::size_t k) { return m_still_entries[k] != 0; }),
                    list.end());
            }
            // The broken parts' entries are costed by their rounds, and judged again from those.
            std::sort(kept.begin(), kept.end());
            still.erase(std::remove_if(still.begin(), still.end(),
                                       [&](std::size_t k) { return std::binary_search(kept.begin(), kept.end(), k); }),
                        still.end());
            std::fill(rounds_of_colour.begin(), rounds_of_colour.end(), 0);
            for (std::size_t part = 0; part < entries.size(); ++part) {
                std::size_t& rounds = rounds_of_colour[static_cast<std::size_t>(colour[part])];
                rounds = std::max(rounds, entries[part].size());
            }
        } else {
            // Not worth a rebuild at every gradient once it failed.
            m_probe_still = false;
            still.clear();
        }
    }
    for (std::size_t c = 0; c < rounds_of_colour.size(); ++c) {
        for (std::size_t round = 0; round < rounds_of_colour[c]; ++round) {
            // Out of time the gradient is flat, which ends the fit at the last accepted point.
            if (OutOfTime()) {
                costs.assign(n, unmoved);
                return true;
            }
            std::vector<std::size_t> moving;
            for (std::size_t part = 0; part < entries.size(); ++part) {
                if (colour[part] == static_cast<int>(c) && round < entries[part].size() && !in_place[part])
                    moving.push_back(part);
            }
            if (moving.empty()) continue;
            if (!move_parts(moving, round)) unsettled.push_back(Unsettled{std::move(moving), round});
        }
    }
    // Beyond as many further rebuilds as a plan with every leaf joined to its ends takes, the
    // parts are not independent after all.
    const std::size_t allowance = std::max<std::size_t>(16, joined_rounds);
    std::size_t spent = 0;
    while (!unsettled.empty() && spent <= allowance) {
        if (OutOfTime()) {
            costs.assign(n, unmoved);
            return true;
        }
        Unsettled group = std::move(unsettled.back());
        unsettled.pop_back();
        if (group.parts.size() == 1) {
            const std::size_t entry = entries[group.parts[0]][group.round];
            whole_cost(entry);
            m_wide_entries[entry] = 1;
            ++spent;
            continue;
        }
        const std::size_t half = group.parts.size() / 2;
        std::vector<std::size_t> first(group.parts.begin(), group.parts.begin() + static_cast<std::ptrdiff_t>(half));
        std::vector<std::size_t> second(group.parts.begin() + static_cast<std::ptrdiff_t>(half), group.parts.end());
        for (std::vector<std::size_t>* halfway : {&first, &second}) {
            ++spent;
            if (!move_parts(*halfway, group.round)) unsettled.push_back(Unsettled{std::move(*halfway), group.round});
        }
    }
    if (!unsettled.empty()) {
        // A move that reached beyond its part through a midpoint's ends: the parts are
        // planned again with every midpoint joining its ends, as before midpoint leaves.
        if (!midpoint_leaves) return false;
        m_midpoint_leaves = false;
        return ForwardCosts(base, moved, costs);
    }
    // What the next gradient probes together: the entries whose own rebuild cost the unmoved score.
    std::fill(m_still_entries.begin(), m_still_entries.end(), 0);
    for (std::size_t k : still) m_still_entries[k] = 1;
    for (std::size_t part = 0; part < entries.size(); ++part) {
        if (in_place[part]) continue;
        for (std::size_t k : entries[part]) {
            m_still_entries[k] = SameBits(costs[k], unmoved) ? 1 : 0;
            if (m_still_entries[k]) m_still_steps[k] = std::fabs(moved[k] - base[k]);
        }
    }
    return true;
}

bool CFModelFitter::FigureParts(std::vector<gobject*> const& objects, std::vector<int>& part_of_entry,
                                std::vector<int>& part_of_object) {
    const std::size_t n = static_cast<std::size_t>(m_parameter_count);
    part_of_entry.assign(n, -1);
    part_of_object.assign(objects.size(), -1);
    if (!m_engine || !m_nbi) return false;
    ObjectParts parts;
    gob_list_iterator it(m_engine->ConstraintEngine().members());
    while (gobject* g = it.next()) {
        parts.Index(g);
        if (auto* e = dynamic_cast<edge*>(g)) {
            parts.Join(g, e->first());
            parts.Join(g, e->second());
        } else if (auto* segment = dynamic_cast<gsegment*>(g)) {
            parts.Join(g, segment->point1());
            parts.Join(g, segment->point2());
        } else if (g->type() == kCircleGeometryType) {
            parts.Join(g, As<gcircle>(g)->through_point());
        }
    }
    // Names read together, by a construction's own term or by a location rule, are one part.
    auto join_names = [&](std::vector<CEString> const& names) {
        gobject* first = nullptr;
        for (const CEString& name : names) {
            SCGObject object = derived::Find(*m_nbi, name);
            if (!object.get() || parts.Find(object.get()) < 0) continue;
            if (first) parts.Join(first, object.get());
            else first = object.get();
        }
    };
    std::vector<CEString> names;
    for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
        if (CFModelScoreParts::TermNames(element, names)) join_names(names);
    }
    for (const std::vector<CEString>& group : m_model->LocationRuleNames(*m_nbi)) join_names(group);

    CFModelParametersSettable writer(nullptr);
    std::map<int, int> part_of_root;
    for (CFConstructionList::Walk walk(m_model->m_constructions); CFConstruction* element = walk.next();) {
        const std::int32_t before = writer.m_index;
        element->GetParameterValues(writer);
        if (writer.m_index == before) continue;
        SCGObject object = m_engine->LookupObject(element->Name());
        const int root = object.get() ? parts.Find(object.get()) : -1;
        if (root < 0) return false;
        const auto at = part_of_root.emplace(root, static_cast<int>(part_of_root.size())).first;
        for (std::int32_t i = before; i < writer.m_index && i < static_cast<std::int32_t>(n); ++i)
            part_of_entry[static_cast<std::size_t>(i)] = at->second;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto at = part_of_root.find(objects[i] ? parts.Find(objects[i]) : -1);
        if (at != part_of_root.end()) part_of_object[i] = at->second;
    }
    return true;
}

void CFModelFitter::CommitToModel(std::vector<double>) { m_model->UpdateModel(*m_nbi); }

bool CFModelFitter::Feasible(SCMatrix const&) { return true; }

void CFModelFitter::ReturnToStart(SCMatrix const& p) {
    if (m_model && !m_start_placement.empty()) m_model->TakeSketchPlacement(m_start_placement);
    Cost(p, false);
}

bool CFModelFitter::OutOfTime() { return m_model && m_model->LayoutOutOfTime(); }

bool CFModelFitter::IsFeasibleAt(SCMatrix const& p) {
    try {
        UpdateParameters(p);
    } catch (const std::exception&) {
        return false;
    }
    return m_model->isFeasible(*m_nbi);
}

SCMatrix CFModelFitter::FindFeasibleStart(SCMatrix const& p, std::int32_t samples, bool& failed) {
    failed = false;
    if (IsFeasibleAt(p)) return p;
    const int n = m_parameter_count;
    auto to_matrix = [n](std::vector<double> const& v) {
        auto* m = new DenseSCMatrix(n, 1);
        for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i) m->SetElement(i, 0, SCReal(v[i]));
        return SCMatrix(m);
    };
    FeasibleLHSFinder finder(samples, std::vector<double>(n, -10.0), std::vector<double>(n, 10.0),
                             [&](std::vector<double> const& v) { return IsFeasibleAt(to_matrix(v)); });
    std::vector<double> found;
    if (finder.findFeasiblePoint(found)) return to_matrix(found);
    failed = true;
    return p;
}

SCMatrix CFModelFitter::EstablishFeasibleStart(SCMatrix const& p) {
    m_model->EstablishInitialFeasibility(*m_nbi, true, false, nullptr);
    return p;
}
