// Conditions and conditional values: the logical nodes, the relations
// (equations and inequalities), the if-zero node and the either-or node.
// Their numeric values, exact truth tests, derivatives and texts.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

// The parentheses are added whatever the operand is, so the logical operators need no precedence
// check.
void PrintParenthesized(PrintContext const& context, SymScalar const& operand) {
    context.out += L'(';
    operand->Print(context);
    context.out += L')';
}

// ---- logical nodes ----

enum class Logical { And, Or, Not };

// The operator texts of the logical nodes, blanks included.
struct LogicalWords {
    wchar_t const* and_text;
    wchar_t const* or_text;
    wchar_t const* not_text;
};

// The negation text has a leading blank here, which kAlgebraLogical leaves out; otherwise the two
// sets are equal.
constexpr LogicalWords kPlainLogical{L" and ", L" or ", L" not "};
constexpr LogicalWords kCLogical{L" && ", L" || ", L"!"};
constexpr LogicalWords kMathematicaLogical{L" && ", L" || ", L"! "};
constexpr LogicalWords kVBLogical{L" And ", L" Or ", L"Not "};
constexpr LogicalWords kAlgebraLogical{L" and ", L" or ", L"not "};

CEString LogicalOperator(PrintContext const& context, Logical which) {
    // Generated code takes its operators from the generator, which must therefore be set. The word
    // sets below serve the fixed notations.
    if (context.notation == Notation::Code) {
        CodeGenerator& generator = *context.generator;
        switch (which) {
        case Logical::And: return generator.LogicalAndSymbol();
        case Logical::Or: return generator.LogicalOrSymbol();
        case Logical::Not: return generator.LogicalNotSymbol();
        }
    }
    // The default for notations the switch does not name, such as Maple, Maxima and Derive.
    LogicalWords const* words = &kAlgebraLogical;
    switch (context.notation) {
    case Notation::Text: words = &kPlainLogical; break;
    case Notation::Mathematica: words = &kMathematicaLogical; break;
    case Notation::Java:
    case Notation::C:
    case Notation::CSharp: words = &kCLogical; break;
    case Notation::VB:
    case Notation::VBA: words = &kVBLogical; break;
    default: break;
    }
    switch (which) {
    case Logical::And: return CEString(words->and_text);
    case Logical::Or: return CEString(words->or_text);
    case Logical::Not: return CEString(words->not_text);
    }
    // Reached only for a value outside the three enumerators; it gives every path a return value.
    return CEString();
}

// (A) op (B); every operand in parentheses, the whole not.
void PrintLogical(PrintContext const& context, BinaryRValue const& node, Logical which) {
    if (context.notation == Notation::MathML) {
        // The qualified call bypasses virtual dispatch. A plain PrintNode call would come back
        // through the node's own override to this function and recurse without end.
        node.BinaryRValue::PrintNode(context);
        return;
    }
    PrintParenthesized(context, node.Operand(0));
    context.out += LogicalOperator(context, which);
    PrintParenthesized(context, node.Operand(1));
}

// Unlike PrintLogical, this adds no parentheses around the operands.
SCMUIObject LogicalLayout(BinaryRValue const& node, MathDisplayStyle const& style, wchar_t const* word) {
    return node.Operand(0)->AsMUIObject(style) + SCMUIObject(CEString(word)) + node.Operand(1)->AsMUIObject(style);
}

// Truth is an exact comparison with 1, without a tolerance: 0.5 or 2 does not count as true in a
// conjunction or disjunction.
bool IsExactlyOne(SCReal const& value) { return value == SCReal(1); }

SCReal Truth(bool holds) { return SCReal(holds ? 1 : 0); }

// ---- relations ----

enum class RelationKind { Equal, Less, AtMost, AtLeast, Greater };

// The relation of an inequality code; false for a code without one.
bool RelationOfCode(int code, RelationKind& relation) {
    switch (code) {
    case 0: relation = RelationKind::Less; return true;
    case 1: relation = RelationKind::AtMost; return true;
    case 2: relation = RelationKind::AtLeast; return true;
    case 3: relation = RelationKind::Greater; return true;
    default: return false;
    }
}

bool HoldsWhenEqual(RelationKind relation) {
    return relation == RelationKind::Equal || relation == RelationKind::AtMost || relation == RelationKind::AtLeast;
}

// False for Equal as well as for AtLeast and Greater, so ExactRelation must deal with Equal before
// it relies on this answer.
bool HoldsWhenLess(RelationKind relation) { return relation == RelationKind::Less || relation == RelationKind::AtMost; }

// 2 holds, 1 fails, 0 undecided: by the sign the difference left - right
// reports, and for two numbers by their cached values.
int ExactRelation(SymScalar const& left, SymScalar const& right, RelationKind relation) {
    // Built once and shared by all calls.
    static CanonicalComparison const canonical;
    // Sign code 1 counts zero as positive: two equal sides (a difference
    // that is exactly zero) are settled first.
    if (left.Compare(right, canonical) == 0) return HoldsWhenEqual(relation) ? 2 : 1;
    SymScalar difference = left - right;
    int sign = difference->Sign();
    if (sign != rv_sign_unknown) {
        if (relation == RelationKind::Equal) return 1;
        // The relation holds when its direction agrees with the sign. For 2 and 5 the difference
        // is -3, so less is true: Less gives 2, while Greater, for which HoldsWhenLess is false,
        // gives 1.
        bool less = sign == rv_sign_negative;
        return HoldsWhenLess(relation) == less ? 2 : 1;
    }
    // With an unknown sign only numbers can still be compared; a symbolic side leaves the relation
    // undecided.
    if (!left->IsNumeric() || !right->IsNumeric()) return 0;
    SCReal d = left.RealValue() - right.RealValue();
    // A difference under 1e-8 may be mere rounding, so it proves neither equality nor order. The
    // result is then 0 for every relation, Equal included.
    if (fabs(d) < SCReal(1e-8)) return 0;
    if (relation == RelationKind::Equal) return 1;
    // The difference is now clearly nonzero, so strict and non-strict relations behave alike: with
    // d = 0.5, AtLeast and Greater give 2, Less and AtMost give 1.
    return HoldsWhenLess(relation) ? (d < SCReal(0) ? 2 : 1) : (d > SCReal(0) ? 2 : 1);
}

// left op right, nothing added.
void PrintRelation(PrintContext const& context, BinaryRValue const& node, CEString const& op) {
    if (context.notation == Notation::MathML) {
        // Qualified for the same reason as in PrintLogical: the virtual call would return here.
        // The op argument is not used for MathML.
        node.BinaryRValue::PrintNode(context);
        return;
    }
    node.Operand(0)->Print(context);
    context.out += op;
    node.Operand(1)->Print(context);
}

SCMUIObject RelationLayout(BinaryRValue const& node, MathDisplayStyle const& style, CEString const& op) {
    return node.Operand(0)->AsMUIObject(style) + SCMUIObject(op) + node.Operand(1)->AsMUIObject(style);
}

// a/b op c/d as a*d op c*b, each side rationally simplified first.
SymScalar ClearedFractions(BinaryRValue const& node) {
    SymScalar left = node.Operand(0)->RationalSimplify();
    SymScalar right = node.Operand(1)->RationalSimplify();
    SymScalar a, b, c, d;
    left->ExtractNumeratorDenominator(a, b, false);
    right->ExtractNumeratorDenominator(c, d, false);
    SymScalar cleared(node.CreateSameType(a * d, c * b));
    return cleared->EvaluateNode();
}

// The node of the two operands' derivatives (the second one taken first).
SymScalar OperandDerivatives(BinaryRValue const& node, SymScalar& x) {
    // The mark is read without x, so it must already have been set for this variable. For the
    // equation x^2 = 3*x the result is the equation 2*x = 3.
    if (node.DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar second = node.Operand(1)->Derivative(x);
    SymScalar first = node.Operand(0)->Derivative(x);
    return SymScalar(node.CreateSameType(first, second));
}

// The two escapes are the single-character signs for at most and at least. The second array spells
// the same relations in ASCII, in the same order.
constexpr wchar_t const* kInequalitySymbols[] = {L"<", L"\u2264", L"\u2265", L">"};
constexpr wchar_t const* kCInequalitySymbols[] = {L"<", L"<=", L">=", L">"};

} // namespace

// ---- conjunction, disjunction, negation ----

SCReal LogicalAndRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b) const {
    // The result is exactly 1 or 0, so it can serve directly as an operand of another logical
    // node.
    return Truth(IsExactlyOne(a) && IsExactlyOne(b));
}

SCReal LogicalOrRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b) const {
    return Truth(IsExactlyOne(a) || IsExactlyOne(b));
}

// Only an exact 0 is negated to 1. Any other value gives 0, so 0.5 yields 0 here just as it does
// in a conjunction.
SCReal LogicalNotRValue::EvaluateNodeReal(SCReal const& a) const { return Truth(a == SCReal(0)); }

// Uses the codes of ExactRelation: 2 holds, 1 fails, 0 undecided. One failing operand settles the
// conjunction even if the other is undecided, so 1 and 0 give 1, whereas 2 and 0 give 0.
int LogicalAndRValue::IsExactlySatisfied() const {
    int a = m_operand[0]->IsExactlySatisfied();
    int b = m_operand[1]->IsExactlySatisfied();
    if (a == 2 && b == 2) return 2;
    return a == 1 || b == 1 ? 1 : 0;
}

// The mirror image of the conjunction: one operand that holds is enough, so 2 and 0 give 2, but 1
// and 0 stay undecided.
int LogicalOrRValue::IsExactlySatisfied() const {
    int a = m_operand[0]->IsExactlySatisfied();
    int b = m_operand[1]->IsExactlySatisfied();
    if (a == 2 || b == 2) return 2;
    return a == 1 && b == 1 ? 1 : 0;
}

int LogicalNotRValue::IsExactlySatisfied() const {
    switch (m_operand[0]->IsExactlySatisfied()) {
    case 1: return 2;
    case 2: return 1;
    // Undecided stays undecided under negation; turning it into 2 would claim a proof that does
    // not exist.
    default: return 0;
    }
}

SymScalar LogicalAndRValue::Derivative(SymScalar& x) { return OperandDerivatives(*this, x); }
SymScalar LogicalOrRValue::Derivative(SymScalar& x) { return OperandDerivatives(*this, x); }

SymScalar LogicalNotRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    // OperandDerivatives takes two-operand nodes, so the negation repeats its mark test and
    // differentiates its single operand here.
    return SymScalar(CreateSameType(m_operand[0]->Derivative(x)));
}

void LogicalAndRValue::PrintNode(PrintContext const& context) const { PrintLogical(context, *this, Logical::And); }
void LogicalOrRValue::PrintNode(PrintContext const& context) const { PrintLogical(context, *this, Logical::Or); }

void LogicalNotRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        // The base class is named explicitly to avoid calling this override again.
        UnaryRValue::PrintNode(context);
        return;
    }
    context.out += LogicalOperator(context, Logical::Not);
    PrintParenthesized(context, m_operand[0]);
}

SCMUIObject LogicalAndRValue::AsMUIObject(MathDisplayStyle const& style) {
    return LogicalLayout(*this, style, L" and ");
}

SCMUIObject LogicalOrRValue::AsMUIObject(MathDisplayStyle const& style) { return LogicalLayout(*this, style, L" or "); }

SCMUIObject LogicalNotRValue::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(CEString(L" not ")) + m_operand[0]->AsMUIObject(style);
}

// ---- equation and inequality ----

CEString InequalityRValue::InequalitySymbol() const {
    // The range test guards the array access; a code outside 0 to 3 gives an empty string, and the
    // relation is then printed with nothing between its sides.
    return m_relation >= 0 && m_relation < 4 ? CEString(kInequalitySymbols[m_relation]) : CEString();
}

CEString InequalityRValue::CInequalitySymbol() const {
    return m_relation >= 0 && m_relation < 4 ? CEString(kCInequalitySymbols[m_relation]) : CEString();
}

int EqualRValue::IsExactlySatisfied() const { return ExactRelation(m_operand[0], m_operand[1], RelationKind::Equal); }

int InequalityRValue::IsExactlySatisfied() const {
    RelationKind relation = RelationKind::Less;
    // A code without a relation is reported as undecided, not as failed. The starting value Less
    // only initializes the variable and is never used in that case.
    if (!RelationOfCode(m_relation, relation)) return 0;
    return ExactRelation(m_operand[0], m_operand[1], relation);
}

SymScalar EqualRValue::RationalSimplify() {
    // Without m_whole_equation the node is returned as it is, its sides not even simplified. With
    // it, x/2 = 3/y becomes x*y = 3*2 before the final evaluation.
    if (!m_whole_equation) return SymScalar(this);
    return ClearedFractions(*this);
}

SymScalar InequalityRValue::RationalSimplify() { return ClearedFractions(*this); }

SymScalar EqualRValue::Derivative(SymScalar& x) { return OperandDerivatives(*this, x); }
SymScalar InequalityRValue::Derivative(SymScalar& x) { return OperandDerivatives(*this, x); }

void EqualRValue::PrintNode(PrintContext const& context) const {
    bool double_sign = false;
    switch (context.notation) {
    case Notation::C:
    case Notation::CSharp:
    case Notation::Java:
    case Notation::Mathematica:
    case Notation::Code: {
        // The C family asks its generator (Visual Basic compares with "=").
        auto* c_family = dynamic_cast<CCodeGenerator*>(context.generator);
        // A dynamic_cast of a null pointer gives null, so printing in C or Mathematica without a
        // generator is allowed and ends with the double sign below.
        if (c_family) {
            PrintRelation(context, *this, c_family->EqualitySymbol());
            return;
        }
        double_sign = true;
        break;
    }
    default: break;
    }
    // The single sign remains for the notations that do not enter the case above, among them Text,
    // Maple and VB.
    PrintRelation(context, *this, CEString(double_sign ? L"==" : L"="));
}

void InequalityRValue::PrintNode(PrintContext const& context) const {
    // Only Text gets the single-character signs; other notations, Mathematica included, get the
    // ASCII spelling.
    PrintRelation(context, *this, context.notation == Notation::Text ? InequalitySymbol() : CInequalitySymbol());
}

SCMUIObject EqualRValue::AsMUIObject(MathDisplayStyle const& style) {
    return RelationLayout(*this, style, CEString(L"="));
}

SCMUIObject InequalityRValue::AsMUIObject(MathDisplayStyle const& style) {
    return RelationLayout(*this, style, InequalitySymbol());
}

// ---- if-zero ----

SymScalar IfZeroRValue::EvaluateNode() {
    // The flag chooses between the exact test IsZero and the tolerance test istiny.
    bool zero = m_exact_zero_test ? m_operand[0].IsZero() : istiny(m_operand[0]);
    if (zero) return m_operand[1]->Evaluate();
    // A test not found to be zero keeps the whole node instead of choosing operand 2, so a
    // symbolic test can still become zero after a later substitution.
    return SymScalar(this);
}

SymScalar IfZeroRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    // The test is carried over undifferentiated because it only selects the branch. With branches
    // 3 and x^2 the new branches are 0 and 2*x under the same test.
    return SymScalar(CreateSameType(m_operand[0], m_operand[1]->Derivative(x), m_operand[2]->Derivative(x)));
}

void IfZeroRValue::PrintNode(PrintContext const& context) const {
    wchar_t const* abs_name = nullptr;
    switch (context.notation) {
    case Notation::Text:
    // Readable text and MathML show only the general value; the test and the value at zero do not
    // appear.
    case Notation::MathML: m_operand[2]->Print(context); return;
    case Notation::C: abs_name = L"fabs("; break;
    case Notation::CSharp: abs_name = L"Math.Abs("; break;
    case Notation::Java: abs_name = L"Math.abs("; break;
    case Notation::VB:
    // This text opens two parentheses: the one of abs is closed before the comparison, the one of
    // IIf by the last character printed.
    case Notation::VBA: abs_name = L"IIf(abs("; break;
    case Notation::Code: {
        // Conditional expressions bind more loosely than any operator: the
        // brackets keep a sum or product around them intact.
        CEString test = TextIn(context, m_operand[0]);
        CEString zero_value = TextIn(context, m_operand[1]);
        CEString otherwise = TextIn(context, m_operand[2]);
        context.out += L'(';
        context.out +=
            context.generator->IfZero(test, zero_value, otherwise, CodeGenerator::ZeroTolerance(m_zero_size));
        context.out += L')';
        return;
    }
    default: RValue::PrintNode(context); return;
    }
    bool vb = context.notation == Notation::VB || context.notation == Notation::VBA;
    // The C-like form needs its own opening parenthesis, while IIf already brings one. The results
    // are (fabs(t)<tol ? a : b) and IIf(abs(t)<tol , a , b), both ended by the same closing
    // parenthesis.
    if (!vb) context.out += L'(';
    context.out += abs_name;
    m_operand[0]->Print(context);
    // The test is zero below 1.0e-7 of its zero's size, as the numeric value tells it at 1e-8.
    context.out += L")<";
    context.out += CodeGenerator::ZeroTolerance(m_zero_size);
    context.out += vb ? L" , " : L" ? ";
    m_operand[1]->Print(context);
    context.out += vb ? L" , " : L" : ";
    m_operand[2]->Print(context);
    context.out += L')';
}

// The same choice as in the Text notation: only the general value is displayed.
SCMUIObject IfZeroRValue::AsMUIObject(MathDisplayStyle const& style) { return m_operand[2]->AsMUIObject(style); }

// ---- either-or ----

SymScalar EitherOrRValue::SimplestTerm() const {
    // The operand with fewer nodes wins. On equal counts the second one is taken, since the
    // comparison is strict.
    return m_operand[0].NodeCount() < m_operand[1].NodeCount() ? m_operand[0] : m_operand[1];
}

// Both alternatives are differentiated and kept in a node of the same kind, so SimplestTerm
// chooses afresh between the derivatives and may pick the other side.
SymScalar EitherOrRValue::Derivative(SymScalar& x) { return OperandDerivatives(*this, x); }

// In these three notations one alternative stands for the whole node, and no trace of the other is
// printed. The remaining notations use the general RValue form.
void EitherOrRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text:
    case Notation::Code:
    case Notation::MathML: SimplestTerm()->Print(context); return;
    default: RValue::PrintNode(context); return;
    }
}

// Uses the same selection as PrintNode, so the display and the printed text show the same
// alternative.
SCMUIObject EitherOrRValue::AsMUIObject(MathDisplayStyle const& style) { return SimplestTerm()->AsMUIObject(style); }
