// The members of the vector-valued measurement nodes and of the vector node
// that take or give vectors: declared with the nodes, defined here with the
// vector types.

#include "algebra/GeometryRValue.h"
#include "algebra/RValueKinds.h"
#include "geometry/coregeom.h"
#include "mathlayout/MathUIObject.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Gives every vector result in this file one form: a new cartesian node whose two operands are the
// vector's x and y.
SymScalar VectorNode(SymVector const& vector) { return SymScalar(new CartesianVectorRValue(vector.x(), vector.y())); }

} // namespace

// ---- measurements with a cached vector ----

template <class Base>
void VectorMeasurementRValue<Base>::MakeVector(SymVector& vector) const {
    // The test is on the evaluator current at the time of the call. With none set, the caller's
    // vector keeps what it held, so it must hold something meaningful beforehand.
    if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator) vector = MeasureVector(*evaluator);
}

template <class Base>
void VectorMeasurementRValue<Base>::MakeRealVector(s_vector& vector) const {
    // Nothing is measured here: the pair is the one MeasureReal stored last, x in slot 0 and y in
    // slot 1.
    vector.x = this->m_measured[0];
    vector.y = this->m_measured[1];
}

template <class Base>
SymScalar VectorMeasurementRValue<Base>::Measure(GeometryEvaluator& evaluator) const {
    return VectorNode(MeasureVector(evaluator));
}

template <class Base>
void VectorMeasurementRValue<Base>::MeasureReal(GeometryEvaluator& evaluator) {
    // Both coordinates come from one measurement, so the cached pair belongs to a single state of
    // the figure.
    s_vector value = MeasureRealVector(evaluator);
    this->m_measured[0] = value.x;
    this->m_measured[1] = value.y;
}

// The template bodies are in this source file, so other sources can link only against the bases
// instantiated here. A measurement with another number of operands needs its own line.
template class VectorMeasurementRValue<UnaryRValue>;
template class VectorMeasurementRValue<BinaryRValue>;

// Operation is pasted into two evaluator calls with the same operands: Coordinates becomes
// evaluator.Coordinates(...) for the symbolic vector and evaluator.CoordinatesReal(...) for the
// numeric one. An evaluator operation therefore needs both forms before it can be listed below.
#define LUMBRA_MEASURE_VECTOR(Class, Name, Operation, ...)                                                          \
    CEString Class::PrintedName() const { return CEString(Name); }                                                  \
    SymVector Class::MeasureVector(GeometryEvaluator& evaluator) const { return evaluator.Operation(__VA_ARGS__); } \
    s_vector Class::MeasureRealVector(GeometryEvaluator& evaluator) const {                                         \
        return evaluator.Operation##Real(__VA_ARGS__);                                                              \
    }

LUMBRA_MEASURE_VECTOR(CoordinatesRValue, "coordinates", Coordinates, m_operand[0])
LUMBRA_MEASURE_VECTOR(CoefficientsRValue, "coefficients", Coefficients, m_operand[0])
LUMBRA_MEASURE_VECTOR(CentroidRValue, "centroid", Centroid, m_operand[0])
LUMBRA_MEASURE_VECTOR(VelocityRValue, "velocity", Velocity, m_operand[0])
LUMBRA_MEASURE_VECTOR(AccelerationRValue, "acceleration", Acceleration, m_operand[0])
LUMBRA_MEASURE_VECTOR(ForceOnPinRValue, "", ForceOnPin, m_operand[0], m_operand[1])

#undef LUMBRA_MEASURE_VECTOR

// ---- parametric equations: measured only when asked for the vector ----

SymScalar ParametricEquationsRValue::DoEvaluation() {
    // With no evaluator the node gives the unmeasured value instead of a vector.
    if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator)
        return VectorNode(evaluator->ParametricEquations(m_operand[0]));
    return UnmeasuredValue();
}

void ParametricEquationsRValue::MakeVector(SymVector& vector) const {
    if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator)
        vector = evaluator->ParametricEquations(m_operand[0]);
}

void ParametricEquationsRValue::MakeRealVector(s_vector& vector) const {
    // No number is cached for this node, so both coordinates are marked indeterminate.
    vector.x = SCReal(nt_indeterminate);
    vector.y = SCReal(nt_indeterminate);
}

// ---- the vector node ----

void CartesianVectorRValue::MakeVector(SymVector& vector) const {
    vector = SymVector(m_operand[0], m_operand[1], false);
}

void CartesianVectorRValue::MakeRealVector(s_vector& vector) const {
    vector.x = m_operand[0].RealValue();
    vector.y = m_operand[1].RealValue();
}

SCMUIObject CartesianVectorRValue::AsMUIObject(MathDisplayStyle const& style) {
    // The zeros are placeholders that MakeVector overwrites with the operands.
    SymVector vector(SymScalar(0), SymScalar(0), false);
    MakeVector(vector);
    return vector.AsMUIObject(style);
}
