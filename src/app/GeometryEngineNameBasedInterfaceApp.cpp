// The name-based interface's "app" member. It lives beside the page writer,
// above the engine's folder, because it drives the app builder.

#include "app/AppCreationVisitor.h"
#include "engine/GeometryEngineNameBasedInterface.h"

CEString GeometryEngineNameBasedInterface::CreateApp(int style) {
    if (!m_engine) return CEString();
    // The simulation control is not part of the page yet: a run with free
    // accelerations gets the sliders of an ordinary figure.
    AppCreationVisitor visitor(m_engine, m_mechanics_engine, m_property_callback, style, false, -10.0, 10.0);
    visitor.CreateModel();
    return visitor.GetCode();
}
