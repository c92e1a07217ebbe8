// The model score the clarity fit minimises: soft penalties for rated elements that come
// close to each other or stray, plus the shape terms of the constructions.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "model/LayoutPointSource.h"
#include "numeric/SCMatrix.h"

double const CFModel::m_interval_penalty_scale = 0.1;

namespace {

SCGObject Registered(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || name.empty()) return SCGObject();
    return engine->LookupObject(name);
}

double Distance(s_point const& a, s_point const& b) {
    return std::hypot(a.x.AsDouble() - b.x.AsDouble(), a.y.AsDouble() - b.y.AsDouble());
}

bool Sketched(const std::set<std::wstring>& sketched, const CEString& name) {
    return sketched.count(static_cast<const std::wstring&>(name)) != 0;
}

bool SegmentEnds(const SCGObject& object, s_point& e1, s_point& e2) {
    auto* segment = dynamic_cast<gsegment*>(object.get());
    if (!segment || !segment->point1() || !segment->point2()) return false;
    e1 = segment->point1()->as_point();
    e2 = segment->point2()->as_point();
    return true;
}

class EnginePoints : public LayoutPointSource {
public:
    explicit EnginePoints(GeometryEngineNameBasedInterface& nbi) : m_nbi(nbi) {}
    bool PointCoordinates(CEString const& name, s_point& p) const override {
        SCGObject object = derived::Find(m_nbi, name);
        if (!object.get() || object->type() != kPointGeometryType) return false;
        p = object->as_point();
        return true;
    }

private:
    GeometryEngineNameBasedInterface& m_nbi;
};

// The interval term of a named point between two named points; 0 when one is missing.
double NamedIntervalPenalty(GeometryEngineNameBasedInterface& nbi, const CEString& p, const CEString& a,
                            const CEString& b) {
    SCGObject op = derived::Find(nbi, p), oa = derived::Find(nbi, a), ob = derived::Find(nbi, b);
    if (!op.get() || !oa.get() || !ob.get()) return 0.0;
    return CFModel::outsideIntervalPenalty(op->as_point(), oa->as_point(), ob->as_point());
}

} // namespace

// ---- penalty shapes ----

double CFModel::separationPenalty(double w, double x) {
    // Coincident sketched points or a zero-radius circle give a zero width.
    const double width = std::max(w, 1e-12);
    return 1.0 - std::tanh(2.0 * std::fabs(x) / width);
}

double CFModel::externalSmoother(double w, double x) {
    const double y = std::fabs(x);
    if (y <= w) return 0.0;
    const double e = y - w;
    return y <= w + 1.0 ? e * e * e * (3.0 - 2.0 * e) : e;
}

double CFModel::findT(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // A degenerate interval has no parameter: its foot counts as the start.
    if (std::sqrt(length2) < 1e-8) return 0.0;
    return ((px - ax) * dx + (py - ay) * dy) / length2;
}

double CFModel::outsideIntervalPenalty(const s_point& p, const s_point& a, const s_point& b) {
    const double ax = a.x.AsDouble(), ay = a.y.AsDouble(), bx = b.x.AsDouble(), by = b.y.AsDouble();
    if (std::hypot(bx - ax, by - ay) < 1e-8) return 0.0;
    const double t = findT(p.x.AsDouble(), p.y.AsDouble(), ax, ay, bx, by);
    return m_interval_penalty_scale * externalSmoother(0.5, t - 0.5);
}

double CFModel::bump(double a, double b, double c) { return 1.0 / ((c / b) * (c / b) + 1.0 / a); }

// ---- construction terms ----

double CFConstructPointOnSegment::Score(GeometryEngineNameBasedInterface& nbi) {
    SCGObject segment = derived::Find(nbi, m_segment);
    SCGObject point = derived::Find(nbi, NameField());
    s_point e1, e2;
    if (!point.get() || !segment.get() || segment->type() != kSegmentGeometryType || !SegmentEnds(segment, e1, e2)) {
        return 0.0;
    }
    return CFModel::outsideIntervalPenalty(point->as_point(), e1, e2);
}

double CFConstructAltitude::Score(GeometryEngineNameBasedInterface& nbi) {
    return NamedIntervalPenalty(nbi, m_vertex, m_first, m_second);
}

double CFConstrainIncident::Score(GeometryEngineNameBasedInterface& nbi) {
    SCGObject first = derived::Find(nbi, m_first), second = derived::Find(nbi, m_second);
    s_point e1, e2;
    if (!first.get() || !second.get() || second->type() != kSegmentGeometryType || !SegmentEnds(second, e1, e2)) {
        return 0.0;
    }
    return CFModel::outsideIntervalPenalty(first->as_point(), e1, e2);
}

double CFConstrainParametric::Score(GeometryEngineNameBasedInterface& nbi) {
    CEString a, b;
    if (!CFIsValidSegmentNameFormat(m_object, a, b)) return 0.0;
    return NamedIntervalPenalty(nbi, m_point, a, b);
}

double CFConstructPolygon::Score(GeometryEngineNameBasedInterface& nbi) {
    std::vector<s_point> points(m_vertices.size(), s_point(SCReal(0.0), SCReal(0.0)));
    if (!CFModel::polygonPoints(EnginePoints(nbi), m_vertices, points)) return 0.0;
    if (m_vertices.size() == 3) return CFModel::FlatnessPenalty(points) + CFModel::triangleSymmetryPenalty(points);
    if (m_allow_concave) return CFModel::FlatnessPenalty(points) - CFModel::distanceFromNonConvexity(points);
    return CFModel::nonConvexity(points) + CFModel::FlatnessPenalty(points);
}

void CFConstructPolygon::SetAllowConcavityFlags(CFLocationConstraintList& list) {
    if (list.AllowConcave(m_vertices)) m_allow_concave = true;
}

// ---- terms of rated objects ----

namespace {

// Orders two objects by kind, the smaller first; on equal kinds a stays first.
void OrderByKind(SCGObject& s, SCGObject& l) {
    if (l->type() < s->type()) std::swap(s, l);
}

double PointCircleTerm(const SCGObject& point, const SCGObject& circle, double width) {
    if (point->is_incident_to(circle.get())) return 0.0;
    const s_circle c = circle->as_circle();
    return CFModel::separationPenalty(width, Distance(point->as_point(), c.centre) - c.radius.AsDouble());
}

// The rated names' objects, each looked up once per score rather than once per pair, and
// for each name the position of its first occurrence, where its pairs start.
struct RatedObjects {
    RatedObjects(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names) {
        std::map<std::wstring, std::size_t> seen;
        objects.reserve(names.size());
        first.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            objects.push_back(Registered(nbi, names[i]));
            first.push_back(seen.emplace(static_cast<const std::wstring&>(names[i]), i).first->second);
        }
    }
    std::vector<SCGObject> objects;
    std::vector<std::size_t> first;
};

// The separation term of the objects named a and b.
double PairTerm(const CFModel& model, SCGObject s, SCGObject l, const CEString& a, const CEString& b, bool& feasible,
                const std::set<std::wstring>& sketched) {
    if (!s.get() || !l.get()) return 0.0;
    OrderByKind(s, l);
    if (s->type() == kPointGeometryType) {
        const s_point p = s->as_point();
        if (l->type() == kPointGeometryType) {
            const double d = Distance(p, l->as_point());
            if (d < 1e-6 && !(Sketched(sketched, a) && Sketched(sketched, b))) feasible = false;
            return CFModel::separationPenalty(model.m_preferred_separation, d);
        }
        if (l->type() == kSegmentGeometryType) {
            if (s->is_incident_to(l.get())) return 0.0;
            s_point e1, e2;
            if (!SegmentEnds(l, e1, e2)) return 0.0;
            const double x1 = e1.x.AsDouble(), y1 = e1.y.AsDouble(), x2 = e2.x.AsDouble(), y2 = e2.y.AsDouble();
            if (std::fabs(x2 - x1) < 1e-8 && std::fabs(y2 - y1) < 1e-8) return 0.0;
            const double length = std::hypot(x2 - x1, y2 - y1);
            const double nx = (y1 - y2) / length, ny = (x2 - x1) / length;
            const double px = p.x.AsDouble(), py = p.y.AsDouble();
            const double dist = (px - x1) * nx + (py - y1) * ny;
            const double fx = px - dist * nx, fy = py - dist * ny;
            if ((fx - x1) * (fx - x2) + (fy - y1) * (fy - y2) < 0.0) {
                return CFModel::separationPenalty(0.5 * model.m_preferred_separation, dist);
            }
            return 0.0;
        }
        if (l->type() == kLineGeometryType) {
            const s_line line = l->as_line();
            const double v = line.normal.x.AsDouble() * p.x.AsDouble() + line.normal.y.AsDouble() * p.y.AsDouble() +
                             line.c.AsDouble();
            return CFModel::separationPenalty(model.m_preferred_separation, v);
        }
        return 0.0;
    }
    if (s->type() == kCircleGeometryType) {
        if (l->type() == kCircleGeometryType) {
            if (s->is_tangent_to(l.get())) return 0.0;
            const s_circle c1 = s->as_circle(), c2 = l->as_circle();
            const double r1 = c1.radius.AsDouble(), r2 = c2.radius.AsDouble();
            const double d = Distance(c1.centre, c2.centre);
            const double w = 0.4 * std::min(r1, r2);
            return model.m_pair_weight * CFModel::separationPenalty(w, r1 + r2 - d) +
                   model.m_pair_weight * CFModel::separationPenalty(w, d - std::fabs(r1 - r2));
        }
        if (l->type() == kPointGeometryType) return PointCircleTerm(l, s, model.m_half_separation);
    }
    return 0.0;
}

// A point's distance from the model's centre; nothing for other kinds.
double OwnTerm(const CFModel& model, const SCGObject& object) {
    const double d = Distance(object->as_point(), model.m_model_centre);
    return std::fabs(CFModel::externalSmoother(1.414 * model.m_model_size, d));
}

// The term of an object whose name is not rated: its own term, no pairs.
double UnratedObjectTerm(const CFModel& model, const SCGObject& object) {
    if (!object.get() || object->type() != kPointGeometryType) return 0.0;
    return OwnTerm(model, object);
}

// The term of the i-th rated name: its own term and its pairs with every later name.
double ObjectTerm(const CFModel& model, const RatedObjects& rated, const std::vector<CEString>& names, std::size_t i,
                  bool& feasible, const std::set<std::wstring>& sketched) {
    const SCGObject& object = rated.objects[i];
    if (!object.get()) return 0.0;
    double own = 0.0;
    if (object->type() == kPointGeometryType) {
        own = OwnTerm(model, object);
    } else if (object->type() != kCircleGeometryType) {
        return 0.0;
    }
    const std::size_t first = rated.first[i];
    for (std::size_t j = first + 1; j < names.size(); ++j) {
        own += PairTerm(model, object, rated.objects[j], names[i], names[j], feasible, sketched);
    }
    return own;
}

} // namespace

// ---- the model score ----

double CFModel::ScoreConstructions(GeometryEngineNameBasedInterface& nbi) {
    double sum = 0.0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        sum += element->Score(nbi);
    }
    return sum;
}

double CFModel::ScoreModel(GeometryEngineNameBasedInterface& nbi, bool check_feasibility, bool& feasible) {
    feasible = true;
    const std::vector<CEString> names = RatedNames();
    const std::set<std::wstring> sketched = SketchedObjects();
    const RatedObjects rated(nbi, names);
    double s = 0.0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double weight = i < m_weights.size() ? m_weights[i] : 1.0;
        s += ObjectTerm(*this, rated, names, i, feasible, sketched) * weight;
    }
    const std::vector<s_point> points = ElementPoints(nbi, names);
    if (points.size() >= 3) s += OutlierPenalty(points);
    const double c = ScoreConstructions(nbi);
    if (check_feasibility && feasible) feasible = isFeasible(nbi);
    return c + s;
}

SCMatrix CFModel::ScoreModelAsMatrix(GeometryEngineNameBasedInterface& nbi) {
    const std::vector<CEString> names = RatedNames();
    const std::set<std::wstring> sketched = SketchedObjects();
    const RatedObjects rated(nbi, names);
    auto* result = new DenseSCMatrix(static_cast<int>(names.size()), 1);
    bool feasible = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        result->SetElement(static_cast<int>(i), 0, SCReal(ObjectTerm(*this, rated, names, i, feasible, sketched)));
    }
    return SCMatrix(result);
}

double CFModel::ScoreObject(GeometryEngineNameBasedInterface& nbi, const CEString& name,
                            const std::vector<CEString>& names, bool& feasible,
                            const std::set<std::wstring>& sketched) {
    const RatedObjects rated(nbi, names);
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return UnratedObjectTerm(*this, Registered(nbi, name));
    return ObjectTerm(*this, rated, names, static_cast<std::size_t>(at - names.begin()), feasible, sketched);
}

double CFModel::ScorePair(GeometryEngineNameBasedInterface& nbi, const CEString& a, const CEString& b, bool& feasible,
                          const std::set<std::wstring>& sketched) {
    return PairTerm(*this, Registered(nbi, a), Registered(nbi, b), a, b, feasible, sketched);
}

bool CFModel::TooCloseObject(GeometryEngineNameBasedInterface& nbi, const CEString& name,
                             const std::vector<CEString>& names, const std::set<std::wstring>& sketched) {
    SCGObject object = Registered(nbi, name);
    if (!object.get() || (object->type() != kCircleGeometryType && object->type() != kPointGeometryType)) return false;
    const auto first = std::find(names.begin(), names.end(), name);
    if (first == names.end()) return false;
    for (auto it = first + 1; it != names.end(); ++it) {
        if (TooClosePair(nbi, name, *it, sketched)) return true;
    }
    return false;
}

bool CFModel::TooClosePair(GeometryEngineNameBasedInterface& nbi, const CEString& a, const CEString& b,
                           const std::set<std::wstring>& sketched) {
    if (Sketched(sketched, a) && Sketched(sketched, b)) return false;
    SCGObject s = Registered(nbi, a), l = Registered(nbi, b);
    if (!s.get() || !l.get()) return false;
    OrderByKind(s, l);
    const double limit = 0.01 * m_model_size;
    if (s->type() == kPointGeometryType) {
        return l->type() == kPointGeometryType && Distance(s->as_point(), l->as_point()) < limit;
    }
    if (s->type() == kCircleGeometryType) {
        if (l->type() != kCircleGeometryType || s->is_tangent_to(l.get())) return false;
        const s_circle c1 = s->as_circle(), c2 = l->as_circle();
        const double r1 = c1.radius.AsDouble(), r2 = c2.radius.AsDouble();
        const double d = Distance(c1.centre, c2.centre);
        return std::fabs(r1 + r2 - d) < limit || std::fabs(d - std::fabs(r1 - r2)) < limit;
    }
    return false;
}

bool CFModel::ElementsTooClose(GeometryEngineNameBasedInterface& nbi) {
    const std::vector<CEString> names = RatedNames();
    const std::set<std::wstring> sketched = SketchedObjects();
    for (const CEString& name : names) {
        if (TooCloseObject(nbi, name, names, sketched)) return true;
    }
    return false;
}
