// Geometry outputs of the mechanics items: the applied force's components
// and, where controlled, the visibility.

#include "algebra/SymScalarList.h"
#include "app/SymScalarAppletGeometryObject.h"

SymScalarAppletMechanicsAppliedForce::~SymScalarAppletMechanicsAppliedForce() = default;

// The outputs are added in a fixed order, X, Y and then Vis. An item without controlled visibility
// contributes two outputs, one with it three.
void SymScalarAppletMechanicsAppliedForce::GetGeometryOutputs(SymScalarList& outputs) {
    outputs.add(AppletGeometryOutput(m_name, "X", forceX));
    outputs.add(AppletGeometryOutput(m_name, "Y", forceY));
    if (HasVisibility()) outputs.add(AppletGeometryOutput(m_name, "Vis", visibility));
}

// Defines the destructor and the outputs for a class whose one possible output is its visibility;
// without controlled visibility the list is left untouched. The class must declare both functions
// and have m_name, visibility and HasVisibility within reach.
#define LUMBRA_SYM_APPLET_MECHANICS_ITEM(Name)                                             \
    Name::~Name() = default;                                                               \
    void Name::GetGeometryOutputs(SymScalarList& outputs) {                                \
        if (HasVisibility()) outputs.add(AppletGeometryOutput(m_name, "Vis", visibility)); \
    }
// These uses take no semicolon, because the expansion already ends with a function body.
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsAppliedTorque)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsInfiniteLineAppliedTorque)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsMassObject)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsSpringDamperActuator)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsRotationalSpringDamperActuator)
#undef LUMBRA_SYM_APPLET_MECHANICS_ITEM
