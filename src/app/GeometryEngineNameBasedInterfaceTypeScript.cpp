// The name-based interface's TypeScript applet: the model the "app" page is
// made from, written as a TypeScript module instead of a page.

#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"

CEString GeometryEngineNameBasedInterface::CreateTypeScriptApp(int style, CEString const& title) {
    if (!m_engine) return CEString();
    bool const simulate = m_mechanics_engine && m_mechanics_engine->CountFreeAccelerations() > 0;
    AppCreationVisitor visitor(m_engine, m_mechanics_engine, m_property_callback, style, simulate, -10.0, 10.0);
    visitor.CreateModel();
    if (!visitor.Model()) return CEString();
    TypeScriptGenerator generator(visitor.Model(), title, true, false, false);
    codefragment module;
    module.indent_unit = CEString("    ");
    generator.AddTypeScriptModule(module);
    return module.text;
}
