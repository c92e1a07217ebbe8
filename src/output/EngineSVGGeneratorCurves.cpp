// Curve paths of the "svg" drawing: each sampled piece of a curve becomes a
// cubic Bezier built from the curve's derivatives at the piece's ends.

#include <algorithm>
#include <cmath>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "output/EngineSVGGenerator.h"

// The generator whose curve is being sampled; the sampling callback is a plain function.
EngineSVGGenerator* theSVGGenerator = nullptr;

// Forwards to the one generator held in the global pointer, so two generators cannot sample curves
// at the same time. With no generator set, the piece is dropped.
void drawSplineCurveCallBack(double x1, double y1, double x2, double y2, double t1, double t2) {
    if (theSVGGenerator) theSVGGenerator->AddSplineToCurve(x1, y1, x2, y2, t1, t2);
}

// The lengths are in world units, so that the frame's scaling turns them back into pixels: style 1
// gives 0.28 and 0.12 at pixel size 0.04, or 7 and 3 pixels. Other styles get a zero gap, which
// draws an unbroken line.
void EngineSVGGenerator::GetDashPattern(int lineStyle, double& dash, double& gap) const {
    if (lineStyle == 1) {
        dash = 7 * pixelSize;
        gap = 3 * pixelSize;
    } else {
        dash = 10 * pixelSize;
        gap = 0;
    }
}

// Leaves the d attribute open for the path data. FinalizePath starts with the closing quote, so
// the two are used as a pair.
CEString EngineSVGGenerator::InitializePath(const CEString& name) const {
    return CEString(L"<path id='") + Escape(name) + CEString(L"' d='");
}

CEString EngineSVGGenerator::DashAttribute(const CFStyle& style) const {
    if (style.linestyle <= 0) return CEString();
    double dash = 0, gap = 0;
    GetDashPattern(style.linestyle, dash, gap);
    return CEString(L" stroke-dasharray='") + Number(dash) + CEString(L",") + Number(gap) + CEString(L"'");
}

CEString EngineSVGGenerator::FinalizePath(const CFStyle& style) const {
    CEString out(L"' stroke='");
    out += Escape(style.color);
    out += L"' fill='none' stroke-width='";
    out += Number(style.linewidth * pixelSize);
    out += L"'";
    out += DashAttribute(style);
    out += L"/>\n";
    return out;
}

// Turns end points and derivatives into a cubic Bezier whose control points lie a third of the
// parameter step along each tangent. For x = t, y = t * t from t = 0 to 3, h is 1 and the control
// points are (1, 0) and (2, 3), which reproduces the parabola exactly.
CEString EngineSVGGenerator::DrawSplineSegment(SCReal x1, SCReal y1, SCReal x2, SCReal y2, SCReal t1, SCReal t2,
                                               SCReal dx1, SCReal dy1, SCReal dx2, SCReal dy2) {
    // A piece without finite ends cannot be drawn; the next piece starts afresh.
    if (!is_finite_value(x1) || !is_finite_value(y1) || !is_finite_value(x2) || !is_finite_value(y2)) {
        penDown = false;
        return CEString();
    }
    const SCReal h = (t2 - t1) * (SCReal(1) / SCReal(3));
    const SCReal c1x = x1 + h * dx1, c1y = y1 + h * dy1;
    const SCReal c2x = x2 - h * dx2, c2y = y2 - h * dy2;
    CEString out;
    const double u = pixelSize;
    const double sx = x1.Value().Value(), sy = y1.Value().Value();
    // A move is written only at the start or when this piece begins more than a hundredth of a
    // pixel from where the last one ended. Otherwise the path continues, which keeps joins and
    // dashes unbroken.
    if (!penDown || std::fabs(sx - penX) > 0.01 * u || std::fabs(sy - penY) > 0.01 * u) {
        out += L" M ";
        out += x1.AsString(15);
        out += L" ";
        out += y1.AsString(15);
        out += L" ";
        penDown = true;
    }
    if (is_finite_value(c1x) && is_finite_value(c1y) && is_finite_value(c2x) && is_finite_value(c2y)) {
        out += L" C ";
        out += c1x.AsString(15);
        out += L" ";
        out += c1y.AsString(15);
        out += L"  ";
        out += c2x.AsString(15);
        out += L" ";
        out += c2y.AsString(15);
        out += L"  ";
    } else {
        // No usable tangent at an end: the piece is drawn straight.
        out += L" L ";
    }
    out += x2.AsString(15);
    out += L" ";
    out += y2.AsString(15);
    out += L" ";
    // Remembered so that the next piece can tell whether it continues this one.
    penX = x2.Value().Value();
    penY = y2.Value().Value();
    return out;
}

// Curve clears the flag when it starts, so derivatives set before that call do not reach its
// pieces.
void EngineSVGGenerator::SetCurveDerivatives(const SymScalar& X, const SymScalar& Y, const SymScalar& T) {
    // T is const here, so DerivativeTop is given a copy.
    SymScalar parameter = T;
    curveDxDt = X.Clean().DerivativeTop(parameter);
    curveDyDt = Y.Clean().DerivativeTop(parameter);
    curveParameter = T;
    curveDerivativesSet = true;
}

// Without derivatives both results are zero, which puts the control points on the piece's ends and
// makes the Bezier a straight stroke.
void EngineSVGGenerator::EvaluateDerivatives(SCReal t, SCReal& dx, SCReal& dy) {
    if (!curveDerivativesSet) {
        dx = SCReal(0);
        dy = SCReal(0);
        return;
    }
    dx = curveDxDt.EvaluateAtReal(curveParameter, t);
    dy = curveDyDt.EvaluateAtReal(curveParameter, t);
}

// Evaluates the tangents at both ends and appends the piece, so pieces must arrive in drawing
// order between InitializePath and FinalizePath.
void EngineSVGGenerator::AddSplineToCurve(double x1, double y1, double x2, double y2, double t1, double t2) {
    SCReal dx1, dy1, dx2, dy2;
    EvaluateDerivatives(SCReal(t1), dx1, dy1);
    EvaluateDerivatives(SCReal(t2), dx2, dy2);
    curvePath +=
        DrawSplineSegment(SCReal(x1), SCReal(y1), SCReal(x2), SCReal(y2), SCReal(t1), SCReal(t2), dx1, dy1, dx2, dy2);
}

CEString EngineSVGGenerator::Curve(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                                   const CFStyle& style, bool parameterIsX) {
    if (!style.visible) return CEString();
    // The pointer has to be set before DrawCurve below, whose callback carries no generator
    // argument.
    theSVGGenerator = this;
    curvePath.clear();
    // Makes the first piece write a move even if it starts where an earlier curve ended; path data
    // must begin with one.
    penDown = false;
    curveStyle = style;
    curveDerivativesSet = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    OverdrawnWindow(xmin, ymin, xmax, ymax);
    // The sampled height is symmetric about y = 0 and large enough for the whole window: by
    // default e is 11.6 and the height 23.2.
    const double e = std::max(std::fabs(ymin), std::fabs(ymax));
    curvePath = InitializePath(name);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // For an unknown name no piece is added, and the result is a path element with empty data.
    if (engine && engine->LookupObject(name).get()) {
        // No curve object gives its parametric derivatives yet, so each piece is
        // drawn with control points on its ends (a straight piece).
        const double left = parameterIsX ? t0 : xmin;
        const double width = parameterIsX ? t1 - t0 : xmax - xmin;
        nbi.DrawCurve(name, left, -e, width, 2 * e, pixelSize, drawSplineCurveCallBack, t0, t1);
    }
    // The style attributes follow the pieces because the d attribute is still open until here.
    curvePath += FinalizePath(style);
    return curvePath;
}
