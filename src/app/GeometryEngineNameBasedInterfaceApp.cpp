// The name-based interface's "app" member. It lives beside the page writer,
// above the engine's folder, because it drives the app builder.

#include "app/AppCreationVisitor.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"

CEString GeometryEngineNameBasedInterface::CreateApp(int style) {
    if (!m_engine) return CEString();
    // A run with free accelerations is simulated in the page instead of getting sliders.
    bool const simulate = m_mechanics_engine && m_mechanics_engine->CountFreeAccelerations() > 0;
    AppCreationVisitor visitor(m_engine, m_mechanics_engine, m_property_callback, style, simulate, -10.0, 10.0);
    visitor.CreateModel();
    return visitor.GetCode();
}
