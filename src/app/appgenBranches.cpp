// The page's other branches of its figure: the solver builds a slider's value on whichever
// meeting, contact or side of a line its constraints allow, where the page's own recalculation
// keeps the one branch the figure was solved on (a circle's inner contact, whose centres' distance
// 1 - s turns negative once s passes 1, where the solver takes s - 1 or 1 + s). Each other solution
// a step of the plan offers on the solved figure (the other meeting of two loci, the other
// contact, the other side of a line, an angle turned the other way, which mirrors the line it
// places in the other) is taken, then those of two steps together, then of three and
// more (three contacts that all turn at one value), the figure re-solved from there, and its
// recalculation written beside the standard one; the page tries them where its own refuse a
// slider's value or a drag. The engine is left as it was found.

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "algebra/SCVariableInformation.h"
#include "app/AppletGeometryObject.h"
#include "app/GeometryAppletModel.h"
#include "app/PageMeeting.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "app/VariableInitializationNotifier.h"
#include "app/appgen.h"
#include "app/appgenEngineRestorer.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"
#include "symgeometry/SymGPoint.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// The most other branches a page carries (every combination of three steps' other solutions),
// and the most other solutions taken of one step: each costs a solve of the whole figure and a
// recalculation of it in the page.
constexpr std::size_t kMostBranchPlans = 7;
constexpr std::size_t kMostSolutionsOfAStep = 3;
// The most solves the search for them takes, switches of every size together: switches of more
// steps are tried only while those of fewer leave room.
constexpr std::size_t kMostBranchSolves = 4 * kMostBranchPlans;
// The values along a slider's range, its ends among them, at which a branch whose figure is not
// whole where the sliders start is solved: a tenth of the range apart.
constexpr int kSliderPlaces = 10;

// The switches to try, by the offers they take: those of one step, then of two steps, then of
// three and more, each step with each of its offers, in plan order, at most `most` of them. steps
// holds each step's offers.
std::vector<std::vector<std::size_t>> SwitchesBySize(std::vector<std::vector<std::size_t>> const& steps,
                                                     std::size_t most) {
    std::vector<std::vector<std::size_t>> switches;
    std::vector<std::size_t> taken;
    // Extends taken by `more` offers of steps from `from` on.
    auto extend = [&](auto& self, std::size_t from, std::size_t more) -> void {
        if (more == 0) {
            switches.push_back(taken);
            return;
        }
        for (std::size_t s = from; s + more <= steps.size() && switches.size() < most; ++s)
            for (std::size_t offer : steps[s]) {
                if (switches.size() >= most) return;
                taken.push_back(offer);
                self(self, s + 1, more - 1);
                taken.pop_back();
            }
    };
    for (std::size_t size = 1; size <= steps.size() && switches.size() < most; ++size) extend(extend, 0, size);
    return switches;
}

// The numbers of the figure's outputs, for telling its branches apart.
std::vector<double> FigureNumbers(GeometryAppletModel& copy, SymScalarList& outputs) {
    std::vector<double> numbers;
    AppletGeometryObjectListIterator it(copy.m_objects);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) {
        SymScalarList own;
        o->GetGeometryOutputs(own);
        for (int k = 0; k < own.Count(); ++k) {
            outputs.add(*own.Item(k));
            SCReal const value = own.Item(k)->RealValue();
            numbers.push_back(value.IsFinite() ? value.AsDouble() : std::nan(""));
        }
    }
    return numbers;
}

bool SameFigure(std::vector<double> const& a, std::vector<double> const& b) {
    if (a.size() != b.size()) return false;
    double scale = 1;
    for (double x : a)
        if (std::isfinite(x)) scale = std::max(scale, std::fabs(x));
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i])) return false;
        if (!std::isnan(a[i]) && !(std::fabs(a[i] - b[i]) <= 1e-9 * scale)) return false;
    }
    return true;
}

// The page's step that meets again a meeting a branch places by a parameter of its own, from
// where the parameter stood, as the solver meets it from where the point stood: Newton steps on
// the meeting's gap, each halved until the gap shrinks, the branch placed anew at each. Where the
// gap does not close the parameter goes back, for the figure's relations to refuse the figure.
constexpr char const* kMeetAlong = R"(function qzMeetAlong(place, get, set, gap) {
    var start = get(), t = start, g = gap();
    var close = 1e-3 * qzAuditPrecision * qzFigureSize(qzSaveState());
    for (var qzStep = 0; qzStep < 40 && isFinite(g) && Math.abs(g) > close; qzStep++) {
        var h = 1e-7 * Math.max(1, Math.abs(t));
        set(t + h);
        place();
        var slope = (gap() - g) / h, better = false;
        if (!(isFinite(slope) && slope !== 0)) break;
        for (var qzShrink = 1; qzShrink > 1e-4 && !better; qzShrink /= 2) {
            var tried = t - qzShrink * g / slope;
            set(tried);
            place();
            var now = gap();
            if (Math.abs(now) < Math.abs(g)) {
                t = tried;
                g = now;
                better = true;
            }
        }
        if (!better) break;
    }
    set(Math.abs(g) <= close ? t : start);
    place();
}
)";

} // namespace

PageMeetings JavaScriptGenerator::MeetingsAlong(CEString const& solve, SymScalarList const* reads) const {
    PageMeetings meetings;
    GeometryEngine* engine = m_model->engine();
    // The names of the free variables the solve reads, where it reads only some of the figure.
    std::unordered_set<CEString> read;
    if (reads && !m_model->m_meeting_gaps.empty())
        for (int i = 0; i < reads->Count(); ++i) {
            SymScalarList variables;
            ListFreeVariablesOf(*reads->Item(i), variables);
            for (int v = 0; v < variables.Count(); ++v) read.insert(PageScriptName(*variables.Item(v)));
        }
    for (AppletModel::MeetingGap const& meeting : m_model->m_meeting_gaps) {
        SymScalar parameter;
        CEString within = meeting.gap;
        if (!PageMeetsCurve(engine, meeting.point, meeting.curve) ||
            !PageMeetingParameter(engine, meeting.point, parameter, &within))
            continue;
        CEString const global = PageScriptName(parameter);
        if (reads && !read.count(global)) continue;
        auto const own = [&global](auto const& held) { return held.first == global; };
        if (std::any_of(m_model->m_held_parameters.begin(), m_model->m_held_parameters.end(), own) ||
            std::find(meetings.globals.begin(), meetings.globals.end(), global) != meetings.globals.end())
            continue;
        meetings.globals.push_back(global);
        meetings.values.push_back(PageScriptValue(parameter.RealValue()));
        meetings.meet += (meetings.meet.empty() ? CEString() : T(" ")) + T("qzMeetAlong(") + solve + T(", () => ") +
                         global + T(", (t) => { ") + global + T(" = t; }, () => ") + within + T(");");
        auto* model = dynamic_cast<GeometryAppletModel*>(m_model);
        AppletGeometryObject* object = model ? model->ObjectOf(engine->LookupObject(meeting.point).get()) : nullptr;
        CEString const search = object ? PageMeetingSearch(engine, meeting.point, object->m_name, global, solve, within,
                                                           MeetingSpan(meeting.point), SidedGap(meeting.point),
                                                           GivenCentre(), MeetingDisc(meeting.point))
                                       : CEString();
        if (!search.empty()) meetings.searches += (meetings.searches.empty() ? CEString() : T(", ")) + search;
    }
    return meetings;
}

CEString JavaScriptGenerator::MeetingSpan(CEString const& point) const {
    for (auto const& [name, span] : m_model->m_meeting_spans)
        if (name == point) return span;
    return CEString();
}

CEString JavaScriptGenerator::MeetingDisc(CEString const& point) const {
    for (auto const& [name, disc] : m_model->m_meeting_discs)
        if (name == point) return disc;
    return CEString();
}

PageGivenCentre JavaScriptGenerator::GivenCentre() const {
    PageGivenCentre centre;
    GeometryEngine* engine = m_model->engine();
    auto* model = dynamic_cast<GeometryAppletModel*>(m_model);
    if (!engine || !model) return centre;
    CEString xs, ys;
    double low_x = HUGE_VAL, high_x = -HUGE_VAL, low_y = HUGE_VAL, high_y = -HUGE_VAL;
    std::vector<CEString> seen;
    for (CEString const& name : m_model->m_given_places) {
        SCGObject const point = engine->LookupObject(name);
        AppletGeometryObject* object = point ? model->ObjectOf(point.get()) : nullptr;
        if (!object || std::find(seen.begin(), seen.end(), object->m_name) != seen.end()) continue;
        s_point const at = point->as_point();
        if (!at.x.IsFinite() || !at.y.IsFinite()) continue;
        seen.push_back(object->m_name);
        centre.places += (xs.empty() ? CEString() : T(", ")) + object->m_name + T("X, ") + object->m_name + T("Y");
        xs += (xs.empty() ? CEString() : T(", ")) + object->m_name + T("X");
        ys += (ys.empty() ? CEString() : T(", ")) + object->m_name + T("Y");
        low_x = std::min(low_x, at.x.AsDouble());
        high_x = std::max(high_x, at.x.AsDouble());
        low_y = std::min(low_y, at.y.AsDouble());
        high_y = std::max(high_y, at.y.AsDouble());
    }
    if (seen.empty()) return centre;
    centre.x = T("qzMidRange(") + xs + T(")");
    centre.y = T("qzMidRange(") + ys + T(")");
    centre.x0 = (low_x + high_x) / 2;
    centre.y0 = (low_y + high_y) / 2;
    return centre;
}

CEString JavaScriptGenerator::SidedGap(CEString const& point) const {
    GeometryEngine* engine = m_model->engine();
    auto* made = engine ? dynamic_cast<SymGPoint*>(engine->LookupObject(point).get()) : nullptr;
    s_point const* start = made && made->meeting_sided() ? made->meeting_start() : nullptr;
    if (!start) return CEString();
    // A point without a sketch keeps to the side where the page had it before a drag's step.
    auto* model = made->sketched_start() ? nullptr : dynamic_cast<GeometryAppletModel*>(m_model);
    AppletGeometryObject* object = model ? model->ObjectOf(made) : nullptr;
    for (auto const& [name, gap] : m_model->m_meeting_sided_gaps) {
        if (name != point) continue;
        return gap +
               (object ? PageMeetingStartNow(*made, object->m_name, *start, GivenCentre())
                       : PageMeetingStart(*start, GivenCentre())) +
               T(")");
    }
    return CEString();
}

CEString JavaScriptGenerator::DeclareMeetings(PageMeetings const& meetings) {
    CEString text;
    if (!meetings.globals.empty() && !m_meets_along) text += T(kMeetAlong);
    m_meets_along = m_meets_along || !meetings.globals.empty();
    for (std::size_t i = 0; i < meetings.globals.size(); ++i)
        if (m_meeting_globals.insert(meetings.globals[i]).second)
            text += T("let ") + meetings.globals[i] + T(" = ") + meetings.values[i] + T(";\n");
    return text;
}

int JavaScriptGenerator::AddBranchRecalcGeometry(codefragment& script) {
    m_branch_searches.clear();
    GeometryEngine* engine = m_model->engine();
    auto* model = dynamic_cast<GeometryAppletModel*>(m_model);
    if (!engine || !model) return 0;
    // A slider moves the figure's values past a branch's end, and so do a drag of a handle whose
    // re-solve keeps the branch the figure was solved on and a simulated motion.
    bool moves = !m_drag_handles.empty() || m_model->m_has_simulation;
    UIElementListIterator inputs(Inputs());
    for (UIElement* e = inputs.Head(); e && !moves; e = inputs.Next())
        moves = dynamic_cast<SliderInputScalarUIElement*>(e) != nullptr;
    if (!moves) return 0;
    constraint_engine& graph = engine->ConstraintEngine();
    construction_list* plan = graph.current_plan();
    if (!plan) return 0;
    // The other solutions each step offers on the solved figure, in plan order; an angle that a
    // step reads is offered turned the other way (its mirror in the other line), as the step
    // that places the later of its lines, whose line the turn moves.
    struct Offer {
        SCGObject output;
        basic_geomobj value;
        std::size_t step;
        SCGObject turned;
    };
    std::map<gobject*, std::size_t> placed_at;
    std::set<gobject*> kept;
    std::size_t index = 0;
    for (construction* step : plan->steps_in_order()) {
        ++index;
        if (SCGObject output = step->output()) {
            placed_at[output.get()] = index;
            if (dynamic_cast<null_construction*>(step)) kept.insert(output.get());
        }
    }
    // The handles of points nothing places, where the figure as solved has them: the page holds
    // them there, and a branch its recalculation can show leaves them there. One the solve makes
    // whole only by moving such a point (a meeting of two circles about it, out of reach where it
    // stands) would be written as the figure it meets at the page's place of the point instead,
    // another branch's there.
    struct Held {
        gpoint const* point;
        double x, y;
    };
    std::vector<Held> held;
    for (gpoint const* point : m_drag_handles) {
        auto* member = const_cast<gpoint*>(point);
        if (!placed_at.count(member) || kept.count(member)) {
            s_point const at = point->as_point();
            held.push_back(Held{point, at.x.AsDouble(), at.y.AsDouble()});
        }
    }
    std::map<std::size_t, std::vector<SCGObject>> turns;
    for_each_live(graph.members(), [&](gobject* member) {
        auto* angle = dynamic_cast<gangle*>(member);
        if (!angle || member->type() != kTypeAngle || !angle->first() || !angle->second()) return;
        // Turned round, a right angle or a straight one gives the same lines.
        double const value = std::fabs(std::remainder(angle->value().AsDouble(), std::numbers::pi));
        if (!(value > 1e-9) || !(std::fabs(value - std::numbers::pi / 2) > 1e-9)) return;
        auto const first = placed_at.find(angle->first()), second = placed_at.find(angle->second());
        std::size_t const at =
            std::max(first == placed_at.end() ? 0 : first->second, second == placed_at.end() ? 0 : second->second);
        if (at > 0) turns[at].emplace_back(member);
    });
    std::vector<Offer> offers;
    index = 0;
    for (construction* step : plan->steps_in_order()) {
        SCGObject output = step->output();
        ++index;
        if (auto const turned = turns.find(index); turned != turns.end())
            for (SCGObject const& angle : turned->second) offers.push_back(Offer{output, {}, index, angle});
        if (!dynamic_cast<gbasic_geomobj*>(output.get())) continue;
        std::vector<basic_geomobj> const values = step->other_solutions();
        for (std::size_t k = 0; k < values.size() && k < kMostSolutionsOfAStep; ++k)
            offers.push_back(Offer{output, values[k], index, {}});
    }
    if (offers.empty()) return 0;
    // One other solution taken at a time, then those of two steps together, then of three: two or
    // three contacts that all turn where a slider carries their centres out of the circle they
    // touch need all of them switched.
    std::vector<std::vector<std::size_t>> steps;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (i == 0 || offers[i].step != offers[i - 1].step) steps.emplace_back();
        steps.back().push_back(i);
    }
    std::vector<std::vector<std::size_t>> const switches = SwitchesBySize(steps, kMostBranchSolves);
    PageSolveAllowance* const allowance = m_model->m_solve_allowance;
    EngineRestorer restorer(engine);
    figure_state const start(graph);
    // The sliders' variables, by their place among the engine's values, and their ranges: a
    // branch whose figure is not whole at the sliders' starting values (a meeting the switched
    // step carries out of reach) is solved where the sliders put it whole, or written not at all;
    // a step that fails keeps the formula of an earlier solve, not of this branch's.
    SCVariableInformation starting;
    FreshVariableEngine(*engine).GetVariableInformation(starting);
    struct Range {
        int at;
        double low, high, value;
    };
    std::vector<Range> ranges;
    UIElementListIterator sliders(Inputs());
    for (UIElement* e = sliders.Head(); e; e = sliders.Next()) {
        auto* slider = dynamic_cast<SliderInputScalarUIElement*>(e);
        if (!slider || !slider->m_minimum.IsFinite() || !slider->m_maximum.IsFinite()) continue;
        CEString const name = slider->m_scalar.AsString(15);
        for (int i = 0; i < starting.Count(); ++i)
            if (starting.Variable(i).AsString(15) == name)
                ranges.push_back(
                    Range{i, slider->m_minimum.AsDouble(), slider->m_maximum.AsDouble(), starting.Value(i).AsDouble()});
    }
    // The sliders' variables at their starting values, or one of them at a value along its range.
    auto set_sliders = [&](int slider, int place) {
        if (ranges.empty()) return;
        SCVariableInformation values;
        FreshVariableEngine(*engine).GetVariableInformation(values);
        for (Range const& range : ranges) values.SetValue(range.at, SCReal(range.value));
        if (slider >= 0) {
            Range const& range = ranges[static_cast<std::size_t>(slider)];
            values.SetValue(range.at, SCReal(range.low + (range.high - range.low) * place / kSliderPlaces));
        }
        engine->SetVariableValues(values);
    };
    // Of the plan the solve left, which a re-solve may have made anew, with the held points
    // where the page holds them.
    double size = 1;
    for (Held const& h : held) size = std::max({size, std::fabs(h.x), std::fabs(h.y)});
    auto whole = [&] {
        construction_list* const now = graph.current_plan();
        if (!now) return false;
        for (construction* step : now->steps_in_order())
            if (SCGObject output = step->output(); output && !output->exists()) return false;
        for (Held const& h : held) {
            s_point const at = h.point->as_point();
            if (!(std::hypot(at.x.AsDouble() - h.x, at.y.AsDouble() - h.y) <= 1e-9 * size)) return false;
        }
        return true;
    };
    PageNameCache page_names;
    AddedVariableIndex added;
    int written = 0;
    std::size_t solves = 0;
    // A switch taken from the figure as solved, at the sliders' values as given (slider -1, none
    // moved) or with one slider at a place along its range.
    auto solve = [&](std::vector<std::size_t> const& taken, int slider, int place) {
        start.restore();
        set_sliders(slider, place);
        for (std::size_t k : taken) {
            if (auto* angle = As<gangle>(offers[k].turned.get())) {
                angle->set_flag_bits(angle->flags() ^ gangle::kTurningSense);
                continue;
            }
            auto* moved = dynamic_cast<gbasic_geomobj*>(offers[k].output.get());
            moved->previous_value() = moved->value();
            moved->value() = offers[k].value;
        }
        // Solved twice, so that each branch is read against its inputs as the first solve puts them.
        return engine->ResolveConstraints(false) == 0 && engine->ResolveConstraints(false) == 0;
    };
    // The figures the page carries (the standard one, switching nothing, then each branch
    // written), each by its switch and the slider's place it was solved at. A branch is told
    // apart from them at one slider's place: each is solved again where the branch was, for a
    // figure at another value differs from it even on the same branch.
    struct Carried {
        std::vector<std::size_t> taken;
        int slider, place;
        std::vector<double> numbers;
    };
    auto numbers_now = [&] {
        GeometryAppletModel copy(engine);
        model->CopyGeometry(&copy);
        SymScalarList outputs;
        return FigureNumbers(copy, outputs);
    };
    std::vector<Carried> carried{{{}, -1, 0, numbers_now()}};
    bool solved_again = false;
    auto carried_at = [&](Carried const& figure, int slider, int place, std::vector<double> const& numbers) {
        if (figure.slider == slider && figure.place == place) return SameFigure(figure.numbers, numbers);
        solved_again = true;
        if (!(solve(figure.taken, slider, place) && whole())) return false;
        std::vector<double> const again = numbers_now();
        CountLayoutWork(kLayoutStepsPerReSolvedElement * again.size());
        return SameFigure(again, numbers);
    };
    for (std::vector<std::size_t> const& taken : switches) {
        if (static_cast<std::size_t>(written) >= kMostBranchPlans || solves++ >= kMostBranchSolves) break;
        if (allowance && allowance->Spent()) {
            allowance->cut = true;
            break;
        }
        // The switch at the sliders' values as given, then, while the figure is not whole, at
        // each of a few values along each slider.
        int slider = -1, place = 0;
        bool solved = solve(taken, slider, place) && whole();
        for (std::size_t r = 0; r < ranges.size() && !solved; ++r)
            for (place = 0; place <= kSliderPlaces && !solved && solves++ < kMostBranchSolves; ++place) {
                slider = static_cast<int>(r);
                solved = solve(taken, slider, place) && whole();
                if (solved) break;
            }
        if (!solved) continue;
        std::vector<double> numbers = numbers_now();
        CountLayoutWork(kLayoutStepsPerReSolvedElement * numbers.size());
        bool known = false;
        solved_again = false;
        for (Carried const& figure : carried) known = known || carried_at(figure, slider, place, numbers);
        if (known) continue;
        // Where the others were solved again, the branch is too: its recalculation is written from it.
        if (solved_again && !(solve(taken, slider, place) && whole())) continue;
        GeometryAppletModel copy(engine);
        model->CopyGeometry(&copy);
        SymScalarList outputs;
        FigureNumbers(copy, outputs);
        if (outputs.Count() == 0) continue;
        carried.push_back(Carried{taken, slider, place, std::move(numbers)});
        ++written;
        CEString const name = T("Branch") + CEString(std::to_string(written));
        // The meetings the branch places by parameters of its own, met again after each solve.
        PageMeetings const meetings = MeetingsAlong(T("solveDragged") + name);
        script.text += DeclareMeetings(meetings);
        m_branch_searches.push_back(meetings.searches);
        script.text += DragSolveFunction(copy, name, outputs, page_names, added, meetings.globals, meetings.meet);
    }
    start.restore();
    set_sliders(-1, 0);
    engine->ResolveConstraints(false);
    return written;
}
