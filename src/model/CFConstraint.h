#pragma once

// The constraint elements of the construction model: the relations (incidence,
// tangency, perpendicular, parallel, congruence, midpoint) and the metric
// constraints (distance, angle, radius, position along a curve, direction,
// slope, coordinates, equation). Each holds names and value texts; the engine
// owns the geometry. Fields are public for the writers, which read them.

#include <cstdint>
#include <limits>
#include <vector>

#include "model/CFConstruction.h"
#include "model/FigureAudit.h"

class GeometryEngineNameBasedInterface;

// ---- relations ----

class CFConstrainIncident : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::incident; }
    CFConstrainIncident(const CEString& first, const CEString& second);
    std::int32_t Phase() override;
    ~CFConstrainIncident() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface& nbi) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    void StartLineThroughPoints(GeometryEngineNameBasedInterface& nbi);
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    double Score(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_first, m_second;
    // The point, when this puts the contact of a tangent on its line: the tangent's relation
    // holds the point there, and this inserts nothing.
    CEString m_contact;
    // Whether the curve is a free line no sketch or fixed numbers place: the second point put
    // on it, with the first, places its start.
    bool m_free_line = false;
    // The direction in radians a slope or a direction in numbers gives that free line, on any
    // line of the program; NaN where none does. Then the first point put on it places its start.
    double m_line_turn = std::numeric_limits<double>::quiet_NaN();
};

class CFConstrainTangent : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::tangent; }
    CFConstrainTangent(const CEString& first, const CEString& second);
    ~CFConstrainTangent() override;
    bool preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface& nbi) override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    // Every other object on the tangent line keeps outside the circle.
    void AddRulesToLocationEngine(CFModel& model, GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                  CEStringIntMap& indices) override;

    CEString m_first, m_second;
    // A point the program puts on both the line and the conic: where the line touches, the one
    // meeting of the two. The tangent then goes in as the line touching the conic at it.
    CEString m_contact;
};

// A line tangent to a circle or conic at a named point.
class CFConstrainCurveTangent : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::curve_tangent; }
    CFConstrainCurveTangent(const CEString& curve, const CEString& point, const CEString& line);
    ~CFConstrainCurveTangent() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    // The range of x the program gave a function graph: where the point may be sought when the
    // line's direction is fixed.
    void SetSearchRange(double low, double high);

    CEString m_curve, m_point, m_line;
    bool m_ranged = false;
    double m_low = 0.0, m_high = 0.0;
};

class CFConstrainPerpendicular : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::perpendicular; }
    CFConstrainPerpendicular(const CEString& first, const CEString& second);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainPerpendicular() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_first, m_second;
};

class CFConstrainParallel : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::parallel; }
    CFConstrainParallel(const CEString& first, const CEString& second);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainParallel() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool DefinesParallel(CEString& a, CEString& b) override;
    void SetParallelClass(std::int32_t parallelClass) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_first, m_second;
    std::int32_t m_parallel_class = 0;
};

// Two segments of equal length.
class CFConstrainCongruent : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::congruent; }
    CFConstrainCongruent(const CEString& first, const CEString& second);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainCongruent() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    // The display number of the engine's class of equal segments; 0 when the
    // engine holds no segment congruence under the element's name.
    std::int32_t CongruenceClass(GeometryEngineNameBasedInterface& nbi);
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_first, m_second;
};

class CFConstrainMidpoint : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::midpoint; }
    // Which point the relation makes, its start put where the relation has it: none, the
    // midpoint, or the second end (the image of the first in the midpoint).
    enum class Made { none, midpoint, second_end };
    CFConstrainMidpoint(const CEString& first, const CEString& second, const CEString& midpoint,
                        Made made = Made::none);
    ~CFConstrainMidpoint() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_first, m_second, m_midpoint;
    Made m_made;
};

// Makes a named line the perpendicular bisector of two named points.
class CFConstrainPerpendicularBisector : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::perpendicular_bisector_of; }
    CFConstrainPerpendicularBisector(const CEString& first, const CEString& second, const CEString& line);
    ~CFConstrainPerpendicularBisector() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_first, m_second, m_line;
};

// ---- metric constraints; value texts are kept as the command gave them ----

class CFConstrainDistance : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::distance; }
    CFConstrainDistance(const CEString& first, const CEString& second, const CEString& value);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainDistance() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_first, m_second, m_value;
};

// The angle first point - vertex - third point.
class CFConstrainAngle : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::angle; }
    CFConstrainAngle(const CEString& first, const CEString& vertex, const CEString& third, const CEString& value,
                     std::int32_t quadrant);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainAngle() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_first, m_vertex, m_third, m_value;
    // The side segments and their orientations, written at each insertion.
    CEString m_first_side, m_second_side;
    std::int32_t m_first_orientation = 0, m_second_orientation = 0;
    std::int32_t m_quadrant; // 0 to 3, or -1 for none
};

class CFConstrainAngleBetweenLines : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::angle_of_lines; }
    CFConstrainAngleBetweenLines(const CEString& first, const CEString& second, const CEString& value,
                                 std::int32_t quadrant);
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainAngleBetweenLines() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_first, m_second, m_value;
    std::int32_t m_requested_quadrant; // 0 to 3, or -1 to choose at insertion
    std::int32_t m_quadrant;           // the quadrant used
    // The angle, in radians, where a relation of the lines' sources stood in for this line at
    // the last insertion; not a number otherwise.
    double m_along_sources = std::numeric_limits<double>::quiet_NaN();
};

class CFConstrainRadius : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::radius; }
    CFConstrainRadius(const CEString& circle, const CEString& value);
    std::int32_t Phase() override;
    std::vector<CEString> ReferencedObjects() override;
    ~CFConstrainRadius() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_circle, m_value;
};

// A point at a parameter value along a segment or curve.
class CFConstrainParametric : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::parametric; }
    CFConstrainParametric(const CEString& point, const CEString& object, const CEString& value);
    ~CFConstrainParametric() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    double Score(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_point, m_object, m_value;
    // The object as the line names it: a segment's parameter runs from the first end point of
    // that name to the second, whichever order the segment's own name keeps.
    CEString m_named;
};

class CFConstrainDirection : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::direction; }
    CFConstrainDirection(const CEString& line, const CEString& value);
    ~CFConstrainDirection() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;
    // Turns the equation that fixes the line the way a constant direction along it runs;
    // false when no equation fixes the line or the direction does not lie along it.
    bool OrientsLineEquation(GeometryEngineNameBasedInterface& nbi);

    CEString m_line, m_value;
    // The angle, in radians, of a direction that turned the line's equation at the last
    // insertion instead of adding a constraint; not a number otherwise.
    double m_along_equation = std::numeric_limits<double>::quiet_NaN();
};

class CFConstrainSlope : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::slope; }
    CFConstrainSlope(const CEString& line, const CEString& value);
    ~CFConstrainSlope() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;

    CEString m_line, m_value;
    // The slope that the line's equation held at the last insertion, which then added no
    // constraint; not a number otherwise.
    double m_along_equation = std::numeric_limits<double>::quiet_NaN();
};

class CFConstrainCoordinates : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::coordinates; }
    CFConstrainCoordinates(const CEString& point, const CEString& x, const CEString& y);
    std::int32_t Phase() override;
    ~CFConstrainCoordinates() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString EquivalentEquation() override;

    CEString m_point, m_x, m_y;
};

// An equation in X and Y that a line, circle or conic satisfies.
class CFConstrainEquation : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::equation; }
    CFConstrainEquation(const CEString& object, const CEString& equation);
    std::int32_t Phase() override;
    ~CFConstrainEquation() override;
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_object, m_equation;
};

// The quadrant 0 to 3 whose direction signs put the point midway between the
// two lines' seed points on the non-negative side of both; 0 when either name
// is no line object of the engine.
std::int32_t GetBestQuadrantOfAngle(GeometryEngineNameBasedInterface& nbi, const CEString& first,
                                    const CEString& second);
// The two ends of a distance for the writers: 1 point/point, 2 point/line,
// 3 point/segment, 4 line/point, 5 segment/point, 0 any other pair.
std::int32_t getDistanceObjectTypes(GeometryEngineNameBasedInterface& nbi, const CEString& first,
                                    const CEString& second);
