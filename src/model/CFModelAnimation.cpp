#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "algebra/SymScalar.h"

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsIntegrator.h"
#include "model/CFConstructionMechanical.h"
#include "model/CFModel.h"

CFConstructMass::CFConstructMass(const CEString& name, const CEString& point, const CEString& mass)
    : CFMechanicalConstruction(name), m_point(point), m_mass(mass) {}

std::vector<CEString> CFConstructMass::ReferencedObjects() { return {m_point}; }

CFConstructSDA::CFConstructSDA(const CEString& name) : CFMechanicalConstruction(name) {}

std::vector<CEString> CFConstructSDA::ReferencedObjects() { return {m_first, m_second}; }

CFConstructMotor::CFConstructMotor(const CEString& name, const CEString& object, const CEString& velocity,
                                   const CEString& acceleration)
    : CFMechanicalConstruction(name), m_object(object), m_velocity(velocity), m_acceleration(acceleration) {}

std::vector<CEString> CFConstructMotor::ReferencedObjects() { return {m_object}; }

CFConstructFreeConstraint::CFConstructFreeConstraint(const CEString& name, const CEString& constraint)
    : CFMechanicalConstruction(name), m_constraint(constraint) {}

std::vector<CEString> CFConstructFreeConstraint::ReferencedObjects() { return {m_constraint}; }

namespace {

// Toward zero, held within int; not-a-number gives 0.
std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

// The frames a second the page shows a motion at.
constexpr double kPageFramesPerSecond = 60.0;

std::int32_t FrameCount(double duration) {
    if (!(duration > 1.0)) return 20;
    if (duration >= 25.0) return 250;
    return 10 * static_cast<std::int32_t>(duration);
}

} // namespace

void CFModel::AddAnimation(const CEString& variable, const CEString& start, const CEString& end,
                           const CEString& duration, std::int32_t style, const CEString& repeats) {
    checkParameterVariable(variable);
    if (!m_animation.variable.empty()) AddError(new DuplicateAnimationError());
    m_animation.variable = variable;
    bool ok = true;
    m_animation.start = parseUsableDouble(start, ok);
    m_animation.end = parseUsableDouble(end, ok);
    m_animation.duration = parseUsableDouble(duration, ok);
    m_animation.style = style;
    m_animation.repeats = TruncateToInt(parseUsableDouble(repeats, ok));
    m_animation.frameCount = FrameCount(m_animation.duration);
}

void CFModel::AddSimulation(const std::vector<CEString>& names, const CEString& speed, const CEString& duration,
                            std::int32_t style, const CEString& repeats, bool vertical) {
    if (!m_animation.variable.empty()) AddError(new DuplicateAnimationError());
    m_animation.variable = CEString(L"tau");
    m_animation.start = 0.0;
    bool ok = true;
    const double d = parseUsableDouble(duration, ok);
    const double s = parseUsableDouble(speed, ok);
    m_animation.duration = d;
    m_animation.end = s > 1e-8 ? d * s : d;
    m_animation.repeats = TruncateToInt(parseUsableDouble(repeats, ok));
    m_animation.simulation = true;
    m_animation.style = style;
    m_simulation_speed = s;
    m_vertical_angle = vertical ? std::acos(-1.0) / 2.0 : 0.0;
    m_animation.frameCount = FrameCount(d);
    // A line that holds a diagnostic (a second "simulate") keeps none of its elements; only the
    // names of kept ones are listed, so the drawing never reads past its coordinate lists.
    for (const CEString& name : names) {
        const CEString free = CEString(L"free_constraint_") + name;
        const std::size_t before = m_order.size();
        AddConstruction(new CFConstructFreeConstraint(free, name));
        if (m_order.size() > before) m_animation.freeConstraints.push_back(free);
    }
}

void CFModel::SimulationFrame(GeometryEngineNameBasedInterface& nbi, std::int32_t frame) {
    if (!m_animation.simulation) return;
    if (frame <= 0 || !m_integrator) {
        // Every free coordinate moves, those of "freeconstraint" lines with those of the
        // "simulate" line, in the order the mechanics holds them.
        std::vector<CEString> names = nbi.FreeConstraintNames();
        std::vector<double> positions, velocities;
        nbi.FreeConstraintStartValues(names, positions, velocities);
        m_integrator = std::make_shared<MechanicsIntegrator>(nbi, names, positions, velocities);
        return;
    }
    // Once the time budget is spent the mechanism stays where it stands: the remaining frames
    // are still drawn, so the drawing keeps its frame count.
    if (LayoutOutOfTime()) return;
    const std::int32_t n = m_animation.frameCount;
    const double step = n > 0 ? (m_animation.end - m_animation.start) / n : 0.0;
    if (std::isfinite(step) && step > 0.0) m_integrator->advance(step);
}

void CFModel::RecordSimulation(GeometryEngineNameBasedInterface& nbi) {
    m_simulation_frames.clear();
    m_simulation_names.clear();
    if (!m_animation.simulation) return;
    // Gravity's incline is set once; each frame then advances the free constraints.
    if (MechanicsEngine* mechanics = nbi.GetMechanicsEngine()) {
        if (MechanicsEnvironment* environment = mechanics->GetEnvironment()) {
            environment->SetInclineAngle(SymScalar(SCReal(m_vertical_angle)));
        }
    }
    // The integrator moves the figure through the motion: it goes back to the first frame and
    // stands where it stood, so that whichever output records the motion first, every output
    // after it draws the figure the run solved.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::optional<figure_state> solved;
    if (engine) solved.emplace(engine->ConstraintEngine());
    const std::int32_t n = m_animation.frameCount;
    // The page shows the motion at its frame rate, each frame solved from the one before; the
    // drawing's frames stand further apart, so the figure is walked from each frame to the next
    // through as many steps as the page takes between them, the free coordinates and the motors'
    // time taken along the way, and each frame keeps the figure so reached: solved from the frame
    // before at once, the figure could land on another branch (a circle's other contact) that
    // lies nearer there than the one the motion follows.
    const double frameSeconds = n > 0 && std::isfinite(m_animation.duration) ? m_animation.duration / n : 0.0;
    const int walk =
        frameSeconds > 0.0 ? std::min(64, std::max(1, int(std::ceil(frameSeconds * kPageFramesPerSecond - 1e-9)))) : 1;
    for (std::int32_t i = 0; i < n; ++i) {
        SimulationState const* before = m_simulation_frames.empty() ? nullptr : &m_simulation_frames.back();
        SimulationFrame(nbi, i);
        if (!m_integrator) break;
        std::vector<CEString> names = nbi.FreeConstraintNames();
        SimulationState state{m_integrator->Positions(), m_integrator->Steps().time, nullptr};
        if (engine) {
            if (before && before->figure && before->positions.size() == state.positions.size()) {
                before->figure->restore();
                // Each step solves the figure once; once the time budget is spent the frame is
                // solved from the frame before at once.
                for (int k = 1; k < walk && !LayoutOutOfTime(); ++k) {
                    CountLayoutWork(kLayoutStepsPerRebuiltElement);
                    const double f = double(k) / walk;
                    std::vector<double> along(state.positions.size());
                    for (std::size_t c = 0; c < along.size(); ++c)
                        along[c] = before->positions[c] + f * (state.positions[c] - before->positions[c]);
                    nbi.DriveMotorsAt(before->time + f * (state.time - before->time));
                    nbi.SetFreeConstraintUnderlyingValues(names, along);
                    nbi.NumericalResolveConstraints();
                }
            }
            nbi.DriveMotorsAt(state.time);
            std::vector<double> positions = state.positions;
            nbi.SetFreeConstraintUnderlyingValues(names, positions);
            nbi.NumericalResolveConstraints();
            state.figure = std::make_shared<figure_state>(engine->ConstraintEngine());
        }
        m_simulation_frames.push_back(std::move(state));
    }
    if (!m_simulation_frames.empty()) {
        m_simulation_names = nbi.FreeConstraintNames();
        ShowSimulationFrame(nbi, 0);
    }
    if (solved) nbi.StandOn(*solved);
}

void CFModel::ShowSimulationFrame(GeometryEngineNameBasedInterface& nbi, std::int32_t frame) {
    if (!m_animation.simulation) return;
    if (m_simulation_frames.empty()) RecordSimulation(nbi);
    if (frame < 0 || std::size_t(frame) >= m_simulation_frames.size()) return;
    SimulationState const& state = m_simulation_frames[std::size_t(frame)];
    // As a step of the integrator leaves it: the motors where the time has brought them, then
    // the free coordinates.
    nbi.DriveMotorsAt(state.time);
    std::vector<double> positions = state.positions;
    nbi.SetFreeConstraintUnderlyingValues(m_simulation_names, positions);
    // The next solve starts from the figure the motion reached at this frame.
    if (state.figure) state.figure->restore();
}

void CFModel::ApplySimulationIncline(GeometryEngineNameBasedInterface& nbi) {
    if (!m_animation.simulation) return;
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    MechanicsEnvironment* environment = mechanics ? mechanics->GetEnvironment() : nullptr;
    if (!environment) return;
    environment->SetInclineAngle(m_vertical_angle > 0.0 ? SymPi() / SymScalar(2) : SymScalar(0));
}
