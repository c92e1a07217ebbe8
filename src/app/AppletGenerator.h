#pragma once

// Writers of an applet model for targets other than the web page: a Java
// applet, a Mathematica dynamic module and a Lua program. Each writes a
// frame (class, module or chunk) and lets the model's objects and controls
// write their declarations, computations and drawing into it.

#include <cstdint>
#include <set>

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

class LuaGenerator : public GenericAppletGenerator {
public:
    LuaGenerator(AppletModel* model, CEString const& title, bool first, bool second)
        : GenericAppletGenerator(model), m_title(title), m_first(first), m_second(second) {}

    void AddLua(codefragment& fragment);

    CEString m_title;
    bool m_first;
    bool m_second;
};
