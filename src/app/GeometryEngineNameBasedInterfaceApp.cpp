// The name-based interface's "app" member. It lives beside the page writer,
// above the engine's folder, because it drives the app builder.

#include <vector>

#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"

CEString AppPageWithDrawingExtent(GeometryEngineNameBasedInterface& nbi, int style,
                                  std::vector<double> const& drawing_extent) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return CEString();
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    // A run with free accelerations is simulated in the page instead of getting sliders.
    bool const simulate = mechanics && mechanics->CountFreeAccelerations() > 0;
    AppCreationVisitor visitor(engine, mechanics, nbi.PropertyCallback(), style, simulate, -10.0, 10.0);
    if (drawing_extent.size() == 4 && visitor.Model()) visitor.Model()->m_drawing_extent = drawing_extent;
    visitor.CreateModel();
    return visitor.GetCode();
}

CEString GeometryEngineNameBasedInterface::CreateApp(int style) { return AppPageWithDrawingExtent(*this, style, {}); }
