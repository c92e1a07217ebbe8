#include "model/FigureAudit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "algebra/GeometryRValue.h"
#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarAngle.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/SCNameConverters.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/gmidpoint.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

// ---- the table ----

const std::vector<AuditRow>& AuditTable() {
    static const std::vector<AuditRow> table{
#define LUMBRA_AUDIT_KIND_ROW(kind, reach, words, relation) \
    {AuditKind::kind, #kind, AuditReach::reach, words, relation},
        LUMBRA_AUDIT_KINDS(LUMBRA_AUDIT_KIND_ROW)
#undef LUMBRA_AUDIT_KIND_ROW
    };
    return table;
}

const AuditRow* AuditRowOf(AuditKind kind) {
    const std::vector<AuditRow>& table = AuditTable();
    const auto index = static_cast<std::size_t>(kind);
    // The rows follow the kinds, unlisted (0) aside.
    return index >= 1 && index <= table.size() ? &table[index - 1] : nullptr;
}

namespace {

constexpr const char* kObjectKindNames[] = {"line",
                                            "segment",
                                            "vector",
                                            "circle",
                                            "ellipse",
                                            "hyperbola",
                                            "parabola",
                                            "graph",
                                            "parametric_curve",
                                            "polar_curve",
                                            "locus",
                                            "transformed_image",
                                            "graph_image",
                                            "locus_image",
                                            "polygon_side",
                                            "line_envelope",
                                            "circle_envelope",
                                            "equation_conic",
                                            "reflected_conic",
                                            "translated_conic",
                                            "dilated_circle",
                                            "polar_image",
                                            "parametric_image",
                                            "envelope_image",
                                            "circumcircle",
                                            "incircle",
                                            "excircle",
                                            "angle_bisector",
                                            "perpendicular_bisector",
                                            "median",
                                            "altitude",
                                            "turned_line",
                                            "reflected_segment",
                                            "translated_vector",
                                            "turned_circle",
                                            "reflected_circle",
                                            "twice_moved_circle"};

static_assert(std::size(kObjectKindNames) == static_cast<std::size_t>(ObjectKind::twice_moved_circle) + 1,
              "every object kind has its name");

} // namespace

const char* ObjectKindName(ObjectKind kind) { return kObjectKindNames[static_cast<std::size_t>(kind)]; }

const std::vector<ObjectKind>& AllObjectKinds() {
    static const std::vector<ObjectKind> kinds = [] {
        std::vector<ObjectKind> all;
        for (std::size_t k = 0; k < std::size(kObjectKindNames); ++k) all.push_back(static_cast<ObjectKind>(k));
        return all;
    }();
    return kinds;
}

const std::vector<AuditRowObjects>& AuditTableObjects() {
    using enum ObjectKind;
    using Kinds = std::vector<ObjectKind>;
    static const std::vector<AuditRowObjects> table = [] {
        // Lines and segments, the derived ones among them; a vector stands for its carrier line
        // where a point lies on it or a line meets it.
        const Kinds lines{line,   segment,  polygon_side, angle_bisector,   perpendicular_bisector,
                          median, altitude, turned_line,  reflected_segment};
        const Kinds circles{circle,   dilated_circle, circumcircle,     incircle,
                            excircle, turned_circle,  reflected_circle, twice_moved_circle};
        const Kinds conics{ellipse,           hyperbola,      parabola,       translated_conic,
                           transformed_image, equation_conic, reflected_conic};
        // Traced curves with a direction at each point, and the loci, which take no tangent line.
        const Kinds smooth{graph,           parametric_curve, polar_curve,      graph_image,   line_envelope,
                           circle_envelope, polar_image,      parametric_image, envelope_image};
        const Kinds loci{locus, locus_image};
        const auto join = [](std::initializer_list<Kinds const*> parts) {
            Kinds all;
            for (Kinds const* part : parts) all.insert(all.end(), part->begin(), part->end());
            return all;
        };
        const Kinds vectors{vector, translated_vector};
        const Kinds every = join({&lines, &vectors, &circles, &conics, &smooth, &loci});
        return std::vector<AuditRowObjects>{
            // A point on any of them.
            {AuditKind::incident, every},
            // Where a line meets any of them, and its other meeting with a curve.
            {AuditKind::intersection, every},
            {AuditKind::other_intersection, join({&circles, &conics, &smooth, &loci})},
            // A line touching a circle or a conic, or lying on a line.
            {AuditKind::tangent, join({&lines, &vectors, &circles, &conics})},
            // A line touching a curve at a named point of it (on a circle the line is a tangent and
            // the point on both, the rows above).
            {AuditKind::curve_tangent, join({&conics, &smooth})},
            // A point's distance from a line or a circle, an angle between two lines, and two lines
            // parallel or perpendicular, each from its run. Each takes a vector as its line (an
            // angle's side running from its start).
            {AuditKind::distance, join({&lines, &vectors, &circles})},
            {AuditKind::angle_of_lines, join({&lines, &vectors})},
            {AuditKind::parallel, join({&lines, &vectors})},
            {AuditKind::perpendicular, join({&lines, &vectors})},
            // Two sides of equal length: a segment, a polygon's side, a median or an altitude.
            {AuditKind::congruent, {segment, polygon_side, median, altitude, reflected_segment}},
            // The image of any of them under a transformation: a point, line, circle or conic is
            // made as one, a traced curve as a curve of its source's kind.
            {AuditKind::transform_image, join({&lines, &vectors, &circles, &conics})},
            // A point put on any of them at a parameter.
            {AuditKind::parametric, every},
            // Two points on one side of a line, and a point inside a circle or a conic.
            {AuditKind::same_side, join({&lines, &vectors})},
            {AuditKind::inside_curve, join({&circles, &conics})},
            // One circle inside another, the two apart or crossing, of any kind of circle.
            {AuditKind::circle_inside, circles},
            {AuditKind::circle_outside, circles},
            {AuditKind::circle_overlaps, circles},
            {AuditKind::transformed_curve,
             {graph, parametric_curve, polar_curve, graph_image, line_envelope, circle_envelope, polar_image,
              parametric_image, envelope_image, locus, locus_image}},
        };
    }();
    return table;
}

const std::vector<WordWithoutRelation>& WordsWithoutRelation() {
    static const std::vector<WordWithoutRelation> words{
        {"invalidcommand", "the fallback of a word the parser does not know: it only reports"},
        {"test", "starts a self-test block of the program writer"},
        {"end", "ends a self-test block"},
        {"mechanicstest", "runs the mechanics engine's own test"},
        {"displayproperties", "sets how objects are drawn"},
        {"anglemode", "sets how angles are read"},
        {"arbitrarypoints", "sets how the symbolic model names free points"},
        {"appstyle", "sets the page's style"},
        {"viewbox", "sets the drawing's extent"},
        {"defaultproperties", "sets how objects are drawn by default"},
        {"animate", "moves a value over time in the drawing"},
        {"simulate", "runs the mechanism over time in the drawing"},
        {"title", "names the page"},
        {"caption", "writes a caption on the page"},
    };
    return words;
}

// ---- the figure's numbers ----

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;
// How a variable's name is printed as the program spells it.
constexpr int kVariableNameFormat = 15;

struct Vec {
    double x = 0.0, y = 0.0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Norm(Vec a) { return std::hypot(a.x, a.y); }
bool Finite(Vec a) { return std::isfinite(a.x) && std::isfinite(a.y); }
Vec Of(s_point const& p) { return {p.x.AsDouble(), p.y.AsDouble()}; }
s_point Back(Vec v) { return s_point(SCReal(v.x), SCReal(v.y)); }

// A line with a unit normal: n.x x + n.y y + c is the signed distance.
// A line read through two points knows its direction only as well as their distance apart
// (span) tells it; one the engine holds, to the numbers' own precision.
struct Line {
    Vec n;
    double c = 0.0;
    double span = std::numeric_limits<double>::infinity();
    double Signed(Vec p) const { return Dot(n, p) + c; }
    Vec Direction() const { return {-n.y, n.x}; }
};

struct Circle {
    Vec o;
    double r = 0.0;
};

// False for a line without a direction or with a number that is not finite.
bool Unit(s_line const& raw, Line& out) {
    const Vec n = {raw.normal.x.AsDouble(), raw.normal.y.AsDouble()};
    const double length = Norm(n), c = raw.c.AsDouble();
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(c)) return false;
    out = {(1.0 / length) * n, c / length};
    return true;
}

// The sine of the angle between two directions, 0 for parallel ones; NaN when either has no length.
double Sine(Vec u, Vec v) {
    const double lengths = Norm(u) * Norm(v);
    return lengths > 0 ? Cross(u, v) / lengths : kNaN;
}

bool IsLineType(int type) {
    return type == kTypeLine || type == kTypeSegment || type == kTypeRay || type == kTypeVector;
}
bool IsCircleType(int type) { return type == kTypeCircle || type == kTypeArc; }

// The conic A x^2 + B y^2 + 2 C x y + 2 D x + 2 E y + F = 0 as its coefficients.
struct Conic {
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    Conic() = default;
    // A line as a conic of degree one.
    explicit Conic(Line const& l) : A(0), B(0), C(0), D(0.5 * l.n.x), E(0.5 * l.n.y), F(l.c) {}
    explicit Conic(s_ellipse const& e) {
        SCReal a, b, c, d, f, g;
        e.get_coefficients(a, b, c, d, f, g);
        A = a.AsDouble(), B = b.AsDouble(), C = c.AsDouble(), D = d.AsDouble(), E = f.AsDouble(), F = g.AsDouble();
    }
    double Value(Vec p) const {
        return A * p.x * p.x + B * p.y * p.y + 2 * C * p.x * p.y + 2 * D * p.x + 2 * E * p.y + F;
    }
    Vec Gradient(Vec p) const { return {2 * (A * p.x + C * p.y + D), 2 * (B * p.y + C * p.x + E)}; }
    // The value over the gradient's length, signed: to first order the distance from the conic.
    double Offset(Vec p) const {
        const double slope = Norm(Gradient(p));
        return slope > 0 ? Value(p) / slope : std::numeric_limits<double>::quiet_NaN();
    }
};

// The conic's equation along a line, from the line's foot p of the origin in its direction d:
// a t^2 + b t + c at p + t d.
struct AlongLine {
    Vec p, d;
    double a, b, c;
    AlongLine(Conic const& k, Vec p, Vec d)
        : p(p),
          d(d),
          a(k.A * d.x * d.x + k.B * d.y * d.y + 2 * k.C * d.x * d.y),
          b(2 * (k.A * p.x * d.x + k.B * p.y * d.y + k.C * (p.x * d.y + p.y * d.x) + k.D * d.x + k.E * d.y)),
          c(k.Value(p)) {}
};

// The live objects of the solved figure by name, and the measures the rows share.
class Figure {
public:
    explicit Figure(FigureView const& view)
        : m_engine(view.engine),
          m_scale(view.scale),
          m_drawn(view.drawn_circles),
          m_conics(view.drawn_conics),
          m_given(view.given_values),
          m_defining(view.defining_objects),
          m_points(view.points_by_x) {}

    double Length() const { return m_scale.length(); }
    double Ratio() const { return m_scale.ratio(); }
    FigureScale const& Scale() const { return m_scale; }
    bool Small(double residual) const { return std::fabs(residual) <= Length(); }
    bool Flat(double ratio) const { return std::fabs(ratio) <= Ratio(); }
    // A turn read from directions between points span apart: the rounding of their places turns
    // a short side by as much as its share of the side, however close the points are. A side so
    // short that the rounding turns it by more than a ten-thousandth tells no direction of its own.
    bool Flat(double ratio, double span) const {
        if (Flat(ratio)) return true;
        const double turn = m_scale.resolution / span;
        return turn <= 1e-4 && std::fabs(ratio) <= turn;
    }
    // Whether the figure's numbers can show a length asked of it: none, or one above what they
    // tell apart where the figure lies. A figure of a size of its own shows a length its tolerance
    // takes for none as it shows none: two points a hair apart stand where they would coincide.
    // So does a figure of one place, whose points lie apart by no more than that rounding, for a
    // length the figure's unit takes for none: a point asked a hair from a fixed point away from
    // the origin stands on it, as one asked none does. A length of the unit, there, is not shown.
    bool Resolves(double length) const {
        return length == 0 || std::fabs(length) > m_scale.resolution ||
               std::fabs(length) <= (m_scale.extended ? Length() : FigureScale::kPrecision * figure_unit());
    }

    // The object of that name; null when the engine has none. An object the plan could not
    // construct keeps the numbers it is drawn with in the model document, and is judged by
    // them: the relations they miss say why it is missing.
    GeometryEngine& Engine() const { return m_engine; }
    gobject* Find(CEString const& name) const {
        if (name.empty()) return nullptr;
        return m_engine.LookupObject(name).get();
    }
    bool Point(CEString const& name, Vec& out) const { return PointOf(Find(name), out); }
    bool Line(CEString const& name, ::Line& out) const { return LineOf(Find(name), out); }
    // The line through two points a length of the figure apart at least: points at one place have
    // no line through them, whatever direction the engine keeps for them.
    bool Through(Vec a, Vec b, ::Line& out) const {
        const double length = Norm(b - a);
        if (!(length > Length()) || !std::isfinite(length)) return false;
        const Vec n = {(a.y - b.y) / length, (b.x - a.x) / length};
        out = {n, -Dot(n, a), length};
        return true;
    }
    bool Circle(CEString const& name, ::Circle& out) const { return CircleOf(Find(name), out); }
    bool EngineCircle(CEString const& name, ::Circle& out) const { return EngineCircleOf(Find(name), out); }

    static bool PointOf(gobject* object, Vec& out) {
        if (!object || object->type() != kTypePoint) return false;
        out = Of(object->as_point());
        return Finite(out);
    }
    // A segment or a vector is the line through its ends, as it is drawn; ends at one place give
    // no line.
    bool LineOf(gobject* object, ::Line& out) const {
        if (!object || !IsLineType(object->type())) return false;
        if (auto* segment = dynamic_cast<gsegment*>(object)) {
            Vec a, b;
            return PointOf(segment_named_first(segment), a) && PointOf(segment_named_second(segment), b) &&
                   Through(a, b, out);
        }
        return Unit(object->as_line(), out);
    }
    // A circle the model document draws about a centre through a point is that circle.
    bool CircleOf(gobject* object, ::Circle& out) const {
        if (!object || !IsCircleType(object->actual_type())) return false;
        const auto drawn = m_drawn.find(object->get_name().AsString());
        if (drawn == m_drawn.end()) return EngineCircleOf(object, out);
        Vec through;
        if (!Point(drawn->second.first, out.o) || !Point(drawn->second.second, through)) return false;
        out.r = Norm(through - out.o);
        return std::isfinite(out.r);
    }
    // A conic the model document draws from its points is the conic through them, whatever the
    // engine holds; another conic is the engine's.
    bool DrawnConicOf(gobject* object, s_ellipse& out) const {
        auto* conic = dynamic_cast<gellipse*>(object);
        if (!conic) return false;
        const auto drawn = m_conics.find(object->get_name().AsString());
        if (drawn == m_conics.end()) {
            out = conic->ellipse();
            return true;
        }
        FigureView::DrawnConic const& names = drawn->second;
        Vec a, b, p;
        if (!Point(names.first, a) || !Point(names.second, b)) return false;
        if (names.type == parabola_type) {
            if (!(Norm(a - b) > Length())) return false;
            out = parabola_focus_vertex(Back(a), Back(b));
            return true;
        }
        if (!Point(names.point, p)) return false;
        out = ellipse_foci_point(Back(a), Back(b), Back(p), static_cast<conic_type>(names.type));
        return true;
    }
    static bool EngineCircleOf(gobject* object, ::Circle& out) {
        if (!object || !IsCircleType(object->actual_type())) return false;
        const s_circle circle = object->as_circle();
        out = {Of(circle.centre), circle.radius.AsDouble()};
        return Finite(out.o) && std::isfinite(out.r) && out.r >= 0;
    }

    // How far the point lies from the object: a point, a line (segments as their lines, as
    // an incidence takes them), a circle, a conic or a traced curve. NaN when unmeasured.
    double Gap(Vec p, gobject* object) const {
        if (!object) return kNaN;
        Vec q;
        ::Line l;
        ::Circle c;
        if (PointOf(object, q)) return Norm(p - q);
        if (LineOf(object, l)) return std::fabs(l.Signed(p));
        if (CircleOf(object, c)) return std::fabs(Norm(p - c.o) - c.r);
        if (auto* conic = dynamic_cast<gellipse*>(object)) {
            // The conic's value over its gradient's length, to first order the distance, in plain
            // numbers: a projection read from the coefficients gives the point back where they
            // fall below the kernel's zero (quadratic terms scale as one over the figure's size
            // squared), which would pass any point of a large figure. The conic is the one drawn
            // from its points, where the model document draws it so.
            s_ellipse drawn;
            if (!DrawnConicOf(conic, drawn)) return kNaN;
            return std::fabs(Conic(drawn).Offset(p));
        }
        if (auto* curve = dynamic_cast<gcurve*>(object)) {
            SCReal t;
            numeric_result found{};
            Vec foot = Of(object->project_point_on_curve(Back(p), t, found));
            // A graph's range holds its points: a foot beyond it gives way to the nearer end.
            // The foot is the curve's point at the parameter found: a curve without points
            // there (undefined over its whole range) gives the point itself back, which is no
            // point of the curve.
            if (Finite(foot)) {
                const bool clamped = curve->clamp_to_held_range(t);
                const Vec on = Of(curve->evaluate(t));
                if (clamped) foot = on;
                else if (!Finite(on) || !Small(Norm(on - foot))) foot = {kNaN, kNaN};
            }
            const double gap = Finite(foot) ? Norm(p - foot) : kNaN;
            if (Small(gap)) return gap;
            // The projection's search may stop at the foot on another bend of the curve.
            const double sampled = SampledGap(curve, p);
            return std::isfinite(sampled) && !(sampled >= gap) ? sampled : gap;
        }
        return kNaN;
    }

    // How far p lies from a traced curve over its range (the range a graph's points are held to,
    // else its parameter's): the nearest of its samples, refined by thirds about it. NaN for a
    // curve without a finite range.
    static double SampledGap(gcurve* curve, Vec p) {
        SCReal from, to;
        if (!(curve->held_range(from, to) || curve->parameter_range(from, to))) return kNaN;
        double low = std::min(from.AsDouble(), to.AsDouble()), high = std::max(from.AsDouble(), to.AsDouble());
        if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) return kNaN;
        // A curve without ends is sampled over spans widening to the point's own size.
        if (curve->endless()) {
            const double reach = 10.0 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
            low = std::min(low, -reach);
            high = std::max(high, reach);
        }
        const auto apart = [&](double t) {
            const double d = Norm(Of(curve->evaluate(SCReal(t))) - p);
            return std::isfinite(d) ? d : std::numeric_limits<double>::infinity();
        };
        constexpr int kSamples = 512, kThirds = 80;
        double best = std::numeric_limits<double>::infinity(), at = low;
        for (int i = 0; i <= kSamples; ++i) {
            const double t = low + (high - low) * i / kSamples, d = apart(t);
            if (d < best) best = d, at = t;
        }
        if (!std::isfinite(best)) return kNaN;
        double a = std::max(low, at - (high - low) / kSamples), b = std::min(high, at + (high - low) / kSamples);
        for (int k = 0; k < kThirds; ++k) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (apart(m1) < apart(m2)) b = m2;
            else a = m1;
        }
        return std::min(best, apart(0.5 * (a + b)));
    }

    // Whether every point of the figure that lies on both objects lies at their contact. Objects
    // that touch share that point only: a point on both elsewhere shows that they cross, where the
    // gap of the contact from them, of the second order in a line's turn about the point, may
    // still pass. A point the figure does not hold is no evidence.
    // Only points near both objects are read: for two circles, those in the smaller's square;
    // for a line and a circle, those beside the chord the circle, widened by the figure's length,
    // cuts from the line (a touching line's is short). The square is widened by that length again.
    bool OnlyAtContact(gobject* first, gobject* second, Vec contact) const {
        if (!Finite(contact)) return false;
        const double slack = 2 * Length();
        ::Circle c, d;
        ::Line l;
        bool bounded = false;
        Vec low, high;
        if (CircleOf(first, c) && CircleOf(second, d)) {
            const ::Circle& small = c.r <= d.r ? c : d;
            low = small.o - Vec{small.r + slack, small.r + slack};
            high = small.o + Vec{small.r + slack, small.r + slack};
            bounded = true;
        } else if ((LineOf(first, l) && CircleOf(second, c)) || (LineOf(second, l) && CircleOf(first, c))) {
            const double apart = l.Signed(c.o);
            const Vec foot = c.o - apart * l.n, along = {-l.n.y, l.n.x};
            const double beside = std::max(0.0, std::fabs(apart) - slack);
            const double half = std::sqrt(std::max(0.0, (c.r + slack) * (c.r + slack) - beside * beside));
            const Vec a = foot - half * along, b = foot + half * along;
            low = Vec{std::min(a.x, b.x) - slack, std::min(a.y, b.y) - slack};
            high = Vec{std::max(a.x, b.x) + slack, std::max(a.y, b.y) + slack};
            bounded = Finite(low) && Finite(high);
        }
        std::vector<FigureView::PlacedPoint> const& points = PointsByX();
        auto at = points.begin();
        if (bounded)
            at = std::lower_bound(points.begin(), points.end(), low.x,
                                  [](FigureView::PlacedPoint const& point, double x) { return point.x < x; });
        for (; at != points.end(); ++at) {
            const Vec p = {at->x, at->y};
            if (bounded && p.x > high.x) break;
            if (bounded && (p.y < low.y || p.y > high.y)) continue;
            if (Small(Gap(p, first)) && Small(Gap(p, second)) && !Small(Norm(p - contact))) return false;
        }
        return true;
    }
    std::vector<FigureView::PlacedPoint> const& PointsByX() const {
        if (!m_points) {
            auto points = std::make_shared<std::vector<FigureView::PlacedPoint>>();
            for_each_live(m_engine.ConstraintEngine().members(), [&](gobject* object) {
                Vec p;
                if (object->exists() && PointOf(object, p)) points->push_back({p.x, p.y});
            });
            std::stable_sort(
                points->begin(), points->end(),
                [](FigureView::PlacedPoint const& a, FigureView::PlacedPoint const& b) { return a.x < b.x; });
            m_points = points;
        }
        return *m_points;
    }

    // The value a line asks, from the quantity the engine holds for it: its present value, but a
    // variable the program gave a value keeps that value, whatever the solve did with it. A
    // quantity that reads such a variable moved off its value, in an expression, has no value
    // the figure can be measured against (NaN). A value that measures the figure is measured on
    // the solved figure: the number the solve held may have been measured on another.
    double Asked(SymScalar const& quantity) const {
        if (!quantity.GetRValue()) return kNaN;
        SymScalar measured = quantity;
        RemeasureGeometry(measured);
        const double present = measured.RealValue().AsDouble();
        if (m_given.empty()) return present;
        SymScalar read = quantity;
        OrderedSymScalarSet variables;
        read.VarList(&variables);
        double own = kNaN;
        for (int i = 0; i < variables.Count(); ++i) {
            SymScalar const* variable = variables.Item(i);
            if (!variable->GetRValue() || variable->type() != rv_variable) continue;
            const auto given = m_given.find(variable->AsString(kVariableNameFormat));
            if (given == m_given.end()) continue;
            const double now = variable->GetRValue()->AsSCReal().AsDouble();
            if (std::fabs(now - given->second) <= Ratio() * std::max(1.0, std::fabs(given->second))) continue;
            if (quantity.type() != rv_variable) return kNaN;
            own = given->second;
        }
        return std::isnan(own) ? present : own;
    }
    // The asked value of an engine constraint: of its quantity where it has one, else its number.
    double Asked(gobject* held) const {
        if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(held)) return Asked(quantity->SymbolicQuantity());
        if (auto* valued = dynamic_cast<edge*>(held)) return valued->value().AsDouble();
        return kNaN;
    }

    // The centre, mirror or vector that defines the transformation, empty when unknown.
    CEString Defining(CEString const& transformation) const {
        const auto found = m_defining.find(transformation);
        return found == m_defining.end() ? CEString() : found->second;
    }

private:
    GeometryEngine& m_engine;
    FigureScale m_scale;
    std::map<CEString, std::pair<CEString, CEString>> const& m_drawn;
    std::map<CEString, FigureView::DrawnConic> const& m_conics;
    std::map<CEString, double> const& m_given;
    std::map<CEString, CEString> const& m_defining;
    std::shared_ptr<std::vector<FigureView::PlacedPoint>>& m_points;
};

AuditVerdict Verdict(bool met) { return met ? AuditVerdict::met : AuditVerdict::missed; }

// A point, line or circle without usable numbers: no relation on it holds.
bool Broken(Figure const& figure, gobject* object) {
    if (!object) return true;
    Vec p;
    Line l;
    Circle c;
    const int type = object->actual_type();
    if (object->type() == kTypePoint) return !Figure::PointOf(object, p);
    if (IsLineType(object->type())) return !figure.LineOf(object, l);
    if (IsCircleType(type)) return !figure.CircleOf(object, c);
    return false;
}

// The verdict on a pair of objects whose kinds the relation does not measure: missed when
// either has no usable numbers.
AuditVerdict Unmeasured(Figure const& figure, gobject* first, gobject* second) {
    return Broken(figure, first) || Broken(figure, second) ? AuditVerdict::missed : AuditVerdict::unmeasured;
}

// Every name a point of the figure with finite coordinates.
bool AllPoints(Figure const& figure, std::initializer_list<CEString const*> names) {
    Vec p;
    for (CEString const* name : names)
        if (!figure.Point(*name, p)) return false;
    return true;
}

// The ends of a two-point segment name, as points of the figure.
bool SegmentEnds(Figure const& figure, CEString const& name, Vec& a, Vec& b) {
    gobject* object = figure.Find(name);
    if (object && object->type() == kTypeSegment) {
        auto* segment = As<gsegment>(object);
        gpoint* first = segment_named_first(segment);
        gpoint* second = segment_named_second(segment);
        if (first && second) return Figure::PointOf(first, a) && Figure::PointOf(second, b);
    }
    CEString first, second;
    return CFIsValidSegmentNameFormat(name, first, second) && figure.Point(first, a) && figure.Point(second, b);
}

bool AskedValue(Figure const& figure, CEString const& name, double& value) {
    value = figure.Asked(figure.Find(name));
    return std::isfinite(value);
}

// ---- the rows of constructions ----

AuditVerdict CircleRelation(CFConstructCircle& element, Figure const& figure) {
    Circle c;
    Vec centre, on;
    if (!figure.EngineCircle(element.NameField(), c) || !figure.Point(element.m_centre, centre))
        return AuditVerdict::missed;
    if (!figure.Small(Norm(c.o - centre))) return AuditVerdict::missed;
    if (element.m_point.empty()) return AuditVerdict::met;
    return Verdict(figure.Point(element.m_point, on) && figure.Small(Norm(on - c.o) - c.r));
}

// Foci and points of a conic are compared as sets of two.
bool SamePair(Figure const& figure, Vec a, Vec b, Vec p, Vec q) {
    return (figure.Small(Norm(a - p)) && figure.Small(Norm(b - q))) ||
           (figure.Small(Norm(a - q)) && figure.Small(Norm(b - p)));
}

AuditVerdict CentralConicRelation(CFConstructCentralConic& element, Figure const& figure) {
    auto* conic = dynamic_cast<gellipse*>(figure.Find(element.NameField()));
    Vec f1, f2, p;
    if (!conic || !figure.Point(element.m_focus1, f1) || !figure.Point(element.m_focus2, f2) ||
        !figure.Point(element.m_point, p))
        return AuditVerdict::missed;
    s_point g1, g2;
    conic->ellipse().get_foci(g1, g2);
    // The engine's conic is judged against the points that define it, not the conic drawn from them.
    return Verdict(SamePair(figure, f1, f2, Of(g1), Of(g2)) &&
                   figure.Small(std::fabs(Conic(conic->ellipse()).Offset(p))));
}

AuditVerdict ParabolaRelation(CFConstructParabola& element, Figure const& figure) {
    auto* conic = dynamic_cast<gellipse*>(figure.Find(element.NameField()));
    Vec focus, vertex;
    if (!conic || !figure.Point(element.m_focus, focus) || !figure.Point(element.m_vertex, vertex))
        return AuditVerdict::missed;
    s_point f, v;
    conic->ellipse().get_focus_vertex(f, v);
    return Verdict(figure.Small(Norm(Of(f) - focus)) && figure.Small(Norm(Of(v) - vertex)));
}

// A polygon folded onto itself, two of its corners at one place or all of them on one line, draws
// fewer corners than it names or encloses nothing.
AuditVerdict PolygonRelation(CFConstructPolygon& element, Figure const& figure) {
    std::vector<Vec> corners;
    for (CEString const& vertex : element.m_vertices) {
        Vec p;
        if (!figure.Point(vertex, p)) return AuditVerdict::missed;
        corners.push_back(p);
    }
    std::vector<std::pair<double, double>> at;
    for (Vec const& corner : corners) at.emplace_back(corner.x, corner.y);
    if (CornersAtOnePlace(at, figure.Length())) return AuditVerdict::missed;
    // Fewer than three corners, or corners all on one line, enclose nothing: the sides fold back
    // over one another.
    if (corners.size() < 3) return AuditVerdict::missed;
    return Verdict(!CornersOnOneLine(at, kFlatCornersBand * figure.Length()));
}

// The midpoint m of a and b.
AuditVerdict MidpointRelation(Figure const& figure, CEString const& m, CEString const& a, CEString const& b) {
    Vec pm, pa, pb;
    if (!figure.Point(m, pm) || !figure.Point(a, pa) || !figure.Point(b, pb)) return AuditVerdict::missed;
    return Verdict(figure.Small(Norm(pm - 0.5 * (pa + pb))));
}

AuditVerdict AltitudeRelation(CFConstructAltitude& element, Figure const& figure) {
    Vec v, a, b, foot;
    if (!figure.Point(element.m_vertex, v) || !figure.Point(element.m_first, a) || !figure.Point(element.m_second, b) ||
        !figure.Point(element.m_foot, foot))
        return AuditVerdict::missed;
    const Vec side = b - a;
    const double length = Norm(side);
    if (!(length > figure.Length())) return AuditVerdict::missed;
    const Vec u = (1.0 / length) * side;
    return Verdict(figure.Small(Cross(u, foot - a)) && figure.Small(Dot(u, v - foot)));
}

// The bisector's wanted direction from the unit arms: their sum halves the angle inside, their
// difference the angle outside; where that vanishes the bisector is perpendicular to the arms.
Vec BisectorDirection(Vec u, Vec v, bool external, Figure const& figure) {
    const Vec w = external ? u - v : u + v;
    if (Norm(w) > figure.Ratio()) return w;
    return {-u.y, u.x};
}

// The line through the vertex that halves the angle between the arms towards a and c.
AuditVerdict BisectsAngle(Figure const& figure, CEString const& line, Vec a, Vec vertex, Vec c, bool external) {
    Line l;
    if (!figure.Line(line, l)) return AuditVerdict::missed;
    const double la = Norm(a - vertex), lc = Norm(c - vertex);
    if (!(la > figure.Length()) || !(lc > figure.Length())) return AuditVerdict::missed;
    const Vec u = (1.0 / la) * (a - vertex), v = (1.0 / lc) * (c - vertex);
    return Verdict(
        figure.Small(l.Signed(vertex)) &&
        figure.Flat(Sine(l.Direction(), BisectorDirection(u, v, external, figure)), std::min({la, lc, l.span})));
}

AuditVerdict AngleBisectorRelation(CFConstructAngleBisector& element, Figure const& figure) {
    Vec a, vertex, c;
    if (!figure.Point(element.m_first, a) || !figure.Point(element.m_vertex, vertex) ||
        !figure.Point(element.m_second, c))
        return AuditVerdict::missed;
    return BisectsAngle(figure, element.NameField(), a, vertex, c, element.m_external);
}

AuditVerdict AngleBisectorOfLinesRelation(CFConstructAngleBisectorBetweenLines& element, Figure const& figure) {
    // Two segments that share an end are the arms of an angle at it.
    Vec p1, q1, p2, q2;
    if (SegmentEnds(figure, element.m_first, p1, q1) && SegmentEnds(figure, element.m_second, p2, q2)) {
        for (auto [vertex, a] : {std::pair{p1, q1}, std::pair{q1, p1}})
            for (auto [other, c] : {std::pair{p2, q2}, std::pair{q2, p2}})
                if (Norm(vertex - other) == 0.0 && Norm(a - c) > 0.0)
                    return BisectsAngle(figure, element.NameField(), a, vertex, c, element.m_external);
    }
    Line l1, l2, b;
    if (!figure.Line(element.m_first, l1) || !figure.Line(element.m_second, l2) || !figure.Line(element.NameField(), b))
        return AuditVerdict::missed;
    const double crossing = Cross(l1.n, l2.n);
    if (figure.Flat(crossing)) {
        // Parallel lines: the bisector is the line midway between them.
        const double c2 = Dot(l1.n, l2.n) > 0 ? l2.c : -l2.c;
        return Verdict(figure.Flat(Cross(b.n, l1.n), std::min(b.span, l1.span)) &&
                       figure.Small(std::fabs(Dot(b.n, l1.n) > 0 ? b.c : -b.c) - std::fabs(0.5 * (l1.c + c2))));
    }
    const Vec x = {(l1.n.y * l2.c - l2.n.y * l1.c) / crossing, (l2.n.x * l1.c - l1.n.x * l2.c) / crossing};
    return Verdict(figure.Small(b.Signed(x)) && figure.Flat(std::fabs(Dot(b.n, l1.n)) - std::fabs(Dot(b.n, l2.n)),
                                                            std::min({b.span, l1.span, l2.span})));
}

// The line perpendicular to ab through its midpoint; a and b apart.
AuditVerdict PerpendicularBisectorRelation(Figure const& figure, CEString const& line, CEString const& a,
                                           CEString const& b) {
    Line l;
    Vec pa, pb;
    if (!figure.Line(line, l) || !figure.Point(a, pa) || !figure.Point(b, pb)) return AuditVerdict::missed;
    if (!(Norm(pb - pa) > figure.Length())) return AuditVerdict::missed;
    return Verdict(figure.Small(l.Signed(0.5 * (pa + pb))) &&
                   figure.Flat(Sine(l.n, pb - pa), std::min(Norm(pb - pa), l.span)));
}

AuditVerdict PointOnSegmentRelation(CFConstructPointOnSegment& element, Figure const& figure) {
    Vec p, a, b;
    if (!figure.Point(element.NameField(), p) || !SegmentEnds(figure, element.m_segment, a, b))
        return AuditVerdict::missed;
    const Vec side = b - a;
    const double length = Norm(side);
    // Ends at one place make no segment: the point's share of the way along it is no number,
    // and the line asking for it is not met.
    if (!(length > figure.Length())) return AuditVerdict::missed;
    const Vec u = (1.0 / length) * side;
    const double along = Dot(u, p - a);
    return Verdict(figure.Small(Cross(u, p - a)) && along >= -figure.Length() && along <= length + figure.Length());
}

AuditVerdict PointOnCircleRelation(CFConstructPointOnCircle& element, Figure const& figure) {
    Vec p;
    gobject* circle = figure.Find(element.m_circle);
    return Verdict(figure.Point(element.NameField(), p) && circle && figure.Small(figure.Gap(p, circle)));
}

AuditVerdict TritangentRelation(CFConstructTritangentCircle& element, Figure const& figure) {
    Vec a, b, c, centre, touch;
    Circle drawn;
    if (!figure.Point(element.m_a, a) || !figure.Point(element.m_b, b) || !figure.Point(element.m_c, c) ||
        !figure.Point(element.m_centre, centre) || !figure.Point(element.m_touching, touch) ||
        !figure.EngineCircle(element.m_circle, drawn))
        return AuditVerdict::missed;
    // The circle as it is drawn: about its centre through its touching point.
    const double radius = Norm(touch - centre);
    if (!(radius > figure.Length()) || !figure.Small(Norm(drawn.o - centre)) || !figure.Small(drawn.r - radius))
        return AuditVerdict::missed;
    struct Side {
        Vec from, to, opposite;
        bool beyond; // the circle lies on the far side of the line from the opposite vertex
    };
    const Side sides[3] = {{a, b, c, false}, {b, c, a, !element.m_incircle}, {c, a, b, false}};
    for (const Side& side : sides) {
        Line line;
        if (!figure.Through(side.from, side.to, line)) return AuditVerdict::missed;
        const double to_centre = line.Signed(centre), to_opposite = line.Signed(side.opposite);
        if (!figure.Small(std::fabs(to_centre) - radius)) return AuditVerdict::missed;
        if ((to_centre * to_opposite < 0) != side.beyond) return AuditVerdict::missed;
    }
    // The touching point is the contact with BC.
    Line bc;
    return Verdict(figure.Through(b, c, bc) && figure.Small(bc.Signed(touch)));
}

// ---- the meetings of two objects ----

// The signed gap of p from an object with two sides: a line, a circle, a conic (its value) or a
// traced curve (along its normal at the nearest point); NaN for anything else.
double Side(Figure const& figure, gobject* object, Vec p) {
    Line l;
    Circle c;
    if (figure.LineOf(object, l)) return l.Signed(p);
    if (figure.CircleOf(object, c)) return Norm(p - c.o) - c.r;
    if (auto* conic = dynamic_cast<gellipse*>(object)) {
        s_ellipse drawn;
        return figure.DrawnConicOf(conic, drawn) ? Conic(drawn).Value(p) : kNaN;
    }
    if (auto* curve = dynamic_cast<gcurve*>(object)) {
        SCReal t;
        return curve->offset_distance(Back(p), t).AsDouble();
    }
    return kNaN;
}

// An object's points over an interval of a parameter: a traced curve over its range, a circle
// or an ellipse once round. Lines, hyperbolas and parabolas run off the figure and are not traced.
struct Trace {
    gcurve* object = nullptr;
    Circle circle{};
    double from = 0.0, to = 0.0;
    // A graph without a range, or its image: it runs on beyond the span traced.
    bool endless = false;
    Vec At(double t) const {
        if (!object) return circle.o + circle.r * Vec{std::cos(t), std::sin(t)};
        return Of(object->evaluate(SCReal(t)));
    }
};

// How the object is traced, the better trace first: 0 a traced curve, 1 a circle, 2 a conic;
// 3 when it is not traced. An ellipse is traced once round, a hyperbola along both branches (its
// parameter runs off to an asymptote at pi/2), a parabola as far as a graph without a range.
int TraceOf(Figure const& figure, gobject* object, Trace& out) {
    out = {};
    if (figure.CircleOf(object, out.circle)) {
        out.to = 2 * M_PI;
        return 1;
    }
    FigureScale const& box = figure.Scale();
    const double reach =
        2 * std::max({std::fabs(box.low_x), std::fabs(box.high_x), std::fabs(box.low_y), std::fabs(box.high_y)}) +
        box.size;
    if (auto* conic = dynamic_cast<gellipse*>(object)) {
        switch (conic->ellipse().type) {
        case ellipse_type: out = {conic, {}, 0.0, 2 * M_PI}; return 2;
        case hyperbola_type: out = {conic, {}, -M_PI / 2 + 1e-6, 3 * M_PI / 2 - 1e-6}; return 2;
        case parabola_type: out = {conic, {}, -reach, reach, true}; return 2;
        default: return 3;
        }
    }
    SCReal from, to;
    auto* curve = dynamic_cast<gcurve*>(object);
    // A graph's points lie over the range the program gave it.
    if (!curve || !(curve->held_range(from, to) || curve->parameter_range(from, to))) return 3;
    out = {curve, {}, from.AsDouble(), to.AsDouble()};
    // A graph without a range, or its image, has no ends: it is traced as far as the figure
    // reaches and as far again, its parameter being the graph's x.
    const bool open_graph = curve->type() == kTypeFunction && !curve->held_range(from, to) && !(out.from < out.to);
    if (open_graph || curve->endless()) {
        out.from = std::min(out.from, -reach);
        out.to = std::max(out.to, reach);
        out.endless = true;
    }
    return std::isfinite(out.from) && std::isfinite(out.to) && out.from < out.to ? 0 : 3;
}

// The meetings of a traced object with one whose sides are told: where the side changes between
// samples of the trace, refined by bisection, or is naught at a sample, or where it is least
// between samples of one side, refined by thirds (the two touch there); kept where the point lies
// on both.
void MeetingsAlong(Figure const& figure, Trace const& trace, gobject* sided, std::vector<Vec>& out) {
    constexpr int kSamples = 1024, kHalvings = 60, kThirds = 100;
    const auto side = [&](double t) { return Side(figure, sided, trace.At(t)); };
    const auto sample = [&](int i) { return trace.from + (trace.to - trace.from) * i / kSamples; };
    std::vector<double> sides;
    sides.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) sides.push_back(side(sample(i)));
    for (int i = 1; i < kSamples; ++i) {
        const double before = sides[i - 1], here = sides[i], after = sides[i + 1];
        if (!std::isfinite(before) || !std::isfinite(here) || !std::isfinite(after)) continue;
        if (!(before * here > 0 && here * after > 0)) continue;
        if (!(std::fabs(here) < std::fabs(before) && std::fabs(here) <= std::fabs(after))) continue;
        // A least value of c (t - t0)^2 sampled a step apart lies below its rise to either side.
        if (std::fabs(here) > 2 * std::max(std::fabs(before), std::fabs(after)) - 2 * std::fabs(here)) continue;
        double low = sample(i - 1), high = sample(i + 1);
        for (int k = 0; k < kThirds; ++k) {
            const double m1 = low + (high - low) / 3, m2 = high - (high - low) / 3;
            if (std::fabs(side(m1)) < std::fabs(side(m2))) high = m2;
            else low = m1;
        }
        const Vec meeting = trace.At(0.5 * (low + high));
        if (figure.Small(figure.Gap(meeting, sided))) out.push_back(meeting);
    }
    const auto on = [&](double t) {
        const Vec meeting = trace.At(t);
        if (figure.Small(figure.Gap(meeting, sided))) out.push_back(meeting);
    };
    double t0 = trace.from, s0 = sides[0];
    if (s0 == 0) on(t0);
    for (int i = 1; i <= kSamples; ++i) {
        const double t1 = sample(i), s1 = sides[i];
        if (s1 == 0) {
            on(t1);
        } else if (std::isfinite(s0) && std::isfinite(s1) && s0 != 0 && (s0 > 0) != (s1 > 0)) {
            double low = t0, high = t1;
            for (int k = 0; k < kHalvings; ++k) {
                const double middle = 0.5 * (low + high), s = side(middle);
                if (!std::isfinite(s)) break;
                ((s > 0) == (s0 > 0) ? low : high) = middle;
            }
            const Vec meeting = trace.At(0.5 * (low + high));
            if (figure.Small(figure.Gap(meeting, sided))) out.push_back(meeting);
        }
        t0 = t1, s0 = s1;
    }
}

// Whether the side of an object is read without a search: a conic's from its equation, a graph's
// straight above the point.
bool Sided(gobject* object) {
    auto* curve = dynamic_cast<gcurve*>(object);
    return dynamic_cast<gellipse*>(object) || (curve && curve->type() == kTypeFunction);
}

// The meetings of two traced curves: where a side of the one's trace crosses a side of the
// other's, closed in by Newton's method on the two parameters, and kept where the point lies on
// both.
void TraceCrossings(Figure const& figure, Trace const& a, gobject* first, Trace const& b, gobject* second,
                    std::vector<Vec>& out) {
    constexpr int kSamples = 1024, kSteps = 40;
    const auto at = [](Trace const& trace, int i) { return trace.from + (trace.to - trace.from) * i / kSamples; };
    const auto samples = [&](Trace const& trace) {
        std::vector<Vec> points;
        for (int i = 0; i <= kSamples; ++i) points.push_back(trace.At(at(trace, i)));
        return points;
    };
    const std::vector<Vec> pa = samples(a), pb = samples(b);
    // a(s) = b(t), the derivatives by central differences.
    const auto close_in = [&](double s, double t, Vec& meeting) {
        for (int k = 0; k < kSteps; ++k) {
            const Vec f = a.At(s) - b.At(t);
            if (!Finite(f)) return false;
            const double hs = 1e-7 * std::max(1.0, std::fabs(s)), ht = 1e-7 * std::max(1.0, std::fabs(t));
            const Vec da = (0.5 / hs) * (a.At(s + hs) - a.At(s - hs)), db = (0.5 / ht) * (b.At(t + ht) - b.At(t - ht));
            const double det = -da.x * db.y + da.y * db.x;
            if (!std::isfinite(det) || det == 0) return false;
            s -= (-f.x * db.y + f.y * db.x) / det;
            t -= (da.x * f.y - da.y * f.x) / det;
        }
        meeting = a.At(s);
        return Finite(meeting);
    };
    for (int i = 0; i < kSamples; ++i) {
        const Vec p0 = pa[i], d = pa[i + 1] - pa[i];
        if (!Finite(p0) || !Finite(pa[i + 1])) continue;
        for (int j = 0; j < kSamples; ++j) {
            const Vec q0 = pb[j], e = pb[j + 1] - pb[j];
            if (!Finite(q0) || !Finite(pb[j + 1])) continue;
            const double det = d.x * e.y - d.y * e.x;
            if (det == 0) continue;
            const Vec w = q0 - p0;
            const double u = (w.x * e.y - w.y * e.x) / det, v = (w.x * d.y - w.y * d.x) / det;
            if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) continue;
            Vec meeting;
            if (close_in(at(a, i) + u * (at(a, i + 1) - at(a, i)), at(b, j) + v * (at(b, j + 1) - at(b, j)), meeting) &&
                figure.Small(figure.Gap(meeting, first)) && figure.Small(figure.Gap(meeting, second)))
                out.push_back(meeting);
        }
    }
}

// The meetings of a line with a conic: the roots of the conic's quadratic along the line, from
// the foot of `near`. A root far beyond the figure is a rounding of a single meeting.
void LineConicMeetings(Figure const& figure, Line const& l, Conic const& k, Vec near, std::vector<Vec>& out) {
    const AlongLine along(k, near - l.Signed(near) * l.n, l.Direction());
    const double a = along.a, b = along.b, c = along.c, disc = b * b - 4 * a * c;
    if (!(disc >= 0)) return;
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    const double reach = 1e3 * std::max(figure.Scale().size, Norm(near));
    for (double t : {a != 0 ? q / a : kNaN, q != 0 ? c / q : kNaN})
        if (std::fabs(t) <= reach) out.push_back(along.p + t * along.d);
}

// Whether the two objects meet apart from the known point. `measured` turns false for a pair
// whose meetings cannot be found: two curves of which neither is traced.
bool MeetApart(Figure const& figure, gobject* first, gobject* second, Vec known, bool& measured) {
    Circle c1, c2;
    Line l, m;
    measured = true;
    if (figure.CircleOf(first, c1) && figure.CircleOf(second, c2)) {
        const double d = Norm(c1.o - c2.o);
        return d > std::fabs(c1.r - c2.r) + figure.Length() && d < c1.r + c2.r - figure.Length();
    }
    std::vector<Vec> meetings;
    const auto apart = [&] {
        return std::any_of(meetings.begin(), meetings.end(),
                           [&](Vec meeting) { return !figure.Small(Norm(meeting - known)); });
    };
    for (auto [line, partner] : {std::pair{first, second}, std::pair{second, first}}) {
        if (!figure.LineOf(line, l)) continue;
        if (figure.CircleOf(partner, c1)) return std::fabs(l.Signed(c1.o)) < c1.r - figure.Length();
        if (figure.LineOf(partner, m)) return false; // lines meet once at most
        if (auto* conic = dynamic_cast<gellipse*>(partner)) {
            s_ellipse drawn;
            if (!figure.DrawnConicOf(conic, drawn)) return false;
            LineConicMeetings(figure, l, Conic(drawn), known, meetings);
            return apart();
        }
        break;
    }
    Trace a, b;
    const int first_rank = TraceOf(figure, first, a), second_rank = TraceOf(figure, second, b);
    if (std::min(first_rank, second_rank) == 3) {
        measured = false;
        return false;
    }
    // The side of a graph is read straight above the point and that of a conic from its equation;
    // that of another traced curve only by a search for its foot, too slow to read at every sample
    // of the other: two such curves are told apart where their traces cross. Of two curves traced
    // alike, the one with sides is the one read by its sides.
    const bool sided_first = Sided(first), sided_second = Sided(second);
    const bool crossing = first_rank == 0 && second_rank == 0 && !sided_first && !sided_second;
    const bool trace_first = first_rank < second_rank || (first_rank == second_rank && !sided_first);
    Trace& trace = trace_first ? a : b;
    gobject* sided = trace_first ? second : first;
    const auto search = [&] {
        if (crossing) TraceCrossings(figure, a, first, b, second, meetings);
        else MeetingsAlong(figure, trace, sided, meetings);
    };
    search();
    // A curve without ends may meet the other again beyond all of the figure: it is traced on over
    // spans ten times wider each, as far as the meetings are sought.
    const auto widen = [](Trace& t, double reach) {
        if (!t.endless || t.to - t.from >= 2 * reach) return false;
        t.from = std::min(t.from, -reach);
        t.to = std::max(t.to, reach);
        return true;
    };
    for (double reach = 100; !apart() && reach <= 1e6; reach *= 10) {
        bool wider = widen(trace, reach);
        if (crossing) wider = widen(trace_first ? b : a, reach) || wider;
        if (wider) search();
    }
    return apart();
}

bool TracedDirection(gobject* object, Vec p, Vec& out);

// Two objects through one point touch there where their directions there are one to within this
// sine: a contact the solve placed turns the directions apart by about the square root of its
// own gap, far above the figure's precision, while two objects that cross meet at an angle.
constexpr double kTouchingSine = 1e-4;

// The direction of an object at a point of it: a line's own, a circle's across the radius there,
// a conic's across its gradient, a traced curve's from its parameter at the point's foot.
bool DirectionAt(Figure const& figure, gobject* object, Vec p, Vec& out) {
    Line l;
    Circle c;
    if (figure.LineOf(object, l)) {
        out = l.Direction();
        return true;
    }
    if (figure.CircleOf(object, c)) {
        const Vec r = p - c.o;
        out = {-r.y, r.x};
        return Norm(r) > 0;
    }
    if (auto* conic = dynamic_cast<gellipse*>(object)) {
        s_ellipse drawn;
        if (!figure.DrawnConicOf(conic, drawn)) return false;
        const Vec g = Conic(drawn).Gradient(p);
        out = {-g.y, g.x};
        return Finite(out) && Norm(g) > 0;
    }
    return TracedDirection(object, p, out);
}

AuditVerdict IntersectionRelation(CFConstructIntersection& element, Figure const& figure) {
    Vec p;
    gobject* first = figure.Find(element.m_first);
    gobject* second = figure.Find(element.m_second);
    if (!figure.Point(element.NameField(), p) || !first || !second) return AuditVerdict::missed;
    if (!figure.Small(figure.Gap(p, first)) || !figure.Small(figure.Gap(p, second))) return AuditVerdict::missed;
    auto* other = dynamic_cast<CFConstructOtherIntersection*>(&element);
    // The other intersection is apart from the known point wherever the objects meet apart from it.
    Vec known;
    if (!other || !figure.Point(other->m_excluded, known) || !figure.Small(Norm(p - known))) return AuditVerdict::met;
    bool measured = true;
    const bool apart = MeetApart(figure, first, second, known, measured);
    if (!measured) return AuditVerdict::unmeasured;
    if (apart) return AuditVerdict::missed;
    // Met nowhere else, the objects have the known point as their other meeting only where they
    // touch there. Where they cross there once (a line along a parabola's axis, a line across a
    // turned graph that it meets once), there is no other meeting to name.
    Vec u, v;
    if (!DirectionAt(figure, first, known, u) || !DirectionAt(figure, second, known, v))
        return AuditVerdict::unmeasured;
    return Verdict(std::fabs(Sine(u, v)) <= kTouchingSine);
}

// ---- transformations ----

// The largest distance between the two maps' images of the figure's corners and centre.
double Apart(Figure const& figure, transform const& made, transform const& wanted) {
    FigureScale const& box = figure.Scale();
    double most = 0.0;
    const Vec middle = {0.5 * (box.low_x + box.high_x), 0.5 * (box.low_y + box.high_y)};
    for (Vec probe : {Vec{box.low_x, box.low_y}, Vec{box.high_x, box.low_y}, Vec{box.low_x, box.high_y}, middle}) {
        const double d = Norm(Of(made * Back(probe)) - Of(wanted * Back(probe)));
        if (!std::isfinite(d)) return kNaN;
        most = std::max(most, d);
    }
    return most;
}

AuditVerdict TransformRelation(CFConstruction& element, Figure const& figure) {
    auto* made = dynamic_cast<gtransform*>(figure.Find(element.NameField()));
    if (!made) return AuditVerdict::missed;
    transform wanted;
    Vec centre;
    if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(&element)) {
        Line mirror;
        if (!figure.Line(reflection->m_mirror, mirror)) return AuditVerdict::missed;
        wanted = reflect(s_line(SCReal(mirror.n.x), SCReal(mirror.n.y), SCReal(mirror.c)));
    } else if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(&element)) {
        gobject* vector = figure.Find(translation->m_vector);
        if (!vector) return AuditVerdict::missed;
        wanted = translate(vector->as_vector());
    } else if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(&element)) {
        auto* central = dynamic_cast<gcentral_transform*>(made);
        if (!central || !figure.Point(rotation->m_centre, centre)) return AuditVerdict::missed;
        wanted = rotate(central->scalar(), Back(centre));
    } else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(&element)) {
        auto* central = dynamic_cast<gcentral_transform*>(made);
        if (!central || !figure.Point(dilation->m_centre, centre)) return AuditVerdict::missed;
        wanted = dilate(central->scalar(), Back(centre));
    } else {
        return AuditVerdict::unmeasured;
    }
    return Verdict(figure.Small(Apart(figure, made->get_transform(), wanted)));
}

bool SamplesOf(Figure const& figure, gobject* object, std::vector<Vec>& out);

// The map a transformation's defining object gives now: its centre with its angle or factor, its
// mirror or its vector. False where that object has no usable numbers.
bool DefinedMap(Figure const& figure, gtransform* made, CEString const& defining, transform& out) {
    Vec centre;
    Line mirror;
    switch (made->type()) {
    case kTypeRotation:
    case kTypeDilatation: {
        auto* central = dynamic_cast<gcentral_transform*>(made);
        if (!central || !figure.Point(defining, centre)) return false;
        out = made->type() == kTypeRotation ? rotate(central->scalar(), Back(centre))
                                            : dilate(central->scalar(), Back(centre));
        return true;
    }
    case kTypeReflection:
        if (!figure.Line(defining, mirror)) return false;
        out = reflect(s_line(SCReal(mirror.n.x), SCReal(mirror.n.y), SCReal(mirror.c)));
        return true;
    case kTypeTranslation: {
        gobject* vector = figure.Find(defining);
        if (!vector) return false;
        out = translate(vector->as_vector());
        return true;
    }
    default: return false;
    }
}

AuditVerdict TransformImageRelation(CFConstrainTransformImage& element, Figure const& figure) {
    auto* map = dynamic_cast<gtransform*>(figure.Find(element.m_transformation));
    gobject* source = figure.Find(element.m_source);
    gobject* image = figure.Find(element.NameField());
    if (!map || !source || !image) return AuditVerdict::missed;
    // The map the transformation's centre, mirror or vector gives now: a transformation whose
    // numbers were left behind by the solve would carry its images along with it.
    transform t = map->get_transform();
    const CEString defining = figure.Defining(element.m_transformation);
    if (!defining.empty() && !DefinedMap(figure, map, defining, t)) return AuditVerdict::missed;
    Vec p, q;
    Line l, m;
    Circle c, d;
    if (Figure::PointOf(source, p) && Figure::PointOf(image, q))
        return Verdict(figure.Small(Norm(Of(t * Back(p)) - q)));
    if (figure.LineOf(source, l) && figure.LineOf(image, m)) {
        Line mapped;
        if (!Unit(t * s_line(SCReal(l.n.x), SCReal(l.n.y), SCReal(l.c)), mapped)) return AuditVerdict::missed;
        const double sign = Dot(mapped.n, m.n) < 0 ? -1.0 : 1.0;
        return Verdict(figure.Flat(Sine(mapped.n, m.n)) && figure.Small(mapped.c - sign * m.c));
    }
    if (figure.CircleOf(source, c) && figure.CircleOf(image, d)) {
        const s_circle mapped = t * source->as_circle();
        return Verdict(figure.Small(Norm(Of(mapped.centre) - d.o)) && figure.Small(mapped.radius.AsDouble() - d.r));
    }
    // A conic's image runs through the images of the source's points spread over all of it (both
    // branches of a hyperbola): eight points, more than the five that fix a conic.
    std::vector<Vec> samples;
    if (dynamic_cast<gellipse*>(source) && dynamic_cast<gellipse*>(image)) {
        if (!SamplesOf(figure, source, samples)) return AuditVerdict::missed;
        for (Vec sample : samples)
            if (!figure.Small(figure.Gap(Of(t * Back(sample)), image))) return AuditVerdict::missed;
        return AuditVerdict::met;
    }
    return Unmeasured(figure, source, image);
}

// The image of a traced curve: the source's points over its range (the range a graph's points are
// held to, else its parameter's, else the drawing's -10 to 10), mapped, lie on the image, at the
// same parameter where the image keeps it, else at the foot of the point on it.
AuditVerdict TransformedCurveRelation(CFConstructTransformedObject& element, Figure const& figure) {
    auto* made = dynamic_cast<gtransform*>(figure.Find(element.m_transformation));
    auto* source = dynamic_cast<gcurve*>(figure.Find(element.m_source));
    gobject* image = figure.Find(element.NameField());
    auto* traced = dynamic_cast<gcurve*>(image);
    transform wanted;
    if (!made || !source || !traced || !DefinedMap(figure, made, element.m_defining, wanted))
        return AuditVerdict::missed;
    SCReal from, to;
    double low = -10.0, high = 10.0;
    if (source->held_range(from, to) || (source->parameter_range(from, to) && from.AsDouble() < to.AsDouble())) {
        low = from.AsDouble();
        high = to.AsDouble();
    }
    if (!std::isfinite(low) || !std::isfinite(high)) return AuditVerdict::unmeasured;
    constexpr int kSamples = 16;
    int judged = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double t = low + (high - low) * (i + 0.5) / kSamples;
        const Vec p = Of(source->evaluate(SCReal(t)));
        if (!Finite(p)) continue;
        const Vec q = Of(wanted * Back(p)), at = Of(traced->evaluate(SCReal(t)));
        if (!(Finite(at) && figure.Small(Norm(at - q))) && !figure.Small(figure.Gap(q, image)))
            return AuditVerdict::missed;
        ++judged;
    }
    return judged > 0 ? AuditVerdict::met : AuditVerdict::unmeasured;
}

// ---- traced curves ----

// The curve and its parameter's present value.
bool TracedAt(gobject* object, SymGAbstractLocus*& curve, double& t) {
    curve = dynamic_cast<SymGAbstractLocus*>(object);
    if (!curve) return false;
    t = curve->MeasureQuantityRealValue().AsDouble();
    return std::isfinite(t);
}

AuditVerdict LocusRelation(CFConstructLocus& element, Figure const& figure) {
    SymGAbstractLocus* curve = nullptr;
    double t = 0.0;
    Vec p;
    if (!TracedAt(figure.Find(element.NameField()), curve, t) || !figure.Point(element.m_point, p))
        return AuditVerdict::missed;
    return Verdict(figure.Small(Norm(Of(curve->evaluate(SCReal(t))) - p)));
}

// ---- the rows of constraints ----

// Two lines on one another: one direction and one offset, either way along them.
bool SameLine(Figure const& figure, Line const& l, Line const& m) {
    return figure.Flat(Sine(l.n, m.n), std::min(l.span, m.span)) && figure.Small(std::fabs(l.c) - std::fabs(m.c)) &&
           figure.Small(Dot(l.n, m.n) > 0 ? l.c - m.c : l.c + m.c);
}

// One object on the other: a point on anything, a line on a line, a circle on a circle.
AuditVerdict IncidentRelation(CFConstrainIncident& element, Figure const& figure) {
    gobject* first = figure.Find(element.m_first);
    gobject* second = figure.Find(element.m_second);
    if (!first || !second) return AuditVerdict::missed;
    Vec p;
    Line l, m;
    Circle c, d;
    if (Figure::PointOf(first, p)) return Verdict(figure.Small(figure.Gap(p, second)));
    if (Figure::PointOf(second, p)) return Verdict(figure.Small(figure.Gap(p, first)));
    if (figure.LineOf(first, l) && figure.LineOf(second, m)) return Verdict(SameLine(figure, l, m));
    if (figure.CircleOf(first, c) && figure.CircleOf(second, d))
        return Verdict(figure.Small(Norm(c.o - d.o)) && figure.Small(c.r - d.r));
    return Unmeasured(figure, first, second);
}

// Where the line comes nearest to touching the conic: along the line the conic's equation is a
// quadratic, whose extreme point the line shares with the conic where it touches; and how far that
// point is from the conic, a length (its value there over the gradient's length). False for a line
// that meets the conic once (parallel to an asymptote or to a parabola's axis).
bool TouchingPoint(Line const& line, s_ellipse const& conic, Vec& contact, double& gap) {
    const Conic k(conic);
    const AlongLine q(k, (-line.c) * line.n, line.Direction());
    if (!(std::fabs(q.a) > 0)) return false;
    contact = q.p + (-q.b / (2 * q.a)) * q.d;
    const double gradient = Norm(k.Gradient(contact));
    gap = gradient > 0 ? (q.c - q.b * q.b / (4 * q.a)) / gradient : kNaN;
    return Finite(contact) && std::isfinite(gap);
}

// The point of the first circle where it would touch the second: on the line of the centres, on
// the side nearer the second's circumference.
Vec CircleContact(Circle const& c, Circle const& d) {
    const double apart = Norm(d.o - c.o);
    if (!(apart > 0)) return {kNaN, kNaN};
    const Vec u = (1.0 / apart) * (d.o - c.o);
    const Vec near = c.o + c.r * u, far = c.o - c.r * u;
    return std::fabs(Norm(near - d.o) - d.r) <= std::fabs(Norm(far - d.o) - d.r) ? near : far;
}

// The objects touch, each measure of the first order: the gap between the centres' distance or
// the centre's distance from the line and the radii, or the distance of the line's nearest point
// from the conic; and every point of the figure on both objects lies at the contact, so that a
// line turned about a point of the circle by a small angle, whose gap from touching is of the
// second order in it, does not pass.
AuditVerdict TangentRelation(CFConstrainTangent& element, Figure const& figure) {
    gobject* first = figure.Find(element.m_first);
    gobject* second = figure.Find(element.m_second);
    if (!first || !second) return AuditVerdict::missed;
    Line l;
    Circle c, d;
    if (figure.CircleOf(first, c) && figure.CircleOf(second, d)) {
        const double apart = Norm(c.o - d.o);
        // Two circles on one another share every point: that is no tangency.
        if (figure.Small(apart) && figure.Small(c.r - d.r)) return AuditVerdict::missed;
        return Verdict((figure.Small(apart - (c.r + d.r)) || figure.Small(apart - std::fabs(c.r - d.r))) &&
                       figure.OnlyAtContact(first, second, CircleContact(c, d)));
    }
    // A line touches another only by lying on it: lines that cross share no contact the engine
    // holds them to, and it places a line touching a line on it.
    Line m;
    if (figure.LineOf(first, l) && figure.LineOf(second, m)) return Verdict(SameLine(figure, l, m));
    for (auto [line, curve] : {std::pair{first, second}, std::pair{second, first}}) {
        if (!figure.LineOf(line, l)) continue;
        if (figure.CircleOf(curve, c))
            return Verdict(figure.Small(std::fabs(l.Signed(c.o)) - c.r) &&
                           figure.OnlyAtContact(line, curve, c.o - l.Signed(c.o) * l.n));
        if (auto* conic = dynamic_cast<gellipse*>(curve)) {
            Vec contact;
            double gap = kNaN;
            s_ellipse drawn;
            return Verdict(figure.DrawnConicOf(conic, drawn) && TouchingPoint(l, drawn, contact, gap) &&
                           figure.Small(gap) && figure.OnlyAtContact(line, curve, contact));
        }
    }
    return Unmeasured(figure, first, second);
}

// The derivative of a traced curve along its parameter at t, by central differences
// extrapolated from two steps so that its error is of the fourth order in the step, far below
// the check's; the step a thousandth of the curve's range (of t itself where it has none). False
// where the curve has no direction there (a cusp) or a number is not finite.
bool TracedDirectionAt(gcurve* curve, double t, Vec& out) {
    SCReal from, to;
    double width = std::max(1.0, std::fabs(t));
    // A graph without a range has no width of its own: the step follows the parameter.
    if ((curve->held_range(from, to) || curve->parameter_range(from, to)) && to.AsDouble() != from.AsDouble())
        width = std::fabs(to.AsDouble() - from.AsDouble());
    const double widest = 1e-3 * width;
    if (!std::isfinite(t) || !(widest > 0) || !std::isfinite(widest)) return false;
    const auto difference = [&](double step) {
        return (0.5 / step) * (Of(curve->evaluate(SCReal(t + step))) - Of(curve->evaluate(SCReal(t - step))));
    };
    const auto extrapolated = [&](double h) { return (1.0 / 3.0) * (4.0 * difference(0.5 * h) - difference(h)); };
    // The width tells nothing of how fast the curve bends: a graph that waves many times over its
    // range, or a small figure's graph over the parameter's own unit, turns within one step. The
    // step shrinks until two steps running agree on the direction, and the pair that agrees best
    // gives it, before rounding takes over from the curve's bending.
    constexpr int kSteps = 8;
    Vec previous = extrapolated(widest);
    bool have = Finite(previous) && Norm(previous) > 0;
    out = previous;
    double closest = std::numeric_limits<double>::infinity();
    double h = widest;
    for (int k = 1; k < kSteps; ++k) {
        h *= 0.25;
        const Vec next = extrapolated(h);
        if (!Finite(next) || !(Norm(next) > 0)) break;
        if (!have) {
            out = next;
        } else {
            const double change = std::fabs(Sine(previous, next));
            if (change < closest) {
                closest = change;
                out = next;
            }
            if (change <= 1e-12) break;
        }
        previous = next;
        have = true;
    }
    return Finite(out) && Norm(out) > 0;
}

// The direction of a traced curve (a graph, a parametric or polar curve, a locus) at its point
// nearest p, from its parameter there.
bool TracedDirection(gobject* object, Vec p, Vec& out) {
    auto* curve = dynamic_cast<gcurve*>(object);
    if (!curve) return false;
    SCReal at;
    numeric_result found{};
    curve->project_point_on_curve(Back(p), at, found);
    return TracedDirectionAt(curve, at.AsDouble(), out);
}

// An envelope at the parameter's present value touches the moving object as the figure holds
// it: its point there lies on the line or on the circle (its direction there is not compared:
// near a cusp it turns faster than a difference can follow). The envelope is
// traced from the moving object's expressions, which the solve may have left on another branch
// than its numbers. Where the envelope has no point at that value, or does not move there,
// nothing is measured.
AuditVerdict EnvelopeRelation(CFConstruction& element, Figure const& figure) {
    SymGAbstractLocus* curve = nullptr;
    double t = 0.0;
    if (!TracedAt(figure.Find(element.NameField()), curve, t)) return AuditVerdict::missed;
    gobject* moving = curve->MovingObject();
    Line l;
    Circle c;
    // The expressions themselves, read where the drawing's evaluation gives the origin for a
    // value they do not have; a value they do not have reads as a number too, and is no point.
    SymScalar x = curve->X(), y = curve->Y(), u = curve->T();
    const SCReal ax = x.EvaluateAtReal(u, SCReal(t)), ay = y.EvaluateAtReal(u, SCReal(t));
    const Vec at = {ax.AsDouble(), ay.AsDouble()};
    if (!ax.IsFinite() || !ay.IsFinite() || !Finite(at)) {
        // An envelope with a point somewhere over its range is a curve that the present value
        // does not reach; one with none anywhere (a line that does not move, parallel lines) is
        // no curve, drawn as an empty path.
        const double from = curve->DomainStart().AsDouble(), to = curve->DomainEnd().AsDouble();
        if (!std::isfinite(from) || !std::isfinite(to)) return AuditVerdict::unmeasured;
        constexpr int kSamples = 64;
        for (int k = 0; k <= kSamples; ++k) {
            const SCReal s(from + (to - from) * k / kSamples);
            const SCReal sx = x.EvaluateAtReal(u, s), sy = y.EvaluateAtReal(u, s);
            if (sx.IsFinite() && sy.IsFinite() && std::isfinite(sx.AsDouble()) && std::isfinite(sy.AsDouble()))
                return AuditVerdict::unmeasured;
        }
        return AuditVerdict::missed;
    }
    // A point of the envelope far beyond the figure carries the rounding of its own size.
    const double length = FigureScale::kPrecision * std::max(figure.Scale().size, Norm(at));
    bool touches = false;
    if (figure.LineOf(moving, l)) touches = std::fabs(l.Signed(at)) <= length;
    else if (figure.CircleOf(moving, c)) touches = std::fabs(Norm(at - c.o) - c.r) <= length;
    else return AuditVerdict::unmeasured;
    // An envelope that stands still (expressions that do not follow the parameter: a line turning
    // about a point, or a moving object without a closed form in it) is one point, which measures
    // nothing where the object passes through it; one off the object (the centre of circles
    // about one centre) is no point the object touches, drawn where no envelope is.
    Vec along;
    if (!TracedDirectionAt(curve, t, along)) return touches ? AuditVerdict::unmeasured : AuditVerdict::missed;
    return Verdict(touches);
}

AuditVerdict CurveTangentRelation(CFConstrainCurveTangent& element, Figure const& figure) {
    gobject* curve = figure.Find(element.m_curve);
    Vec p;
    Line l;
    if (!curve || !figure.Point(element.m_point, p) || !figure.Line(element.m_line, l)) return AuditVerdict::missed;
    if (!figure.Small(figure.Gap(p, curve)) || !figure.Small(l.Signed(p))) return AuditVerdict::missed;
    Circle c;
    if (figure.CircleOf(curve, c)) return Verdict(figure.Flat(Sine(l.n, p - c.o)));
    if (auto* conic = dynamic_cast<gellipse*>(curve)) {
        s_ellipse drawn;
        return Verdict(figure.DrawnConicOf(conic, drawn) && figure.Flat(Sine(l.n, Conic(drawn).Gradient(p))));
    }
    // A traced curve's direction at the point, from its parameter there.
    Vec along;
    if (!TracedDirection(curve, p, along)) return AuditVerdict::unmeasured;
    return Verdict(figure.Flat(Sine(l.Direction(), along)));
}

AuditVerdict LinesRelation(Figure const& figure, CEString const& first, CEString const& second, bool perpendicular) {
    Line l, m;
    if (!figure.Line(first, l) || !figure.Line(second, m)) return AuditVerdict::missed;
    return Verdict(figure.Flat(perpendicular ? Dot(l.n, m.n) : Cross(l.n, m.n), std::min(l.span, m.span)));
}

AuditVerdict CongruentRelation(CFConstrainCongruent& element, Figure const& figure) {
    Vec a, b, c, d;
    if (!SegmentEnds(figure, element.m_first, a, b) || !SegmentEnds(figure, element.m_second, c, d))
        return AuditVerdict::missed;
    return Verdict(figure.Small(Norm(b - a) - Norm(d - c)));
}

AuditVerdict DistanceRelation(CFConstrainDistance& element, Figure const& figure) {
    double asked = 0.0;
    gobject* first = figure.Find(element.m_first);
    gobject* second = figure.Find(element.m_second);
    if (!first || !second) return AuditVerdict::missed;
    // A distance the engine holds outside its graph carries its length with it.
    if (!AskedValue(figure, element.NameField(), asked))
        for (auto const& held : figure.Engine().ConstraintEngine().held_constraints())
            if ((held.first == first && held.second == second) || (held.first == second && held.second == first))
                if (dynamic_cast<QuantitativeSymEdge*>(held.object)) asked = figure.Asked(held.object);
    if (!std::isfinite(asked) || !figure.Resolves(asked)) return AuditVerdict::missed;
    Vec p, q;
    Line l, m;
    if (Figure::PointOf(first, p) && Figure::PointOf(second, q)) return Verdict(figure.Small(Norm(p - q) - asked));
    // A distance from a line may be signed by the line's side: its size is measured.
    for (auto [point, line] : {std::pair{first, second}, std::pair{second, first}})
        if (Figure::PointOf(point, p) && figure.LineOf(line, l))
            return Verdict(figure.Small(std::fabs(l.Signed(p)) - std::fabs(asked)));
    if (figure.LineOf(first, l) && figure.LineOf(second, m)) {
        const double c = Dot(l.n, m.n) > 0 ? m.c : -m.c;
        return Verdict(figure.Flat(Cross(l.n, m.n), std::min(l.span, m.span)) &&
                       figure.Small(std::fabs(l.c - c) - std::fabs(asked)));
    }
    // A distance from a circle is the gap to its circumference: outside it, or inside it for a point
    // or a circle within; a line's offset from the centre is the radius and the distance together.
    Circle c, d;
    for (auto [other, circle] : {std::pair{first, second}, std::pair{second, first}}) {
        if (!figure.CircleOf(circle, c)) continue;
        if (Figure::PointOf(other, p)) return Verdict(figure.Small(std::fabs(Norm(p - c.o) - c.r) - asked));
        if (figure.LineOf(other, l)) return Verdict(figure.Small(std::fabs(l.Signed(c.o)) - std::fabs(asked + c.r)));
        if (figure.CircleOf(other, d)) {
            const double apart = Norm(c.o - d.o);
            return Verdict(figure.Small(apart - (c.r + d.r) - asked) ||
                           figure.Small(std::fabs(c.r - d.r) - apart - asked));
        }
    }
    return Unmeasured(figure, first, second);
}

// The angle a line asks, in radians, as its line gave it: the value the engine holds, before any
// supplement the engine took for its own sides, a given variable at its given value.
double AskedAngle(gobject* held, Figure const& figure) {
    if (auto* symbolic = dynamic_cast<SymAngle*>(held)) {
        SymScalarAngle const& angle = symbolic->Angle();
        const double value = figure.Asked(angle.Value());
        return angle.InDegrees() ? value * (M_PI / 180.0) : value;
    }
    if (auto* angle = dynamic_cast<gangle*>(held)) return angle->value().AsDouble();
    return kNaN;
}

// The angle at the vertex between the arms towards the two points, from the points alone: the
// engine may hold the constraint on other lines than the arms (a carrier of a side, a copy under
// another name), and the arms must each have a length of the figure.
AuditVerdict AngleRelation(CFConstrainAngle& element, Figure const& figure) {
    Vec a, b, c;
    if (!figure.Point(element.m_first, a) || !figure.Point(element.m_vertex, b) || !figure.Point(element.m_third, c))
        return AuditVerdict::missed;
    const Vec u = a - b, v = c - b;
    if (!(Norm(u) > figure.Length()) || !(Norm(v) > figure.Length())) return AuditVerdict::missed;
    const double asked = AskedAngle(figure.Find(element.NameField()), figure);
    if (!std::isfinite(asked)) return AuditVerdict::missed;
    const double wanted = ArmAngleAsked(asked, element.m_quadrant);
    const double measured = std::atan2(std::fabs(Cross(u, v)), Dot(u, v));
    return Verdict(figure.Flat(measured - wanted, std::min(Norm(u), Norm(v))));
}

// A side's direction as the program names it: a segment's from the first end point of its name to
// the second, a vector's from its start, a ray's away from its start; a line runs as the engine
// holds it, having no ends of its own. False for a side without a direction.
bool SideDirection(Figure const& figure, gobject* side, Vec& out, double& span) {
    if (!side || !IsLineType(side->type())) return false;
    if (auto* segment = dynamic_cast<gsegment*>(side)) {
        Vec a, b;
        if (!Figure::PointOf(segment_named_first(segment), a) || !Figure::PointOf(segment_named_second(segment), b))
            return false;
        out = b - a;
        span = Norm(out);
        return span > figure.Length() && Finite(out);
    }
    Line l;
    if (!figure.LineOf(side, l)) return false;
    out = {l.n.y, -l.n.x};
    span = l.span;
    return true;
}

// Whether a side is a line with no direction of its own that only this angle reads: it runs
// either way, and meets either of the two angles it makes with the other side. A point placed
// along it by its parameter, or a bisector of it, reads its run as well.
bool RunsEitherWay(gobject* side) {
    if (!side || side->type() != kTypeLine || !side->adjacent_list()) return false;
    int angles = 0;
    gob_list_iterator it(*side->adjacent_list());
    while (gobject* g = it.next()) {
        switch (g->type()) {
        case kTypeAngle: ++angles; break;
        case kTypeDirection:
            if (!As<gdirection>(g)->HaveSlope()) return false;
            break;
        case kTypeDependency: {
            auto* dependency = As<edge>(g);
            gobject* far = dependency->first() == side ? dependency->second() : dependency->first();
            if (far && far->type() == kTypeAngleBisector) return false;
            break;
        }
        case kTypeIncidence:
        case kTypeDistance:
        case kTypeTangency:
        case kTypeIntersection: break;
        default: return false;
        }
    }
    return angles == 1;
}

// The angle between two lines as it is read: the sides' directions d apart make the angle pi - d
// in the quadrants that keep both sides' runs (0 and 3) and d in those that turn one round (1 and
// 2), whichever way the figure turns from the first to the second.
AuditVerdict AngleOfLinesRelation(CFConstrainAngleBetweenLines& element, Figure const& figure) {
    Vec u, v;
    double first_span = 0.0, second_span = 0.0;
    if (!SideDirection(figure, figure.Find(element.m_first), u, first_span) ||
        !SideDirection(figure, figure.Find(element.m_second), v, second_span))
        return AuditVerdict::missed;
    const double asked = std::isfinite(element.m_along_sources) ? element.m_along_sources
                                                                : AskedAngle(figure.Find(element.NameField()), figure);
    if (!std::isfinite(asked)) return AuditVerdict::missed;
    const double apart = std::atan2(std::fabs(Cross(u, v)), Dot(u, v));
    // The reading the engine's angle keeps, which a curve's tangent may turn to the one its
    // contact meets.
    bool alike = element.m_quadrant == 0 || element.m_quadrant == 3;
    if (auto* held = dynamic_cast<gangle*>(figure.Find(element.NameField())))
        alike = (held->flags() & gangle::kSameDirection) != 0;
    const double measured = alike ? kPi - apart : apart;
    const double wanted = ArmAngleAsked(asked, 0), span = std::min(first_span, second_span);
    // An angle asked in no quadrant is the one the figure shows, either of the two the lines make:
    // the engine's reading may have turned with a segment whose line the plan placed before its
    // ends, and so run against its name.
    // A line with no direction of its own runs either way, and so meets the other of the two
    // angles as well, the line turned round.
    const bool either = element.m_requested_quadrant < 0 || RunsEitherWay(figure.Find(element.m_first)) ||
                        RunsEitherWay(figure.Find(element.m_second));
    if (either && figure.Flat(kPi - measured - wanted, span)) return AuditVerdict::met;
    return Verdict(figure.Flat(measured - wanted, span));
}

AuditVerdict RadiusRelation(CFConstrainRadius& element, Figure const& figure) {
    Circle c;
    double asked = 0.0;
    if (!figure.Circle(element.m_circle, c) || !AskedValue(figure, element.NameField(), asked) ||
        !figure.Resolves(asked))
        return AuditVerdict::missed;
    return Verdict(figure.Small(c.r - asked));
}

AuditVerdict ParametricRelation(CFConstrainParametric& element, Figure const& figure) {
    Vec p;
    gobject* held = figure.Find(element.NameField());
    if (!held || !figure.Point(element.m_point, p)) return AuditVerdict::missed;
    if (auto* proportional = dynamic_cast<gproportionalpoint*>(held)) {
        // The share of the way runs from the first end point of the segment's name as the line
        // writes it to the second, whichever way the engine keeps the two.
        Vec a, b;
        CEString first, second;
        const double t = proportional->proportion().AsDouble();
        if (CFIsValidSegmentNameFormat(element.m_named, first, second)) {
            if (!figure.Point(first, a) || !figure.Point(second, b)) return AuditVerdict::missed;
        } else if (!Figure::PointOf(proportional->first_point(), a) ||
                   !Figure::PointOf(proportional->second_point(), b)) {
            return AuditVerdict::missed;
        }
        return Verdict(figure.Small(Norm(p - ((1 - t) * a + t * b))));
    }
    if (auto* along = dynamic_cast<ganimation*>(held)) {
        gobject* curve = along->second();
        if (!curve) return AuditVerdict::missed;
        const Vec at = Of(curve->evaluate(along->t()));
        return Verdict(Finite(at) && figure.Small(Norm(p - at)));
    }
    return AuditVerdict::unmeasured;
}

// A segment with a direction runs from the first end point of its name to the second;
// a line runs either way.
bool RunsAlong(gobject* object, Vec wanted) {
    if (!has_two_ends(object)) return true;
    auto* segment = As<gsegment>(object);
    gpoint* first = segment_named_first(segment);
    gpoint* second = segment_named_second(segment);
    if (!first || !second) return true;
    return Dot(Of(second->as_point()) - Of(first->as_point()), wanted) >= 0;
}

AuditVerdict DirectionRelation(CFConstraint& element, CEString const& name, bool slope, Figure const& figure) {
    auto* direction = dynamic_cast<gdirection*>(figure.Find(element.NameField()));
    Line l;
    // A constant direction or slope along the line its equation fixes added no constraint: the
    // line is held to it as given.
    const double along =
        slope ? As<CFConstrainSlope>(&element)->m_along_equation : As<CFConstrainDirection>(&element)->m_along_equation;
    if (!direction && std::isfinite(along) && figure.Line(name, l)) {
        const Vec wanted = slope ? Vec{1.0, along} : Vec{std::cos(along), std::sin(along)};
        return Verdict(figure.Flat(Sine(l.Direction(), wanted), l.span) &&
                       (slope || RunsAlong(figure.Find(name), wanted)));
    }
    if (!direction || !figure.Line(name, l)) return AuditVerdict::missed;
    Vec wanted;
    if (slope) {
        const double m = figure.Asked(direction);
        if (std::isnan(m)) return AuditVerdict::missed;
        wanted = std::isfinite(m) ? Vec{1.0, m} : Vec{0.0, 1.0};
        return Verdict(figure.Flat(Sine(l.Direction(), wanted), l.span));
    }
    wanted = Of(direction->direction());
    // A given variable moved off its value turns the wanted direction by as much.
    if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(direction)) {
        const double held = quantity->SymbolicQuantity().RealValue().AsDouble();
        const double shift = figure.Asked(quantity->SymbolicQuantity()) - held;
        if (!std::isfinite(shift)) return AuditVerdict::missed;
        wanted = {std::cos(shift) * wanted.x - std::sin(shift) * wanted.y,
                  std::sin(shift) * wanted.x + std::cos(shift) * wanted.y};
    }
    gobject* line = figure.Find(name);
    return Verdict(figure.Flat(Sine(l.Direction(), wanted), l.span) && RunsAlong(line, wanted));
}

AuditVerdict CoordinatesRelation(CFConstrainCoordinates& element, Figure const& figure) {
    auto* held = dynamic_cast<gcoordinates*>(figure.Find(element.NameField()));
    Vec p;
    if (!held || !figure.Point(element.m_point, p)) return AuditVerdict::missed;
    const s_vector wanted = held->as_vector();
    return Verdict(figure.Small(Norm(p - Vec{wanted.x.AsDouble(), wanted.y.AsDouble()})));
}

// Points of the object spread over it at the figure's scale: a line's along it, a circle's round
// it, a conic's over its whole curve (both branches of a hyperbola). False when the object is none
// of these or a point is not finite.
bool SamplesOf(Figure const& figure, gobject* object, std::vector<Vec>& out) {
    Line l;
    Circle c;
    s_ellipse conic;
    constexpr int kCount = 8;
    constexpr double kTurn = 2 * kPi / kCount;
    out.clear();
    if (figure.LineOf(object, l)) {
        const Vec foot = -l.c * l.n, along = figure.Scale().size * l.Direction();
        for (int i = 0; i < kCount; ++i) out.push_back(foot + (i - kCount / 2) * along);
    } else if (figure.CircleOf(object, c)) {
        for (int i = 0; i < kCount; ++i) out.push_back(c.o + c.r * Vec{std::cos(i * kTurn), std::sin(i * kTurn)});
    } else if (figure.DrawnConicOf(object, conic)) {
        // The hyperbola's parameter runs over the right branch about 0 and the left about pi.
        static constexpr double kHyperbola[kCount] = {-1.1, -0.5, 0.0, 0.9, kPi - 1.1, kPi - 0.3, kPi, kPi + 0.7};
        static constexpr double kParabola[kCount] = {-4.0, -2.0, -1.0, 0.0, 0.5, 1.5, 3.0, 5.0};
        for (int i = 0; i < kCount; ++i) {
            const double t = conic.type == hyperbola_type  ? kHyperbola[i]
                             : conic.type == parabola_type ? kParabola[i]
                                                           : i * kTurn;
            int err = 0;
            out.push_back(Of(conic.evaluate(SCReal(t), err)));
        }
    } else {
        return false;
    }
    return std::all_of(out.begin(), out.end(), Finite);
}

// The given equation as a conic's coefficients: a line's as a conic of degree one.
bool WantedConic(gobject* held, Conic& out) {
    if (auto* line = dynamic_cast<gline_equation*>(held)) {
        Line wanted;
        if (!Unit(line->as_line(), wanted)) return false;
        out = Conic(wanted);
    } else if (auto* circle = dynamic_cast<gcircle_equation*>(held)) {
        out = Conic(circle->as_circle().as_ellipse());
    } else if (auto* conic = dynamic_cast<gellipse_equation*>(held)) {
        out = Conic(conic->conic());
    } else {
        return false;
    }
    return std::isfinite(out.A) && std::isfinite(out.B) && std::isfinite(out.C) && std::isfinite(out.D) &&
           std::isfinite(out.E) && std::isfinite(out.F);
}

// A line against a line's equation and a circle against a circle's compare their own numbers;
// any other pair, a conic on either side, holds the object's points to the equation: the
// equation's value over its gradient's length at each, to first order the distance.
AuditVerdict EquationRelation(CFConstrainEquation& element, Figure const& figure) {
    gobject* held = figure.Find(element.NameField());
    gobject* object = figure.Find(element.m_object);
    if (!held || !object) return AuditVerdict::missed;
    Line now, wanted;
    Circle c;
    auto* line = dynamic_cast<gline_equation*>(held);
    if (line && figure.LineOf(object, now)) {
        if (!Unit(line->as_line(), wanted)) return AuditVerdict::missed;
        const double sign = Dot(now.n, wanted.n) < 0 ? -1.0 : 1.0;
        return Verdict(figure.Flat(Sine(now.n, wanted.n)) && figure.Small(now.c - sign * wanted.c));
    }
    auto* circle = dynamic_cast<gcircle_equation*>(held);
    if (circle && figure.CircleOf(object, c)) {
        const s_circle w = circle->as_circle();
        return Verdict(figure.Small(Norm(c.o - Of(w.centre))) && figure.Small(c.r - w.radius.AsDouble()));
    }
    Conic equation;
    std::vector<Vec> samples;
    // An equation of no usable numbers is met by no object; one of another kind is left unmeasured.
    if (!WantedConic(held, equation))
        return line || circle || dynamic_cast<gellipse_equation*>(held) ? AuditVerdict::missed
                                                                        : Unmeasured(figure, held, object);
    if (!SamplesOf(figure, object, samples)) return AuditVerdict::missed;
    for (Vec p : samples) {
        const double offset = equation.Offset(p);
        if (!std::isfinite(offset) || !figure.Small(offset)) return AuditVerdict::missed;
    }
    return AuditVerdict::met;
}

// ---- the rows of location lines ----

// The signed distances of two points from a line, false when a name gives none.
bool Sides(Figure const& figure, CEString const& first, CEString const& second, CEString const& line, double& d1,
           double& d2) {
    Vec p, q;
    Line l;
    if (!figure.Point(first, p) || !figure.Point(second, q) || !figure.Line(line, l)) return false;
    d1 = l.Signed(p);
    d2 = l.Signed(q);
    return true;
}

// The turn of a, b, c: the sine of the angle at b between the sides, positive anticlockwise.
double Turn(Vec a, Vec b, Vec c) { return Sine(b - a, c - b); }

// Whether the closed polygon is convex within the figure's tolerance, a straight angle allowed.
bool Convex(std::vector<Vec> const& points, Figure const& figure) {
    const std::size_t n = points.size();
    if (n < 3) return true;
    double area = 0.0, turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) area += Cross(points[i], points[(i + 1) % n]);
    const double sense = area < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const double turn = Turn(a, b, c);
        if (std::isnan(turn)) return false;
        if (sense * turn < -figure.Ratio()) return false;
        turning += std::atan2(Cross(b - a, c - b), Dot(b - a, c - b));
    }
    // A star turns twice or more.
    return std::fabs(std::fabs(turning) - 2 * M_PI) < 1.0;
}

bool ProperlyCross(Vec a, Vec b, Vec c, Vec d, Figure const& figure) {
    auto side = [&](Vec p, Vec q, Vec r) {
        const double length = Norm(q - p);
        return length > 0 ? Cross(q - p, r - p) / length : 0.0;
    };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    const double t = figure.Length();
    return ((s1 > t && s2 < -t) || (s1 < -t && s2 > t)) && ((s3 > t && s4 < -t) || (s3 < -t && s4 > t));
}

// Whether p lies on the segment from a to b within the figure's tolerance.
bool OnSide(Vec p, Vec a, Vec b, Figure const& figure) {
    const Vec side = b - a;
    const double length = Norm(side);
    if (!(length > 0)) return figure.Small(Norm(p - a));
    const double along = std::clamp(Dot(p - a, side) / (length * length), 0.0, 1.0);
    return figure.Small(Norm(p - (a + along * side)));
}

// Two sides that are not neighbours meet where they cross, and where a corner of the one lies
// on the other: a corner on a side it does not close folds the polygon onto itself there.
bool SidesMeet(Vec a, Vec b, Vec c, Vec d, Figure const& figure) {
    return ProperlyCross(a, b, c, d, figure) || OnSide(a, c, d, figure) || OnSide(b, c, d, figure) ||
           OnSide(c, a, b, figure) || OnSide(d, a, b, figure);
}

bool Simple(std::vector<Vec> const& points, Figure const& figure) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (SidesMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n], figure)) return false;
        }
    return true;
}

bool Polygon(Figure const& figure, std::vector<CEString> const& names, std::vector<Vec>& points) {
    points.clear();
    for (CEString const& name : names) {
        Vec p;
        if (!figure.Point(name, p)) return false;
        points.push_back(p);
    }
    return true;
}

bool Circles(Figure const& figure, CEString const& first, CEString const& second, Circle& c, Circle& d) {
    return figure.Circle(first, c) && figure.Circle(second, d);
}

} // namespace

// ---- the judging ----

namespace {

// One switch over every kind: an element's kinds read the element, a location line's the line.
AuditVerdict Judge(AuditKind kind, CFConstruction* subject, CFLocationConstraint* placed, Figure const& figure) {
    const double t = figure.Length();
    Vec p, a, b, c;
    Line l;
    Circle k, m;
    double d1 = 0.0, d2 = 0.0;
    std::vector<Vec> points;
    switch (kind) {
    case AuditKind::unlisted: return AuditVerdict::unmeasured;
    case AuditKind::point: return Verdict(figure.Point(subject->NameField(), p));
    case AuditKind::line: return Verdict(figure.Line(subject->NameField(), l));
    case AuditKind::segment: {
        auto& segment = *As<CFConstructSegment>(subject);
        return Verdict(AllPoints(figure, {&segment.m_first, &segment.m_second}));
    }
    case AuditKind::vector: {
        auto& vector = *As<CFConstructVector>(subject);
        return Verdict(AllPoints(figure, {&vector.m_from, &vector.m_to}));
    }
    case AuditKind::circle: return CircleRelation(*As<CFConstructCircle>(subject), figure);
    case AuditKind::central_conic: return CentralConicRelation(*As<CFConstructCentralConic>(subject), figure);
    case AuditKind::parabola: return ParabolaRelation(*As<CFConstructParabola>(subject), figure);
    case AuditKind::polygon: return PolygonRelation(*As<CFConstructPolygon>(subject), figure);
    case AuditKind::function:
    case AuditKind::function_definition:
    case AuditKind::variable:
    case AuditKind::measurement:
    case AuditKind::family:
    case AuditKind::mechanism: return AuditVerdict::met;
    case AuditKind::midpoint_of: {
        auto& midpoint = *As<CFConstructMidpoint>(subject);
        return MidpointRelation(figure, midpoint.NameField(), midpoint.m_first, midpoint.m_second);
    }
    case AuditKind::altitude: return AltitudeRelation(*As<CFConstructAltitude>(subject), figure);
    case AuditKind::angle_bisector: return AngleBisectorRelation(*As<CFConstructAngleBisector>(subject), figure);
    case AuditKind::angle_bisector_of_lines:
        return AngleBisectorOfLinesRelation(*As<CFConstructAngleBisectorBetweenLines>(subject), figure);
    case AuditKind::perpendicular_bisector: {
        auto& bisector = *As<CFConstructPerpendicularBisector>(subject);
        return PerpendicularBisectorRelation(figure, bisector.NameField(), bisector.m_first, bisector.m_second);
    }
    case AuditKind::point_on_segment: return PointOnSegmentRelation(*As<CFConstructPointOnSegment>(subject), figure);
    case AuditKind::point_on_circle: return PointOnCircleRelation(*As<CFConstructPointOnCircle>(subject), figure);
    case AuditKind::tritangent_circle: return TritangentRelation(*As<CFConstructTritangentCircle>(subject), figure);
    case AuditKind::intersection:
    case AuditKind::other_intersection: return IntersectionRelation(*As<CFConstructIntersection>(subject), figure);
    case AuditKind::reflection_transform:
    case AuditKind::translation_transform:
    case AuditKind::rotation_transform:
    case AuditKind::dilation_transform: return TransformRelation(*subject, figure);
    case AuditKind::transform_image: return TransformImageRelation(*As<CFConstrainTransformImage>(subject), figure);
    case AuditKind::transformed_curve:
        return TransformedCurveRelation(*As<CFConstructTransformedObject>(subject), figure);
    case AuditKind::locus: return LocusRelation(*As<CFConstructLocus>(subject), figure);
    case AuditKind::envelope:
    case AuditKind::circle_envelope: return EnvelopeRelation(*subject, figure);
    case AuditKind::incident: return IncidentRelation(*As<CFConstrainIncident>(subject), figure);
    case AuditKind::tangent: return TangentRelation(*As<CFConstrainTangent>(subject), figure);
    case AuditKind::curve_tangent: return CurveTangentRelation(*As<CFConstrainCurveTangent>(subject), figure);
    case AuditKind::perpendicular: {
        auto& lines = *As<CFConstrainPerpendicular>(subject);
        return LinesRelation(figure, lines.m_first, lines.m_second, true);
    }
    case AuditKind::parallel: {
        auto& lines = *As<CFConstrainParallel>(subject);
        return LinesRelation(figure, lines.m_first, lines.m_second, false);
    }
    case AuditKind::congruent: return CongruentRelation(*As<CFConstrainCongruent>(subject), figure);
    case AuditKind::midpoint: {
        auto& midpoint = *As<CFConstrainMidpoint>(subject);
        return MidpointRelation(figure, midpoint.m_midpoint, midpoint.m_first, midpoint.m_second);
    }
    case AuditKind::perpendicular_bisector_of: {
        auto& bisector = *As<CFConstrainPerpendicularBisector>(subject);
        return PerpendicularBisectorRelation(figure, bisector.m_line, bisector.m_first, bisector.m_second);
    }
    case AuditKind::distance: return DistanceRelation(*As<CFConstrainDistance>(subject), figure);
    case AuditKind::angle: return AngleRelation(*As<CFConstrainAngle>(subject), figure);
    case AuditKind::angle_of_lines: return AngleOfLinesRelation(*As<CFConstrainAngleBetweenLines>(subject), figure);
    case AuditKind::radius: return RadiusRelation(*As<CFConstrainRadius>(subject), figure);
    case AuditKind::parametric: return ParametricRelation(*As<CFConstrainParametric>(subject), figure);
    case AuditKind::direction: {
        auto& direction = *As<CFConstrainDirection>(subject);
        return DirectionRelation(direction, direction.m_line, false, figure);
    }
    case AuditKind::slope: {
        auto& slope = *As<CFConstrainSlope>(subject);
        return DirectionRelation(slope, slope.m_line, true, figure);
    }
    case AuditKind::coordinates: return CoordinatesRelation(*As<CFConstrainCoordinates>(subject), figure);
    case AuditKind::equation: return EquationRelation(*As<CFConstrainEquation>(subject), figure);
    case AuditKind::same_side: {
        auto& sides = *As<CFLocationSameSideOfLine>(placed);
        if (!Sides(figure, sides.m_first, sides.m_second, sides.m_line, d1, d2)) return AuditVerdict::missed;
        if (std::fabs(d1) <= t || std::fabs(d2) <= t) return AuditVerdict::missed;
        return Verdict(sides.sameSide == (d1 * d2 > 0));
    }
    case AuditKind::clockwise: {
        auto& turn = *As<CFLocationClockwise>(placed);
        if (!figure.Point(turn.m_first, a) || !figure.Point(turn.m_second, b) || !figure.Point(turn.m_third, c))
            return AuditVerdict::missed;
        // Points at one place make no turn.
        if (!(Norm(b - a) > t) || !(Norm(c - b) > t)) return AuditVerdict::missed;
        // The layout's sense: the turn it calls clockwise is positive.
        const double sine = Turn(a, b, c);
        return Verdict(turn.clockwise ? sine > figure.Ratio() : sine < -figure.Ratio());
    }
    case AuditKind::inside_curve: {
        auto& inside = *As<CFLocationInsideCurve>(placed);
        gobject* curve = figure.Find(inside.m_curve);
        if (!figure.Point(inside.m_point, p) || !curve) return AuditVerdict::missed;
        if (figure.CircleOf(curve, k)) {
            const double d = Norm(p - k.o) - k.r;
            return Verdict(inside.inside ? d < -t : d > t);
        }
        if (auto* conic = dynamic_cast<gellipse*>(curve)) {
            if (figure.Small(figure.Gap(p, conic))) return AuditVerdict::missed;
            s_ellipse drawn;
            if (!figure.DrawnConicOf(conic, drawn)) return AuditVerdict::missed;
            const int side = drawn.classify_point(Back(p));
            return Verdict(inside.inside ? side == 0 : side == 1);
        }
        return AuditVerdict::unmeasured;
    }
    case AuditKind::angle_kind: {
        auto& angle = *As<CFLocationObtuseAngle>(placed);
        if (!figure.Point(angle.m_first, a) || !figure.Point(angle.m_vertex, b) || !figure.Point(angle.m_third, c))
            return AuditVerdict::missed;
        // An arm shrunk to a point has no direction.
        if (!(Norm(a - b) > t) || !(Norm(c - b) > t)) return AuditVerdict::missed;
        const double cosine = Dot(a - b, c - b) / (Norm(a - b) * Norm(c - b));
        return Verdict(angle.obtuse ? cosine < -figure.Ratio() : cosine >= -figure.Ratio());
    }
    case AuditKind::inside_triangle: {
        auto& inside = *As<CFLocationInsideTriangle>(placed);
        if (!figure.Point(inside.m_point, p) || !figure.Point(inside.m_a, a) || !figure.Point(inside.m_b, b) ||
            !figure.Point(inside.m_c, c))
            return AuditVerdict::missed;
        double sides[3];
        const Vec corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            Line side;
            if (!figure.Through(corners[i], corners[(i + 1) % 3], side)) return AuditVerdict::missed;
            sides[i] = side.Signed(p);
        }
        const bool left = sides[0] > t && sides[1] > t && sides[2] > t;
        const bool right = sides[0] < -t && sides[1] < -t && sides[2] < -t;
        return Verdict(left || right);
    }
    case AuditKind::between: {
        auto& between = *As<CFLocationBetweenPoints>(placed);
        if (!figure.Point(between.m_point, p) || !figure.Point(between.m_a, a) || !figure.Point(between.m_b, b))
            return AuditVerdict::missed;
        const double length = Norm(b - a);
        if (!(length > t)) return AuditVerdict::missed;
        const double along = Dot(p - a, b - a) / length;
        return Verdict(along > t && along < length - t);
    }
    case AuditKind::convex: {
        auto& convex = *As<CFLocationConvex>(placed);
        if (!Polygon(figure, convex.m_vertices, points)) return AuditVerdict::missed;
        // Corners at one place make no polygon, convex or not: the side between them has no
        // direction to turn from.
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if (!(Norm(points[i] - points[j]) > t)) return AuditVerdict::missed;
        return Verdict(Convex(points, figure) == convex.convex);
    }
    case AuditKind::simple_polygon: {
        auto& simple = *As<CFLocationSimplePolygon>(placed);
        if (!Polygon(figure, simple.m_vertices, points)) return AuditVerdict::missed;
        return Verdict(Simple(points, figure));
    }
    case AuditKind::circle_outside: {
        auto& pair = *As<CFLocationCircleCircle>(placed);
        if (!Circles(figure, pair.m_first, pair.m_second, k, m)) return AuditVerdict::missed;
        return Verdict(Norm(k.o - m.o) - k.r - m.r >= -t);
    }
    case AuditKind::circle_inside: {
        auto& pair = *As<CFLocationCircleCircle>(placed);
        if (!Circles(figure, pair.m_first, pair.m_second, k, m)) return AuditVerdict::missed;
        return Verdict(m.r - Norm(k.o - m.o) - k.r >= -t);
    }
    case AuditKind::circle_overlaps: {
        auto& pair = *As<CFLocationCircleCircle>(placed);
        if (!Circles(figure, pair.m_first, pair.m_second, k, m)) return AuditVerdict::missed;
        const double d = Norm(k.o - m.o);
        return Verdict(d > std::fabs(k.r - m.r) - t && d < k.r + m.r - t);
    }
    }
    return AuditVerdict::unmeasured;
}

} // namespace

AuditVerdict AuditElement(CFConstruction& element, FigureView const& view) {
    return Judge(element.FigureRelation(), &element, nullptr, Figure(view));
}

AuditVerdict AuditLocation(CFLocationConstraint& location, FigureView const& view) {
    return Judge(location.FigureRelation(), nullptr, &location, Figure(view));
}

FigureView ViewOf(GeometryEngine& engine, CFConstructionList& constructions) {
    FigureView view(engine, MeasureFigure(engine));
    CFConstructionList::Walk walk(constructions);
    while (CFConstruction* element = walk.next()) {
        CEString centre, point;
        const CEString& name = element->NameField();
        if (name.empty()) continue;
        // A conic is drawn from its points even where its line was refused: the lines that name
        // it are judged on the conic they are drawn beside, not on numbers the engine kept.
        if (auto* conic = dynamic_cast<CFConstructCentralConic*>(element))
            view.drawn_conics[name] = {conic->m_focus1, conic->m_focus2, conic->m_point, conic->m_type};
        if (auto* parabola = dynamic_cast<CFConstructParabola*>(element))
            view.drawn_conics[name] = {parabola->m_focus, parabola->m_vertex, CEString(), parabola_type};
        if (element->IsDisabled()) continue;
        if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(element))
            view.defining_objects[name] = reflection->m_mirror;
        if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(element))
            view.defining_objects[name] = translation->m_vector;
        if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(element))
            view.defining_objects[name] = rotation->m_centre;
        if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(element))
            view.defining_objects[name] = dilation->m_centre;
        if (element->GeneratesCircle(name, centre, point))
            view.drawn_circles.emplace(name, std::make_pair(centre, point));
        // The engine spells a Greek name as its letter.
        if (auto* given = dynamic_cast<CFConstructVariableValue*>(element)) {
            view.given_values[name] = given->m_value;
            view.given_values[DeriveUnicodeConverter().AlgebraSystemToUnicode(name)] = given->m_value;
        }
    }
    return view;
}

bool CFConstruction::HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, double tolerance) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    return !engine || HoldsOnFigure(nbi, tolerance, MeasureFigure(*engine));
}

bool CFConstruction::HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, double tolerance, FigureScale const& scale) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return true;
    FigureView view(*engine, scale);
    // A length of the figure's unit: an absolute one, a millionth say, is an arm too short at a
    // thousandth of the size whose copy at unit size holds.
    view.scale.size = tolerance * figure_unit() / FigureScale::kPrecision;
    return AuditElement(*this, view) != AuditVerdict::missed;
}

// ---- the figure's size ----

void FigureBox::Extend(double x, double y, double reach) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) return;
    if (!m_any) {
        m_box.low_x = m_box.high_x = x;
        m_box.low_y = m_box.high_y = y;
        m_any = true;
    }
    m_box.low_x = std::min(m_box.low_x, x - reach);
    m_box.low_y = std::min(m_box.low_y, y - reach);
    m_box.high_x = std::max(m_box.high_x, x + reach);
    m_box.high_y = std::max(m_box.high_y, y + reach);
    m_farthest = std::max({m_farthest, std::fabs(x) + reach, std::fabs(y) + reach});
}

FigureScale FigureBox::Scale() const {
    FigureScale scale = m_box;
    const double extent = std::max(scale.high_x - scale.low_x, scale.high_y - scale.low_y);
    scale.resolution = 1024 * std::numeric_limits<double>::epsilon() * m_farthest;
    // Coordinates far from the origin carry their own rounding. A figure of one place has no size
    // of its own: its rounding is that of the numbers that put it there, measured against a unit.
    // So has one whose points lie apart by no more than that rounding: two points computed to one
    // place, a meeting on the point it was to be told from.
    scale.extended = extent > scale.resolution;
    const double size = scale.extended ? std::max(extent, 1e-6 * m_farthest) : std::max(m_farthest, 1.0);
    scale.size = size > 0 && std::isfinite(size) ? size : 1.0;
    return scale;
}

FigureScale MeasureFigure(GeometryEngine& engine) {
    FigureBox box;
    for_each_live(engine.ConstraintEngine().members(), [&](gobject* object) {
        if (!object->exists()) return;
        Vec p;
        Circle c;
        if (Figure::PointOf(object, p)) box.Extend(p.x, p.y);
        else if (Figure::EngineCircleOf(object, c)) box.Extend(c.o.x, c.o.y, c.r);
    });
    return box.Scale();
}

SCReal FigureTolerance(CFConstructionList&, GeometryEngine& engine) { return SCReal(MeasureFigure(engine).length()); }

bool CornersOnOneLine(std::vector<std::pair<double, double>> const& corners, double band) {
    if (corners.size() < 3) return false;
    // Along the two corners farthest apart, the others measured across from them.
    std::size_t first = 0, second = 0;
    double apart = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j)
            if (const double d = std::hypot(corners[j].first - corners[i].first, corners[j].second - corners[i].second);
                d > apart) {
                apart = d;
                first = i;
                second = j;
            }
    if (!(apart > 0.0) || !std::isfinite(apart)) return false;
    const double inverse = 1.0 / apart;
    const double ux = inverse * (corners[second].first - corners[first].first);
    const double uy = inverse * (corners[second].second - corners[first].second);
    for (auto const& [x, y] : corners)
        if (std::fabs(ux * (y - corners[first].second) - uy * (x - corners[first].first)) > band) return false;
    return true;
}

bool CornersAtOnePlace(std::vector<std::pair<double, double>> corners, double length) {
    // By x, so that only corners whose x lie within length are compared.
    std::sort(corners.begin(), corners.end());
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size() && corners[j].first - corners[i].first <= length; ++j)
            if (std::hypot(corners[j].first - corners[i].first, corners[j].second - corners[i].second) <= length)
                return true;
    return false;
}

// ---- the engine's constraints, for the search of branches ----

double ArmAngleAsked(double asked, std::int32_t quadrant) {
    // The angle between two arms lies between 0 and pi; a quadrant that turns one arm round asks
    // the supplement.
    const double wanted = std::fabs(std::remainder(asked, 2 * M_PI));
    return quadrant == 1 || quadrant == 2 ? M_PI - wanted : wanted;
}

CEString ConstraintObjectName(CFConstruction* element) {
    if (auto* constraint = dynamic_cast<CFConstraint*>(element)) return constraint->NameField();
    if (auto* both = dynamic_cast<CFConstructionAndConstraint*>(element)) return both->m_constraint_name;
    return CEString();
}

namespace {

// Whether an object the constraint joins is missing from the solved figure.
bool EndMissing(gobject* object) {
    edge* e = dynamic_cast<edge*>(object);
    if (!e) return false;
    for (gobject* end : {e->first(), e->second()})
        if (end && !end->exists()) return true;
    return false;
}

} // namespace

bool EngineConstraintHolds(gobject* object, SCReal const& tolerance) {
    switch (object->type()) {
    case kTypeDirection: {
        auto* direction = dynamic_cast<gdirection*>(object);
        if (!direction || direction->HaveSlope()) return true;
        if (EndMissing(object)) return false;
        const Vec wanted = Of(direction->direction());
        if (!(Norm(wanted) > 0) || !std::isfinite(Norm(wanted))) return true;
        // The sine between the wanted direction and the line's, either way along it.
        const double angle = direction->measured_angle().AsDouble();
        if (!(std::fabs(Sine(wanted, {std::cos(angle), std::sin(angle)})) < tolerance.AsDouble())) return false;
        return RunsAlong(direction->first(), wanted);
    }
    case kTypeTangency: {
        // Two circles on one another share every point: that is no tangency.
        auto* e = dynamic_cast<edge*>(object);
        Circle first, second;
        if (e && Figure::EngineCircleOf(e->first(), first) && Figure::EngineCircleOf(e->second(), second) &&
            e->first()->exists() && e->second()->exists() && Norm(first.o - second.o) < tolerance.AsDouble() &&
            std::fabs(first.r - second.r) < tolerance.AsDouble())
            return false;
        return !EndMissing(object) && object->is_numerically_satisfied(tolerance);
    }
    case kTypeIncidence:
    case kTypeConcentric:
    case kTypeDistance:
    case kTypeRadius:
    case kTypeAngle:
    case kTypeCoordinates:
    case kTypeCongruence3:
    case kTypeCongruence4:
    case kTypeCurveTangent: return !EndMissing(object) && object->is_numerically_satisfied(tolerance);
    default: return true;
    }
}

// ---- the moving object of a traced curve ----

namespace {

bool LineNumbers(double a, double b, double c, std::vector<double>& out) {
    const double length = std::hypot(a, b);
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(c)) return false;
    out = {a / length, b / length, c / length};
    return true;
}

bool AllFinite(std::vector<double> const& numbers) {
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

bool MovesLine(gobject* curve) { return dynamic_cast<SymGEnvelope*>(curve) != nullptr; }

bool MovingClosedFormAt(gobject* curve, double u, std::vector<double>& out) {
    auto* traced = dynamic_cast<SymGAbstractLocus*>(curve);
    if (!traced || !std::isfinite(u)) return false;
    SymScalar t = traced->T();
    const auto at = [&](SymScalar e) { return e.EvaluateAtReal(t, SCReal(u)); };
    // A locus is drawn from its curve; an envelope from its object's line or circle.
    if (dynamic_cast<SymGLocus*>(curve)) {
        const SCReal x = at(traced->X()), y = at(traced->Y());
        if (!x.IsFinite() || !y.IsFinite()) return false;
        out = {x.AsDouble(), y.AsDouble()};
        return AllFinite(out);
    }
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(traced->MovingObject());
    if (!part) return false;
    if (MovesLine(curve)) {
        SymLine l = part->AsLine();
        const SCReal a = at(l.normal.x()), b = at(l.normal.y()), c = at(l.constant);
        if (!a.IsFinite() || !b.IsFinite() || !c.IsFinite()) return false;
        return LineNumbers(a.AsDouble(), b.AsDouble(), c.AsDouble(), out);
    }
    SymCircle k = part->AsCircle();
    const SCReal x = at(k.center.x()), y = at(k.center.y()), r = at(k.radius);
    if (!x.IsFinite() || !y.IsFinite() || !r.IsFinite()) return false;
    out = {x.AsDouble(), y.AsDouble(), std::fabs(r.AsDouble())};
    return AllFinite(out);
}

bool MovingNumbers(gobject* curve, std::vector<double>& out) {
    auto* traced = dynamic_cast<SymGAbstractLocus*>(curve);
    gobject* moving = traced ? traced->MovingObject() : nullptr;
    if (!moving || !moving->exists()) return false;
    if (dynamic_cast<SymGLocus*>(curve)) {
        if (moving->type() != kTypePoint) return false;
        const Vec p = Of(moving->as_point());
        out = {p.x, p.y};
        return Finite(p);
    }
    if (MovesLine(curve)) {
        // A segment or a vector is the line through its ends, as it is drawn.
        if (auto* segment = dynamic_cast<gsegment*>(moving)) {
            gpoint* a = segment_named_first(segment);
            gpoint* b = segment_named_second(segment);
            if (!a || !b) return false;
            const Vec p = Of(a->as_point()), q = Of(b->as_point());
            return LineNumbers(p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y, out);
        }
        const s_line l = moving->as_line();
        return LineNumbers(l.normal.x.AsDouble(), l.normal.y.AsDouble(), l.c.AsDouble(), out);
    }
    if (!IsCircleType(moving->actual_type())) return false;
    const s_circle c = moving->as_circle();
    out = {c.centre.x.AsDouble(), c.centre.y.AsDouble(), std::fabs(c.radius.AsDouble())};
    return AllFinite(out);
}

double MovingApart(std::vector<double> const& a, std::vector<double> const& b) {
    if (a.size() != b.size()) return kNaN;
    double most = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
}
