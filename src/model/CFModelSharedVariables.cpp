// A free variable that two distances read: where the figure fixes both distances together (a
// point on a line at equal distances from two points, or from a focus and a directrix), the
// variable is no input of the placement but the distance the figure gives.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/CFError.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"

namespace {

constexpr int kVariableNameFormat = 15;

// The words of a command: runs of letters, digits and underscores.
std::set<std::wstring> Words(CEString const& text) {
    std::set<std::wstring> words;
    std::wstring word;
    for (wchar_t c : std::wstring(text.c_str())) {
        if (std::iswalnum(static_cast<wint_t>(c)) || c == L'_') {
            word += c;
            continue;
        }
        if (!word.empty()) words.insert(word);
        word.clear();
    }
    if (!word.empty()) words.insert(word);
    return words;
}

bool IsPoint(SCGObject const& object) { return object && object->type() == kTypePoint; }
bool IsCircle(SCGObject const& object) { return object && object->type() == kTypeCircle; }
bool IsLine(SCGObject const& object) {
    return object && (object->type() == kTypeLine || object->type() == kTypeSegment);
}

// The distance between the two named objects as the figure has it: two points, or a point and a
// line; NaN otherwise.
double FigureDistance(GeometryEngine& engine, CEString const& first, CEString const& second) {
    SCGObject a = engine.LookupObject(first), b = engine.LookupObject(second);
    if (!a || !b || !a->exists() || !b->exists()) return std::nan("");
    if (IsPoint(b) && !IsPoint(a)) std::swap(a, b);
    if (!IsPoint(a)) return std::nan("");
    if (IsPoint(b)) return distance(a->as_point(), b->as_point()).AsDouble();
    if (IsLine(b)) return std::fabs(distance(a->as_point(), b->as_line()).AsDouble());
    if (IsCircle(b)) {
        const s_circle circle = b->as_circle();
        return std::fabs((distance(a->as_point(), circle.centre) - circle.radius).AsDouble());
    }
    return std::nan("");
}

// The angle of the named points at the named vertex as the figure has it, between 0 and pi; NaN
// where a point is missing or stands on the vertex.
double FigureAngle(GeometryEngine& engine, CFConstrainAngle const& angle) {
    const SCGObject p = engine.LookupObject(angle.m_first), o = engine.LookupObject(angle.m_vertex),
                    q = engine.LookupObject(angle.m_third);
    if (!IsPoint(p) || !IsPoint(o) || !IsPoint(q) || !p->exists() || !o->exists() || !q->exists()) return std::nan("");
    const s_vector u = p->as_point() - o->as_point(), v = q->as_point() - o->as_point();
    const double cross = (u.x * v.y - u.y * v.x).AsDouble(), dot = (u.x * v.x + u.y * v.y).AsDouble();
    if (!(std::hypot(cross, dot) > 0.0)) return std::nan("");
    return std::atan2(std::fabs(cross), dot);
}

// The way a side runs as the angle of two lines reads it: a segment from the first end its name
// gives to the second, a line along its equation; false for anything else.
bool SideRun(GeometryEngine& engine, CEString const& name, double& x, double& y) {
    const SCGObject side = engine.LookupObject(name);
    if (!IsLine(side) || !side->exists()) return false;
    CEString first, second;
    if (side->type() == kTypeSegment && CFIsValidSegmentNameFormat(name, first, second)) {
        const SCGObject p = engine.LookupObject(first), q = engine.LookupObject(second);
        if (!IsPoint(p) || !IsPoint(q)) return false;
        const s_vector run = q->as_point() - p->as_point();
        x = run.x.AsDouble();
        y = run.y.AsDouble();
    } else {
        const s_vector normal = side->as_line().normal;
        x = normal.y.AsDouble();
        y = -normal.x.AsDouble();
    }
    return std::hypot(x, y) > 0.0 && std::isfinite(x + y);
}

// The angle of two lines as the figure has it, in the quadrant the line takes: the sides'
// directions d apart read pi - d in quadrants 0 and 3 and d in 1 and 2; folded, the smaller of
// the two, which no quadrant changes. NaN where a side is missing.
double FigureLineAngle(GeometryEngine& engine, CFConstrainAngleBetweenLines const& angle, bool folded) {
    double ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0;
    if (!SideRun(engine, angle.m_first, ux, uy) || !SideRun(engine, angle.m_second, vx, vy)) return std::nan("");
    const double pi = std::acos(-1.0);
    const double apart = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    if (folded) return std::min(apart, pi - apart);
    return angle.m_quadrant == 1 || angle.m_quadrant == 2 ? apart : pi - apart;
}

// The point and the line of a distance from a point to a line, in either order; false for any
// other pair.
bool PointAndLine(GeometryEngine& engine, CFConstrainDistance const& distance, CEString& point, CEString& line) {
    for (auto const& [own, far] :
         {std::pair{distance.m_first, distance.m_second}, std::pair{distance.m_second, distance.m_first}}) {
        if (IsPoint(engine.LookupObject(own)) && IsLine(engine.LookupObject(far))) {
            point = own;
            line = far;
            return true;
        }
    }
    return false;
}

// The bisector that the engine builds for the two lines at the choice (1 the one it calls
// external, -1 the other), with the sides it reads from the lines' seed points as it does.
s_line BisectorAt(gline const& first, gline const& second, int choice) {
    const s_point middle = (first.seed_point() + second.seed_point()) * SCReal(0.5);
    const int first_sign = distance(middle, first.as_line()) > SCReal(0) ? -1 : 1;
    const int second_sign = (distance(middle, second.as_line()) > SCReal(0) ? 1 : -1) * choice;
    return angle_bisector(first.as_line(), first_sign, second.as_line(), second_sign);
}

// What a distance is measured from, as the limit of a pair names it.
const wchar_t* KindWord(SCGObject const& object) {
    if (!object) return L"an object";
    switch (object->type()) {
    case kTypePoint: return L"a point";
    case kTypeLine:
    case kTypeSegment:
    case kTypeRay: return L"a line";
    case kTypeCircle:
    case kTypeArc: return L"a circle";
    case kTypeEllipse:
    case kTypeCentralConic: return L"a conic";
    default: return L"a curve";
    }
}

} // namespace

bool CFModel::SharedEqualityHasStep(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) const {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    SharedAnglesShape shape;
    if (SharedKind(pair.measuring) != 0 || SharedKind(pair.equal) != 0) return SharedAnglesStep(pair, shape);
    CFConstrainDistance const& a = *pair.measuring;
    CFConstrainDistance const& b = *pair.equal;
    if (IsPoint(engine->LookupObject(a.m_first)) && IsPoint(engine->LookupObject(a.m_second)) &&
        IsPoint(engine->LookupObject(b.m_first)) && IsPoint(engine->LookupObject(b.m_second)))
        return true;
    // Otherwise one point is measured by both, from a point or a line each.
    for (CEString const& point : {a.m_first, a.m_second}) {
        if (!IsPoint(engine->LookupObject(point)) || (point != b.m_first && point != b.m_second)) continue;
        const CEString far_a = point == a.m_first ? a.m_second : a.m_first;
        const CEString far_b = point == b.m_first ? b.m_second : b.m_first;
        const SCGObject x = engine->LookupObject(far_a), y = engine->LookupObject(far_b);
        if ((IsPoint(x) || IsLine(x)) && (IsPoint(y) || IsLine(y))) return true;
        if ((IsLine(x) && IsCircle(y)) || (IsCircle(x) && IsLine(y))) return true;
        if ((IsCircle(x) && (IsCircle(y) || IsPoint(y))) || (IsPoint(x) && IsCircle(y)))
            return EqualDistancesFromCirclesHaveStep(nbi, pair);
    }
    return false;
}

bool CFModel::SaySharedEqualityLimit(GeometryEngineNameBasedInterface& nbi, CFConstruction* element) {
    CFConstruction* reading = SharedReading(element);
    const auto pair = std::find_if(m_shared_limits.begin(), m_shared_limits.end(),
                                   [reading](SharedVariableDistances const& p) { return p.equal == reading; });
    // Angles are said as any two quantities are.
    if (pair == m_shared_limits.end() || SharedKind(pair->equal) != 0) return false;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    auto kind = [&](CEString const& name) {
        return CEString(engine ? KindWord(engine->LookupObject(name)) : L"an object");
    };
    CFConstrainDistance const& a = *pair->measuring;
    CFConstrainDistance const& b = *pair->equal;
    // The point both distances measure, when they share one, and what each measures it from.
    CEString point, from_b, from_a;
    for (auto const& [own, far] : {std::pair{b.m_first, b.m_second}, std::pair{b.m_second, b.m_first}})
        for (auto const& [mine, other] : {std::pair{a.m_first, a.m_second}, std::pair{a.m_second, a.m_first}})
            if (point.empty() && own == mine && engine && IsPoint(engine->LookupObject(own))) {
                point = own;
                from_b = far;
                from_a = other;
            }
    const bool meeting = std::find(m_shared_conic_meetings.begin(), m_shared_conic_meetings.end(), element) !=
                         m_shared_conic_meetings.end();
    // A length is a distance of two objects, or a radius; a distance after another reads "that of".
    auto length_words = [&](CFConstrainDistance const& length, bool after_radius) {
        if (IsSharedRadius(length)) return CEString(L"the radius of a circle");
        return CEString(&length == &a && !after_radius ? L"that of " : L"the distance of ") + kind(length.m_first) +
               CEString(L" from ") + kind(length.m_second);
    };
    const CEString what = !point.empty() && meeting ? CEString(L"places ") + point + CEString(L" on two conics at once")
                          : !point.empty() ? CEString(L"places ") + point + CEString(L" as far from ") + kind(from_b) +
                                                 CEString(L" as from ") + kind(from_a)
                                           : CEString(L"makes ") + length_words(b, false) + CEString(L" equal to ") +
                                                 length_words(a, IsSharedRadius(b));
    // Where other pairs of the variable are built, the variable is the distance they give.
    const bool measured = std::any_of(m_shared_distances.begin(), m_shared_distances.end(),
                                      [&](SharedVariableDistances const& p) { return p.variable == pair->variable; });
    const CEString text = b.GetCommand() + CEString(L" and ") + a.GetCommand() + CEString(L" fix ") + pair->variable +
                          CEString(L" together, and no construction step ") + what + CEString(L": ") + b.GetCommand() +
                          (measured ? CEString(L" is left out.")
                                    : CEString(L" is left out and ") + pair->variable + CEString(L" is free."));
    m_errors.push_back(std::make_unique<CFErrorWithContext>(
        std::make_unique<SharedVariableLimit>(element->EquivalentEquation(), b.GetCommand(), text), element->GetLine(),
        element->GetCommand()));
    return true;
}

CFModel::SharedVariableDistances const* CFModel::SharedDistanceOf(CFConstruction* element) const {
    element = SharedReading(element);
    for (SharedVariableDistances const& pair : m_shared_distances)
        if (pair.measuring == element || pair.equal == element) return &pair;
    return nullptr;
}

std::vector<CFModel::SharedVariableDistances> CFModel::FindSharedVariableDistances(
    GeometryEngineNameBasedInterface& nbi) {
    std::vector<SharedVariableDistances> found;
    // The free variable a distance reads whole, empty for any other value.
    auto free_variable = [&](CFConstrainDistance* distance) {
        SymScalar read;
        if (!distance->ProgramName().empty() || !nbi.ParseScalar(distance->m_value, read) || !read.GetRValue() ||
            read.type() != rv_variable)
            return CEString();
        const CEString name = read.AsString(kVariableNameFormat);
        double given = 0.0;
        return GivenValueNamed(name, given) ? CEString() : name;
    };
    // Most figures have no distance that reads a free variable: nothing more to read then.
    bool any = false;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        CFConstrainDistance* distance = SharedReadingFor(element);
        if (distance && !distance->IsDisabled() && !free_variable(distance).empty()) {
            any = true;
            break;
        }
    }
    if (!any) return found;
    // The words of each line that a measure does not make: a measure may read the variable, which
    // it then measures from the figure as the rest. The elements one line makes share its words,
    // read once.
    std::map<std::wstring, std::set<std::wstring>> words_of_command;
    std::vector<std::pair<CFConstruction*, std::set<std::wstring> const*>> lines;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        if (dynamic_cast<CFConstructMeasurement*>(element)) continue;
        std::wstring command(element->GetCommand().c_str());
        auto at = words_of_command.find(command);
        if (at == words_of_command.end())
            at = words_of_command.emplace(std::move(command), Words(element->GetCommand())).first;
        lines.emplace_back(element, &at->second);
    }
    // Each variable once, at the first distance that reads it: every line that names it must be
    // an enabled distance that reads it whole, and the first measures it for the others.
    std::set<std::wstring> seen;
    for (auto const& line : lines) {
        CFConstrainDistance* first = SharedReadingFor(line.first);
        if (!first || first->IsDisabled()) continue;
        const CEString variable = free_variable(first);
        if (variable.empty() || !seen.insert(std::wstring(variable.c_str())).second) continue;
        std::vector<CFConstrainDistance*> others;
        // The lines that name it; a line may also make the sides it measures, which read nothing.
        std::set<std::int32_t> naming, reading;
        for (auto const& [e, words] : lines) {
            if (e == first || e->GetLine() == first->GetLine()) continue;
            if (!words->count(std::wstring(variable.c_str())) && !words->count(std::wstring(first->m_value.c_str())))
                continue;
            naming.insert(e->GetLine());
            // Angles pair with angles, lengths with lengths.
            CFConstrainDistance* distance = SharedReadingFor(e);
            if (distance && !distance->IsDisabled() && distance->GetLine() > first->GetLine() &&
                free_variable(distance) == variable && SharedKind(distance) == SharedKind(first)) {
                others.push_back(distance);
                reading.insert(e->GetLine());
            }
        }
        const bool other = naming != reading;
        if (others.empty() || other) continue;
        for (std::size_t k = 0; k < others.size(); ++k) {
            CFConstrainDistance* second = others[k];
            SharedVariableDistances pair{first, second, variable, CEString()};
            // Two angles of no shape a step makes are said as any two quantities are; an angle
            // may take its step with a later line of the variable than the first, the nearest
            // before it that makes one.
            SharedAnglesShape shape;
            if (SharedKind(first) != 0 && !SharedAnglesStep(pair, shape)) {
                for (std::size_t j = k; j-- > 0 && !pair.partner;) {
                    pair.partner = others[j];
                    if (!SharedAnglesStep(pair, shape)) pair.partner = nullptr;
                }
                if (!pair.partner) continue;
            }
            pair.reading = SharedVariableReading(nbi, pair);
            found.push_back(pair);
        }
    }
    return found;
}

bool CFModel::InsertSharedVariableEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) {
    const bool made = SharedKind(pair.measuring) != 0 ? BuildSharedAnglesEquality(nbi, pair)
                      : SharedPairsReadRadius({pair}) ? BuildSharedLengthsEquality(nbi, pair)
                                                      : BuildSharedVariableEquality(nbi, pair);
    // The engine names what it makes with the first names free in it, which a later line of the
    // program may still give its own object: each helper takes a name of the variable's no line
    // defines.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    std::int32_t count = 0;
    for (CEString& helper : helpers) {
        CEString name;
        do name = pair.variable + CEString(L"_equal") + CEString(std::to_wstring(++count).c_str());
        while ((engine && engine->LookupObject(name)) || ConstructionFor(name));
        if (nbi.SetName(helper, name)) helper = name;
    }
    return made;
}

bool CFModel::BuildSharedVariableEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    CFConstrainDistance& a = *pair.measuring;
    CFConstrainDistance& b = *pair.equal;
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    helpers.clear();
    const SCGObject a1 = engine->LookupObject(a.m_first), a2 = engine->LookupObject(a.m_second);
    const SCGObject b1 = engine->LookupObject(b.m_first), b2 = engine->LookupObject(b.m_second);
    // Two lengths between points are equal lengths.
    if (IsPoint(a1) && IsPoint(a2) && IsPoint(b1) && IsPoint(b2)) {
        for (auto const& [own, far] : {std::pair{a.m_first, a.m_second}, std::pair{a.m_second, a.m_first}}) {
            if (!m_shared_bisectors || (own != b.m_first && own != b.m_second)) continue;
            const CEString other = own == b.m_first ? b.m_second : b.m_first;
            if (other == far) return false;
            const CEString bisector = nbi.AddPerpendicularBisector(far, other);
            if (bisector.empty()) return false;
            helpers.push_back(bisector);
            bool on_bisector = false;
            nbi.AddIncidence(own, bisector, on_bisector);
            return on_bisector;
        }
        std::int32_t orientation = 0;
        const CEString first = FindOrAddSegment(nbi, a.m_first, a.m_second, orientation);
        const CEString second = FindOrAddSegment(nbi, b.m_first, b.m_second, orientation);
        if (!nbi.OkToAddCongruence(first, second)) return false;
        return !nbi.AddCongruence(first, second).empty();
    }
    // A point as far from a point as from a line lies on the parabola with that focus and
    // directrix, whose vertex halves the focus's perpendicular to the directrix.
    CEString point, focus, directrix;
    for (auto const& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (auto const& [own, far] : {std::pair{p->m_first, p->m_second}, std::pair{p->m_second, p->m_first}}) {
            if (!IsPoint(engine->LookupObject(own)) || !IsPoint(engine->LookupObject(far))) continue;
            for (auto const& [at, line] : {std::pair{q->m_first, q->m_second}, std::pair{q->m_second, q->m_first}}) {
                if (at == own && IsLine(engine->LookupObject(line))) {
                    point = own;
                    focus = far;
                    directrix = line;
                }
            }
        }
    }
    if (point.empty())
        return InsertEqualDistancesFromLines(nbi, pair) || InsertEqualDistancesFromCircleAndLine(nbi, pair) ||
               InsertEqualDistancesFromCircles(nbi, pair);
    const s_point at = engine->LookupObject(focus)->as_point();
    const double x = at.x.AsDouble(), y = at.y.AsDouble();
    const CEString normal = nbi.AddLine(1.0, 0.0, -x);
    const CEString foot = nbi.AddPoint(x, y);
    helpers = {normal, foot};
    bool through = false, across = false, on_normal = false, on_directrix = false, on_parabola = false;
    nbi.AddIncidence(focus, normal, through);
    nbi.AddPerpendicularConstraint(normal, directrix, across);
    nbi.AddIncidence(foot, normal, on_normal);
    nbi.AddIncidence(foot, directrix, on_directrix);
    if (!through || !across || !on_normal || !on_directrix) return false;
    const CEString vertex = nbi.AddPoint(x, y);
    helpers.push_back(vertex);
    const bool halves = !nbi.AddMidpointConstraint(focus, foot, vertex).empty();
    const CEString parabola = halves ? nbi.AddParabola(focus, vertex) : CEString();
    if (parabola.empty()) return false;
    helpers.push_back(parabola);
    nbi.AddIncidence(point, parabola, on_parabola);
    return on_parabola;
}

bool CFModel::InsertEqualDistancesFromLines(GeometryEngineNameBasedInterface& nbi,
                                            SharedVariableDistances const& pair) {
    // A point as far from one line as from another lies on a bisector of their angles (the line
    // midway between them when they are parallel): the one nearer the point as sketched.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    CEString point, other, first, second;
    if (!PointAndLine(*engine, *pair.measuring, point, first) || !PointAndLine(*engine, *pair.equal, other, second) ||
        point != other || first == second)
        return false;
    auto* l1 = dynamic_cast<gline*>(engine->LookupObject(first).get());
    auto* l2 = dynamic_cast<gline*>(engine->LookupObject(second).get());
    const SCGObject at = engine->LookupObject(point);
    if (!l1 || !l2 || !at->exists()) return false;
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    bool on_bisector = false;
    const s_vector n1 = l1->as_line().normal, n2 = l2->as_line().normal;
    if (std::fabs((n1.x * n2.y - n1.y * n2.x).AsDouble()) <= 1e-9 * (n1.length() * n2.length()).AsDouble()) {
        // Parallel lines have no angle to bisect: the line midway runs through the middle of the
        // feet of the origin on the two.
        const CEString origin = nbi.AddPoint(0.0, 0.0);
        helpers.push_back(origin);
        bool fixed = false;
        nbi.AddCoordinates(origin, CEString(L"(0,0)"), fixed);
        const CEString normal = fixed ? nbi.AddPerpendicularLineThroughPoint(first, origin) : CEString();
        if (normal.empty()) return false;
        helpers.push_back(normal);
        const CEString foot1 = nbi.AddPoint(0.0, 0.0), foot2 = nbi.AddPoint(0.0, 0.0);
        helpers.insert(helpers.end(), {foot1, foot2});
        bool on1 = false, on2 = false, across1 = false, across2 = false;
        nbi.AddIncidence(foot1, normal, across1);
        nbi.AddIncidence(foot1, first, on1);
        nbi.AddIncidence(foot2, normal, across2);
        nbi.AddIncidence(foot2, second, on2);
        if (!on1 || !on2 || !across1 || !across2) return false;
        const CEString middle = nbi.AddMidpoint(foot1, foot2);
        const CEString midway = middle.empty() ? CEString() : nbi.AddParallelLineThroughPoint(first, middle);
        if (midway.empty()) return false;
        helpers.insert(helpers.end(), {middle, midway});
        nbi.AddIncidence(point, midway, on_bisector);
        return on_bisector;
    }
    const s_point sketch = at->as_point();
    int choice = 1;
    double nearest = std::numeric_limits<double>::infinity();
    for (int candidate : {1, -1}) {
        const s_line bisector = BisectorAt(*l1, *l2, candidate);
        const double away = std::fabs(distance(sketch, bisector).AsDouble());
        if (std::isfinite(away) && away < nearest) {
            nearest = away;
            choice = candidate;
        }
    }
    const CEString bisector = nbi.AddAngleBisector(first, second, choice);
    if (bisector.empty()) return false;
    helpers.push_back(bisector);
    nbi.AddIncidence(point, bisector, on_bisector);
    return on_bisector;
}

bool CFModel::BuildSharedLineAnglesEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair,
                                            SharedAnglesShape const& shape) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    helpers.clear();
    auto* middle = dynamic_cast<gline*>(engine->LookupObject(shape.point).get());
    auto* first = dynamic_cast<gline*>(engine->LookupObject(shape.first).get());
    auto* second = dynamic_cast<gline*>(engine->LookupObject(shape.second).get());
    if (!middle || !first || !second) return false;
    // Each angle takes the quadrant its lines show as sketched, as it would inserted.
    for (CFConstrainDistance const* length : {pair.measuring, pair.equal})
        if (CFConstrainAngleBetweenLines* angle = SharedLineAngle(length); angle && angle->m_requested_quadrant == -1)
            angle->m_quadrant = GetBestQuadrantOfAngle(nbi, angle->m_first, angle->m_second);
    bool added = false;
    if (!LineTurnsFree(shape.point)) {
        // The shared line is given: a line free to turn runs along the other's mirror image in it.
        for (auto const& [free, given] : {std::pair{shape.first, shape.second}, std::pair{shape.second, shape.first}}) {
            if (!LineTurnsFree(free)) continue;
            const CEString image = SharedMirrorImage(nbi, pair.variable, shape.point, given, helpers);
            if (image.empty()) return false;
            nbi.AddParallelConstraint(free, image, added);
            return added;
        }
    }
    // Lines that run one way make equal angles with every line: nothing more to make.
    const s_vector n1 = first->as_line().normal, n2 = second->as_line().normal;
    if (std::fabs((n1.x * n2.y - n1.y * n2.x).AsDouble()) <= 1e-9 * (n1.length() * n2.length()).AsDouble()) return true;
    // Otherwise the shared line runs along a bisector of the other two: the one nearer its
    // sketched direction.
    const s_vector along = middle->as_line().normal;
    int choice = 1;
    double nearest = std::numeric_limits<double>::infinity();
    for (int candidate : {1, -1}) {
        const s_vector normal = BisectorAt(*first, *second, candidate).normal;
        const double off = std::fabs((normal.x * along.y - normal.y * along.x).AsDouble()) /
                           (normal.length() * along.length()).AsDouble();
        if (std::isfinite(off) && off < nearest) {
            nearest = off;
            choice = candidate;
        }
    }
    const CEString bisector = nbi.AddAngleBisector(shape.first, shape.second, choice);
    if (bisector.empty()) return false;
    helpers.push_back(bisector);
    nbi.AddParallelConstraint(shape.point, bisector, added);
    return added;
}

bool CFModel::InsertEqualDistancesFromCircleAndLine(GeometryEngineNameBasedInterface& nbi,
                                                    SharedVariableDistances const& pair) {
    // A point outside a circle as far from it as from a line, on the circle's side of the line, is
    // as far from the circle's centre as from the line moved the radius away: it lies on the
    // parabola with the centre as focus whose vertex halves the way from the centre's foot on
    // the line to the circle's point towards it.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    CEString point, circle, line;
    for (CFConstrainDistance const* distance : {pair.measuring, pair.equal}) {
        for (auto const& [own, far] :
             {std::pair{distance->m_first, distance->m_second}, std::pair{distance->m_second, distance->m_first}}) {
            if (!IsPoint(engine->LookupObject(own)) || (!point.empty() && own != point)) continue;
            if (IsCircle(engine->LookupObject(far)) && circle.empty()) {
                point = own;
                circle = far;
            } else if (IsLine(engine->LookupObject(far)) && line.empty()) {
                point = own;
                line = far;
            }
        }
    }
    if (point.empty() || circle.empty() || line.empty()) return false;
    auto* round = dynamic_cast<gcircle*>(engine->LookupObject(circle).get());
    gpoint* centre = round ? round->centre_point() : nullptr;
    if (!centre || !centre->exists()) return false;
    const CEString focus = centre->get_name().AsString();
    const s_circle at = round->as_circle();
    const s_point near = projectpointonline(at.centre, engine->LookupObject(line)->as_line());
    const s_vector towards = near - at.centre;
    const double length = towards.length().AsDouble();
    if (!(length > 0.0) || focus.empty()) return false;
    const s_point meets = at.centre + towards * (at.radius * SCReal(1.0 / length));
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    // Constructed from the line and the circle, so that lines that fix them later move them too.
    const CEString normal = nbi.AddPerpendicularLineThroughPoint(line, focus);
    if (normal.empty()) return false;
    const CEString foot = nbi.AddPoint(near.x.AsDouble(), near.y.AsDouble());
    const CEString crossing = nbi.AddPoint(meets.x.AsDouble(), meets.y.AsDouble());
    helpers = {normal, foot, crossing};
    bool on_normal = false, on_line = false, on_circle = false, crossing_normal = false;
    nbi.AddIncidence(foot, normal, on_normal);
    nbi.AddIncidence(foot, line, on_line);
    nbi.AddIncidence(crossing, normal, crossing_normal);
    nbi.AddIncidence(crossing, circle, on_circle);
    if (!on_normal || !on_line || !crossing_normal || !on_circle) return false;
    const CEString vertex = nbi.AddMidpoint(foot, crossing);
    if (vertex.empty()) return false;
    helpers.push_back(vertex);
    const CEString parabola = nbi.AddParabola(focus, vertex);
    if (parabola.empty()) return false;
    helpers.push_back(parabola);
    bool on_parabola = false;
    nbi.AddIncidence(point, parabola, on_parabola);
    return on_parabola;
}

CEString CFModel::WithSharedVariablesAsDistances(CEString const& expression) const {
    if (m_shared_distances.empty() && m_lone_lines.empty()) return expression;
    SharedReading(nullptr); // each standing distance enabled as its line is
    const std::wstring text(expression.c_str());
    std::wstring out;
    auto is_name = [](wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; };
    for (std::size_t i = 0; i < text.size();) {
        if (!is_name(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_name(text[end])) ++end;
        const std::wstring word = text.substr(i, end - i);
        i = end;
        std::wstring read = word;
        // A number or a call of a function of that name is no read of the variable.
        if (!std::iswdigit(static_cast<wint_t>(word[0])) && (end == text.size() || text[end] != L'('))
            for (SharedVariableDistances const& pair : m_shared_distances)
                // The variable's pairs share their first distance: the first pair's reading, or a
                // later one's from a circle, which the pairs read whatever the order of the lines.
                if (!pair.measuring->IsDisabled() && !pair.equal->IsDisabled() &&
                    word == std::wstring(pair.variable.c_str()) &&
                    (read == word ||
                     (!read.starts_with(L"abs(") && std::wstring(pair.reading.c_str()).starts_with(L"abs("))))
                    read = std::wstring(pair.reading.c_str());
        if (read == word && !std::iswdigit(static_cast<wint_t>(word[0])) && (end == text.size() || text[end] != L'('))
            for (LoneVariableLine const& lone : m_lone_lines)
                if (!lone.line->IsDisabled() && !lone.reading.empty() && word == std::wstring(lone.variable.c_str()))
                    read = L"(" + std::wstring(lone.reading.c_str()) + L")";
        out += read;
    }
    return CEString(out.c_str());
}

void CFModel::MeasureSharedVariables(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    SharedReading(nullptr); // each standing distance enabled as its line is
    for (SharedVariableDistances& pair : m_shared_distances) {
        if (pair.measuring->IsDisabled() || pair.equal->IsDisabled()) continue;
        const CFConstrainAngle* angle = SharedAngle(pair.measuring);
        const CFConstrainAngleBetweenLines* lines = SharedLineAngle(pair.measuring);
        double measured = angle   ? FigureAngle(*engine, *angle)
                          : lines ? FigureLineAngle(*engine, *lines, false)
                                  : FigureDistance(*engine, pair.measuring->m_first, pair.measuring->m_second);
        if (!std::isfinite(measured)) continue;
        // The second angle of lines reads the variable in a quadrant of the same reading, as the
        // listing writes it: the angle, not its supplement.
        CFConstrainAngleBetweenLines* other = lines ? SharedLineAngle(pair.equal) : nullptr;
        if (other && other->m_requested_quadrant == -1 &&
            std::fabs(FigureLineAngle(*engine, *other, false) - measured) > 1e-9)
            other->m_quadrant = other->m_quadrant == 0 ? 1 : other->m_quadrant == 1 ? 0 : 5 - other->m_quadrant;
        if ((angle || lines) && m_degrees) measured *= 180.0 / std::acos(-1.0);
        // The measures read the variable as the angle of the lines, which the expressions take
        // between the lines' own senses: its supplement where that is the reading measured.
        SymScalar read;
        const CEString plain =
            CEString(L"angle(") + pair.measuring->m_first + CEString(L",") + pair.measuring->m_second + CEString(L")");
        if (lines && nbi.ParseScalar(plain, read)) {
            const double half = m_degrees ? 180.0 : std::acos(-1.0), value = read.RealValue().AsDouble();
            const bool supplement =
                std::fabs(value - measured) > 1e-7 * half && std::fabs(half - value - measured) <= 1e-7 * half;
            pair.reading = supplement ? CEString(m_degrees ? L"(180-" : L"(pi-") + plain + CEString(L")") : plain;
        }
        nbi.DeclareVariable(pair.variable);
        nbi.SetVariableValue(pair.variable, measured);
    }
}

AuditVerdict CFModel::AuditLine(CFConstruction& element, FigureView const& view) {
    if (LoneVariableLine const* lone = LoneLineOf(&element)) return AuditLoneLine(*lone, view);
    SharedVariableDistances const* pair = SharedDistanceOf(&element);
    if (!pair) {
        // An angle of the variable of built pairs that no step made goes in as an angle of the
        // variable: it holds only where it is the angle the pairs measure.
        auto* reading = dynamic_cast<CFConstrainDistance*>(SharedReading(&element));
        const int kind = reading && reading != &element ? SharedKind(reading) : 0;
        for (SharedVariableDistances const& built : m_shared_distances) {
            if (kind == 0 || built.measuring->IsDisabled() || built.equal->IsDisabled() ||
                SharedKind(built.measuring) != kind || built.measuring->m_value != reading->m_value)
                continue;
            const double a = kind == 1 ? FigureAngle(view.engine, *SharedAngle(built.measuring))
                                       : FigureLineAngle(view.engine, *SharedLineAngle(built.measuring), true);
            const double b = kind == 1 ? FigureAngle(view.engine, *SharedAngle(reading))
                                       : FigureLineAngle(view.engine, *SharedLineAngle(reading), true);
            if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a - b) > 1e-9 * std::acos(-1.0))
                return AuditVerdict::missed;
            break;
        }
        return AuditElement(element, view);
    }
    if (pair->measuring->IsDisabled() || pair->equal->IsDisabled()) return AuditElement(element, view);
    // The measuring line holds by what it measures; the other asks the two distances be equal.
    if (pair->measuring == SharedReading(&element)) return AuditVerdict::met;
    const CFConstrainAngle* first = SharedAngle(pair->measuring);
    const CFConstrainAngle* second = SharedAngle(pair->equal);
    const CFConstrainAngleBetweenLines* first_lines = SharedLineAngle(pair->measuring);
    const CFConstrainAngleBetweenLines* second_lines = SharedLineAngle(pair->equal);
    if ((first && second) || (first_lines && second_lines)) {
        const double a = first ? FigureAngle(view.engine, *first) : FigureLineAngle(view.engine, *first_lines, true);
        const double b = first ? FigureAngle(view.engine, *second) : FigureLineAngle(view.engine, *second_lines, true);
        return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-9 * std::acos(-1.0)
                   ? AuditVerdict::met
                   : AuditVerdict::missed;
    }
    const double a = FigureDistance(view.engine, pair->measuring->m_first, pair->measuring->m_second);
    const double b = FigureDistance(view.engine, pair->equal->m_first, pair->equal->m_second);
    if (!std::isfinite(a) || !std::isfinite(b)) return AuditVerdict::missed;
    return std::fabs(a - b) <= view.scale.length() ? AuditVerdict::met : AuditVerdict::missed;
}

CEString CFModel::SharedMirrorImage(GeometryEngineNameBasedInterface& nbi, CEString const& variable,
                                    CEString const& line, CEString const& source, std::vector<CEString>& helpers) {
    const CEString mirror = nbi.AddReflection(line);
    if (mirror.empty()) return CEString();
    helpers.push_back(mirror);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return CEString();
    CEString image;
    std::int32_t count = 0;
    do image = variable + CEString(L"_image") + CEString(std::to_wstring(++count).c_str());
    while (engine->LookupObject(image) || ConstructionFor(image));
    GeometryEngine::transformation_error error = GeometryEngine::te_no_image;
    nbi.CreateTransformedObject(image, mirror, source, error);
    if (error != GeometryEngine::te_none) return CEString();
    helpers.push_back(image);
    return image;
}
