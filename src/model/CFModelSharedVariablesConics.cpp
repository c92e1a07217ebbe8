// A free variable that two distances of one point read, from a circle and a point or from two
// circles: the point lies on a conic with the centres as foci (a point is a circle of radius 0).
// Outside both circles, or inside both, |PO1| - r1 = |PO2| - r2 puts it on the branch of the
// hyperbola |PO1| - |PO2| = r1 - r2; inside one of them only, on the ellipse
// |PO1| + |PO2| = r1 + r2. Each conic's vertex on the line of the centres halves the way between
// a point of each circle on that line, which the steps construct.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/CEString.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"

namespace {

// What a distance is measured from: a circle, with its centre, or a point, a circle of radius 0.
struct Round {
    CEString name;
    CEString centre;
    s_point at;
    double radius = 0.0;
    bool circle = false;
};

bool ReadRound(GeometryEngine& engine, CEString const& name, Round& round) {
    const SCGObject object = engine.LookupObject(name);
    if (!object || !object->exists()) return false;
    round.name = name;
    if (object->type() == kTypePoint) {
        round.centre = name;
        round.at = object->as_point();
        round.radius = 0.0;
        round.circle = false;
        return true;
    }
    auto* circle = object->type() == kTypeCircle ? dynamic_cast<gcircle*>(object.get()) : nullptr;
    gpoint* centre = circle ? circle->centre_point() : nullptr;
    if (!centre || !centre->exists() || centre->get_name().AsString().empty()) return false;
    round.centre = centre->get_name().AsString();
    round.at = circle->as_circle().centre;
    round.radius = circle->as_circle().radius.AsDouble();
    round.circle = true;
    return std::isfinite(round.radius);
}

// The step for a pair: the point, the two far objects (a circle first), and the conic the
// figure as it stands gives the point.
struct CirclesStep {
    CEString point;
    Round first, second;
    // The ellipse where the point lies inside one circle only, the hyperbola's branch otherwise;
    // equal radii make that branch the perpendicular bisector of the centres.
    bool ellipse = false;
    bool bisector = false;
    // Whether the other conic holds points of the equality too (the circles cut each other).
    bool either = false;
    bool equal_radii = false;
    // About one centre the point is as far from both only on the circle about it midway between
    // them, of radius (r1 + r2) / 2.
    bool concentric = false;
};

bool PlanCirclesStep(GeometryEngine& engine, CFConstrainDistance const& a, CFConstrainDistance const& b,
                     CirclesStep& step) {
    for (auto const& [own, far_a] : {std::pair{a.m_first, a.m_second}, std::pair{a.m_second, a.m_first}}) {
        const SCGObject at = engine.LookupObject(own);
        if (!at || at->type() != kTypePoint || (own != b.m_first && own != b.m_second)) continue;
        const CEString far_b = own == b.m_first ? b.m_second : b.m_first;
        Round first, second;
        if (!ReadRound(engine, far_a, first) || !ReadRound(engine, far_b, second)) return false;
        if (!first.circle) std::swap(first, second);
        if (!first.circle) return false;
        const s_vector apart = second.at - first.at;
        const double d = apart.length().AsDouble();
        const double size = std::max({d, first.radius, second.radius});
        if (!std::isfinite(d) || !(size > 0.0)) return false;
        const double difference = first.radius - second.radius, sum = first.radius + second.radius;
        // About one centre the radii must differ: the same circle twice leaves the point free.
        if (!(d > 1e-9 * size)) {
            if (!(std::fabs(difference) > 1e-9 * size)) return false;
            step.point = own;
            step.concentric = true;
            step.first = std::move(first);
            step.second = std::move(second);
            return true;
        }
        const bool hyperbola = std::fabs(difference) < d - 1e-9 * size;
        const bool ellipse = sum > d + 1e-9 * size;
        if (!hyperbola && !ellipse) return false;
        step.point = own;
        // A point the figure does not place yet is outside both.
        const s_point p = at->as_point();
        const bool inside_first = at->exists() && (p - first.at).length().AsDouble() < first.radius;
        const bool inside_second = at->exists() && second.circle && (p - second.at).length().AsDouble() < second.radius;
        step.ellipse = ellipse && (!hyperbola || inside_first != inside_second);
        step.either = ellipse && hyperbola;
        step.equal_radii = std::fabs(difference) <= 1e-9 * size;
        step.bisector = !step.ellipse && std::fabs(difference) <= 1e-9 * size;
        step.first = std::move(first);
        step.second = std::move(second);
        return true;
    }
    return false;
}

// A helper point made at the place given, put on the axis and on the circle, for the circle's
// point on the axis; false when the engine refuses it or either incidence.
bool PointOnRound(GeometryEngineNameBasedInterface& nbi, std::vector<CEString>& helpers, CEString const& axis,
                  Round const& round, s_point const& at, CEString& made) {
    made = nbi.AddPoint(at.x.AsDouble(), at.y.AsDouble());
    if (made.empty()) return false;
    helpers.push_back(made);
    bool on_axis = false, on_round = false;
    nbi.AddIncidence(made, axis, on_axis);
    nbi.AddIncidence(made, round.name, on_round);
    return on_axis && on_round;
}

// Puts the point on the circle about the centre of the two midway between them: the line through
// the centre, a point of each on it on one side (the centre itself for a point), the middle of
// the two and the circle about the centre through it, each constructed from the circles so that
// lines that fix them later move these too.
bool MidwayCircle(GeometryEngineNameBasedInterface& nbi, std::vector<CEString>& helpers, CEString const& point,
                  Round const& first, Round const& second) {
    const double x = first.at.x.AsDouble(), y = first.at.y.AsDouble();
    const CEString axis = nbi.AddLine(0.0, 1.0, -y);
    if (axis.empty()) return false;
    helpers.push_back(axis);
    bool through = false;
    nbi.AddIncidence(first.centre, axis, through);
    if (!through) return false;
    CEString on_first, on_second = second.centre;
    if (!PointOnRound(nbi, helpers, axis, first, s_point(SCReal(x + first.radius), SCReal(y)), on_first) ||
        (second.circle &&
         !PointOnRound(nbi, helpers, axis, second, s_point(SCReal(x + second.radius), SCReal(y)), on_second)))
        return false;
    const CEString middle = nbi.AddMidpoint(on_first, on_second);
    if (middle.empty()) return false;
    helpers.push_back(middle);
    bool added = false;
    const CEString midway = nbi.AddCircle(first.centre, middle, &added);
    if (midway.empty() || !added) return false;
    helpers.push_back(midway);
    bool on = false;
    nbi.AddIncidence(point, midway, on);
    return on;
}

} // namespace

CEString CFModel::SharedVariableReading(GeometryEngineNameBasedInterface& nbi,
                                        SharedVariableDistances const& pair) const {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    auto from_circle = [engine](CFConstrainDistance const& distance) {
        if (!engine) return false;
        for (CEString const& name : {distance.m_first, distance.m_second}) {
            const SCGObject object = engine->LookupObject(name);
            if (object && object->type() == kTypeCircle) return true;
        }
        return false;
    };
    auto read = [](CFConstrainDistance const& distance) {
        return CEString(L"distance(") + distance.m_first + CEString(L",") + distance.m_second + CEString(L")");
    };
    // Two angles read the first's angle.
    if (CFConstrainAngleBetweenLines const* lines = SharedLineAngle(pair.measuring))
        return CEString(L"angle(") + lines->m_first + CEString(L",") + lines->m_second + CEString(L")");
    if (CFConstrainAngle const* angle = SharedAngle(pair.measuring))
        return CEString(L"angle(") + angle->m_first + CEString(L",") + angle->m_vertex + CEString(L",") +
               angle->m_third + CEString(L")");
    // The distance from a circle where there is one, whichever line comes first: the two give the
    // same value, and a listing that writes the lines in another order reads the same form.
    if (from_circle(*pair.measuring)) return CEString(L"abs(") + read(*pair.measuring) + CEString(L")");
    if (from_circle(*pair.equal)) return CEString(L"abs(") + read(*pair.equal) + CEString(L")");
    return read(*pair.measuring);
}

void CFModel::OrderSharedEqualitiesAfterTheirCircles(std::vector<CFConstruction*>& order) const {
    for (SharedVariableDistances const& pair : m_shared_distances) {
        // The circles the pair measures from, by the lines that make them.
        std::set<std::wstring> circles;
        for (CFConstruction* element : order)
            if (dynamic_cast<CFConstructCircle*>(element))
                for (CEString const& name :
                     {pair.measuring->m_first, pair.measuring->m_second, pair.equal->m_first, pair.equal->m_second})
                    if (name == element->NameField()) circles.insert(std::wstring(name.c_str()));
        if (circles.empty()) continue;
        const auto at = std::find(order.begin(), order.end(), pair.equal);
        if (at == order.end()) continue;
        auto last = at;
        for (auto e = std::next(at); e != order.end(); ++e) {
            if (*e == pair.measuring || dynamic_cast<CFConstructMeasurement*>(*e)) continue;
            const std::vector<CEString> named = (*e)->ReferencedObjects();
            if (std::any_of(named.begin(), named.end(),
                            [&](CEString const& name) { return circles.count(std::wstring(name.c_str())) > 0; }))
                last = e;
        }
        if (last != at) std::rotate(at, std::next(at), std::next(last));
    }
}

void CFModel::LimitSharedConicMeetings(GeometryEngineNameBasedInterface& nbi,
                                       std::vector<SharedVariableDistances> const& shared,
                                       std::vector<bool>& has_step) {
    m_shared_conic_meetings.clear();
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    auto kind = [engine](CEString const& name) {
        const SCGObject object = engine->LookupObject(name);
        return object ? object->type() : -1;
    };
    auto is_line = [&](CEString const& name) { return kind(name) == kTypeLine || kind(name) == kTypeSegment; };
    // The point a pair measures from both its objects, and those objects; false for none.
    auto ends = [&](SharedVariableDistances const& pair, CEString& point, CEString& far_a, CEString& far_b) {
        CFConstrainDistance const& a = *pair.measuring;
        CFConstrainDistance const& b = *pair.equal;
        for (auto const& [own, far] : {std::pair{a.m_first, a.m_second}, std::pair{a.m_second, a.m_first}}) {
            if (kind(own) != kTypePoint || (own != b.m_first && own != b.m_second)) continue;
            point = own;
            far_a = far;
            far_b = own == b.m_first ? b.m_second : b.m_first;
            return true;
        }
        return false;
    };
    // The radii as the lines so far give them: equal ones leave a line.
    const figure_state sketched(engine->ConstraintEngine());
    nbi.NumericalResolveConstraints();
    std::vector<std::wstring> on_conic;
    for (std::size_t k = 0; k < shared.size(); ++k) {
        CEString point, far_a, far_b;
        if (!has_step[k] || !ends(shared[k], point, far_a, far_b)) continue;
        const int a = kind(far_a), b = kind(far_b);
        bool line = (a == kTypePoint && b == kTypePoint) || (is_line(far_a) && is_line(far_b));
        if (a == kTypeCircle && b == kTypeCircle) {
            CirclesStep step;
            line = PlanCirclesStep(*engine, *shared[k].measuring, *shared[k].equal, step) && step.bisector;
        }
        // From the circle the variable is measured from and a point, after an earlier pair of
        // it and another point: the perpendicular bisector of the two points.
        if (a == kTypeCircle && b == kTypePoint)
            for (std::size_t j = 0; j < k && !line; ++j) {
                CEString p, x, y;
                line = shared[j].measuring == shared[k].measuring && ends(shared[j], p, x, y) && p == point &&
                       kind(y) == kTypePoint && y != far_b;
            }
        if (line) continue;
        if (std::find(on_conic.begin(), on_conic.end(), std::wstring(point.c_str())) == on_conic.end()) {
            on_conic.push_back(std::wstring(point.c_str()));
            continue;
        }
        has_step[k] = false;
        m_shared_conic_meetings.push_back(shared[k].equal);
    }
    sketched.restore();
}

bool CFModel::EqualDistancesFromCirclesHaveStep(GeometryEngineNameBasedInterface& nbi,
                                                SharedVariableDistances const& pair) const {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    CirclesStep step;
    return engine && PlanCirclesStep(*engine, *pair.measuring, *pair.equal, step);
}

bool CFModel::InsertEqualDistancesFromCircles(GeometryEngineNameBasedInterface& nbi,
                                              SharedVariableDistances const& pair) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    CirclesStep step;
    if (!engine) return false;
    {
        // The radii and centres as the lines so far give them, not as sketched: the figure is
        // solved once for them and put back.
        const figure_state sketched(engine->ConstraintEngine());
        nbi.NumericalResolveConstraints();
        const bool planned = PlanCirclesStep(*engine, *pair.measuring, *pair.equal, step);
        sketched.restore();
        if (!planned) return false;
    }
    // The conic the point's place tells at the first insertion, kept by every later one (the
    // point stands elsewhere then), or the other one.
    if (step.either) {
        m_shared_circles_cut = true;
        const bool told = m_shared_conic_ellipse.emplace(pair.equal, step.ellipse).first->second;
        step.ellipse = told != m_shared_other_conics;
        step.bisector = !step.ellipse && step.equal_radii;
    }
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    Round const& first = step.first;
    Round const& second = step.second;
    // A third distance of the point from another point, where the circle's distance reads the
    // variable first: the conic is the first pair's, and this pair puts the point on the
    // perpendicular bisector of the two points.
    CEString other;
    const bool measured_from_circle = pair.measuring->m_first == first.name || pair.measuring->m_second == first.name;
    if (!second.circle && measured_from_circle)
        for (SharedVariableDistances const& earlier : m_shared_distances) {
            if (earlier.equal == pair.equal) break;
            CFConstrainDistance const& distance = *earlier.equal;
            const CEString far = distance.m_first == step.point    ? distance.m_second
                                 : distance.m_second == step.point ? distance.m_first
                                                                   : CEString();
            const SCGObject at = far.empty() ? SCGObject() : engine->LookupObject(far);
            if (earlier.measuring == pair.measuring && other.empty() && at && at->type() == kTypePoint &&
                far != second.centre)
                other = far;
        }
    bool on = false;
    if (step.concentric) return MidwayCircle(nbi, helpers, step.point, first, second);
    if (step.bisector || !other.empty()) {
        const CEString bisector = nbi.AddPerpendicularBisector(other.empty() ? first.centre : other, second.centre);
        if (bisector.empty()) return false;
        helpers.push_back(bisector);
        nbi.AddIncidence(step.point, bisector, on);
        return on;
    }
    // The line of the centres, and on it a point of each circle: towards the other centre on the
    // first, and on the second away from the first centre for the ellipse, towards it for the
    // hyperbola. Constructed from the circles, so that lines that move them move these too.
    const s_vector apart = second.at - first.at;
    const s_vector u = apart * SCReal(1.0 / apart.length().AsDouble());
    const double ux = u.x.AsDouble(), uy = u.y.AsDouble();
    const CEString axis = nbi.AddLine(-uy, ux, uy * first.at.x.AsDouble() - ux * first.at.y.AsDouble());
    if (axis.empty()) return false;
    helpers.push_back(axis);
    bool through_first = false, through_second = false;
    nbi.AddIncidence(first.centre, axis, through_first);
    nbi.AddIncidence(second.centre, axis, through_second);
    if (!through_first || !through_second) return false;
    CEString near_first, near_second = second.centre;
    if (!PointOnRound(nbi, helpers, axis, first, first.at + u * SCReal(first.radius), near_first)) return false;
    if (second.circle &&
        !PointOnRound(nbi, helpers, axis, second, second.at + u * SCReal(step.ellipse ? second.radius : -second.radius),
                      near_second))
        return false;
    const CEString vertex = nbi.AddMidpoint(near_first, near_second);
    if (vertex.empty()) return false;
    helpers.push_back(vertex);
    bool added = false;
    const CEString conic =
        nbi.AddCentralConic(first.centre, second.centre, vertex, step.ellipse ? ellipse_type : hyperbola_type, &added);
    if (conic.empty()) return false;
    helpers.push_back(conic);
    if (!added) return false;
    nbi.AddIncidence(step.point, conic, on);
    return on;
}
