/*
 * Checks the expression handle, which is empty or holds one scalar, vector or point, reported as
 * kinds 0, 1, 2 and 5. Copying a handle makes a new object, but the scalar nodes beneath stay
 * shared, so several tests ask whether an operation changes those nodes or leaves other holders
 * alone. The stream tests write an expression to bytes and read it back, both whole and cut short
 * or damaged. The later tests cover numeric forms, simplification, assumptions and substitution,
 * with two small classes that force a failure and a pending operation. Results are compared by
 * printed text, by tree shape or by cached value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../algebra/RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymExpression.h"
#include "algebra/simplify.h"
#include "base/SCFile.h"
#include "symgeometry/SymCoregeom.h"

using namespace rvtest;

namespace {

std::string Text(SymExpression const& e) { return Utf8(e.AsString(15)); }

// A vector answers AsScalar with zero and does not fail, so a result from here means something
// only once the kind is known to be scalar.
SymScalar ScalarOf(SymExpression const& e) { return e.GetObject()->AsScalar(); }

// The bytes are copied out because the local reference to the buffer ends with this function.
std::vector<unsigned char> Bytes(SymExpression& e) {
    PRefCountObject buffer = e.Serialize();
    auto* object = As<SCBufObject>(buffer.GetObject());
    return std::vector<unsigned char>(object->m_data, object->m_data + object->m_size);
}

// This read is given no size, so it suits only complete blobs such as the one Bytes has just made.
SymExpression RoundTrip(SymExpression& e) {
    std::vector<unsigned char> bytes = Bytes(e);
    SymExpression back;
    back.FromSerialization(bytes.data());
    return back;
}

// The numbers are 0 for cartesian, 1 for unit and 2 for polar. Points work here too, since a point
// is also a vector.
int RepresentationOf(SymExpression const& e) { return As<SymVector>(e.GetObject())->representation()->type(); }

TEST(SymExpressionHandle, EmptyExpressionsCopyAssignAndPrintAsEmpty) {
    SymExpression empty;
    SymExpression copy(empty);
    SymExpression assigned(SymScalar(3));
    assigned = empty;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(assigned.ExpressionType(), 0);
    EXPECT_EQ(Text(assigned), "");

    SymExpression x(Var("x", 1.0));
    x.DeleteObject();
    EXPECT_TRUE(x.IsEmpty());
    // The second call finds nothing held and must leave the expression empty.
    x.DeleteObject();
    EXPECT_TRUE(x.IsEmpty());
}

TEST(SymExpressionHandle, CopiesOwnTheirObjectButShareTheScalarTree) {
    SymScalar x = Var("x", 2.0);
    SymExpression a(x + Int(1));
    SymExpression b(a);
    // The two handles hold different objects, yet both objects refer to the same node of the tree.
    EXPECT_NE(a.GetObject(), b.GetObject());
    EXPECT_EQ(ScalarOf(a).GetRValue(), ScalarOf(b).GetRValue());

    // Assignment to itself keeps an equal object.
    SymExpression& same = a;
    // An assignment that freed the held object before copying from it would read a dead object
    // here.
    a = same;
    EXPECT_EQ(Text(a), Text(b));

    // A point stays a point through a vector-typed constructor.
    SymPoint p(Int(1), Int(2));
    // The static type is now vector while the object is still a point. Copying by static type
    // would give kind 2; kind 5 shows that the real type is kept.
    SymVector const& as_vector = p;
    SymExpression held(as_vector);
    EXPECT_EQ(held.ExpressionType(), 5);
    // Moving hands the object over, so the source is expected to be empty and is read again on
    // purpose.
    SymExpression moved(std::move(held));
    EXPECT_EQ(moved.ExpressionType(), 5);
    EXPECT_TRUE(held.IsEmpty());
}

// Arithmetic combines scalars only; any other pairing copies the first operand.
TEST(SymExpressionArithmetic, MixedKindsGiveACopyOfTheFirstOperand) {
    SymExpression two(Int(2));
    SymExpression three(Int(3));
    SymExpression v(SymVector(Int(1), Int(2), false));
    SymExpression p(SymPoint(Int(5), Int(6)));

    struct Case {
        char const* name;
        SymExpression result;
        int kind;
        std::string text;
    };
    // Where both operands are scalars, the expected text comes from the same operation on plain
    // scalars, so the handle must agree with them whatever form they print. The mixed rows have
    // literal texts: negating the vector (1,2) gives (1,2) again, not (-1,-2).
    Case cases[] = {
        {"sum", two + three, 1, Utf8((Int(2) + Int(3)).AsString(15))},
        {"difference", two - three, 1, Utf8((Int(2) - Int(3)).AsString(15))},
        {"product", two * three, 1, Utf8((Int(2) * Int(3)).AsString(15))},
        {"quotient", two / three, 1, Utf8((Int(2) / Int(3)).AsString(15))},
        {"power", pow(two, three), 1, Utf8(pow(Int(2), Int(3)).AsString(15))},
        {"negation", -two, 1, Utf8((-Int(2)).AsString(15))},
        {"scalar plus vector", two + v, 1, "2"},
        {"vector plus scalar", v + two, 2, "(1,2)"},
        {"point to a power", pow(p, two), 5, "(5,6)"},
        {"negated vector", -v, 2, "(1,2)"},
        {"vector of a vector", CreateVector(v, two), 2, "(1,2)"},
        {"vector of a scalar and a point", CreateVector(two, p), 1, "2"},
        {"vector of two scalars", CreateVector(two, three), 2, "(2,3)"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.result.ExpressionType(), c.kind) << c.name;
        EXPECT_EQ(Text(c.result), c.text) << c.name;
    }
    EXPECT_EQ(RepresentationOf(CreateVector(two, three)), 0);
    // The operands are left alone.
    EXPECT_EQ(Text(two), "2");
    EXPECT_EQ(Text(v), "(1,2)");
}

TEST(SymExpressionLists, AppendingChangesTheSharedListNode) {
    SymExpression a(Var("a", 1.0));
    SymExpression list = a.MakeList();
    ASSERT_EQ(ScalarOf(list).type(), rv_list);
    // The copy has its own object but shares the list node, which makes a change in place visible
    // through it.
    SymExpression sharer(list);

    // The list starts with a alone and gains 7 in place, so the list, its sharer and the returned
    // handle all show length 2.
    SymExpression result = list.AppendToList(SymExpression(Int(7)));
    for (SymExpression const* e : {&list, &sharer, &result}) {
        ASSERT_EQ(ScalarOf(*e).type(), rv_list);
        EXPECT_EQ(ScalarOf(*e)->Length(), 2);
    }

    // Vectors are neither appended nor made into lists; a plain scalar is
    // not a list.
    list.AppendToList(SymExpression(SymVector(Int(1), Int(2), false)));
    EXPECT_EQ(ScalarOf(list)->Length(), 2);
    SymExpression v(SymVector(Int(1), Int(2), false));
    EXPECT_EQ(v.MakeList().ExpressionType(), 2);
    SymExpression plain(Int(4));
    // Appending to a scalar that is no list returns that scalar, and the operand keeps its node
    // type as well.
    SymExpression unchanged = plain.AppendToList(SymExpression(Int(5)));
    EXPECT_EQ(Text(unchanged), "4");
    EXPECT_EQ(ScalarOf(plain).type(), ScalarOf(SymExpression(Int(4))).type());

    // A list never becomes an element of itself, directly or inside an item.
    list.AppendToList(list);
    // The sum contains the list as an operand. Accepting it would close a cycle, and a walk down
    // the tree would never end.
    list.AppendToList(list + SymExpression(Int(1)));
    EXPECT_EQ(ScalarOf(list)->Length(), 2);
    SymExpression other = SymExpression(Int(8)).MakeList();
    // This list does not contain the target, so it is accepted and the length goes from 2 to 3.
    list.AppendToList(other);
    EXPECT_EQ(ScalarOf(list)->Length(), 3);

    // A list is a scalar to the operators: nothing is done element by element.
    SymExpression sum = list + SymExpression(Int(1));
    EXPECT_EQ(sum.ExpressionType(), 1);
    // The two entries are the operands, the list and 1. Adding 1 to each element would have given
    // a list of three. The next check allows the list on either side of the sum.
    EXPECT_EQ(ScalarOf(sum)->Length(), 2);
    EXPECT_TRUE(ScalarOf(sum)->First().type() == rv_list || ScalarOf(sum)->Second().type() == rv_list);
}

TEST(SymExpressionStream, BlobHeaderAndSharedSubexpressionsSurviveTheRoundTrip) {
    SymScalar x = Var("x", 2.0);
    SymScalar shared = sin(x) + Int(1);
    // (shared - y) - shared, built without any normalisation.
    SymScalar tree(new DifferenceRValue(SymScalar(new DifferenceRValue(shared, Var("y", 3.0))), shared));
    SymExpression e(tree);
    std::vector<unsigned char> bytes = Bytes(e);

    // The blob opens with its total length in 8 bytes, and the kind is a 4-byte integer at offset
    // 12. Copying with memcpy avoids reading through a misaligned pointer.
    uint64_t total;
    std::memcpy(&total, bytes.data(), 8);
    EXPECT_EQ(total, bytes.size());
    int32_t kind;
    std::memcpy(&kind, bytes.data() + 12, 4);
    EXPECT_EQ(kind, 1);

    SymExpression back;
    back.FromSerialization(bytes.data());
    ASSERT_EQ(back.ExpressionType(), 1);
    SymScalar read = ScalarOf(back);
    EXPECT_TRUE(SameTree(read, tree));
    // Equal shape is not enough: the tree read back must consist of new nodes, not the ones that
    // were written.
    EXPECT_NE(read.GetRValue(), tree.GetRValue());
    EXPECT_EQ(read.RealValue().AsDouble(), tree.RealValue().AsDouble());

    // Both paths reach one node again.
    ASSERT_EQ(read.type(), rv_difference);
    // The first operand of the inner difference and the second operand of the outer one are the
    // shared subtree. Writing it out twice would give two equal but separate nodes.
    EXPECT_EQ(read->First()->First().GetRValue(), read->Second().GetRValue());

    // A second serialisation numbers the nodes afresh and gives the same bytes.
    EXPECT_EQ(Bytes(e), bytes);
}

TEST(SymExpressionStream, VectorsAndPointsKeepRepresentationAndKind) {
    SymScalar r = Var("r", 2.0);
    SymScalar t = Var("t", 0.5);
    struct Case {
        char const* name;
        SymExpression value;
        int kind;
        int representation;
    };
    // Kind and representation vary independently: a polar point must come back as kind 5 with
    // representation 2. The unit row uses 0.6 and 0.8, whose squares add up to 1.
    Case cases[] = {
        {"cartesian", SymExpression(SymVector(Var("a", 1.0), Int(3), false)), 2, 0},
        {"unit", SymExpression(SymVector(Var("c", 0.6), Var("s", 0.8), true)), 2, 1},
        {"polar", SymExpression(SymVector(new SymPolarVector(r, t))), 2, 2},
        {"point", SymExpression(SymPoint(Var("px", 1.0), Var("py", 2.0))), 5, 0},
        {"polar point", SymExpression(SymPoint(SymVector(new SymPolarVector(r, t)))), 5, 2},
    };
    for (Case& c : cases) {
        SymExpression back = RoundTrip(c.value);
        ASSERT_EQ(back.ExpressionType(), c.kind) << c.name;
        EXPECT_EQ(RepresentationOf(back), c.representation) << c.name;
        EXPECT_EQ(Text(back), Text(c.value)) << c.name;
    }
}

TEST(SymExpressionStream, EmptyReadsAsEmptyAndUnknownKindsAreRefused) {
    SymExpression empty;
    std::vector<unsigned char> bytes = Bytes(empty);
    // An empty expression is the header alone, ending with the 4-byte kind at offset 12.
    EXPECT_EQ(bytes.size(), 16u);
    // The target starts with a value, so the check below proves that reading an empty blob clears
    // it.
    SymExpression back(Int(9));
    back.FromSerialization(bytes.data());
    EXPECT_TRUE(back.IsEmpty());

    // No writer makes kind 3: the expression keeps its value.
    SymExpression e(Int(4));
    bytes = Bytes(e);
    int32_t unknown = 3;
    // Only the kind is overwritten; the length and the body still belong to a valid scalar.
    std::memcpy(bytes.data() + 12, &unknown, 4);
    back = SymExpression(Int(9));
    back.FromSerialization(bytes.data());
    EXPECT_EQ(Text(back), "9");
    // The bounded read reports the refusal by its result, and the target keeps its 9 as it did
    // after the unbounded read.
    EXPECT_FALSE(back.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size())));
    EXPECT_EQ(Text(back), "9");
}

TEST(SymExpressionStream, BoundedReadRefusesATruncatedBlob) {
    SymExpression e(SymVector(Var("a", 1.0) * Var("b", 2.0), Int(3), false));
    std::vector<unsigned char> bytes = Bytes(e);
    SymExpression target(Int(5));
    // The length stored in the header is now 6 more than the size passed in.
    EXPECT_FALSE(target.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size()) - 6));
    EXPECT_EQ(Text(target), "5");
    EXPECT_TRUE(target.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size())));
    EXPECT_EQ(Text(target), Text(e));

    // Every shorter prefix is refused, and damaged bytes never make an
    // expression that cannot be printed or freed.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SymExpression prefix(Int(5));
        EXPECT_FALSE(prefix.FromSerialization(bytes.data(), static_cast<int64_t>(n))) << n;
        EXPECT_EQ(Text(prefix), "5") << n;
    }
    // Damage starts at the kind, so the stored length stays right and the read cannot be refused
    // for its size alone.
    for (size_t i = 12; i < bytes.size(); ++i) {
        std::vector<unsigned char> damaged = bytes;
        // The mask is nonzero, so the byte always changes. In the low byte of the kind, 2 becomes
        // 0x58, or 88, which is no known kind.
        damaged[i] ^= 0x5A;
        SymExpression read;
        // Refusing is a valid outcome. Some changes still give a readable expression, such as a
        // different number, and those go on to the checks below.
        if (!read.FromSerialization(damaged.data(), static_cast<int64_t>(damaged.size()))) continue;
        int kind = read.ExpressionType();
        EXPECT_TRUE(kind == 0 || kind == 1 || kind == 2 || kind == 5) << i;
        // An empty expression prints as empty text, so only the other kinds must print something.
        // Printing walks the whole tree, and the tree is freed at the end of each pass.
        if (kind != 0) {
            EXPECT_FALSE(read.AsString(15).empty()) << i;
        }
    }
}

TEST(SymExpressionObjects, NumericAndEvaluatedForms) {
    SymScalar x = Var("x", 2.0);
    SymScalar e = x * x + Int(1);
    // The numeric form is taken from the cached values: 2 * 2 + 1 = 5, held as a plain number
    // without x.
    SymExpression numeric = e.RealExpression();
    ASSERT_EQ(numeric.ExpressionType(), 1);
    EXPECT_EQ(ScalarOf(numeric).RealValue().AsDouble(), 5.0);
    EXPECT_TRUE(ScalarOf(numeric)->IsNumeric());

    // DoEvaluationsNumeric refreshes the cached values first.
    x.SetRealValue(SCReal(3.0));
    SymExpression refreshed = e.DoEvaluationsNumeric();
    EXPECT_EQ(ScalarOf(refreshed).RealValue().AsDouble(), 10.0);

    SymExpression evaluated = (Int(2) + Int(3)).EvaluateAsExpression();
    EXPECT_EQ(Text(evaluated), "5");

    // Other kinds answer the base defaults.
    SymVector v(Int(1), Int(2), false);
    // The calls go through the base type. A vector asked for its scalar gives zero, and a scalar
    // asked for its vector gives (0,0).
    EXPECT_TRUE(static_cast<SymExpressionObject&>(v).AsScalar().IsZero());
    SymVector zero = static_cast<SymExpressionObject const&>(Int(4)).AsVector();
    EXPECT_TRUE(zero.x().IsZero());
    EXPECT_TRUE(zero.y().IsZero());
}

} // namespace

namespace {

// A scalar whose simplification always runs past the expansion limit.
class ExplodingScalar : public SymScalar {
public:
    explicit ExplodingScalar(SymScalar const& value) : SymScalar(value) {}
    // The handle reaches this override only while it holds this very object; a copy into a plain
    // SymScalar would lose it.
    SymExpression Simplify(MathSimplifyProfile, SimplifyPhase) override { throw AlgebraException{}; }
};

// A node whose pending operation doubles its operand.
class PendingDouble : public ImplicitEquationRValue {
public:
    using ImplicitEquationRValue::ImplicitEquationRValue;
    // Rebuilding the node around a new operand gives the same class again, so the doubling is not
    // lost on the way.
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<PendingDouble>(a);
    }
    // The result replaces the pending node: with x = 1 it is 1 * 2 = 2.
    SymScalar DoEvaluation() override { return First() * Int(2); }
};

TEST(SymExpressionServices, SimplifyGivesANewExpressionAndSurvivesTheTermLimit) {
    SymScalar x = Var("x", 1.5);
    SymExpression e(x + x);
    SymExpression simplified = e.Simplify(DEFAULT_UNSUBSTITUTE_MATH_PROFILE, simplify_all_phases);
    ASSERT_EQ(simplified.ExpressionType(), 1);
    // The expected product is evaluated as well, so that both trees are in evaluated form before
    // their shapes are compared.
    EXPECT_TRUE(SameTree(ScalarOf(simplified), (Int(2) * x)->Evaluate())) << Text(simplified);
    // Simplify returns its result, and the expression it was called on still holds x + x.
    EXPECT_TRUE(SameTree(ScalarOf(e), x + x));

    SymExpression exploding(new ExplodingScalar(x * Int(3)));
    // The exception must not leave Simplify; the caller gets the unsimplified 3x back as a scalar.
    SymExpression unchanged = exploding.Simplify(DEFAULT_UNSUBSTITUTE_MATH_PROFILE, simplify_all_phases);
    ASSERT_EQ(unchanged.ExpressionType(), 1);
    EXPECT_TRUE(SameTree(ScalarOf(unchanged), x * Int(3)));
    EXPECT_TRUE(SymExpression().Simplify(DEFAULT_UNSUBSTITUTE_MATH_PROFILE, simplify_all_phases).IsEmpty());
}

TEST(SymExpressionServices, StripAssumptionsLeavesSharersAlone) {
    SymScalar x = Var("x", 2.0);
    SymScalarList assumptions;
    assumptions.add(x);
    SymScalar wrapped(new RVExpressionWithAssumptions(x * x, assumptions));
    SymScalar tree = wrapped + Int(1);
    SymExpression e(tree);
    // The expression changes in place although its nodes are shared with tree, so the path down to
    // the wrapper has to be rebuilt and not edited.
    e.StripAssumptions();
    EXPECT_FALSE(ScalarOf(e).Contains(rv_expression_with_assumptions)) << Text(e);
    EXPECT_EQ(ScalarOf(e).RealValue().AsDouble(), 5.0);
    // The tree the expression was made from still holds its assumptions.
    EXPECT_TRUE(tree.Contains(rv_expression_with_assumptions));

    SymExpression v(SymVector(wrapped, Int(3), false));
    // For a vector the stripping has to reach into the components; here the wrapper sits in x.
    v.StripAssumptions();
    EXPECT_FALSE(As<SymVector>(v.GetObject())->x().Contains(rv_expression_with_assumptions));
}

TEST(SymExpressionServices, SubstitutionAndPendingOperations) {
    SymScalar x = Var("x", 1.0);
    SymScalar y = Var("y", 2.0);
    SymScalar value = Int(3);
    SymScalar product = x * y;
    // Putting 3 for x in x * y gives 3y in a new expression, and the product itself must keep x.
    SymExpression at = product.EvaluateAsExpressionAt(x, value, false);
    ASSERT_EQ(at.ExpressionType(), 1);
    EXPECT_TRUE(SameTree(ScalarOf(at), (Int(3) * y)->Evaluate())) << Text(at);
    EXPECT_TRUE(SameTree(product, x * y));

    SymScalar pending(new PendingDouble(x));
    SymScalar tree = pending + y;
    // The pending node lies below a sum, so the evaluation has to descend to find it. The value is
    // 2 * 1 + 2 = 4.
    SymExpression done = tree.DoEvaluations();
    EXPECT_FALSE(ScalarOf(done).Contains(rv_implicit_equation)) << Text(done);
    EXPECT_DOUBLE_EQ(ScalarOf(done).RealValue().AsDouble(), 4.0);
}

} // namespace
