// The nodes that measure the figure, with a fake geometric evaluator: cached
// values asked at creation and refresh, symbolic values by DoEvaluation,
// texts, derivatives, unit conversions, the stream form and the answers
// without an evaluator.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "../algebra/ArithmeticTestSupport.h"
#include "algebra/GeometryEvaluator.h"
#include "algebra/GeometryRValue.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/simplify.h"
#include "geometry/coregeom.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"

using namespace arithtest;

namespace {

// Builds a table key from the operands' plain text, so a call is matched by what it names and not
// by node identity. A and B under "Distance" give Distance(A,B); a list operand brings its own
// braces, as in Area({A,B,C}).
std::string Key(char const* operation, std::initializer_list<SymScalar const*> operands) {
    std::string key = std::string(operation) + "(";
    bool first = true;
    for (SymScalar const* operand : operands) {
        if (!first) key += ",";
        key += Text(*operand);
        first = false;
    }
    return key + ")";
}

// Makes a new error node on each call, so tests look at its type and not at its pointer.
SymScalar Error() { return SymScalar(new RVError()); }

// Answers from tables keyed by the call's text, for example "Distance(A,B)"
// or "MomentReal({A,B,C},2)"; a call without an entry cannot measure. Every
// call is counted. Points are named in a set: the force on a pin and the
// implicit equation refuse them as the engine does.
class FakeEvaluator : public GeometryEvaluator {
public:
    // Closed forms for the symbolic calls; a key that is absent answers with an error node.
    std::map<std::string, SymScalar> symbolic;
    // Cached-value answers. What an absent key gives depends on the call: indeterminate for the
    // geometric measurements, 0 for motion and force.
    std::map<std::string, SCReal> numeric;
    std::map<std::string, std::pair<SymScalar, SymScalar>> vectors;
    std::map<std::string, s_vector> real_vectors;
    // Plain texts of the operands that count as points. ForceOnPin works only for a pin in this
    // set, ImplicitEquation only for a designation outside it.
    std::set<std::string> points;
    // Goes up on hits, misses and refusals alike, so a count of 0 shows that no measurement was
    // asked for at all.
    int calls = 0;

    // Returns the stored scalar itself, which lets the tests check by pointer that a node hands on
    // the evaluator's answer unchanged.
    SymScalar Scalar(char const* op, std::initializer_list<SymScalar const*> operands) {
        ++calls;
        auto found = symbolic.find(Key(op, operands));
        return found == symbolic.end() ? Error() : found->second;
    }
    // The caller passes the value for an absent key, because the kinds of measurement differ in
    // what they answer when they cannot measure.
    SCReal Real(char const* op, std::initializer_list<SymScalar const*> operands, SCReal missing) {
        ++calls;
        auto found = numeric.find(Key(op, operands));
        return found == numeric.end() ? missing : found->second;
    }
    // An absent key still gives a vector, but one with an error node in each component. This is
    // why a failed vector measurement evaluates to a vector of errors and not to a single error.
    SymVector Vector(char const* op, std::initializer_list<SymScalar const*> operands) {
        ++calls;
        auto found = vectors.find(Key(op, operands));
        if (found == vectors.end()) return SymVector(Error(), Error(), false);
        return SymVector(found->second.first, found->second.second, false);
    }
    // The missing value fills both components, so a failed call gives (indeterminate,
    // indeterminate) or (0, 0), depending on the caller.
    s_vector RealVector(char const* op, std::initializer_list<SymScalar const*> operands, SCReal missing) {
        ++calls;
        auto found = real_vectors.find(Key(op, operands));
        return found == real_vectors.end() ? s_vector(missing, missing) : found->second;
    }

    static constexpr SCReal kNone = SCReal(nt_indeterminate);

    SymScalar Distance(SymScalar a, SymScalar b) override { return Scalar("Distance", {&a, &b}); }
    // The one-operand and two-operand forms share an operation name; the operand list in the key
    // keeps them apart, Slope(A) against Slope(A,B).
    SymScalar Slope(SymScalar a) override { return Scalar("Slope", {&a}); }
    SymScalar Slope(SymScalar a, SymScalar b) override { return Scalar("Slope", {&a, &b}); }
    SymScalar Direction(SymScalar a) override { return Scalar("Direction", {&a}); }
    SymScalar Direction(SymScalar a, SymScalar b) override { return Scalar("Direction", {&a, &b}); }
    SymScalar Angle(SymScalar a, SymScalar b) override { return Scalar("Angle", {&a, &b}); }
    SymScalar Angle(SymScalar a, SymScalar b, SymScalar c) override { return Scalar("Angle", {&a, &b, &c}); }
    SymScalar Length(SymScalar a) override { return Scalar("Length", {&a}); }
    SymScalar Radius(SymScalar a) override { return Scalar("Radius", {&a}); }
    SymScalar Area(SymScalar a) override { return Scalar("Area", {&a}); }
    SymScalar Perimeter(SymScalar a) override { return Scalar("Perimeter", {&a}); }
    // The kind becomes an integer operand so that it is part of the key: moment_ixy over A, B, C
    // is looked up as Moment({A,B,C},2).
    SymScalar Moment(SymScalar a, moment_type kind) override {
        SymScalar k(static_cast<int>(kind));
        return Scalar("Moment", {&a, &k});
    }
    SymScalar AngularVelocity(SymScalar a) override { return Scalar("AngularVelocity", {&a}); }
    SymScalar AngularAcceleration(SymScalar a) override { return Scalar("AngularAcceleration", {&a}); }
    SymScalar ReactionForce(SymScalar a) override { return Scalar("ReactionForce", {&a}); }
    SymScalar ResultantAcceleration(SymScalar a) override { return Scalar("ResultantAcceleration", {&a}); }

    SCReal DistanceReal(SymScalar a, SymScalar b) override { return Real("DistanceReal", {&a, &b}, kNone); }
    SCReal SlopeReal(SymScalar a) override { return Real("SlopeReal", {&a}, kNone); }
    SCReal SlopeReal(SymScalar a, SymScalar b) override { return Real("SlopeReal", {&a, &b}, kNone); }
    SCReal DirectionReal(SymScalar a) override { return Real("DirectionReal", {&a}, kNone); }
    SCReal DirectionReal(SymScalar a, SymScalar b) override { return Real("DirectionReal", {&a, &b}, kNone); }
    SCReal AngleReal(SymScalar a, SymScalar b) override { return Real("AngleReal", {&a, &b}, kNone); }
    SCReal AngleReal(SymScalar a, SymScalar b, SymScalar c) override { return Real("AngleReal", {&a, &b, &c}, kNone); }
    SCReal LengthReal(SymScalar a) override { return Real("LengthReal", {&a}, kNone); }
    SCReal RadiusReal(SymScalar a) override { return Real("RadiusReal", {&a}, kNone); }
    SCReal AreaReal(SymScalar a) override { return Real("AreaReal", {&a}, kNone); }
    SCReal PerimeterReal(SymScalar a) override { return Real("PerimeterReal", {&a}, kNone); }
    SCReal MomentReal(SymScalar a, moment_type kind) override {
        SymScalar k(static_cast<int>(kind));
        return Real("MomentReal", {&a, &k}, kNone);
    }
    // From here on the motion and force values answer 0 for an absent key, unlike the geometric
    // ones above, which answer indeterminate.
    SCReal AngularVelocityReal(SymScalar a) override { return Real("AngularVelocityReal", {&a}, 0); }
    SCReal AngularAccelerationReal(SymScalar a) override { return Real("AngularAccelerationReal", {&a}, 0); }
    SCReal ReactionForceReal(SymScalar a) override { return Real("ReactionForceReal", {&a}, 0); }
    SCReal ResultantAccelerationReal(SymScalar a) override { return Real("ResultantAccelerationReal", {&a}, 0); }

    SymVector Coordinates(SymScalar a) override { return Vector("Coordinates", {&a}); }
    SymVector Coefficients(SymScalar a) override { return Vector("Coefficients", {&a}); }
    SymVector Centroid(SymScalar a) override { return Vector("Centroid", {&a}); }
    SymVector ParametricEquations(SymScalar a) override { return Vector("ParametricEquations", {&a}); }
    SymVector Velocity(SymScalar a) override { return Vector("Velocity", {&a}); }
    SymVector Acceleration(SymScalar a) override { return Vector("Acceleration", {&a}); }
    // A pin that is not a point is refused before the table is consulted, even if an entry exists.
    // Vector is not reached on that path, so the call is counted here.
    SymVector ForceOnPin(SymScalar pin, SymScalar body) override {
        if (!points.count(Text(pin))) {
            ++calls;
            return SymVector(Error(), Error(), false);
        }
        return Vector("ForceOnPin", {&pin, &body});
    }

    s_vector CoordinatesReal(SymScalar a) override { return RealVector("CoordinatesReal", {&a}, kNone); }
    s_vector CoefficientsReal(SymScalar a) override { return RealVector("CoefficientsReal", {&a}, kNone); }
    s_vector CentroidReal(SymScalar a) override { return RealVector("CentroidReal", {&a}, kNone); }
    s_vector VelocityReal(SymScalar a) override { return RealVector("VelocityReal", {&a}, 0); }
    s_vector AccelerationReal(SymScalar a) override { return RealVector("AccelerationReal", {&a}, 0); }
    // Same refusal as in the symbolic form, but the answer is (0, 0), the value a missing force
    // has in the numeric calls.
    s_vector ForceOnPinReal(SymScalar pin, SymScalar body) override {
        if (!points.count(Text(pin))) {
            ++calls;
            return s_vector(0, 0);
        }
        return RealVector("ForceOnPinReal", {&pin, &body}, 0);
    }

    // The opposite condition to the pin: a point has no curve equation, so names in the set are
    // refused and others go to the table.
    SymScalar ImplicitEquation(SymScalar designation) override {
        if (points.count(Text(designation))) {
            ++calls;
            return Error();
        }
        return Scalar("ImplicitEquation", {&designation});
    }
    void EvaluateSymbolic(bool) override {}
};

// Installs an evaluator for the scope of a test.
class Installed {
public:
    // Remembers what was installed before, so scopes can nest. The evaluator is not owned and has
    // to outlive this object; the tests declare it first, so it is destroyed last.
    explicit Installed(GeometryEvaluator* evaluator) : m_previous(GeometryEvaluator::m_evaluator) {
        GeometryEvaluator::m_evaluator = evaluator;
    }
    ~Installed() { GeometryEvaluator::m_evaluator = m_previous; }
    // A copy would put the previous evaluator back a second time, possibly while another one is in
    // use.
    Installed(Installed const&) = delete;
    Installed& operator=(Installed const&) = delete;

private:
    GeometryEvaluator* m_previous;
};

// The measurements take their geometric operands as plain variables, so a point or a line is just
// its name here.
SymScalar Name(char const* name) { return Var(name); }

// The operand of the measurements over a polygon. Its text is {A,B,C}, which is how it appears in
// the keys.
SymScalar Points() { return SymScalar(new ListRValue(ListOf({Name("A"), Name("B"), Name("C")}))); }

// One row per scalar kind: how to make it, the call its numeric value comes
// from, the kind code and its plain text.
struct ScalarKind {
    char const* name;
    // Builds a new node. Making the node is what asks the evaluator for the cached value, so a
    // test fills the table before calling this.
    std::function<SymScalar()> make;
    // Key in the numeric table; symbolic_call is the matching key in the symbolic one.
    char const* real_call;
    char const* symbolic_call;
    int code;
    char const* text;
    // True for angles and directions, whose values change when units are converted; slopes and
    // angular velocities are not among them.
    bool angular;
};

// The moment rows share one kind code and differ in the operand that selects the moment. Kind 7
// lies outside the three named ones: it is still passed on to the evaluator as 7, but its text
// falls back to the general word moment.
std::vector<ScalarKind> ScalarKinds() {
    auto A = [] { return Name("A"); };
    auto B = [] { return Name("B"); };
    auto C = [] { return Name("C"); };
    return {
        {"distance", [&] { return SymScalar(new DistanceRValue(A(), B())); }, "DistanceReal(A,B)", "Distance(A,B)", 73,
         "distance(A,B)", false},
        {"binary slope", [&] { return SymScalar(new BinarySlopeRValue(A(), B())); }, "SlopeReal(A,B)", "Slope(A,B)", 74,
         "slope(A,B)", false},
        {"binary direction", [&] { return SymScalar(new BinaryDirectionRValue(A(), B())); }, "DirectionReal(A,B)",
         "Direction(A,B)", 75, "direction(A,B)", true},
        {"binary angle", [&] { return SymScalar(new BinaryAngleRValue(A(), B())); }, "AngleReal(A,B)", "Angle(A,B)", 76,
         "angle(A,B)", true},
        {"ternary angle", [&] { return SymScalar(new TernaryAngleRValue(A(), B(), C())); }, "AngleReal(A,B,C)",
         "Angle(A,B,C)", 77, "angle(A,B,C)", true},
        {"unary slope", [&] { return SymScalar(new UnarySlopeRValue(A())); }, "SlopeReal(A)", "Slope(A)", 78,
         "slope(A)", false},
        {"unary direction", [&] { return SymScalar(new UnaryDirectionRValue(A())); }, "DirectionReal(A)",
         "Direction(A)", 79, "direction(A)", true},
        {"length", [&] { return SymScalar(new LengthRValue(A())); }, "LengthReal(A)", "Length(A)", 80, "length(A)",
         false},
        {"radius", [&] { return SymScalar(new RadiusRValue(A())); }, "RadiusReal(A)", "Radius(A)", 81, "radius(A)",
         false},
        {"area", [] { return SymScalar(new AreaRValue(Points())); }, "AreaReal({A,B,C})", "Area({A,B,C})", 82,
         "area({A,B,C})", false},
        {"perimeter", [] { return SymScalar(new PerimeterRValue(Points())); }, "PerimeterReal({A,B,C})",
         "Perimeter({A,B,C})", 83, "perimeter({A,B,C})", false},
        {"Ix", [] { return SymScalar(new MomentRValue(Points(), moment_ix)); }, "MomentReal({A,B,C},0)",
         "Moment({A,B,C},0)", 89, "Ix({A,B,C})", false},
        {"Iy", [] { return SymScalar(new MomentRValue(Points(), moment_iy)); }, "MomentReal({A,B,C},1)",
         "Moment({A,B,C},1)", 89, "Iy({A,B,C})", false},
        {"Ixy", [] { return SymScalar(new MomentRValue(Points(), moment_ixy)); }, "MomentReal({A,B,C},2)",
         "Moment({A,B,C},2)", 89, "Ixy({A,B,C})", false},
        {"moment of another kind", [] { return SymScalar(new MomentRValue(Points(), static_cast<moment_type>(7))); },
         "MomentReal({A,B,C},7)", "Moment({A,B,C},7)", 89, "moment({A,B,C})", false},
        {"angular velocity", [&] { return SymScalar(new AngularVelocityRValue(A())); }, "AngularVelocityReal(A)",
         "AngularVelocity(A)", 92, "angularvelocity(A)", false},
        {"angular acceleration", [&] { return SymScalar(new AngularAccelerationRValue(A())); },
         "AngularAccelerationReal(A)", "AngularAcceleration(A)", 94, "angularacceleration(A)", false},
        {"reaction force", [&] { return SymScalar(new ReactionForceRValue(A())); }, "ReactionForceReal(A)",
         "ReactionForce(A)", 95, "reactionforce(A)", false},
        {"resultant acceleration", [&] { return SymScalar(new ResultantAccelerationRValue(A())); },
         "ResultantAccelerationReal(A)", "ResultantAcceleration(A)", 96, "resultantacceleration(A)", false},
    };
}

// Like ScalarKind, but its keys lead to the two vector tables.
struct VectorKind {
    char const* name;
    std::function<SymScalar()> make;
    char const* real_call;
    char const* symbolic_call;
    int code;
};

// The force on a pin is answered only if the fake lists P among its points, so tests that expect a
// value insert P before making the nodes.
std::vector<VectorKind> VectorKinds() {
    return {
        {"coordinates", [] { return SymScalar(new CoordinatesRValue(Name("P"))); }, "CoordinatesReal(P)",
         "Coordinates(P)", 84},
        {"coefficients", [] { return SymScalar(new CoefficientsRValue(Name("P"))); }, "CoefficientsReal(P)",
         "Coefficients(P)", 85},
        {"centroid", [] { return SymScalar(new CentroidRValue(Points())); }, "CentroidReal({A,B,C})",
         "Centroid({A,B,C})", 90},
        {"velocity", [] { return SymScalar(new VelocityRValue(Name("P"))); }, "VelocityReal(P)", "Velocity(P)", 91},
        {"acceleration", [] { return SymScalar(new AccelerationRValue(Name("P"))); }, "AccelerationReal(P)",
         "Acceleration(P)", 93},
        {"force on a pin", [] { return SymScalar(new ForceOnPinRValue(Name("P"), Name("B"))); }, "ForceOnPinReal(P,B)",
         "ForceOnPin(P,B)", 97},
    };
}

} // namespace

TEST(MeasurementNodes, WithoutAnEvaluatorTheValueIsZeroAndTheSymbolicValueAnError) {
    // The rest of the test depends on this. It also fails if an earlier test in the same process
    // left its evaluator installed.
    ASSERT_EQ(GeometryEvaluator::m_evaluator, nullptr);
    for (ScalarKind const& kind : ScalarKinds()) {
        SymScalar node = kind.make();
        EXPECT_EQ(node.type(), kind.code) << kind.name;
        // With no evaluator the value is 0 for each kind, not indeterminate, and the refresh
        // further down must not change that.
        EXPECT_EQ(node.RealValue().AsDouble(), 0.0) << kind.name;
        EXPECT_TRUE(node->HaveEvaluationTransform()) << kind.name;
        EXPECT_EQ(node->DoEvaluation().type(), rv_error) << kind.name;
        node->RefreshRealValue();
        EXPECT_EQ(node->AsSCReal().AsDouble(), 0.0) << kind.name;
    }
    for (VectorKind const& kind : VectorKinds()) {
        SymScalar node = kind.make();
        EXPECT_TRUE(node->IsVector()) << kind.name;
        // Starts from (5, 5) so that the zeros below must have been written by the call.
        s_vector value(SCReal(5), SCReal(5));
        node->MakeRealVector(value);
        EXPECT_EQ(value.x.AsDouble(), 0.0) << kind.name;
        EXPECT_EQ(value.y.AsDouble(), 0.0) << kind.name;
        // The symbolic counterpart behaves differently: with nobody to ask, MakeVector leaves the
        // caller's vector as it was, so 8 and 9 survive.
        SymVector vector(Int(8), Int(9), false);
        node->MakeVector(vector);
        EXPECT_TRUE(SameTree(vector.x(), Int(8)) && SameTree(vector.y(), Int(9))) << kind.name << ": changed";
        EXPECT_EQ(node->DoEvaluation().type(), rv_error) << kind.name;
    }
    // These two are absent from the tables above, because their cached value is indeterminate and
    // not a measurement.
    EXPECT_EQ(SymScalar(new ImplicitEquationRValue(Name("K")))->DoEvaluation().type(), rv_error);
    EXPECT_EQ(SymScalar(new ParametricEquationsRValue(Name("K")))->DoEvaluation().type(), rv_error);
}

TEST(MeasurementNodes, ScalarKindsTakeTheirValuesFromTheEvaluator) {
    FakeEvaluator fake;
    Installed installed(&fake);
    double value = 1.5;
    for (ScalarKind const& kind : ScalarKinds()) {
        // The first derivative 0.25 is given along with the value, so a node that stored only a
        // plain number would fail below.
        fake.numeric[kind.real_call] = SCReal(value, 0.25, -0.5);
        SymScalar closed_form = Var("closed") * Int(2);
        fake.symbolic[kind.symbolic_call] = closed_form;

        // Made only after both table entries exist, because the cached value is fetched at this
        // point.
        SymScalar node = kind.make();
        SCReal cached = node->AsSCReal();
        EXPECT_EQ(cached.AsDouble(), value) << kind.name;
        EXPECT_EQ(cached.FirstDerivative().Value(), 0.25) << kind.name << ": derivatives travel with the value";
        EXPECT_EQ(Text(node), kind.text) << kind.name;
        // Ordinary evaluation keeps the node; the evaluation transform
        // replaces it by the evaluator's answer.
        EXPECT_EQ(node->EvaluateNode().GetRValue(), node.GetRValue()) << kind.name;
        // The same node comes back, not an evaluated copy: closed * 2 is left exactly as the
        // evaluator gave it.
        EXPECT_EQ(node->DoEvaluation().GetRValue(), closed_form.GetRValue()) << kind.name;

        // A refresh asks again; so does a clone.
        fake.numeric[kind.real_call] = SCReal(value + 10);
        // The table already says value + 10, yet the node still shows the old number; only
        // RefreshRealValue replaces the cache.
        EXPECT_EQ(node->AsSCReal().AsDouble(), value) << kind.name << ": the cache holds until refreshed";
        node->RefreshRealValue();
        EXPECT_EQ(node->AsSCReal().AsDouble(), value + 10) << kind.name;
        fake.numeric[kind.real_call] = SCReal(value + 20);
        // The original still holds value + 10 at this point, so value + 20 can only come from the
        // clone asking for itself.
        EXPECT_EQ(node->Clone()->AsSCReal().AsDouble(), value + 20) << kind.name;

        // What the evaluator cannot measure passes through.
        fake.numeric.erase(kind.real_call);
        // With both entries gone, the refresh meets a call without an answer and DoEvaluation
        // passes on the evaluator's error node.
        fake.symbolic.erase(kind.symbolic_call);
        node->RefreshRealValue();
        EXPECT_EQ(node->DoEvaluation().type(), rv_error) << kind.name;
        // Gives each kind its own number (1.5, 2.5, 3.5 and so on), so a node that read another
        // kind's answer would be noticed.
        value += 1;
    }
}

TEST(MeasurementNodes, NumericEvaluationReadsTheCachedValue) {
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.numeric["DistanceReal(A,B)"] = SCReal(3.25);
    SymScalar x = Var("x", 1.0);
    SymScalar expression = Int(2) * SymScalar(new DistanceRValue(Name("A"), Name("B"))) + x;
    // 2 * 3.25 + 1 = 7.5. With x at -4 the same expression gives 6.5 - 4 = 2.5, the distance
    // staying at 3.25.
    EXPECT_EQ(expression.RealValue().AsDouble(), 7.5);
    // Another value for an unrelated variable does not reach into the model.
    EXPECT_EQ(expression.EvaluateAtReal(x, SCReal(-4.0)).AsDouble(), 2.5);
    // A is an operand of the distance, but it names a point: giving it the value 100 neither
    // changes the cached distance nor asks for a new one.
    EXPECT_EQ(expression.EvaluateAtReal(Name("A"), SCReal(100.0)).AsDouble(), 7.5);

    // Angular velocity and angular acceleration of one line are two kinds.
    fake.numeric["AngularVelocityReal(L)"] = SCReal(0.5);
    // Both nodes have the same operand L, so only their kinds keep the two answers 0.5 and -2
    // apart.
    fake.numeric["AngularAccelerationReal(L)"] = SCReal(-2.0);
    SymScalar velocity(new AngularVelocityRValue(Name("L")));
    SymScalar acceleration(new AngularAccelerationRValue(Name("L")));
    EXPECT_EQ(velocity.type(), 92);
    EXPECT_EQ(acceleration.type(), 94);
    EXPECT_EQ(velocity.RealValue().AsDouble(), 0.5);
    EXPECT_EQ(acceleration.RealValue().AsDouble(), -2.0);
    EXPECT_NE(velocity.Compare(acceleration, CanonicalComparison()), 0);
}

// Values whose nodes are shared at every level, as a figure's closed forms are: each level
// holds the one below twice, so the trees double with each level while the graphs grow by a
// few nodes. Writing their measurements in closed form meets each node a bounded number of
// times (a canceller counts the walk's cancellation points), replaces every measurement, in
// the definition of an intermediate variable too, and leaves a value without one as it is.
TEST(MeasurementNodes, WritingInClosedFormWalksSharedNodesOnce) {
    // Answers no to the first m_allowed polls and yes from then on, which turns the length of a
    // walk into something a test can limit.
    class CancelAfter : public AlgebraCancel {
    public:
        explicit CancelAfter(int allowed) : m_allowed(allowed) {}
        bool ShouldCancel() override { return m_allowed-- <= 0; }

    private:
        int m_allowed;
    };
    // Removes the canceller on any way out of the test, including a failed ASSERT or an exception;
    // otherwise it would go on cancelling in later tests. On the normal path Destroy has then
    // already run once.
    struct Uninstall {
        ~Uninstall() { AlgebraCancel::Destroy(); }
    } uninstall;
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.numeric["DistanceReal(A,B)"] = SCReal(3.0);
    SymScalar const x = Var("x", 0.5);
    SymScalar const measured(new DistanceRValue(Name("A"), Name("B")));
    // An intermediate variable whose definition, distance(A,B) + x, holds the measurement. The
    // walk has to go into definitions to find it.
    SymScalar const v(new RVIntermediateVariable(Var("v"), Sum({measured, x}), 0));
    int const levels = 48;
    // Three chains of equal shape: the first has the measurement at its bottom, the second reaches
    // it only through v's definition, and the third has none.
    SymScalar with = measured, through = x, without = x;
    for (int i = 0; i < levels; ++i) {
        // Each level is s + s*x with the same s used twice. After 48 levels the tree has 2^48
        // copies of the lowest node, far too many to visit one by one, while the graph has only a
        // few new nodes per level.
        with = Sum({with, Prod({with, x})});
        through = Sum({through, Prod({through, v})});
        without = Sum({without, Prod({without, x})});
    }
    SymScalarList values;
    values.add(with);
    values.add(through);
    SymScalarList none;
    none.add(without);
    EXPECT_TRUE(HoldMeasurements({&values}));
    EXPECT_FALSE(HoldMeasurements({&none}));

    int written = 0;
    // Receives the measurement node itself, checked by pointer, and what it returns takes that
    // node's place.
    MeasurementWriter const writer = [&](SymScalar const& measurement) {
        ++written;
        EXPECT_EQ(measurement.GetRValue(), measured.GetRValue());
        return Var("d", 3.0);
    };
    // Allows 100 polls per level, 4800 in all. A walk that visited shared nodes once per use would
    // run out long before its end.
    AlgebraCancel::Register(new CancelAfter(100 * levels));
    SymScalar const before = without;
    // With no measurement inside, the call reports false, keeps the same root node and does not
    // reach the writer.
    EXPECT_FALSE(WriteMeasurementsInClosedForm(without, writer));
    EXPECT_EQ(without.GetRValue(), before.GetRValue());
    EXPECT_EQ(written, 0);
    // The lists are rewritten in place. One call takes both, and the list without a measurement
    // must not turn the answer to false. Running out of polls would have to show up as an
    // exception here.
    ASSERT_NO_THROW(EXPECT_TRUE(WriteMeasurementsInClosedForm({&values, &none}, writer)));
    // Removed before the checks that follow, so that their walks do not draw on what is left of
    // the limit.
    AlgebraCancel::Destroy();
    EXPECT_GT(written, 0);
    EXPECT_FALSE(HoldMeasurements({&values}));
    EXPECT_FALSE(HoldMeasurements({&none}));
    // The lowest level of the first value is the closed form, and the variable's definition
    // reads it.
    SymScalar lowest = *values.Item(0);
    while (lowest.type() == rv_sum) lowest = lowest->First();
    EXPECT_EQ(Text(lowest), "d");
    // v was not replaced: the same variable node now has the definition d + x, so other values
    // that hold v see the closed form too.
    EXPECT_EQ(Text(As<RVIntermediateVariable>(v.GetRValue())->Definition()), Text(Sum({Var("d"), x})));
}

TEST(MeasurementNodes, TheParserMakesMeasurementsThatAskTheEvaluator) {
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.numeric["DistanceReal(A,B)"] = SCReal(4.0);
    fake.numeric["MomentReal({A,B,C},2)"] = SCReal(-1.0);
    MathParser parser(true, true, true);
    // The moment is written with three separate points, but the evaluator is asked with the list
    // {A,B,C} and kind 2, so the parser has to gather the points.
    SymExpression parsed = parser.Parse(CEString("2*distance(A,B) + Ixy(A,B,C)"), false);
    ASSERT_EQ(parser.ErrorCode(), 0);
    SymScalar scalar = parsed.GetObject()->AsScalar();
    // Asks for the values again before the sum is read: 2 * 4 + (-1) = 7.
    scalar.RefreshRealValue();
    EXPECT_EQ(scalar.RealValue().AsDouble(), 7.0);
}

TEST(MeasurementNodes, DerivativesStayUnevaluated) {
    SymScalar t = Var("t");
    // Scalar, vector and equation nodes together, since all must behave alike. No evaluator is
    // needed because no values are read.
    std::vector<SymScalar> nodes = {SymScalar(new TernaryAngleRValue(Name("A"), Name("B"), Name("C"))),
                                    SymScalar(new LengthRValue(Name("L"))),
                                    SymScalar(new CoordinatesRValue(Name("P"))),
                                    SymScalar(new ForceOnPinRValue(Name("P"), Name("B"))),
                                    SymScalar(new ParametricEquationsRValue(Name("K"))),
                                    SymScalar(new ImplicitEquationRValue(Name("K"))),
                                    SymScalar(new ImplicitizeRValue(Var("x"), Var("y"), t))};
    for (SymScalar& node : nodes) {
        // The result is a derivative node and not 0, even for length(L), whose operands do not
        // mention t: the figure behind L may still depend on it. The node and t are held by
        // pointer, not copied.
        SymScalar derivative = node->Derivative(t);
        ASSERT_EQ(derivative.type(), rv_derivative) << Shape(node);
        EXPECT_EQ(derivative->First().GetRValue(), node.GetRValue()) << Shape(node);
        EXPECT_EQ(derivative->Second().GetRValue(), t.GetRValue()) << Shape(node);
    }
}

TEST(MeasurementNodes, OnlyAnglesAndDirectionsConvertUnits) {
    FakeEvaluator fake;
    Installed installed(&fake);
    for (ScalarKind const& kind : ScalarKinds()) {
        fake.numeric[kind.real_call] = SCReal(0.5);
        SymScalar node = kind.make();
        // For an angular kind 0.5 becomes 0.5 * 180 / pi, about 28.65, in this direction and 0.5 *
        // pi / 180, about 0.0087, in the other. The factor wraps the measurement, which itself
        // stays in place.
        SymScalar degrees = node->DegreeTrigToRadianTrig();
        SymScalar radians = node->RadianTrigToDegreeTrig();
        if (!kind.angular) {
            // Pointer equality: a kind without angular units comes back as the same node, not as a
            // product with 1.
            EXPECT_EQ(degrees.GetRValue(), node.GetRValue()) << kind.name;
            EXPECT_EQ(radians.GetRValue(), node.GetRValue()) << kind.name;
            continue;
        }
        EXPECT_NEAR(degrees.RealValue().AsDouble(), 0.5 * 180 / std::numbers::pi, 1e-12) << kind.name;
        EXPECT_NEAR(radians.RealValue().AsDouble(), 0.5 * std::numbers::pi / 180, 1e-12) << kind.name;
        EXPECT_TRUE(SameTree(degrees, RadiansToDegrees(node))) << kind.name << ": " << Shape(degrees);
        EXPECT_TRUE(SameTree(radians, DegreesToRadians(node))) << kind.name << ": " << Shape(radians);
    }
}

TEST(MeasurementNodes, ReadingBackKeepsTheCachedValuesAndNeverAsksTheEvaluator) {
    FakeEvaluator fake;
    std::vector<SymScalar> written;
    {
        // The evaluator is installed only while the nodes are made; when this block ends they have
        // nothing but their cached values.
        Installed installed(&fake);
        double value = 0.75;
        for (ScalarKind const& kind : ScalarKinds()) {
            // Uses a second derivative of 2 as well, which expect_same compares, so dropping the
            // derivatives would be noticed.
            fake.numeric[kind.real_call] = SCReal(value, 1.0, 2.0);
            written.push_back(kind.make());
            value += 1;
        }
        for (VectorKind const& kind : VectorKinds()) {
            // Needed for the force on a pin, which would otherwise be refused and cached as (0,
            // 0). Repeating it is harmless in a set.
            fake.points.insert("P");
            fake.real_vectors[kind.real_call] = s_vector(SCReal(value), SCReal(-value));
            written.push_back(kind.make());
            value += 1;
        }
    }
    auto expect_same = [](SymScalar const& read, SymScalar const& original, char const* when) {
        // Stops only this comparison when the types differ, because the casts and operand reads
        // below rely on equal types; the loop goes on with the next node.
        ASSERT_EQ(read.type(), original.type()) << when;
        EXPECT_TRUE(SameTree(read, original)) << when << ": " << Shape(read);
        SCReal a = read->AsSCReal();
        SCReal b = original->AsSCReal();
        EXPECT_EQ(a.AsDouble(), b.AsDouble()) << when << " " << Shape(read);
        EXPECT_EQ(a.SecondDerivative().Value(), b.SecondDerivative().Value()) << when << " " << Shape(read);
        // The scalar reading of a measured vector covers only x, so y has to be compared through
        // the vector.
        if (original->IsVector()) {
            s_vector u, v;
            read->MakeRealVector(u);
            original->MakeRealVector(v);
            EXPECT_EQ(u.y.AsDouble(), v.y.AsDouble()) << when << " " << Shape(read);
        }
        // Compared separately so that the moments, which share one type code, cannot be exchanged
        // for each other; this includes kind 7.
        if (original.type() == rv_moment) {
            EXPECT_EQ(As<MomentRValue>(read.GetRValue())->Kind(), As<MomentRValue>(original.GetRValue())->Kind());
        }
        // Two operands of the same sort could be swapped or lost, so each is checked by name.
        if (original.type() == rv_force_on_pin) {
            EXPECT_EQ(Text(read->First()), "P");
            EXPECT_EQ(Text(read->Second()), "B");
        }
    };
    // Without an evaluator, and with one whose answers have changed.
    for (SymScalar const& node : written) {
        // The copy shares its node with the original until DeepOwnContents gives it contents of
        // its own; comparing before that step would prove nothing.
        SymScalar copy = node;
        copy.DeepOwnContents();
        expect_same(copy, node, "without an evaluator");
    }
    // Its tables are empty, so a node that asked it would lose its value and also raise the count
    // checked at the end.
    FakeEvaluator other;
    Installed installed(&other);
    for (SymScalar const& node : written) {
        SymScalar copy = node;
        copy.DeepOwnContents();
        expect_same(copy, node, "with an evaluator");
    }
    EXPECT_EQ(other.calls, 0);
}

TEST(VectorMeasurementNodes, TheCachedVectorAndTheSymbolicVectorComeFromTheEvaluator) {
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.points.insert("P");
    for (VectorKind const& kind : VectorKinds()) {
        SymScalar x = Var("vx");
        SymScalar y = Var("vy") * Int(3);
        // Both answers are stored before the node is made; the numeric one is fetched at that
        // point, the symbolic one when MakeVector or DoEvaluation asks.
        fake.real_vectors[kind.real_call] = s_vector(SCReal(2.5), SCReal(-4.0));
        fake.vectors[kind.symbolic_call] = {x, y};
        SymScalar node = kind.make();
        EXPECT_EQ(node.type(), kind.code) << kind.name;
        EXPECT_TRUE(node->IsVector()) << kind.name;
        // Used as a scalar it is the x component.
        EXPECT_EQ(node.RealValue().AsDouble(), 2.5) << kind.name;
        s_vector value;
        node->MakeRealVector(value);
        EXPECT_EQ(value.y.AsDouble(), -4.0) << kind.name;
        // Starts from zeros that share no node with x or y, so the pointer checks below show that
        // both components were taken over as they are.
        SymVector vector(Int(0), Int(0), false);
        node->MakeVector(vector);
        EXPECT_EQ(vector.x().GetRValue(), x.GetRValue()) << kind.name;
        EXPECT_EQ(vector.y().GetRValue(), y.GetRValue()) << kind.name;
        ASSERT_TRUE(node->HaveEvaluationTransform()) << kind.name;
        SymScalar evaluated = node->DoEvaluation();
        // The evaluator's vector is wrapped in a cartesian vector node that holds the same two
        // component nodes.
        ASSERT_EQ(evaluated.type(), rv_cartesian_vector) << kind.name;
        EXPECT_EQ(evaluated->First().GetRValue(), x.GetRValue()) << kind.name;
        EXPECT_EQ(evaluated->Second().GetRValue(), y.GetRValue()) << kind.name;
    }
    // Velocity and acceleration of one point are never like terms.
    SymScalar both = Sum({SymScalar(new VelocityRValue(Name("P"))), SymScalar(new AccelerationRValue(Name("P")))});
    // The loop left both with the same cached vector (2.5, -4) and the same operand P, so only the
    // difference in kind keeps the sum at two terms.
    EXPECT_EQ(Eval(both)->Length(), 2) << Shape(Eval(both));
}

TEST(VectorMeasurementNodes, ForceOnPin) {
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.points.insert("P");
    fake.real_vectors["ForceOnPinReal(P,B)"] = s_vector(SCReal(1.5), SCReal(-0.5));
    fake.vectors["ForceOnPin(P,B)"] = {Var("fx"), Var("fy")};

    SymScalar pin(new ForceOnPinRValue(Name("P"), Name("B")));
    EXPECT_EQ(pin.type(), 97);
    // This kind has no plain text of its own: the text is empty, while its evaluated form below
    // does print.
    EXPECT_EQ(Text(pin), "");
    EXPECT_EQ(pin.RealValue().AsDouble(), 1.5);
    SymScalar evaluated = pin->DoEvaluation();
    EXPECT_EQ(Text(evaluated), "vector(fx,fy)");

    // On a line the evaluator cannot measure: (0, 0) and two error nodes.
    SymScalar line(new ForceOnPinRValue(Name("L"), Name("B")));
    s_vector value(SCReal(7), SCReal(7));
    line->MakeRealVector(value);
    EXPECT_EQ(value.x.AsDouble(), 0.0);
    EXPECT_EQ(value.y.AsDouble(), 0.0);
    // With an evaluator installed, the failure is a vector of two error nodes. With none
    // installed, the node evaluates to a single error instead.
    SymScalar errors = line->DoEvaluation();
    ASSERT_EQ(errors.type(), rv_cartesian_vector);
    EXPECT_EQ(errors->First().type(), rv_error);
    EXPECT_EQ(errors->Second().type(), rv_error);
}

TEST(VectorMeasurementNodes, ParametricEquationsAreMeasuredOnlyAsAVector) {
    FakeEvaluator fake;
    Installed installed(&fake);
    fake.vectors["ParametricEquations(K)"] = {Var("cx"), Var("cy")};
    SymScalar node(new ParametricEquationsRValue(Name("K")));
    // Unlike the measured vectors above, making this node asks for nothing, since it has no
    // numeric value to cache.
    EXPECT_EQ(fake.calls, 0);
    EXPECT_EQ(node.type(), 86);
    EXPECT_EQ(Text(node), "parametricequations(K)");
    EXPECT_FALSE(node->HaveEvaluationTransform());
    // Neither the scalar nor the vector reading has a number, and indeterminate keeps that apart
    // from a measured 0.
    EXPECT_TRUE(node.RealValue().IsIndeterminate());
    s_vector value;
    node->MakeRealVector(value);
    EXPECT_TRUE(value.x.IsIndeterminate() && value.y.IsIndeterminate());
    SymVector vector(Int(0), Int(0), false);
    // This is the call that reaches the evaluator, and it gives the closed forms for both
    // components.
    node->MakeVector(vector);
    EXPECT_EQ(Text(vector.x()), "cx");
    EXPECT_EQ(Text(vector.y()), "cy");
    // The simplifier's evaluation pass leaves it in place; asked directly,
    // it evaluates to the vector.
    DoEvaluationMorpher evaluation;
    // The pass goes by HaveEvaluationTransform, which is false for this node and true for the
    // coordinates checked next.
    EXPECT_FALSE(evaluation.IsApplicable(node));
    EXPECT_TRUE(evaluation.IsApplicable(SymScalar(new CoordinatesRValue(Name("P")))));
    EXPECT_EQ(Text(node->DoEvaluation()), "vector(cx,cy)");
}

TEST(CartesianVectorNode, ComponentsTextsAndDerivative) {
    SymScalar three = Int(3);
    SymScalar four = Int(4);
    SymScalar vector(new CartesianVectorRValue(three, four));
    EXPECT_EQ(vector.type(), 88);
    EXPECT_TRUE(vector->IsVector());
    EXPECT_FALSE(vector->HaveEvaluationTransform());
    s_vector value;
    vector->MakeRealVector(value);
    EXPECT_EQ(value.x.AsDouble(), 3.0);
    EXPECT_EQ(value.y.AsDouble(), 4.0);
    // A plain vector has no scalar value, whereas a measured vector read as a scalar gives its x
    // component.
    EXPECT_TRUE(vector->AsSCReal().IsIndeterminate());

    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar named(new CartesianVectorRValue(x, y));
    EXPECT_EQ(Text(named), "vector(x,y)");
    MathDisplayStyle style;
    // On screen the vector is written (x,y); the word vector belongs only to the plain text form.
    EXPECT_EQ(Utf8(named->AsMUIObject(style)->AsString()), "(x,y)");
    SymVector made(Int(0), Int(0), false);
    named->MakeVector(made);
    EXPECT_EQ(made.x().GetRValue(), x.GetRValue());
    EXPECT_EQ(made.y().GetRValue(), y.GetRValue());

    SymScalar t = Var("t", 2.0);
    // t is 2, so the derivative of t^2, which is 2 t, must have the value 4 at the end of the
    // test.
    SymScalar square = Pow(t, Int(2));
    SymScalar moving(new CartesianVectorRValue(square, three));
    SymScalar derivative = moving->Derivative(t);
    ASSERT_EQ(derivative.type(), rv_cartesian_vector);
    // The derivative is taken component by component. Both sides are evaluated first, so the
    // comparison does not depend on how far either one was simplified.
    EXPECT_TRUE(SameTree(Eval(derivative->First()), Eval(square->Derivative(t)))) << Shape(derivative);
    EXPECT_TRUE(SameTree(Eval(derivative->Second()), Eval(three->Derivative(t)))) << Shape(derivative);
    EXPECT_EQ(Eval(derivative->First()).RealValue().AsDouble(), 4.0);
}

TEST(ImplicitEquationNode, TheEvaluatorGivesTheCurvesEquation) {
    SymScalar circle(new ImplicitEquationRValue(Name("K")));
    EXPECT_EQ(circle.type(), 87);
    EXPECT_EQ(Text(circle), "equation(K)");
    EXPECT_TRUE(circle.RealValue().IsIndeterminate());
    // Ordinary evaluation leaves the node alone; only the evaluation pass on the next line
    // replaces it, and without an evaluator it finds an error.
    EXPECT_EQ(circle->EvaluateNode().GetRValue(), circle.GetRValue());
    EXPECT_EQ(circle.DoEvaluations().GetObject()->AsScalar().type(), rv_error) << "without an evaluator";

    FakeEvaluator fake;
    Installed installed(&fake);
    fake.points.insert("P");
    SymScalar equation(new EqualRValue(Pow(Var("x"), Int(2)) + Pow(Var("y"), Int(2)), Int(1)));
    fake.symbolic["ImplicitEquation(K)"] = equation;
    // The node sits inside a product here, so the pass has to find it among the operands and put
    // the equation there. Comparing with equation * 1 avoids assuming how that product is
    // simplified.
    SymScalar replaced = (circle * Int(1)).DoEvaluations().GetObject()->AsScalar();
    EXPECT_EQ(Text(replaced), Text(equation * Int(1)));
    // P is listed as a point, so the evaluator refuses it, and the node hands on the error.
    EXPECT_EQ(SymScalar(new ImplicitEquationRValue(Name("P")))->DoEvaluation().type(), rv_error);
}
