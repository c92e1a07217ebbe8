// The name-based interface's "app" member. It lives beside the page writer,
// above the engine's folder, because it drives the app builder.

#include <vector>

#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"
#include "numeric/LayoutWork.h"

CEString AppPageWithDrawingExtent(GeometryEngineNameBasedInterface& nbi, int style,
                                  std::vector<double> const& drawing_extent, PageSolveAllowance* allowance,
                                  double simulation_speed, double simulation_frame_step,
                                  std::vector<PageRelation> const& relations, std::vector<CEString> const& measured,
                                  std::vector<CEString> const& fixed_held) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return CEString();
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    // A run with free accelerations or motors is simulated in the page instead of getting sliders.
    bool const motors = mechanics && !mechanics->DrivingMotors().empty();
    bool const simulate = mechanics && (mechanics->CountFreeAccelerations() > 0 || motors);
    // The free accelerations are derived on the budget: once it is spent the page integrates
    // none of its freed coordinates, and the run says so.
    bool const derive = mechanics && mechanics->CountFreeAccelerations() > 0;
    bool const motion_cut = derive && allowance && allowance->Spent();
    if (mechanics) mechanics->SetWorkBudget(allowance ? allowance->budget : nullptr);
    // A motor's quantity is written into the page as its function of the time (the page's
    // "tau"), so the figure turns with the page's clock. The numeric accelerations are found
    // before, from the figure as it stands; the closed forms the page integrates are derived
    // with the motors driven, so that each is the acceleration at the page's time.
    if (motors) {
        if (!motion_cut) mechanics->EnsureFreeAccelerationsUpToDate();
        mechanics->DriveMotorsSymbolically(SymScalar(CEString("tau"), SCReal(0), false));
    }
    AppCreationVisitor visitor(engine, mechanics, nbi.PropertyCallback(), style, simulate, -10.0, 10.0);
    if (drawing_extent.size() == 4 && visitor.Model()) visitor.Model()->m_drawing_extent = drawing_extent;
    if (visitor.Model()) visitor.Model()->m_solve_allowance = allowance;
    if (simulate && visitor.Model()) {
        double const rate = mechanics->StiffestRate();
        int const pieces = MechanicsEngine::StiffPieces(rate, simulation_frame_step);
        visitor.Model()->SetSimulationClock(simulation_speed, simulation_frame_step, pieces, rate);
        visitor.Model()->m_simulation_too_stiff = MechanicsEngine::TooStiff(rate, simulation_frame_step);
    }
    visitor.SetFreeCoordinatesStill(motion_cut);
    visitor.SetRelations(relations);
    visitor.SetMeasuredVariables(measured);
    visitor.SetFixedHeldVariables(fixed_held);
    visitor.CreateModel();
    // Only a coordinate the page would have integrated was cut: one given by a number stands
    // still in any case.
    if (motion_cut && visitor.LeftStill()) allowance->motion_cut = true;
    if (mechanics) mechanics->SetWorkBudget(nullptr);
    if (motors) mechanics->ReleaseMotorsSymbolically();
    return visitor.GetCode();
}

CEString GeometryEngineNameBasedInterface::CreateApp(int style) { return AppPageWithDrawingExtent(*this, style, {}); }
