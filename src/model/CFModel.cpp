#include "model/CFModel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algebra/SCVariableInformation.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFConstructionMechanical.h"
#include "model/CFConstructionTransform.h"
#include "model/FunctionFitter.h"
#include "model/ModelFitter.h"
#include "model/PageRelations.h"
#include "numeric/random_number_generator.h"
#include "symgeometry/SymCurveState.h"
#include "symgeometry/SymGParametricCurve.h"

CEString theImageName;
CFModel* theModel = nullptr;

CFModel::CFModel(double scale, double separation, double quarterSeparation, double halfSeparation, double spare1,
                 double spare2, int timeBudget)
    : m_default_styles(CreateDefaultStyleMap()),
      m_time_budget(timeBudget),
      m_scale(scale),
      m_model_size(scale),
      m_model_centre(0.0, 0.0),
      m_preferred_separation(separation),
      m_quarter_separation(quarterSeparation),
      m_spare1(spare1),
      m_half_separation(halfSeparation),
      m_pair_weight(10.0),
      m_spare2(spare2) {
    // The engine fits sketches through the model's fitter; it cannot include it.
    InstallFunctionFitter();
}

CFModel::~CFModel() {
    // The index holds raw pointers into the list; drop it before the list deletes.
    m_order.clear();
    m_by_name.clear();
    m_other_names.clear();
    m_distances_by_end.clear();
}

// ---- adding and the error policy ----

void CFModel::AddConstruction(CFConstruction* element) {
    if (!element) return;
    if (!m_current_errors.empty()) {
        delete element;
        return;
    }
    m_constructions.add(element);
    m_order.push_back(element);
    IndexElement(element, m_order.size() - 1);
    if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
        m_distances_by_end[distance->m_first].push_back(distance);
        if (distance->m_second != distance->m_first) m_distances_by_end[distance->m_second].push_back(distance);
    }
}

void CFModel::AddLocationConstraint(CFLocationConstraint* constraint) {
    if (!constraint) return;
    if (!m_current_errors.empty()) {
        delete constraint;
        return;
    }
    m_location_constraints.add(constraint);
}

void CFModel::AddInput(const CEString& name) {
    if (m_current_errors.empty()) m_inputs.push_back(name);
}

void CFModel::AddOutput(const CEString& name) {
    if (m_current_errors.empty()) m_outputs.push_back(name);
}

void CFModel::AddError(CFErrorBase* error) {
    std::unique_ptr<CFErrorBase> owned(error);
    if (!owned) return;
    const CEString message = owned->Message();
    for (const auto& pending : m_current_errors) {
        if (pending->Message() == message) return;
    }
    m_current_errors.push_back(std::move(owned));
}

std::vector<const CFErrorWithContext*> CFModel::ReportedErrors() const {
    std::vector<const CFErrorWithContext*> ordered;
    ordered.reserve(m_errors.size());
    for (const auto& entry : m_errors) ordered.push_back(entry.get());
    // Diagnostics reach the list from the line loop and from the passes after the solve, each
    // pass in its own order; one constraint of a line may be met by several passes.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CFErrorWithContext* a, const CFErrorWithContext* b) { return a->line < b->line; });
    std::vector<const CFErrorWithContext*> reported;
    reported.reserve(ordered.size());
    std::set<std::pair<std::int32_t, CEString>> said;
    for (const CFErrorWithContext* entry : ordered)
        if (said.emplace(entry->line, entry->error->Message()).second) reported.push_back(entry);
    return reported;
}

void CFModel::AddLineError(std::unique_ptr<CFErrorBase> error, std::int32_t line, const CEString& command) {
    if (error) m_errors.push_back(std::make_unique<CFErrorWithContext>(std::move(error), line, command));
}

// ---- the lookup index ----

void CFModel::IndexElement(CFConstruction* element, std::size_t position) {
    const auto [it, fresh] = m_by_name.try_emplace(element->NameField(), Positions{position, {}});
    if (!fresh) it->second.rest.push_back(position);
    if (element->AnswersForOtherNames()) m_other_names.push_back(position);
    element->ListIn(this, position);
}

void CFModel::OnNameChanged(CFConstruction* element, const CEString& before) {
    const std::size_t position = element->IndexPosition();
    if (position >= m_order.size() || m_order[position] != element) return;
    // Each entry's positions ascend, the first one apart.
    if (const auto was = m_by_name.find(before); was != m_by_name.end()) {
        Positions& entry = was->second;
        if (entry.first == position) {
            if (entry.rest.empty()) {
                m_by_name.erase(was);
            } else {
                entry.first = entry.rest.front();
                entry.rest.erase(entry.rest.begin());
            }
        } else {
            const auto at = std::lower_bound(entry.rest.begin(), entry.rest.end(), position);
            if (at != entry.rest.end() && *at == position) entry.rest.erase(at);
        }
    }
    const auto [it, fresh] = m_by_name.try_emplace(element->NameField(), Positions{position, {}});
    if (fresh) return;
    Positions& entry = it->second;
    if (position < entry.first) {
        entry.rest.insert(entry.rest.begin(), entry.first);
        entry.first = position;
    } else {
        entry.rest.insert(std::lower_bound(entry.rest.begin(), entry.rest.end(), position), position);
    }
}

template <class Test>
CFConstruction* CFModel::FirstAnswering(const CEString& name, Test test) {
    const auto it = m_by_name.find(name);
    const Positions* positions = it == m_by_name.end() ? nullptr : &it->second;
    const std::size_t count = positions ? 1 + positions->rest.size() : 0;
    auto named = [&](std::size_t k) { return k == 0 ? positions->first : positions->rest[k - 1]; };
    // Both lists ascend: merge them so that command order decides.
    std::size_t i = 0, j = 0;
    while (i < count || j < m_other_names.size()) {
        std::size_t position;
        if (j >= m_other_names.size() || (i < count && named(i) <= m_other_names[j])) {
            position = named(i++);
            if (j < m_other_names.size() && m_other_names[j] == position) ++j;
        } else {
            position = m_other_names[j++];
        }
        CFConstruction* element = m_order[position];
        if (test(element)) return element;
    }
    return nullptr;
}

bool CFModel::HaveObject(const CEString& name) { return ConstructionFor(name) != nullptr; }

CFConstruction* CFModel::ConstructionFor(const CEString& name) {
    return FirstAnswering(name, [&](CFConstruction* e) { return e->DefinesObject(name); });
}

geometry_type CFModel::GeneratesTypeBesideLineConstraints(const CEString& name) {
    const CEString n = CanonicalSegmentName(name);
    geometry_type type = 0;
    FirstAnswering(n, [&](CFConstruction* e) {
        if (e->GetLine() == -1 && e->isConstraint()) return false;
        type = e->GeneratesType(n);
        return type != 0;
    });
    return type;
}

geometry_type CFModel::GeneratesType(const CEString& name) {
    const CEString n = CanonicalSegmentName(name);
    geometry_type type = 0;
    FirstAnswering(n, [&](CFConstruction* e) {
        type = e->GeneratesType(n);
        return type != 0;
    });
    return type;
}

bool CFModel::GeneratesPoint(const CEString& name) { return GeneratesType(name) == 7; }
bool CFModel::GeneratesLine(const CEString& name) { return GeneratesType(name) == 8; }

bool CFModel::GeneratesSegment(const CEString& name, CEString& end1, CEString& end2) {
    const CEString n = CanonicalSegmentName(name);
    return FirstAnswering(n, [&](CFConstruction* e) { return e->GeneratesSegment(n, end1, end2); }) != nullptr;
}

bool CFModel::GeneratesVector(const CEString& name, CEString& from, CEString& to) {
    return FirstAnswering(name, [&](CFConstruction* e) { return e->GeneratesVector(name, from, to); }) != nullptr;
}

bool CFModel::GeneratesCircle(const CEString& name, CEString& a, CEString& b) {
    return FirstAnswering(name, [&](CFConstruction* e) { return e->GeneratesCircle(name, a, b); }) != nullptr;
}

bool CFModel::GeneratesCentralConic(const CEString& name, CEString& a, CEString& b, CEString& c, conic_type& type) {
    return FirstAnswering(name, [&](CFConstruction* e) { return e->GeneratesCentralConic(name, a, b, c, type); }) !=
           nullptr;
}

bool CFModel::GeneratesParabola(const CEString& name, CEString& a, CEString& b) {
    return FirstAnswering(name, [&](CFConstruction* e) { return e->GeneratesParabola(name, a, b); }) != nullptr;
}

bool CFModel::IsTransformImage(const CEString& name) {
    return FirstAnswering(name, [&name](CFConstruction* element) {
               return element->NameField() == name && dynamic_cast<CFConstrainTransformImage*>(element);
           }) != nullptr;
}

CFConstrainTransformImage* CFModel::MadeImage(const CEString& name) {
    return dynamic_cast<CFConstrainTransformImage*>(FirstAnswering(name, [&name](CFConstruction* element) {
        return !element->IsDisabled() && element->NameField() == name &&
               dynamic_cast<CFConstrainTransformImage*>(element);
    }));
}

bool CFModel::IsVisibleAndExists(const CEString& name) {
    const CEString n = CanonicalSegmentName(name);
    CFConstruction* element = ConstructionFor(n);
    return element && element->Visible(n) && !element->IsDisabled();
}

bool CFModel::SetCoordinatesFixed(const CEString& name) {
    CFConstruction* element = ConstructionFor(name);
    if (!element) return false;
    element->SetCoordinatesFixed(true);
    return true;
}

bool CFModel::SetFixedLocation(const CEString& name, double x, double y) {
    CFConstruction* element = ConstructionFor(name);
    if (!element) return false;
    element->SetFixedLocation(x, y);
    return true;
}

bool CFModel::SetFixedLine(const CEString& name, double a, double b, double c) {
    auto* line = dynamic_cast<CFConstructLine*>(ConstructionFor(name));
    const double norm = std::hypot(a, b);
    if (!line || !(norm > 0.0) || !std::isfinite(norm) || !std::isfinite(c)) return false;
    line->SetFixedLine(a, b, c);
    return true;
}

// ---- the end of one input line ----

void CFModel::UpdateNewConstructions(int line, const CEString& text, const CEString& name) {
    UpdateNewConstructions(line, text, CFStyle(), name);
}

void CFModel::UpdateNewConstructions(int line, const CEString& text, const CFStyle& style, const CEString& name) {
    // The line's own new constraints carry the name they were given, so they do not collide
    // with it; every other object, of this line or an earlier one, does.
    bool duplicate = false;
    if (!name.empty() && GeneratesTypeBesideLineConstraints(name) != 0) {
        m_current_errors.push_back(std::make_unique<DuplicateNameError>(name));
        duplicate = true;
    }
    // New elements sit at the end of the list: walk back to the last stamped one.
    std::size_t first = m_order.size();
    while (first > 0 && m_order[first - 1]->GetLine() == -1) --first;
    const auto shared_text = std::make_shared<const CEString>(text);
    for (std::size_t i = first; i < m_order.size(); ++i) {
        CFConstruction* element = m_order[i];
        element->Stamp(line, shared_text);
        element->ApplyOver(CEString(L"all"), style);
        if (!name.empty() && !duplicate) {
            element->SetProgramName(name);
            element->SetConstraintName(name);
        }
    }
    m_location_constraints.Stamp(line, shared_text);
    for (auto& pending : m_current_errors)
        m_errors.push_back(std::make_unique<CFErrorWithContext>(std::move(pending), line, text));
    m_current_errors.clear();
}

// ---- insertion into the engine ----

namespace {

// Equal lengths and incidences: constraints the plan can take in any order without fixing
// where a figure lies, so that taken first they may leave a measure given later nowhere to go.
bool IsRelation(CFConstruction* element) {
    return dynamic_cast<CFConstrainCongruent*>(element) || dynamic_cast<CFConstrainIncident*>(element);
}

// A relation the engine may hold and meet numerically where the plan cannot take it: besides the
// relations, a line touching a conic with no contact named, whose contact the line and conic give.
bool IsHoldable(CFConstruction* element) {
    if (IsRelation(element)) return true;
    auto* tangent = dynamic_cast<CFConstrainTangent*>(element);
    return tangent && tangent->m_contact.empty();
}

// A place given to an image goes in after the line that makes it the image: taken first, the
// place fixes a point the map must then carry its source onto, which no step makes, while after
// it the place is held and met by what the map leaves free (a variable angle or factor, a free
// centre, vector or mirror).
void OrderImagePlacesAfterTheirImages(std::vector<CFConstruction*>& order) {
    for (std::size_t i = 0; i < order.size();) {
        auto* at = dynamic_cast<CFConstrainCoordinates*>(order[i]);
        std::size_t image = i;
        for (std::size_t j = i + 1; at && j < order.size(); ++j)
            if (dynamic_cast<CFConstrainTransformImage*>(order[j]) && !order[j]->IsDisabled() &&
                order[j]->NameField() == at->m_point)
                image = j;
        if (image == i) {
            ++i;
            continue;
        }
        // The element that follows it now stands at i.
        std::rotate(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(i) + 1,
                    order.begin() + std::ptrdiff_t(image) + 1);
    }
}

} // namespace

std::vector<CFConstruction*> CFModel::InsertionOrder() const {
    std::vector<CFConstruction*> order;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) order.push_back(element);
    OrderCurveTangentsAfterTheirLines(order);
    if (m_relations_last)
        std::stable_partition(order.begin(), order.end(), [](CFConstruction* e) { return !IsRelation(e); });
    // A coordinate read as a free variable beside a given one puts its point on the given
    // coordinate's line after the rest has built the point, so that whatever of the rest is
    // still free is what meets it.
    std::stable_partition(order.begin(), order.end(), [this](CFConstruction* e) {
        LoneVariableLine const* lone = LoneLineOf(e);
        return !lone || lone->coordinate < 0 || lone->coordinate > 1;
    });
    // A direction or a slope of a line that an equation fixes follows that equation, whatever
    // line comes first: along the line it only says which way the line runs. So does a tangency
    // of a line or a circle that an equation fixes, and one with no contact named of a line that
    // its slope, its direction or points the program places put where it is (a tangency of two
    // circles keeps its place): taken first, the
    // plan builds the line as a tangent, and those lines then find the figure overconstrained;
    // taken after, a tangency of two fixed objects is held and met as they stand.
    std::set<CEString> given, lines;
    for (CFConstruction* e : order) {
        if (auto* at = dynamic_cast<CFConstrainCoordinates*>(e); at && !e->IsDisabled()) given.insert(at->m_point);
        if (dynamic_cast<CFConstructLine*>(e) && !e->IsDisabled()) lines.insert(e->NameField());
    }
    auto placed = [&given](CEString const& point) { return given.contains(point); };
    // The objects some line may put a tangency, direction or slope after: an equation's, and for
    // a held tangency also a direction's, a slope's or a placed point's. Only a line about one of
    // them looks for its last such line.
    std::set<CEString> equated, turned;
    for (CFConstruction* e : order) {
        if (auto* equation = dynamic_cast<CFConstrainEquation*>(e)) equated.insert(equation->m_object);
        else if (auto* direction = dynamic_cast<CFConstrainDirection*>(e)) turned.insert(direction->m_line);
        else if (auto* slope = dynamic_cast<CFConstrainSlope*>(e)) turned.insert(slope->m_line);
        else if (auto* incident = dynamic_cast<CFConstrainIncident*>(e)) {
            if (placed(incident->m_second)) turned.insert(incident->m_first);
            if (placed(incident->m_first)) turned.insert(incident->m_second);
        }
    }
    for (std::size_t i = 0; i < order.size();) {
        const CEString* line = nullptr;
        const CEString* other = nullptr;
        bool held_line = false;
        if (auto* direction = dynamic_cast<CFConstrainDirection*>(order[i])) line = &direction->m_line;
        else if (auto* slope = dynamic_cast<CFConstrainSlope*>(order[i])) line = &slope->m_line;
        else if (auto* tangent = dynamic_cast<CFConstrainTangent*>(order[i])) {
            line = &tangent->m_first, other = &tangent->m_second;
            held_line =
                tangent->m_contact.empty() && (lines.contains(tangent->m_first) || lines.contains(tangent->m_second));
        }
        auto pinned = [&](std::set<CEString> const& by) {
            return by.contains(*line) || (other && by.contains(*other));
        };
        if (line && !pinned(equated) && !(held_line && pinned(turned))) line = nullptr;
        std::size_t last = i;
        for (std::size_t j = i + 1; line && j < order.size(); ++j) {
            auto* equation = dynamic_cast<CFConstrainEquation*>(order[j]);
            if (equation && (equation->m_object == *line || (other && equation->m_object == *other))) last = j;
            if (!held_line) continue;
            auto* direction = dynamic_cast<CFConstrainDirection*>(order[j]);
            auto* slope = dynamic_cast<CFConstrainSlope*>(order[j]);
            auto* incident = dynamic_cast<CFConstrainIncident*>(order[j]);
            auto on = [&](CEString const& object) { return object == *line || object == *other; };
            if ((direction && on(direction->m_line)) || (slope && on(slope->m_line)) ||
                (incident && ((on(incident->m_first) && placed(incident->m_second)) ||
                              (on(incident->m_second) && placed(incident->m_first)))))
                last = j;
        }
        if (last == i) {
            ++i;
            continue;
        }
        // The element that follows it now stands at i.
        CFConstruction* moved = order[i];
        order.erase(order.begin() + std::ptrdiff_t(i));
        order.insert(order.begin() + std::ptrdiff_t(last), moved);
    }
    OrderSharedEqualitiesAfterTheirCircles(order);
    OrderTangentsAfterTheirContacts(order, m_tangents_after_lines);
    OrderImagePlacesAfterTheirImages(order);
    return order;
}

CEString CFModel::CentreOfDistanceEnd(CEString const& name) {
    if (auto* circle = dynamic_cast<CFConstructCircle*>(ConstructionFor(name)); circle && !circle->IsDisabled())
        return circle->m_centre.empty() ? CEString() : circle->m_centre;
    return name;
}

bool CFModel::SharesCentreWithAnotherDistance(CFConstruction* element) {
    auto* distance = dynamic_cast<CFConstrainDistance*>(element);
    if (!distance) return false;
    auto is_circle = [this](CEString const& name) {
        return dynamic_cast<CFConstructCircle*>(ConstructionFor(name)) != nullptr;
    };
    const std::pair<CEString const*, CEString const*> ends[] = {{&distance->m_first, &distance->m_second},
                                                                {&distance->m_second, &distance->m_first}};
    // One point measured from both, the far ends about one centre, at least one a circle.
    for (auto const& [point_at, far_at] : ends) {
        CEString const& point = *point_at;
        CEString const& far = *far_at;
        const auto from_point = m_distances_by_end.find(point);
        if (from_point == m_distances_by_end.end() || is_circle(point)) continue;
        for (CFConstrainDistance* other : from_point->second) {
            if (other == distance || other->IsDisabled()) continue;
            const CEString* other_far = other->m_first == point    ? &other->m_second
                                        : other->m_second == point ? &other->m_first
                                                                   : nullptr;
            if (!other_far || (!is_circle(far) && !is_circle(*other_far))) continue;
            const CEString centre = CentreOfDistanceEnd(far);
            if (!centre.empty() && centre != point && centre == CentreOfDistanceEnd(*other_far)) return true;
        }
    }
    return false;
}

bool CFModel::InsertOrHold(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, bool check,
                           std::int32_t phase) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (engine) engine->ConstraintEngine().forget_last_refused();
    // A distance that another from about the same centre may already give is tried first: the
    // plan refuses the second of the two, which the figure meets where the first is on its branch.
    auto* distance = dynamic_cast<CFConstrainDistance*>(element);
    const bool shared_centre = SharesCentreWithAnotherDistance(element);
    // So is a distance where a free variable that several lines read may place its ends (two
    // points at one share of the way along two segments): the figure meets it by moving the
    // variable.
    // And a distance from an image: the free points or variables its transformation reads (a
    // centre, the ends of a vector) may place it, which no step constructs them from.
    const bool shared_variable = distance && check &&
                                 (!SharedFreeVariables(nbi, distance->m_value).empty() ||
                                  IsTransformImage(distance->m_first) || IsTransformImage(distance->m_second));
    const bool tried = !check || !(shared_centre || shared_variable) ||
                       nbi.OkToAddDistanceOf(distance->m_first, distance->m_second, distance->m_value);
    if (HoldImagePlace(nbi, element, check)) return true;
    // An angle of images the plan takes but the figure cannot meet by its steps is held.
    // So is a line asked of a triangle about a tritangent circle, where the figure does not plan
    // with such lines in the plan.
    const bool held_ask = (m_hold_image_angles && IsImageAngle(element)) ||
                          (m_hold_triangle_asks && AsksOfTritangentTriangle(element)) ||
                          (m_hold_image_point_angles && AsksOfImagePoint(element));
    if (check && engine && held_ask && element->AddToModelPhase(nbi, phase)) {
        SharedFreeVariables(nbi);
        if (SCGObject taken = engine->LookupObject(ConstraintObjectName(element)))
            if (SCGObject held = engine->ConstraintEngine().hold_instead(taken))
                m_held_constraints.emplace_back(element, held);
        return true;
    }
    if (tried && (!check || element->preemptiveOverconstrainCheck(nbi)) && element->AddToModelPhase(nbi, phase))
        return true;
    // Equal lengths and incidences the plan cannot construct may still leave
    // a freedom the figure can give up: the engine holds them and meets them
    // numerically; one it cannot meet is reported after the final solve.
    const bool relation = IsHoldable(element) || (m_hold_image_angles && IsImageAngle(element));
    // The search that meets a held relation moves such variables too.
    if (relation && !shared_variable) SharedFreeVariables(nbi);
    const bool holdable = relation || shared_centre || shared_variable;
    SCGObject held = holdable && engine ? engine->ConstraintEngine().hold_last_refused() : SCGObject();
    if (!held) return false;
    m_held_constraints.emplace_back(element, held);
    return true;
}

bool CFModel::HoldImagePlace(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, bool check) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    auto* at = dynamic_cast<CFConstrainCoordinates*>(element);
    double x = 0.0, y = 0.0;
    if (!engine || !at || !check || !isGivenNumber(at->m_x, x) || !isGivenNumber(at->m_y, y)) return false;
    // The place of an image, which the plan builds from its source and its transformation: where
    // free points or variables place the image (the centre or the angle of a rotation, the ends
    // of a translation's vector, a dilation's factor), the figure moves them to meet the place,
    // as it meets a held distance.
    const std::vector<CFConstruction*> maps = ImageMaps(at->m_point);
    if (maps.empty()) return false;
    // A point no line puts at numbers, and a line no equation fixes, may move.
    auto placed = [this](CEString const& point) {
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
            if (auto* given = dynamic_cast<CFConstrainCoordinates*>(e);
                given && !e->IsDisabled() && given->m_point == point)
                return true;
        return false;
    };
    auto fixed_line = [this](CEString const& line) {
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
            if (auto* equation = dynamic_cast<CFConstrainEquation*>(e);
                equation && !e->IsDisabled() && equation->m_object == line)
                return true;
        return false;
    };
    // The free points of a map down the chain of images: a centre, the ends of a vector or of a
    // mirror, or a free mirror.
    bool free_part = false;
    for (CFConstruction* map : maps) {
        CEString a, b;
        if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(map)) free_part = !placed(rotation->m_centre);
        else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(map))
            free_part = !placed(dilation->m_centre);
        else if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(map))
            free_part = GeneratesVector(translation->m_vector, a, b) && (!placed(a) || !placed(b));
        else if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(map))
            free_part = GeneratesSegment(reflection->m_mirror, a, b) ? !placed(a) || !placed(b)
                                                                     : !fixed_line(reflection->m_mirror);
        if (free_part) break;
    }
    if (SharedFreeVariables(nbi).empty() && !free_part) return false;
    if (nbi.OkToAddCoordinates(at->m_point)) return false;
    CEString place = nbi.AddPoint(x, y);
    if (place.empty()) return false;
    // The engine names the point with a name it has not given yet, which a line still to go in
    // may give an object of its own: the point takes one no line gives.
    for (int k = 0; GeneratesType(place) != 0 && k < 1000; ++k) {
        const CEString other = place + CEString(L"_held") + CEString::FromInt(k);
        if (GeneratesType(other) == 0 && !engine->LookupObject(other) && nbi.SetName(place, other)) place = other;
    }
    bool fixed = false;
    const CEString given =
        nbi.AddCoordinates(place, CEString(L"(") + at->m_x + CEString(L",") + at->m_y + CEString(L")"), fixed);
    engine->ConstraintEngine().forget_last_refused();
    const SCGObject held = fixed && !nbi.OkToAddDistanceOf(at->m_point, place, CEString(L"0"))
                               ? engine->ConstraintEngine().hold_last_refused()
                               : SCGObject();
    if (!held) {
        nbi.RemoveObject(place, NullObjectNotificationCallBack, true);
        return false;
    }
    // The line reads its place from the place's coordinates.
    element->SetConstraintName(given);
    m_held_constraints.emplace_back(element, held);
    return true;
}

std::vector<CFConstruction*> CFModel::ImageMaps(const CEString& point) {
    std::vector<CFConstruction*> maps;
    CEString name = point;
    for (int depth = 0; depth < 8; ++depth) {
        CFConstrainTransformImage* image = MadeImage(name);
        if (!image) break;
        maps.push_back(ConstructionFor(image->m_transformation));
        name = image->m_source;
    }
    return maps;
}

std::vector<CEString> CFModel::SharedFreeVariables(GeometryEngineNameBasedInterface& nbi, CEString const& value) {
    std::vector<CEString> names;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return names;
    // The engine's variables, and those of the value of a line still to go in.
    std::vector<CEString> candidates;
    SCVariableInformation info;
    engine->GetVariableEngine().GetVariableInformation(info);
    for (int i = 0; i < info.Count(); ++i)
        if (!info.Locked(i)) candidates.push_back(info.Variable(i).AsString(15));
    SymScalar read;
    if (!value.empty() && nbi.ParseScalar(value, read) && read.GetRValue()) {
        OrderedSymScalarSet variables;
        read.VarList(&variables);
        SymScalar v;
        while (variables.pop(v)) candidates.push_back(v.AsString(15));
    }
    // The points the maps are made from: a centre, the ends of a vector or of a mirror, and a
    // mirror line. A variable their places or the line's equation read places the maps' images
    // as the maps' own values do.
    std::vector<CEString> map_points;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
        if (e->IsDisabled()) continue;
        CEString a, b;
        if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(e)) map_points.push_back(rotation->m_centre);
        else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(e))
            map_points.push_back(dilation->m_centre);
        else if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(e);
                 translation && GeneratesVector(translation->m_vector, a, b))
            map_points.insert(map_points.end(), {a, b});
        else if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(e)) {
            if (GeneratesSegment(reflection->m_mirror, a, b)) map_points.insert(map_points.end(), {a, b});
            else if (GeneratesType(reflection->m_mirror) == kLineGeometryType)
                map_points.push_back(reflection->m_mirror);
        }
    }
    const auto places_map_point = [&](CFConstruction* e) {
        const auto among = [&](const CEString& name) {
            return std::find(map_points.begin(), map_points.end(), name) != map_points.end();
        };
        if (auto* at = dynamic_cast<CFConstrainCoordinates*>(e)) return among(at->m_point);
        auto* equation = dynamic_cast<CFConstrainEquation*>(e);
        return equation && among(equation->m_object);
    };
    for (CEString const& name : candidates) {
        double given = 0.0;
        if (name.empty() || GivenValueNamed(name, given)) continue;
        const std::wstring word(name.c_str());
        // A parameter that an animation, a locus, a family or an envelope sweeps is no unknown.
        int lines = 0;
        bool transform = false, swept = name == m_animation.variable;
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            if (auto* ranged = dynamic_cast<CFConstructRanged*>(e)) swept = swept || ranged->m_parameter == name;
            if (!dynamic_cast<CFConstructMeasurement*>(e) && NamesWord(e->GetCommand(), word)) {
                ++lines;
                transform = transform || e->isTransform() || places_map_point(e);
            }
        }
        if (swept) continue;
        // A transformation's factor or angle that its line alone reads is fixed by where the
        // figure puts an image, which no step constructs the transformation from.
        if ((lines >= 2 || (lines == 1 && transform)) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    engine->SetHeldVariables(names);
    return names;
}

std::vector<CFConstruction*> CFModel::InsertElements(
    GeometryEngineNameBasedInterface& nbi, std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before) {
    m_held_constraints.clear();
    std::vector<CFConstruction*> refused;
    // A length equal to a radius couples the sizes that the other lines may construct: it goes in
    // after them, held where the plan cannot take it then.
    std::vector<std::pair<CFConstruction*, SharedVariableDistances const*>> after;
    for (CFConstruction* element : InsertionOrder()) {
        if (element->IsDisabled()) continue;
        HoldFixedPlaces(nbi);
        if (ImageDirectionLine const* image = ImageLineOf(element)) {
            // The image's line goes in as its source's.
            if (InsertImageLine(nbi, *image, !m_structure_checked, kWholeModelPhase)) continue;
            DisableConstruction(element);
            refused.push_back(element);
            continue;
        }
        if (LoneVariableLine const* lone = LoneLineOf(element)) {
            if (InsertLoneLine(nbi, *lone)) continue;
            DisableConstruction(element);
            refused.push_back(element);
            continue;
        }
        CFConstruction* reading = SharedReading(element);
        if (std::any_of(m_shared_limits.begin(), m_shared_limits.end(),
                        [reading](auto const& pair) { return pair.equal == reading; })) {
            DisableConstruction(element);
            refused.push_back(element);
            continue;
        }
        if (SharedVariableDistances const* pair = SharedDistanceOf(element)) {
            // The measuring distance goes in as nothing: the variable takes the figure's distance.
            element->SetConstraintName(CEString());
            if (pair->measuring != reading && SharedPairsReadRadius({*pair})) after.emplace_back(element, pair);
            if (pair->measuring == reading || SharedPairsReadRadius({*pair}) ||
                InsertSharedVariableEquality(nbi, *pair))
                continue;
            DisableConstruction(element);
            refused.push_back(element);
            continue;
        }
        const bool was_held = std::any_of(held_before.begin(), held_before.end(),
                                          [element](auto const& held) { return held.first == element; });
        if (InsertOrHold(nbi, element, !m_structure_checked || was_held, kWholeModelPhase)) continue;
        // Disabled at once, so that what is built on it is not inserted either.
        DisableConstruction(element);
        refused.push_back(element);
    }
    for (auto const& [element, pair] : after) {
        if (element->IsDisabled() || pair->measuring->IsDisabled() || InsertSharedVariableEquality(nbi, *pair))
            continue;
        DisableConstruction(element);
        refused.push_back(element);
    }
    return refused;
}

void CFModel::CreateNameBasedModel(GeometryEngineNameBasedInterface& nbi) {
    nbi.SetDegreeMode(m_degrees);
    MarkTangentContacts();
    // The unit first: the places the lines give are at the program's own size.
    TakeFigureUnit();
    TakeLinePlaces();
    MarkGivenMeetings();
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // The engine resets the flag to polar whenever it clears; the program's choice wins.
    if (engine) engine->SymbolicModel().m_polar_arbitrary_points = m_polar_arbitrary_points;
    // The engine's searches for held relations spend the run's budget as the layout's do.
    if (engine) engine->ConstraintEngine().set_budget(&m_layout_budget);
    GiveProgramValues(nbi);
    ExpandPolygonNamesInValues(nbi);
    // A rebuild checks again what was held before: the engine has forgotten it.
    const std::vector<std::pair<CFConstruction*, SCGObject>> held_before = std::move(m_held_constraints);
    // What a second insertion starts from: the same draws and the same elements enabled.
    const ProgramRandomState draws = SaveProgramRandomState();
    std::vector<CFConstruction*> all;
    for (CFConstruction* element : m_constructions) all.push_back(element);
    std::vector<bool> disabled;
    for (CFConstruction* element : all) disabled.push_back(element->IsDisabled());
    const std::size_t reported = m_errors.size();
    auto start_again = [&]() {
        CFModelFitter::ClearEngine(*engine);
        m_errors.resize(reported);
        RestoreProgramRandomState(draws);
        for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetDisabled(disabled[i]);
        if (engine) engine->SymbolicModel().m_polar_arbitrary_points = m_polar_arbitrary_points;
    };
    std::vector<CFConstruction*> refused = InsertElements(nbi, held_before);
    // Two distances that read one free variable may fix it together, and the figure then plans
    // with the second taken as the two being equal: that stands only when the figure does not
    // plan as the lines read (or plans only by holding relations the equality constructs) and
    // plans as a whole so. Only a first insertion without such pairs asks: a rebuild (the fit's,
    // at every evaluation) leaves the pairs as they were found, and the test plans the figure.
    const bool pairs_open = engine && !m_structure_checked && m_shared_distances.empty() && m_shared_limits.empty();
    const bool planned = pairs_open && refused.empty() && engine->ConstraintEngine().plans_as_a_whole();
    const std::size_t held_as_read = m_held_constraints.size();
    // A figure that plans as read may still miss its lines when the variable is an input the
    // placement chooses for them all: then the pairs are tried too.
    bool unmet_as_read = false;
    if (planned && held_as_read == 0 && !FindSharedVariableDistances(nbi).empty()) {
        unmet_as_read = !EveryLineMet(nbi);
        start_again();
        refused = InsertElements(nbi, held_before);
    }
    if (pairs_open && (!planned || held_as_read > 0 || unmet_as_read)) {
        std::vector<SharedVariableDistances> shared = FindSharedVariableDistances(nbi);
        // Read while the figure as read stands: the kinds of the objects each pair measures.
        std::vector<bool> has_step;
        for (SharedVariableDistances const& pair : shared) has_step.push_back(SharedEqualityHasStep(nbi, pair));
        LimitSharedConicMeetings(nbi, shared, has_step);
        m_shared_circles_cut = false;
        if (!shared.empty()) {
            // A radius equal to another length couples the two circles' sizes, which no single
            // step constructs: where the figure as read does not plan, the equality stands when
            // it takes every line, and the solve meets it with the rest.
            const bool solved_apart = !planned && SharedPairsReadRadius(shared);
            auto stands = [&]() {
                start_again();
                m_shared_distances = shared;
                // A pair left out as having no step is no refusal of the rest.
                const std::vector<CFConstruction*> left = InsertElements(nbi, held_before);
                const bool whole =
                    std::all_of(left.begin(), left.end(),
                                [this](CFConstruction* e) {
                                    CFConstruction* reading = SharedReading(e);
                                    return std::any_of(m_shared_limits.begin(), m_shared_limits.end(),
                                                       [reading](auto const& pair) { return pair.equal == reading; });
                                }) &&
                    (engine->ConstraintEngine().plans_as_a_whole() || solved_apart) &&
                    (!planned || unmet_as_read || m_held_constraints.size() < held_as_read);
                start_again();
                return whole;
            };
            // The pairs stand as equal lengths, or else with the points of two distances on their
            // perpendicular bisector.
            auto stands_either_way = [&]() {
                m_shared_bisectors = false;
                if (stands()) return true;
                m_shared_bisectors = true;
                m_shared_bisectors = stands();
                return m_shared_bisectors;
            };
            // Equal lengths plan where the point they share lies on lines and circles; on a
            // conic or another curve the point is where the curve meets the perpendicular
            // bisector of the two far ends.
            // An angle whose step takes another line of the variable than the first (three
            // angles, each beside the next) is tried last: where the pairs with the first fix the
            // variable, the angle goes in as an angle of the known value.
            const std::vector<SharedVariableDistances> all_pairs = shared;
            const std::vector<bool> all_steps = has_step;
            shared.clear();
            has_step.clear();
            for (std::size_t k = 0; k < all_pairs.size(); ++k)
                if (!all_pairs[k].partner) {
                    shared.push_back(all_pairs[k]);
                    has_step.push_back(all_steps[k]);
                }
            const bool partnered = shared.size() < all_pairs.size();
            bool whole = false;
            for (int attempt = shared.empty() ? 1 : 0; attempt < (partnered ? 2 : 1) && !whole; ++attempt) {
                if (attempt == 1) {
                    shared = all_pairs;
                    has_step = all_steps;
                }
                whole = stands_either_way();
            }
            // Two circles that cut each other hold points of the equality on two conics: where
            // the point's other lines miss the one its place tells, they may meet the other.
            if (whole && m_shared_circles_cut) {
                auto runs = [&]() {
                    start_again();
                    m_shared_distances = shared;
                    const bool ran = InsertElements(nbi, held_before).empty() &&
                                     engine->ResolveConstraints(false) == 0 &&
                                     engine->ConstraintEngine().missing_outputs() == 0;
                    start_again();
                    return ran;
                };
                if (!runs()) {
                    m_shared_other_conics = true;
                    m_shared_other_conics = stands() && runs();
                }
            }
            // A later pair may close a loop no step takes (three angles at one vertex that split
            // a given angle in three): the pairs before it may still make the figure, and the
            // later ones are said on their lines.
            // (Lengths have their steps whatever the order: a figure they miss is no loop.)
            const bool every_step = std::all_of(has_step.begin(), has_step.end(), [](bool step) { return step; });
            for (std::size_t n = shared.size() - 1; !whole && !planned && every_step && n > 0 &&
                                                    n + 3 >= shared.size() && SharedKind(shared[n].equal) != 0;
                 --n) {
                const std::vector<SharedVariableDistances> all_pairs = shared;
                m_shared_limits.assign(all_pairs.begin() + std::ptrdiff_t(n), all_pairs.end());
                shared.resize(n);
                whole = stands_either_way();
                if (whole) break;
                m_shared_limits.clear();
                shared = all_pairs;
            }
            if (!whole) {
                m_shared_distances.clear();
                // A pair whose equality no step makes is said on its line, where the figure as
                // read does not plan: the rest is built with the variable free.
                if (!planned)
                    for (std::size_t k = 0; k < shared.size(); ++k)
                        if (!has_step[k]) m_shared_limits.push_back(shared[k]);
                // The pairs that have a step may make the figure without those.
                std::vector<SharedVariableDistances> kept;
                for (std::size_t k = 0; k < shared.size(); ++k)
                    if (has_step[k]) kept.push_back(shared[k]);
                if (!m_shared_limits.empty() && !kept.empty()) {
                    shared = kept;
                    whole = stands_either_way();
                    if (!whole) m_shared_distances.clear();
                }
            }
            refused = InsertElements(nbi, held_before);
        }
    }
    // A second line of a free variable whose equality with the first no step makes (an angle, a
    // slope, a direction) may leave another line refused, or the figure unplanned: where the
    // figure takes every other line without it and plans, it is the line that cannot be met, and
    // it says so. It stays out of every later insertion.
    std::vector<CFConstruction*> limited;
    if (engine && !m_structure_checked &&
        (!refused.empty() || (!engine->ConstraintEngine().plans_as_a_whole() && m_held_constraints.empty()))) {
        const std::vector<CFConstruction*> seconds = SharedQuantitySeconds(nbi);
        const bool blamed = std::any_of(refused.begin(), refused.end(), [&](CFConstruction* e) {
            return std::find(seconds.begin(), seconds.end(), e) != seconds.end();
        });
        if (!seconds.empty() && !blamed) {
            start_again();
            for (CFConstruction* e : seconds) e->SetDisabled(true);
            const bool whole =
                InsertElements(nbi, held_before).empty() && engine->ConstraintEngine().plans_as_a_whole();
            for (std::size_t i = 0; whole && i < all.size(); ++i)
                if (std::find(seconds.begin(), seconds.end(), all[i]) != seconds.end()) disabled[i] = true;
            if (whole) limited = seconds;
            start_again();
            refused = InsertElements(nbi, held_before);
        }
    }
    // Equal lengths or incidences taken before a measure may use up the freedom the measure
    // needs: the engine then refuses the measure, or the whole figure does not plan, although
    // it solves with them after the rest. That order is kept for every later insertion when it
    // takes more of the program; the command order otherwise.
    if (m_relations_last || m_structure_checked || !engine) {
        if (engine) TryInsertingAgain(nbi, held_before, refused, start_again);
        for (CFConstruction* element : limited) OverconstraintError(nbi, element, LineFailure::refused);
        for (CFConstruction* element : refused) OverconstraintError(nbi, element, LineFailure::refused);
        HoldGivenValues(nbi);
        return;
    }
    bool relation_seen = false, measure_after = false;
    for (CFConstruction* element : all) {
        if (element->IsDisabled() && std::find(refused.begin(), refused.end(), element) == refused.end()) continue;
        if (IsRelation(element)) {
            relation_seen = relation_seen || !HeldConstraint(element);
        } else if (relation_seen && element->isConstraint()) {
            measure_after = true;
        }
    }
    if (measure_after && (!refused.empty() || !engine->ConstraintEngine().plans_as_a_whole())) {
        // The other order stands only when it takes every line and its solved figure meets
        // them all: a contradiction the first order refused must not pass into a held
        // relation that the figure then misses, nor be said against another line.
        start_again();
        m_relations_last = true;
        const bool whole = InsertElements(nbi, held_before).empty() && engine->ConstraintEngine().plans_as_a_whole() &&
                           EveryLineMet(nbi);
        // Either order is inserted afresh, so that what follows starts from the figure
        // as inserted, with the draws the run would have made.
        start_again();
        m_relations_last = whole;
        refused = InsertElements(nbi, held_before);
    }
    TryInsertingAgain(nbi, held_before, refused, start_again);
    for (CFConstruction* element : limited) OverconstraintError(nbi, element, LineFailure::refused);
    for (CFConstruction* element : refused) OverconstraintError(nbi, element, LineFailure::refused);
    HoldGivenValues(nbi);
}

bool CFModel::AsksOfTritangentTriangle(CFConstruction* element) {
    // Only these kinds ask anything of a triangle; the rest are told apart before the walk, which
    // would otherwise go over the whole program once for every line of it.
    if (!dynamic_cast<CFConstrainDistance*>(element) && !dynamic_cast<CFConstrainAngle*>(element) &&
        !dynamic_cast<CFConstrainDirection*>(element) && !dynamic_cast<CFConstrainSlope*>(element) &&
        !dynamic_cast<CFConstrainPerpendicular*>(element))
        return false;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* e = walk.next();) {
        auto* tritangent = dynamic_cast<CFConstructTritangentCircle*>(e);
        if (!tritangent || e->IsDisabled()) continue;
        auto corner = [tritangent](CEString const& name) {
            return name == tritangent->m_a || name == tritangent->m_b || name == tritangent->m_c;
        };
        // A side named by its ends, two corners.
        auto side = [&corner](CEString const& name) {
            CEString first, second;
            return CFIsValidSegmentNameFormat(name, first, second) && first != second && corner(first) &&
                   corner(second);
        };
        bool asks = false;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element))
            asks = distance->m_first != distance->m_second && corner(distance->m_first) && corner(distance->m_second);
        else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element))
            asks = corner(angle->m_vertex) && corner(angle->m_first) && corner(angle->m_third) &&
                   angle->m_vertex != angle->m_first && angle->m_vertex != angle->m_third &&
                   angle->m_first != angle->m_third;
        else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) asks = side(direction->m_line);
        else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) asks = side(slope->m_line);
        else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element))
            asks = side(perpendicular->m_first) && side(perpendicular->m_second);
        if (asks) return true;
    }
    return false;
}

bool CFModel::IsImageAngle(CFConstruction* element) {
    CEString first, second;
    if (auto* parallel = dynamic_cast<CFConstrainParallel*>(element))
        first = parallel->m_first, second = parallel->m_second;
    else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element))
        first = perpendicular->m_first, second = perpendicular->m_second;
    else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element))
        first = lines->m_first, second = lines->m_second;
    else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) first = direction->m_line;
    else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) first = slope->m_line;
    else return false;
    // A line's image, or a segment or a vector between images.
    auto image = [this](CEString const& name) {
        CEString a, b;
        if (name.empty()) return false;
        if ((GeneratesSegment(name, a, b) || GeneratesVector(name, a, b)) && IsTransformImage(a) && IsTransformImage(b))
            return true;
        return IsTransformImage(name);
    };
    return image(first) || image(second);
}

bool CFModel::AsksOfImagePoint(CFConstruction* element) {
    std::vector<CEString> sides, points;
    if (auto* parallel = dynamic_cast<CFConstrainParallel*>(element)) sides = {parallel->m_first, parallel->m_second};
    else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element))
        sides = {perpendicular->m_first, perpendicular->m_second};
    else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element))
        sides = {lines->m_first, lines->m_second};
    else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) sides = {direction->m_line};
    else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) sides = {slope->m_line};
    else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element))
        points = {angle->m_first, angle->m_vertex, angle->m_third};
    else return false;
    for (CEString const& side : sides) {
        CEString a, b;
        if (GeneratesSegment(side, a, b) || GeneratesVector(side, a, b)) points.insert(points.end(), {a, b});
    }
    return std::any_of(points.begin(), points.end(),
                       [this](CEString const& point) { return !point.empty() && IsTransformImage(point); });
}

bool CFModel::AsksOfOwnImage(CFConstruction* element) {
    std::vector<CEString> sides;
    if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) sides = {direction->m_line};
    else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) sides = {slope->m_line};
    else if (auto* parallel = dynamic_cast<CFConstrainParallel*>(element))
        sides = {parallel->m_first, parallel->m_second};
    else if (auto* perpendicular = dynamic_cast<CFConstrainPerpendicular*>(element))
        sides = {perpendicular->m_first, perpendicular->m_second};
    else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element))
        sides = {lines->m_first, lines->m_second};
    else return false;
    auto image_of = [this](CEString const& image, CEString const& source) {
        CFConstrainTransformImage* made = image.empty() ? nullptr : MadeImage(image);
        return made && made->m_source == source;
    };
    return std::any_of(sides.begin(), sides.end(), [&](CEString const& side) {
        CEString a, b;
        return (GeneratesSegment(side, a, b) || GeneratesVector(side, a, b)) && (image_of(a, b) || image_of(b, a));
    });
}

namespace {

// Whether a line the predicate picks was taken by the first insertion, or refused by it.
template <class Picks>
bool AnyTakenOrRefused(CFConstructionList& constructions, std::vector<CFConstruction*> const& refused,
                       Picks const& picks) {
    for (CFConstructionList::Walk all(constructions); CFConstruction* e = all.next();)
        if (picks(e) && (!e->IsDisabled() || std::find(refused.begin(), refused.end(), e) != refused.end()))
            return true;
    return false;
}

} // namespace

void CFModel::TryHolding(bool& holds, std::function<bool(CFConstruction*)> const& picks,
                         std::function<bool()> const& worth, GeometryEngineNameBasedInterface& nbi,
                         std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                         std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || holds || m_structure_checked) return;
    // Refused, or taken by a plan whose directions the figure cannot meet.
    if (!AnyTakenOrRefused(m_constructions, refused, picks)) return;
    const bool over = engine->IsOverConstrained();
    if (refused.empty() && !over) return;
    if (worth && !worth()) return;
    InsertAgainHolding(holds, over, nbi, held_before, refused, start_again);
}

void CFModel::TryInsertingAgain(GeometryEngineNameBasedInterface& nbi,
                                std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    TryLoneVariableLines(nbi, held_before, refused, start_again);
    TryImageDirectionLines(nbi, held_before, refused, start_again);
    TryHolding(
        m_hold_image_angles, [this](CFConstruction* e) { return IsImageAngle(e); }, {}, nbi, held_before, refused,
        start_again);
    const auto map_reads_a_variable = [&]() {
        return !SharedFreeVariables(nbi).empty() ||
               AnyTakenOrRefused(m_constructions, refused, [this](CFConstruction* e) { return AsksOfOwnImage(e); });
    };
    TryHolding(
        m_hold_image_point_angles, [this](CFConstruction* e) { return AsksOfImagePoint(e); }, map_reads_a_variable, nbi,
        held_before, refused, start_again);
    TryHeldTriangleAsks(nbi, held_before, refused, start_again);
    TryTangentsAfterTheirLines(nbi, held_before, refused, start_again);
}

void CFModel::TryHeldTriangleAsks(GeometryEngineNameBasedInterface& nbi,
                                  std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                  std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    // Lines asked of the triangle, refused or taken by a plan that does not construct: two where
    // the other lines fix the circle, one where they fix its centre and a corner. Without a
    // tritangent circle there are none, and the engine is not asked again.
    bool any_circle = false;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();)
        if (dynamic_cast<CFConstructTritangentCircle*>(e)) {
            any_circle = true;
            break;
        }
    if (!any_circle) return;
    TryHolding(
        m_hold_triangle_asks, [this](CFConstruction* e) { return AsksOfTritangentTriangle(e); }, {}, nbi, held_before,
        refused, start_again);
}

void CFModel::TryTangentsAfterTheirLines(GeometryEngineNameBasedInterface& nbi,
                                         std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                         std::vector<CFConstruction*>& refused,
                                         std::function<void()> const& start_again) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || m_tangents_after_lines || m_structure_checked) return;
    const std::vector<CFConstruction*> order = InsertionOrder();
    m_tangents_after_lines = true;
    const bool moves = InsertionOrder() != order;
    m_tangents_after_lines = false;
    if (!moves) return;
    // The points on the line, taken after the tangent, are refused, or held beside a plan that
    // has already built the line.
    const bool over = engine->IsOverConstrained();
    if (refused.empty() && !over && (m_held_constraints.empty() || EveryLineMet(nbi))) return;
    const std::vector<CFConstruction*> before = refused;
    start_again();
    m_tangents_after_lines = true;
    std::vector<CFConstruction*> again = InsertElements(nbi, held_before);
    if (RefusesOnlyLinesOf(again, before) && again.size() <= before.size() &&
        (again.size() < before.size() || !engine->IsOverConstrained()) && EveryLineMet(nbi)) {
        refused = again;
        return;
    }
    start_again();
    m_tangents_after_lines = false;
    refused = InsertElements(nbi, held_before);
}

void CFModel::InsertAgainHolding(bool& holds, bool over, GeometryEngineNameBasedInterface& nbi,
                                 std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                 std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const std::vector<CFConstruction*> before = refused;
    start_again();
    holds = true;
    std::vector<CFConstruction*> again = InsertElements(nbi, held_before);
    if (RefusesOnlyLinesOf(again, before) && (again.size() < before.size() || (over && !engine->IsOverConstrained()))) {
        refused = again;
        return;
    }
    start_again();
    holds = false;
    refused = InsertElements(nbi, held_before);
}

SCGObject CFModel::HeldConstraint(CFConstruction* element) const {
    for (auto const& held : m_held_constraints)
        if (held.first == element) return held.second;
    return SCGObject();
}

bool CFModel::InsertedAsStandIn(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, std::int32_t phase) {
    if (LoneVariableLine const* lone = LoneLineOf(element)) {
        if (element->Phase() <= phase) InsertLoneLine(nbi, *lone);
        return true;
    }
    if (ImageDirectionLine const* image = ImageLineOf(element)) {
        InsertImageLine(nbi, *image, false, phase);
        return true;
    }
    return false;
}

void CFModel::CreateNameBasedModelPhase(GeometryEngineNameBasedInterface& nbi, std::int32_t phase, bool hold) {
    nbi.SetDegreeMode(m_degrees);
    MarkTangentContacts();
    if (GeometryEngine* engine = nbi.GetGeometryEngine()) engine->ConstraintEngine().set_budget(&m_layout_budget);
    GiveProgramValues(nbi);
    if (!hold) {
        for (CFConstruction* element : InsertionOrder()) {
            if (element->IsDisabled()) continue;
            if (InsertedAsStandIn(nbi, element, phase)) continue;
            element->AddToModelPhase(nbi, phase);
        }
        HoldGivenValues(nbi);
        return;
    }
    // The engine forgot what it held when it cleared: a relation held by the whole insertion is
    // held again, or it would be neither in the graph nor met.
    const std::vector<std::pair<CFConstruction*, SCGObject>> held_before = std::move(m_held_constraints);
    m_held_constraints.clear();
    std::vector<SharedVariableDistances const*> after;
    for (CFConstruction* element : InsertionOrder()) {
        if (element->IsDisabled()) continue;
        if (InsertedAsStandIn(nbi, element, phase)) continue;
        if (SharedVariableDistances const* pair = SharedDistanceOf(element)) {
            element->SetConstraintName(CEString());
            if (pair->equal != SharedReading(element)) continue;
            if (SharedPairsReadRadius({*pair})) after.push_back(pair);
            else InsertSharedVariableEquality(nbi, *pair);
            continue;
        }
        const bool was_held = std::any_of(held_before.begin(), held_before.end(),
                                          [element](auto const& entry) { return entry.first == element; });
        InsertOrHold(nbi, element, was_held, phase);
    }
    for (SharedVariableDistances const* pair : after) InsertSharedVariableEquality(nbi, *pair);
    HoldGivenValues(nbi);
}

namespace {

constexpr int kVariableNameFormat = 15;

// Each element's variable, enabled elements only when asked. A range starts its parameter at
// its middle, but a value the program gave stays locked at that value, whichever line comes
// first: the range then only bounds it, where the value lies in it.
void UpdateEveryVariable(const CFConstructionList& elements, GeometryEngineNameBasedInterface& nbi, bool enabled_only) {
    std::map<CEString, const CFConstructVariableValue*> given;
    for (CFConstructionList::Walk walk(elements); CFConstruction* element = walk.next();)
        if (auto* value = dynamic_cast<CFConstructVariableValue*>(element))
            if (!(enabled_only && element->IsDisabled())) given.emplace(element->NameField(), value);
    for (CFConstructionList::Walk walk(elements); CFConstruction* element = walk.next();) {
        if (enabled_only && element->IsDisabled()) continue;
        auto* ranged = dynamic_cast<CFConstructRanged*>(element);
        const auto found = ranged ? given.find(ranged->m_parameter) : given.end();
        if (found == given.end()) {
            element->UpdateVariable(nbi);
            continue;
        }
        const CFConstructVariableValue& value = *found->second;
        if (ranged->m_range_given && ranged->m_low <= value.m_value && value.m_value <= ranged->m_high)
            nbi.SetVariableValue(ranged->m_parameter, value.m_value, ranged->m_low, ranged->m_high, true);
    }
}

} // namespace

void CFModel::GiveProgramValues(GeometryEngineNameBasedInterface& nbi) {
    nbi.ForgetGivenVariableValues();
    std::set<CEString> given;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* value = dynamic_cast<CFConstructVariableValue*>(element);
        if (!value || element->IsDisabled() || !given.insert(element->NameField()).second) continue;
        nbi.GiveVariableValue(element->NameField(), value->m_value, value->m_range_given, value->m_low, value->m_high);
    }
    if (m_value_locations_placed) return;
    m_value_locations_placed = true;
    // A point put at constant numbers, or at values given before its line, is placed there as
    // its line is read; one put at value names given later is placed at their numbers before
    // the first insertion. So is a line its coefficients put.
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* equation = dynamic_cast<CFConstrainEquation*>(element); equation && !element->IsDisabled()) {
            double a = 0.0, b = 0.0, c = 0.0;
            if (!ReadLineCoefficients(equation->m_equation, a, b, c, true) &&
                ReadLineCoefficients(equation->m_equation, a, b, c))
                SetFixedLine(equation->m_object, a, b, c);
            continue;
        }
        auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element);
        double x = 0.0, y = 0.0;
        if (!coordinates || element->IsDisabled() ||
            (isGivenNumber(coordinates->m_x, x, true) && isGivenNumber(coordinates->m_y, y, true)))
            continue;
        if (isGivenNumber(coordinates->m_x, x) && isGivenNumber(coordinates->m_y, y))
            SetFixedLocation(coordinates->m_point, x, y);
    }
}

bool CFModel::GivenValueNamed(const CEString& name, double& value) {
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* given = dynamic_cast<CFConstructVariableValue*>(element);
        if (!given || element->IsDisabled() || element->NameField() != name) continue;
        value = given->m_value;
        return true;
    }
    return false;
}

bool CFModel::isGivenNumber(const CEString& text, double& value, bool constants_only) {
    if (isPlainNumber(text, value)) return true;
    if (!m_nbi) return false;
    // A text that does not parse says so where its line is read, not here.
    SymScalar read;
    if (!m_nbi->ParseScalar(text, read)) return false;
    read = m_nbi->InRadians(read);
    if (!read.GetRValue()) return false;
    OrderedSymScalarSet variables;
    read.VarList(&variables);
    std::vector<SymScalar> names;
    std::vector<SCReal> numbers;
    for (int i = 0; i < variables.Count(); ++i) {
        if (constants_only) return false;
        SymScalar const* variable = variables.Item(i);
        if (!variable->GetRValue() || variable->type() != rv_variable) return false;
        double number = 0.0;
        if (!GivenValueNamed(variable->AsString(kVariableNameFormat), number)) return false;
        names.push_back(*variable);
        numbers.push_back(SCReal(number));
    }
    const double v =
        names.empty() ? read.RealValue().AsDouble()
                      : read.EvaluateAtReals(names.data(), numbers.data(), static_cast<int>(names.size())).AsDouble();
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

void CFModel::HoldGivenValues(GeometryEngineNameBasedInterface& nbi) {
    if (m_values_held) UpdateEveryVariable(m_constructions, nbi, true);
}

void CFModel::OverconstraintError(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, LineFailure cause) {
    DisableConstruction(element);
    if (SaySharedEqualityLimit(nbi, element) || SaySharedQuantityLimit(nbi, element)) {
        m_errors.back()->cause = static_cast<std::int32_t>(cause);
        return;
    }
    const CEString equation = element->EquivalentEquation();
    CEString label = element->Label();
    if (label.empty()) label = element->GetCommand();
    m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<ConstraintError>(equation, label),
                                                            element->GetLine(), element->GetCommand()));
    m_errors.back()->cause = static_cast<std::int32_t>(cause);
}

LineFailure CFModel::FailureOfLine(std::int32_t line) const {
    for (auto it = m_errors.rbegin(); it != m_errors.rend(); ++it)
        if ((*it)->line == line && (*it)->cause != 0) return static_cast<LineFailure>((*it)->cause);
    return LineFailure::none;
}

void CFModel::DisableConstruction(CFConstruction* element) {
    if (!element) return;
    // Who refers to which name, among the elements still enabled; a worklist then
    // disables the transitive dependents without recursion, so long chains are safe.
    std::unordered_map<std::wstring, std::vector<CFConstruction*>> referrers;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* e = walk.next()) {
        if (e->IsDisabled() || e == element) continue;
        for (const CEString& ref : e->ReferencedObjects()) {
            // An unnamed constraint, or a side not found yet, names nothing to depend on.
            if (ref.empty()) continue;
            std::vector<CFConstruction*>& list = referrers[ref];
            if (list.empty() || list.back() != e) list.push_back(e);
        }
    }
    std::deque<CFConstruction*> work;
    element->SetDisabled();
    work.push_back(element);
    while (!work.empty()) {
        CFConstruction* current = work.front();
        work.pop_front();
        const auto it = referrers.find(current->Name());
        if (it == referrers.end()) continue;
        for (CFConstruction* dependent : it->second) {
            if (dependent->IsDisabled()) continue;
            dependent->SetDisabled();
            work.push_back(dependent);
        }
    }
}

void CFModel::UpdateModel(GeometryEngineNameBasedInterface& nbi) {
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) element->UpdateModel(nbi);
}

void CFModelVariableCallBack(const wchar_t* name, double value, double lower, double upper, bool locked) {
    if (!theModel) return;
    theModel->OnUpdateVariable(name ? CEString(name) : CEString(), value, lower, upper, locked);
}

void CFModel::UpdateVariables(GeometryEngineNameBasedInterface& nbi) {
    m_variables.clear();
    UpdateEveryVariable(m_constructions, nbi, false);
    theModel = this;
    nbi.NotifyVariables(CFModelVariableCallBack);
    // No pointer to this model may outlive the report.
    theModel = nullptr;
}

void CFModel::OnUpdateVariable(const CEString& name, double value, double lower, double upper, bool locked) {
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) element->OnUpdateVariable(name, value, lower, upper, locked);
    m_variables.push_back(Variable{name, value, lower, upper, locked});
}

void CFModel::SetVariableValues(GeometryEngineNameBasedInterface&) {}

// Defined by the app builder, above this folder.
CEString AppPageWithDrawingExtent(GeometryEngineNameBasedInterface& nbi, int style,
                                  std::vector<double> const& drawing_extent, PageSolveAllowance* allowance,
                                  double simulation_speed, double simulation_frame_step,
                                  std::vector<PageRelation> const& relations, std::vector<CEString> const& measured,
                                  std::vector<CEString> const& fixed_held);

// The page shows what the drawing shows: hidden constructions are hidden there
// too, a function graph keeps its own range, and the view frames at least the
// drawing's extent. The engine and the model are left as they were found.
CEString CFModel::CreateApp(GeometryEngineNameBasedInterface& nbi, std::int32_t style) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // The page's re-solves start from the dragged figures and end near the solved one, not on it,
    // and plan the figure anew, its curves over new variables; the frames of a simulation that
    // frame the page's view are solved again from the recorded motion: the figure and its curves
    // go back as they stood before any of them, so that the writers after the page draw the same
    // numbers whether the page was asked or not.
    std::optional<figure_state> solved;
    std::optional<SymCurveState> curves;
    if (engine) {
        solved.emplace(engine->ConstraintEngine());
        curves.emplace(engine->ConstraintEngine());
    }
    struct Domain {
        SymGAbstractParametricCurve* curve;
        SCReal start, end;
    };
    std::vector<Domain> domains;
    std::vector<std::pair<CFConstructFunction*, std::pair<double, double>>> ranges;
    for (CFConstruction* element : m_constructions) {
        if (element->IsDisabled()) continue;
        if (!element->Style().visible) nbi.SetProperty(element->Name(), CEString(L"visible"), CEString(L"false"));
        auto* function = dynamic_cast<CFConstructFunction*>(element);
        if (!function) continue;
        ranges.push_back({function, {function->m_low, function->m_high}});
        if (!engine || function->m_kind != CEString(L"0") || !function->m_domain_given) continue;
        const SCGObject object = engine->LookupObject(function->Name());
        auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(object.get());
        if (!curve || !(function->m_low < function->m_high)) continue;
        domains.push_back({curve, curve->DomainStart(), curve->DomainEnd()});
        curve->SetDomain(SCReal(function->m_low), SCReal(function->m_high));
    }
    std::vector<double> extent(4, 0.0);
    GetBounds(nbi, extent[0], extent[1], extent[2], extent[3]);
    // A simulated page opens on a view that holds the whole motion the drawing shows.
    if (!m_view_box_set) AddSimulationBounds(nbi, extent[0], extent[1], extent[2], extent[3]);
    // Finding the extent fits the ranges of unranged graphs to it; they go back.
    for (auto const& [function, range] : ranges) {
        function->m_low = range.first;
        function->m_high = range.second;
    }
    bool const finite = std::all_of(extent.begin(), extent.end(), [](double v) { return std::isfinite(v); });
    // The page's re-solves count on the layout's budget, as the searches do.
    const LayoutBudget before = m_layout_budget;
    PageSolveAllowance allowance{&m_layout_budget};
    // The page plays the simulation at the drawing's speed, on the drawing's frame times.
    const bool simulated = m_animation.simulation && m_animation.frameCount > 0;
    const double speed = simulated && m_simulation_speed > 1e-8 ? m_simulation_speed : 1.0;
    const double frame_step = simulated ? (m_animation.end - m_animation.start) / m_animation.frameCount : 0.0;
    // A line the figure holds, met by moving a free variable, is judged on the page as the audit
    // judges it.
    const HeldConstraintOf held = [this](CFConstruction* element) { return HeldConstraint(element).get(); };
    // A free variable the figure moves to meet those lines, where they fix it with the rest of
    // the figure standing, follows the figure: a slider of its own could only be refused.
    std::vector<CEString> fixed_held;
    if (engine && !engine->HeldVariableNames().empty()) {
        std::vector<SymScalar> values;
        if (!CFConstructMeasurement::VariablesTheFigureFixes(nbi, engine->HeldVariableNames(), m_model_size, fixed_held,
                                                             values, true))
            fixed_held.clear();
    }
    CEString page = AppPageWithDrawingExtent(nbi, style, finite ? extent : std::vector<double>(), &allowance, speed,
                                             std::isfinite(frame_step) && frame_step > 0 ? frame_step : 0.0,
                                             PageRelationsOf(m_constructions, m_location_constraints, held),
                                             LoneVariableNames(), fixed_held);
    if (allowance.cut || allowance.motion_cut) {
        m_page_budget_ran_out = m_page_budget_ran_out || allowance.cut;
        m_page_motion_ran_out = m_page_motion_ran_out || allowance.motion_cut;
        // The page found the budget spent, not a search: the report names the page alone.
        if (!before.CountedRanOut() && !m_layout_budget.ClockRanOut()) m_layout_budget = before;
    }
    for (Domain const& d : domains) d.curve->SetDomain(d.start, d.end);
    if (solved) solved->restore();
    if (curves) curves->Restore();
    return page;
}

namespace {

// Why the mechanics refused an element, said in the names and texts of its line: an object it
// names that the program lacks or that is of another kind, or a value that does not parse.
// The element's own name is often one the run made up (motor_q, free_constraint_q), which the
// user never wrote: it is said only when nothing the line gave explains the refusal.
std::unique_ptr<CFErrorBase> MechanicalRefusal(CFModel& model, GeometryEngineNameBasedInterface& nbi,
                                               CFConstruction& element) {
    geometry_type kind = kPointGeometryType;
    std::vector<CEString> values;
    if (auto* mass = dynamic_cast<CFConstructMass*>(&element)) {
        values = {mass->m_mass};
    } else if (auto* sda = dynamic_cast<CFConstructSDA*>(&element)) {
        // A part whose value does not parse is left out; the line is refused when no part is left.
        for (const CEString* part : {&sda->m_spring_constant, &sda->m_damping_coefficient, &sda->m_actuator_force}) {
            SymScalar read;
            if (part->empty()) continue;
            if (nbi.ParseScalar(*part, read)) {
                values.clear();
                break;
            }
            if (values.empty()) values.push_back(*part);
        }
    } else if (auto* motor = dynamic_cast<CFConstructMotor*>(&element)) {
        kind = kConstraintGeometryType;
        values = {motor->m_velocity, motor->m_acceleration};
    } else {
        kind = kConstraintGeometryType;
    }
    GeometryEngine* engine = nbi.GetGeometryEngine();
    for (const CEString& name : element.ReferencedObjects()) {
        geometry_type found = model.GeneratesType(name);
        // A relation named by its line's name= is the engine's object, not one the model makes.
        if (found == 0 && engine && engine->LookupObject(name)) found = kConstraintGeometryType;
        if (found == 0) return std::make_unique<NonexistentError>(name);
        if (found != kind) return std::make_unique<TypeError>(name, found, kind);
    }
    for (const CEString& text : values) {
        SymScalar read;
        if (!nbi.ParseScalar(text, read)) return std::make_unique<ParseError>(1, text);
    }
    return std::make_unique<NonexistentError>(element.NameField());
}

} // namespace

// A mechanical element that the engine refused (a mass on a line, a value that
// does not parse, a missing name) is reported against its line; the rest of the
// figure still solves.
void CFModel::AddMechanicsToNameBasedModel(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled()) continue;
        element->AddMechanicsToModel(nbi);
        if (!engine || !dynamic_cast<CFMechanicalConstruction*>(element)) continue;
        if (!element->NameField().empty() && engine->LookupObject(element->NameField())) continue;
        m_errors.push_back(std::make_unique<CFErrorWithContext>(MechanicalRefusal(*this, nbi, *element),
                                                                element->GetLine(), element->GetCommand()));
    }
    ApplySimulationIncline(nbi);
}

bool CFModel::RestoreSketchedPoints(GeometryEngineNameBasedInterface& nbi) {
    bool restored = false;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->RestoreSketch(nbi)) restored = true;
    }
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!restored || !engine) return restored;
    // A circle drawn through a point starts the next solve at the centre and radius its points
    // give where they were put back. A step that reads a contact from where the circle stands (a
    // circle at a distance from one about the same centre) would otherwise read it from the
    // solve before, whose figure the points no longer hold.
    for (CFConstructionList::Walk circles(m_constructions); CFConstruction* element = circles.next();) {
        auto* circle = dynamic_cast<CFConstructCircle*>(element);
        // A circle whose point is its own keeps its radius: the radius places that point, and no
        // sketch put it back.
        if (!circle || circle->IsDisabled() || circle->m_own_point) continue;
        auto* object = dynamic_cast<gcircle*>(engine->LookupObject(circle->NameField()).get());
        if (!object || object->type() != kTypeCircle || !object->exists()) continue;
        const gpoint* centre = object->centre_point();
        const gpoint* through = object->through_point();
        if (centre && through && centre->value_exists() && through->value_exists()) object->refresh_center_and_radius();
    }
    return true;
}

void CFModel::RestoreSketchesWhereLinesHold(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) {
        RestoreSketchedPoints(nbi);
        return;
    }
    const constraint_engine::placement solved = engine->ConstraintEngine().save_placement();
    if (!RestoreSketchedPoints(nbi)) return;
    engine->ResolveConstraints(false);
    if (LinesHold(nbi)) return;
    engine->ConstraintEngine().restore_placement(solved);
    engine->ResolveConstraints(false);
    if (LinesHold(nbi)) return;
    // Neither meets every line: the sketches stand, as the program placed them.
    RestoreSketchedPoints(nbi);
    engine->ResolveConstraints(false);
}

void CFModel::debugPrint(GeometryEngineNameBasedInterface& nbi) { debugPrintConstructions(nbi); }

void CFModel::debugPrintConstructions(GeometryEngineNameBasedInterface& nbi) {
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) element->debugPrint(nbi);
}
