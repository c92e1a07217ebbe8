// The model score the clarity fit minimises: soft penalties for rated elements that come
// close to each other or stray, plus the shape terms of the constructions.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/CFRatedNeighbours.h"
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
    const double width = std::max(w, 1e-12 * figure_unit());
    return 1.0 - std::tanh(2.0 * std::fabs(x) / width);
}

double CFModel::reachedPenalty(double w, double x, double reach) {
    const double term = separationPenalty(w, x);
    const double y = std::fabs(x);
    if (!(y > 0.5 * reach)) return term;
    if (y >= reach) return 0.0;
    // Smooth at both ends: the fit's gradient sees no step where a pair enters the reach.
    const double t = (reach - y) / (0.5 * reach);
    return term * (t * t * (3.0 - 2.0 * t));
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
    if (std::sqrt(length2) < 1e-8 * figure_unit()) return 0.0;
    return ((px - ax) * dx + (py - ay) * dy) / length2;
}

double CFModel::outsideIntervalPenalty(const s_point& p, const s_point& a, const s_point& b) {
    const double ax = a.x.AsDouble(), ay = a.y.AsDouble(), bx = b.x.AsDouble(), by = b.y.AsDouble();
    if (std::hypot(bx - ax, by - ay) < 1e-8 * figure_unit()) return 0.0;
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
    if (!CFModel::polygonPoints(derived::EnginePoints(nbi), m_vertices, points)) return 0.0;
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

// The incidence or tangency between two rated values, asked of their objects only while the
// evaluation that took both stands; values of different evaluations share no constraint.
bool Related(const CFRatedValue& s, const CFRatedValue& l, bool live, bool tangency) {
    if (!live || !s.object || !l.object) return false;
    return tangency ? s.object->is_tangent_to(l.object) : s.object->is_incident_to(l.object);
}

// The term unless the live objects are related, 0 then, with `related` set when given; the relation
// is asked last: a term that is already exactly 0 needs no walk of the objects' constraints.
double UnlessRelated(double term, const CFRatedValue& s, const CFRatedValue& l, bool live, bool tangency,
                     bool* related) {
    if (term == 0.0) return 0.0;
    if (!Related(s, l, live, tangency)) return term;
    if (related) *related = true;
    return 0.0;
}

double PointCircleTerm(const CFModel& model, const CFRatedValue& point, const CFRatedValue& circle, double width,
                       bool live, bool* related) {
    const double term = CFModel::reachedPenalty(width, std::hypot(point.x - circle.x, point.y - circle.y) - circle.r,
                                                model.m_pair_reach);
    return UnlessRelated(term, point, circle, live, false, related);
}

// Within this share of a segment's length and extent from an end, a foot is at the end.
constexpr double kFootAtEnd = 1e-9;

// The separation term of two rated values; live when both come from the engine's current state.
// `related`, when given, is set when the values' own term was not 0 and a relation of their objects made it 0.
double PairTerm(const CFModel& model, const CFRatedValue& a, const CFRatedValue& b, bool live, bool& feasible,
                bool both_sketched, bool* related = nullptr) {
    // Every score, whole or in part, is a sum of these: counting them bounds the fit of a large
    // figure by its budget, whatever step of the fit takes them.
    CountLayoutWork(kLayoutStepsPerPairTerm);
    if (a.type < 0 || b.type < 0) return 0.0;
    // Ordered by kind, the smaller first; on equal kinds a stays first.
    const CFRatedValue& s = b.type < a.type ? b : a;
    const CFRatedValue& l = b.type < a.type ? a : b;
    if (s.type == kPointGeometryType) {
        if (l.type == kPointGeometryType) {
            const double d = std::hypot(s.x - l.x, s.y - l.y);
            if (d < 1e-6 * figure_unit() && !both_sketched) feasible = false;
            return CFModel::reachedPenalty(model.m_preferred_separation, d, model.m_pair_reach);
        }
        if (l.type == kSegmentGeometryType) {
            if (!l.ends || !l.apart) return 0.0;
            const double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
            const double nx = l.nx, ny = l.ny;
            const double px = s.x, py = s.y;
            const double dist = (px - x1) * nx + (py - y1) * ny;
            const double fx = px - dist * nx, fy = py - dist * ny;
            // Strictly between the ends by more than the rounding of the places: a foot the figure
            // puts on an end (a contact, a foot) falls to either side of it by rounding alone, the
            // term then there at one size of the figure and not at another.
            const double reach = std::max({l.length, std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
            if ((fx - x1) * (fx - x2) + (fy - y1) * (fy - y2) < -kFootAtEnd * l.length * reach) {
                const double term =
                    CFModel::reachedPenalty(0.5 * model.m_preferred_separation, dist, model.m_pair_reach);
                return UnlessRelated(term, s, l, live, false, related);
            }
            return 0.0;
        }
        if (l.type == kLineGeometryType) {
            const double v = l.a * s.x + l.b * s.y + l.c;
            return CFModel::reachedPenalty(model.m_preferred_separation, v, model.m_pair_reach);
        }
        return 0.0;
    }
    if (s.type == kCircleGeometryType) {
        if (l.type == kCircleGeometryType) {
            const double r1 = s.r, r2 = l.r;
            const double d = std::hypot(s.x - l.x, s.y - l.y);
            const double w = 0.4 * std::min(r1, r2);
            const double term = model.m_pair_weight * CFModel::separationPenalty(w, r1 + r2 - d) +
                                model.m_pair_weight * CFModel::separationPenalty(w, d - std::fabs(r1 - r2));
            return UnlessRelated(term, s, l, live, true, related);
        }
        if (l.type == kPointGeometryType) return PointCircleTerm(model, l, s, model.m_half_separation, live, related);
    }
    return 0.0;
}

// A point's distance from the model's centre, in figure units so that the term weighs against the
// separation terms as at unit size; nothing for other kinds.
double OwnTerm(const CFModel& model, const CFRatedValue& value) {
    const double u = figure_unit();
    const double d =
        std::hypot(value.x - model.m_model_centre.x.AsDouble(), value.y - model.m_model_centre.y.AsDouble()) / u;
    return std::fabs(CFModel::externalSmoother(1.414 * model.m_model_size / u, d));
}

// The own term of a rated value, which starts its row of pair terms; false when the row is empty.
bool RowStart(const CFModel& model, const CFRatedValue& value, double& own) {
    own = 0.0;
    if (value.type == kPointGeometryType) {
        own = OwnTerm(model, value);
        return true;
    }
    return value.type == kCircleGeometryType;
}

// The rated names' values, each object looked up once per score rather than once per pair, and
// for each name the position of its first occurrence, where its pairs start.
struct RatedObjects {
    RatedObjects(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names,
                 const std::set<std::wstring>* sketched_names = nullptr) {
        std::map<std::wstring, std::size_t> seen;
        values.reserve(names.size());
        first.reserve(names.size());
        sketched.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            values.push_back(CFRatedValue::Of(Registered(nbi, names[i])));
            first.push_back(seen.emplace(static_cast<const std::wstring&>(names[i]), i).first->second);
            sketched.push_back(sketched_names && Sketched(*sketched_names, names[i]) ? 1 : 0);
        }
    }
    std::vector<CFRatedValue> values;
    std::vector<std::size_t> first;
    std::vector<char> sketched; // where the program put it, which is never too close
};

double RowWeight(const CFModel& model, std::size_t i) { return i < model.m_weights.size() ? model.m_weights[i] : 1.0; }

// Whether a row's pair that is 0 adds 0 once weighted: a weight that is not finite makes it not a number.
bool WeightsFinite(const CFModel& model, std::size_t m) {
    for (std::size_t i = 0; i < m; ++i) {
        if (!std::isfinite(RowWeight(model, i))) return false;
    }
    return true;
}

// The look-up of the rated values' pairs, built when the figure is large enough for it to pay
// and a skipped pair adds nothing; null otherwise.
const CFRatedNeighbours* LookUp(const CFModel& model, const std::vector<CFRatedValue>& values,
                                CFRatedNeighbours& near) {
    if (!CFRatedNeighbours::WorthLooking(values.size()) || !WeightsFinite(model, values.size())) return nullptr;
    near.Build(values, model.m_preferred_separation, model.m_half_separation, model.m_pair_reach);
    return near.Usable() ? &near : nullptr;
}

// Calls f with every column from `from` on: those of `columns` when given, in their order, else
// every column below m in ascending order. The pairs left out are exactly 0, and a sum of terms
// that are never -0 is the same with or without them.
template <class F>
void EachColumn(const std::vector<std::size_t>* columns, std::size_t from, std::size_t m, F&& f) {
    if (!columns) {
        for (std::size_t j = from; j < m; ++j) f(j);
        return;
    }
    for (std::size_t j : *columns) {
        if (j >= from) f(j);
    }
}

// The columns the look-up finds for a row's value, ascending when `sorted`, or null when every
// column must be taken.
const std::vector<std::size_t>* RowColumns(const CFRatedNeighbours* near, const CFRatedValue& value,
                                           std::vector<std::size_t>& columns, bool sorted) {
    return near && near->Near(value, columns, sorted) ? &columns : nullptr;
}

// The weighted terms of the i-th rated name's row into sum: its own term and its pairs with
// every later name.
void AddRow(const CFModel& model, const RatedObjects& rated, std::size_t i, ExactSum& sum, bool& feasible,
            const CFRatedNeighbours* near, std::vector<std::size_t>& columns) {
    double own = 0.0;
    if (!RowStart(model, rated.values[i], own)) return;
    const double weight = RowWeight(model, i);
    sum.Add(own * weight);
    EachColumn(RowColumns(near, rated.values[i], columns, false), rated.first[i] + 1, rated.values.size(),
               [&](std::size_t j) {
                   sum.Add(PairTerm(model, rated.values[i], rated.values[j], true, feasible,
                                    rated.sketched[i] && rated.sketched[j]) *
                           weight);
               });
}

// The term of the i-th rated name: its own term and its pairs with every later name.
double ObjectTerm(const CFModel& model, const RatedObjects& rated, std::size_t i, bool& feasible,
                  const CFRatedNeighbours* near = nullptr, std::vector<std::size_t>* columns = nullptr) {
    double own = 0.0;
    if (!RowStart(model, rated.values[i], own)) return 0.0;
    EachColumn(columns ? RowColumns(near, rated.values[i], *columns, true) : nullptr, rated.first[i] + 1,
               rated.values.size(), [&](std::size_t j) {
                   own += PairTerm(model, rated.values[i], rated.values[j], true, feasible,
                                   rated.sketched[i] && rated.sketched[j]);
               });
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
    CountLayoutWork(kLayoutStepsPerScoredElement * (names.size() + static_cast<std::size_t>(m_constructions.Count())));
    const std::set<std::wstring> sketched = SketchedObjects();
    const RatedObjects rated(nbi, names, &sketched);
    CFRatedNeighbours look_up;
    const CFRatedNeighbours* near = LookUp(*this, rated.values, look_up);
    std::vector<std::size_t> columns;
    double s = 0.0;
    // One evaluation of a large figure costs seconds: within the fit it stops once the budget is
    // spent, at a cost no step accepts.
    auto stopped = [this](std::size_t i) { return m_score_may_stop && i % 64 == 0 && LayoutOutOfTime(); };
    if (CFModelScoreParts::SumsExactly(names.size())) {
        ExactSum sum;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (stopped(i)) return std::numeric_limits<double>::infinity();
            AddRow(*this, rated, i, sum, feasible, near, columns);
        }
        s = sum.Value();
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (stopped(i)) return std::numeric_limits<double>::infinity();
            s += ObjectTerm(*this, rated, i, feasible, near, &columns) * RowWeight(*this, i);
        }
    }
    const std::vector<s_point> points = ElementPoints(nbi, names);
    if (points.size() >= 3) s += OutlierPenalty(points, CFModelScoreParts::SumsExactly(names.size()));
    const double c = ScoreConstructions(nbi);
    if (check_feasibility && feasible) feasible = isFeasible(nbi);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (check_feasibility && feasible && engine &&
        !(m_fit_kept_locations.empty() && m_fit_kept_angles.empty() && m_fit_kept_lines.empty())) {
        // Measured once for every kept constraint: the figure stands still while they are judged.
        const FigureScale scale = MeasureFigure(*engine);
        for (CFLocationConstraint* kept : m_fit_kept_locations) {
            if (!kept->HoldsOnFigure(nbi, scale)) {
                feasible = false;
                break;
            }
        }
        for (CFConstruction* kept : m_fit_kept_angles) {
            if (feasible && !kept->HoldsOnFigure(nbi, kKeptAngleTolerance, scale)) feasible = false;
        }
        if (feasible && !m_fit_kept_lines.empty()) {
            const FigureView view = LinesView(*engine, FigureTolerance(m_constructions, *engine));
            for (CFConstruction* kept : m_fit_kept_lines) {
                if (!LineMet(*kept, view)) {
                    feasible = false;
                    break;
                }
            }
        }
    }
    return c + s;
}

SCMatrix CFModel::ScoreModelAsMatrix(GeometryEngineNameBasedInterface& nbi) {
    const std::vector<CEString> names = RatedNames();
    const std::set<std::wstring> sketched = SketchedObjects();
    const RatedObjects rated(nbi, names, &sketched);
    CFRatedNeighbours look_up;
    const CFRatedNeighbours* near = LookUp(*this, rated.values, look_up);
    std::vector<std::size_t> columns;
    auto* result = new DenseSCMatrix(static_cast<int>(names.size()), 1);
    bool feasible = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        result->SetElement(static_cast<int>(i), 0, SCReal(ObjectTerm(*this, rated, i, feasible, near, &columns)));
    }
    return SCMatrix(result);
}

double CFModel::ScoreObject(GeometryEngineNameBasedInterface& nbi, const CEString& name,
                            const std::vector<CEString>& names, bool& feasible,
                            const std::set<std::wstring>& sketched) {
    const RatedObjects rated(nbi, names, &sketched);
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) {
        const CFRatedValue value = CFRatedValue::Of(Registered(nbi, name));
        return value.type == kPointGeometryType ? OwnTerm(*this, value) : 0.0;
    }
    return ObjectTerm(*this, rated, static_cast<std::size_t>(at - names.begin()), feasible);
}

double CFModel::ScorePair(GeometryEngineNameBasedInterface& nbi, const CEString& a, const CEString& b, bool& feasible,
                          const std::set<std::wstring>& sketched) {
    return PairTerm(*this, CFRatedValue::Of(Registered(nbi, a)), CFRatedValue::Of(Registered(nbi, b)), true, feasible,
                    Sketched(sketched, a) && Sketched(sketched, b));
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

std::vector<CFRatedValue> CFModel::RatedValues(GeometryEngineNameBasedInterface& nbi, std::vector<char>& sketched) {
    const std::set<std::wstring> sketched_names = SketchedObjects();
    RatedObjects rated(nbi, RatedNames(), &sketched_names);
    sketched = std::move(rated.sketched);
    return std::move(rated.values);
}

bool CFModel::ElementsTooClose(GeometryEngineNameBasedInterface& nbi,
                               std::vector<std::pair<gobject*, gobject*>>* close) {
    // Every pair of rated elements as TooClosePair judges it: a name met again has the values of
    // its first occurrence, so each pair of positions counts once in either order.
    const std::vector<CEString> names = RatedNames();
    const std::set<std::wstring> sketched = SketchedObjects();
    const RatedObjects rated(nbi, names, &sketched);
    const double limit = 0.01 * m_model_size;
    bool found = false;
    std::vector<std::size_t> points, circles;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const CFRatedValue& value = rated.values[i];
        // A coordinate that is not finite is never less than the limit from anything.
        if (value.type == kPointGeometryType && std::isfinite(value.x) && std::isfinite(value.y)) points.push_back(i);
        if (value.type == kCircleGeometryType) circles.push_back(i);
    }
    // Points whose x differ by the limit or more are at least that far apart: swept in the order of x.
    std::sort(points.begin(), points.end(), [&](std::size_t u, std::size_t v) {
        return rated.values[u].x < rated.values[v].x || (rated.values[u].x == rated.values[v].x && u < v);
    });
    for (std::size_t u = 0; u < points.size(); ++u) {
        const CFRatedValue& a = rated.values[points[u]];
        for (std::size_t v = u + 1; v < points.size() && rated.values[points[v]].x - a.x < limit; ++v) {
            const CFRatedValue& b = rated.values[points[v]];
            if (rated.sketched[points[u]] && rated.sketched[points[v]]) continue;
            if (!(std::hypot(a.x - b.x, a.y - b.y) < limit)) continue;
            if (!close || close->size() >= kMostClosePairs) return true;
            close->emplace_back(a.object, b.object);
            found = true;
        }
    }
    for (std::size_t u = 0; u < circles.size(); ++u) {
        for (std::size_t v = u + 1; v < circles.size(); ++v) {
            const CFRatedValue& s = rated.values[circles[u]];
            const CFRatedValue& l = rated.values[circles[v]];
            if (rated.sketched[circles[u]] && rated.sketched[circles[v]]) continue;
            const double d = std::hypot(s.x - l.x, s.y - l.y);
            const bool near = std::fabs(s.r + l.r - d) < limit || std::fabs(d - std::fabs(s.r - l.r)) < limit;
            if (!near || s.object->is_tangent_to(l.object)) continue;
            if (!close || close->size() >= kMostClosePairs) return true;
            close->emplace_back(s.object, l.object);
            found = true;
        }
    }
    return found;
}

// ---- the score by parts ----

CFRatedValue CFRatedValue::Of(const SCGObject& object) {
    CFRatedValue value;
    if (!object.get()) return value;
    value.object = object.get();
    value.type = object->type();
    if (value.type == kPointGeometryType) {
        const s_point p = object->as_point();
        value.x = p.x.AsDouble();
        value.y = p.y.AsDouble();
    } else if (value.type == kCircleGeometryType) {
        const s_circle c = object->as_circle();
        value.x = c.centre.x.AsDouble();
        value.y = c.centre.y.AsDouble();
        value.r = c.radius.AsDouble();
    } else if (value.type == kLineGeometryType) {
        const s_line l = object->as_line();
        value.a = l.normal.x.AsDouble();
        value.b = l.normal.y.AsDouble();
        value.c = l.c.AsDouble();
    } else if (value.type == kSegmentGeometryType) {
        s_point e1, e2;
        value.ends = SegmentEnds(object, e1, e2);
        if (value.ends) value.SetEnds(e1.x.AsDouble(), e1.y.AsDouble(), e2.x.AsDouble(), e2.y.AsDouble());
    }
    return value;
}

void CFRatedValue::SetEnds(double ax, double ay, double bx, double by) {
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    const double close = 1e-8 * figure_unit();
    apart = !(std::fabs(x2 - x1) < close && std::fabs(y2 - y1) < close);
    if (apart) {
        length = std::hypot(x2 - x1, y2 - y1);
        nx = (y1 - y2) / length;
        ny = (x2 - x1) / length;
    }
}

bool CFModelScoreParts::TermNames(CFConstruction* element, std::vector<CEString>& names) {
    names.clear();
    if (auto* on = dynamic_cast<CFConstructPointOnSegment*>(element)) {
        names = {on->NameField(), on->m_segment};
    } else if (auto* altitude = dynamic_cast<CFConstructAltitude*>(element)) {
        names = {altitude->m_vertex, altitude->m_first, altitude->m_second};
    } else if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
        names = {incident->m_first, incident->m_second};
    } else if (auto* parametric = dynamic_cast<CFConstrainParametric*>(element)) {
        CEString a, b;
        names = {parametric->m_point, parametric->m_object};
        if (CFIsValidSegmentNameFormat(parametric->m_object, a, b)) {
            names.push_back(a);
            names.push_back(b);
        }
    } else if (auto* polygon = dynamic_cast<CFConstructPolygon*>(element)) {
        names = polygon->m_vertices;
    } else {
        return false;
    }
    return true;
}

void CFModelScoreParts::TakeBase(GeometryEngineNameBasedInterface& nbi) {
    m_names = m_model.RatedNames();
    const RatedObjects rated(nbi, m_names);
    m_base = rated.values;
    m_first = rated.first;
    m_current.clear();
    m_near_ready = LookUp(m_model, m_base, m_near) != nullptr;
    if (SumsExactly(m_names.size())) {
        TakeExactBase();
    } else {
        TakeOrderedBase();
    }
    m_constructions.clear();
    m_base_terms.clear();
    m_base_terms_sum = 0.0;
    for (CFConstructionList::Walk walk(m_model.m_constructions); CFConstruction* element = walk.next();) {
        m_constructions.push_back(element);
        m_base_terms.push_back(element->Score(nbi));
        m_base_terms_sum += m_base_terms.back();
    }
    m_term_now.clear();
    TakeOutlierBase();
}

namespace {

// The k-th smallest of the sorted values with one occurrence of `was` replaced by `now`, as a
// selection of that rank over the new values finds it; not a number when `was` is not among them.
double KthAfterReplacing(const std::vector<double>& sorted, double was, double now, std::size_t k) {
    const std::size_t n = sorted.size();
    const std::size_t at =
        static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), was) - sorted.begin());
    if (at == n || !(sorted[at] == was) || k >= n) return std::nan("");
    // The values without `was`: rest(i) for i < n - 1; `now` goes in after those below it.
    auto rest = [&](std::size_t i) { return i < at ? sorted[i] : sorted[i + 1]; };
    const std::size_t below =
        static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), now) - sorted.begin()) -
        (was < now ? 1 : 0);
    return k < below ? rest(k) : k == below ? now : rest(k - 1);
}

bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// Whether the k-th smallest of the sorted values, with each of `was` (all among them) replaced by
// the matching `now`, is still sorted[k], by counting the new values below and up to it. A 0 may
// be either signed zero, so it is never told to stay.
bool KthStaysAfterReplacing(const std::vector<double>& sorted, const std::vector<double>& was,
                            const std::vector<double>& now, std::size_t k) {
    if (k >= sorted.size()) return false;
    const double v = sorted[k];
    if (v == 0.0) return false;
    std::size_t below = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    std::size_t up_to = static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    for (std::size_t i = 0; i < was.size(); ++i) {
        below = below - (was[i] < v ? 1 : 0) + (now[i] < v ? 1 : 0);
        up_to = up_to - (was[i] <= v ? 1 : 0) + (now[i] <= v ? 1 : 0);
    }
    return below <= k && k < up_to;
}

} // namespace

void CFModelScoreParts::TakeOutlierBase() {
    m_outlier_ready = false;
    std::vector<s_point> points;
    m_sorted_x.clear();
    m_sorted_y.clear();
    for (const CFRatedValue& value : m_base) {
        if (value.type != kPointGeometryType) continue;
        points.emplace_back(SCReal(value.x), SCReal(value.y));
        if (!is_finite_value(points.back().x) || !is_finite_value(points.back().y)) return;
        m_sorted_x.push_back(value.x);
        m_sorted_y.push_back(value.y);
    }
    if (points.size() < 3) return;
    m_outlier_exact = SumsExactly(m_names.size());
    m_base_outlier = m_model.OutlierPenalty(points, m_outlier_exact);
    const s_point centre = CFModel::Center(points);
    m_centre_x = centre.x.AsDouble();
    m_centre_y = centre.y.AsDouble();
    m_sorted_distances.clear();
    for (std::size_t i = 0; i < m_sorted_x.size(); ++i)
        m_sorted_distances.push_back(std::hypot(m_sorted_x[i] - m_centre_x, m_sorted_y[i] - m_centre_y));
    m_base_radius = CFModel::TypicalRadius(points, centre);
    m_outlier_terms.Clear();
    if (m_outlier_exact && m_base_radius > 0.0) {
        for (double d : m_sorted_distances) {
            const double term = CFModel::OutlierTerm(d, m_base_radius);
            if (term != 0.0) m_outlier_terms.Add(term);
        }
    }
    std::sort(m_sorted_x.begin(), m_sorted_x.end());
    std::sort(m_sorted_y.begin(), m_sorted_y.end());
    std::sort(m_sorted_distances.begin(), m_sorted_distances.end());
    m_outlier_ready = true;
}

bool CFModelScoreParts::OutlierWithPart(double& term) const {
    if (!m_outlier_ready) return false;
    const CFRatedValue* moved = nullptr;
    const CFRatedValue* was = nullptr;
    std::size_t moved_points = 0;
    for (std::size_t i : m_moved_list) {
        if (m_current[i].type != m_base[i].type) return false;
        if (m_current[i].type != kPointGeometryType) continue;
        ++moved_points;
        moved = &m_current[i];
        was = &m_base[i];
    }
    if (moved_points > 1) return OutlierWithPoints(term);
    if (!moved) {
        term = m_base_outlier;
        return true;
    }
    if (!is_finite_value(SCReal(moved->x)) || !is_finite_value(SCReal(moved->y))) return false;
    // The centre is the middle of the coordinates; the term is read from it only while it stays,
    // when the distances of the other points stay too.
    const std::size_t middle = m_sorted_x.size() / 2;
    if (!SameBits(KthAfterReplacing(m_sorted_x, was->x, moved->x, middle), m_centre_x) ||
        !SameBits(KthAfterReplacing(m_sorted_y, was->y, moved->y, middle), m_centre_y))
        return false;
    const double old_distance = std::hypot(was->x - m_centre_x, was->y - m_centre_y);
    const double new_distance = std::hypot(moved->x - m_centre_x, moved->y - m_centre_y);
    const double radius = KthAfterReplacing(m_sorted_distances, old_distance, new_distance, middle);
    if (std::isnan(radius)) return false;
    if (radius <= 0.0) {
        term = 0.0;
        return true;
    }
    // No point beyond six radii adds nothing: the term is 0.
    const std::size_t n = m_sorted_distances.size();
    const double farthest_other =
        m_sorted_distances[n - 1] == old_distance ? m_sorted_distances[n - 2] : m_sorted_distances[n - 1];
    if (std::max(farthest_other, new_distance) <= 6.0 * radius) {
        term = 0.0;
        return true;
    }
    // Summed exactly, the moved point's term replaces its base term while the radius stays, when
    // every other point's term stays too.
    if (!m_outlier_exact || !SameBits(radius, m_base_radius)) return false;
    ExactSum sum = m_outlier_terms;
    const double was_term = CFModel::OutlierTerm(old_distance, radius);
    const double now_term = CFModel::OutlierTerm(new_distance, radius);
    if (was_term != 0.0) sum.Subtract(was_term);
    if (now_term != 0.0) sum.Add(now_term);
    term = sum.Value();
    return true;
}

// Several points of the part moved: the term is read from the base where the centre and the
// typical radius stay, when every other point's term stays too.
bool CFModelScoreParts::OutlierWithPoints(double& term) const {
    constexpr std::size_t kMostPoints = 16;
    std::vector<double>& was_x = m_outlier_scratch[0];
    std::vector<double>& now_x = m_outlier_scratch[1];
    std::vector<double>& was_y = m_outlier_scratch[2];
    std::vector<double>& now_y = m_outlier_scratch[3];
    std::vector<double>& was_d = m_outlier_scratch[4];
    std::vector<double>& now_d = m_outlier_scratch[5];
    for (std::vector<double>& values : m_outlier_scratch) values.clear();
    for (std::size_t i : m_moved_list) {
        if (m_current[i].type != kPointGeometryType) continue;
        const CFRatedValue& moved = m_current[i];
        const CFRatedValue& was = m_base[i];
        if (was_x.size() == kMostPoints || !is_finite_value(SCReal(moved.x)) || !is_finite_value(SCReal(moved.y)))
            return false;
        was_x.push_back(was.x);
        now_x.push_back(moved.x);
        was_y.push_back(was.y);
        now_y.push_back(moved.y);
        was_d.push_back(std::hypot(was.x - m_centre_x, was.y - m_centre_y));
        now_d.push_back(std::hypot(moved.x - m_centre_x, moved.y - m_centre_y));
    }
    const std::size_t middle = m_sorted_x.size() / 2;
    if (!KthStaysAfterReplacing(m_sorted_x, was_x, now_x, middle) ||
        !KthStaysAfterReplacing(m_sorted_y, was_y, now_y, middle) ||
        !KthStaysAfterReplacing(m_sorted_distances, was_d, now_d, middle))
        return false;
    const double radius = m_base_radius;
    if (radius <= 0.0) {
        term = 0.0;
        return true;
    }
    if (m_outlier_exact) {
        ExactSum sum = m_outlier_terms;
        for (std::size_t i = 0; i < was_d.size(); ++i) {
            const double was_term = CFModel::OutlierTerm(was_d[i], radius);
            const double now_term = CFModel::OutlierTerm(now_d[i], radius);
            if (was_term != 0.0) sum.Subtract(was_term);
            if (now_term != 0.0) sum.Add(now_term);
        }
        term = sum.Value();
        return true;
    }
    // Summed in order, the term is known only where it stays 0: every term of the base is then 0.
    if (m_base_outlier != 0.0) return false;
    for (double d : now_d)
        if (CFModel::OutlierTerm(d, radius) != 0.0) return false;
    term = 0.0;
    return true;
}

void CFModelScoreParts::TakeOrderedBase() {
    const std::size_t m = m_names.size();
    m_base_rows.assign(m, 0.0);
    m_base_own.assign(m, 0.0);
    m_nonzero_columns.clear();
    m_nonzero_pairs.clear();
    m_nonzero_sums.clear();
    m_nonzero_begin.assign(m, 0);
    m_nonzero_end.assign(m, 0);
    bool feasible = true;
    for (std::size_t i = 0; i < m; ++i) {
        m_nonzero_begin[i] = m_nonzero_end[i] = m_nonzero_columns.size();
        double own = 0.0;
        if (!RowStart(m_model, m_base[i], own)) continue;
        m_base_own[i] = own;
        EachColumn(RowColumns(m_near_ready ? &m_near : nullptr, m_base[i], m_columns, true), m_first[i] + 1, m,
                   [&](std::size_t j) {
                       const double pair = PairTerm(m_model, m_base[i], m_base[j], true, feasible, false);
                       own += pair;
                       if (pair != 0.0) {
                           m_nonzero_columns.push_back(j);
                           m_nonzero_pairs.push_back(pair);
                           m_nonzero_sums.push_back(own);
                       }
                   });
        m_base_rows[i] = own;
        m_nonzero_end[i] = m_nonzero_columns.size();
    }
}

void CFModelScoreParts::TakeExactBase() {
    const std::size_t m = m_names.size();
    m_base_starts.assign(m, 0);
    m_related_columns.clear();
    m_related_begin.assign(m, 0);
    m_related_end.assign(m, 0);
    m_base_sum.Clear();
    m_base_terms_of.assign(m, ExactSum());
    bool feasible = true;
    for (std::size_t i = 0; i < m; ++i) {
        m_related_begin[i] = m_related_end[i] = m_related_columns.size();
        double own = 0.0;
        if (!RowStart(m_model, m_base[i], own)) continue;
        m_base_starts[i] = 1;
        const double weight = RowWeight(m_model, i);
        m_base_sum.Add(own * weight);
        m_base_terms_of[i].Add(own * weight);
        EachColumn(RowColumns(m_near_ready ? &m_near : nullptr, m_base[i], m_columns, false), m_first[i] + 1, m,
                   [&](std::size_t j) {
                       bool related = false;
                       const double pair = PairTerm(m_model, m_base[i], m_base[j], true, feasible, false, &related);
                       // Pairs the engine's constraints made 0: their objects go with the next rebuild.
                       if (related) m_related_columns.push_back(j);
                       const double term = pair * weight;
                       m_base_sum.Add(term);
                       m_base_terms_of[i].Add(term);
                       if (j != i) m_base_terms_of[j].Add(term);
                   });
        m_related_end[i] = m_related_columns.size();
    }
    for (ExactSum& terms : m_base_terms_of) terms.Settle();
}

double CFModelScoreParts::BasePair(std::size_t i, std::size_t j) const {
    for (std::size_t k = m_related_begin[i]; k < m_related_end[i]; ++k) {
        if (m_related_columns[k] == j) return 0.0;
    }
    bool feasible = true;
    return PairTerm(m_model, m_base[i], m_base[j], false, feasible, false);
}

double CFModelScoreParts::ScoreWithPart(GeometryEngineNameBasedInterface& nbi, const std::vector<std::size_t>& rated,
                                        const std::vector<std::size_t>& terms) {
    const std::size_t m = m_names.size();
    CountLayoutWork(m + kLayoutStepsPerScoredElement * (rated.size() + terms.size()) + m_constructions.size());
    // The scratch stays at the base between calls: only the part's elements are set and reset.
    if (m_current.size() != m) {
        m_current = m_base;
        m_in_part.assign(m, 0);
        m_moved.assign(m, 0);
    }
    m_moved_list.clear();
    for (std::size_t i : rated) {
        m_current[i] = CFRatedValue::Of(Registered(nbi, m_names[i]));
        m_in_part[i] = 1;
        // An element whose value stayed keeps its base terms: a pair's term depends on the two
        // values and, within the part, on constraints that every rebuild makes alike.
        if (!m_current[i].SameValue(m_base[i])) {
            m_moved[i] = 1;
            m_moved_list.push_back(i);
        }
    }
    double s = SumsExactly(m) ? ExactRowsWithPart() : OrderedRowsWithPart();
    double outlier = 0.0;
    if (OutlierWithPart(outlier)) {
        s += outlier;
    } else {
        std::vector<s_point> points;
        for (const CFRatedValue& value : m_current) {
            if (value.type == kPointGeometryType) points.emplace_back(SCReal(value.x), SCReal(value.y));
        }
        if (points.size() >= 3) s += m_model.OutlierPenalty(points, SumsExactly(m));
    }
    // The part's construction terms; where each is its base value to the bit, the sum in
    // construction order is the base's, without a walk of every construction.
    if (m_term_now.size() != m_constructions.size()) m_term_now.assign(m_constructions.size(), 0.0);
    bool terms_at_base = true;
    for (std::size_t e : terms) {
        m_term_now[e] = m_constructions[e]->Score(nbi);
        terms_at_base = terms_at_base && SameBits(m_term_now[e], m_base_terms[e]);
    }
    double c = m_base_terms_sum;
    if (!terms_at_base) {
        m_term_in_part.assign(m_constructions.size(), 0);
        for (std::size_t e : terms) m_term_in_part[e] = 1;
        c = 0.0;
        for (std::size_t e = 0; e < m_constructions.size(); ++e)
            c += m_term_in_part[e] ? m_term_now[e] : m_base_terms[e];
    }
    for (std::size_t i : rated) {
        m_current[i] = m_base[i];
        m_in_part[i] = 0;
        m_moved[i] = 0;
    }
    return c + s;
}

double CFModelScoreParts::OrderedRowsWithPart() {
    const std::size_t m = m_names.size();
    bool feasible = true;
    // Each row's term first, then their weighted sum in row order.
    m_terms.assign(m_base_rows.begin(), m_base_rows.end());
    for (std::size_t i = 0; i < m; ++i) {
        if (!m_moved[i]) continue;
        double own = 0.0;
        if (RowStart(m_model, m_current[i], own)) {
            EachColumn(NearColumns(m_current[i], true) ? &m_columns : nullptr, m_first[i] + 1, m, [&](std::size_t j) {
                own += PairTerm(m_model, m_current[i], m_current[j], m_in_part[i] && m_in_part[j], feasible, false);
            });
        }
        m_terms[i] = own;
    }
    // A row that stayed takes its running sum as the base had it before its first moved column
    // and continues it in column order: pairs with moved elements taken afresh, the others from
    // the base. The unmoved pairs that are exactly zero add nothing (no sum is -0), so the row
    // walks its nonzero base pairs up to each moved column.
    for (std::size_t i = 0; i < m && !m_moved_list.empty(); ++i) {
        if (m_moved[i] || (m_base[i].type != kPointGeometryType && m_base[i].type != kCircleGeometryType)) continue;
        auto moved_at = std::upper_bound(m_moved_list.begin(), m_moved_list.end(), m_first[i]);
        if (moved_at == m_moved_list.end()) continue;
        const std::size_t from = *moved_at;
        const std::size_t* columns = m_nonzero_columns.data();
        const double* pairs = m_nonzero_pairs.data();
        const std::size_t begin = m_nonzero_begin[i], end = m_nonzero_end[i];
        std::size_t k = static_cast<std::size_t>(std::lower_bound(columns + begin, columns + end, from) - columns);
        // The running sum before the first moved column: the one after the last pair before it that is not 0.
        double own = k > begin ? m_nonzero_sums[k - 1] : m_base_own[i];
        for (; moved_at != m_moved_list.end(); ++moved_at) {
            const std::size_t j = *moved_at;
            while (k < end && columns[k] < j) own += pairs[k++];
            if (k < end && columns[k] == j) ++k;
            own += PairTerm(m_model, m_current[i], m_current[j], m_in_part[i] && m_in_part[j], feasible, false);
        }
        while (k < end) own += pairs[k++];
        m_terms[i] = own;
    }
    double s = 0.0;
    for (std::size_t i = 0; i < m; ++i) s += m_terms[i] * RowWeight(m_model, i);
    return s;
}

double CFModelScoreParts::ExactRowsWithPart() {
    const std::size_t m = m_names.size();
    bool feasible = true;
    // The base sum with the terms of the moved elements' rows and columns taken out and put
    // back at their current values: work in the moved elements times the figure.
    ExactSum sum = m_base_sum;
    for (std::size_t i : m_moved_list) {
        sum.Subtract(m_base_terms_of[i]);
        // A pair of two moved elements left twice.
        if (!m_base_starts[i]) continue;
        const double weight = RowWeight(m_model, i);
        for (std::size_t j : m_moved_list) {
            if (j != i && j > m_first[i]) sum.Add(BasePair(i, j) * weight);
        }
    }
    for (std::size_t i : m_moved_list) {
        const double weight = RowWeight(m_model, i);
        const std::vector<std::size_t>* columns = NearColumns(m_current[i], false) ? &m_columns : nullptr;
        double own = 0.0;
        if (RowStart(m_model, m_current[i], own)) {
            sum.Add(own * weight);
            EachColumn(columns, m_first[i] + 1, m, [&](std::size_t j) {
                sum.Add(PairTerm(m_model, m_current[i], m_current[j], m_in_part[i] && m_in_part[j], feasible, false) *
                        weight);
            });
        }
        // Column i of the rows that stayed; a moved row took all of its columns above.
        EachColumn(columns, 0, m, [&](std::size_t r) {
            if (m_moved[r] || !m_base_starts[r] || m_first[r] >= i) return;
            const double row_weight = RowWeight(m_model, r);
            sum.Add(PairTerm(m_model, m_current[r], m_current[i], m_in_part[r] && m_in_part[i], feasible, false) *
                    row_weight);
        });
    }
    return sum.Value();
}

bool CFModelScoreParts::NearColumns(const CFRatedValue& value, bool sorted) {
    if (!m_near_ready || !m_near.Near(value, m_columns, sorted)) return false;
    // The look-up holds the base: the moved elements are taken whatever their distance, each once.
    m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(), [&](std::size_t j) { return m_moved[j] != 0; }),
                    m_columns.end());
    const auto middle = static_cast<std::ptrdiff_t>(m_columns.size());
    for (std::size_t j : m_moved_list) {
        if (static_cast<std::ptrdiff_t>(m_columns.size()) == middle || m_columns.back() != j) m_columns.push_back(j);
    }
    if (sorted) std::inplace_merge(m_columns.begin(), m_columns.begin() + middle, m_columns.end());
    return true;
}

bool CFModelScoreParts::RestAtBase(GeometryEngineNameBasedInterface& nbi, const std::vector<char>& rated_moving,
                                   const std::vector<char>& terms_moving) {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (i < rated_moving.size() && rated_moving[i]) continue;
        if (!CFRatedValue::Of(Registered(nbi, m_names[i])).SameValue(m_base[i])) return false;
    }
    for (std::size_t e = 0; e < m_constructions.size(); ++e) {
        if (e < terms_moving.size() && terms_moving[e]) continue;
        const double term = m_constructions[e]->Score(nbi);
        if (!(term == m_base_terms[e]) && !(std::isnan(term) && std::isnan(m_base_terms[e]))) return false;
    }
    return true;
}

bool CFRatedValue::SameValue(const CFRatedValue& other) const {
    return type == other.type && x == other.x && y == other.y && r == other.r && a == other.a && b == other.b &&
           c == other.c && ends == other.ends && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
}
