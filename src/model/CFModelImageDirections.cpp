// A direction or a slope given to the image of a segment, a line or a vector under a rotation, a
// translation, a dilation or a reflection in a line of known direction (or a chain of such maps):
// every direction of the image is the source's turned by one angle (or mirrored in one), so the
// same demand stands on the source, where the engine constructs it before the image is built. A
// parallel or a perpendicular to a line of known direction is such a direction, and one between
// two images of free sources, where their maps turn alike, is a parallel or a perpendicular of
// the sources.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edgeEquation.h"
#include "geometry/goblist.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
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
    const CEString half(m_degrees ? L"180" : L"pi");
    auto in_unit = [&](double angle) { return NumberText(m_degrees ? angle * 180.0 / pi : angle); };
    // A line the first insertion kept: what it says of the figure stands.
    auto live = [](CFConstruction* e) { return !e->IsDisabled(); };
    // A number the program gives: constants, or variables it gives a value; `moves` where a
    // variable is in it, which a slider may move.
    auto number_of = [&](CEString const& text, double& value, bool& moves) {
        if (isGivenNumber(text, value, true)) return std::isfinite(value);
        if (!isGivenNumber(text, value, false) || !std::isfinite(value)) return false;
        moves = true;
        return true;
    };
    // An angle the program gives, in radians.
    auto angle_of = [&](CEString const& text, double& angle, bool& moves) {
        if (!number_of(text, angle, moves)) return false;
        if (m_degrees) angle *= pi / 180.0;
        return std::isfinite(angle);
    };
    // A variable without a value, the whole of the text, at the value the run gives it now, in
    // radians.
    auto free_angle = [&](CEString const& text, double& angle, bool& moves) {
        SymScalar read;
        double given = 0.0;
        if (!m_nbi || text.empty() || !std::iswalpha(static_cast<wint_t>(text.c_str()[0])) ||
            !m_nbi->ParseScalar(text, read) || !read.GetRValue() || read.type() != rv_variable ||
            GivenValueNamed(read.AsString(15), given))
            return false;
        angle = read.RealValue().AsDouble();
        if (m_degrees) angle *= pi / 180.0;
        moves = true;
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
    // Where the program puts a point at numbers.
    auto placed_at = [&](CEString const& point, double& x, double& y) {
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            auto* given_at = dynamic_cast<CFConstrainCoordinates*>(e);
            if (!given_at || !live(e) || given_at->m_point != point) continue;
            return isGivenNumber(given_at->m_x, x, true) && isGivenNumber(given_at->m_y, y, true);
        }
        return false;
    };
    // The direction of a straight object the program fixes in direction at numbers: through two
    // points it puts at numbers (its own or two it puts on a line), or a line whose equation has
    // numbers for coefficients.
    auto fixed_direction = [&](CEString const& name, double& angle) {
        CEString p, q;
        std::vector<CEString> through;
        if (GeneratesSegment(name, p, q) || GeneratesVector(name, p, q)) {
            through = {p, q};
        } else if (GeneratesType(name) == kLineGeometryType) {
            for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
                auto* on = dynamic_cast<CFConstrainIncident*>(e);
                if (!on || !live(e) || !on->m_contact.empty()) continue;
                const CEString point = on->m_first == name    ? on->m_second
                                       : on->m_second == name ? on->m_first
                                                              : CEString();
                if (!point.empty() && GeneratesType(point) == kPointGeometryType &&
                    std::find(through.begin(), through.end(), point) == through.end())
                    through.push_back(point);
            }
        }
        double first[2] = {0.0, 0.0};
        bool have_first = false;
        for (CEString const& point : through) {
            double x = 0.0, y = 0.0;
            if (!placed_at(point, x, y)) {
                if (p.empty()) continue;
                return false;
            }
            if (!have_first) {
                first[0] = x, first[1] = y, have_first = true;
            } else if (x != first[0] || y != first[1]) {
                angle = std::atan2(y - first[1], x - first[0]);
                return true;
            }
        }
        if (!p.empty()) return false;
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
    // How a map carries directions: onto sign * d + offset, the offset also as the program's text
    // in its angle unit (empty for none).
    struct Turn {
        double sign = 1.0;
        double offset = 0.0;
        CEString text;
        bool moves = false;
        // A step whose source runs the other way from the image's points' sources.
        bool reversed = false;
    };
    // The direction of a straight object, up to a half turn: fixed at numbers, given by a
    // direction or a slope of its own, or the image of one so fixed; with its text in the
    // program's angle unit.
    std::function<bool(CEString const&, double&, CEString&, bool&, int)> direction_of;
    auto turn_of = [&](CEString const& map, Turn& turn, int depth) {
        CFConstruction* transform = ConstructionFor(map);
        turn = Turn();
        if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(transform)) {
            // A free angle is a variable the run moves, as a slider would: the source's direction
            // reads it.
            if (!angle_of(rotation->m_angle, turn.offset, turn.moves) &&
                !free_angle(rotation->m_angle, turn.offset, turn.moves))
                return false;
            turn.text = CEString(L"(") + rotation->m_angle + CEString(L")");
            return true;
        }
        if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(transform)) {
            double factor = 0.0;
            if (!number_of(dilation->m_factor, factor, turn.moves) || factor == 0.0) return false;
            // A slider may carry the factor through zero, where the image's direction turns over,
            // but for a variable whose range keeps to one side of it.
            if (turn.moves) {
                bool one_side = false;
                for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
                    if (auto* given = dynamic_cast<CFConstructVariableValue*>(e);
                        given && !e->IsDisabled() && e->NameField() == dilation->m_factor)
                        one_side = given->m_low >= 0.0 || given->m_high <= 0.0;
                if (!one_side) return false;
            }
            if (factor < 0.0) turn.offset = pi, turn.text = half;
            return true;
        }
        if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(transform)) {
            double mirror = 0.0;
            CEString text;
            if (!direction_of(reflection->m_mirror, mirror, text, turn.moves, depth + 1)) return false;
            turn.sign = -1.0;
            turn.offset = 2.0 * mirror;
            turn.text = CEString(L"2*(") + text + CEString(L")");
            return true;
        }
        return dynamic_cast<CFConstructTranslationTransform*>(transform) != nullptr;
    };
    direction_of = [&](CEString const& name, double& angle, CEString& text, bool& moves, int depth) {
        if (depth > 8 || !IsStraightKind(GeneratesType(name))) return false;
        if (fixed_direction(name, angle)) {
            text = in_unit(angle);
            return true;
        }
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            if (!live(e) || LoneLineOf(e)) continue;
            if (auto* slope = dynamic_cast<CFConstrainSlope*>(e); slope && slope->m_line == name) {
                double value = 0.0;
                if (!number_of(slope->m_value, value, moves)) continue;
                angle = std::atan(value);
                text = CEString(L"arctan(") + slope->m_value + CEString(L")");
                return true;
            }
            if (auto* direction = dynamic_cast<CFConstrainDirection*>(e); direction && direction->m_line == name) {
                if (!angle_of(direction->m_value, angle, moves)) continue;
                text = CEString(L"(") + direction->m_value + CEString(L")");
                return true;
            }
        }
        CEString source, map;
        bool reversed = false;
        Turn turn;
        if (!source_of(name, source, map, reversed) || !turn_of(map, turn, depth) ||
            !direction_of(source, angle, text, moves, depth + 1))
            return false;
        moves = moves || turn.moves;
        angle = turn.sign * angle + turn.offset;
        if (turn.sign < 0.0) text = turn.text + CEString(L"-(") + text + CEString(L")");
        else if (!turn.text.empty()) text = CEString(L"(") + text + CEString(L")+") + turn.text;
        return true;
    };
    // The source a straight image comes from through one map or a chain of them, to the first
    // that is no image, with how each step carries directions (a reversed step as a half turn
    // more). One reflection in a mirror of no direction the program gives may be among them:
    // its step and mirror, where the direction is to be met by turning the mirror.
    auto chain_of = [&](CEString const& line, CEString& source, std::vector<Turn>& turns, int& free_step,
                        CEString& free_mirror) {
        turns.clear();
        free_step = -1;
        free_mirror = CEString();
        CEString at = line;
        for (int depth = 0; depth < 8; ++depth) {
            CEString next, map;
            bool reversed = false;
            Turn turn;
            if (!source_of(at, next, map, reversed)) break;
            if (!turn_of(map, turn, 0)) {
                auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(ConstructionFor(map));
                if (free_step >= 0 || !reflection || !IsStraightKind(GeneratesType(reflection->m_mirror))) return false;
                free_step = static_cast<int>(turns.size());
                free_mirror = reflection->m_mirror;
                turn = Turn();
                turn.sign = -1.0;
            }
            turn.reversed = reversed;
            turns.push_back(turn);
            at = next;
        }
        source = at;
        return !turns.empty() && source != line;
    };
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        const bool was_refused = std::find(refused.begin(), refused.end(), element) != refused.end();
        if ((element->IsDisabled() && !was_refused) || !element->ProgramName().empty() || LoneLineOf(element)) continue;
        auto* slope = dynamic_cast<CFConstrainSlope*>(element);
        auto* direction = dynamic_cast<CFConstrainDirection*>(element);
        auto* parallel = dynamic_cast<CFConstrainParallel*>(element);
        auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element);
        auto* lines_angle = dynamic_cast<CFConstrainAngleBetweenLines*>(element);
        if (!slope && !direction && !parallel && !perpendicular && !lines_angle) continue;
        // A line parallel or perpendicular to one of fixed direction has that direction up to a
        // half turn, as a slope gives it; an angle in a quadrant keeps the sense of both lines.
        const bool sense_free = !direction && !lines_angle;
        CEString line, other;
        if (slope) line = slope->m_line;
        else if (direction) line = direction->m_line;
        else if (parallel) line = parallel->m_first, other = parallel->m_second;
        else if (perpendicular) line = perpendicular->m_first, other = perpendicular->m_second;
        else line = lines_angle->m_first, other = lines_angle->m_second;
        // An angle of lines: the second's direction less the first's, one of the two the angle
        // allows (its quadrant turning one of them round asks the supplement).
        double turned = 0.0, asked_angle = 0.0;
        CEString turned_text;
        bool turn_moves = false;
        if (lines_angle) {
            if (!angle_of(lines_angle->m_value, turned, turn_moves)) continue;
            asked_angle = turned;
            const bool apart = lines_angle->m_quadrant == 1 || lines_angle->m_quadrant == 2;
            turned = apart ? turned : pi - turned;
            turned_text = apart ? CEString(L"(") + lines_angle->m_value + CEString(L")")
                                : half + CEString(L"-(") + lines_angle->m_value + CEString(L")");
        }
        CEString source, free_mirror;
        std::vector<Turn> turns;
        int free_step = -1;
        bool moves = false;
        double given = 0.0;
        // The image's direction, in radians (a slope's up to a half turn), and as the program's
        // own text in its angle unit, so that the closed forms keep the values it wrote.
        CEString text;
        if (!other.empty()) {
            bool paired =
                chain_of(line, source, turns, free_step, free_mirror) && direction_of(other, given, text, moves, 0);
            if (!paired) {
                std::swap(line, other);
                moves = false;
                paired =
                    chain_of(line, source, turns, free_step, free_mirror) && direction_of(other, given, text, moves, 0);
            }
            if (!paired) {
                // Two images of lines the figure leaves free in direction: where the maps carry
                // directions alike, the sources stand at the angle the maps' turns leave between
                // the images, which for a parallel or a perpendicular pair is one of these again.
                std::swap(line, other);
                CEString second, second_mirror;
                std::vector<Turn> second_turns;
                int second_free = -1;
                if (!chain_of(line, source, turns, free_step, free_mirror) ||
                    !chain_of(other, second, second_turns, second_free, second_mirror) || source == second ||
                    free_step >= 0 || second_free >= 0)
                    continue;
                // Each chain as one map, from its source outwards.
                auto composed = [pi](std::vector<Turn> const& chain) {
                    Turn whole;
                    for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
                        whole.sign *= t->sign;
                        whole.offset = t->sign * (whole.offset + (t->reversed ? pi : 0.0)) + t->offset;
                        whole.moves = whole.moves || t->moves;
                        whole.text += t->text + CEString(L";");
                    }
                    return whole;
                };
                const Turn a = composed(turns), b = composed(second_turns);
                // A slider that moves the maps moves the angle between the sources but where the
                // two chains turn by one text.
                if (a.sign != b.sign || ((a.moves || b.moves) && a.text != b.text) || turn_moves) continue;
                // The second source's direction less the first's, up to a half turn (in its sense
                // for an angle).
                const double between =
                    std::remainder(a.sign * ((perpendicular ? pi / 2.0 : turned) - (b.offset - a.offset)),
                                   lines_angle ? 2.0 * pi : pi);
                ImageDirectionLine stand;
                stand.line = element;
                stand.given = asked_angle;
                if (lines_angle && (a.moves || b.moves)) continue;
                if (lines_angle)
                    stand.stand_in =
                        std::make_shared<CFConstrainAngleBetweenLines>(source, second, in_unit(std::fabs(between)), 1);
                else if (std::fabs(between) < 1e-9)
                    stand.stand_in = std::make_shared<CFConstrainParallel>(source, second);
                else if (std::fabs(std::fabs(between) - pi / 2.0) < 1e-9)
                    stand.stand_in = std::make_shared<CFConstrainPerpendicular>(source, second);
                else if (a.moves || b.moves) continue;
                else
                    stand.stand_in =
                        std::make_shared<CFConstrainAngleBetweenLines>(source, second, in_unit(std::fabs(between)), 1);
                stand.stand_in->Stamp(element->GetLine(), element->GetCommand());
                found.push_back(std::move(stand));
                continue;
            }
            if (perpendicular) {
                given += pi / 2.0;
                text = CEString(L"(") + text + CEString(L")+") + half + CEString(L"/2");
            } else if (lines_angle) {
                // The image stands turned from the other line, forwards where it is the second.
                const bool second_is_image = line == lines_angle->m_second;
                given += second_is_image ? turned : -turned;
                text = CEString(L"(") + text + CEString(second_is_image ? L")+" : L")-") + turned_text;
                moves = moves || turn_moves;
            }
            // Where the other line's direction is numbers alone, its number.
            if (!moves) text = in_unit(given);
        } else if (!chain_of(line, source, turns, free_step, free_mirror)) {
            continue;
        } else if (slope) {
            if (!number_of(slope->m_value, given, moves)) continue;
            given = std::atan(given);
            text = CEString(L"arctan(") + slope->m_value + CEString(L")");
        } else if (!angle_of(direction->m_value, given, moves)) {
            continue;
        } else {
            text = CEString(L"(") + direction->m_value + CEString(L")");
        }
        // The source's direction: each map taken back in turn, from the image's own to the
        // source's (to the free mirror's image, where there is one).
        double wanted = given;
        const std::size_t taken_back = free_step >= 0 ? static_cast<std::size_t>(free_step) : turns.size();
        for (std::size_t k = 0; k < taken_back; ++k) {
            Turn const& turn = turns[k];
            if (turn.sign < 0.0) {
                wanted = turn.offset - wanted;
                text = turn.text + CEString(L"-(") + text + CEString(L")");
            } else {
                wanted -= turn.offset;
                if (turn.text == half) text += CEString(L"+") + half;
                else if (!turn.text.empty()) text += CEString(L"-") + turn.text;
            }
            if (turn.reversed) {
                wanted += pi;
                text += CEString(L"+") + half;
            }
        }
        ImageDirectionLine stand;
        stand.line = element;
        stand.given = slope ? std::tan(given) : lines_angle ? asked_angle : given;
        if (free_step >= 0) {
            // The free mirror's source direction: the source's carried out through the maps
            // before it. The reflection takes d onto 2m - d, so the mirror stands halfway between
            // what it takes and what it gives, up to a half turn.
            double carried = 0.0;
            CEString from;
            bool source_moves = false;
            if (!direction_of(source, carried, from, source_moves, 0)) continue;
            for (std::size_t k = turns.size(); k-- > taken_back;) {
                Turn const& turn = turns[k];
                if (turn.reversed) {
                    carried += pi;
                    from = CEString(L"(") + from + CEString(L")+") + half;
                }
                if (k == taken_back) break;
                carried = turn.sign * carried + turn.offset;
                if (turn.sign < 0.0) from = turn.text + CEString(L"-(") + from + CEString(L")");
                else if (!turn.text.empty()) from = CEString(L"(") + from + CEString(L")+") + turn.text;
            }
            const double mirror = (wanted + carried) / 2.0;
            const CEString halfway = CEString(L"((") + text + CEString(L")+(") + from + CEString(L"))/2");
            if (std::fabs(std::cos(mirror)) > 1e-9)
                stand.stand_in =
                    std::make_shared<CFConstrainSlope>(free_mirror, CEString(L"tan(") + halfway + CEString(L")"));
            else stand.stand_in = std::make_shared<CFConstrainDirection>(free_mirror, halfway);
            stand.stand_in->Stamp(element->GetLine(), element->GetCommand());
            found.push_back(std::move(stand));
            continue;
        }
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
    else if (auto* angle = dynamic_cast<CFConstrainAngleBetweenLines*>(image.line))
        angle->m_along_sources = image.given;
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
