#pragma once

// The elements derived from objects already named: polygons, function graphs and
// curves, function definitions and variable values; altitudes, medians, bisectors,
// projections and points on segments; tritangent circles and intersection points.

#include <limits>
#include <vector>

#include "model/CFConstructionBasic.h"

// Geometry type code of a variable value.
inline constexpr geometry_type kVariableGeometryType = 85;

// ---- polygons, functions and variables ----

// A polygon: its sides are segment elements; this element only carries the vertex
// order for the layout search and the drawing.
class CFConstructPolygon : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::polygon; }
    explicit CFConstructPolygon(std::vector<CEString> vertices);
    ~CFConstructPolygon() override;
    void AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) override;
    double Score(GeometryEngineNameBasedInterface& nbi) override;
    void SetAllowConcavityFlags(CFLocationConstraintList& list) override;

    std::vector<CEString> m_vertices;
    bool m_allow_concave = false;
};

// A function graph y = f(x) (kind "0"), a polar function r = f(theta) ("1") or a
// parametric curve (x(t), y(t)) ("2").
class CFConstructFunction : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::function; }
    CFConstructFunction(const CEString& name, const CEString& kind, const CEString& expression, bool degrees,
                        bool domainGiven);
    ~CFConstructFunction() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;
    void setBoundsToViewport(double minX, double maxX) override;

    CEString m_kind;
    CEString m_expression;
    // The drawn range; an open graph's follows the view of the output being written.
    double m_low = 0.0;
    double m_high = 0.0;
    // The range the line gave, one turn when it gave none: every view is framed from it.
    double m_own_low = 0.0;
    double m_own_high = 0.0;
    bool m_degrees;
    bool m_domain_given;
};

// A user function name(parameter) = body.
class CFConstructFunctionDefinition : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::function_definition; }
    CFConstructFunctionDefinition(const CEString& name, const CEString& parameter, const CEString& body);
    ~CFConstructFunctionDefinition() override;
    geometry_type GeneratesType(const CEString& name) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_parameter;
    CEString m_body;
};

// A variable's value with its range.
class CFConstructVariableValue : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::variable; }
    CFConstructVariableValue(const CEString& name, double value, double low, double high, bool rangeGiven);
    ~CFConstructVariableValue() override;
    geometry_type GeneratesType(const CEString& name) override;
    void UpdateVariable(GeometryEngineNameBasedInterface& nbi) override;

    double m_value;
    double m_low;
    double m_high;
    bool m_range_given;
};

// ---- derived points and lines ----

class CFConstructMidpoint : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::midpoint_of; }
    CFConstructMidpoint(const CEString& name, const CEString& first, const CEString& second);
    ~CFConstructMidpoint() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;

    CEString m_first, m_second;
};

// The altitude from a vertex: the foot on the opposite side and the segment from
// the vertex to the foot. The own style is the foot's.
class CFConstructAltitude : public CFConstructionAndConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::altitude; }
    CFConstructAltitude(const CEString& segmentName, const CEString& vertex, const CEString& first,
                        const CEString& second, const CEString& foot);
    ~CFConstructAltitude() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    bool GeneratesSegment(const CEString& name, CEString& end1, CEString& end2) override;
    std::vector<CEString> ReferencedObjects() override;
    void ApplyOver(const CEString& name, const CFStyle& style) override;
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;
    bool DefinesObject(const CEString& name) override;
    double Score(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_vertex, m_first, m_second, m_foot;
    CEString m_segment;
    CEString m_base_side;
    CFStyle m_segment_style;
    CFStyle m_mark_style;
    // Whether an angle reads the foot (at it, or along a side through it): it then starts where
    // the vertex drops onto the side's line.
    bool m_read_by_angle = false;
};

// The bisector of the angle first-vertex-second; external selects the other one.
class CFConstructAngleBisector : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::angle_bisector; }
    CFConstructAngleBisector(const CEString& name, const CEString& first, const CEString& vertex,
                             const CEString& second, bool external);
    ~CFConstructAngleBisector() override;
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;

    std::int32_t CountParameters() override;

    CEString m_first, m_vertex, m_second;
    bool m_external;
    CEString m_first_arm, m_second_arm;
};

// The bisector of two lines; a constraint, so a "name" option renames the line.
class CFConstructAngleBisectorBetweenLines : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::angle_bisector_of_lines; }
    CFConstructAngleBisectorBetweenLines(const CEString& name, const CEString& first, const CEString& second,
                                         bool external);
    ~CFConstructAngleBisectorBetweenLines() override;
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    std::int32_t CountParameters() override;
    geometry_type GeneratesType(const CEString& name) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;

    CEString m_first, m_second;
    bool m_external;
};

class CFConstructPerpendicularBisector : public CFConstructionAndConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::perpendicular_bisector; }
    CFConstructPerpendicularBisector(const CEString& name, const CEString& first, const CEString& second);
    ~CFConstructPerpendicularBisector() override;
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;

    CEString m_first, m_second;
};

// A point at proportion 0.5 + 0.5 sin(angle) along a segment: every angle gives a
// point of the segment, and the angle is the fitting's parameter.
class CFConstructPointOnSegment : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::point_on_segment; }
    CFConstructPointOnSegment(const CEString& name, const CEString& segment, double proportion);
    ~CFConstructPointOnSegment() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;
    s_point Location(GeometryEngineNameBasedInterface& nbi);
    double Proportion() const;
    double Score(GeometryEngineNameBasedInterface& nbi) override;
    std::int32_t CountParameters() override;
    void UpdateFromParameters(CFModelParameters& parameters) override;
    void GetParameterValues(CFModelParametersSettable& parameters) override;
    void AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                             CEStringIntMap& indices) override;
    // The engine's point, projected on the segment, becomes the point's share of the way.
    void UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                  CEStringIntMap& indices) override;
    // The solved position.
    void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                              CEStringIntMap& indices) override;

    CEString m_segment;
    double m_angle;
};

// ---- tritangent circles and intersections ----

// The circle tangent to the three sides of triangle ABC: inscribed, or escribed
// beyond side BC. The touching point is the contact with BC.
class CFConstructTritangentCircle : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::tritangent_circle; }
    CFConstructTritangentCircle(const CEString& circle, const CEString& a, const CEString& b, const CEString& c,
                                const CEString& centre, const CEString& touching, bool incircle);
    ~CFConstructTritangentCircle() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    void ApplyOver(const CEString& name, const CFStyle& style) override;
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;
    bool GeneratesCircle(const CEString& name, CEString& centre, CEString& point) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;
    bool DefinesObject(const CEString& name) override;
    // The centre and the contact with BC of the circle this draws on a triangle with corners at
    // a, b and c; false for a triangle that gives none (its corners on one point).
    bool DrawnFrom(s_point const& a, s_point const& b, s_point const& c, s_point& centre, s_point& touch) const;

    CEString m_b, m_a, m_c;
    CEString m_centre;
    CFStyle m_centre_style;
    CEString m_touching;
    CFStyle m_touching_style;
    CEString m_circle;
    CEString m_side_ab, m_side_bc, m_side_ca;
    bool m_incircle;
};

// The intersection point of two objects, started at its sketch position.
class CFConstructIntersection : public CFConstructionAndConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::intersection; }
    CFConstructIntersection(const CEString& name, const CEString& first, const CEString& second, const s_point& sketch);
    ~CFConstructIntersection() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    void ApplyOver(const CEString& name, const CFStyle& style) override;
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;
    // Creates the point at its starting position with the element's name.
    virtual void CreateSketchPoint(GeometryEngineNameBasedInterface& nbi);
    // Whether the place lies on every segment among the curves, as they stand.
    bool OnTheSegments(GeometryEngineNameBasedInterface& nbi, const s_point& at);
    // The point's present coordinates; (0, 0) when the engine does not know it.
    s_point Location(GeometryEngineNameBasedInterface& nbi);
    void AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                             CEStringIntMap& indices) override;
    // Where a curve meets the other object, the engine's point becomes the sketch the solve starts
    // the point from, which decides which meeting the point is.
    void UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                  CEStringIntMap& indices) override;
    // The solved position.
    void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                              CEStringIntMap& indices) override;

    CEString m_first, m_second;
    // The point whose foot on the first line this is, when the second is the line through it
    // that only the solve turns square to the first: the start is that foot.
    CEString m_foot_of;
    // What places the curves before the figure is solved: a free line stands placed once two
    // points are put on it; a circle whose radius only a relation gives stands nowhere yet.
    bool m_first_free_line = false, m_second_free_line = false, m_unplaced = false;
    // Whether a free line's direction is given: one point put on it places it.
    bool m_first_turned = false, m_second_turned = false;
    // The radius in numbers a line of the program gives a circle among the curves, on any of its
    // lines (its radius, or the distance from the centre of a free point it runs through that
    // nothing else places); NaN where none does. The meeting is read with the circle at that
    // radius: its point stands anywhere until the figure is solved.
    double m_first_radius = std::numeric_limits<double>::quiet_NaN();
    double m_second_radius = std::numeric_limits<double>::quiet_NaN();
    // The centre and the point of each curve that is a circle of them, in the order of the
    // curves; empty names for the others.
    std::pair<CEString, CEString> m_circle_points[2];
    // The ends of a curve that is a segment: a meeting of the lines beyond them is none of the
    // segments', and the point keeps its first place.
    std::vector<std::pair<CEString, CEString>> m_segment_ends;
    // Whether the points that place the curves (a segment's ends, the points put on a free line,
    // the point of a foot) are all given, by numbers or a sketch: points other lines place stand
    // at random until the figure is solved, and the meeting of what they make is no better a
    // start than the sketch.
    bool m_given = true;
    CFStyle m_second_mark_style;
    s_point m_sketch;
    // Whether a search of the figure's layout gave the sketch, which then tells no branch that a
    // solve of other values would take.
    bool m_sketch_searched = false;
    // The place the first search gave the point, which the search at another value gives it
    // about as the curves stand there: where the curves touch as solved, the figure tells no
    // side, and a run at a value where they cross takes the crossing on this place's side. The
    // passes after the first, which a contact may ask for (a point it meets too close), are the
    // made value's own.
    s_point m_first_searched;
    // Whether both objects are lines placed before the figure is solved (a segment, a line the
    // program gives or its points put), not a free line at its random first place, and whether an
    // angle reads the point: their meeting as they stand is then the point's start.
    bool m_lines_placed = false;
    bool m_read_by_angle = false;
};

// The intersection other than a known point: started at the known point's mirror
// image where the two curves make that the other intersection.
class CFConstructOtherIntersection : public CFConstructIntersection {
public:
    AuditKind FigureRelation() const override { return AuditKind::other_intersection; }
    CFConstructOtherIntersection(const CEString& name, const CEString& first, const CEString& second,
                                 const s_point& sketch, const CEString& excluded);
    ~CFConstructOtherIntersection() override;
    void CreateSketchPoint(GeometryEngineNameBasedInterface& nbi) override;
    bool RestoreSketch(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_excluded;
    // Set where the last restore took the other meeting the solved figure offers: the solve that
    // follows starts again from the placement before, the point at that meeting.
    bool m_offered = false;
};

// ---- a point on a circle ----

// The twin of the point on a segment for a circle: the point sits at the angle
// from the circle's centre, and the angle is the fitting's parameter.
class CFConstructPointOnCircle : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::point_on_circle; }
    CFConstructPointOnCircle(const CEString& name, const CEString& circle, double angle);
    ~CFConstructPointOnCircle() override;
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    std::int32_t CountParameters() override;
    void UpdateFromParameters(CFModelParameters& parameters) override;
    void GetParameterValues(CFModelParametersSettable& parameters) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;
    // The centre plus the radius along the angle; (0, 0) when the circle is unknown.
    s_point Location(GeometryEngineNameBasedInterface& nbi);

    CEString m_circle;
    double m_angle;
};
