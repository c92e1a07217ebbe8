#pragma once

// Writers of an applet model for targets other than the web page: a Java
// applet, a Mathematica dynamic module and a Lua program. Each writes a
// frame (class, module or chunk) and lets the model's objects write their
// declarations, computations and drawing into it.

#include "app/appgen.h"
#include "base/CEString.h"

class AppletGenerator : public GenericAppletGenerator {
public:
    AppletGenerator(AppletModel* model, CEString const& title) : GenericAppletGenerator(model), m_title(title) {}

    void AddApplet(codefragment& fragment);
    void CreateMathematicaDynamicModule(codefragment& fragment);

    CEString m_title;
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
