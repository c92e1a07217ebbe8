#pragma once

// What the solved figure is judged by: one row per kind of element, naming the command words
// whose lines make it and the relation those lines ask of the figure; the one tolerance of
// every check, relative to the figure's size; and the pure read that measures each relation
// with the figure's own numbers.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"

class CFConstruction;
class CFConstructionList;
class CFLocationConstraint;
class GeometryEngine;
class gobject;

// How far a row reaches into the figure: it measures its relation, its line asks nothing of the
// figure beyond making an object the other lines use, or it asks something the audit cannot
// measure (the row says why).
enum class AuditReach { measured, asks_nothing, unmeasured };

// Every kind of element: name, reach, the words that make it (blank separated), and the relation.
#define LUMBRA_AUDIT_KINDS(X)                                                                                          \
    X(point, measured, "point", "the point has finite coordinates")                                                    \
    X(line, measured, "line", "the line has a finite equation and a direction")                                        \
    X(segment, measured, "segment polygon triangle cyclicpolygon median altitude",                                     \
      "both ends of the segment have finite coordinates")                                                              \
    X(vector, measured, "vector", "both ends of the vector have finite coordinates")                                   \
    X(circle, measured, "circle cyclicpolygon circumcircle",                                                           \
      "the circle is about its centre and passes through its point")                                                   \
    X(central_conic, measured, "ellipse hyperbola", "the conic has the two foci and passes through its point")         \
    X(parabola, measured, "parabola", "the parabola has its focus and passes through its vertex")                      \
    X(polygon, measured, "polygon triangle cyclicpolygon", "every vertex has finite coordinates, no two at one place") \
    X(function, asks_nothing, "function polarfunction parametriccurve",                                                \
      "a curve drawn from its own expression: it asks nothing of other objects")                                       \
    X(function_definition, asks_nothing, "definefunction", "a function for expressions: no object of the figure")      \
    X(variable, asks_nothing, "value", "a value the other lines read: no object of the figure")                        \
    X(measurement, asks_nothing, "measure", "a question about the figure: it asks nothing of it")                      \
    X(midpoint_of, measured, "median", "the point is the midpoint of the two points")                                  \
    X(altitude, measured, "altitude", "the foot lies on the line of the side and the altitude is perpendicular to it") \
    X(angle_bisector, measured, "anglebisector",                                                                       \
      "the line passes through the vertex and halves the angle between the arms (the outside angle when external); "   \
      "arms of no length have no bisector")                                                                            \
    X(angle_bisector_of_lines, measured, "anglebisector",                                                              \
      "the line passes through the crossing and makes equal angles with both lines; with segments that share an "      \
      "end it halves the angle between them as the three-point form does")                                             \
    X(perpendicular_bisector, measured, "perpendicularbisector",                                                       \
      "the line is perpendicular to the two distinct points' join through their midpoint")                             \
    X(point_on_segment, measured, "pointonsegment", "the point lies on the segment, between its ends")                 \
    X(point_on_circle, measured, "", "the point lies on its circle")                                                   \
    X(tritangent_circle, measured, "incircle excircle",                                                                \
      "the circle touches the three sides, its centre inside the triangle (beyond the first side for an excircle), "   \
      "and the touching point lies on that side")                                                                      \
    X(intersection, measured, "intersection project", "the point lies on both objects")                                \
    X(other_intersection, measured, "intersection",                                                                    \
      "the point lies on both objects, apart from the known point where they cross twice")                             \
    X(reflection_transform, measured, "reflectiontransform reflection", "the reflection is in its mirror line")        \
    X(translation_transform, measured, "translationtransform", "the translation is by its vector")                     \
    X(rotation_transform, measured, "rotationtransform", "the rotation is about its centre by its angle")              \
    X(dilation_transform, measured, "dilationtransform reflection", "the dilation is about its centre by its factor")  \
    X(transform_image, measured, "transformimage transformcurve reflection",                                           \
      "the image is the transformation's image of the source")                                                         \
    X(transformed_curve, measured, "transformimage transformcurve",                                                    \
      "the image of a traced curve runs through the images of the source's points under the map its transformation's " \
      "centre, mirror or vector gives")                                                                                \
    X(locus, measured, "locus", "the locus passes through its point at the parameter's present value")                 \
    X(family, asks_nothing, "family", "copies of a curve drawn over a parameter: it asks nothing of other objects")    \
    X(envelope, measured, "envelope",                                                                                  \
      "the envelope's point at the parameter's present value lies on the moving line (where the envelope has that "    \
      "point)")                                                                                                        \
    X(circle_envelope, measured, "envelope",                                                                           \
      "the envelope's point at the parameter's present value lies on the moving circle (where the envelope has that "  \
      "point)")                                                                                                        \
    X(mechanism, asks_nothing, "mass spring motor freeconstraint",                                                     \
      "a part of the simulated mechanism: it acts on the moving figure, not on the still one")                         \
    X(incident, measured, "incident cyclicpolygon circumcircle curvetangent project",                                  \
      "the point lies on the object (a line on a line, a circle on a circle)")                                         \
    X(tangent, measured, "tangent curvetangent",                                                                       \
      "the objects touch: they meet in one point only (a line touching a line lies on it)")                            \
    X(curve_tangent, measured, "curvetangent",                                                                         \
      "the point lies on the curve and on the line, which runs in the curve's direction there (a traced curve's "      \
      "from the differences of its points along its parameter)")                                                       \
    X(perpendicular, measured, "perpendicular project", "the lines are perpendicular")                                 \
    X(parallel, measured, "parallel", "the lines are parallel")                                                        \
    X(congruent, measured, "congruent", "the segments have equal lengths")                                             \
    X(midpoint, measured, "midpoint reflection", "the point is the midpoint of the two points")                        \
    X(perpendicular_bisector_of, measured, "",                                                                         \
      "the line is perpendicular to the two distinct points' join through their midpoint")                             \
    X(distance, measured, "distance", "the objects are the given distance apart")                                      \
    X(angle, measured, "angle",                                                                                        \
      "the angle from the first arm to the second is the given value, each arm through its own point")                 \
    X(angle_of_lines, measured, "angle", "the angle between the lines, in the quadrant taken, is the given value")     \
    X(radius, measured, "radius", "the circle has the given radius")                                                   \
    X(parametric, measured, "parametric", "the point sits on the object at the given parameter")                       \
    X(direction, measured, "direction", "the line runs in the given direction (a segment from its first end)")         \
    X(slope, measured, "slope", "the line has the given slope")                                                        \
    X(coordinates, measured, "coordinates", "the point has the given coordinates")                                     \
    X(equation, measured, "equation coefficients", "the object has the given equation")                                \
    X(same_side, measured, "sameside oppositeside",                                                                    \
      "both points lie off the line, on one side of it (on opposite sides)")                                           \
    X(clockwise, measured, "clockwise counterclockwise", "the three points turn clockwise (counterclockwise)")         \
    X(inside_curve, measured, "inside outside", "the point lies inside (outside) the circle or conic")                 \
    X(angle_kind, measured, "acute obtuse", "the angle is acute, a right angle included (obtuse)")                     \
    X(inside_triangle, measured, "insidetriangle", "the point lies inside the triangle")                               \
    X(between, measured, "between", "the point lies between the perpendiculars at the two points")                     \
    X(convex, measured, "convex concave", "the polygon is convex (not convex), no two corners at one place")           \
    X(simple_polygon, measured, "polygon", "no two sides of the polygon cross")                                        \
    X(circle_outside, measured, "circleoutside", "the circles lie outside each other, touching allowed")               \
    X(circle_inside, measured, "circleinside", "the first circle lies inside the second, touching allowed")            \
    X(circle_overlaps, measured, "circleoverlaps", "the circles cross")

// The kinds in table order; unlisted is an element that names no row, which a test refuses.
enum class AuditKind : std::int32_t {
    unlisted,
#define LUMBRA_AUDIT_KIND_ENUM(kind, reach, words, relation) kind,
    LUMBRA_AUDIT_KINDS(LUMBRA_AUDIT_KIND_ENUM)
#undef LUMBRA_AUDIT_KIND_ENUM
};

struct AuditRow {
    AuditKind kind;
    const char* name;
    AuditReach reach;
    const char* words;
    const char* relation;
};

// The rows in kind order, unlisted aside.
const std::vector<AuditRow>& AuditTable();
// The row of a kind; null for unlisted.
const AuditRow* AuditRowOf(AuditKind kind);

// The kinds of object a line may name where a row takes a line or a curve of any kind.
enum class ObjectKind : std::int32_t {
    line,
    segment,
    vector,
    circle,
    ellipse,
    hyperbola,
    parabola,
    graph,
    parametric_curve,
    polar_curve,
    locus,
    // The image of a conic, of a graph and of a locus under a transformation.
    transformed_image,
    graph_image,
    locus_image,
    // A side of a polygon, named by its two corners.
    polygon_side,
    // The curves a moving line or a moving circle touches.
    line_envelope,
    circle_envelope,
    // A conic held by its equation, its foci and point free.
    equation_conic,
    // Images under the other transformations: a reflected parabola, a translated hyperbola, a
    // dilated circle, a turned polar curve, a reflected parametric curve, a moved envelope.
    reflected_conic,
    translated_conic,
    dilated_circle,
    polar_image,
    parametric_image,
    envelope_image,
    // The circles and lines of a triangle's constructions.
    circumcircle,
    incircle,
    excircle,
    angle_bisector,
    perpendicular_bisector,
    median,
    altitude,
    // Images of lines and circles: a turned line, a reflected segment, a translated vector, a
    // turned and a reflected circle, and a circle moved twice (the image of an image).
    turned_line,
    reflected_segment,
    translated_vector,
    turned_circle,
    reflected_circle,
    twice_moved_circle,
};
const char* ObjectKindName(ObjectKind kind);
// Every object kind, in order.
const std::vector<ObjectKind>& AllObjectKinds();

// A row whose words name an object of several kinds, and the kinds they accept: the row measures
// its relation on each, or says it cannot.
struct AuditRowObjects {
    AuditKind kind;
    std::vector<ObjectKind> objects;
};
const std::vector<AuditRowObjects>& AuditTableObjects();

// A command word that makes and constrains no object, and why.
struct WordWithoutRelation {
    const char* word;
    const char* why;
};
const std::vector<WordWithoutRelation>& WordsWithoutRelation();

// Why a line was said against the figure. The message of the first four is the same
// overconstraint; the cause stays with the diagnostic for the model's own use.
enum class LineFailure : std::int32_t {
    none = 0,
    refused,   // the engine did not take the line
    dropped,   // the line was left out as redundant or contradicting
    not_made,  // the object the line makes has no place in the solved figure
    missed,    // the solved figure does not meet the line's relation
    misplaced, // the solved figure does not meet a location line
};

// The size of the solved figure and the tolerance of every check: a length is met within
// kPrecision of the size, a direction or a ratio within kPrecision.
struct FigureScale {
    static constexpr double kPrecision = 1e-9;
    double size = 1.0;
    // The box of the points and circles, for probes of transformations.
    double low_x = 0.0, low_y = 0.0, high_x = 0.0, high_y = 0.0;
    // The least length the figure's numbers tell apart where it lies: some thousand rounding steps
    // of its farthest coordinate. A length asked below it cannot be shown.
    double resolution = 0.0;
    // Whether the points lie apart by more than that rounding: the figure then has a size of its
    // own, and its tolerance is not merely the rounding of where it lies.
    bool extended = true;
    double length() const { return kPrecision * size; }
    double ratio() const { return kPrecision; }
};

// The box of a figure's points and circles, and the scale it gives the figure: the extent of the
// box, at least a millionth of the largest coordinate (the numbers' own precision); 1 for a
// figure without extent.
class FigureBox {
public:
    // A point, or a circle's centre with its radius for reach; one not finite is left out.
    void Extend(double x, double y, double reach = 0.0);
    bool Empty() const { return !m_any; }
    FigureScale Scale() const;

private:
    FigureScale m_box;
    bool m_any = false;
    double m_farthest = 0.0;
};
// The scale of the box of the engine's existing points and circles.
FigureScale MeasureFigure(GeometryEngine& engine);
// The length tolerance of the figure.
SCReal FigureTolerance(CFConstructionList& constructions, GeometryEngine& engine);

// How far from one line, in lengths that count as one place, a polygon's corners stand at most
// where the solve has laid it flat. A solve that ends on such a root of its equations places it
// only to the digits those equations leave it (a root where they turn slowly is found some hundred
// tolerances off): a corner nearer the line than that is on it.
constexpr double kFlatCornersBand = 100.0;
// Whether the corners all stand on the line through the two farthest apart, each within band of
// it. False for fewer than three corners, or corners at one place, which make no line to stand on.
bool CornersOnOneLine(std::vector<std::pair<double, double>> const& corners, double band);
// Whether two of the corners stand at one place, within length of each other.
bool CornersAtOnePlace(std::vector<std::pair<double, double>> corners, double length);

// The solved figure as the audit reads it: the engine's objects, the scale, and the circles the
// model document draws about a centre through a point (judged as drawn there).
struct FigureView {
    FigureView(GeometryEngine& engine, FigureScale const& scale) : engine(engine), scale(scale) {}
    GeometryEngine& engine;
    FigureScale scale;
    // Circle name to its centre's and its point's names.
    std::map<CEString, std::pair<CEString, CEString>> drawn_circles;
    // A conic the model document draws from its points: the foci and the point on it, or a
    // parabola's focus and vertex (the last name empty).
    struct DrawnConic {
        CEString first, second, point;
        std::int32_t type = 0;
    };
    std::map<CEString, DrawnConic> drawn_conics;
    // The variables the program gave a value, by name: the lines that read them ask that value.
    std::map<CEString, double> given_values;
    // Each transformation's centre, mirror or vector by its name: its images are judged by the
    // map that object gives now.
    std::map<CEString, CEString> defining_objects;
    // The figure's points by their abscissa, taken on the first question that reads them: the
    // view is read, never changed, while the figure stands.
    struct PlacedPoint {
        double x, y;
    };
    mutable std::shared_ptr<std::vector<PlacedPoint>> points_by_x;
};
// The view of the solved figure that the elements draw.
FigureView ViewOf(GeometryEngine& engine, CFConstructionList& constructions);

enum class AuditVerdict { met, missed, unmeasured };

// The element's relation on the figure; a pure read.
AuditVerdict AuditElement(CFConstruction& element, FigureView const& view);
// The location line's relation on the figure; a pure read.
AuditVerdict AuditLocation(CFLocationConstraint& location, FigureView const& view);

// The angle between the arms of a three-point angle that asks the value (radians): between 0
// and pi, a quadrant that turns one arm round asking the supplement.
double ArmAngleAsked(double asked, std::int32_t quadrant);

// The engine's name of the constraint an element holds, empty for none.
CEString ConstraintObjectName(CFConstruction* element);
// Whether the solved figure meets the engine constraint, for the search of branches among
// engine constraints; a kind without a measure of its own counts as met there.
bool EngineConstraintHolds(gobject* object, SCReal const& tolerance);

// The numbers of the object a locus traces or an envelope touches, where the figure can give
// them: a point's coordinates, a line's unit normal and offset, a circle's centre and radius.
// MovingClosedFormAt reads them from the closed form the curve is drawn from, at the value u of
// its parameter; MovingNumbers from the figure as it stands.
bool MovingClosedFormAt(gobject* curve, double u, std::vector<double>& out);
bool MovingNumbers(gobject* curve, std::vector<double>& out);
// How far apart two such readings of one curve's object are, number by number.
double MovingApart(std::vector<double> const& a, std::vector<double> const& b);
// Whether the object of the curve is a line.
bool MovesLine(gobject* curve);
