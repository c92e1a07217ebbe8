#include "app/AppletGenerator.h"

#include "app/AppletModel.h"
#include "codegen/CodeGenerator.h"

namespace {

// The title as a Java class name: letters, digits and underscores, never
// starting with a digit; "Applet" when nothing is left.
CEString JavaClassName(CEString const& title) {
    CEString name;
    for (wchar_t c : title)
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_') name += c;
    if (name.empty() || (name[0] >= L'0' && name[0] <= L'9')) name = CEString("Applet") + name;
    return name;
}
} // namespace

void AppletGenerator::AddApplet(codefragment& f) {
    f.Add(CEString("import java.applet.Applet;"));
    f.Add(CEString("import java.awt.Graphics;"));
    f.Add(CEString(""));
    f.Add(CEString("public class ") + JavaClassName(m_title) + CEString(" extends Applet {"));
    ++f.level;
    m_model->AddJavaDeclarationCode(f);
    f.Add(CEString("public void computeGeometry() {"));
    ++f.level;
    m_model->AddComputeGeometryCode(f);
    --f.level;
    f.Add(CEString("}"));
    f.Add(CEString("public void paint(Graphics g) {"));
    ++f.level;
    f.Add(CEString("computeGeometry();"));
    m_model->AddJavaDrawCode(CEString("g"), f);
    --f.level;
    f.Add(CEString("}"));
    --f.level;
    f.Add(CEString("}"));
}

void AppletGenerator::CreateMathematicaDynamicModule(codefragment& f) {
    f.Add(CEString("DynamicModule[{},"));
    ++f.level;
    f.Add(CEString("Dynamic[Show[Graphics[{"));
    ++f.level;
    m_model->AddMathematicaDrawCode(f);
    --f.level;
    f.Add(CEString("}]"));
    m_model->AddToMathematicaShow(f);
    f.Add(CEString("]]"));
    --f.level;
    f.Add(CEString("]"));
}
