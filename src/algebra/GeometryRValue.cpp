// The scalar measurements, the moment, the implicit equation and the parts of
// the vector nodes that need no vector types.

#include "algebra/GeometryRValue.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalBase.h"

GeometryEvaluator* GeometryEvaluator::m_evaluator = nullptr;

SymScalar GeometryEvaluator::DifferentialEquations() { return SymScalar(0); }

SymScalar UnevaluatedDerivative(RValue const* node, SymScalar& x) {
    return SymScalar(new DerivativeRValue(node->Self(), x));
}

SymScalar UnmeasuredValue() { return SymScalar(new RVError()); }

void PrintMeasurementCall(PrintContext const& context, CEString const& name, SymScalar const* operands, int count) {
    context.out += name;
    context.out += L'(';
    for (int i = 0; i < count; ++i) {
        if (i > 0) context.out += L',';
        operands[i]->Print(context);
    }
    context.out += L')';
}

namespace {

// The scalar measurements of points, lines, circles and polygons.
bool GeometricMeasurement(int type) { return (type >= rv_distance && type <= rv_perimeter) || type == rv_moment; }

// Finds the measurements of geometry in a value, each node once, and measures them anew.
class Remeasure : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!node || !m_entered.insert(node).second) return;
        node->ApplyFunctionalToChildren(this);
        if (GeometricMeasurement(node->type())) {
            node->RefreshRealValue();
            m_found = true;
        }
    }
    void Apply(SymScalar&) override {}
    bool Found() const { return m_found; }

private:
    // Identity only: never iterated, so its order cannot reach any output.
    std::unordered_set<RValue*> m_entered;
    bool m_found = false;
};

// Each measurement of geometry replaced by what the writer gives for it; one it gives
// nothing for is kept. The values share nodes heavily (the closed forms of a figure repeat the
// same roots and terms many times over), so the walk goes over their graph, not their trees:
// a node that holds no measurement, below it or (when asked) in the definitions of the
// intermediate variables it reads, is left as it is at once, and any other has its operands
// rewritten, where they stand, at its first arrival only. Each place that holds a measurement
// takes a closed form the writer makes for that place. One walk serves every value handed to
// it, as they share nodes too.
class MeasurementClosedForm : public SymScalarFunctional {
public:
    MeasurementClosedForm(MeasurementWriter const& writer, bool into_intermediates)
        : m_writer(writer), m_into_intermediates(into_intermediates) {}
    bool RecurseIntoIntermediateVariables() override { return m_into_intermediates; }
    void ApplyRecursive(SymScalar& handle) override {
        Met* met = Judge(handle);
        if (!met || !met->holds) return;
        if (!met->rewritten) {
            met->rewritten = true;
            AlgebraCancel::Check();
            SymScalar keep(handle);
            keep->ApplyFunctionalToChildren(this);
        }
        if (!GeometricMeasurement(handle.type())) return;
        SymScalar closed = m_writer(handle);
        if (closed.GetRValue()) {
            m_found = true;
            handle = closed;
        } else {
            m_kept = true;
        }
    }
    void Apply(SymScalar&) override {}
    bool Found() const { return m_found; }
    bool Kept() const { return m_kept; }

private:
    // A node met, kept alive so that no node made during the walk takes its address.
    struct Met {
        SymScalar node;
        bool holds;
        bool rewritten;
    };

    // Whether a measurement is met at or below any operand of a node.
    class OperandsHold : public SymScalarFunctional {
    public:
        explicit OperandsHold(MeasurementClosedForm& walk) : m_walk(walk) {}
        bool RecurseIntoIntermediateVariables() override { return m_walk.m_into_intermediates; }
        void ApplyRecursive(SymScalar& handle) override {
            if (m_holds) return;
            Met const* met = m_walk.Judge(handle);
            m_holds = met && met->holds;
        }
        void Apply(SymScalar&) override {}
        bool m_holds = false;

    private:
        MeasurementClosedForm& m_walk;
    };

    // The node's entry: whether it is a measurement or holds one, judged at its first arrival.
    Met* Judge(SymScalar const& handle) {
        RValue* node = handle.GetRValue();
        if (!node) return nullptr;
        if (auto found = m_met.find(node); found != m_met.end()) return &found->second;
        AlgebraCancel::Check();
        bool holds = GeometricMeasurement(node->type());
        if (!holds) {
            OperandsHold operands(*this);
            node->ApplyFunctionalToChildren(&operands);
            holds = operands.m_holds;
        }
        // Entries stay where they are as the map grows.
        return &m_met.emplace(node, Met{handle, holds, false}).first->second;
    }

    MeasurementWriter const& m_writer;
    bool m_into_intermediates;
    // By node identity; only looked up, never iterated, so its order reaches no output.
    std::unordered_map<RValue const*, Met> m_met;
    bool m_found = false;
    bool m_kept = false;
};

} // namespace

SymScalar MeasuredClosedForm(SymScalar const& measurement) {
    // The empty handle: a default SymScalar is the number 0.
    SymScalar const none{static_cast<RValue*>(nullptr)};
    if (!measurement.GetRValue() || !GeometricMeasurement(measurement.type()) || !GeometryEvaluator::m_evaluator)
        return none;
    SymScalar closed = SymScalar(measurement)->DoEvaluation();
    if (!closed.GetRValue() || closed.type() == rv_error || !std::isfinite(closed.RealValue().AsDouble())) return none;
    return closed;
}

bool WriteMeasurementsInClosedForm(SymScalar& value, MeasurementWriter const& writer, bool into_intermediates,
                                   bool* kept) {
    if (!value.GetRValue()) return false;
    MeasurementClosedForm walk(writer, into_intermediates);
    walk.ApplyRecursive(value);
    if (kept) *kept = walk.Kept();
    return walk.Found();
}

namespace {

// Looks for a measurement of geometry in values and the definitions of the intermediate
// variables they read, each shared node once, and stops at the first.
class AnyMeasurement : public SymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (m_found || !node || !m_memo.FirstArrival(handle)) return;
        AlgebraCancel::Check();
        if (GeometricMeasurement(node->type())) m_found = true;
        else node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}
    bool m_found = false;

private:
    SharedNodeMemo m_memo;
};

} // namespace

namespace {

// Looks for one node in a value and the definitions of the intermediate variables it reads,
// each shared node once, and stops when it meets it.
class ReachNode : public SymScalarFunctional {
public:
    explicit ReachNode(RValue const* node) : m_node(node) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (m_found || !node || !m_memo.FirstArrival(handle)) return;
        AlgebraCancel::Check();
        if (node == m_node) m_found = true;
        else node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}
    bool m_found = false;

private:
    RValue const* m_node;
    SharedNodeMemo m_memo;
};

} // namespace

bool HoldsNode(SymScalar const& value, RValue const* node) {
    if (!node || !value.GetRValue()) return false;
    ReachNode walk(node);
    SymScalar copy(value);
    walk.ApplyRecursive(copy);
    return walk.m_found;
}

bool HoldMeasurements(std::vector<SymScalarList*> const& lists) {
    AnyMeasurement walk;
    for (SymScalarList* list : lists)
        for (int i = 0; i < list->Count() && !walk.m_found; ++i) {
            SymScalar value = *list->Item(i);
            walk.ApplyRecursive(value);
        }
    return walk.m_found;
}

bool WriteMeasurementsInClosedForm(std::vector<SymScalarList*> const& lists, MeasurementWriter const& writer,
                                   bool* kept) {
    MeasurementClosedForm walk(writer, true);
    for (SymScalarList* list : lists)
        for (int i = 0; i < list->Count(); ++i) walk.ApplyRecursive(*list->Item(i));
    if (kept) *kept = walk.Kept();
    return walk.Found();
}

namespace {

// The variables a walk meets, apart as operands of a measurement or anywhere else; each node
// once, the definitions of intermediate variables entered.
class OperandReading : public SymScalarFunctional {
public:
    explicit OperandReading(ReadVariables& read) : m_read(read) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        // An operand is met again as a number elsewhere: a node is entered once each way.
        if (!node || !(m_operands ? m_in_measurements : m_elsewhere).FirstArrival(handle)) return;
        AlgebraCancel::Check();
        if (node->type() == rv_variable) (m_operands ? m_read.operands : m_read.numbers).insert(handle.AsString(15));
        bool const outer = m_operands;
        if (GeometricMeasurement(node->type())) m_operands = true;
        node->ApplyFunctionalToChildren(this);
        m_operands = outer;
    }
    void Apply(SymScalar&) override {}

private:
    ReadVariables& m_read;
    bool m_operands = false;
    SharedNodeMemo m_in_measurements, m_elsewhere;
};

} // namespace

ReadVariables VariablesRead(std::vector<SymScalarList*> const& lists) {
    ReadVariables read;
    OperandReading walk(read);
    for (SymScalarList* list : lists)
        for (int i = 0; i < list->Count(); ++i) {
            SymScalar value = *list->Item(i);
            walk.ApplyRecursive(value);
        }
    return read;
}

bool RemeasureGeometry(SymScalar& value) {
    if (!value.GetRValue() || !GeometryEvaluator::m_evaluator) return false;
    Remeasure walk;
    walk.ApplyRecursive(value);
    if (!walk.Found()) return false;
    value.RefreshRealValue();
    return true;
}

// ---- the scalar kinds: name and evaluator operation ----

namespace {

char const* MomentName(moment_type kind) {
    switch (kind) {
    case moment_ix: return "Ix";
    case moment_iy: return "Iy";
    case moment_ixy: return "Ixy";
    default: return "moment";
    }
}

} // namespace

#define LUMBRA_MEASURE(Class, Name, Operation, ...)                                                           \
    CEString Class::PrintedName() const { return CEString(Name); }                                            \
    SymScalar Class::Measure(GeometryEvaluator& evaluator) const { return evaluator.Operation(__VA_ARGS__); } \
    void Class::MeasureReal(GeometryEvaluator& evaluator) { m_measured[0] = evaluator.Operation##Real(__VA_ARGS__); }

LUMBRA_MEASURE(DistanceRValue, "distance", Distance, m_operand[0], m_operand[1])
LUMBRA_MEASURE(BinarySlopeRValue, "slope", Slope, m_operand[0], m_operand[1])
LUMBRA_MEASURE(BinaryDirectionRValue, "direction", Direction, m_operand[0], m_operand[1])
LUMBRA_MEASURE(BinaryAngleRValue, "angle", Angle, m_operand[0], m_operand[1])
LUMBRA_MEASURE(TernaryAngleRValue, "angle", Angle, m_operand[0], m_operand[1], m_operand[2])
LUMBRA_MEASURE(UnarySlopeRValue, "slope", Slope, m_operand[0])
LUMBRA_MEASURE(UnaryDirectionRValue, "direction", Direction, m_operand[0])
LUMBRA_MEASURE(LengthRValue, "length", Length, m_operand[0])
LUMBRA_MEASURE(RadiusRValue, "radius", Radius, m_operand[0])
LUMBRA_MEASURE(AreaRValue, "area", Area, m_operand[0])
LUMBRA_MEASURE(PerimeterRValue, "perimeter", Perimeter, m_operand[0])
LUMBRA_MEASURE(AngularVelocityRValue, "angularvelocity", AngularVelocity, m_operand[0])
LUMBRA_MEASURE(AngularAccelerationRValue, "angularacceleration", AngularAcceleration, m_operand[0])
LUMBRA_MEASURE(ReactionForceRValue, "reactionforce", ReactionForce, m_operand[0])
LUMBRA_MEASURE(ResultantAccelerationRValue, "resultantacceleration", ResultantAcceleration, m_operand[0])
LUMBRA_MEASURE(MomentRValue, MomentName(m_kind), Moment, m_operand[0], m_kind)

#undef LUMBRA_MEASURE

// ---- unit conversions of angles and directions ----

#define LUMBRA_ANGULAR(Class)                                                      \
    SymScalar Class::DegreeTrigToRadianTrig() { return RadiansToDegrees(Self()); } \
    SymScalar Class::RadianTrigToDegreeTrig() { return DegreesToRadians(Self()); }

LUMBRA_ANGULAR(BinaryDirectionRValue)
LUMBRA_ANGULAR(BinaryAngleRValue)
LUMBRA_ANGULAR(TernaryAngleRValue)
LUMBRA_ANGULAR(UnaryDirectionRValue)

#undef LUMBRA_ANGULAR

// ---- the moment ----

MomentRValue::MomentRValue(SymScalar const& points, moment_type kind) : MeasurementRValue(points), m_kind(kind) {
    RefreshRealValue();
}

void MomentRValue::Write(SCWriteFile& file) {
    MeasurementRValue::Write(file);
    file.WriteInt(m_kind);
}

void MomentRValue::Read(SCReadFile& file) {
    MeasurementRValue::Read(file);
    m_kind = static_cast<moment_type>(file.ReadInt());
}

// ---- names of the other kinds ----

CEString ParametricEquationsRValue::FunctionName() const { return CEString("parametricequations"); }
CEString ImplicitEquationRValue::FunctionName() const { return CEString("equation"); }

// ---- the implicit equation ----

SymScalar ImplicitEquationRValue::DoEvaluation() {
    if (GeometryEvaluator* evaluator = GeometryEvaluator::m_evaluator) return evaluator->ImplicitEquation(m_operand[0]);
    return UnmeasuredValue();
}

// ---- the vector node ----

void CartesianVectorRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Text) PrintMeasurementCall(context, CEString("vector"), m_operand, 2);
    else BinaryRValue::PrintNode(context);
}

SymScalar CartesianVectorRValue::Derivative(SymScalar& x) {
    return SymScalar(new CartesianVectorRValue(m_operand[0]->Derivative(x), m_operand[1]->Derivative(x)));
}

std::unique_ptr<RValue> MomentRValue::CreateSameType(SymScalar const& points) const {
    return std::make_unique<MomentRValue>(points, m_kind);
}

std::unique_ptr<RValue> ParametricEquationsRValue::CreateSameType(SymScalar const& a) const {
    return std::make_unique<ParametricEquationsRValue>(a);
}

std::unique_ptr<RValue> CartesianVectorRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<CartesianVectorRValue>(a, b);
}

std::unique_ptr<RValue> ImplicitEquationRValue::CreateSameType(SymScalar const& a) const {
    return std::make_unique<ImplicitEquationRValue>(a);
}

// Each kind's copy over new operands, defined here rather than in the header, whose many
// includers would otherwise each instantiate it.
#define LUMBRA_MEASUREMENT_CREATE(Class, Base)                                              \
    std::unique_ptr<RValue> Class::CreateSameType(LUMBRA_MEASUREMENT_PARAMS_##Base) const { \
        return std::make_unique<Class>(LUMBRA_MEASUREMENT_ARGS_##Base);                     \
    }

LUMBRA_MEASUREMENT_CREATE(DistanceRValue, BinaryRValue)
LUMBRA_MEASUREMENT_CREATE(BinarySlopeRValue, BinaryRValue)
LUMBRA_MEASUREMENT_CREATE(BinaryDirectionRValue, BinaryRValue)
LUMBRA_MEASUREMENT_CREATE(BinaryAngleRValue, BinaryRValue)
LUMBRA_MEASUREMENT_CREATE(TernaryAngleRValue, TernaryRValue)
LUMBRA_MEASUREMENT_CREATE(UnarySlopeRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(UnaryDirectionRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(LengthRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(RadiusRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(AreaRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(PerimeterRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(AngularVelocityRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(AngularAccelerationRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(ReactionForceRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(ResultantAccelerationRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(CoordinatesRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(CoefficientsRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(CentroidRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(VelocityRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(AccelerationRValue, UnaryRValue)
LUMBRA_MEASUREMENT_CREATE(ForceOnPinRValue, BinaryRValue)

#undef LUMBRA_MEASUREMENT_CREATE
