#include <cmath>
#include <vector>

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "model/ModelFitter.h"
#include "numeric/random_number_generator.h"

void CFModel::CreateWeights(double low, double high) {
    const std::size_t count = m_inputs.size() + m_outputs.size();
    m_weights.clear();
    m_weights.reserve(count);
    for (std::size_t k = 0; k < count; ++k) m_weights.push_back(low + (high - low) * (randEquivalent() / 32767.0));
}

void CFModel::SetTimeBudget(int seconds) {
    m_time_budget = seconds;
    m_given_budget = seconds;
    m_layout_budget.Start(seconds);
}

void CFModel::ReportSpentBudget() {
    if (m_budget_reported) return;
    BudgetError::Cuts cuts;
    // A run that took longer than the guard allows is told so even when no step the guard
    // bounds was left: the machine was too busy for the budget.
    cuts.clock = m_layout_budget.ClockRanOut() || m_measure_clock_ran_out || m_layout_budget.ClockPassed();
    cuts.search = m_layout_budget.CountedRanOut();
    cuts.measurements = m_measure_budget_ran_out;
    cuts.page = m_page_budget_ran_out;
    cuts.motion = m_page_motion_ran_out;
    if (!cuts.clock && !cuts.search && !cuts.measurements && !cuts.page && !cuts.motion) return;
    m_budget_reported = true;
    m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<BudgetError>(m_given_budget, cuts), 0,
                                                            CEString(L"timeout=") + CEString::FromInt(m_given_budget)));
}

namespace {

// The fitter's entries as the model holds them now.
std::vector<double> PlacementOf(CFModelFitter& fitter) {
    std::vector<double> placement;
    auto* values = new DenseSCMatrix(fitter.m_parameter_count, 1);
    SCMatrix keep(values);
    fitter.GetParameters(*values);
    for (int i = 0; i < fitter.m_parameter_count; ++i) placement.push_back(values->Element(i, 0).AsDouble());
    return placement;
}

} // namespace

void CFModel::TakePlacement(GeometryEngineNameBasedInterface& nbi, std::vector<double> const& placement) {
    CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
    if (fitter.m_parameter_count != static_cast<std::int32_t>(placement.size())) return;
    auto* values = new DenseSCMatrix(fitter.m_parameter_count, 1);
    SCMatrix keep(values);
    for (int i = 0; i < fitter.m_parameter_count; ++i) values->SetElement(i, 0, SCReal(placement[i]));
    fitter.UpdateParameters(keep);
    UpdateModel(nbi);
}

std::int32_t CFModel::PlaceUnfitted(GeometryEngineNameBasedInterface& nbi) {
    std::int32_t status = EstablishInitialFeasibility(nbi, true, false, nullptr);
    if (status != 0 || (LocationsHold(nbi) && LinesHold(nbi))) return status;
    // A search from other random placements may find one on which the plan makes every object
    // and every line holds, as the fitting's passes do; where none does the first stands.
    std::vector<double> first;
    {
        CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
        if (fitter.m_parameter_count < 1) return status;
        first = PlacementOf(fitter);
    }
    for (int pass = 1; pass < kPlacementPasses && !LayoutOutOfTime(); ++pass) {
        status = EstablishInitialFeasibility(nbi, true, true, nullptr);
        if (status == 0 && LocationsHold(nbi) && LinesHold(nbi)) return status;
    }
    TakePlacement(nbi, first);
    return nbi.NumericalResolveConstraints();
}

void CFModel::OptimizeClarity(GeometryEngineNameBasedInterface& nbi) {
    // The seconds used are counted in work done, so that the time left to the measurements is
    // the same on an idle and on a busy machine.
    const uint64_t work_start = LayoutWorkDone();
    auto now = [this, work_start]() -> std::int64_t {
        return m_clarity_clock ? m_clarity_clock()
                               : static_cast<std::int64_t>((LayoutWorkDone() - work_start) / kLayoutWorkPerSecond);
    };
    const std::int64_t start = now();
    bool movable = true;
    m_clarity_passes = 0;
    // The placement of the first pass that met every location constraint: a later pass whose
    // search or fit broke one gives way to it, a clear figure counting less than a right one.
    // Before it, the first that also made every object and met every line.
    std::vector<double> placement_held, placement_right;
    bool have_held = false, have_right = false;
    // Once a pass is clear and meets its locations, the passes after it look only for a figure
    // that meets every line: a search whose figure does not is not fitted. The fitted pass they
    // started from stands where none is found.
    bool seeking = false, fitted_last = true;
    std::vector<double> placement_fitted;
    for (int r = 0; r < kPlacementPasses; ++r) {
        ++m_clarity_passes;
        EstablishInitialFeasibility(nbi, true, r > 0, &movable);
        if (seeking && !(LocationsHold(nbi) && LinesHold(nbi))) {
            fitted_last = false;
            if (LayoutOutOfTime()) break;
            continue;
        }
        fitted_last = true;
        CreateWeights(0.85, 1.15);
        CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
        SCReal radius(0.0);
        m_model_centre = ModelCenter(nbi, radius);
        m_model_size = 2.0 * radius.AsDouble();
        double rho = PointBoundsRadius(nbi);
        if (!(rho > 0.0)) rho = radius.AsDouble();
        m_preferred_separation = 0.2 * rho;
        m_half_separation = 0.5 * m_preferred_separation;
        bool again = false;
        if (fitter.m_parameter_count >= 1) {
            const bool ok = (m_clarity_fit ? m_clarity_fit(*this) : fitter.DoFit()) != 0;
            again = ElementsTooClose(nbi) || !ok;
        } else if (!movable) {
            break;
        } else {
            again = !isFeasible(nbi) || ElementsTooClose(nbi);
        }
        const bool held = LocationsHold(nbi);
        bool right = held && LinesHold(nbi);
        // The fit may leave its last points written in place, unsolved: a figure is judged as solved.
        if (held && !right && !LayoutOutOfTime()) {
            nbi.NumericalResolveConstraints();
            right = LocationsHold(nbi) && LinesHold(nbi);
        }
        if (held && !have_held && fitter.m_parameter_count >= 1) {
            placement_held = PlacementOf(fitter);
            have_held = true;
        }
        if (right && !have_right && fitter.m_parameter_count >= 1) {
            placement_right = PlacementOf(fitter);
            have_right = true;
        }
        const bool settled = !again && held;
        again = again || !right;
        if (settled && !right && !seeking && fitter.m_parameter_count >= 1) placement_fitted = PlacementOf(fitter);
        seeking = seeking || (settled && !right);
        if (!again || LayoutOutOfTime()) break;
    }
    // A pass that broke a line the search and the fit of an earlier one met gives way to it.
    if (have_right && !(LocationsHold(nbi) && LinesHold(nbi))) TakePlacement(nbi, placement_right);
    else if (!fitted_last && !placement_fitted.empty()) TakePlacement(nbi, placement_fitted);
    else if (have_held && !LocationsHold(nbi)) TakePlacement(nbi, placement_held);
    // Once the budget is spent the solve that completes the model is the next one, and a solve
    // of a large figure costs what a whole step of the search does; the symbolic model is
    // still built anew by it.
    if (!LayoutOutOfTime()) nbi.NumericalResolveConstraints();
    else if (GeometryEngine* engine = nbi.GetGeometryEngine()) engine->SymbolicModel().SetChanged(true);
    m_time_budget =
        static_cast<int>(std::trunc(static_cast<double>(m_time_budget) - static_cast<double>(now() - start)));
}
