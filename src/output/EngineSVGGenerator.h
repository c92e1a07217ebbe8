#pragma once

// The writer of the "svg" drawing: the frame that maps world coordinates (y up)
// onto a 500 by 500 pixel page (y down), the number format, the document head
// and end, and one operation per kind of element. Every text that comes from the
// program (names, colours, fonts, labels, titles) is escaped where it is written,
// so input never adds markup; no non-finite number reaches an attribute.

#include <map>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "model/CFStyle.h"
#include "model/SvgFragment.h"

class GeometryEngineNameBasedInterface;
struct EllipseParams;

// A label text that did not parse as a formula, with the command that asked for it.
struct MathLabelParseFailure {
    CEString labelText;
    int line = 0;
    CEString commandText;
};

class EngineSVGGenerator {
public:
    EngineSVGGenerator() = default;
    EngineSVGGenerator(const EngineSVGGenerator&) = delete;
    EngineSVGGenerator& operator=(const EngineSVGGenerator&) = delete;

    // ---- frame ----
    void WorldToPixels(double x, double y, double& px, double& py) const;
    void IncludeInBounds(SvgBounds& b, double x, double y) const;
    void IncludeInBounds(SvgBounds& b, const s_point& p) const;
    void OverdrawnWindow(double& xmin, double& ymin, double& xmax, double& ymax) const;
    void FitViewToDrawing(const SvgBounds& b, double& x0, double& y0, double& x1, double& y1) const;

    // ---- text ----
    // "%.10g" in the C locale; a non-finite value prints "0".
    static CEString Number(double value);
    // SCReal::AsString with 15 digits for finite values; "0" otherwise.
    static CEString Coordinate(const SCReal& value);
    // Escaped for an attribute value in single or double quotes, or a text node.
    static CEString Escape(const CEString& text);

    // ---- document frame ----
    void Introduction();
    CEString FrameSVG(const SvgFragment& f) const;
    CEString EndMatter(CEString& svg, const SvgBounds& b);
    double TitleBandHeight() const;
    double CaptionBandHeight() const;
    void ReportLabelParseFailure(const CEString& labelText, int line, const CEString& commandText);

    // ---- title and caption ----
    void SetTitle(const CEString& title);
    void SetCaptionParagraphs(const std::vector<CEString>& paragraphs);
    CEString TitleAndCaptionSVG() const;

    // ---- points, segments, arrow heads, masses and springs ----
    double LabelFontSize(const CFStyle& style) const;
    SvgFragment Text(double x, double y, CEString text, const CFStyle& style) const;
    SvgFragment Point(const CEString& name, double x, double y, const CFStyle& style, bool label) const;
    CEString Segment(const CEString& id, const CEString& x1, const CEString& y1, const CEString& x2, const CEString& y2,
                     const CFStyle& style) const;
    SvgFragment DrawArrowHead(const s_point& tip, const s_vector& direction, const CFStyle& style) const;
    CEString Mass(const CEString& id, const CEString& cx, const CEString& cy, const CFStyle& style) const;
    CEString Spring(const s_point& p1, const s_point& p2, const CFStyle& style) const;

    // ---- segment neighbours ----
    void AddSegmentNeighbor(const CEString& point, const s_point& midpoint);
    std::vector<s_point> GetNeighborMidpoints(const CEString& point) const;

    // ---- paths and sampled curves ----
    void GetDashPattern(int lineStyle, double& dash, double& gap) const;
    CEString InitializePath(const CEString& name) const;
    CEString FinalizePath(const CFStyle& style) const;
    // " stroke-dasharray='dash,gap'" for a line style above 0, else empty.
    CEString DashAttribute(const CFStyle& style) const;
    CEString DrawSplineSegment(SCReal x1, SCReal y1, SCReal x2, SCReal y2, SCReal t1, SCReal t2, SCReal dx1, SCReal dy1,
                               SCReal dx2, SCReal dy2);
    // The curve about to be sampled as x(T), y(T): its derivatives by T give the
    // control points. Curve objects hand their T, X and Y expressions here.
    void SetCurveDerivatives(const SymScalar& X, const SymScalar& Y, const SymScalar& T);
    void EvaluateDerivatives(SCReal t, SCReal& dx, SCReal& dy);
    void AddSplineToCurve(double x1, double y1, double x2, double y2, double t1, double t2);
    CEString Curve(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                   const CFStyle& style, bool parameterIsX);

    // ---- conics and infinite lines ----
    CEString Circle(const CEString& name, const CEString& cx, const CEString& cy, const CEString& r,
                    const CFStyle& style) const;
    CEString Ellipse(const CEString& name, const EllipseParams& params, const CFStyle& style) const;
    CEString Hyperbola(const CEString& name, const std::vector<s_point>& points, const CFStyle& style) const;
    CEString Parabola(const CEString& name, const s_point& p0, const s_point& p1, const s_point& p2,
                      const CFStyle& style) const;
    CEString InfiniteLine(const CEString& name, double a, double b, double c, const CFStyle& style) const;

    // The script that switches the frame groups by a timer (not used by the drawing).
    static CEString JSAnimationController(int frames, double duration);

    // ---- state, in declaration order ----
    double pixelSize = 0.04;
    int frameWidth = 500;
    int frameHeight = 500;
    double viewLeft = -10;
    double viewTop = -10;
    double viewWidth = 20;
    double viewHeight = 20;
    double symbolSize = 60;
    bool degreeMode = false;
    std::map<CEString, std::vector<s_point>> segmentNeighbors;
    CEString curvePath;
    bool penDown = false;
    double penX = 0, penY = 0;
    SymScalar curveDxDt, curveDyDt, curveParameter;
    bool curveDerivativesSet = false;
    CFStyle curveStyle;
    CEString introduction;
    // Definitions of measured math labels; the label writer appends to it.
    CEString labelDefs;
    std::vector<MathLabelParseFailure> labelParseFailures;
    std::vector<CEString> captionParagraphs;
    std::vector<CEString> titleLines;
    double titleFontSize = 0;
    std::vector<CEString> captionLines;
    bool fitView = true;
};

// The sampling callback of a curve: one piece from (x1, y1) at t1 to (x2, y2) at t2,
// added to the curve of the generator that is drawing one.
void drawSplineCurveCallBack(double x1, double y1, double x2, double y2, double t1, double t2);

// The path data of a zigzag spring from a to b.
std::string springPathSVG(const s_point& a, const s_point& b, double width, int coils);
