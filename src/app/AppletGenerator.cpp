/*
 * Writes a Lua script by framing what the model writes for its objects: declarations at top level,
 * then the bodies of computeGeometry and drawShapes.
 */
#include "app/AppletGenerator.h"

#include "app/AppletModel.h"
#include "codegen/CodeGenerator.h"

namespace {

// The title on one comment line: a line break would end the comment.
CEString OneLine(CEString const& title) {
    CEString line = title;
    for (auto& c : line)
        if (c == L'\n' || c == L'\r') c = L' ';
    return line;
}

} // namespace

void LuaGenerator::AddLua(codefragment& f) {
    f.Add(CEString("-- ") + OneLine(m_title));
    LuaAppletCodeGenerator generator;
    m_model->AddLuaDeclarationCode(f, &generator);
    f.Add(CEString("function computeGeometry()"));
    // The level is raised just around the body, so function and end stay aligned.
    ++f.level;
    m_model->AddLuaComputeCode(f);
    --f.level;
    f.Add(CEString("end"));
    f.Add(CEString("function drawShapes(ctx)"));
    ++f.level;
    m_model->AddLuaDrawCode(f);
    --f.level;
    f.Add(CEString("end"));
}
