#pragma once

// Writers of an applet model for targets other than the web page: a Java
// applet, a Mathematica dynamic module and a Lua program. Each writes a
// frame (class, module or chunk) and lets the model's objects and controls
// write their declarations, computations and drawing into it.

#include <cstdint>
#include <set>

#include <vector>

#include "algebra/SymScalarList.h"
#include "app/appgen.h"
#include "base/CEString.h"

class SymScalar;
class SymScalarList;

class AppletGenerator : public GenericAppletGenerator {
public:
    AppletGenerator(AppletModel* model, CEString const& title);

    // ---- virtual operations, in slot order ----
    virtual void AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment);
    virtual void AddParameterDeclarations(SymScalarList& scalars, codefragment& fragment);

    // The whole applet source; the value of ComputeInputsOutputsParameters.
    int AddApplet(codefragment& fragment);
    // The whole module text; the value of ComputeInputsOutputsParameters.
    int CreateMathematicaDynamicModule(codefragment& fragment);

    // ---- the applet class ----
    void AddAppletClass(codefragment& fragment);
    void AddRunnableCode(codefragment& fragment);
    void AddMouseCode(codefragment& fragment);
    void AddMouseDownCode(codefragment& fragment);
    void AddMouseUpCode(codefragment& fragment);
    void AddMouseDragCode(codefragment& fragment);
    void AddClassVariableDeclarations(codefragment& fragment);
    void DeclareCanvasAndPanels(codefragment& fragment);
    void AddInitCode(codefragment& fragment);
    void AddInitPanelsCode(codefragment& fragment);
    void AddActionCode(codefragment& fragment);
    void AddEventCode(codefragment& fragment);
    void AddDoUpdateCode(codefragment& fragment);
    void AddDoIncrementCode(codefragment& fragment);
    void AddUpdateInputsCode(codefragment& fragment);
    void AddUpdateOutputsCode(codefragment& fragment);
    // ---- the canvas class ----
    void AddCanvas(codefragment& fragment);
    void AddDrawCode(codefragment& fragment);
    void AddBoundsCode(codefragment& fragment);
    void AddGeometryCode(codefragment& fragment);

    // The title made a Java identifier: the stem of the class names.
    CEString ClassStem() const;

    CEString m_title;
    int32_t m_width = 400;
    int32_t m_height = 400;
    CEString m_controls_position = CEString("\"South\"");
    // The canvas fields written so far.
    std::set<CEString> m_declared_fields;
};

class SymScalar;
class gpoint;

// The applet as one Lua script for a host that draws and runs the controls:
// settings, variables, the table of controls and the functions the host
// calls to read the inputs, recompute, show the outputs, bound and draw.
class LuaGenerator : public GenericAppletGenerator {
public:
    LuaGenerator(AppletModel* model, CEString const& title, bool fixed_aspect_ratio, bool radians)
        : GenericAppletGenerator(model), m_title(title), m_fixed_aspect_ratio(fixed_aspect_ratio), m_radians(radians) {}

    // The whole script; 1, or 0 with nothing written when the inputs and
    // outputs cannot be computed.
    int AddLua(codefragment& fragment);
    void AddMathFunctions(codefragment& fragment);
    void AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment);
    void AddParameterDeclarations(SymScalarList& scalars, codefragment& fragment);
    void AddVars(codefragment& fragment);
    void MakeOrphanedObjectsInert(SymScalarList& known);
    void AddControls(codefragment& fragment);
    bool AddRandomButtonControl(codefragment& fragment, bool entry_written);
    void AddUpdateInputs(codefragment& fragment);
    void AddUpdateOutputs(codefragment& fragment);
    void AddRecalcGeometry(codefragment& fragment);
    void AddComputeGeometry(codefragment& fragment);
    void AddSetMinBounds(codefragment& fragment);
    void AddDrawShapes(codefragment& fragment);
    void AddInit(codefragment& fragment);
    // The engine points of the drag inputs; their applet points become drag handles.
    void CreateDragHandleList();

    CEString m_title;
    bool m_fixed_aspect_ratio;
    bool m_radians;
    std::vector<gpoint const*> m_drag_handles;
};
