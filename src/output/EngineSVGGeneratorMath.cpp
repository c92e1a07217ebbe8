// Math labels of the "svg" drawing: a value text parsed once, typeset once per
// document into the definitions and drawn wherever it is placed by reference.

#include <charconv>
#include <cmath>
#include <cwctype>
#include <string>

#include "algebra/SymScalar.h"
#include "codegen/MathSvgRenderer.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "output/EngineSVGGenerator.h"

namespace {

// The error leaf of a failed evaluation.
constexpr int kErrorNodeType = 46;

CEString LabelKey(const MathLabel& label) { return label.text + CEString(L"\n") + label.suffix; }

} // namespace

double EngineSVGGenerator::MathPixelScale(const CFStyle& style) const { return LabelFontSize(style) / 1000; }

double EngineSVGGenerator::MathScale(const CFStyle& style) const { return MathPixelScale(style) * pixelSize; }

MathLabel BuildMathLabel(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, const CEString& text,
                         bool angle, int line, const CEString& commandText) {
    MathLabel label;
    if (text.empty()) return label;
    label.text = text;
    label.displayStyle.degrees = generator.degreeMode;
    if (angle && generator.degreeMode) label.suffix = CEString(L"\u00B0");
    if (generator.mathCache.count(LabelKey(label))) return label;
    SymExpression expression;
    bool ok = nbi.ParseExpression(text, expression, false);
    if (ok && expression.ExpressionType() != 2 && expression.ExpressionType() != 5) {
        SymScalar scalar = expression.GetObject() ? expression.GetObject()->AsScalar() : SymScalar();
        if (scalar.Contains(static_cast<rv_type>(kErrorNodeType))) ok = false;
    }
    if (!ok) {
        generator.ReportLabelParseFailure(text, line, commandText);
        return label;
    }
    label.expression = expression;
    label.parsed = true;
    return label;
}

MathSvgResult EngineSVGGenerator::MeasureMath(const MathLabel& label) {
    MathSvgResult result;
    if (label.text.empty()) return result;
    const CEString key = LabelKey(label);
    auto hit = mathCache.find(key);
    if (hit != mathCache.end()) return hit->second;
    std::string prefix(1, 'm');
    prefix += std::to_string(mathCache.size());
    prefix += '_';
    const MathSvgRendering r = label.parsed ? MathSvgRenderer::Render(SymExpression(label.expression),
                                                                      label.displayStyle, prefix, label.suffix)
                                            : MathSvgRenderer::RenderLiteral(label.text + label.suffix, prefix);
    if (!r.empty) {
        result.labelId = CEString(prefix + "label");
        result.boxLeft = r.minX;
        result.boxTop = r.minY;
        result.boxWidth = r.width;
        result.boxHeight = r.height;
        labelDefs += CEString(r.defs);
        labelDefs += CEString(L"<g id='") + result.labelId + CEString(L"'>\n");
        labelDefs += CEString(r.body);
        labelDefs += L"</g>\n";
    }
    mathCache.emplace(key, result);
    return result;
}

SvgFragment EngineSVGGenerator::Math(double x, double y, const MathSvgResult& result, const CFStyle& style) const {
    SvgFragment f;
    if (result.labelId.empty()) return f;
    const double s = MathPixelScale(style);
    double px = 0, py = 0;
    WorldToPixels(x, y, px, py);
    const double hw = MathScale(style) * result.boxWidth * 0.5, hh = MathScale(style) * result.boxHeight * 0.5;
    IncludeInBounds(f.bounds, x - hw, y - hh);
    IncludeInBounds(f.bounds, x + hw, y + hh);
    CEString& out = f.layers[static_cast<int>(SvgLayer::Labels)];
    out += L"<g transform='translate(";
    out += Number(px) + CEString(L",") + Number(py) + CEString(L") scale(") + Number(s) + CEString(L") translate(");
    out += Number(-(result.boxWidth * 0.5 + result.boxLeft)) + CEString(L",") +
           Number(-(result.boxHeight * 0.5 + result.boxTop)) + CEString(L")' ");
    out += CEString(L"fill='") + Escape(style.textcolor) + CEString(L"' opacity='") + Number(style.opacity) +
           CEString(L"'>\n");
    out += CEString(L"<use xlink:href='#") + Escape(result.labelId) + CEString(L"'/>\n");
    out += L"</g>\n";
    return f;
}

s_region EngineSVGGenerator::GetLabelRegion(const s_point& anchor, const MathSvgResult& result, const CFStyle& style,
                                            bool above) const {
    const double pad = 3 * pixelSize;
    const double W = result.boxWidth * MathScale(style) + 2 * pad, H = result.boxHeight * MathScale(style) + 2 * pad;
    const double ax = anchor.x.Value().Value(), ay = anchor.y.Value().Value();
    const double bottom = above ? ay - pad : ay - H * 0.5;
    return s_region(s_point(SCReal(ax - W * 0.5), SCReal(bottom)), s_point(SCReal(ax + W * 0.5), SCReal(bottom + H)));
}

bool AngleSymbolIsInside(const CEString& text, const EngineSVGGenerator& generator) {
    // Read locale-free: the decimal separator is always the full stop.
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    if (i < text.size() && text[i] == L'+') {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) return true;
    }
    std::string ascii;
    for (; i < text.size() && text[i] > 0 && text[i] < 128; ++i) ascii.push_back(static_cast<char>(text[i]));
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || end == ascii.data()) return true;
    return generator.degreeMode ? value <= 180 : value <= M_PI;
}
