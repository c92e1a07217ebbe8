// The function names of the expression language and the nodes of their calls.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymInterpolateFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "mathlayout/SWInterval.h"
#include "parser/MathParser.h"

namespace {

// The function codes of the name table.
enum FunctionCode : int32_t {
    fn_cos = 1,
    fn_sin = 2,
    fn_tan = 3,
    fn_arccos = 4,
    fn_arcsin = 5,
    fn_arctan = 6,
    fn_sqrt = 7,
    fn_cosh = 11,
    fn_sinh = 12,
    fn_tanh = 13,
    fn_arccosh = 14,
    fn_arcsinh = 15,
    fn_arctanh = 16,
    fn_abs = 17,
    fn_signum = 18,
    fn_exp = 19,
    fn_log = 20,
    fn_expand = 21,
    fn_gcd = 22,
    fn_simplify = 23,
    fn_diff = 24,
    fn_implicitize = 25,
    fn_solve = 26,
    fn_piecewise = 27,
    fn_integrate = 28,
    fn_sum = 29,
    fn_floor = 30,
    fn_ceil = 31,
    fn_taylor = 32,
    fn_interpolate = 33,
    fn_distance = 34,
    fn_slope = 35,
    fn_direction = 36,
    fn_angle = 37,
    fn_length = 38,
    fn_radius = 39,
    fn_area = 40,
    fn_perimeter = 41,
    fn_coordinates = 42,
    fn_coefficients = 43,
    fn_parametricequations = 44,
    fn_equation = 45,
    fn_vector = 46,
    fn_centroid = 47,
    // The codes of Ix, Iy and Ixy must stay consecutive and in this order, because
    // GenerateFunction subtracts fn_ix from them to get a moment_type. The other codes serve just
    // as switch labels, so gaps in the numbering do no harm.
    fn_ix = 48,
    fn_iy = 49,
    fn_ixy = 50,
    fn_velocity = 51,
    fn_angularvelocity = 52,
    fn_acceleration = 53,
    fn_angularacceleration = 54,
    fn_reactionforce = 55,
    fn_resultantacceleration = 56,
    fn_phase = 59,
    fn_pow = 60
};

// One spelling and its code. Several spellings may share a code, as log and ln do, and then give
// the same node.
struct NameEntry {
    wchar_t const* name;
    int32_t code;
};

// Known to every parser, whatever its flags. A name added here can no longer be a user function,
// and it needs a case in GenerateFunction, or its calls are refused.
constexpr NameEntry kBaseNames[] = {
    {L"cos", fn_cos},
    {L"sin", fn_sin},
    {L"tan", fn_tan},
    {L"arccos", fn_arccos},
    {L"arcsin", fn_arcsin},
    {L"arctan", fn_arctan},
    {L"sqrt", fn_sqrt},
    {L"cosh", fn_cosh},
    {L"sinh", fn_sinh},
    {L"tanh", fn_tanh},
    {L"arccosh", fn_arccosh},
    {L"arcsinh", fn_arcsinh},
    {L"arctanh", fn_arctanh},
    {L"abs", fn_abs},
    {L"signum", fn_signum},
    {L"exp", fn_exp},
    {L"log", fn_log},
    {L"ln", fn_log},
    {L"expand", fn_expand},
    {L"gcd", fn_gcd},
    {L"simplify", fn_simplify},
    {L"diff", fn_diff},
    {L"implicitize", fn_implicitize},
    {L"solve", fn_solve},
    {L"piecewise", fn_piecewise},
    {L"integrate", fn_integrate},
    {L"sum", fn_sum},
    {L"floor", fn_floor},
    {L"ceil", fn_ceil},
    {L"taylor", fn_taylor},
    {L"interpolate", fn_interpolate},
    {L"phase", fn_phase},
    // The cam laws' templates write their powers as pow(x, n).
    {L"pow", fn_pow},
};

// Without the geometry flag these names are unknown to the parser, so length(x) is then a user
// function or refused, depending on the user_functions flag. Most of the calls accept nothing but
// variables as arguments.
constexpr NameEntry kGeometryNames[] = {
    {L"distance", fn_distance},
    {L"slope", fn_slope},
    {L"gradient", fn_slope},
    {L"direction", fn_direction},
    {L"angle", fn_angle},
    {L"length", fn_length},
    {L"radius", fn_radius},
    {L"area", fn_area},
    {L"perimeter", fn_perimeter},
    {L"coordinates", fn_coordinates},
    {L"coefficients", fn_coefficients},
    {L"parametricequations", fn_parametricequations},
    {L"equation", fn_equation},
    {L"vector", fn_vector},
    {L"centroid", fn_centroid},
    {L"Ix", fn_ix},
    {L"Iy", fn_iy},
    {L"Ixy", fn_ixy},
};

// Each of these takes exactly one argument, which must be a variable.
constexpr NameEntry kMechanicsNames[] = {
    {L"velocity", fn_velocity},           {L"angularvelocity", fn_angularvelocity},
    {L"acceleration", fn_acceleration},   {L"angularacceleration", fn_angularacceleration},
    {L"reactionforce", fn_reactionforce}, {L"resultantacceleration", fn_resultantacceleration},
};

// The array size N is deduced from the argument, so a table can grow without a count to keep in
// step.
template <size_t N>
void AddNames(std::map<CEString, int32_t>& table, NameEntry const (&entries)[N]) {
    // emplace leaves an existing key alone: if two tables held the same name, the one added first
    // would win.
    for (NameEntry const& entry : entries) table.emplace(CEString(entry.name), entry.code);
}

// Two overloads, so that a freshly made node and the scalar returned by a function such as cos()
// are wrapped in the same way.
SymExpression Node(RValue* node) { return SymExpression(SymScalar(node)); }
SymExpression Node(SymScalar const& scalar) { return SymExpression(scalar); }

bool IsVariable(SymScalar const& x) { return x.type() == rv_variable; }

// The arguments of a call: the elements of the list the grammar passes (one
// value that is not a list counts as a list of one).
class Arguments {
public:
    // The type is tested before Length() is asked for, since a single value such as x has to count
    // as one argument. A list without elements gives Count() 0, and then args[1] is already the
    // integer 0.
    explicit Arguments(SymScalar const& value) : m_value(value) {
        m_is_list = value.type() == rv_list;
        m_count = m_is_list ? value->Length() : 1;
    }
    int Count() const { return m_count; }
    // Element k, counted from 1; the integer 0 beyond the end.
    SymScalar operator[](int k) const {
        // Lets a caller read an optional argument without testing the count: gcd(6) reaches its
        // node as 6 and 0. Where a missing argument must not pass as 0, the caller has to test
        // Count() itself. k must be at least 1, as there is no check at the lower end.
        if (k > m_count) return SymScalar(0);
        // Operands are counted from 0, arguments from 1, so args[1] is Element(0). The downcast
        // relies on m_is_list, which was set from the type of the same value.
        return m_is_list ? As<NaryRValue>(m_value.GetRValue())->Operands().Element(k - 1) : m_value;
    }
    // Every argument is a variable.
    bool AllVariables() const {
        // Also true when there are no arguments at all, so callers test the count along with it.
        for (int k = 1; k <= m_count; ++k) {
            if (!IsVariable((*this)[k])) return false;
        }
        return true;
    }
    // The whole list as one operand.
    SymScalar const& List() const { return m_value; }

private:
    // Held by value rather than by reference, so that an Arguments can be built from a temporary
    // scalar and used after it.
    SymScalar m_value;
    bool m_is_list = false;
    int m_count = 1;
};

// Builds the branches from arguments of the form {value, condition} or {value, otherwise}, in the
// order written. For piecewise({x, x > 0}, {-x, otherwise}) that is a PieceRValue of x and x > 0,
// then an OtherwiseRValue of -x. A malformed list refuses the whole call, not just its own branch.
SymExpression Piecewise(Arguments const& args) {
    if (args.Count() < 2) return SymExpression();
    SymScalarList branches;
    for (int k = 1; k <= args.Count(); ++k) {
        SymScalar branch = args[k];
        if (branch.type() != rv_list) continue;
        int const n = branch->Length();
        if (n < 1 || n > 2) return SymExpression();
        // Reuses the argument reader on the inner list, so that parts[1] is the value and parts[2]
        // the condition.
        Arguments parts(branch);
        SymScalar value = parts[1];
        // Catches a pair written the wrong way round, such as {x > 0, x}.
        if (value->IsCondition()) return SymExpression();
        if (n == 1) continue;
        SymScalar condition = parts[2];
        if (condition->IsCondition()) {
            branches.add(SymScalar(new PieceRValue(value, condition)));
        } else if (condition.AsString(15) == L"otherwise") {
            branches.add(SymScalar(new OtherwiseRValue(value)));
        } else {
            return SymExpression();
        }
    }
    return Node(new PiecewiseRValue(branches));
}

// interpolate({x1, y1, x2, y2, ...}, t): at least two points. Anything else
// is refused.
SymExpression Interpolate(Arguments const& args) {
    if (args.Count() != 2) return SymExpression();
    SymScalar data = args[1];
    // Must come before the downcast below, which is valid for a list only.
    if (data.type() != rv_list) return SymExpression();
    SymScalarList const& values = As<NaryRValue>(data.GetRValue())->Operands();
    // The values are x and y in turn: {0, 0, 1, 2} holds two points and passes, while five values
    // would leave an x without its y and are refused.
    if (values.Count() < 4 || values.Count() % 2 != 0) return SymExpression();
    SymFunction function(new SymInterpolateFunction(values));
    return Node(new InterpolationFunction(function, args[2]));
}

// Makes a call of a function that has no formula yet: a sketch over x from -6 to 6 and y from 0 to
// 5 stands in for its body until ProcessEqual puts in the right side of an equation. A new
// function object is made on every call, so two uses of f in one text get one each.
SymExpression UserFunction(CEString const& name, SymScalar const& argument) {
    SWInterval const x_range(SCReal(-6), SCReal(6));
    SWInterval const y_range(SCReal(0), SCReal(5));
    SymFunction sketch = SymGenericFunction::CreateSketch(name, 0, x_range, y_range);
    auto* function = new SymGenericFunction(SCName(name), sketch, false);
    FunctionProfile profile;
    // The profile repeats the ranges given to the sketch; change them together.
    profile.kind = 0;
    profile.x_range = x_range;
    profile.y_range = y_range;
    function->SetProfile(profile);
    return Node(new FunctionApplication(SymFunction(function), argument));
}

// The mechanics names are added inside the geometry test, so asking for mechanics alone gives the
// base table.
std::map<CEString, int32_t> NameTable(bool geometry, bool mechanics) {
    std::map<CEString, int32_t> table;
    AddNames(table, kBaseNames);
    if (geometry) {
        AddNames(table, kGeometryNames);
        if (mechanics) AddNames(table, kMechanicsNames);
    }
    return table;
}

} // namespace

// Looks in the full table whatever flags a given parser has: velocity counts as built in even
// though a parser without the mechanics names would treat it as unknown.
bool MathParser::IsBuiltInFunction(CEString const& name) {
    static std::map<CEString, int32_t> const kAll = NameTable(true, true);
    return kAll.count(name) != 0;
}

// The three tables are built once, when the first parser is made, and then shared. They are static
// and const, so m_names stays valid for the life of any parser and the destructor has nothing to
// release.
MathParser::MathParser(bool user_functions, bool geometry, bool mechanics) : m_user_functions(user_functions) {
    static std::map<CEString, int32_t> const kBase = NameTable(false, false);
    static std::map<CEString, int32_t> const kGeometry = NameTable(true, false);
    static std::map<CEString, int32_t> const kMechanics = NameTable(true, true);
    // Geometry is tested first, which matches NameTable: without it the mechanics flag has no
    // effect.
    m_names = !geometry ? &kBase : mechanics ? &kMechanics : &kGeometry;
}

// Looks the name up and builds its node in two stages. The first switch holds the functions that
// take general expressions; a code it doesn't list goes on to the second, where a call with the
// wrong number or kind of arguments breaks out to the empty expression at the end. A code found in
// neither switch is refused the same way.
SymExpression MathParser::GenerateFunction(CEString const& name, SymExpression const& arguments) {
    // Arguments that are not a scalar expression come back unchanged, before the name is even
    // looked up; AsScalar() below depends on this test.
    if (arguments.ExpressionType() != 1) return arguments;
    Arguments const args(arguments.GetObject()->AsScalar());
    int const count = args.Count();
    SymScalar const first = args[1];
    SymScalar const second = count >= 2 ? args[2] : SymScalar(0);

    auto const found = m_names->find(name);
    // An unknown name is refused unless the parser allows user functions, and then it becomes a
    // call on the first argument.
    if (found == m_names->end()) {
        if (!m_user_functions) return SymExpression();
        return UserFunction(name, first);
    }

    switch (found->second) {
    case fn_cos: return Node(cos(first));
    case fn_sin: return Node(sin(first));
    case fn_tan: return Node(tan(first));
    case fn_arccos: return Node(acos(first));
    case fn_arcsin: return Node(asin(first));
    // The count chooses the function: arctan(x) is atan, arctan(a, b) is atan2 with the arguments
    // in the order written.
    case fn_arctan: return Node(count == 1 ? atan(first) : atan2(first, second));
    case fn_sqrt: return Node(sqrt(first));
    case fn_cosh: return Node(cosh(first));
    case fn_sinh: return Node(sinh(first));
    case fn_tanh: return Node(tanh(first));
    case fn_arccosh: return Node(acosh(first));
    case fn_arcsinh: return Node(asinh(first));
    case fn_arctanh: return Node(atanh(first));
    case fn_abs: return Node(fabs(first));
    case fn_signum: return Node(signum(first));
    case fn_exp: return Node(exp(first));
    case fn_log: return Node(log(first));
    case fn_floor: return Node(floor(first));
    case fn_ceil: return Node(ceil(first));
    case fn_expand: return Node(new ExpandRValue(first));
    case fn_gcd: return Node(new GCDRValue(args[1], args[2]));
    case fn_simplify: return Node(new SimplifyRValue(first));
    case fn_diff: return Node(new DerivativeRValue(first, second));
    case fn_implicitize: {
        // The curve as its two coordinates and the parameter, or as the list of its
        // coordinates and the parameter; nothing else has an implicit equation.
        if (count == 3) return Node(new ImplicitizeRValue(args[1], args[2], args[3]));
        // Opens the first argument as a list of its own: implicitize({cos(t), sin(t)}, t) gives
        // the same node as implicitize(cos(t), sin(t), t). A list of three coordinates is refused.
        Arguments const curve(first);
        if (count == 2 && first.type() == rv_list && curve.Count() == 2)
            return Node(new ImplicitizeRValue(curve[1], curve[2], second));
        return SymExpression();
    }
    case fn_solve: {
        SymScalar solve(new SolveRValue(args[1], args[2]));
        solve->SetRealValue(SCReal(1));
        return Node(solve);
    }
    case fn_piecewise: return Piecewise(args);
    case fn_integrate:
        if (count == 2 || count == 3) return Node(new IndefiniteIntegralRValue(args[1], args[2]));
        // Four arguments make the other kind of node, an IntegralRValue, with the arguments passed
        // on in the order written.
        if (count == 4) return Node(new IntegralRValue(args[1], args[2], args[3], args[4]));
        return SymExpression();
    case fn_sum: {
        if (count != 3) return SymExpression();
        // The middle argument is taken apart into its two sides: sum(k^2, k = 1, 5) passes on k^2,
        // k, 1 and 5.
        SymScalar range = args[2];
        return Node(new UnevaluatedSumRValue(args[1], range->First(), range->Second(), args[3]));
    }
    // Refused whatever the arguments. As the name is in the table, it can't become a user function
    // either.
    case fn_taylor: return SymExpression();
    case fn_interpolate: return Interpolate(args);
    case fn_pow:
        // Without this test pow(x) would take the 0 that stands for a missing second argument as
        // its exponent.
        if (count != 2) return SymExpression();
        return Node(pow(first, second));
    case fn_phase: {
        // Brings an angle into the range from 0 up to, but not including, 2 pi. For 7 the floor is
        // 1 and the result about 0.717; for -1 the floor is -1 and the result about 5.283.
        // Rounding down, not towards zero, is what makes negative angles come out positive.
        SymScalar const two_pi = SymPi() * SymScalar(2);
        return Node(first - two_pi * floor(first / two_pi));
    }
    default: break;
    }

    // The measurements: operands that name objects of the model.
    bool const variables = args.AllVariables();
    // Here break means refusal, as no case returns an empty expression itself. distance(A, 3) ends
    // that way, because 3 is no variable.
    switch (found->second) {
    case fn_distance:
        if (count == 2 && variables) return Node(new DistanceRValue(first, second));
        break;
    case fn_slope:
        // The count picks between two node types: one variable gives the unary slope, two the
        // binary one. Direction and angle choose in the same manner.
        if (count == 1 && variables) return Node(new UnarySlopeRValue(first));
        if (count == 2 && variables) return Node(new BinarySlopeRValue(first, second));
        break;
    case fn_direction:
        if (count == 1 && variables) return Node(new UnaryDirectionRValue(first));
        if (count == 2 && variables) return Node(new BinaryDirectionRValue(first, second));
        break;
    case fn_angle:
        if (count == 2 && variables) return Node(new BinaryAngleRValue(first, second));
        if (count == 3 && variables) return Node(new TernaryAngleRValue(first, second, args[3]));
        break;
    case fn_length:
        if (count == 1 && variables) return Node(new LengthRValue(first));
        break;
    case fn_radius:
        if (count == 1 && variables) return Node(new RadiusRValue(first));
        break;
    case fn_area:
        if (count == 1 && variables) return Node(new AreaRValue(first));
        // With three or more arguments the whole list becomes the single operand, and its elements
        // need not be variables. Two arguments fit neither form and are refused.
        if (count >= 3) return Node(new AreaRValue(args.List()));
        break;
    case fn_perimeter:
        if (count == 1 && variables) return Node(new PerimeterRValue(first));
        // Takes a list from two elements up, where area needs three.
        if (count >= 2) return Node(new PerimeterRValue(args.List()));
        break;
    case fn_coordinates:
        if (count == 1 && variables) return Node(new CoordinatesRValue(first));
        break;
    case fn_coefficients:
        if (count == 1 && variables) return Node(new CoefficientsRValue(first));
        break;
    case fn_parametricequations:
        if (count == 1 && variables) return Node(new ParametricEquationsRValue(first));
        break;
    case fn_equation:
        if (count == 1 && variables) return Node(new ImplicitEquationRValue(first));
        break;
    case fn_vector:
        // Unlike its neighbours this accepts any expressions, so vector(1, x + 2) is valid.
        if (count == 2) return Node(new CartesianVectorRValue(first, second));
        break;
    case fn_centroid:
        if (count >= 2) return Node(new CentroidRValue(args.List()));
        break;
    case fn_ix:
    case fn_iy:
    case fn_ixy:
        // Ix gives 48 - 48 = 0, Iy 1 and Ixy 2, so moment_type has to list its values in that
        // order.
        if (count >= 3) return Node(new MomentRValue(args.List(), static_cast<moment_type>(found->second - fn_ix)));
        break;
    case fn_velocity:
        if (count == 1 && variables) return Node(new VelocityRValue(first));
        break;
    case fn_angularvelocity:
        if (count == 1 && variables) return Node(new AngularVelocityRValue(first));
        break;
    case fn_acceleration:
        if (count == 1 && variables) return Node(new AccelerationRValue(first));
        break;
    case fn_angularacceleration:
        if (count == 1 && variables) return Node(new AngularAccelerationRValue(first));
        break;
    case fn_reactionforce:
        if (count == 1 && variables) return Node(new ReactionForceRValue(first));
        break;
    case fn_resultantacceleration:
        if (count == 1 && variables) return Node(new ResultantAccelerationRValue(first));
        break;
    default: break;
    }
    // The empty expression tells the caller that the call was refused; no error code is set here.
    return SymExpression();
}
