// A free variable that a radius reads beside a distance or another radius: the radius of a
// circle through a point is the distance of its centre from that point, so the two are
// fixed together as two distances are, and the variable is measured from the first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/CFError.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"

namespace {

constexpr int kVariableNameFormat = 15;

// A line that reads one value: its value text and what it measures, as the limit of two such
// lines names it ("the angle A B C"); false for a line of any other kind.
bool ReadQuantity(CFConstruction* element, CEString& value, CEString& what, bool& length) {
    length = false;
    if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
        value = angle->m_value;
        what = CEString(L"the angle ") + angle->m_first + CEString(L" ") + angle->m_vertex + CEString(L" ") +
               angle->m_third;
    } else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) {
        value = lines->m_value;
        what = CEString(L"the angle of ") + lines->m_first + CEString(L" and ") + lines->m_second;
    } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) {
        value = slope->m_value;
        what = CEString(L"the slope of ") + slope->m_line;
    } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
        value = direction->m_value;
        what = CEString(L"the direction of ") + direction->m_line;
    } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
        value = radius->m_value;
        what = CEString(L"the radius of ") + radius->m_circle;
        length = true;
    } else if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
        value = distance->m_value;
        what = CEString(L"the distance of ") + distance->m_first + CEString(L" from ") + distance->m_second;
        length = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

bool CFModel::NamesWord(CEString const& text, std::wstring const& word) {
    const std::wstring all(text.c_str());
    auto is_name = [](wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; };
    for (std::size_t at = all.find(word); at != std::wstring::npos; at = all.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !is_name(all[at - 1])) && (end == all.size() || !is_name(all[end]))) return true;
    }
    return false;
}

CFConstrainDistance* CFModel::SharedReadingFor(CFConstruction* element) {
    if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) return distance;
    auto* radius = dynamic_cast<CFConstrainRadius*>(element);
    auto* angle = dynamic_cast<CFConstrainAngle*>(element);
    auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element);
    if (!radius && !angle && !lines) return nullptr;
    // Only a radius or an angle that reads a variable whole, and one no line gives, can share it.
    const CEString& text = radius ? radius->m_value : angle ? angle->m_value : lines->m_value;
    const std::wstring value(text.c_str());
    double given = 0.0;
    if (value.empty() || !std::iswalpha(static_cast<wint_t>(value[0])) ||
        !std::all_of(value.begin(), value.end(),
                     [](wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; }) ||
        GivenValueNamed(text, given))
        return nullptr;
    for (auto const& [line, reading] : m_shared_readings)
        if (line == element) return static_cast<CFConstrainDistance*>(reading.get());
    if (angle || lines) {
        // An angle stands in the pairs as its vertex and first point, or as its two lines, read as
        // the angle itself.
        auto reading = angle ? std::make_unique<CFConstrainDistance>(angle->m_vertex, angle->m_first, angle->m_value)
                             : std::make_unique<CFConstrainDistance>(lines->m_first, lines->m_second, lines->m_value);
        reading->Stamp(element->GetLine(), element->GetCommand());
        reading->SetProgramName(element->ProgramName());
        reading->SetDisabled(element->IsDisabled());
        CFConstrainDistance* made = reading.get();
        m_shared_readings.emplace_back(element, std::move(reading));
        return made;
    }
    // The radius of a circle about a centre through a point, its own or one a line names.
    auto* circle = dynamic_cast<CFConstructCircle*>(ConstructionFor(radius->m_circle));
    if (!circle || circle->IsDisabled() || circle->m_centre.empty() || circle->m_point.empty()) return nullptr;
    auto reading = std::make_unique<CFConstrainDistance>(circle->m_centre, circle->m_point, radius->m_value);
    reading->Stamp(radius->GetLine(), radius->GetCommand());
    reading->SetProgramName(radius->ProgramName());
    reading->SetDisabled(radius->IsDisabled());
    CFConstrainDistance* made = reading.get();
    m_shared_readings.emplace_back(element, std::move(reading));
    return made;
}

CFConstruction* CFModel::SharedReading(CFConstruction* element) const {
    CFConstruction* found = element;
    if (m_shared_readings.empty()) return found;
    for (auto const& [line, reading] : m_shared_readings) {
        reading->SetDisabled(line->IsDisabled());
        if (line == element) found = reading.get();
    }
    return found;
}

bool CFModel::SharedPairsReadRadius(std::vector<SharedVariableDistances> const& pairs) const {
    return std::any_of(pairs.begin(), pairs.end(), [this](SharedVariableDistances const& pair) {
        return IsSharedRadius(*pair.measuring) || IsSharedRadius(*pair.equal);
    });
}

CFConstrainAngle* CFModel::SharedAngle(CFConstrainDistance const* length) const {
    for (auto const& [line, reading] : m_shared_readings)
        if (reading.get() == length) return dynamic_cast<CFConstrainAngle*>(line);
    return nullptr;
}

CFConstrainAngleBetweenLines* CFModel::SharedLineAngle(CFConstrainDistance const* length) const {
    for (auto const& [line, reading] : m_shared_readings)
        if (reading.get() == length) return dynamic_cast<CFConstrainAngleBetweenLines*>(line);
    return nullptr;
}

int CFModel::SharedKind(CFConstrainDistance const* length) const {
    return SharedAngle(length) ? 1 : SharedLineAngle(length) ? 2 : 0;
}

bool CFModel::LineTurnsFree(CEString const& line) const {
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        if (e->IsDisabled()) continue;
        const auto* equation = dynamic_cast<CFConstrainEquation*>(e);
        const auto* slope = dynamic_cast<CFConstrainSlope*>(e);
        const auto* direction = dynamic_cast<CFConstrainDirection*>(e);
        if ((equation && equation->m_object == line) || (slope && slope->m_line == line) ||
            (direction && direction->m_line == line))
            return false;
    }
    return true;
}

bool CFModel::SharedAnglesStep(SharedVariableDistances const& pair, SharedAnglesShape& shape) const {
    CFConstrainDistance const* earlier = pair.partner ? pair.partner : pair.measuring;
    // Two angles of lines that share a line: it makes equal angles with the other two, whichever
    // way round each angle is read, and so bisects them.
    CFConstrainAngleBetweenLines const* first_lines = SharedLineAngle(earlier);
    CFConstrainAngleBetweenLines const* second_lines = SharedLineAngle(pair.equal);
    if (first_lines || second_lines) {
        if (!first_lines || !second_lines) return false;
        for (CEString const& side : {first_lines->m_first, first_lines->m_second}) {
            const CEString from_a = side == first_lines->m_first ? first_lines->m_second : first_lines->m_first;
            const CEString from_b = side == second_lines->m_first    ? second_lines->m_second
                                    : side == second_lines->m_second ? second_lines->m_first
                                                                     : CEString();
            if (from_b.empty() || from_a == from_b || from_a == side || from_b == side) continue;
            shape = {side, from_a, from_b, CEString(), true};
            return true;
        }
        return false;
    }
    CFConstrainAngle const* a = SharedAngle(earlier);
    CFConstrainAngle const* b = SharedAngle(pair.equal);
    if (!a || !b) return false;
    auto other = [](CFConstrainAngle const& angle, CEString const& end) {
        return angle.m_first == end ? angle.m_third : angle.m_third == end ? angle.m_first : CEString();
    };
    // Angles at two corners of one triangle: its third corner stands as far from the two.
    if (a->m_vertex != b->m_vertex) {
        const CEString apex = other(*a, b->m_vertex);
        if (apex.empty() || apex != other(*b, a->m_vertex) || apex == a->m_vertex || apex == b->m_vertex) return false;
        shape = {apex, a->m_vertex, b->m_vertex, CEString(), false};
        return true;
    }
    // Two angles at one vertex that share a side: that side bisects the angle of the other two.
    for (CEString const& side : {a->m_first, a->m_third}) {
        const CEString from_a = other(*a, side), from_b = other(*b, side);
        if (from_b.empty() || from_a == from_b || side == a->m_vertex || from_a == a->m_vertex || from_b == a->m_vertex)
            continue;
        shape = {side, from_a, from_b, a->m_vertex, false};
        return true;
    }
    return false;
}

bool CFModel::BuildSharedAnglesEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    SharedAnglesShape shape;
    if (!engine || !SharedAnglesStep(pair, shape)) return false;
    if (shape.lines) return BuildSharedLineAnglesEquality(nbi, pair, shape);
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    helpers.clear();
    for (CEString const* name : {&shape.point, &shape.first, &shape.second, &shape.vertex}) {
        const SCGObject object = name->empty() ? SCGObject() : engine->LookupObject(*name);
        if (!name->empty() && (!object || object->type() != kTypePoint)) return false;
    }
    // Where the shared side is held on a line through the vertex it cannot bisect: a far point the
    // program leaves free follows the other's mirror image instead.
    if (!shape.vertex.empty() && !(ProgramPlaces(shape.first) && ProgramPlaces(shape.second))) {
        const CEString held = SharedSideHeldLine(*engine, shape);
        if (!held.empty()) return BuildSharedAnglesMirror(nbi, pair, shape, held);
    }
    CEString across = shape.second;
    if (!shape.vertex.empty()) {
        // The side that bisects the angle at the vertex is the perpendicular bisector of the
        // first point and the point of the second side as far from the vertex: on the circle about
        // the vertex through the first point, on the side's ray as the figure stands.
        const s_point o = engine->LookupObject(shape.vertex)->as_point();
        const s_point p = engine->LookupObject(shape.first)->as_point();
        const s_point q = engine->LookupObject(shape.second)->as_point();
        const double reach = (p - o).length().AsDouble(), along = (q - o).length().AsDouble();
        if (!(reach > 0.0) || !(along > 0.0) || !std::isfinite(reach + along)) return false;
        const double ux = (q.x - o.x).AsDouble() / along, uy = (q.y - o.y).AsDouble() / along;
        const double ox = o.x.AsDouble(), oy = o.y.AsDouble();
        bool added = false;
        const CEString circle = nbi.AddCircle(shape.vertex, shape.first, &added);
        if (circle.empty() || !added) return false;
        const CEString side = nbi.AddLine(-uy, ux, uy * ox - ux * oy);
        if (side.empty()) return false;
        across = nbi.AddPoint(ox + reach * ux, oy + reach * uy);
        if (across.empty()) return false;
        helpers.insert(helpers.end(), {circle, side, across});
        bool through_vertex = false, through_point = false, on_side = false, on_circle = false;
        nbi.AddIncidence(shape.vertex, side, through_vertex);
        nbi.AddIncidence(shape.second, side, through_point);
        nbi.AddIncidence(across, side, on_side);
        nbi.AddIncidence(across, circle, on_circle);
        if (!through_vertex || !through_point || !on_side || !on_circle) return false;
    }
    // A corner the program places cannot follow the other two: one of them, one the program
    // does not place, then stands on the circle about it through the other.
    bool on = false;
    if (shape.vertex.empty() && ProgramPlaces(shape.point)) {
        for (auto const& [through, free] :
             {std::pair{shape.first, shape.second}, std::pair{shape.second, shape.first}}) {
            if (ProgramPlaces(free)) continue;
            bool added = false;
            const CEString circle = nbi.AddCircle(shape.point, through, &added);
            if (circle.empty() || !added) return false;
            helpers.push_back(circle);
            nbi.AddIncidence(free, circle, on);
            return on;
        }
    }
    const CEString bisector = nbi.AddPerpendicularBisector(shape.first, across);
    if (bisector.empty()) return false;
    helpers.push_back(bisector);
    nbi.AddIncidence(shape.point, bisector, on);
    return on;
}

bool CFModel::ProgramPlaces(CEString const& point) const {
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
        if (auto* at = dynamic_cast<CFConstrainCoordinates*>(e); at && !e->IsDisabled() && at->m_point == point)
            return true;
    return false;
}

CEString CFModel::SharedSideHeldLine(GeometryEngine& engine, SharedAnglesShape const& shape) const {
    const SCGObject vertex = engine.LookupObject(shape.vertex);
    if (!vertex || !vertex->exists()) return CEString();
    const s_point o = vertex->as_point();
    auto incident = [this](CEString const& a, CEString const& b) {
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
            if (auto* on = dynamic_cast<CFConstrainIncident*>(e);
                on && !e->IsDisabled() &&
                ((on->m_first == a && on->m_second == b) || (on->m_first == b && on->m_second == a)))
                return true;
        return false;
    };
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        auto* on = dynamic_cast<CFConstrainIncident*>(e);
        if (!on || e->IsDisabled()) continue;
        const CEString line = on->m_first == shape.point    ? on->m_second
                              : on->m_second == shape.point ? on->m_first
                                                            : CEString();
        auto* held = line.empty() ? nullptr : dynamic_cast<gline*>(engine.LookupObject(line).get());
        if (!held || !held->exists() || held->type() != kTypeLine) continue;
        // Through the vertex as the program says, or as the figure stands where the line is given.
        if (incident(shape.vertex, line)) return line;
        const s_line along = held->as_line();
        const double norm = along.normal.length().AsDouble();
        const double off = std::fabs((along.normal.x * o.x + along.normal.y * o.y + along.c).AsDouble());
        if (norm > 0.0 && std::isfinite(off) && off <= 1e-9 * norm * (1.0 + o.length().AsDouble()) &&
            !LineTurnsFree(line))
            return line;
    }
    return CEString();
}

bool CFModel::BuildSharedAnglesMirror(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair,
                                      SharedAnglesShape const& shape, CEString const& held) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::vector<CEString>& helpers = m_shared_helpers[pair.equal];
    // The line moves the point the program leaves free; the other is mirrored.
    CEString source = shape.first, target = shape.second;
    if (ProgramPlaces(target) && !ProgramPlaces(source)) std::swap(source, target);
    const CEString image = SharedMirrorImage(nbi, pair.variable, held, source, helpers);
    if (image.empty()) return false;
    const SCGObject made = engine->LookupObject(image);
    if (!made || made->type() != kTypePoint) return false;
    const s_point o = engine->LookupObject(shape.vertex)->as_point(), at = made->as_point();
    const double dx = (at.x - o.x).AsDouble(), dy = (at.y - o.y).AsDouble();
    if (!(std::hypot(dx, dy) > 0.0)) return false;
    const double ox = o.x.AsDouble(), oy = o.y.AsDouble();
    const CEString side = nbi.AddLine(-dy, dx, dy * ox - dx * oy);
    if (side.empty()) return false;
    helpers.push_back(side);
    bool through_vertex = false, through_image = false, on = false;
    nbi.AddIncidence(shape.vertex, side, through_vertex);
    nbi.AddIncidence(image, side, through_image);
    if (!through_vertex || !through_image) return false;
    nbi.AddIncidence(target, side, on);
    return on;
}

bool CFModel::BuildSharedLengthsEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    CFConstrainDistance const& a = *pair.measuring;
    CFConstrainDistance const& b = *pair.equal;
    m_shared_helpers[pair.equal].clear();
    for (CEString const* end : {&a.m_first, &a.m_second, &b.m_first, &b.m_second}) {
        const SCGObject object = engine->LookupObject(*end);
        if (!object || object->type() != kTypePoint) return false;
    }
    // A point both lengths reach, from two other points, lies on their perpendicular bisector: a
    // radius reaches every point its circle is said to pass through.
    const std::vector<std::pair<CEString, CEString>> from_a = SharedLengthEnds(a), from_b = SharedLengthEnds(b);
    for (auto const& [own, far_a] : from_a)
        for (auto const& [at, far_b] : from_b) {
            if (own != at || far_a == far_b) continue;
            const CEString bisector = nbi.AddPerpendicularBisector(far_a, far_b);
            if (bisector.empty()) continue;
            m_shared_helpers[pair.equal].push_back(bisector);
            bool on = false;
            nbi.AddIncidence(own, bisector, on);
            if (on) return true;
        }
    // Two circles of one radius tangent to each other touch outside, midway between their centres
    // (inside they would be one circle): the first passes through that middle.
    const CEString touching = TouchingCircle(a, b);
    if (!touching.empty() && a.m_first != b.m_first) {
        const CEString middle = nbi.AddMidpoint(a.m_first, b.m_first);
        if (!middle.empty()) {
            m_shared_helpers[pair.equal].push_back(middle);
            bool on = false;
            nbi.AddIncidence(middle, touching, on);
            if (on) return true;
        }
    }
    std::int32_t orientation = 0;
    const CEString first = FindOrAddSegment(nbi, a.m_first, a.m_second, orientation);
    const CEString second = FindOrAddSegment(nbi, b.m_first, b.m_second, orientation);
    if (first == second) return false;
    engine->ConstraintEngine().forget_last_refused();
    if (nbi.OkToAddCongruence(first, second)) return !nbi.AddCongruence(first, second).empty();
    const SCGObject held = engine->ConstraintEngine().hold_last_refused();
    if (!held) return false;
    m_held_constraints.emplace_back(pair.equal, held);
    return true;
}

CEString CFModel::TouchingCircle(CFConstrainDistance const& first, CFConstrainDistance const& second) {
    CEString circles[2];
    for (auto const& [line, reading] : m_shared_readings)
        if (auto* radius = dynamic_cast<CFConstrainRadius*>(line))
            for (int k = 0; k < 2; ++k)
                if (reading.get() == (k == 0 ? &first : &second)) circles[k] = radius->m_circle;
    if (circles[0].empty() || circles[1].empty() || circles[0] == circles[1]) return CEString();
    // About centres the program places: where a centre is free, the other lines may place it
    // (tangent to a line besides), and the equal lengths are left to them.
    int placed = 0;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
        if (auto* at = dynamic_cast<CFConstrainCoordinates*>(e); at && !e->IsDisabled())
            placed |= (at->m_point == first.m_first ? 1 : 0) | (at->m_point == second.m_first ? 2 : 0);
    if (placed != 3) return CEString();
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        auto* tangent = dynamic_cast<CFConstrainTangent*>(e);
        if (tangent && !e->IsDisabled() &&
            ((tangent->m_first == circles[0] && tangent->m_second == circles[1]) ||
             (tangent->m_first == circles[1] && tangent->m_second == circles[0])))
            return circles[0];
    }
    return CEString();
}

std::vector<std::pair<CEString, CEString>> CFModel::SharedLengthEnds(CFConstrainDistance const& length) {
    std::vector<std::pair<CEString, CEString>> ends = {{length.m_second, length.m_first},
                                                       {length.m_first, length.m_second}};
    CEString circle;
    for (auto const& [line, reading] : m_shared_readings)
        if (reading.get() == &length)
            if (auto* radius = dynamic_cast<CFConstrainRadius*>(line)) circle = radius->m_circle;
    if (circle.empty()) return ends;
    // The centre is the length's first end; each point a line puts on the circle is as far.
    ends.resize(1);
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        auto* incident = dynamic_cast<CFConstrainIncident*>(e);
        if (!incident || e->IsDisabled()) continue;
        const CEString point = incident->m_first == circle    ? incident->m_second
                               : incident->m_second == circle ? incident->m_first
                                                              : CEString();
        if (!point.empty() && point != length.m_first && point != length.m_second)
            ends.emplace_back(point, length.m_first);
    }
    return ends;
}

CFConstruction* CFModel::SharedQuantityFirst(GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                                             CEString& variable, CEString& what, CEString& first_what) {
    CEString value;
    bool length = false;
    if (!element || !ReadQuantity(element, value, what, length) || !element->ProgramName().empty()) return nullptr;
    // The free variable the line reads whole.
    SymScalar read;
    if (!nbi.ParseScalar(value, read) || !read.GetRValue() || read.type() != rv_variable) return nullptr;
    variable = read.AsString(kVariableNameFormat);
    double given = 0.0;
    if (GivenValueNamed(variable, given)) return nullptr;
    const std::wstring word(variable.c_str());
    // The first line that reads it, before this one: every line that names the variable, but a
    // measure, must read it whole (in one of its elements: a line may also make the sides it
    // measures), and one of the two must be no length (two lengths are pairs).
    CFConstruction* first = nullptr;
    std::set<std::int32_t> naming, reading;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        if (e->GetLine() == element->GetLine() || dynamic_cast<CFConstructMeasurement*>(e) ||
            !NamesWord(e->GetCommand(), word))
            continue;
        naming.insert(e->GetLine());
        CEString other_value, other_what;
        bool other_length = false;
        SymScalar other;
        if (!ReadQuantity(e, other_value, other_what, other_length) || !e->ProgramName().empty() ||
            !nbi.ParseScalar(other_value, other) || !other.GetRValue() || other.type() != rv_variable ||
            other.AsString(kVariableNameFormat) != variable)
            continue;
        reading.insert(e->GetLine());
        if (!first && e->GetLine() < element->GetLine() && !e->IsDisabled() && !(length && other_length) &&
            FailureOfLine(e->GetLine()) == LineFailure::none) {
            first = e;
            first_what = other_what;
        }
    }
    return naming == reading ? first : nullptr;
}

bool CFModel::SaySharedQuantityLimit(GeometryEngineNameBasedInterface& nbi, CFConstruction* element) {
    CEString variable, what, first_what;
    CFConstruction* first = SharedQuantityFirst(nbi, element, variable, what, first_what);
    if (!first) return false;
    CEString text = element->GetCommand() + CEString(L" and ") + first->GetCommand() + CEString(L" fix ") + variable +
                    CEString(L" together, and no construction step makes ") + what + CEString(L" equal to ") +
                    first_what + CEString(L": ") + element->GetCommand() + CEString(L" is left out");
    // Where pairs of the variable are built, the variable is the quantity they give.
    const bool measured = std::any_of(m_shared_distances.begin(), m_shared_distances.end(),
                                      [&](SharedVariableDistances const& p) { return p.variable == variable; });
    text += measured ? CEString(L".") : CEString(L" and ") + variable + CEString(L" is free.");
    m_errors.push_back(std::make_unique<CFErrorWithContext>(
        std::make_unique<SharedVariableLimit>(element->EquivalentEquation(), element->GetCommand(), text),
        element->GetLine(), element->GetCommand()));
    return true;
}

std::vector<CFConstruction*> CFModel::SharedQuantitySeconds(GeometryEngineNameBasedInterface& nbi) {
    std::vector<CFConstruction*> seconds;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        CEString variable, what, first_what;
        if (!e->IsDisabled() && SharedQuantityFirst(nbi, e, variable, what, first_what)) seconds.push_back(e);
    }
    return seconds;
}

bool CFModel::IsSharedRadius(CFConstrainDistance const& length) const {
    return std::any_of(m_shared_readings.begin(), m_shared_readings.end(), [&length](auto const& entry) {
        return entry.second.get() == &length && dynamic_cast<CFConstrainRadius*>(entry.first);
    });
}
