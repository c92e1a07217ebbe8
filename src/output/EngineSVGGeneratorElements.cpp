// Points, labels, segments, arrow heads, masses, springs, circles, hyperbolas,
// parabolas and infinite lines of the "svg" drawing.

#include <cmath>
#include <iomanip>
#include <sstream>

#include "geometry/coregeom.h"
#include "output/ConicDrawing.h"
#include "output/EngineSVGGenerator.h"

namespace {

// Unwraps the value to a double without any check, so callers test for finiteness first where the
// input may lack it.
double Real(const SCReal& v) { return v.Value().Value(); }

CEString Visibility(const CFStyle& style) { return CEString(style.visible ? L"visible" : L"hidden"); }

// Appends the text before an attribute value, then the value.
void Put(CEString& out, const wchar_t* before, const CEString& value) {
    out += before;
    out += value;
}

CEString PointPair(const s_point& p) {
    return EngineSVGGenerator::Number(Real(p.x)) + CEString(L",") + EngineSVGGenerator::Number(Real(p.y));
}

} // namespace

// The result is in pixels: a text size of 12 gives 18. Callers that work in world units multiply
// by pixelSize.
double EngineSVGGenerator::LabelFontSize(const CFStyle& style) const { return style.textsize * 1.5; }

// Labels are placed in pixels, unlike the other elements here, because their layer must not be
// flipped. The negated test on the font size also rejects NaN.
SvgFragment EngineSVGGenerator::Text(double x, double y, CEString text, const CFStyle& style) const {
    const double fs = LabelFontSize(style);
    if (!(fs > 0) || !std::isfinite(x) || !std::isfinite(y)) return SvgFragment();
    double px = 0, py = 0;
    WorldToPixels(x, y, px, py);
    const double u = pixelSize;
    const double n = static_cast<double>(text.size());
    SvgFragment f;
    // The box is estimated in world units around a start-anchored, vertically centred text at 0.7
    // of the font size per character. Two characters at size 18 span 25.2 pixels, or 1.008 units
    // at pixel size 0.04.
    IncludeInBounds(f.bounds, x, y - fs * u * 0.5);
    IncludeInBounds(f.bounds, x + n * fs * u * 0.7, y + fs * u * 0.5);
    CEString& out = f.layers[static_cast<int>(SvgLayer::Labels)];
    Put(out, L"<text x='", Number(px));
    Put(out, L"' y='", Number(py));
    Put(out, L"' font-size='", Number(fs));
    Put(out, L"' fill='", Escape(style.textcolor));
    Put(out, L"' font-style='", Escape(style.font));
    out += L"' text-anchor='start' dominant-baseline='middle'>";
    out += Escape(text);
    out += L"</text>\n";
    return f;
}

// Draws the marker in world units and, if asked, its name beside it.
SvgFragment EngineSVGGenerator::Point(const CEString& name, double x, double y, const CFStyle& style,
                                      bool label) const {
    if (!style.visible || !std::isfinite(x) || !std::isfinite(y)) return SvgFragment();
    const double u = pixelSize;
    const double r = style.pointwidth * u;
    const double fw = LabelFontSize(style) * u;
    const double w = static_cast<double>(name.size()) * fw * 0.4;
    // Points from the centre of the view towards the point, so names are pushed outwards, away
    // from the middle of the drawing.
    s_vector d(SCReal(x - (viewLeft + viewWidth / 2)), SCReal(y - (-viewTop - viewHeight / 2)));
    d.normalise();
    const double dx = Real(d.x), dy = Real(d.y);
    // Half the estimated width is taken off because the text is anchored at its start. For "A" at
    // (10, 0) with text size 12, fw is 0.72 and w is 0.288, so the label starts at 10 + 0.936 -
    // 0.144 = 10.792.
    const double lx = x + 1.3 * fw * dx - 0.5 * w;
    double ly = y + 1.3 * fw * dy;
    // True when the label's anchor height lies within the marker's radius and the label also spans
    // the point horizontally. With r = 1.2 and an offset of 0.936, one step moves the label to
    // 2.136 from the point.
    if (r > std::fabs(ly - y) && lx < x && x < lx + w) {
        // Steps of r away from the marker. Far from the origin a step can be lost
        // to rounding, so the walk stops when ly no longer moves.
        while (r > std::fabs(ly - y)) {
            // copysign gives a full step even when dy is zero, where multiplying by dy would leave
            // the label in place.
            const double next = ly + std::copysign(r, dy);
            if (next == ly) break;
            ly = next;
        }
    }
    SvgFragment f;
    CEString& out = f.layers[static_cast<int>(SvgLayer::Points)];
    Put(out, L"<circle id='", Escape(name));
    Put(out, L"' cx='", Number(x));
    Put(out, L"' cy='", Number(y));
    Put(out, L"' r='", Number(r));
    Put(out, L"' fill='", Escape(style.color));
    out += L"' />\n";
    // The sum also carries over the label's bounds.
    if (label) f += Text(lx, ly, name, style);
    return f;
}

// The coordinates come as finished text and are escaped like the id. An invisible segment yields
// no element at all.
CEString EngineSVGGenerator::Segment(const CEString& id, const CEString& x1, const CEString& y1, const CEString& x2,
                                     const CEString& y2, const CFStyle& style) const {
    if (!style.visible) return CEString();
    CEString out(L"<line id='");
    out += Escape(id);
    Put(out, L"' x1='", Escape(x1));
    Put(out, L"' y1='", Escape(y1));
    Put(out, L"' x2='", Escape(x2));
    Put(out, L"' y2='", Escape(y2));
    Put(out, L"' stroke='", Escape(style.color));
    // Written in world units, so a line width of 1 becomes 0.04 and is scaled back to one pixel by
    // the frame.
    Put(out, L"' stroke-width='", Number(style.linewidth * pixelSize));
    out += L"'";
    out += DashAttribute(style);
    // Refers to the marker that Introduction defines, so the segment needs that head in the same
    // document.
    if (style.arrowstyle > 0) out += L" marker-end='url(#arrowhead)'";
    out += L"/>\n";
    return out;
}

// Builds a filled triangle from the tip back along the direction, whose length does not matter.
// With arrow size 4, tip (0, 0) and direction (1, 0), the base corners are (-0.48, 0.2) and
// (-0.48, -0.2).
SvgFragment EngineSVGGenerator::DrawArrowHead(const s_point& tip, const s_vector& direction,
                                              const CFStyle& style) const {
    if (!is_finite_vector(tip) || !is_finite_vector(direction)) return SvgFragment();
    const double vx = Real(direction.x), vy = Real(direction.y);
    const double len = std::hypot(vx, vy);
    // A shorter vector has no reliable direction, and dividing by its length could give huge or
    // undefined values.
    if (len < 1e-8) return SvgFragment();
    const double u = pixelSize;
    const double L = 3 * style.arrowsize * u;
    const double W = 1.25 * style.arrowsize * u;
    const double dx = vx / len, dy = vy / len;
    const double tx = Real(tip.x), ty = Real(tip.y);
    const double bx = tx - L * dx, by = ty - L * dy;
    // The two corners lie on either side of the base point, along the direction turned by a
    // quarter.
    const double c1x = bx + W * (-dy), c1y = by + W * dx;
    const double c2x = bx + W * dy, c2y = by + W * (-dx);
    SvgFragment f;
    // All three corners enter the bounds, so the view can grow to show the whole head.
    IncludeInBounds(f.bounds, tx, ty);
    IncludeInBounds(f.bounds, c1x, c1y);
    IncludeInBounds(f.bounds, c2x, c2y);
    CEString& out = f.layers[static_cast<int>(SvgLayer::Marks)];
    Put(out, L"<polygon points='", Number(tx) + CEString(L",") + Number(ty) + CEString(L" "));
    out += Number(c1x) + CEString(L",") + Number(c1y) + CEString(L" ");
    out += Number(c2x) + CEString(L",") + Number(c2y);
    Put(out, L"' fill='", Escape(style.color));
    out += L"' stroke='none'/>\n";
    return f;
}

CEString EngineSVGGenerator::Mass(const CEString& /*id*/, const CEString& cx, const CEString& cy,
                                  const CFStyle& style) const {
    if (!style.visible) return CEString();
    // The radius follows the stroke: a line width of 1 gives a stroke of 0.04 and a radius of 0.2,
    // which is 5 pixels.
    const double sw = style.linewidth * pixelSize;
    // The disc is filled with the style's colour: "solid" is no SVG paint.
    CEString out(L"<circle id='foo' cx='");
    out += Escape(cx);
    Put(out, L"' cy='", Escape(cy));
    Put(out, L"' r='", Number(5 * sw));
    Put(out, L"' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(sw));
    Put(out, L"' fill='", Escape(style.color));
    out += L"' visibility='visible' />\n";
    return out;
}

CEString EngineSVGGenerator::Spring(const s_point& p1, const s_point& p2, const CFStyle& style) const {
    if (!style.visible || !is_finite_vector(p1) || !is_finite_vector(p2)) return CEString();
    const double sw = style.linewidth * pixelSize;
    CEString out(L"<path d='");
    out += CEString(springPathSVG(p1, p2, 8 * sw, 16));
    Put(out, L"' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(sw));
    out += L"' fill='none' />\n";
    return out;
}

// The path has a straight lead at each end and a zigzag of two corners per coil between them. Both
// ends must be finite, as nothing here checks them.
std::string springPathSVG(const s_point& a, const s_point& b, double width, int coils) {
    const double ax = Real(a.x), ay = Real(a.y), bx = Real(b.x), by = Real(b.y);
    const double vx = bx - ax, vy = by - ay;
    const double len = std::hypot(vx, vy);
    std::ostringstream out;
    // The classic locale keeps the decimal point whatever the global locale is; a comma would
    // break the path data.
    out.imbue(std::locale::classic());
    auto straight = [&]() {
        out << "M " << ax << " " << ay << " L " << bx << " " << by;
        return out.str();
    };
    // A zero length has to be caught before the division that follows.
    if (len == 0 || coils <= 0) return straight();
    const double dx = vx / len, dy = vy / len;
    const double px = -dy, py = dx;
    const double e = 4 * width;
    // What remains for the coils after both leads. If nothing does, the leads would overlap, so a
    // straight stroke is used.
    const double c = len - 2 * e;
    const double sx = ax + e * dx, sy = ay + e * dy;
    const double ex = bx - e * dx, ey = by - e * dy;
    if (c <= 0) return straight();
    const double h = width * 0.5;
    const int m = 2 * coils;
    // Set only now, so the straight form above keeps the stream's default precision while the
    // zigzag has three decimals.
    out << std::fixed << std::setprecision(3);
    out << "M " << ax << " " << ay << " L " << sx << " " << sy;
    for (int i = 0; i < m; ++i) {
        // The corners sit in the middle of m equal steps and alternate sides. From (0, 0) to (10,
        // 0) with width 0.32 and 16 coils, c is 7.44 and the first corners are about (1.396, 0.16)
        // and (1.629, -0.16).
        const double t = (i + 0.5) / m;
        const double side = (i % 2 == 0) ? h : -h;
        out << " L " << sx + dx * (c * t) + px * side << " " << sy + dy * (c * t) + py * side;
    }
    out << " L " << ex << " " << ey << " L " << bx << " " << by;
    return out.str();
}

// ---- circles, hyperbolas, parabolas and infinite lines ----

CEString EngineSVGGenerator::Circle(const CEString& name, const CEString& cx, const CEString& cy, const CEString& r,
                                    const CFStyle& style) const {
    // An invisible circle is left out, whereas the ellipse, hyperbola and parabola are kept in the
    // document with visibility hidden.
    if (!style.visible) return CEString();
    CEString out(L"<circle id='");
    out += Escape(name);
    Put(out, L"' cx='", Escape(cx));
    Put(out, L"' cy='", Escape(cy));
    Put(out, L"' r='", Escape(r));
    Put(out, L"' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(style.linewidth * pixelSize));
    out += L"' fill='none' visibility='visible' />\n";
    return out;
}

CEString EngineSVGGenerator::Ellipse(const CEString& name, const EllipseParams& params, const CFStyle& style) const {
    // All parameters are tested first, since a non-finite one would be printed as "0" and draw a
    // different ellipse.
    if (!is_finite_vector(params.center) || !is_finite_value(params.semiMajor) || !is_finite_value(params.semiMinor) ||
        !is_finite_value(params.rotationDegrees)) {
        return CEString();
    }
    const CEString cx = Number(Real(params.center.x)), cy = Number(Real(params.center.y));
    CEString out(L"<ellipse id='");
    out += Escape(name);
    Put(out, L"' cx='", cx);
    Put(out, L"' cy='", cy);
    Put(out, L"' rx='", Number(Real(params.semiMajor)));
    Put(out, L"' ry ='", Number(Real(params.semiMinor)));
    // The centre is repeated in the rotation because rotate() with an angle alone turns about the
    // origin and would move the ellipse away.
    out += L"' transform ='rotate(";
    out += Number(Real(params.rotationDegrees));
    out += L", ";
    out += cx;
    out += L", ";
    out += cy;
    Put(out, L")' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(style.linewidth * pixelSize));
    Put(out, L"' fill='none' visibility='", Visibility(style));
    out += L"' />";
    return out;
}

// All points form one polyline, so two branches passed together would be joined by a stroke.
CEString EngineSVGGenerator::Hyperbola(const CEString& name, const std::vector<s_point>& points,
                                       const CFStyle& style) const {
    CEString out(L"<polyline id='");
    out += Escape(name);
    Put(out, L"' fill='none' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(style.linewidth * pixelSize));
    Put(out, L"' visibility='", Visibility(style));
    out += L"' points='";
    for (const s_point& p : points) {
        // A point without finite coordinates is left out, and its neighbours are then joined
        // directly.
        if (!is_finite_vector(p)) continue;
        out += PointPair(p);
        out += L" ";
    }
    out += L"' />\n";
    return out;
}

// A quadratic Bezier is exactly a parabola arc: p0 and p2 are its ends and p1 is where their
// tangents meet. For y = x * x from -1 to 1 these are (-1, 1), (0, -1) and (1, 1).
CEString EngineSVGGenerator::Parabola(const CEString& name, const s_point& p0, const s_point& p1, const s_point& p2,
                                      const CFStyle& style) const {
    if (!is_finite_vector(p0) || !is_finite_vector(p1) || !is_finite_vector(p2)) return CEString();
    CEString out(L"<path id='");
    out += Escape(name);
    out += L"' d='M ";
    out += PointPair(p0);
    out += L" Q ";
    out += PointPair(p1);
    out += L" ";
    out += PointPair(p2);
    Put(out, L"' fill='none' stroke='", Escape(style.color));
    Put(out, L"' stroke-width='", Number(style.linewidth * pixelSize));
    Put(out, L"' visibility='", Visibility(style));
    out += L"' />\n";
    return out;
}

// Cuts the line a * x + b * y + c = 0 to the widened window, so its ends lie outside the plain
// frame. For x + y = 15 in the default view the ends are (11.6, 3.4) and (3.4, 11.6).
CEString EngineSVGGenerator::InfiniteLine(const CEString& name, double a, double b, double c,
                                          const CFStyle& style) const {
    if (!style.visible) return CEString();
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return CEString();
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    OverdrawnWindow(xmin, ymin, xmax, ymax);
    // Without a direction the equation describes no line.
    if (a == 0 && b == 0) return CEString();
    std::vector<std::pair<double, double>> ends;
    // A line through a corner finds it on two edges; the repeat is skipped.
    auto add = [&](double x, double y) {
        if (!ends.empty() && ends.back().first == x && ends.back().second == y) return;
        ends.emplace_back(x, y);
    };
    // Solves for y on the left and right edges. A vertical line has b = 0 and is found only by the
    // second block, a horizontal one only by this block.
    if (b != 0) {
        double y = (-a * xmin - c) / b;
        if (ymin <= y && y <= ymax) add(xmin, y);
        y = (-a * xmax - c) / b;
        if (ymin <= y && y <= ymax) add(xmax, y);
    }
    if (a != 0) {
        double x = (-b * ymin - c) / a;
        if (xmin <= x && x <= xmax) add(x, ymin);
        x = (-b * ymax - c) / a;
        if (xmin <= x && x <= xmax) add(x, ymax);
    }
    // Fewer than two ends means the line misses the window or only touches a corner. If more were
    // found, as on a diagonal through two corners, the first two are used.
    if (ends.size() < 2) return CEString();
    CEString out(L"<line id='");
    out += Escape(name);
    Put(out, L"' x1='", Number(ends[0].first));
    Put(out, L"' y1='", Number(ends[0].second));
    Put(out, L"' x2='", Number(ends[1].first));
    Put(out, L"' y2='", Number(ends[1].second));
    Put(out, L"' stroke='", Escape(style.color));
    // Infinite lines are drawn at three quarters of the width that a segment of the same style
    // gets.
    Put(out, L"' stroke-width='", Number(pixelSize * (style.linewidth * 0.75)));
    out += L"'";
    out += DashAttribute(style);
    out += L" />\n";
    return out;
}
