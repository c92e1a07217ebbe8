/*
 * Draws a formula or a plain text through a MathSvgDisplaySystem that lives for one call, then
 * wraps the result as an SVG document in a separate step. Render and RenderLiteral only build a
 * layout tree; both hand it to RenderTree, which lays it out, draws it and copies out markup and
 * bounds. The tree reaches the display system through the static MUIObject::m_display_system, so
 * two renderings must not overlap, on other threads either.
 */
#include "codegen/MathSvgRenderer.h"

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "codegen/MathSvgDisplaySystem.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

// Points the layout tree at a display system and puts the previous one back
// on every way out, exceptions included.
class DisplaySystemScope {
public:
    // The initialiser reads the old pointer before the body overwrites it, so scopes can nest as
    // long as they end in reverse order.
    explicit DisplaySystemScope(MathDisplaySystem* system) : m_saved(MUIObject::m_display_system) {
        MUIObject::m_display_system = system;
    }
    ~DisplaySystemScope() { MUIObject::m_display_system = m_saved; }
    DisplaySystemScope(DisplaySystemScope const&) = delete;
    DisplaySystemScope& operator=(DisplaySystemScope const&) = delete;

private:
    MathDisplaySystem* m_saved;
};

// A character XML 1.0 allows in a document.
bool IsXmlChar(wchar_t c) {
    const auto u = static_cast<uint32_t>(c);
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
           (u >= 0x10000 && u <= 0x10FFFF);
}

// The colour comes from user styles: it must not end the attribute or the
// document, so markup characters are escaped and characters XML cannot
// hold are dropped.
void AppendAttributeText(CEString& out, CEString const& text) {
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        // Needed because Document puts its attributes in apostrophes: a'b becomes a&apos;b and the
        // attribute stays open.
        case L'\'': out += L"&apos;"; break;
        case L'"': out += L"&quot;"; break;
        default:
            if (IsXmlChar(c)) {
                out += c;
            }
        }
    }
}

} // namespace

MathSvgRendering MathSvgRenderer::Render(SymExpression const& expression, MathDisplayStyle const& style,
                                         std::string const& idPrefix, CEString const& suffix, size_t bodyLimit) {
    SymExpressionObject* object = expression.GetObject();
    if (object == nullptr) {
        return MathSvgRendering();
    }
    SCMUIObject tree = object->AsMUIObject(style);
    // A null tree stays null even with a suffix, so the suffix is never drawn on its own.
    if (!suffix.empty() && !tree.IsNull()) {
        tree = tree + SCMUIObject(suffix);
    }
    return RenderTree(tree, idPrefix, bodyLimit);
}

MathSvgRendering MathSvgRenderer::RenderLiteral(CEString const& text, std::string const& idPrefix) {
    if (text.empty()) {
        return MathSvgRendering();
    }
    return RenderTree(SCMUIObject(text), idPrefix);
}

MathSvgRendering MathSvgRenderer::RenderTree(SCMUIObject const& tree, std::string const& idPrefix, size_t bodyLimit) {
    MathSvgRendering rendering;
    if (tree.IsNull()) {
        return rendering;
    }
    MathSvgDisplaySystem system(idPrefix);
    system.bodyLimit = bodyLimit;
    {
        // The system is declared outside this block, so it outlives the pointer to it, and it must
        // be installed before layout, which already measures text through it.
        DisplaySystemScope scope(&system);
        tree->ComputeLocation(0);
        tree->ComputeDisplayedLocation(0, 0, 0);
        tree->Display(0, 0, 0);
    }
    // Markup and bounds are dropped and empty stays true, so Document returns no text; only
    // overflowed tells this case from a formula with nothing to draw.
    if (system.overflowed) {
        rendering.overflowed = true;
        return rendering;
    }
    if (system.haveBounds) {
        rendering.defs = system.Defs();
        rendering.body = std::move(system.body);
        rendering.minX = system.minX;
        rendering.minY = system.minY;
        rendering.width = system.maxX - system.minX;
        rendering.height = system.maxY - system.minY;
        // The negated tests also count a NaN size as empty. Bounds from -20 to 480 give a width of
        // 500.
        rendering.empty = !(rendering.width > 0.0) || !(rendering.height > 0.0);
    }
    return rendering;
}

CEString MathSvgRenderer::Document(MathSvgRendering const& rendering, CEString const& fillColour) {
    if (rendering.empty) {
        return CEString();
    }
    std::string head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='";
    // One em is 1000 font units: a width of 1500 is written as 1.5em here but stays 1500 in the
    // viewBox, so the picture scales with the surrounding font size.
    AppendMathSvgNumber(head, rendering.width / 1000.0);
    head += "em' height='";
    AppendMathSvgNumber(head, rendering.height / 1000.0);
    head += "em' viewBox='";
    AppendMathSvgNumber(head, rendering.minX);
    head += ' ';
    AppendMathSvgNumber(head, rendering.minY);
    head += ' ';
    AppendMathSvgNumber(head, rendering.width);
    head += ' ';
    AppendMathSvgNumber(head, rendering.height);
    head += "'>\n<defs>\n";
    head += rendering.defs;
    // The fill value stays open here; the colour is escaped into it and the tail closes it. Drawn
    // elements without a fill of their own inherit this colour.
    head += "</defs>\n<g fill='";

    CEString document(head.c_str());
    AppendAttributeText(document, fillColour);
    std::string tail = "'>\n";
    tail += rendering.body;
    tail += "</g>\n</svg>\n";
    document += CEString(tail.c_str());
    return document;
}
