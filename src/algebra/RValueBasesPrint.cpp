// Printing of the node bases: a one-operand function as its name and the
// argument in the notation's brackets, an n-ary join between given words, and
// content MathML as an apply element whose first child names the operation,
// followed by the operands in order.

#include <cctype>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueKinds.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

// Wraps a name as an empty element, so plus becomes <plus/>. The name goes in unescaped and must
// not be empty.
CEString MathMLWriter::SingleTag(CEString const& name) { return CEString("<") + name + CEString("/>"); }

namespace {

// Name of the csymbol that stands for a kind without a content-MathML
// element of its own.
char const* SymbolName(int code) {
    switch (code) {
    case rv_evaluate_at: return "evaluateat";
    case rv_inert: return "inert";
    case rv_cartesian_vector: return "vector";
    case rv_implicit_equation: return "implicitequation";
    case rv_parametric_equations: return "parametricequations";
    case rv_scalar_plus_count: return "count";
    case rv_distance: return "distance";
    // The unary and binary forms of a kind share one name. The number of operands that follow in
    // the apply element is what still tells them apart.
    case rv_binary_slope:
    case rv_unary_slope: return "slope";
    case rv_binary_direction:
    case rv_unary_direction: return "direction";
    case rv_binary_angle:
    case rv_ternary_angle: return "angle";
    case rv_length: return "length";
    case rv_radius: return "radius";
    case rv_area: return "area";
    case rv_perimeter: return "perimeter";
    case rv_coordinates: return "coordinates";
    case rv_coefficients: return "coefficients";
    case rv_moment: return "moment";
    case rv_centroid: return "centroid";
    case rv_velocity: return "velocity";
    case rv_angular_velocity: return "angularvelocity";
    case rv_acceleration: return "acceleration";
    case rv_angular_acceleration: return "angularacceleration";
    case rv_reaction_force: return "reactionforce";
    case rv_resultant_acceleration: return "resultantacceleration";
    case rv_force_on_pin: return "forceonpin";
    case rv_sqrt: return "sqrt";
    case rv_atan2: return "arctan2";
    case rv_either_or: return "eitheror";
    case rv_function_application: return "applyfunction";
    // A code without a case still gives a usable csymbol, but all such kinds then read alike in
    // the output.
    default: return "operation";
    }
}

// "<apply>" and the first child. An empty tag would make "</>", which is not
// well-formed: the two-operand sum and product use the real elements, every
// other such kind a named csymbol.
void OpenApply(PrintContext const& context, RValue const& node, CEString const& tag) {
    CEString& out = context.out;
    out += L"<apply>";
    // A tag supplied by the kind wins over its type code. On each path the apply element is left
    // open, so the caller must write the operands and then the closing tag.
    if (!tag.empty()) {
        out += L'<';
        out += tag;
        out += L"/>";
        return;
    }
    int code = node.type();
    if (code == rv_binary_sum) {
        out += L"<plus/>";
    } else if (code == rv_binary_product) {
        out += L"<times/>";
    } else {
        out += L"<csymbol>";
        out += CEString(SymbolName(code));
        out += L"</csymbol>";
    }
}

// N is deduced from the FixedArityRValue base of the node passed in, so the one-, two-, three- and
// four-operand classes can all hand over *this.
template <int N>
void PrintFixedMathML(PrintContext const& context, FixedArityRValue<N> const& node, CEString const& tag) {
    OpenApply(context, node, tag);
    // Operands append to the same output string through the same context. No separators or
    // brackets are needed here, because element nesting already shows the grouping.
    for (int i = 0; i < N; ++i) node.Operand(i)->Print(context);
    context.out += L"</apply>";
}

// Works on a copy and changes the first character alone: sin becomes Sin, and arcTan becomes
// ArcTan. An empty text comes back empty, and a first character of 128 or above stays as it is.
CEString UpperFirst(CEString const& text) {
    CEString result = text;
    if (!result.empty()) {
        wchar_t c = result[0];
        if (c < 128) result.SetChar(0, static_cast<wchar_t>(std::toupper(static_cast<int>(c))));
    }
    return result;
}

} // namespace

// ---- one operand ----

void UnaryRValue::PrintNode(PrintContext const& context) const {
    // MathML has to leave before the word table is used: it takes its operator from MathMLTag and
    // has no call brackets.
    if (context.notation == Notation::MathML) {
        PrintFixedMathML(context, *this, MathMLTag());
        return;
    }
    NotationWords const& words = WordsOf(context.notation);
    // For generated code the generator chooses the name from the whole node, so the context must
    // carry a generator in this notation. Other notations go through the name column of their word
    // table.
    if (context.notation == Notation::Code) context.out += context.generator->FunctionName(this);
    else context.out += FunctionNameIn(words.names);
    context.out += words.call_open;
    m_operand[0]->Print(context);
    context.out += words.call_close;
}

// Goes through the virtual functions instead of calling DerivedName directly, so a kind that
// overrides the name for one language is honoured here.
CEString UnaryRValue::FunctionNameIn(FunctionNameColumn column) const {
    switch (column) {
    case FunctionNameColumn::Plain: return FunctionName();
    case FunctionNameColumn::Mathematica: return MathematicaFunctionName();
    case FunctionNameColumn::CSharp: return CSharpFunctionName();
    // Style 0 selects the VB name and style 1 the VBA name. These values must agree with the test
    // for 1 in VBFunctionName.
    case FunctionNameColumn::VB: return VBFunctionName(static_cast<VBStyle>(0));
    case FunctionNameColumn::VBA: return VBFunctionName(static_cast<VBStyle>(1));
    case FunctionNameColumn::Java: return JavaFunctionName();
    case FunctionNameColumn::Lua: return LuaFunctionName();
    case FunctionNameColumn::Python: return PythonFunctionName();
    case FunctionNameColumn::C: return CFunctionName();
    case FunctionNameColumn::Maple: return MapleFunctionName();
    case FunctionNameColumn::Mupad: return MupadFunctionName();
    case FunctionNameColumn::Derive: return DeriveFunctionName();
    case FunctionNameColumn::Maxima: return MaximaFunctionName();
    case FunctionNameColumn::NSpire: return NSpireFunctionName();
    }
    // Reached only for a column value that matches no case; the plain name is the fallback.
    return FunctionName();
}

// Must list the same columns whose default functions below start from CFunctionName, or a caller
// that picks the base by this answer gets a different name than the virtual functions give.
bool UnaryRValue::UsesCName(FunctionNameColumn column) {
    return column == FunctionNameColumn::CSharp || column == FunctionNameColumn::VB ||
           column == FunctionNameColumn::VBA;
}

// With the base sin, Mathematica and VBA give Sin, C# and VB give Math.Sin, Java gives Math.sin,
// Lua and Python give math.sin, and the remaining columns give sin unchanged.
CEString UnaryRValue::DerivedName(FunctionNameColumn column, CEString const& base) {
    // A node without a name prints its bracketed argument alone: no library
    // prefix before the bracket.
    if (base.empty()) return base;
    switch (column) {
    case FunctionNameColumn::Mathematica:
    case FunctionNameColumn::VBA: return UpperFirst(base);
    case FunctionNameColumn::CSharp:
    case FunctionNameColumn::VB: return CEString("Math.") + UpperFirst(base);
    case FunctionNameColumn::Java: return CEString("Math.") + base;
    case FunctionNameColumn::Lua:
    case FunctionNameColumn::Python: return CEString("math.") + base;
    default: return base;
    }
}

// The empty default carries through every derived name, since DerivedName returns an empty base
// untouched.
CEString UnaryRValue::FunctionName() const { return CEString(); }

CEString UnaryRValue::MathematicaFunctionName() const {
    return DerivedName(FunctionNameColumn::Mathematica, FunctionName());
}

// Starts from the C name, so overriding CFunctionName alone also changes the C#, VB and VBA names:
// a C name of fabs gives Math.Fabs here unless this function is overridden too.
CEString UnaryRValue::CSharpFunctionName() const { return DerivedName(FunctionNameColumn::CSharp, CFunctionName()); }

CEString UnaryRValue::VBFunctionName(VBStyle style) const {
    // Any style other than 1 counts as VB and gets the Math. prefix.
    return DerivedName(static_cast<int>(style) == 1 ? FunctionNameColumn::VBA : FunctionNameColumn::VB,
                       CFunctionName());
}

// Java, Lua and Python start from the plain name, so an overridden C name does not reach them.
CEString UnaryRValue::JavaFunctionName() const { return DerivedName(FunctionNameColumn::Java, FunctionName()); }
CEString UnaryRValue::LuaFunctionName() const { return DerivedName(FunctionNameColumn::Lua, FunctionName()); }
CEString UnaryRValue::PythonFunctionName() const { return DerivedName(FunctionNameColumn::Python, FunctionName()); }
CEString UnaryRValue::CFunctionName() const { return FunctionName(); }
CEString UnaryRValue::MapleFunctionName() const { return FunctionName(); }
CEString UnaryRValue::MupadFunctionName() const { return FunctionName(); }
CEString UnaryRValue::DeriveFunctionName() const { return FunctionName(); }
CEString UnaryRValue::MaximaFunctionName() const { return FunctionName(); }
CEString UnaryRValue::NSpireFunctionName() const { return FunctionName(); }
// An empty tag makes OpenApply choose the operator from the type code.
CEString UnaryRValue::MathMLTag() const { return CEString(); }

// ---- two to four operands: only content MathML of their own ----

void BinaryRValue::PrintNode(PrintContext const& context) const {
    // In the other notations the general RValue printing takes over.
    if (context.notation == Notation::MathML) PrintFixedMathML(context, *this, MathMLTag());
    else RValue::PrintNode(context);
}

void TernaryRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) PrintFixedMathML(context, *this, MathMLTag());
    else RValue::PrintNode(context);
}

void QuaternaryRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) PrintFixedMathML(context, *this, MathMLTag());
    else RValue::PrintNode(context);
}

// ---- any number of operands ----

void NaryRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::MathML) {
        RValue::PrintNode(context);
        return;
    }
    // The type codes OpenApply recognises for plus and times are those of the two-operand kinds.
    // An n-ary sum or product therefore needs a tag from MathMLTag to avoid being written as a
    // csymbol.
    OpenApply(context, *this, MathMLTag());
    SymScalarListIterator it(m_operands);
    // With no operands Head gives null, and the apply element holds its operator alone.
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) (*operand)->Print(context);
    context.out += L"</apply>";
}

// Does not look at the notation: the three words are written exactly as given. With the words {, a
// comma and }, operands a, b and c give {a,b,c}, and an empty list gives {}.
void NaryRValue::PrintJoined(PrintContext const& context, wchar_t const* open, wchar_t const* separator,
                             wchar_t const* close) const {
    context.out += open;
    SymScalarListIterator it(m_operands);
    bool first = true;
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        // Written before every operand but the first, so no separator trails before the closing
        // word.
        if (!first) context.out += separator;
        (*operand)->Print(context);
        first = false;
    }
    context.out += close;
}
