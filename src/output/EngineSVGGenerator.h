#pragma once

// The writer of the "svg" drawing: the frame that maps world coordinates (y up)
// onto a 500 by 500 pixel page (y down), the number format, the document head
// and end, and one operation per kind of element. Every text that comes from the
// program (names, colours, fonts, labels, titles) is escaped where it is written,
// so input never adds markup; no non-finite number reaches an attribute.

#include <map>
#include <vector>

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "mathlayout/MathDisplayStyle.h"
#include "model/CFStyle.h"
#include "model/SvgFragment.h"

class CFModel;
class GeometryEngineNameBasedInterface;
class SCGObject;
class gline;
class gsegment;
struct EllipseParams;

// A value text to typeset as a label, with what the typesetter needs.
struct MathLabel {
    MathLabel() {
        displayStyle.show_intermediate_variables = true;
        displayStyle.third_flag = true;
        displayStyle.format = 7;
        displayStyle.vectors_as_columns = true;
    }
    CEString text;
    // The degree sign after an angle in degree mode, else empty.
    CEString suffix;
    SymExpression expression;
    MathDisplayStyle displayStyle;
    bool parsed = false;
};

// A measured label: the id of its definition (empty: nothing to draw) and its
// box in font units, 1000 per em.
struct MathSvgResult {
    CEString labelId;
    double boxLeft = 0, boxTop = 0, boxWidth = 0, boxHeight = 0;
};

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

    // ---- math labels ----
    MathSvgResult MeasureMath(const MathLabel& label);
    SvgFragment Math(double x, double y, const MathSvgResult& result, const CFStyle& style) const;
    s_region GetLabelRegion(const s_point& anchor, const MathSvgResult& result, const CFStyle& style, bool above) const;
    double MathPixelScale(const CFStyle& style) const;
    double MathScale(const CFStyle& style) const;

    // ---- relation marks and dimensions ----
    SvgFragment DrawCongruenceTicks(const gsegment& segment, int count, const CFStyle& style) const;
    SvgFragment DrawParallelMarks(s_vector direction, const gline& line, int count, const CFStyle& style) const;
    SvgFragment DrawPerpendicularSymbol(const s_point& corner, s_vector first, s_vector second,
                                        const CFStyle& style) const;
    SvgFragment DrawArc(const s_point& centre, const s_vector& first, const s_vector& second, const SCReal& radius,
                        const CFStyle& style) const;
    SvgFragment DrawMeasurementLine(const s_point& p1, const s_point& p2, const CFStyle& style, const MathLabel& label);
    SvgFragment DrawDistanceSymbol(const s_point& p1, const s_point& p2, int side, const CFStyle& style,
                                   const s_vector* direction, const MathLabel& label);
    SvgFragment DrawAngleSymbol(const s_point& vertex, const s_vector& a, const s_vector& b, const CFStyle& style,
                                bool inside, const MathLabel& label, bool betweenLines);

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
    // Measured labels by text, line feed and suffix.
    std::map<CEString, MathSvgResult> mathCache;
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

// The label of a value text: parsed once per key, a text that does not parse
// reported once with the command's line and text. The angle flag asks for the
// degree sign in degree mode.
MathLabel BuildMathLabel(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, const CEString& text,
                         bool angle, int line, const CEString& commandText);

// Whether an angle's value text marks the angle itself (true) or its reflex
// angle: its leading number, read locale-free, at most 180 or pi.
bool AngleSymbolIsInside(const CEString& text, const EngineSVGGenerator& generator);

// Of four directions the one farthest clockwise (sense +1) or anticlockwise (-1).
s_vector outsideDirection(const s_vector& d1, const s_vector& d2, const s_vector& d3, const s_vector& d4, int sense);

// The stroke from the point to the segment's nearer end when the point lies
// outside the segment; id "inc" followed by the suffix.
SvgFragment ExtendLineToPoint(const EngineSVGGenerator& generator, const s_point& point, const gsegment& segment,
                              const CFStyle& style, CEString idSuffix);

// Shared by the constraint and construction drawings: a line or a segment with
// both ends that exists; a segment's name from its end names in code point
// order; the right angle between two lines with the extensions of visible
// segments that do not reach the corner; the extension of a segment to a point.
bool LineExists(const SCGObject& object);
CEString CFCreateSegmentNamePermissive(const CEString& first, const CEString& second);
SvgFragment GetPerpendicularSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model,
                                const CEString& first, const CEString& second, const CFStyle& style);
SvgFragment GetIncidenceSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model,
                            const CEString& pointName, const CEString& segmentName, const CFStyle& style);

// The path data of a zigzag spring from a to b.
std::string springPathSVG(const s_point& a, const s_point& b, double width, int coils);
