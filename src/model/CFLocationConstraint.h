#pragma once

// Where an object should lie relative to others. Location constraints never reach
// the engine's equations: the layout fitting asks them whether a placement is
// feasible, and they give the location engine its rules.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/CEString.h"
#include "base/SCList.h"
#include "model/FigureAudit.h"

class CEStringIntMap;
class CFModel;
class GeometryEngineNameBasedInterface;
class LocationEngine;

class CFLocationConstraint {
public:
    CFLocationConstraint() = default;
    CFLocationConstraint(const CFLocationConstraint&) = delete;
    CFLocationConstraint& operator=(const CFLocationConstraint&) = delete;

    virtual bool isSatisfied(GeometryEngineNameBasedInterface& nbi) = 0;
    virtual bool isFeasible(GeometryEngineNameBasedInterface& nbi);
    // The row of the figure's audit that says what the line asks of the solved figure; the
    // base names none, which the audit's tests refuse.
    virtual AuditKind FigureRelation() const { return AuditKind::unlisted; }
    // Whether that relation holds on the solved figure, within the figure's tolerance; a margin
    // the layout keeps for clarity (isSatisfied) is no part of it.
    bool HoldsOnFigure(GeometryEngineNameBasedInterface& nbi);
    // The same against the figure's scale as the caller measured it from the engine's state: a
    // loop over every constraint measures the figure once, not once per constraint.
    bool HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, FigureScale const& scale);
    virtual double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) = 0;
    virtual bool AllowConcave(std::vector<CEString> names);
    virtual bool AppliesToObjects(std::vector<CEString>& names);
    virtual void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                     CEStringIntMap& indices, CFModel* model);
    virtual void updateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& indices);
    virtual bool isSamePolygon(const std::vector<CEString>& names) const;
    // The objects the line names, in its order; none where the base knows no names.
    virtual std::vector<CEString> Names() const { return {}; }
    virtual ~CFLocationConstraint();

    // The input line that made the constraint and its text; -1 until the line ends.
    std::int32_t GetLine() const { return m_line; }
    const CEString& GetCommand() const;
    void Stamp(std::int32_t line, std::shared_ptr<const CEString> command) {
        m_line = line;
        m_command = std::move(command);
    }

private:
    std::int32_t m_line = -1;
    std::shared_ptr<const CEString> m_command;
};

// The model's location constraints in insertion order; owns them. head()/next() is
// the list's one iteration; the other operations walk with positions of their own.
class CFLocationConstraintList : public SCList {
public:
    CFLocationConstraintList();
    ~CFLocationConstraintList() override;

    void add(CFLocationConstraint* constraint);
    CFLocationConstraint* head();
    CFLocationConstraint* next();
    // Takes every constraint out and deletes it.
    void clear();

    // True when every constraint is feasible; stops at the first that is not.
    bool isFeasible(GeometryEngineNameBasedInterface& nbi);
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model);
    // True at the first constraint that lets the polygon of these vertices be concave.
    bool AllowConcave(const std::vector<CEString>& names);
    // Gives the constraints not yet stamped the line and its text.
    void Stamp(std::int32_t line, const std::shared_ptr<const CEString>& command);
    // The constraints in insertion order.
    std::vector<CFLocationConstraint*> All() const;

private:
    SCListIterator* m_iterator;
};

// ---- the kinds of location constraint ----

class s_circle;
class s_point;

// Two points on the same side of a line (or on opposite sides); the layout keeps each
// at least 1 from it.
class CFLocationSameSideOfLine : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::same_side; }
    CFLocationSameSideOfLine(bool sameSide, const CEString& first, const CEString& second, const CEString& line);
    std::vector<CEString> Names() const override { return {m_first, m_second, m_line}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    bool sameSide;
    CEString m_first, m_second, m_line;
};

class CFLocationClockwise : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::clockwise; }
    CFLocationClockwise(bool clockwise, const CEString& first, const CEString& second, const CEString& third);
    std::vector<CEString> Names() const override { return {m_first, m_second, m_third}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    bool clockwise;
    CEString m_first, m_second, m_third;
};

// A point inside (or outside) a circle or conic.
class CFLocationInsideCurve : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::inside_curve; }
    CFLocationInsideCurve(bool inside, const CEString& point, const CEString& curve);
    std::vector<CEString> Names() const override { return {m_point, m_curve}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    bool inside;
    CEString m_point, m_curve;
};

// The angle first-vertex-third acute (a right angle counts) or obtuse.
class CFLocationObtuseAngle : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::angle_kind; }
    CFLocationObtuseAngle(const CEString& first, const CEString& vertex, const CEString& third, bool obtuse);
    std::vector<CEString> Names() const override { return {m_first, m_vertex, m_third}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;
    // False when a name gives no point.
    bool GetPoints(GeometryEngineNameBasedInterface& nbi, s_point& first, s_point& vertex, s_point& third);

    bool obtuse;
    CEString m_first, m_vertex, m_third;
};

class CFLocationInsideTriangle : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::inside_triangle; }
    CFLocationInsideTriangle(const CEString& point, const CEString& a, const CEString& b, const CEString& c);
    std::vector<CEString> Names() const override { return {m_point, m_a, m_b, m_c}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    CEString m_point, m_a, m_b, m_c;
};

// A point strictly within the strip between the perpendiculars to ab at a and at b.
class CFLocationBetweenPoints : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::between; }
    CFLocationBetweenPoints(const CEString& point, const CEString& a, const CEString& b);
    std::vector<CEString> Names() const override { return {m_point, m_a, m_b}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    CEString m_point, m_a, m_b;
};

class CFLocationConvex : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::convex; }
    CFLocationConvex(std::vector<CEString> vertices, bool convex);
    std::vector<CEString> Names() const override { return m_vertices; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    bool AllowConcave(std::vector<CEString> names) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;

    bool convex;
    std::vector<CEString> m_vertices;
};

class CFLocationSimplePolygon : public CFLocationConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::simple_polygon; }
    explicit CFLocationSimplePolygon(std::vector<CEString> vertices);
    std::vector<CEString> Names() const override { return m_vertices; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;
    bool isSamePolygon(const std::vector<CEString>& names) const override;

    std::vector<CEString> m_vertices;
    // One flag per vertex once the rule was added: true where the location engine
    // keeps the vertex fixed.
    std::vector<bool> vertexFixed;
};

// A relation between two circles, tested on their present values.
class CFLocationCircleCircle : public CFLocationConstraint {
public:
    CFLocationCircleCircle(const CEString& first, const CEString& second);
    std::vector<CEString> Names() const override { return {m_first, m_second}; }
    bool isSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    bool isFeasible(GeometryEngineNameBasedInterface& nbi) override;
    double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) override;
    virtual bool satisfied(s_circle c1, s_circle c2);
    virtual bool feasible(s_circle c1, s_circle c2);
    virtual double distance_to_satisfied(s_circle c1, s_circle c2);
    // False when either name gives no circle.
    bool GetCircles(GeometryEngineNameBasedInterface& nbi, s_circle& c1, s_circle& c2);

    CEString m_first, m_second;
};

class CFLocationCircleOutsideCircle : public CFLocationCircleCircle {
public:
    using CFLocationCircleCircle::CFLocationCircleCircle;
    AuditKind FigureRelation() const override { return AuditKind::circle_outside; }
    bool satisfied(s_circle c1, s_circle c2) override;
    bool feasible(s_circle c1, s_circle c2) override;
    double distance_to_satisfied(s_circle c1, s_circle c2) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;
};

// The first circle inside the second.
class CFLocationCircleInsideCircle : public CFLocationCircleCircle {
public:
    using CFLocationCircleCircle::CFLocationCircleCircle;
    AuditKind FigureRelation() const override { return AuditKind::circle_inside; }
    bool satisfied(s_circle c1, s_circle c2) override;
    bool feasible(s_circle c1, s_circle c2) override;
    double distance_to_satisfied(s_circle c1, s_circle c2) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;
};

class CFLocationCircleIntersectsCircle : public CFLocationCircleCircle {
public:
    using CFLocationCircleCircle::CFLocationCircleCircle;
    AuditKind FigureRelation() const override { return AuditKind::circle_overlaps; }
    bool satisfied(s_circle c1, s_circle c2) override;
    bool feasible(s_circle c1, s_circle c2) override;
    double distance_to_satisfied(s_circle c1, s_circle c2) override;
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model) override;
};
