#include "app/PageScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "algebra/GeometryEvaluator.h"
#include "algebra/GeometryRValue.h"
#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString NonFinite(double value) {
    if (std::isnan(value)) return CEString("NaN");
    return CEString(value < 0 ? "-Infinity" : "Infinity");
}

CEString Special(SCReal const& value) {
    if (value.IsInfinite()) return CEString(value.IsNegative() ? "-Infinity" : "Infinity");
    return CEString("NaN");
}

} // namespace

CEString PageScriptName(SymScalar const& scalar) {
    JavaScriptAppletCodeGenerator generator;
    return scalar->AsCodeString(generator);
}

CEString PageScriptNumber(SCReal const& value, int format) {
    if (!value.IsFinite() || !std::isfinite(value.AsDouble())) {
        // A finite kind holding a non-finite double is written by that double.
        return value.IsFinite() ? NonFinite(value.AsDouble()) : Special(value);
    }
    return value.AsString(format);
}

CEString PageScriptValue(SCReal const& value) {
    if (!value.IsFinite() || !std::isfinite(value.AsDouble())) return CEString("0");
    return value.AsString(RoundTripDigits(value.AsDouble(), 15));
}

CEString PageScriptFormatted(double value, int digits, bool fixed) {
    if (!std::isfinite(value)) return NonFinite(value);
    // to_chars writes as printf does in the "C" locale.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                fixed ? std::chars_format::fixed : std::chars_format::general, digits);
    if (result.ec != std::errc()) return CEString("0");
    return CEString(std::string(buffer, result.ptr));
}

CEString PageScriptFixed(double value) { return PageScriptFormatted(value, 6, true); }

namespace {

// The empty handle: a default SymScalar is the number 0.
SymScalar None() { return SymScalar{static_cast<RValue*>(nullptr)}; }

// x reduced into [0, m), written so that the page reduces it as it moves.
SymScalar Within(SymScalar const& x, SymScalar const& m) { return x - m * floor(x / m); }

// A direction in [0, 2pi) of a run.
SymScalar DirectionOf(SymScalar const& dx, SymScalar const& dy) {
    return Within(atan2(dy, dx), SymScalar(2) * SymPi());
}

// The run of a segment or a line (a line a x + b y + c = 0 runs along (b, -a), as the figure
// measures its direction); false for another form.
bool RunOf(PageForm const& form, SymScalar& dx, SymScalar& dy) {
    if (form.kind == PageForm::segment) {
        dx = form.values[2] - form.values[0];
        dy = form.values[3] - form.values[1];
        return true;
    }
    if (form.kind == PageForm::line) {
        dx = form.values[1];
        dy = SymScalar(0) - form.values[0];
        return true;
    }
    return false;
}

// The corners of a polygon, or of the points a list names; false unless each is a point.
bool CornersOf(SymScalar const& operand, PageForms const& forms, std::vector<SymScalar>& corners) {
    RValue* node = operand.GetRValue();
    if (node && node->type() == rv_list) {
        for (int i = 0; i < node->Length(); ++i) {
            PageForm one;
            SymScalar const item = *static_cast<NaryRValue*>(node)->Operands().Item(i);
            if (!forms(item, one) || one.kind != PageForm::point) return false;
            corners.insert(corners.end(), one.values.begin(), one.values.end());
        }
        return corners.size() >= 6;
    }
    PageForm form;
    if (!forms(operand, form) || form.kind != PageForm::polygon) return false;
    corners = form.values;
    return corners.size() >= 6;
}

SymScalar Hypot(SymScalar const& dx, SymScalar const& dy) { return sqrt(dx * dx + dy * dy); }

// The gap of a point from a circle, or its distance from a segment's or a line's carrier.
SymScalar DistanceOfPoint(PageForm const& p, PageForm const& other) {
    SymScalar const x = p.values[0], y = p.values[1];
    switch (other.kind) {
    case PageForm::point: return Hypot(other.values[0] - x, other.values[1] - y);
    case PageForm::circle: return Hypot(other.values[0] - x, other.values[1] - y) - other.values[2];
    case PageForm::segment: {
        SymScalar const dx = other.values[2] - other.values[0], dy = other.values[3] - other.values[1];
        return fabs(dx * (y - other.values[1]) - dy * (x - other.values[0])) / Hypot(dx, dy);
    }
    case PageForm::line:
        return fabs(other.values[0] * x + other.values[1] * y + other.values[2]) /
               Hypot(other.values[0], other.values[1]);
    default: return None();
    }
}

// The measurement written from the page's forms, before it is checked against the figure; some
// are written two ways, of which the one the figure reads is kept.
std::vector<SymScalar> Written(SymScalar const& measurement, PageForms const& forms) {
    RValue* node = measurement.GetRValue();
    int const count = node->Length();
    std::vector<PageForm> form(count);
    int formed = 0;
    for (int i = 0; i < count && i < 3; ++i) {
        SymScalar const operand = i == 0 ? node->First() : i == 1 ? node->Second() : node->Third();
        if (forms(operand, form[i])) ++formed;
    }
    bool const all = formed == count;
    auto is = [&](int i, PageForm::Kind kind) { return all && i < count && form[i].kind == kind; };
    SymScalar dx, dy;
    switch (measurement.type()) {
    case rv_distance:
        if (is(0, PageForm::point)) return {DistanceOfPoint(form[0], form[1])};
        if (is(1, PageForm::point)) return {DistanceOfPoint(form[1], form[0])};
        break;
    case rv_length:
        if (is(0, PageForm::segment))
            return {DistanceOfPoint(PageForm{PageForm::point, {form[0].values[0], form[0].values[1]}},
                                    PageForm{PageForm::point, {form[0].values[2], form[0].values[3]}})};
        break;
    case rv_binary_slope:
        if (is(0, PageForm::point) && is(1, PageForm::point))
            return {(form[1].values[1] - form[0].values[1]) / (form[1].values[0] - form[0].values[0])};
        break;
    case rv_unary_slope:
        if (all && RunOf(form[0], dx, dy)) return {dy / dx};
        break;
    case rv_binary_direction:
        if (is(0, PageForm::point) && is(1, PageForm::point))
            return {DirectionOf(form[1].values[0] - form[0].values[0], form[1].values[1] - form[0].values[1])};
        break;
    case rv_unary_direction:
        // A line's coefficients may hold its normal either way round.
        if (all && RunOf(form[0], dx, dy)) {
            if (form[0].kind == PageForm::segment) return {DirectionOf(dx, dy)};
            return {DirectionOf(dx, dy), DirectionOf(SymScalar(0) - dx, SymScalar(0) - dy)};
        }
        break;
    case rv_ternary_angle:
        if (is(0, PageForm::point) && is(1, PageForm::point) && is(2, PageForm::point)) {
            SymScalar const ux = form[0].values[0] - form[1].values[0], uy = form[0].values[1] - form[1].values[1];
            SymScalar const wx = form[2].values[0] - form[1].values[0], wy = form[2].values[1] - form[1].values[1];
            SymScalar const cross = ux * wy - uy * wx;
            return {atan2(sqrt(cross * cross), ux * wx + uy * wy)};
        }
        break;
    case rv_binary_angle: {
        // Of two lines, segments or vectors: the turn from the first to the second within a
        // half turn, one way or the other, as the figure reads their sides.
        SymScalar ux, uy, wx, wy;
        if (all && RunOf(form[0], ux, uy) && RunOf(form[1], wx, wy)) {
            SymScalar const cross = ux * wy - uy * wx, dot = ux * wx + uy * wy;
            SymScalar const half = SymPi() / SymScalar(2);
            return {half - atan(dot / cross), half + atan(dot / cross)};
        }
        break;
    }
    case rv_radius:
        if (is(0, PageForm::circle)) return {form[0].values[2]};
        break;
    case rv_area:
    case rv_perimeter: {
        bool const area = measurement.type() == rv_area;
        if (is(0, PageForm::circle)) {
            SymScalar const r = form[0].values[2];
            return {area ? SymPi() * r * r : SymScalar(2) * SymPi() * r};
        }
        // An ellipse's area from its coefficients, whatever their scale: pi |det M| over
        // (A B - C^2)^(3/2), M the symmetric matrix of the form.
        if (area && is(0, PageForm::conic)) {
            std::vector<SymScalar> const& k = form[0].values;
            SymScalar const minor = k[0] * k[1] - k[2] * k[2];
            SymScalar const det = k[0] * (k[1] * k[5] - k[4] * k[4]) - k[2] * (k[2] * k[5] - k[4] * k[3]) +
                                  k[3] * (k[2] * k[4] - k[1] * k[3]);
            return {SymPi() * fabs(det) / (minor * sqrt(minor))};
        }
        std::vector<SymScalar> c;
        if (!CornersOf(node->First(), forms, c)) break;
        size_t const n = c.size() / 2;
        SymScalar sum(0);
        for (size_t i = 0; i < n; ++i) {
            size_t const j = (i + 1) % n;
            sum = sum + (area ? c[2 * i] * c[2 * j + 1] - c[2 * j] * c[2 * i + 1]
                              : Hypot(c[2 * j] - c[2 * i], c[2 * j + 1] - c[2 * i + 1]));
        }
        return {area ? fabs(sum) / SymScalar(2) : sum};
    }
    case rv_moment: {
        // About the axes through the centroid, from the signed sums over the sides, in either
        // order of the corners.
        std::vector<SymScalar> c;
        if (!CornersOf(node->First(), forms, c)) break;
        size_t const n = c.size() / 2;
        SymScalar twice(0), cx(0), cy(0), ixx(0), iyy(0), ixy(0);
        for (size_t i = 0; i < n; ++i) {
            size_t const j = (i + 1) % n;
            SymScalar const x0 = c[2 * i], y0 = c[2 * i + 1], x1 = c[2 * j], y1 = c[2 * j + 1];
            SymScalar const cross = x0 * y1 - x1 * y0;
            twice = twice + cross;
            cx = cx + (x0 + x1) * cross;
            cy = cy + (y0 + y1) * cross;
            ixx = ixx + (y0 * y0 + y0 * y1 + y1 * y1) * cross;
            iyy = iyy + (x0 * x0 + x0 * x1 + x1 * x1) * cross;
            ixy = ixy + (x0 * y1 + SymScalar(2) * x0 * y0 + SymScalar(2) * x1 * y1 + x1 * y0) * cross;
        }
        // The centroid's sums over 6 A, with A half the signed sum.
        SymScalar const area = twice / SymScalar(2);
        SymScalar const gx = cx / (SymScalar(3) * twice), gy = cy / (SymScalar(3) * twice);
        SymScalar const sign = signum(twice);
        switch (static_cast<MomentRValue*>(node)->Kind()) {
        case moment_ix: return {sign * (ixx / SymScalar(12) - area * gy * gy)};
        case moment_iy: return {sign * (iyy / SymScalar(12) - area * gx * gx)};
        case moment_ixy: return {sign * (ixy / SymScalar(24) - area * gx * gy)};
        }
        break;
    }
    default: break;
    }
    return {};
}

bool Angular(int type) {
    return type == rv_binary_direction || type == rv_unary_direction || type == rv_binary_angle ||
           type == rv_ternary_angle;
}

} // namespace

SymScalar PageMeasurementOfObjects(SymScalar const& measurement, PageForms const& forms) {
    if (!measurement.GetRValue()) return None();
    // What the figure measures as it stands, which the page's writing must give there too.
    SymScalar figure(measurement);
    if (GeometryEvaluator::m_evaluator) figure->RefreshRealValue();
    double const measured = figure.RealValue().AsDouble();
    for (SymScalar written : Written(measurement, forms)) {
        // A form that reads the measurement itself (a point the solve places by it) would
        // define the value by itself.
        if (!written.GetRValue() || HoldsNode(written, measurement.GetRValue())) continue;
        written.RefreshRealValue();
        double const value = written.RealValue().AsDouble();
        if (!std::isfinite(value) || !std::isfinite(measured)) continue;
        double gap = std::fabs(value - measured);
        // A direction a hair below the full turn is the one a hair above none.
        if (Angular(measurement.type())) gap = std::min(gap, std::fabs(gap - 2 * std::numbers::pi));
        if (gap <= 1e-7 * std::max(1.0, std::fabs(measured))) return written;
    }
    return None();
}
