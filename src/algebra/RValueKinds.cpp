#include "algebra/RValueKinds.h"

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "base/CEString.h"

// ---- builders ----

SymScalar MakeSum(SymScalar const& a, SymScalar const& b) { return a + b; }
SymScalar MakeProduct(SymScalar const& a, SymScalar const& b) { return a * b; }
SymScalar MakePower(SymScalar const& base, SymScalar const& exponent) { return pow(base, exponent); }

// ---- members of kinds ----

namespace {
void WriteFlag(SCWriteFile& file, bool flag) { file.WriteInt(flag ? 1 : 0); }
// Only exactly 1 reads as true.
bool ReadFlag(SCReadFile& file) { return file.ReadInt() == 1; }
}  // namespace

void RVAssumption::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    file.WriteInt(m_code);
}

void RVAssumption::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_code = file.ReadInt();
}

int RVAssumption::CanonicalCompareNodes(RValue* other) {
    if (other->type() != rv_assumption) return RValue::CanonicalCompareNodes(other);
    int theirs = static_cast<RVAssumption*>(other)->m_code;
    if (m_code < theirs) return 2;
    if (m_code > theirs) return 1;
    return 0;
}

void RVExpressionWithAssumptions::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    m_assumptions.Write(file);
}

void RVExpressionWithAssumptions::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_assumptions.Read(file);
}

RValue* RVExpressionWithAssumptions::Clone() {
    CloneScope scope(false);
    SymScalar expression(CloneOperand(m_operand[0].GetRValue(), false), m_operand[0].RealValue());
    SymScalarList assumptions;
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next())
        assumptions.add(SymScalar(CloneOperand(assumption->GetRValue(), false), assumption->RealValue()));
    return new RVExpressionWithAssumptions(expression, assumptions);
}

void RVExpressionWithAssumptions::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    functional->ApplyRecursive(m_operand[0]);
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next())
        functional->ApplyRecursive(*assumption);
}

void RVScalarPlusCount::Print(PrintContext const& context) const {
    if (context.notation == Notation::Text)
        m_operand[0]->Print(context);
    else
        UnaryRValue::Print(context);
}

void RVScalarPlusCount::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    file.WriteInt(m_count);
}

void RVScalarPlusCount::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_count = file.ReadInt();
}

void MomentRValue::Write(SCWriteFile& file) {
    MeasurementRValue::Write(file);
    file.WriteInt(m_kind);
}

void MomentRValue::Read(SCReadFile& file) {
    MeasurementRValue::Read(file);
    m_kind = file.ReadInt();
}

RValue* MomentRValue::CreateSameType(SymScalar const& a) {
    auto* node = new MomentRValue(a, m_kind);
    node->m_measured[0] = m_measured[0];
    return node;
}

void EqualRValue::Write(SCWriteFile& file) {
    BinaryRValue::Write(file);
    WriteFlag(file, m_first_flag);
    WriteFlag(file, m_second_flag);
}

void EqualRValue::Read(SCReadFile& file) {
    BinaryRValue::Read(file);
    m_first_flag = ReadFlag(file);
    m_second_flag = ReadFlag(file);
}

void InequalityRValue::Write(SCWriteFile& file) {
    BinaryRValue::Write(file);
    file.WriteInt(m_relation);
}

void InequalityRValue::Read(SCReadFile& file) {
    BinaryRValue::Read(file);
    m_relation = file.ReadInt();
}

SCReal InequalityRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b) const {
    bool holds;
    switch (m_relation) {
    case 0: holds = a < b; break;
    case 1: holds = a <= b; break;
    case 2: holds = a >= b; break;
    case 3: holds = a > b; break;
    default: return SCReal(nt_indeterminate);
    }
    return SCReal(holds ? 1.0 : 0.0);
}

void IfZeroRValue::Write(SCWriteFile& file) {
    TernaryRValue::Write(file);
    WriteFlag(file, m_exact);
}

void IfZeroRValue::Read(SCReadFile& file) {
    TernaryRValue::Read(file);
    m_exact = ReadFlag(file);
}

SCReal IfZeroRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b, SCReal const& c) const {
    return fabs(a) < SCReal(1e-8) ? b : c;
}

// ---- content-MathML element names ----

CEString PiecewiseRValue::MathMLTag() const { return CEString("piecewise"); }
CEString RVAssumption::MathMLTag() const { return CEString("list"); }
CEString RVExpressionWithAssumptions::MathMLTag() const { return CEString("list"); }
CEString EqualRValue::MathMLTag() const { return CEString("eq"); }
CEString DerivativeRValue::MathMLTag() const { return CEString("diff"); }
CEString SolveRValue::MathMLTag() const { return CEString("Solve"); }
CEString IfZeroRValue::MathMLTag() const { return CEString("IfZero"); }

CEString InequalityRValue::MathMLTag() const {
    static char const* const names[] = {"lt", "leq", "geq", "gt"};
    return m_relation >= 0 && m_relation < 4 ? CEString(names[m_relation]) : CEString();
}

CEString ExpandRValue::MathMLTag() const { return CEString("expand"); }
CEString LogicalNotRValue::MathMLTag() const { return CEString("not"); }
CEString OtherwiseRValue::MathMLTag() const { return CEString("otherwise"); }
CEString IndefiniteIntegralRValue::MathMLTag() const { return CEString("int"); }
CEString LogicalAndRValue::MathMLTag() const { return CEString("and"); }
CEString LogicalOrRValue::MathMLTag() const { return CEString("or"); }
CEString PieceRValue::MathMLTag() const { return CEString("piece"); }
CEString ImplicitizeRValue::MathMLTag() const { return CEString("Implicitize"); }
CEString UnevaluatedSumRValue::MathMLTag() const { return CEString("sum"); }
CEString IntegralRValue::MathMLTag() const { return CEString("int"); }

// ---- factory ----

SCSequenceableObject* RValueFactory::CreateObjectOfType(int code) {
    switch (code) {
    case rv_integer: return new RVInteger(0);
    case rv_rational: return new RVRational();
    case rv_real: return new RVReal();
    case rv_pi: return new RVPi();
    case rv_infinity: return new RVInfiniteNumber(1);
    case rv_minus_infinity: return new RVInfiniteNumber(-1);
    case rv_indeterminate: return new RVIndeterminate();
    case rv_variable: return new RVVariable();
    case rv_intermediate_variable: return new RVIntermediateVariable();
    case rv_degree_to_radian: return new DegreeToRadianRValue();
    case rv_sum: return new SumRValue();
    case rv_product: return new ProductRValue();
    case rv_list: return new ListRValue();
    case rv_ode_list: return new ODEListRValue();
    case rv_difference: return new DifferenceRValue();
    case rv_power: return new PowerRValue();
    case rv_divide: return new DivideRValue();
    case rv_binary_sum: return new BinarySumRValue();
    case rv_binary_product: return new BinaryProductRValue();
    case rv_equal: return new EqualRValue();
    case rv_inequality: return new InequalityRValue();
    case rv_evaluate_at: return new EvaluateAtRValue();
    case rv_derivative: return new DerivativeRValue();
    case rv_delayed_derivative: return new DelayedEvaluationDerivativeRValue();
    case rv_uminus: return new UMinusRValue();
    case rv_log: return new LogRValue();
    case rv_exp: return new ExpRValue();
    case rv_sin: return new SinRValue();
    case rv_cos: return new CosRValue();
    case rv_tan: return new TanRValue();
    case rv_sinh: return new SinhRValue();
    case rv_cosh: return new CoshRValue();
    case rv_tanh: return new TanhRValue();
    case rv_asin: return new ASinRValue();
    case rv_acos: return new ACosRValue();
    case rv_atan: return new ATanRValue();
    case rv_asinh: return new ASinhRValue();
    case rv_acosh: return new ACoshRValue();
    case rv_atanh: return new ATanhRValue();
    case rv_fabs: return new FabsRValue();
    case rv_signum: return new SignumRValue();
    case rv_sqrt: return new SqrtRValue();
    case rv_atan2: return new ATan2RValue();
    case rv_inert: return new InertRValue();
    case rv_error: return new RVError(0);
    case rv_assumption: return new RVAssumption();
    case rv_expression_with_assumptions: return new RVExpressionWithAssumptions();
    case rv_expand: return new ExpandRValue();
    case rv_simplify: return new SimplifyRValue();
    case rv_gcd: return new GCDRValue();
    case rv_string_dimension_variable: return new RVStringDimensionVariable();
    case rv_scalar_plus_count: return new RVScalarPlusCount();
    case rv_either_or: return new EitherOrRValue();
    case rv_implicitize: return new ImplicitizeRValue();
    case rv_if_zero: return new IfZeroRValue();
    case rv_function_application: return new FunctionApplication();
    case rv_function_definition: return new FunctionDefinition();
    case rv_interpolation_function: return new InterpolationFunction();
    case rv_solve: return new SolveRValue();
    case rv_unevaluated_sum: return new UnevaluatedSumRValue();
    case rv_integral: return new IntegralRValue();
    case rv_indefinite_integral: return new IndefiniteIntegralRValue();
    case rv_logical_and: return new LogicalAndRValue();
    case rv_logical_or: return new LogicalOrRValue();
    case rv_logical_not: return new LogicalNotRValue();
    case rv_otherwise: return new OtherwiseRValue();
    case rv_piecewise: return new PiecewiseRValue();
    case rv_piece: return new PieceRValue();
    case rv_floor: return new FloorRValue();
    case rv_ceil: return new CeilRValue();
    case rv_distance: return new DistanceRValue();
    case rv_binary_slope: return new BinarySlopeRValue();
    case rv_binary_direction: return new BinaryDirectionRValue();
    case rv_binary_angle: return new BinaryAngleRValue();
    case rv_ternary_angle: return new TernaryAngleRValue();
    case rv_unary_slope: return new UnarySlopeRValue();
    case rv_unary_direction: return new UnaryDirectionRValue();
    case rv_length: return new LengthRValue();
    case rv_radius: return new RadiusRValue();
    case rv_area: return new AreaRValue();
    case rv_perimeter: return new PerimeterRValue();
    case rv_coordinates: return new CoordinatesRValue();
    case rv_coefficients: return new CoefficientsRValue();
    case rv_parametric_equations: return new ParametricEquationsRValue();
    case rv_implicit_equation: return new ImplicitEquationRValue();
    case rv_cartesian_vector: return new CartesianVectorRValue();
    case rv_moment: return new MomentRValue();
    case rv_centroid: return new CentroidRValue();
    case rv_velocity: return new VelocityRValue();
    case rv_angular_velocity: return new AngularVelocityRValue();
    case rv_acceleration: return new AccelerationRValue();
    case rv_angular_acceleration: return new AngularAccelerationRValue();
    case rv_reaction_force: return new ReactionForceRValue();
    case rv_resultant_acceleration: return new ResultantAccelerationRValue();
    case rv_force_on_pin: return new ForceOnPinRValue();
    default: return nullptr;
    }
}
