#pragma once

// The nodes whose values come from the figure: measurements of geometry and
// mechanics, the vector node and the implicit equation of a curve. Their
// operands name objects of the model and are handed to the process-wide
// geometric evaluator unchanged; a node never looks at the model itself.
//
// A measurement caches the evaluator's numeric answer when it is made and
// when it is refreshed, and carries it through the byte stream; reading a
// node back never asks the evaluator. The symbolic answer is asked only by
// DoEvaluation. Without an evaluator the value is 0 and the symbolic answer
// an error node.
//
// The members that use the vector types are defined with them, in the
// symbolic geometry layer (symgeometry/SymCoregeomMeasurement.cpp).

#include <functional>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "algebra/GeometryEvaluator.h"
#include "algebra/RValueBases.h"
#include "base/CEString.h"

// The unevaluated derivative of the node with respect to x.
SymScalar UnevaluatedDerivative(RValue const* node, SymScalar& x);
// What a measurement evaluates to without an evaluator: a new error node.
SymScalar UnmeasuredValue();
// name(a,b) or name(a,b,c) in the context's notation: no blank after a comma.
void PrintMeasurementCall(PrintContext const& context, CEString const& name, SymScalar const* operands, int count);
// Measures each measurement of the figure's geometry in the value anew, at the figure as it
// stands, and reads the value from them again; false, the value untouched, when it holds none.
// A value cached when the line was read was measured on the sketch.
bool RemeasureGeometry(SymScalar& value);
// What a measurement of the figure's geometry stands for; an empty handle for none.
using MeasurementWriter = std::function<SymScalar(SymScalar const& measurement)>;
// Replaces each measurement of the figure's geometry in the value, and (when asked) in the
// definitions of the intermediate variables it reads, by what the writer gives for it; true
// when one was replaced, and kept set when the writer gave nothing for one. Code written from
// the value then needs no measurement of its own.
bool WriteMeasurementsInClosedForm(SymScalar& value, MeasurementWriter const& writer, bool into_intermediates = true,
                                   bool* kept = nullptr);
// The same over every value of the lists, and the intermediate variables they read, in one walk:
// a node the values share is rewritten once.
bool WriteMeasurementsInClosedForm(std::vector<SymScalarList*> const& lists, MeasurementWriter const& writer,
                                   bool* kept = nullptr);
// Whether a value of the lists holds a measurement of the figure's geometry, in itself or in
// the definitions of the intermediate variables it reads; the values are left as they are.
bool HoldMeasurements(std::vector<SymScalarList*> const& lists);
// Whether the value, or the definition of an intermediate variable it reads, holds the node.
bool HoldsNode(SymScalar const& value, RValue const* node);
// The names of the variables values read (SymScalar::AsString(15)): those read as the operands
// of measurements of the figure's geometry (names of its objects), and those read as numbers
// anywhere else, in the values or the definitions of the intermediate variables they read.
struct ReadVariables {
    std::unordered_set<CEString> operands;
    std::unordered_set<CEString> numbers;
};
ReadVariables VariablesRead(std::vector<SymScalarList*> const& lists);
// The closed form of a measurement of the figure's geometry, in the figure's symbols, from the
// evaluator; empty when there is none to give.
SymScalar MeasuredClosedForm(SymScalar const& measurement);

// A measurement of Values numbers (1 for a scalar; x and y for a vector) over
// the operands of Base.
template <class Base, int Values>
class MeasurementRValue : public Base {
public:
    using Base::Base;

    void Write(SCWriteFile& file) override {
        Base::Write(file);
        for (SCReal& value : m_measured) value.Write(file);
    }
    void Read(SCReadFile& file) override {
        Base::Read(file);
        for (SCReal& value : m_measured) value.Read(file);
    }
    void RefreshRealValue() override {
        if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator) {
            MeasureReal(*evaluator);
        } else {
            for (SCReal& value : m_measured) value = SCReal(0);
        }
    }
    // Multi-operand kinds print as a call in plain text; a kind without a
    // name prints as its base does.
    void PrintNode(PrintContext const& context) const override {
        if constexpr (!std::is_same_v<Base, UnaryRValue>) {
            if (context.notation == Notation::Text) {
                CEString name = PrintedName();
                if (!name.empty()) {
                    PrintMeasurementCall(context, name, this->m_operand, this->Length());
                    return;
                }
            }
        }
        Base::PrintNode(context);
    }
    SymScalar Derivative(SymScalar& x) override { return UnevaluatedDerivative(this, x); }
    // Ordinary evaluation leaves a measurement in place.
    SymScalar EvaluateNode() override { return this->Self(); }
    SymScalar DoEvaluation() override {
        if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator) return Measure(*evaluator);
        return UnmeasuredValue();
    }
    bool HaveEvaluationTransform() const override { return true; }

    SCReal const& Measured(int i) const { return m_measured[i]; }
    void SetMeasured(int i, SCReal const& value) { m_measured[i] = value; }

protected:
    // The kind's name in plain text and layouts; empty for none.
    virtual CEString PrintedName() const = 0;
    // The kind's symbolic and numeric operations on the evaluator, the
    // operands handed over as copies in operand order. MeasureReal stores its
    // answer as the cached value.
    virtual SymScalar Measure(GeometryEvaluator& evaluator) const = 0;
    virtual void MeasureReal(GeometryEvaluator& evaluator) = 0;

    // The cached value; a numeric evaluation of the node reads the first.
    SCReal m_measured[Values];
};

// The parts of a kind that follow from its base: the operand parameters of
// the constructor and of CreateSameType, the operand values of
// EvaluateNodeReal, and a one-operand kind's FunctionName.
#define LUMBRA_MEASUREMENT_PARAMS_UnaryRValue SymScalar const& a
#define LUMBRA_MEASUREMENT_ARGS_UnaryRValue a
#define LUMBRA_MEASUREMENT_REALS_UnaryRValue SCReal const&
#define LUMBRA_MEASUREMENT_NAMED_UnaryRValue                         \
    CEString FunctionName() const override { return PrintedName(); } \
    static_assert(true)
#define LUMBRA_MEASUREMENT_PARAMS_BinaryRValue SymScalar const &a, SymScalar const &b
#define LUMBRA_MEASUREMENT_ARGS_BinaryRValue a, b
#define LUMBRA_MEASUREMENT_REALS_BinaryRValue SCReal const&, SCReal const&
#define LUMBRA_MEASUREMENT_NAMED_BinaryRValue static_assert(true)
#define LUMBRA_MEASUREMENT_PARAMS_TernaryRValue SymScalar const &a, SymScalar const &b, SymScalar const &c
#define LUMBRA_MEASUREMENT_ARGS_TernaryRValue a, b, c
#define LUMBRA_MEASUREMENT_REALS_TernaryRValue SCReal const&, SCReal const&, SCReal const&
#define LUMBRA_MEASUREMENT_NAMED_TernaryRValue static_assert(true)

// A kind: the members every kind of Base declares, then (protected) the
// declarations given as the remaining arguments.
#define LUMBRA_MEASUREMENT_KIND(Class, Parent, Base, Code, ...)                                           \
    class Class : public Parent {                                                                         \
    public:                                                                                               \
        Class() = default;                                                                                \
        explicit Class(LUMBRA_MEASUREMENT_PARAMS_##Base) : Parent(LUMBRA_MEASUREMENT_ARGS_##Base) {       \
            RefreshRealValue();                                                                           \
        }                                                                                                 \
        int type() const override { return Code; }                                                        \
        std::unique_ptr<RValue> CreateSameType(LUMBRA_MEASUREMENT_PARAMS_##Base) const override;          \
        SCReal EvaluateNodeReal(LUMBRA_MEASUREMENT_REALS_##Base) const override { return m_measured[0]; } \
        LUMBRA_MEASUREMENT_NAMED_##Base;                                                                  \
                                                                                                          \
    protected:                                                                                            \
        CEString PrintedName() const override;                                                            \
        __VA_ARGS__                                                                                       \
    }

#define LUMBRA_SCALAR_MEASUREMENT_OPERATIONS                        \
    SymScalar Measure(GeometryEvaluator& evaluator) const override; \
    void MeasureReal(GeometryEvaluator& evaluator) override;

// Angles and directions convert between degrees and radians by wrapping the
// node in the unit conversion.
#define LUMBRA_MEASUREMENT_ANGULAR               \
public:                                          \
    SymScalar DegreeTrigToRadianTrig() override; \
    SymScalar RadianTrigToDegreeTrig() override;

template <class Base>
using ScalarMeasurementRValue = MeasurementRValue<Base, 1>;

#define LUMBRA_SCALAR_MEASUREMENT(Class, Base, Code, ...)                     \
    LUMBRA_MEASUREMENT_KIND(Class, ScalarMeasurementRValue<Base>, Base, Code, \
                            LUMBRA_SCALAR_MEASUREMENT_OPERATIONS __VA_ARGS__)

// ---- scalar measurements ----

LUMBRA_SCALAR_MEASUREMENT(DistanceRValue, BinaryRValue, rv_distance);
LUMBRA_SCALAR_MEASUREMENT(BinarySlopeRValue, BinaryRValue, rv_binary_slope);
LUMBRA_SCALAR_MEASUREMENT(BinaryDirectionRValue, BinaryRValue, rv_binary_direction, LUMBRA_MEASUREMENT_ANGULAR);
LUMBRA_SCALAR_MEASUREMENT(BinaryAngleRValue, BinaryRValue, rv_binary_angle, LUMBRA_MEASUREMENT_ANGULAR);
LUMBRA_SCALAR_MEASUREMENT(TernaryAngleRValue, TernaryRValue, rv_ternary_angle, LUMBRA_MEASUREMENT_ANGULAR);
LUMBRA_SCALAR_MEASUREMENT(UnarySlopeRValue, UnaryRValue, rv_unary_slope);
LUMBRA_SCALAR_MEASUREMENT(UnaryDirectionRValue, UnaryRValue, rv_unary_direction, LUMBRA_MEASUREMENT_ANGULAR);
LUMBRA_SCALAR_MEASUREMENT(LengthRValue, UnaryRValue, rv_length);
LUMBRA_SCALAR_MEASUREMENT(RadiusRValue, UnaryRValue, rv_radius);
LUMBRA_SCALAR_MEASUREMENT(AreaRValue, UnaryRValue, rv_area);
LUMBRA_SCALAR_MEASUREMENT(PerimeterRValue, UnaryRValue, rv_perimeter);
LUMBRA_SCALAR_MEASUREMENT(AngularVelocityRValue, UnaryRValue, rv_angular_velocity);
LUMBRA_SCALAR_MEASUREMENT(AngularAccelerationRValue, UnaryRValue, rv_angular_acceleration);
LUMBRA_SCALAR_MEASUREMENT(ReactionForceRValue, UnaryRValue, rv_reaction_force);
LUMBRA_SCALAR_MEASUREMENT(ResultantAccelerationRValue, UnaryRValue, rv_resultant_acceleration);

// A moment of area of the polygon its operand lists: Ix, Iy or Ixy by kind.
class MomentRValue : public MeasurementRValue<UnaryRValue, 1> {
public:
    MomentRValue() = default;
    MomentRValue(SymScalar const& points, moment_type kind);
    int type() const override { return rv_moment; }
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    std::unique_ptr<RValue> CreateSameType(SymScalar const& points) const override;
    SCReal EvaluateNodeReal(SCReal const&) const override { return m_measured[0]; }
    CEString FunctionName() const override { return PrintedName(); }
    moment_type Kind() const { return m_kind; }

protected:
    CEString PrintedName() const override;
    SymScalar Measure(GeometryEvaluator& evaluator) const override;
    void MeasureReal(GeometryEvaluator& evaluator) override;

private:
    moment_type m_kind = moment_ix;
};

// ---- vector measurements ----

// A measurement whose value is a vector: the cached x and y. Used as a
// scalar it gives x; it evaluates to a vector node of the symbolic vector.
template <class Base>
class VectorMeasurementRValue : public MeasurementRValue<Base, 2> {
public:
    using MeasurementRValue<Base, 2>::MeasurementRValue;
    bool IsVector() const override { return true; }
    void MakeVector(SymVector& vector) const override;
    void MakeRealVector(s_vector& vector) const override;

protected:
    SymScalar Measure(GeometryEvaluator& evaluator) const override;
    void MeasureReal(GeometryEvaluator& evaluator) override;
    // The kind's vector operations on the evaluator.
    virtual SymVector MeasureVector(GeometryEvaluator& evaluator) const = 0;
    virtual s_vector MeasureRealVector(GeometryEvaluator& evaluator) const = 0;
};

extern template class VectorMeasurementRValue<UnaryRValue>;
extern template class VectorMeasurementRValue<BinaryRValue>;

#define LUMBRA_VECTOR_MEASUREMENT(Class, Base, Code)                                              \
    LUMBRA_MEASUREMENT_KIND(Class, VectorMeasurementRValue<Base>, Base, Code,                     \
                            SymVector MeasureVector(GeometryEvaluator& evaluator) const override; \
                            s_vector MeasureRealVector(GeometryEvaluator & evaluator) const override;)

LUMBRA_VECTOR_MEASUREMENT(CoordinatesRValue, UnaryRValue, rv_coordinates);
LUMBRA_VECTOR_MEASUREMENT(CoefficientsRValue, UnaryRValue, rv_coefficients);
LUMBRA_VECTOR_MEASUREMENT(CentroidRValue, UnaryRValue, rv_centroid);
LUMBRA_VECTOR_MEASUREMENT(VelocityRValue, UnaryRValue, rv_velocity);
LUMBRA_VECTOR_MEASUREMENT(AccelerationRValue, UnaryRValue, rv_acceleration);
// The force the pin (first operand) exerts on the body (second). It has no
// printed name: its plain text is empty.
LUMBRA_VECTOR_MEASUREMENT(ForceOnPinRValue, BinaryRValue, rv_force_on_pin);

// The parametric equations of a curve: a vector without a cached value and
// without an evaluation transform; only asking for its vector measures it.
class ParametricEquationsRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_parametric_equations; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SymScalar Derivative(SymScalar& x) override { return UnevaluatedDerivative(this, x); }
    SymScalar EvaluateNode() override { return Self(); }
    SymScalar DoEvaluation() override;
    bool IsVector() const override { return true; }
    void MakeVector(SymVector& vector) const override;
    void MakeRealVector(s_vector& vector) const override;
    SCReal EvaluateNodeReal(SCReal const&) const override { return SCReal(nt_indeterminate); }
    CEString FunctionName() const override;
};

// The vector (x, y) of two scalar expressions.
class CartesianVectorRValue : public BinaryRValue {
public:
    using BinaryRValue::BinaryRValue;
    int type() const override { return rv_cartesian_vector; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a, SymScalar const& b) const override;
    void PrintNode(PrintContext const& context) const override;
    // The vector of the component derivatives.
    SymScalar Derivative(SymScalar& x) override;
    SymScalar EvaluateNode() override { return Self(); }
    bool IsVector() const override { return true; }
    void MakeVector(SymVector& vector) const override;
    // The values the component handles carry; nothing is recomputed.
    void MakeRealVector(s_vector& vector) const override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    // A vector has no scalar value.
    SCReal EvaluateNodeReal(SCReal const&, SCReal const&) const override { return SCReal(nt_indeterminate); }
};

// ---- the implicit equation of a curve ----

// equation(K): the evaluator gives the curve's implicit equation.
class ImplicitEquationRValue : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    int type() const override { return rv_implicit_equation; }
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override;
    SymScalar Derivative(SymScalar& x) override { return UnevaluatedDerivative(this, x); }
    SymScalar EvaluateNode() override { return Self(); }
    SymScalar DoEvaluation() override;
    bool HaveEvaluationTransform() const override { return true; }
    // An equation has no numeric value of its own.
    SCReal EvaluateNodeReal(SCReal const&) const override { return SCReal(nt_indeterminate); }
    CEString FunctionName() const override;
};
