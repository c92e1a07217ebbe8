// A direction or a slope given to the image of a segment, a line or a vector under a rotation, a
// translation, a dilation or a reflection in a line of fixed direction: every direction of the
// image is the source's turned by one angle (or mirrored in one), so the same demand stands on the
// source, where the engine constructs it before the image is built.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edgeEquation.h"
#include "geometry/goblist.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

CEString NumberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return CEString(text);
}

bool IsStraightKind(geometry_type type) {
    return type == kLineGeometryType || type == kSegmentGeometryType || type == kVectorGeometryType;
}

} // namespace

std::vector<CFModel::ImageDirectionLine> CFModel::FindImageDirectionLines(std::vector<CFConstruction*> const& refused) {
    std::vector<ImageDirectionLine> found;
    const double pi = std::numbers::pi;
    // An angle the program gives as constant numbers, in radians.
    auto angle_of = [&](CEString const& text, double& angle) {
        if (!isGivenNumber(text, angle, true)) return false;
        if (m_degrees) angle *= pi / 180.0;
        return std::isfinite(angle);
    };
    // The image-of relation that maps a point (or a whole line) onto the name.
    auto image_relation = [&](CEString const& name) -> CFConstrainTransformImage* {
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
            if (auto* image = dynamic_cast<CFConstrainTransformImage*>(e); image && image->NameField() == name)
                return image;
        return nullptr;
    };
    // The source line of a straight image and the map, with whether the source runs the other way
    // from the image's points' sources.
    auto source_of = [&](CEString const& line, CEString& source, CEString& map, bool& reversed) {
        reversed = false;
        if (CFConstrainTransformImage* whole = image_relation(line)) {
            if (!IsStraightKind(GeneratesType(whole->m_source))) return false;
            source = whole->m_source;
            map = whole->m_transformation;
            return true;
        }
        CEString a, b;
        if (!GeneratesSegment(line, a, b) && !GeneratesVector(line, a, b)) return false;
        CFConstrainTransformImage* first = image_relation(a);
        CFConstrainTransformImage* second = image_relation(b);
        if (!first || !second || first->m_transformation != second->m_transformation) return false;
        map = first->m_transformation;
        const CEString& A = first->m_source;
        const CEString& B = second->m_source;
        // The straight object the program makes through the two sources.
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            if (e->IsDisabled()) continue;
            const CEString name = e->NameField();
            CEString p, q;
            if (name.empty() || !IsStraightKind(GeneratesType(name)) ||
                (!GeneratesSegment(name, p, q) && !GeneratesVector(name, p, q)))
                continue;
            if ((p == A && q == B) || (p == B && q == A)) {
                source = name;
                reversed = p == B;
                return true;
            }
        }
        return false;
    };
    // The direction of a straight object the program fixes in direction at numbers: through two
    // points it puts at numbers, or a line whose equation has numbers for coefficients.
    auto fixed_direction = [&](CEString const& name, double& angle) {
        CEString p, q;
        if (GeneratesSegment(name, p, q) || GeneratesVector(name, p, q)) {
            double at[4] = {0.0, 0.0, 0.0, 0.0};
            for (int k = 0; k < 2; ++k) {
                bool placed = false;
                for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
                    auto* given_at = dynamic_cast<CFConstrainCoordinates*>(e);
                    if (!given_at || e->IsDisabled() || given_at->m_point != (k == 0 ? p : q)) continue;
                    placed = isGivenNumber(given_at->m_x, at[2 * k], true) &&
                             isGivenNumber(given_at->m_y, at[2 * k + 1], true);
                    break;
                }
                if (!placed) return false;
            }
            if (at[0] == at[2] && at[1] == at[3]) return false;
            angle = std::atan2(at[3] - at[1], at[2] - at[0]);
            return true;
        }
        GeometryEngine* engine = m_nbi ? m_nbi->GetGeometryEngine() : nullptr;
        if (!engine || GeneratesType(name) != kLineGeometryType) return false;
        bool constant = false;
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            auto* equation = dynamic_cast<CFConstrainEquation*>(e);
            if (!equation || e->IsDisabled() || equation->m_object != name) continue;
            // No name in it but the coordinates' and pi.
            const std::wstring text(equation->m_equation.c_str());
            constant = true;
            for (std::size_t i = 0; i < text.size() && constant;) {
                if (!std::iswalpha(static_cast<wint_t>(text[i]))) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < text.size() && (std::iswalnum(static_cast<wint_t>(text[j])) || text[j] == L'_')) ++j;
                const std::wstring word = text.substr(i, j - i);
                constant = word == L"X" || word == L"Y" || word == L"pi";
                i = j;
            }
            if (constant) break;
        }
        if (!constant) return false;
        SCGObject object = engine->LookupObject(name);
        if (!object || object->type() != kTypeLine || !object->adjacent_list()) return false;
        gob_list_iterator it(*object->adjacent_list());
        while (gobject* g = it.next()) {
            if (g->type() != kTypeLineEquation) continue;
            auto* equation = As<gline_equation>(g);
            if (equation->IsAxis() || equation->first() != object.get()) continue;
            const s_line e = equation->as_line();
            const double a = e.normal.x.AsDouble(), b = e.normal.y.AsDouble();
            if (!(std::hypot(a, b) > 0.0)) return false;
            angle = std::atan2(-a, b);
            return true;
        }
        return false;
    };
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        const bool was_refused = std::find(refused.begin(), refused.end(), element) != refused.end();
        if ((element->IsDisabled() && !was_refused) || !element->ProgramName().empty() || LoneLineOf(element)) continue;
        auto* slope = dynamic_cast<CFConstrainSlope*>(element);
        auto* direction = dynamic_cast<CFConstrainDirection*>(element);
        auto* parallel = dynamic_cast<CFConstrainParallel*>(element);
        auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element);
        if (!slope && !direction && !parallel && !perpendicular) continue;
        // A line parallel or perpendicular to one of fixed direction has that direction up to a
        // half turn, as a slope gives it.
        const bool sense_free = !direction;
        CEString line, other;
        if (slope) line = slope->m_line;
        else if (direction) line = direction->m_line;
        else if (parallel) line = parallel->m_first, other = parallel->m_second;
        else line = perpendicular->m_first, other = perpendicular->m_second;
        CEString source, map;
        bool reversed = false;
        double given = 0.0;
        if (!other.empty()) {
            if (!source_of(line, source, map, reversed)) std::swap(line, other);
            if (!source_of(line, source, map, reversed) || !fixed_direction(other, given)) continue;
            if (perpendicular) given += pi / 2.0;
        } else if (!source_of(line, source, map, reversed)) {
            continue;
        }
        // The image's direction, in radians (a slope's up to a half turn), and as the program's
        // own text in its angle unit, so that the closed forms keep the values it wrote.
        const CEString half(m_degrees ? L"180" : L"pi");
        auto in_unit = [&](double angle) { return NumberText(m_degrees ? angle * 180.0 / pi : angle); };
        CEString text;
        if (!other.empty()) {
            text = in_unit(given);
        } else if (slope) {
            if (!isGivenNumber(slope->m_value, given, true) || !std::isfinite(given)) continue;
            given = std::atan(given);
            text = CEString(L"arctan(") + slope->m_value + CEString(L")");
        } else if (!angle_of(direction->m_value, given)) {
            continue;
        } else {
            text = CEString(L"(") + direction->m_value + CEString(L")");
        }
        // The source's direction: the map turns every direction by `turn`, or mirrors it in
        // `mirror`.
        double turn = 0.0, mirror = std::numeric_limits<double>::quiet_NaN();
        CFConstruction* transform = ConstructionFor(map);
        if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(transform)) {
            if (!angle_of(rotation->m_angle, turn)) continue;
            text += CEString(L"-(") + rotation->m_angle + CEString(L")");
        } else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(transform)) {
            double factor = 0.0;
            if (!isGivenNumber(dilation->m_factor, factor, true) || !std::isfinite(factor) || factor == 0.0) continue;
            turn = factor < 0.0 ? pi : 0.0;
            if (factor < 0.0) text += CEString(L"+") + half;
        } else if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(transform)) {
            if (!fixed_direction(reflection->m_mirror, mirror)) continue;
            text = CEString(L"2*(") + in_unit(mirror) + CEString(L")-") + text;
        } else if (!dynamic_cast<CFConstructTranslationTransform*>(transform)) {
            continue;
        }
        double wanted = std::isnan(mirror) ? given - turn : 2.0 * mirror - given;
        if (reversed) {
            wanted += pi;
            text += CEString(L"+") + half;
        }
        ImageDirectionLine stand;
        stand.line = element;
        stand.given = slope ? std::tan(given) : given;
        // A slope stays a slope where the source's is finite; a direction keeps its sense.
        if (sense_free && std::fabs(std::cos(wanted)) > 1e-9)
            stand.stand_in = std::make_shared<CFConstrainSlope>(source, CEString(L"tan(") + text + CEString(L")"));
        else stand.stand_in = std::make_shared<CFConstrainDirection>(source, text);
        stand.stand_in->Stamp(element->GetLine(), element->GetCommand());
        found.push_back(std::move(stand));
    }
    return found;
}

CFModel::ImageDirectionLine const* CFModel::ImageLineOf(CFConstruction const* element) const {
    for (ImageDirectionLine const& image : m_image_lines)
        if (image.line == element) return &image;
    return nullptr;
}

bool CFModel::InsertImageLine(GeometryEngineNameBasedInterface& nbi, ImageDirectionLine const& image, bool check,
                              std::int32_t phase) {
    // The image's line names no constraint of its own: the figure holds it to the value it gives.
    image.line->SetConstraintName(CEString());
    if (auto* slope = dynamic_cast<CFConstrainSlope*>(image.line)) slope->m_along_equation = image.given;
    else if (auto* direction = dynamic_cast<CFConstrainDirection*>(image.line))
        direction->m_along_equation = image.given;
    if (!check) return image.stand_in->AddToModelPhase(nbi, phase);
    return InsertOrHold(nbi, image.stand_in.get(), true, phase);
}

void CFModel::TryImageDirectionLines(GeometryEngineNameBasedInterface& nbi,
                                     std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                     std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || !m_image_lines.empty() || m_structure_checked) return;
    const bool over = engine->IsOverConstrained();
    if (refused.empty() && !over) return;
    std::vector<ImageDirectionLine> images = FindImageDirectionLines(refused);
    if (images.empty()) return;
    const std::vector<CFConstruction*> before = refused;
    start_again();
    m_image_lines = images;
    std::vector<CFConstruction*> again = InsertElements(nbi, held_before);
    const bool within = RefusesOnlyLinesOf(again, before);
    const bool over_again = engine->IsOverConstrained();
    if (within && (over || !over_again) && (again.size() < before.size() || (over && !over_again))) {
        refused = again;
        return;
    }
    start_again();
    m_image_lines.clear();
    refused = InsertElements(nbi, held_before);
}
