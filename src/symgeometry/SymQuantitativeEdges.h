#pragma once

// Constraint edges that carry one symbolic quantity each: a distance, an
// angle between lines, a radius, a line's direction, an integer count and the
// parameter of an animated point. Each joins its numeric edge with
// QuantitativeSymEdge.

#include "algebra/SymScalarAngle.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymEdge.h"

class gline;
class SymVector;
class s_vector;

// The variable-engine operations of the graph object, passed to the
// quantitative base while `on` holds.
#define LUMBRA_SYM_QUANTITY_ENGINE_OPS(on)                                               \
    void AddToVariableEnginePass0(VariableEngine& e) override {                          \
        if (on) QuantitativeSymEdge::AddToVariableEnginePass0(e);                        \
    }                                                                                    \
    void AddToVariableEngine(VariableEngine& e) override {                               \
        if (on) QuantitativeSymEdge::AddToVariableEngine(e);                             \
    }                                                                                    \
    void RefreshFromVariableEngine(VariableEngine& e) override {                         \
        if (on) QuantitativeSymEdge::RefreshFromVariableEngine(e);                       \
    }                                                                                    \
    void RefreshVariableEngine(VariableEngine& e) override {                             \
        if (on) QuantitativeSymEdge::RefreshVariableEngine(e);                           \
    }                                                                                    \
    void AgeAssociatedExpressions(VariableEngine& e) override {                          \
        if (on) QuantitativeSymEdge::AgeAssociatedExpressions(e);                        \
    }                                                                                    \
    void RegisterVariableValues(VariableValueStore& s) override {                        \
        if (on) QuantitativeSymEdge::RegisterVariableValues(s);                          \
    }                                                                                    \
    bool HaveVariable() override { return (on) && QuantitativeSymEdge::HaveVariable(); } \
    void ApplyFunctional(SymScalarFunctional& f) override { QuantitativeSymEdge::ApplyFunctional(f); }

// a reduced into [0, 2pi] by whole turns, subtracted symbolically at once. A
// non-finite value is returned unchanged.
SymScalar ReduceDirectedAngle(SymScalar const& a);

class SymDistance : public gdistance, public QuantitativeSymEdge {
public:
    SymDistance(gobject* first, gobject* second, SymScalar const& value, bool use_variable_engine);

    SymScalar SymValue() override { return m_distance; }
    SymScalar& SymbolicQuantity() override { return m_distance; }
    void SetSymbolicQuantity(SymScalar q) override { m_distance = q; }
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override { return measured_distance(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(m_use_variable_engine)
    void ResetRealValues() override { set_scalar(m_distance.RealValue()); }
    void Accept(gobjectVisitor& visitor) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool numerically_fixed_distance() override;
    void on_geometry_transformed(transform const& t) override;

    bool UseVariableEngine() const { return m_use_variable_engine; }
    // Measured on the symbolic values of the ends: between two points, the
    // absolute distance of a point from a line, or the signed distance
    // between two lines (second less first); the integer 0 for other ends.
    SymScalar MeasuredDistance();

    // The unit direction in which the distance acts on o: the normal of a
    // line at the other end, or from the other point towards o; (0, 0) for
    // any other other end.
    SymVector DirectionOfAction(gobject* o);
    // As above from the numeric values; a line's normal as the line stores it.
    s_vector NumericDirectionOfAction(gobject* o);

private:
    SymScalar m_distance;
    bool m_use_variable_engine;
};

class SymAngle : public gangle, public QuantitativeSymEdge {
public:
    // As the geometry engine makes it: orientation from the two direction signs.
    SymAngle(gobject* first, gobject* second, SymScalarAngle const& angle, int s1, int s2, bool reverse);
    // As the symbolic model and copies make it: orientation from the two lines.
    SymAngle(gobject* first, gobject* second, SymScalarAngle const& angle);

    SymScalar SymValue() override { return m_angle.AsRadian(); }
    SymScalar& SymbolicQuantity() override { return m_angle.MutableValue(); }
    void SetSymbolicQuantity(SymScalar q) override { m_angle.SetValue(q); }
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override { return measured_angle(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(true)
    void ResetRealValues() override { set_scalar(m_angle.Value().RealValue()); }
    void Accept(gobjectVisitor& visitor) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool is_exact_parallelism() override { return m_angle.Value().IsZero(); }

    // The anticlockwise angle from the normal of l1 to the normal of the
    // edge's other line.
    SymScalar GetDirectedAngle(gline* l1, gline* l2);
    // Measured on the symbolic lines of the ends, in the convention of the
    // numeric measured angle; the integer 0 when an end has no symbolic line.
    SymScalar MeasuredAngle();
    SymScalar SymDisplayValue(bool degrees);
    SymScalarAngle const& Angle() const { return m_angle; }
    // The whole angle, its degree and supplement flags included.
    void SetAngle(SymScalarAngle const& angle) { m_angle = angle; }

private:
    SymScalarAngle m_angle;
};

// Congruence classes of parallel lines then join their lines by symbolic
// angles of 0.
void InstallSymAngleMaker();

class SymRadius : public gradius, public QuantitativeSymEdge {
public:
    SymRadius(gobject* circle, SymScalar const& value);

    SymScalar SymValue() override { return m_radius; }
    SymScalar& SymbolicQuantity() override { return m_radius; }
    void SetSymbolicQuantity(SymScalar q) override { m_radius = q; }
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override { return measured_radius(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(true)
    void ResetRealValues() override { set_scalar(m_radius.RealValue()); }
    // Radius edges go to VisitSymRadius, so the program writer keeps them.
    void Accept(gobjectVisitor& visitor) override;
    bool numerically_fixed_distance() override;
    void on_geometry_transformed(transform const& t) override;

private:
    SymScalar m_radius;
};

class SymDirection : public gdirection, public QuantitativeSymEdge {
public:
    // slope false: value is an angle in radians; true: value is a slope.
    SymDirection(gobject* line, SymScalar const& value, bool slope);

    SymScalar SymValue() override;
    SymScalar& SymbolicQuantity() override;
    void SetSymbolicQuantity(SymScalar q) override;
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override { return m_have_slope ? measured_slope() : measured_angle(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(true)
    void ResetRealValues() override {}
    void Accept(gobjectVisitor& visitor) override;
    bool HaveSlope() override { return m_have_slope; }

    // The direction's angle in radians in [0, 2*pi); a slope's is its arctangent.
    SymScalar GetDirectedAngle();
    SymScalar SymDisplayValue(bool degrees);

private:
    SymScalarAngle m_angle;
    SymScalar m_slope;
    bool m_have_slope;
};

class SymCount : public gcount, public QuantitativeSymEdge {
public:
    // The largest count a value sets; a larger value is clamped to it.
    static constexpr int kMaxCount = 10000;

    SymCount(gobject* object, SymScalar const& value);

    SymScalar SymValue() override { return m_count; }
    SymScalar& SymbolicQuantity() override { return m_count; }
    void SetSymbolicQuantity(SymScalar q) override { m_count = q; }
    // The value rounded down, at least 3 and at most kMaxCount; 3 for a value
    // that is not finite.
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override { return m_count.RealValue(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(true)
    void ResetRealValues() override;
    // Whether the last value set was beyond kMaxCount.
    bool WasClamped() const { return m_clamped; }

private:
    SymScalar m_count;
    bool m_clamped = false;
};

class SymAnimation : public ganimation, public QuantitativeSymEdge {
public:
    SymAnimation(gobject* point, gobject* curve, SymScalar const& t);

    SymScalar& SymbolicQuantity() override { return m_t; }
    void SetSymbolicQuantity(SymScalar q) override { m_t = q; }
    void SetQuantityRealValue(SCReal const& v) override;
    SCReal MeasureQuantityRealValue() override;
    bool Exists() override { return exists(); }

    LUMBRA_SYM_QUANTITY_ENGINE_OPS(true)
    void ResetRealValues() override { set_scalar(m_t.RealValue()); }
    void Accept(gobjectVisitor& visitor) override;
    void set_t(SCReal t) override { ganimation::set_t(t); }
    CEString t0_display(int digits) override;
    CEString t1_display(int digits) override;

    SymScalar SymT() const { return m_t; }

private:
    SymScalar m_t;
    SymScalar m_t0;
    SymScalar m_t1;
};
