// Relation marks and dimensions of the "svg" drawing: congruence ticks,
// parallel chevrons, right-angle squares, extension strokes, arcs, measurement
// lines, distance and angle symbols. Geometry is in world units; sizes given
// in pixels are scaled by the generator's pixel size.

#include <algorithm>
#include <cmath>

#include "geometry/vertex.h"
#include "output/EngineSVGGenerator.h"

namespace {

struct V2 {
    double x = 0, y = 0;
};

V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator-(V2 a) { return {-a.x, -a.y}; }
V2 operator*(double k, V2 a) { return {k * a.x, k * a.y}; }
double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }

V2 Of(const s_vector& v) { return {v.x.Value().Value(), v.y.Value().Value()}; }
s_point Pt(V2 v) { return s_point(SCReal(v.x), SCReal(v.y)); }

// Unit length; a vector not longer than 1e-12 becomes (1, 0).
V2 Unit(V2 v) {
    const double l = std::hypot(v.x, v.y);
    if (!(l > 1e-12)) return {1, 0};
    return {v.x / l, v.y / l};
}

V2 Rotated(V2 v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

CEString& MarksOf(SvgFragment& f) { return f.layers[static_cast<int>(SvgLayer::Marks)]; }

CEString Stroke(const EngineSVGGenerator& g, const wchar_t* id, V2 a, V2 b, const CFStyle& style) {
    return g.Segment(CEString(id), EngineSVGGenerator::Coordinate(SCReal(a.x)),
                     EngineSVGGenerator::Coordinate(SCReal(a.y)), EngineSVGGenerator::Coordinate(SCReal(b.x)),
                     EngineSVGGenerator::Coordinate(SCReal(b.y)), style);
}

// The unit normal of a line object and the unit vector along it.
void NormalAndTangent(const gline& line, V2& n, V2& t) {
    n = Unit(Of(line.as_line().normal));
    t = Unit({-n.y, n.x});
}

V2 EndPosition(const gpoint* p) { return p ? Of(p->as_point()) : V2{}; }

} // namespace

SvgFragment EngineSVGGenerator::DrawCongruenceTicks(const gsegment& segment, int count, const CFStyle& style) const {
    SvgFragment f;
    if (!style.visible || style.arrowsize == 0) return f;
    const double a = 3 * style.arrowsize * pixelSize;
    const V2 A = EndPosition(segment.point1()), B = EndPosition(segment.point2());
    const V2 M = 0.5 * (A + B);
    V2 n, t;
    NormalAndTangent(segment, n, t);
    V2 S = M - ((count - 1) * a * 0.5) * t;
    for (int i = 0; i < count; ++i) {
        const V2 e1 = S - a * n, e2 = S + a * n;
        IncludeInBounds(f.bounds, e1.x, e1.y);
        IncludeInBounds(f.bounds, e2.x, e2.y);
        MarksOf(f) += Stroke(*this, L"CongruenceTick", e1, e2, style);
        S = S + a * t;
    }
    return f;
}

SvgFragment EngineSVGGenerator::DrawParallelMarks(s_vector direction, const gline& line, int count,
                                                  const CFStyle& style) const {
    SvgFragment f;
    if (!style.visible || style.arrowsize == 0) return f;
    const double a = 3 * style.arrowsize * pixelSize;
    const V2 T = Of(line.seed_point());
    V2 n, t;
    NormalAndTangent(line, n, t);
    const V2 D = Of(direction);
    V2 S = T - ((count - 1) * a * 0.5) * t;
    for (int i = 0; i < count; ++i) {
        const V2 p1 = S - a * n - a * D, p2 = S + a * n - a * D;
        IncludeInBounds(f.bounds, p1.x, p1.y);
        IncludeInBounds(f.bounds, S.x, S.y);
        IncludeInBounds(f.bounds, p2.x, p2.y);
        MarksOf(f) += Stroke(*this, L"ParallelMark", p1, S, style);
        MarksOf(f) += Stroke(*this, L"ParallelMark", S, p2, style);
        S = S + a * t;
    }
    return f;
}

SvgFragment EngineSVGGenerator::DrawPerpendicularSymbol(const s_point& corner, s_vector first, s_vector second,
                                                        const CFStyle& style) const {
    SvgFragment f;
    if (!style.visible) return f;
    const V2 d1 = Of(first), d2 = Of(second);
    // Not a number fails this test too: only a true right angle is marked.
    if (!(std::fabs(Dot(d1, d2)) <= 1e-12)) return f;
    const double s = 0.25 * symbolSize * pixelSize;
    const V2 fu = Unit(d1), gu = Unit(d2), C = Of(corner);
    const V2 q1 = C + s * fu, q2 = q1 + s * gu, q3 = C + s * gu, q4 = q3 + s * fu;
    MarksOf(f) += Stroke(*this, L"PerpendicularSymbol", q1, q2, style);
    MarksOf(f) += Stroke(*this, L"PerpendicularSymbol", q3, q4, style);
    return f;
}

SvgFragment ExtendLineToPoint(const EngineSVGGenerator& generator, const s_point& point, const gsegment& segment,
                              const CFStyle& style, CEString idSuffix) {
    SvgFragment f;
    const V2 A = EndPosition(segment.point1()), B = EndPosition(segment.point2()), P = Of(point);
    if (!(Dot(P - A, P - B) > 0)) return f;
    const V2 N = Dot(P - A, B - A) > 0 ? B : A;
    CEString id(L"inc");
    id += idSuffix;
    MarksOf(f) = generator.Segment(
        id, EngineSVGGenerator::Coordinate(SCReal(P.x)), EngineSVGGenerator::Coordinate(SCReal(P.y)),
        EngineSVGGenerator::Coordinate(SCReal(N.x)), EngineSVGGenerator::Coordinate(SCReal(N.y)), style);
    return f;
}

SvgFragment EngineSVGGenerator::DrawArc(const s_point& centre, const s_vector& first, const s_vector& second,
                                        const SCReal& radius, const CFStyle& style) const {
    SvgFragment f;
    if (!style.visible) return f;
    const V2 u = Unit(Of(first)), w = Unit(Of(second)), C = Of(centre);
    const double r = radius.Value().Value();
    const V2 start = C + r * u, end = C + r * w;
    const double cross = Cross(u, w);
    const wchar_t* sweep = cross > 0 ? L"1" : L"0";
    const double a0 = std::atan2(u.y, u.x), span = std::atan2(cross, Dot(u, w));
    for (int i = 0; i <= 4; ++i) {
        const double t = a0 + i * span * 0.25;
        IncludeInBounds(f.bounds, C.x + r * std::cos(t), C.y + r * std::sin(t));
    }
    CEString& out = MarksOf(f);
    out += L"<path d='M ";
    out += Coordinate(SCReal(start.x)) + CEString(L" ") + Coordinate(SCReal(start.y)) + CEString(L" A ");
    out += Coordinate(SCReal(r)) + CEString(L" ") + Coordinate(SCReal(r)) + CEString(L" 0 0 ");
    out += sweep;
    out += CEString(L" ") + Coordinate(SCReal(end.x)) + CEString(L" ") + Coordinate(SCReal(end.y));
    out += L"' stroke='";
    out += Escape(style.color);
    out += L"' stroke-width='";
    out += Number(style.linewidth * pixelSize);
    out += L"' fill='none'/>";
    return f;
}

SvgFragment EngineSVGGenerator::DrawMeasurementLine(const s_point& p1, const s_point& p2, const CFStyle& style,
                                                    const MathLabel& label) {
    SvgFragment f;
    if (!style.visible) return f;
    const V2 P1 = Of(p1), P2 = Of(p2), d = P2 - P1;
    IncludeInBounds(f.bounds, P1.x, P1.y);
    IncludeInBounds(f.bounds, P2.x, P2.y);
    if (label.text.empty()) {
        MarksOf(f) += Stroke(*this, L"MeasurementLine", P1, P2, style);
        f += DrawArrowHead(p1, Pt(-d), style);
        f += DrawArrowHead(p2, Pt(d), style);
        return f;
    }
    const V2 L = 0.5 * (P1 + P2);
    const MathSvgResult m = MeasureMath(label);
    const s_region box = GetLabelRegion(Pt(L), m, style, false);
    bool inside = false;
    const s_line_segment cut = s_line_segment(p1, p2).Clip(box, inside);
    if (inside) {
        MarksOf(f) += Stroke(*this, L"MeasurementLine", P1, Of(cut.start), style);
        MarksOf(f) += Stroke(*this, L"MeasurementLine", Of(cut.end), P2, style);
        f += DrawArrowHead(p1, Pt(-d), style);
        f += DrawArrowHead(p2, Pt(d), style);
    }
    f += Math(L.x, L.y, m, style);
    return f;
}

SvgFragment EngineSVGGenerator::DrawDistanceSymbol(const s_point& p1, const s_point& p2, int side, const CFStyle& style,
                                                   const s_vector* direction, const MathLabel& label) {
    SvgFragment f;
    if (!style.visible) return f;
    const double u = pixelSize;
    const V2 P1 = Of(p1), P2 = Of(p2), d = P2 - P1;
    const double L = std::hypot(d.x, d.y);
    // Written so that a distance that is not a number draws nothing as well.
    if (!(L >= 1e-8) || !(L >= (style.arrowsize + style.arrowsize) * 6 * u)) return f;
    const V2 n = (side / L) * V2{-d.y, d.x};
    const V2 A = P1 + (0.2 * L) * n, B = P2 + (0.2 * L) * n;
    const V2 delta = direction ? Of(*direction) : V2{};
    const V2 e1a = P1 + (6 * u) * n, e1b = A + (8 * u) * n;
    const V2 e2a = P2 + (6 * u) * n + delta, e2b = B + (8 * u) * n;
    for (const V2& p : {e1a, e1b, e2a, e2b}) IncludeInBounds(f.bounds, p.x, p.y);
    if (label.text.empty()) {
        MarksOf(f) += Stroke(*this, L"DistanceSymbol", e1a, e1b, style);
        MarksOf(f) += Stroke(*this, L"DistanceSymbol", e2a, e2b, style);
        MarksOf(f) += Stroke(*this, L"MeasurementLine", A, B, style);
        f += DrawArrowHead(Pt(A), Pt(-d), style);
        f += DrawArrowHead(Pt(B), Pt(d), style);
        return f;
    }
    const V2 mid = 0.5 * (A + B);
    const MathSvgResult m = MeasureMath(label);
    const s_region box = GetLabelRegion(Pt(mid), m, style, false);
    bool inside = false;
    const s_line_segment cut = s_line_segment(Pt(A), Pt(B)).Clip(box, inside);
    if (inside) {
        MarksOf(f) += Stroke(*this, L"DistanceSymbol", e1a, e1b, style);
        MarksOf(f) += Stroke(*this, L"DistanceSymbol", e2a, e2b, style);
        MarksOf(f) += Stroke(*this, L"MeasurementLine", A, Of(cut.start), style);
        MarksOf(f) += Stroke(*this, L"MeasurementLine", Of(cut.end), B, style);
        f += DrawArrowHead(Pt(A), Pt(-d), style);
        f += DrawArrowHead(Pt(B), Pt(d), style);
    }
    f += Math(mid.x, mid.y, m, style);
    return f;
}

s_vector outsideDirection(const s_vector& d1, const s_vector& d2, const s_vector& d3, const s_vector& d4, int sense) {
    const s_vector* best = &d1;
    for (const s_vector* c : {&d2, &d3, &d4}) {
        if (sense * Cross(Of(*best), Of(*c)) < 0) best = c;
    }
    return *best;
}

SvgFragment EngineSVGGenerator::DrawAngleSymbol(const s_point& vertex, const s_vector& a, const s_vector& b,
                                                const CFStyle& style, bool inside, const MathLabel& label,
                                                bool betweenLines) {
    SvgFragment f;
    if (!style.visible) return f;
    if (std::fabs(Dot(Of(a), Of(b))) < 1e-12 && (label.text == CEString(L"90") || label.text == CEString(L"pi/2")))
        return DrawPerpendicularSymbol(vertex, a, b, style);
    const double u = pixelSize, r0 = symbolSize * u;
    const V2 V = Of(vertex), na = Unit(Of(a)), nb = Unit(Of(b));
    const V2 A = inside ? na : -na, B = inside ? nb : -nb;
    const int t = Cross(A, B) > 0 ? 1 : -1;
    const double theta = std::acos(std::clamp(Dot(A, B), -1.0, 1.0));
    const bool narrow = !(theta >= 25 * M_PI / 180);
    const V2 A2 = narrow ? Rotated(A, -0.25 * t) : A, B2 = narrow ? Rotated(B, 0.25 * t) : B;
    if (!inside || betweenLines) {
        const V2 P1 = V + (r0 + 8 * u) * A, P2 = V + (r0 + 8 * u) * B;
        IncludeInBounds(f.bounds, V.x, V.y);
        IncludeInBounds(f.bounds, P1.x, P1.y);
        IncludeInBounds(f.bounds, P2.x, P2.y);
        MarksOf(f) += Stroke(*this, L"AngleSymbol", V, P1, style);
        MarksOf(f) += Stroke(*this, L"AngleSymbol", V, P2, style);
    }
    const V2 E1 = V + r0 * A, E2 = V + r0 * B;
    const SCReal radius(r0);
    if (label.text.empty()) {
        f += DrawArc(vertex, Pt(A2), Pt(B2), radius, style);
    } else {
        V2 M = A + B;
        if (std::hypot(M.x, M.y) < 1e-10) M = {-A.y, A.x};
        M = Unit(M);
        const V2 L = V + r0 * M;
        const MathSvgResult m = MeasureMath(label);
        const s_region box = GetLabelRegion(Pt(L), m, style, false);
        const double left = box.xmin.Value().Value(), right = box.xmax.Value().Value();
        const double bottom = box.ymin.Value().Value(), top = box.ymax.Value().Value();
        const s_point D1 = Pt(V2{left, top} - V), D2 = Pt(V2{right, top} - V);
        const s_point D3 = Pt(V2{left, bottom} - V), D4 = Pt(V2{right, bottom} - V);
        const V2 Wa = Of(outsideDirection(D1, D2, D3, D4, t)), Wb = Of(outsideDirection(D1, D2, D3, D4, -t));
        if (t * Cross(A2, Wa) > 0 && t * Cross(Wb, B2) > 0) {
            f += DrawArc(vertex, Pt(A2), Pt(Wa), radius, style);
            f += DrawArc(vertex, Pt(Wb), Pt(B2), radius, style);
        } else if (inside) {
            f += DrawArc(vertex, Pt(A2), Pt(B2), radius, style);
        } else {
            f += DrawArc(vertex, Pt(Rotated(A, 0.25)), Pt(A), radius, style);
            f += DrawArc(vertex, Pt(B), Pt(Rotated(B, -0.25)), radius, style);
        }
        f += Math(L.x, L.y, m, style);
    }
    V2 T1{-A.y, A.x}, T2{-B.y, B.x};
    if (Cross(na, nb) < 0) T2 = -T2;
    else T1 = -T1;
    if (narrow) {
        T1 = -T1;
        T2 = -T2;
    }
    f += DrawArrowHead(Pt(E1), Pt(T1), style);
    f += DrawArrowHead(Pt(E2), Pt(T2), style);
    return f;
}
