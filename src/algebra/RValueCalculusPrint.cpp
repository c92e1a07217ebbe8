// Printing of the integral, sum and solve nodes. Every notation writes one call
// shape, body, variable and (for the definite forms) the two limits, with
// the words of a per-notation table; content MathML writes the bound
// variable and the limits before the body; generated code computes a sum or
// integral through the code generator, an antiderivative as the integral
// from 0 to the variable.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {

// open body after_body variable [after_variable lower between_limits upper] close
struct CallWords {
    // The key that WordsIn compares. The first matching row wins, so a table needs at most one row
    // per notation.
    Notation notation;
    wchar_t const* open;
    wchar_t const* after_body;
    // Null in the tables for calls without limits. PrintCall appends this text and between_limits
    // only when it is given a lower limit, so a table holding nulls must not be used together with
    // limits.
    wchar_t const* after_variable;
    wchar_t const* between_limits;
    wchar_t const* close;
};

// The integrand f over x comes out as integrate(f,x) in Text and as Integrate[f,x] in Mathematica.
// A notation without a row, such as C, makes PrintCall return false and the node falls back to its
// base class.
constexpr CallWords kIndefiniteIntegralWords[] = {
    {Notation::Text, L"integrate(", L",", nullptr, nullptr, L")"},
    {Notation::Mathematica, L"Integrate[", L",", nullptr, nullptr, L"]"},
    {Notation::Maple, L"int(", L",", nullptr, nullptr, L")"},
    {Notation::Mupad, L"int(", L",", nullptr, nullptr, L")"},
    {Notation::Derive, L"int(", L",", nullptr, nullptr, L")"},
    {Notation::Maxima, L"integrate(", L",", nullptr, nullptr, L")"},
    {Notation::NSpire, L"int(", L",", nullptr, nullptr, L")"},
};

// For f over x from 0 to 1 the rows give integrate(f,x,0,1) in Text, Integrate[f,{x,0,1}] in
// Mathematica and int(f,x=0..1) in Maple. The brace that Mathematica opens in after_body is closed
// by the close text, so the two must be changed together.
constexpr CallWords kIntegralWords[] = {
    {Notation::Text, L"integrate(", L",", L",", L",", L")"},
    {Notation::Mathematica, L"Integrate[", L",{", L",", L",", L"}]"},
    {Notation::Maple, L"int(", L",", L"=", L"..", L")"},
    {Notation::Mupad, L"int(", L",", L",", L",", L")"},
    {Notation::Derive, L"int(", L",", L",", L",", L")"},
    {Notation::Maxima, L"integrate(", L",", L",", L",", L")"},
    {Notation::NSpire, L"int(", L",", L",", L",", L")"},
};

// For f over i from 1 to n this gives sum(f,i=1,n) in Text, Sum[f,{i,1,n}] in Mathematica and
// sum(f,i=1..n) in Maple.
constexpr CallWords kSumWords[] = {
    {Notation::Text, L"sum(", L",", L"=", L",", L")"},   {Notation::Mathematica, L"Sum[", L",{", L",", L",", L"}]"},
    {Notation::Maple, L"sum(", L",", L"=", L"..", L")"}, {Notation::Mupad, L"sum(", L",", L",", L",", L")"},
    {Notation::Derive, L"sum(", L",", L",", L",", L")"}, {Notation::Maxima, L"sum(", L",", L",", L",", L")"},
    {Notation::NSpire, L"sum(", L",", L",", L",", L")"},
};

// The Derive row puts the whole call in double quotes, the opening one in open and the closing one
// in close. NSpire has no row, so a solve node printed for it takes the base class form.
constexpr CallWords kSolveWords[] = {
    {Notation::Text, L"solve(", L",", nullptr, nullptr, L")"},
    {Notation::Mathematica, L"Solve[", L",", nullptr, nullptr, L"]"},
    {Notation::Maple, L"solve(", L",", nullptr, nullptr, L")"},
    {Notation::Mupad, L"solve(", L",", nullptr, nullptr, L")"},
    {Notation::Derive, L"\"solve(", L",", nullptr, nullptr, L")\""},
    {Notation::Maxima, L"solve(", L",", nullptr, nullptr, L")"},
};

// The array is taken by reference so that its length N is deduced and rows can be added without a
// count. The result points into the table itself; null means the notation is absent.
template <size_t N>
CallWords const* WordsIn(CallWords const (&table)[N], Notation notation) {
    for (CallWords const& words : table)
        if (words.notation == notation) return &words;
    return nullptr;
}

// The call of a table; false for a notation the table does not have. Without
// limits, lower and upper are null.
template <size_t N>
bool PrintCall(PrintContext const& context, CallWords const (&table)[N], SymScalar const& body,
               SymScalar const& variable, SymScalar const* lower, SymScalar const* upper) {
    CallWords const* words = WordsIn(table, context.notation);
    // The lookup is settled before anything is appended, so after a false result the caller can
    // print its fallback form into an untouched output.
    if (!words) return false;
    context.out += words->open;
    body->Print(context);
    context.out += words->after_body;
    variable->Print(context);
    // The lower limit alone decides whether limits are printed, and upper is then dereferenced
    // unchecked: callers pass both or neither.
    if (lower) {
        context.out += words->after_variable;
        (*lower)->Print(context);
        context.out += words->between_limits;
        (*upper)->Print(context);
    }
    context.out += words->close;
    return true;
}

// <apply><tag/><bvar>variable</bvar>[<lowlimit>..</lowlimit><uplimit>..</uplimit>]body</apply>
void PrintMathML(PrintContext const& context, CEString const& tag, SymScalar const& body, SymScalar const& variable,
                 SymScalar const* lower, SymScalar const* upper) {
    context.out += L"<apply>";
    // The operator element stands first inside apply, ahead of the bound variable. The operands
    // print through the same context and so come out as MathML too.
    context.out += MathMLWriter::SingleTag(tag);
    context.out += L"<bvar>";
    variable->Print(context);
    context.out += L"</bvar>";
    // As in PrintCall, a lower limit requires an upper one.
    if (lower) {
        context.out += L"<lowlimit>";
        (*lower)->Print(context);
        context.out += L"</lowlimit><uplimit>";
        (*upper)->Print(context);
        context.out += L"</uplimit>";
    }
    body->Print(context);
    context.out += L"</apply>";
}

// The integral sign over the limits, the integrand, then d and the variable.
SCMUIObject IntegralLayout(MathDisplayStyle const& style, SCMUIObject const& upper, SCMUIObject const& lower,
                           SymScalar const& integrand, SymScalar const& variable) {
    // The layout object takes the upper limit before the lower one, the reverse of the operand
    // order in the nodes. The integrand belongs to the sign object, while d and the variable are
    // appended after it.
    SCMUIObject sign(new MUIIntegration(upper, lower, integrand->AsMUIObject(style)));
    return sign + SCMUIObject(CEString("d")) + variable->AsMUIObject(style);
}

} // namespace

CEString IndefiniteIntegralRValue::MathMLTag() const { return CEString("int"); }
CEString IntegralRValue::MathMLTag() const { return CEString("int"); }
CEString UnevaluatedSumRValue::MathMLTag() const { return CEString("sum"); }

// Operand 0 is the integrand and operand 1 the variable. MathML and generated code are handled
// first because the word table has no rows for them.
void IndefiniteIntegralRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::MathML: PrintMathML(context, MathMLTag(), m_operand[0], m_operand[1], nullptr, nullptr); return;
    // Generated code integrates numerically from 0 to the variable.
    case Notation::Code: DefiniteIntegral(SymScalar(0), m_operand[1])->Print(context); return;
    default: break;
    }
    if (!PrintCall(context, kIndefiniteIntegralWords, m_operand[0], m_operand[1], nullptr, nullptr))
        BinaryRValue::PrintNode(context);
}

// Operands 0 to 3 are integrand, variable, lower limit and upper limit, the order PrintCall and
// PrintMathML expect.
void IntegralRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::MathML:
        PrintMathML(context, MathMLTag(), m_operand[0], m_operand[1], &m_operand[2], &m_operand[3]);
        return;
    // The generator receives the whole node, not printed text, and must be set in the context
    // whenever the notation is Code.
    case Notation::Code: context.generator->Integral(context, *this); return;
    default: break;
    }
    if (!PrintCall(context, kIntegralWords, m_operand[0], m_operand[1], &m_operand[2], &m_operand[3]))
        QuaternaryRValue::PrintNode(context);
}

void UnevaluatedSumRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::MathML:
        PrintMathML(context, MathMLTag(), m_operand[0], m_operand[1], &m_operand[2], &m_operand[3]);
        return;
    case Notation::Code: context.generator->Sum(context, *this); return;
    default: break;
    }
    // Reached for the notations that are neither MathML nor Code. A missing row leaves the output
    // unchanged and the four-operand base class prints the node.
    if (!PrintCall(context, kSumWords, m_operand[0], m_operand[1], &m_operand[2], &m_operand[3]))
        QuaternaryRValue::PrintNode(context);
}

// The antiderivative is shown as the integral from 0 to its variable, the
// meaning of its numeric value.
SCMUIObject IndefiniteIntegralRValue::AsMUIObject(MathDisplayStyle const& style) {
    // The variable serves twice, as the upper limit above the sign and as the variable after d.
    return IntegralLayout(style, m_operand[1]->AsMUIObject(style), SCMUIObject(CEString("0")), m_operand[0],
                          m_operand[1]);
}

SCMUIObject IntegralRValue::AsMUIObject(MathDisplayStyle const& style) {
    // Operand 3, the upper limit, goes first to match the parameter order of IntegralLayout;
    // swapping the two would turn the limits upside down.
    return IntegralLayout(style, m_operand[3]->AsMUIObject(style), m_operand[2]->AsMUIObject(style), m_operand[0],
                          m_operand[1]);
}

SCMUIObject UnevaluatedSumRValue::AsMUIObject(MathDisplayStyle const& style) {
    // The lower text carries the variable as well, so a sum over i from 1 to n shows i=1 below the
    // sign and only n above it.
    SCMUIObject lower =
        m_operand[1]->AsMUIObject(style) + SCMUIObject(CEString("=")) + m_operand[2]->AsMUIObject(style);
    SCMUIObject body = m_operand[0]->AsMUIObject(style);
    // The body is parenthesized so that a body such as a+b is read as wholly inside the sum.
    return SCMUIObject(new MUISummation(m_operand[3]->AsMUIObject(style), lower, body->Parenthesize()));
}

void SolveRValue::PrintNode(PrintContext const& context) const {
    // There is no separate case for MathML or Code: neither has a row in the table, so both reach
    // the base class printing.
    if (!PrintCall(context, kSolveWords, m_operand[0], m_operand[1], nullptr, nullptr))
        BinaryRValue::PrintNode(context);
}

// solve, the parenthesized equation, a comma and the variable.
SCMUIObject SolveRValue::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(CEString("solve")) + m_operand[0]->AsMUIObject(style)->Parenthesize() +
           SCMUIObject(CEString(",")) + m_operand[1]->AsMUIObject(style);
}
