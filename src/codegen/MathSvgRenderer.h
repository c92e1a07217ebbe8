// Renders a formula, or a plain text, as SVG with the built-in glyph font,
// and wraps a rendering into a standalone document.
#pragma once

#include "base/CEString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class MathDisplayStyle;
class SCMUIObject;
class SymExpression;

// Outline definitions, drawn elements and their bounding box, in font units
// at level 0 with y downward.
struct MathSvgRendering {
    std::string defs;
    std::string body;
    double minX = 0.0;
    double minY = 0.0;
    double width = 0.0;
    double height = 0.0;
    // Nothing visible was drawn.
    bool empty = true;
    // The body passed its limit and was cut short: not a whole picture.
    bool overflowed = false;
};

// Not reentrant: a rendering points the layout tree's class-wide display
// system at its own for the length of the call.
class MathSvgRenderer {
public:
    // The expression's layout tree, followed by the suffix when that is not
    // empty. The id prefix goes in front of every outline id. A body that
    // would pass bodyLimit bytes is cut while it is drawn and marked overflowed.
    static MathSvgRendering Render(SymExpression const& expression, MathDisplayStyle const& style,
                                   std::string const& idPrefix, CEString const& suffix, size_t bodyLimit = SIZE_MAX);
    // One text run; an empty text gives the empty rendering.
    static MathSvgRendering RenderLiteral(CEString const& text, std::string const& idPrefix);
    // Lays out and draws any layout tree; a null tree gives the empty rendering.
    static MathSvgRendering RenderTree(SCMUIObject const& tree, std::string const& idPrefix,
                                       size_t bodyLimit = SIZE_MAX);
    // The empty text for an empty rendering.
    static CEString Document(MathSvgRendering const& rendering, CEString const& fillColour);
};
