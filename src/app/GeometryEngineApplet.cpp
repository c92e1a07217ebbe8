// The geometry engine's part in writing the "app" page. These members of
// the engine live here, above the engine's folder, because they drive the
// page writer.

#include "app/AppletGenerator.h"
#include "app/GeometryAppletModel.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"

namespace {

// A style sheet address the page may link to: a relative address, or one
// with the http or https scheme. A link to any other scheme (javascript:,
// data:, file:) or to another host without a scheme is refused.
bool AcceptableStyleAddress(CEString const& address) {
    if (address.size() >= 2 && address[0] == L'/' && address[1] == L'/') return false;
    size_t const end = address.find_first_of(L"/?#");
    size_t const colon = address.find(L':');
    if (colon == CEString::npos || (end != CEString::npos && end < colon)) return true;
    CEString scheme = address.substr(0, colon);
    for (auto& c : scheme)
        if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    return scheme == CEString("http") || scheme == CEString("https");
}

} // namespace

GeometryAppletModel* GeometryEngine::CreateGeometryAppletModel() { return new GeometryAppletModel(this); }

CEString GeometryEngine::GenerateJavaScript(GeometryAppletModel* model, CEString& head, CEString& tail, CEString& style,
                                            bool inline_style, CEString title, CEURLEncoderInterface const* encoder,
                                            bool fixed_aspect_ratio, bool credit_line, bool drag_solving) {
    JavaScriptGenerator generator(model, title, fixed_aspect_ratio, credit_line, drag_solving);
    // The writer escapes "</" inside a style element and attribute-encodes
    // an address; an address of another scheme is not written at all.
    generator.m_style_text = inline_style || AcceptableStyleAddress(style) ? style : CEString();
    generator.m_inline_style = inline_style;
    codefragment script, head_part, tail_part;
    for (codefragment* f : {&script, &head_part, &tail_part}) {
        f->indent_unit = CEString("    ");
        f->level = 0;
    }
    nullURLEncoder plain;
    generator.AddJavaScript(script, head_part, tail_part, encoder ? encoder : &plain);
    head = head_part.text;
    tail = tail_part.text;
    return script.text;
}

namespace {

codefragment Fragment() {
    codefragment f;
    f.indent_unit = CEString("    ");
    return f;
}

} // namespace

CEString GeometryEngine::GenerateJavaApplet(GeometryAppletModel* model, CEString title) {
    AppletGenerator generator(model, title);
    codefragment f = Fragment();
    generator.AddApplet(f);
    return f.text;
}

CEString GeometryEngine::GenerateLua(GeometryAppletModel* model, CEString title, bool option) {
    LuaGenerator generator(model, title, option, true);
    codefragment f = Fragment();
    generator.AddLua(f);
    return f.text;
}

CEString GeometryEngine::GenerateMathematicaApplet(GeometryAppletModel* model) {
    AppletGenerator generator(model, CEString());
    codefragment f = Fragment();
    generator.CreateMathematicaDynamicModule(f);
    return f.text;
}
