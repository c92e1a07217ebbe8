/*
 * Writes algebra trees out as source text for several target languages, from the C family to
 * Python, Matlab, Basic and Lua. Tree walks list the variables and intermediate variables of an
 * expression, definitions ahead of their uses; the base generator puts a function together from
 * name, parameters, declarations and one assignment per intermediate variable, and appends the
 * lines to a codefragment that carries the current indentation. What differs between languages
 * sits in small virtual methods for names, delimiters and forms, which the shared methods call. A
 * conditional piece is printed left open for what follows it, so a language's Piece and Piecewise
 * must agree on what is closed at the end.
 */
#include "codegen/CodeGenerator.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SharedEvaluation.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "base/AddressSet.h"

// ---- tree walks ----

namespace {

// Intermediate variables are left out on purpose: the walk below treats them differently, since
// they have a definition to enter and are not listed inside a binding.
bool IsVariableKind(int code) { return code == rv_variable || code == rv_string_dimension_variable; }

} // namespace

// Named rather than file-local: FreeVariableListing keeps one across its
// calls, and a member of a class with linkage may not have a file-local type.
namespace codegen_walks {

// Post-order walk that enters intermediate-variable definitions and lists
// each variable and intermediate variable once. The visited set is only
// asked for membership, so the output order is the walk's.
//
// With free_only, the summand of a sum and the integrand of an integral are
// the business of their own auxiliary functions: from them only the plain
// variables other than the bound index or integration variable are listed
// (the call passes them on); the bound variable itself and the intermediate
// variables there are not.
class VariableLister : public SymScalarFunctional {
public:
    // Only the address of out is kept, so the list must live as long as the walk lists into it, or
    // be replaced through ListInto before the next walk.
    VariableLister(SymScalarList& out, bool free_only) : m_out(&out), m_free_only(free_only) {}
    // Where later walks list; what earlier walks visited and listed stays known.
    void ListInto(SymScalarList& out) { m_out = &out; }
    bool RecurseIntoIntermediateVariables() override { return true; }
    // Children go before the node, so a definition's parts are listed before the variable it
    // defines: for t2 = t1 + x with t1 = x*y the list is x, y, t1, t2. Code written in that order
    // never reads an intermediate variable before its assignment.
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!node) return;
        int code = node->type();
        if (IsVariableKind(code) && IsBound(node)) return;
        // Marked before the children are entered. Trees share subexpressions, and without this
        // test a chain of n nodes that each use the one before twice would be walked about 2^n
        // times.
        if (!m_visited.insert(node)) return;
        // The binding node itself needs no Apply, as it is neither kind of variable; ListBinding
        // does all there is to do for it.
        if (m_free_only && (code == rv_unevaluated_sum || code == rv_integral)) {
            ListBinding(node);
            return;
        }
        // A variable's children are only its constant value: not part of the tree.
        if (!IsVariableKind(code)) node->ApplyFunctionalToChildren(this);
        Apply(handle);
    }
    void Apply(SymScalar& handle) override {
        int code = handle.type();
        // An intermediate variable met inside a binding is refused here and, because the insert
        // below is then not reached, stays unlisted. It can still be listed when the walk meets it
        // again outside the binding.
        bool wanted = IsVariableKind(code) || (code == rv_intermediate_variable && m_bound.empty());
        // The listed set is separate from the visited one because ListBinding starts a body with
        // an empty visited set. In a sum of x*i plus x, the x is visited both in the body and
        // outside, and this set keeps it from being added twice.
        if (wanted && m_listed.insert(handle.GetRValue())) m_out->add(handle);
    }

private:
    // Compares names, not addresses, so two nodes of the same name count as one bound variable.
    // All enclosing bindings are searched, as the body of an inner sum may use the index of an
    // outer one.
    bool IsBound(RValue* variable) const {
        if (m_bound.empty()) return false;
        CEString name = As<RVVariable>(variable)->Name().AsString();
        for (CEString const& bound : m_bound)
            if (bound == name) return true;
        return false;
    }

    // Operands: the body, the bound variable, the two bounds.
    void ListBinding(RValue* node) {
        // The bounds lie outside the scope of the bound variable, so they are walked before its
        // name is pushed. For the sum of a*i with i from 1 to n this lists n, then a, and leaves i
        // out.
        SymScalar bounds[] = {node->Third(), node->Fourth()};
        for (SymScalar& bound : bounds) ApplyRecursive(bound);
        SymScalar variable = node->Second();
        SymScalar body = node->First();
        // Without a plain variable as second operand nothing is bound, and the body is walked like
        // any other subtree, with the same visited set.
        if (!variable.GetRValue() || !IsVariableKind(variable.type())) {
            ApplyRecursive(body);
            return;
        }
        // The body is walked afresh: what it shares with the rest of the tree
        // is free out there.
        AddressSet outer;
        // The outer set comes back after the body. If the body's visits stayed in it, an
        // intermediate variable used first in a body and later outside would count as done and be
        // missing from the list.
        outer.swap(m_visited);
        // Pushes and pops pair up around the body, which makes the vector a stack of the bindings
        // that enclose the current node; Apply and IsBound both read it as that.
        m_bound.push_back(As<RVVariable>(variable.GetRValue())->Name().AsString());
        ApplyRecursive(body);
        m_bound.pop_back();
        outer.swap(m_visited);
    }

    SymScalarList* m_out;
    // Fixed for the life of the lister: a set filled by a walk of one mode would be wrong for the
    // other, because the free walk enters bodies without keeping their visits.
    bool m_free_only;
    // Nodes are told apart by address. A lister that is kept for several walks therefore needs the
    // earlier trees to stay alive, or a new node at a freed address would count as visited.
    AddressSet m_visited;
    AddressSet m_listed;
    std::vector<CEString> m_bound;
};

} // namespace codegen_walks

using codegen_walks::VariableLister;

namespace {

void Line(codefragment& fragment, CEString const& text) { fragment.Add(text); }

} // namespace

// Lists everything, sums and integrals included, so their index or integration variable appears
// too. The handle is copied because the walk takes a non-const one.
void ListVariablesOf(SymScalar const& scalar, SymScalarList& out) {
    VariableLister lister(out, false);
    SymScalar root = scalar;
    lister.ApplyRecursive(root);
}

// Differs from ListVariablesOf only inside sums and integrals, where bound variables and
// intermediate variables are held back. This is the list of what a function containing the
// expression has to be given or compute itself.
void ListFreeVariablesOf(SymScalar const& scalar, SymScalarList& out) {
    VariableLister lister(out, true);
    SymScalar root = scalar;
    lister.ApplyRecursive(root);
}

// The order of the members matters: the lister takes the address of the list before it, so that
// list must be constructed first. It only fills the place until ListOf names a real one.
struct FreeVariableListing::Walk {
    SymScalarList unused;
    VariableLister lister{unused, true};
};

FreeVariableListing::FreeVariableListing() : m_walk(std::make_unique<Walk>()) {}

// Defined here, where Walk is a complete type, because the unique_ptr has to be able to delete it.
FreeVariableListing::~FreeVariableListing() = default;

// Each call adds only what no earlier call on the same object listed. After x + y into one list, y
// + z into a second list adds just z. The output is set anew on each call, so an earlier list may
// be gone by then.
void FreeVariableListing::ListOf(SymScalar const& scalar, SymScalarList& out) {
    m_walk->lister.ListInto(out);
    SymScalar root = scalar;
    m_walk->lister.ApplyRecursive(root);
}

// Uses the full walk, so an intermediate variable inside the body of a sum or integral counts, and
// so does the scalar itself when it is one.
bool ContainsIntermediateVariable(SymScalar const& scalar) {
    SymScalarList found;
    ListVariablesOf(scalar, found);
    return found.ContainsType(rv_intermediate_variable);
}

// ---- codefragment ----

void codefragment::Add(CEString const& line) {
    // The level is read as the line is added, so a change of level affects later lines only. Text
    // with line breaks of its own is indented just before its first line.
    for (int32_t i = 0; i < level; ++i) text += indent_unit;
    text += line;
    text += L'\n';
}

// The other text goes in front as it stands: it is not indented again, and the level of this
// fragment does not change.
void codefragment::Prepend(codefragment const& other) { text = other.text + text; }

// ---- CodeGenerator: fields ----

CEString const CodeGenerator::tab = CEString("    ");

CodeGenerator::CodeGenerator() = default;
CodeGenerator::~CodeGenerator() = default;

// ---- CodeGenerator: base operations ----

bool CodeGenerator::ShouldUsePureFunction() { return false; }

CEString CodeGenerator::CreateList(SymScalarList& list) {
    CEString text(1, ListOpener());
    // The context appends to text itself, so the separators added directly between two Print calls
    // fall in the right place. An empty list gives just the opener and closer, "[]" here.
    PrintContext context{text, Notation::Text, 15};
    context.read_back = true;
    SymScalarListIterator it(list);
    bool first = true;
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (!first) text += L", ";
        first = false;
        (*item)->Print(context);
    }
    text += ListCloser();
    return text;
}

// For callers with no use for the inputs that are found: the list is filled and dropped.
int CodeGenerator::GenerateFunction(CEString const& name, SymScalar& scalar, codefragment& fragment) {
    SymScalarList inputs;
    return GenerateFunctionAndInputs(name, scalar, inputs, fragment);
}

CEString CodeGenerator::ArrayAccessStartDelimiter() { return CEString("["); }
CEString CodeGenerator::ArrayAccessEndDelimiter() { return CEString("]"); }
// Tells callers where to start counting. ArrayAccess does not add it, but writes the index text as
// given, so the offset has to be in that text already; Matlab and Lua answer 1.
int CodeGenerator::ArrayIndexStart() { return 0; }

// Built from the virtual delimiters, so a language with other brackets overrides only those:
// element 1 of p is p[1] here and p(1) in Matlab.
CEString CodeGenerator::ArrayAccess(CEString const& array, CEString const& index) {
    return array + ArrayAccessStartDelimiter() + index + ArrayAccessEndDelimiter();
}

void CodeGenerator::AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) {
    bool more_follow = outputs.Count() > 0;
    int count = inputs.Count();
    SymScalarListIterator in(inputs);
    int i = 0;
    for (SymScalar* input = in.Head(); input; input = in.Next(), ++i)
        AddInputParameter(input->GetRValue(), fragment, i == count - 1, more_follow);
    SymScalar* last_output = outputs.tail();
    SymScalarListIterator out(outputs);
    for (SymScalar* output = out.Head(); output; output = out.Next()) {
        // An output that is also an input already has its parameter from the loop above, and a
        // second one of the same name would be a redeclaration.
        if (inputs.contains_identical_entity(*output)) continue;
        AddOutputParameter(output->GetRValue(), fragment, output == last_output);
    }
}

// The switch picks the overload by the node's kind at run time, as overloads alone are chosen by
// static type. Nodes of other kinds are passed over without a line; each handle must hold a node,
// since its type is read unchecked.
void CodeGenerator::AddLocalDeclarations(SymScalarList& list, codefragment& fragment) {
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        RValue* node = item->GetRValue();
        switch (node->type()) {
        case rv_intermediate_variable: AddLocalDeclarationLine(As<RVIntermediateVariable>(node), fragment); break;
        case rv_variable: AddLocalDeclarationLine(As<RVVariable>(node), fragment); break;
        case rv_string_dimension_variable:
            AddLocalDeclarationLine(As<RVStringDimensionVariable>(node), fragment);
            break;
        default: break;
        }
    }
}

void CodeGenerator::CreateProcedureHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                                          SymScalarList& locals, codefragment& fragment) {
    // In a procedure the outputs are parameters as well, so it counts as having none only when
    // both lists are empty. CreateFunctionHeader counts differently.
    int no_parameters = (outputs.Count() == 0 && inputs.Count() == 0) ? 1 : 0;
    AddProcedureName(name, fragment, no_parameters, false);
    AddProcedureParameters(inputs, outputs, fragment);
    AddProcedureBodyHeader(outputs, locals, fragment);
}

void CodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList&, codefragment&) {}

// Assignments come out in list order, so each intermediate variable must stand after those its
// definition uses, as the walks above list them. Plain variables in the list are skipped, and a
// complete listing can be passed unfiltered.
void CodeGenerator::CreateProcedureBody(SymScalarList& list, codefragment& fragment) {
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next()) {
        if (item->type() == rv_intermediate_variable)
            AddCodeLine(As<RVIntermediateVariable>(item->GetRValue()), fragment);
    }
}

// The base form is the expression's own text in the format meant for reading back in.
// CCodeGenerator replaces it with a print that goes through the generator.
CEString CodeGenerator::AsCode(SymScalar scalar) { return scalar.AsString(15 | kReadBackFormat); }

// These hooks write nothing here. A language that declares variables or parameters overrides the
// ones it needs, and the methods that assemble headers can call them regardless.
void CodeGenerator::AddLocalDeclarationLine(RVIntermediateVariable*, codefragment&) {}
void CodeGenerator::AddLocalDeclarationLine(RVVariable*, codefragment&) {}
void CodeGenerator::AddLocalDeclarationLine(RVStringDimensionVariable*, codefragment&) {}
void CodeGenerator::AddInputParameter(RValue*, codefragment&, bool, bool) {}

// Unless a language marks outputs specially, an output is written like an input after which no
// other group of parameters comes.
void CodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    AddInputParameter(node, fragment, last, false);
}

void CodeGenerator::AddVectorOutputParameter(CEString const&, codefragment&) {}
void CodeGenerator::AddProcedureName(CEString const&, codefragment&, int, bool) {}

// The outputs are ignored because they are parameters of the procedure and so declared already;
// AddFunctionBodyHeader, whose outputs are not, declares them.
void CodeGenerator::AddProcedureBodyHeader(SymScalarList&, SymScalarList& locals, codefragment& fragment) {
    AddLocalDeclarations(locals, fragment);
}

void CodeGenerator::CreateVectorFunctionHeader(CEString const& name, CEString const& result_name,
                                               SymScalarList& outputs, SymScalarList& inputs, SymScalarList& locals,
                                               codefragment& fragment) {
    // The count of missing parameters is a constant 0: even without inputs, the result array added
    // two lines below is a parameter.
    AddVectorFunctionName(name, fragment, 0);
    AddProcedureParametersNoOutputs(inputs, fragment);
    AddVectorOutputParameter(result_name, fragment);
    AddVectorFunctionBodyHeader(outputs, locals, fragment);
}

void CodeGenerator::AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) {
    AddProcedureName(name, fragment, no_parameters, flag);
}

void CodeGenerator::AddVectorFunctionName(CEString const& name, codefragment& fragment, int no_parameters) {
    AddProcedureName(name, fragment, no_parameters, false);
}

// A function's outputs are local variables of its body, declared ahead of the other locals.
void CodeGenerator::AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    AddLocalDeclarations(outputs, fragment);
    AddLocalDeclarations(locals, fragment);
}

void CodeGenerator::AddVectorFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) {
    AddFunctionBodyHeader(outputs, locals, fragment);
}

void CodeGenerator::CreateFunctionHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                                         SymScalarList& locals, codefragment& fragment, bool flag) {
    int no_parameters = (outputs.Count() < 2 && inputs.Count() == 0) ? 1 : 0;
    AddFunctionName(name, fragment, no_parameters, flag);
    // An empty list goes to AddProcedureParameters so that only the inputs become parameters; the
    // real outputs go on to the body header, which declares them as locals.
    SymScalarList no_outputs;
    AddProcedureParameters(inputs, no_outputs, fragment);
    AddFunctionBodyHeader(outputs, locals, fragment);
}

void CodeGenerator::CreateFunctionFooter(CEString const&, SymScalar&, codefragment&) {}
void CodeGenerator::CreateFunctionFooter(CEString const&, SymVector&, codefragment&) {}
void CodeGenerator::CreateVectorFunctionFooter(CEString const&, SymScalar&, SymScalar&, codefragment&) {}

CEString CodeGenerator::GenerateDifferentialEquations(ODEListRValue const*, CEString const&, CEString const&,
                                                      CEString const&) {
    return CEString();
}

// Builds a new list and leaves the equations as they are. An entry stays when it is an equation
// whose left side is a function application with a variable as first operand. The order is kept,
// and when nothing qualifies the result is an empty list, not a null handle.
SymScalar CodeGenerator::StripInitialConditionsFromODEs(ODEListRValue const& equations) {
    SymScalarList kept;
    SymScalarListIterator it(equations.Operands());
    for (SymScalar* equation = it.Head(); equation; equation = it.Next()) {
        if (equation->type() != rv_equal) continue;
        // The type is tested before First is asked for, so the operand is read only on a function
        // application.
        SymScalar left = (*equation)->First();
        if (left.type() == rv_function_application && left->First()->IsVariable()) kept.add(*equation);
    }
    return SymScalar(new ListRValue(kept));
}

CEString CodeGenerator::AnonymousFunctionDeclaration(CEString const&) { return CEString(); }
CEString CodeGenerator::AnonymousFunctionEnd() { return CEString(); }
wchar_t CodeGenerator::ListOpener() { return L'['; }
wchar_t CodeGenerator::ListCloser() { return L']'; }
CEString CodeGenerator::ParameterTerminator() { return CEString(")"); }
CEString CodeGenerator::AssignmentOperator() { return CEString("="); }
// Written as digits, so the generated code needs no constant from a library; languages with a
// constant of their own override this.
CEString CodeGenerator::Pi() { return CEString("3.1415926535897932"); }
CEString CodeGenerator::LogicalOrSymbol() { return CEString("||"); }
CEString CodeGenerator::LogicalAndSymbol() { return CEString("&&"); }
CEString CodeGenerator::LogicalNotSymbol() { return CEString("!"); }
CEString CodeGenerator::ATan2Name() { return CEString("atan2"); }
CEString CodeGenerator::PowerName() { return CEString("pow"); }
CEString CodeGenerator::AbsName() { return CEString("abs"); }
// Kept apart from AbsName so that a language can test for zero with another function than the one
// it prints for absolute values. IfZero reads this one.
CEString CodeGenerator::ZeroTestAbsName() { return AbsName(); }

// The text ends at the colon and is completed by the next piece, or by the 0 that PrintPieces
// adds. Pieces 1 for x<0 and 2 for x<5 give (x<0?1:x<5?2:0); the operator groups to the right, so
// no inner parentheses are needed.
CEString CodeGenerator::Piece(CEString const& condition, CEString const& value) {
    return condition + CEString("?") + value + CEString(":");
}

// The kind is passed because a language may take some functions from another column, as Matlab
// does for the absolute value.
FunctionNameColumn CodeGenerator::FunctionNames(int) { return FunctionNameColumn::C; }

CEString CodeGenerator::FunctionName(UnaryRValue const* function) {
    return function->FunctionNameIn(FunctionNames(function->type()));
}

CEString CodeGenerator::FunctionName(int kind) { return FunctionRValue::KindName(kind, FunctionNames(kind)); }

// The tolerance scales with the size of the quantities tested. For a size of 2500 it is 2.5e-4:
// printed as 2.500000e-04, the mantissa is cut to 2.5 and the exponent to 4, and the sign is put
// back.
CEString CodeGenerator::ZeroTolerance(double zero_size) {
    // A size of zero, a negative one, a NaN or an infinity counts as 1, which gives 1.0e-7. A NaN
    // fails the first comparison, and the finite test keeps "inf", which has no exponent to split
    // off, out of the text.
    const double tolerance = 1.0e-7 * (zero_size > 0 && std::isfinite(zero_size) ? zero_size : 1.0);
    // The mantissa keeps one digit after its point at least, the exponent no sign or zeros it
    // does not need: 1.0e-7, 1.0e-10, 2.5e-4, 1.0e-4.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6e", tolerance);
    std::string text(buffer);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    while (mantissa.size() > 3 && mantissa.back() == '0') mantissa.pop_back();
    // The printed exponent carries a sign in either case, so exactly one character is removed
    // below. A plus is dropped for good; stripping zeros stops at the last digit, so a tolerance
    // of 1 reads 1.0e0.
    const bool negative = exponent[0] == '-';
    exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    return CEString((mantissa + "e" + (negative ? "-" : "") + exponent).c_str());
}

CEString CodeGenerator::IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                               CEString const& tolerance) {
    // The result has no parentheses around it, so it is an operand of lowest precedence: whoever
    // puts it into a larger expression has to enclose it.
    return ZeroTestAbsName() + CEString("(") + test + CEString(")<") + tolerance + CEString(" ? ") + value_if_zero +
           CEString(" : ") + otherwise;
}

bool CodeGenerator::HandleArcHyperbolics() { return false; }
bool CodeGenerator::HandleHyperbolics() { return true; }
bool CodeGenerator::HandleArcSin() { return true; }

// The sign counts as 1 at zero, and each language's form keeps to that. The argument needs no
// parentheses of its own: arithmetic binds tighter than the comparison, so x+1 gives (x+1<0?-1:1).
CodeGenerator::CodeForm CodeGenerator::SignumForm() { return {CEString("("), CEString(), CEString("<0?-1:1)")}; }
CodeGenerator::CodeForm CodeGenerator::ATan2Form() {
    // Built from the virtual name, so a language that only calls the function differently
    // overrides ATan2Name and leaves the form alone.
    return {ATan2Name() + CEString("("), CEString(","), CEString(")")};
}
// Two levels to override: PowerName for another function name, this form for another notation, as
// with the ^ operator of VBA.
CodeGenerator::CodeForm CodeGenerator::PowerForm() {
    return {PowerName() + CEString("("), CEString(","), CEString(")")};
}

namespace {
// Sets the arguments between the three parts of the form. A form for one argument has an empty
// middle, and the second argument then defaults to nothing.
CEString Filled(CodeGenerator::CodeForm const& form, CEString const& first, CEString const& second = CEString()) {
    return form.open + first + form.middle + second + form.close;
}
} // namespace

CEString CodeGenerator::Signum(CEString const& argument) { return Filled(SignumForm(), argument); }
CEString CodeGenerator::ATan2(CEString const& y, CEString const& x) { return Filled(ATan2Form(), y, x); }

CEString CodeGenerator::Power(CEString const& base, CEString const& exponent) {
    return Filled(PowerForm(), base, exponent);
}

// The unevaluated sum, the integral and the applied function as plain text.
void CodeGenerator::Sum(PrintContext const& context, UnevaluatedSumRValue const& sum) { sum.Print(context.AsText(4)); }

void CodeGenerator::Integral(PrintContext const& context, IntegralRValue const& integral) {
    integral.Print(context.AsText(4));
}

void CodeGenerator::ApplyFunction(PrintContext const& context, FunctionApplication const& application) {
    application.Print(context.AsText(4));
}

namespace {

// The pieces printed through the generator in order, each followed by
// after_piece (when it is a conditional piece that is not the last piece),
// then "0" when the last piece is conditional (the value when no condition
// holds); returns the number of conditional pieces.
int PrintPieces(PrintContext const& context, PiecewiseRValue const& piecewise, wchar_t const* after_piece) {
    SymScalarListIterator it(piecewise.Operands());
    // Compared by address below, so a piece that merely equals the last one is not taken for it.
    SymScalar* last = piecewise.Operands().tail();
    int conditional = 0;
    for (SymScalar* piece = it.Head(); piece; piece = it.Next()) {
        (*piece)->Print(context);
        if (piece->type() != rv_piece) continue;
        ++conditional;
        if (piece != last) context.out += after_piece;
    }
    // With a plain value at the end that value is the remainder and no 0 is added: the last
    // conditional piece is then completed by the value.
    if (last && last->type() == rv_piece) context.out += L'0';
    return conditional;
}

} // namespace

// Nothing is needed between pieces or at their end, because each one completes the piece before
// it. Languages whose pieces open a parenthesis override this to close them again.
void CodeGenerator::Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise) {
    context.out += L'(';
    PrintPieces(context, piecewise, L"");
    context.out += L')';
}

void CodeGenerator::GenerateFunctionClosureSingleVariable(CEString const&, SymScalar&, SymScalar&, codefragment&) {}

// ---- the C family ----

namespace {

// A page line's repeated parts: the solver's definitions name the same offset of two points or the
// same norm many times over, and a page line grows with every repetition. Each parenthesised
// expression written at least twice is written once, as a constant of a block around the line.
constexpr size_t kShortestShared = 16;
// Each round scans all parts again, so the work grows with the line's length times the number of
// constants; longer lines are written as they are.
constexpr size_t kLongestFactoredLine = 1 << 20;
// Limits the rounds, and with them the constants of one line; repetitions left after that stay
// written out.
constexpr int kMostShared = 256;

// A place in one particular string, valid only until that string changes.
struct Group {
    size_t begin;
    size_t length;
};

// Tells whether an opening parenthesis after this character begins an argument list. The closing
// brackets count because what they end can be called or indexed further.
bool EndsName(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'$' || c == L'.' || c == L')' || c == L']'; }

// Brackets are missing here because this test walks back over the name itself. The dot takes in
// qualified names such as Math.sin, and the dollar sign the names from SharedName.
bool InName(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'$' || c == L'.'; }

// The parenthesised groups that are expressions of their own, and the calls of the script's
// functions by name with their argument lists (the trigonometry of one angle recurs throughout a
// line); not a bare argument list, and no group with a comma of its own but a call's.
void ExpressionGroups(std::wstring const& text, std::vector<Group>& groups) {
    groups.clear();
    std::vector<size_t> open;
    // Runs parallel to open: one flag per parenthesis still open, set when a comma stands directly
    // inside it. In (a,(b)) the outer group is flagged and the inner one is not.
    std::vector<bool> comma;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'(') {
            open.push_back(i);
            comma.push_back(false);
        } else if (text[i] == L',' && !comma.empty()) {
            comma.back() = true;
        } else if (text[i] == L')' && !open.empty()) {
            size_t begin = open.back();
            bool const listed = comma.back();
            open.pop_back();
            comma.pop_back();
            if (begin > 0 && EndsName(text[begin - 1])) {
                // A call: its name begins with a letter and follows no name of its own.
                size_t start = begin;
                while (start > 0 && InName(text[start - 1])) --start;
                // No name at all means the parenthesis follows a closing bracket, and a first
                // character that is no letter means a number or a shared name. Neither is a call
                // that could be taken out whole.
                if (start == begin || !std::iswalpha(text[start])) continue;
                begin = start;
            } else if (listed) {
                continue;
            }
            // Groups are recorded as they close, so the list is sorted by end position and an
            // inner group comes before the one around it. The replacement in FactoredPageLine
            // relies on this when it goes backwards.
            groups.push_back({begin, i - begin + 1});
        }
    }
}

// The closing dollar sign keeps one name from being found inside another: a search for $1$ does
// not hit $12$.
std::wstring SharedName(int k) { return L"$" + std::to_wstring(k) + L"$"; }

// Each round writes the longest group that occurs twice (in the line or in a constant already
// taken out) as a new constant; the constants come out each after those it uses.
CEString FactoredPageLine(CEString const& line) {
    CEString const plain = line + CEString(";");
    size_t const equals = line.find(L'=');
    // The first equals sign is the assignment; any in comparisons come later. Only the value after
    // it is searched, so the target is never replaced.
    if (equals == std::wstring::npos || line.size() > kLongestFactoredLine) return plain;
    // Part 0 is the value and part k+1 holds the constant named by SharedName(k); the loops below
    // convert between the two with j - 1 and i - 1.
    std::vector<std::wstring> parts{line.substr(equals + 1)};
    std::vector<Group> groups;
    for (int k = 0; k < kMostShared; ++k) {
        // The keys are views into the parts, so no part may change while the map is read. That is
        // why best is a string of its own: it is still needed while the parts are being rewritten.
        std::map<std::wstring_view, int> counts;
        for (std::wstring const& part : parts) {
            ExpressionGroups(part, groups);
            for (Group const& g : groups)
                if (g.length >= kShortestShared) ++counts[std::wstring_view(part).substr(g.begin, g.length)];
        }
        std::wstring best;
        // The map is sorted by text and only a longer group replaces the best, so among groups of
        // equal length the first in that order wins and the same line gives the same constants
        // each time.
        for (auto const& [text, count] : counts)
            if (count > 1 && text.size() > best.size()) best = std::wstring(text);
        if (best.empty()) break;
        std::wstring const name = SharedName(k);
        for (std::wstring& part : parts) {
            // Scanned afresh for each part, since groups holds the places of whichever part was
            // scanned last.
            ExpressionGroups(part, groups);
            // From the right, so that earlier places stay where they are; equal groups never nest.
            for (auto g = groups.rbegin(); g != groups.rend(); ++g)
                if (g->length == best.size() && part.compare(g->begin, g->length, best) == 0)
                    part.replace(g->begin, g->length, name);
        }
        // Added after the replacement, or the constant would be replaced by its own name. As a
        // part it is searched in the next rounds, so a repetition within it is taken out as well.
        parts.push_back(best);
    }
    if (parts.size() == 1) return plain;
    std::wstring out = L"{";
    std::vector<bool> written(parts.size(), false);
    // Numbering is no usable order: a later constant may contain an earlier name, and an earlier
    // one may have had a later name put into it. So passes go over the constants and write those
    // whose names used are all written. Counting starts at 1 because part 0 is not a constant.
    for (size_t done = 1; done < parts.size();) {
        size_t const before = done;
        for (size_t j = 1; j < parts.size(); ++j) {
            if (written[j]) continue;
            bool ready = true;
            for (size_t i = 1; i < parts.size() && ready; ++i)
                if (!written[i] && i != j && parts[j].find(SharedName(static_cast<int>(i - 1))) != std::wstring::npos)
                    ready = false;
            if (!ready) continue;
            out += L"const " + SharedName(static_cast<int>(j - 1)) + L"=" + parts[j] + L";";
            written[j] = true;
            ++done;
        }
        // A pass that writes nothing would repeat for ever; the unfactored line is returned
        // instead.
        if (done == before) return plain;
    }
    // The braces confine the constants to this line, so the next line can begin again at $0$.
    out += line.substr(0, equals + 1) + parts[0] + L";}";
    // Taking out does not always pay. A 16 character group used twice in a=G*G makes 39 characters
    // with its constant against 36 without, so the plain line stays; used three times it is 43
    // against 53.
    if (out.size() >= plain.size()) return plain;
    return CEString(out);
}

} // namespace

// The generator for script applets takes the longer way through evaluation and factoring; for the
// others the line is the equation with tab and semicolon.
void CCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    // A page runs every line at each drag, and its definitions arrive as the solver built them, with
    // negations of negations and unfolded numbers; it writes them evaluated as the other notations
    // do, on a private copy, and keeps the written form when evaluation makes it no shorter.
    // The definitions share their subexpressions: each shared one is evaluated once, and each form
    // prints each shared one once.
    if (dynamic_cast<JavaScriptAppletCodeGenerator const*>(this) && variable->Definition().GetRValue()) {
        SymScalar const definition = variable->Definition();
        // Used for both forms, so each print gets a sharing scope over its own definition, one
        // that ends with the print.
        auto page_equation = [this](RVIntermediateVariable const& written) {
            SharedPrintScope shared(written.Definition(), *this);
            return written.EquationAsCode(*this);
        };
        CEString line = page_equation(*variable);
        SymScalar evaluated;
        {
            // The inner block ends this scope before anything is printed, so sharing covers just
            // the evaluation.
            SharedEvaluationScope shared(definition);
            evaluated = definition->Evaluate();
        }
        // The copy takes over the name, so both lines assign to the same target, and the variable
        // in the tree keeps its definition.
        auto* copy = new RVIntermediateVariable(variable->NameVariable(), evaluated, variable->Stickiness());
        // Owns the copy: the raw pointer is good only as long as this handle lives.
        SymScalar held(copy);
        CEString shorter = page_equation(*copy);
        // At equal length the form as written stays. The comparison is made before factoring, so
        // it is the unfactored lengths that decide.
        if (shorter.size() < line.size()) line = shorter;
        Line(fragment, tab + FactoredPageLine(line));
        return;
    }
    Line(fragment, tab + variable->EquationAsCode(*this) + CEString(";"));
}

CEString CCodeGenerator::AsCode(SymScalar scalar) { return scalar->AsCodeString(*this); }

// In C an output is passed as a pointer, so the name to assign to is the dereferenced parameter: r
// becomes *r_. The languages below leave out the star.
CEString CCodeGenerator::OutputName(CEString& name) { return CEString("*") + name + CEString("_"); }

void CCodeGenerator::AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) {
    Line(fragment, tab + name + CEString(" = ") + value + CEString(";"));
}

CEString CCodeGenerator::FunctionInvocation(CEString const& function_name, SymScalarList& arguments) {
    CEString text = function_name + CEString("(");
    // Passing this generator makes each argument print in its language. The context writes into
    // text, between the commas added here; without arguments the result is f().
    PrintContext context{text, Notation::Code, 15, false, this};
    SymScalarListIterator it(arguments);
    bool first = true;
    for (SymScalar* argument = it.Head(); argument; argument = it.Next()) {
        if (!first) text += L',';
        first = false;
        (*argument)->Print(context);
    }
    text += L')';
    return text;
}

// The last value is included, and no type is written, so the loop variable must be declared
// before. With i, 1, n and 1 the line is for(i = 1;i<=n;i+= 1). The level goes up after the brace,
// to be taken back by AddForEnd.
void CCodeGenerator::AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                                 CEString const& step, codefragment& fragment) {
    Line(fragment, CEString("for(") + variable + CEString(" = ") + first + CEString(";") + variable + CEString("<=") +
                       last + CEString(";") + variable + CEString("+= ") + step + CEString(")"));
    Line(fragment, CEString("{"));
    ++fragment.level;
}

void CCodeGenerator::AddForEnd(CEString const&, codefragment& fragment) {
    // Lowered before the brace is written, so that it lines up with its opening line. At level 0
    // it stays, as a negative level has no meaning.
    if (fragment.level > 0) --fragment.level;
    Line(fragment, CEString("}"));
}

void CCodeGenerator::AddIfBegin(CEString const& condition, codefragment& fragment) {
    Line(fragment, CEString("if (") + condition + CEString(")"));
    Line(fragment, CEString("{"));
    ++fragment.level;
}

// Closes the branch that AddIfBegin opened and opens the next, so the level is the same after the
// call as before it and a single AddIfEnd finishes both.
void CCodeGenerator::AddElse(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
    Line(fragment, CEString("}"));
    Line(fragment, CEString("else"));
    Line(fragment, CEString("{"));
    ++fragment.level;
}

void CCodeGenerator::AddIfEnd(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
    Line(fragment, CEString("}"));
}

// The tab is part of the line and comes on top of the fragment's level, so declarations are
// indented even at level 0.
void CCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    Line(fragment, tab + CEString("double ") + name + CEString(";"));
}

void CCodeGenerator::AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) {
    Line(fragment, tab + CEString("double ") + name + CEString(" = ") + value + CEString(";"));
}

// Collected in the generator's own fragment, not in the one being written; an empty line follows
// each prototype. Languages that need no prototypes override this with nothing.
void CCodeGenerator::AddForwardDeclaration(CEString name, CEString parameters) {
    forward_declarations.Add(CEString("double ") + name + CEString("(") + parameters + CEString(");"));
    forward_declarations.Add(CEString());
}

// Writes the closing brace itself, so AddFunctionBodyEndDelimeter must not be called for the same
// body.
void CCodeGenerator::CreateFunctionFooter(CEString const&, CEString const& value, codefragment& fragment) {
    Line(fragment, tab + CEString("return ") + value + CEString(";"));
    Line(fragment, CEString("}"));
}

CEString CCodeGenerator::ArrayType() { return CEString("double* "); }
CEString CCodeGenerator::ScalarType() { return CEString("double "); }
void CCodeGenerator::AddFunctionBodyStartDelimeter(codefragment& fragment) { Line(fragment, CEString("{")); }
void CCodeGenerator::AddFunctionBodyEndDelimeter(codefragment& fragment) { Line(fragment, CEString("}")); }

// A C++ output is a reference, assigned by its plain name.
CEString CppCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }

CEString CSharpCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }
CEString CSharpCodeGenerator::ZeroTestAbsName() { return AbsName(); }
CEString CSharpCodeGenerator::Pi() { return CEString("Math.PI"); }
CEString CSharpCodeGenerator::PowerName() { return CEString("Math.Pow"); }
CEString CSharpCodeGenerator::AbsName() { return CEString("Math.Abs"); }
CEString CSharpCodeGenerator::ATan2Name() { return CEString("Math.Atan2"); }
FunctionNameColumn CSharpCodeGenerator::FunctionNames(int) { return FunctionNameColumn::CSharp; }
CEString CSharpCodeGenerator::ArrayType() { return CEString("double[] "); }
// C# methods may be called ahead of their declaration, so there is no prototype to write.
void CSharpCodeGenerator::AddForwardDeclaration(CEString, CEString) {}

// Neither tab nor semicolon: indentation is syntax in Python, so it must come from the fragment's
// level alone, which AddFunctionBodyStartDelimeter raises.
void PythonCodeGenerator::AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) {
    Line(fragment, variable->EquationAsCode(*this));
}

bool PythonCodeGenerator::ShouldUsePureFunction() { return true; }

// Python puts the value first and the condition after it. Two pieces chain as 1 if x<0 else 2 if
// x<5 else 0, where the first true condition decides.
CEString PythonCodeGenerator::Piece(CEString const& condition, CEString const& value) {
    return value + CEString(" if ") + condition + CEString(" else ");
}

CEString PythonCodeGenerator::IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                                     CEString const& tolerance) {
    return value_if_zero + CEString(" if ") + AbsName() + CEString("(") + test + CEString(")<") + tolerance +
           CEString(" else ") + otherwise;
}
CEString PythonCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }
CEString PythonCodeGenerator::Pi() { return CEString("math.pi"); }
CEString PythonCodeGenerator::PowerName() { return CEString("math.pow"); }
CEString PythonCodeGenerator::AbsName() { return CEString("math.fabs"); }
CEString PythonCodeGenerator::ATan2Name() { return CEString("math.atan2"); }
CodeGenerator::CodeForm PythonCodeGenerator::SignumForm() {
    return {CEString("(-1 if "), CEString(), CEString("<0 else 1)")};
}
CEString PythonCodeGenerator::LogicalOrSymbol() { return CEString("or"); }
CEString PythonCodeGenerator::LogicalAndSymbol() { return CEString("and"); }
CEString PythonCodeGenerator::LogicalNotSymbol() { return CEString("not"); }

FunctionNameColumn PythonCodeGenerator::FunctionNames(int) { return FunctionNameColumn::Python; }
CEString PythonCodeGenerator::ScalarType() { return CEString(); }
CEString PythonCodeGenerator::ArrayType() { return CEString(); }
void PythonCodeGenerator::AddForwardDeclaration(CEString, CEString) {}
// The level stands for the braces of C. Each call needs its AddFunctionBodyEndDelimeter, or the
// code after the function would still belong to its body.
void PythonCodeGenerator::AddFunctionBodyStartDelimeter(codefragment& fragment) { ++fragment.level; }

void PythonCodeGenerator::AddFunctionBodyEndDelimeter(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
}

CEString MatlabCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }

// The condition is a factor of 0 or 1, and the text ends in the opposite factor, waiting for the
// remainder. The remainder must be a single operand, which Piecewise sees to.
CEString MatlabCodeGenerator::Piece(CEString const& condition, CEString const& value) {
    return CEString("(") + condition + CEString(")*(") + value + CEString(")+(1-(") + condition + CEString("))*");
}

// Matlab has no conditional operator: the comparison is a 0 or 1 factor, as
// a condition is in a piece.
CEString MatlabCodeGenerator::IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                                     CEString const& tolerance) {
    CEString is_zero = CEString("(") + AbsName() + CEString("(") + test + CEString(")<") + tolerance + CEString(")");
    return is_zero + CEString("*(") + value_if_zero + CEString(")+(1-") + is_zero + CEString(")*(") + otherwise +
           CEString(")");
}

// A piece ends in the factor that the rest completes: every later piece is
// grouped into that one factor, so that the first true condition selects.
void MatlabCodeGenerator::Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise) {
    context.out += L'(';
    // Pieces 1 for x<0 and 2 for x<5 come out as ((x<0)*(1)+(1-(x<0))*((x<5)*(2)+(1-(x<5))*0)).
    int groups = PrintPieces(context, piecewise, L"(");
    SymScalar* last = piecewise.Operands().tail();
    // PrintPieces opens a parenthesis after each conditional piece but the last in the list. When
    // the list ends in a conditional piece, one fewer was opened than the count it returned.
    if (last && last->type() == rv_piece) --groups;
    for (int i = 0; i < groups; ++i) context.out += L')';
    context.out += L')';
}
CEString MatlabCodeGenerator::PowerName() { return CEString("power"); }

// Matlab's abs is the plain name of the absolute value.
FunctionNameColumn MatlabCodeGenerator::FunctionNames(int kind) {
    return kind == rv_fabs ? FunctionNameColumn::Plain : FunctionNameColumn::C;
}

CEString MatlabCodeGenerator::ArrayAccessStartDelimiter() { return CEString("("); }
CEString MatlabCodeGenerator::ArrayAccessEndDelimiter() { return CEString(")"); }
int MatlabCodeGenerator::ArrayIndexStart() { return 1; }
bool MatlabCodeGenerator::HandleArcHyperbolics() { return true; }
// Matlab's sign is 0 at 0, where the sign is 1.
CodeGenerator::CodeForm MatlabCodeGenerator::SignumForm() {
    // The comparison counts as 0 or 1: for -3 this is 2*0-1 = -1, for 0 and for 5 it is 2*1-1 = 1.
    return {CEString("(2*("), CEString(), CEString(">=0)-1)")};
}

CEString JavaCodeGenerator::ZeroTestAbsName() { return AbsName(); }
CEString JavaCodeGenerator::Pi() { return CEString("Math.PI"); }
// safePow is not part of the language's Math functions, so in applet style the surrounding page
// has to define it.
CEString JavaCodeGenerator::PowerName() { return CEString(applet_style ? "safePow" : "Math.pow"); }
CEString JavaCodeGenerator::AbsName() { return CEString("Math.abs"); }
CEString JavaCodeGenerator::ATan2Name() { return CEString("Math.atan2"); }
FunctionNameColumn JavaCodeGenerator::FunctionNames(int) { return FunctionNameColumn::Java; }
bool JavaCodeGenerator::HandleHyperbolics() { return false; }
CEString JavaCodeGenerator::ArrayType() { return CEString("double[] "); }
void JavaCodeGenerator::AddForwardDeclaration(CEString, CEString) {}

// Opens a function whose body is one expression; the caller writes the expression next and then
// AnonymousFunctionEnd, which supplies the brace.
CEString JavaScriptCodeGenerator::AnonymousFunctionDeclaration(CEString const& parameter) {
    return CEString("function(") + parameter + CEString(") {return ");
}
CEString JavaScriptCodeGenerator::AnonymousFunctionEnd() { return CEString("}"); }

// The names come without the Math prefix, so the script that runs the code must have these
// functions in scope.
CEString JavaScriptNoMathCodeGenerator::ATan2Name() { return CEString("atan2"); }
CEString JavaScriptNoMathCodeGenerator::PowerName() { return CEString("pow"); }
CEString JavaScriptNoMathCodeGenerator::AbsName() { return CEString("abs"); }
FunctionNameColumn JavaScriptNoMathCodeGenerator::FunctionNames(int) { return FunctionNameColumn::Plain; }
bool JavaScriptNoMathCodeGenerator::HandleHyperbolics() { return true; }
bool JavaScriptNoMathCodeGenerator::HandleArcHyperbolics() { return true; }
CEString JavaScriptCodeGenerator::ScalarType() { return CEString(" "); }
CEString JavaScriptCodeGenerator::ArrayType() { return CEString(" "); }

CEString ActionScriptCodeGenerator::ScalarType() { return CEString(" "); }
CEString ActionScriptCodeGenerator::ArrayType() { return CEString(" "); }

CEString VBCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }

// Left open after the second argument: what follows becomes the third one, and Piecewise adds the
// closing parentheses.
CEString VBCodeGenerator::Piece(CEString const& condition, CEString const& value) {
    return CEString("Iif(") + condition + CEString(",") + value + CEString(",");
}

CEString VBCodeGenerator::IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                                 CEString const& tolerance) {
    return CEString("Iif(") + AbsName() + CEString("(") + test + CEString(")<") + tolerance + CEString(" , ") +
           value_if_zero + CEString(" , ") + otherwise + CEString(")");
}

// Each conditional piece opens an Iif that the end closes.
void VBCodeGenerator::Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise) {
    context.out += L'(';
    // Here each conditional piece opens a call, the last one too, so the count is used
    // undiminished, unlike in Matlab. Two pieces give (Iif(x<0,1,Iif(x<5,2,0))).
    int conditional = PrintPieces(context, piecewise, L"");
    for (int i = 0; i < conditional; ++i) context.out += L')';
    context.out += L')';
}
CEString VBCodeGenerator::Pi() { return CEString("Math.Pi"); }
CEString VBCodeGenerator::PowerName() { return CEString("Math.Pow"); }
CEString VBCodeGenerator::AbsName() { return CEString("Math.Abs"); }
CEString VBCodeGenerator::ATan2Name() { return CEString("Math.Atan2"); }
// Math.Sign and Sgn give 0 at 0, where the sign is 1.
CodeGenerator::CodeForm VBCodeGenerator::SignumForm() { return {CEString("IIf("), CEString(), CEString("<0,-1,1)")}; }
CEString VBCodeGenerator::LogicalOrSymbol() { return CEString("Or"); }
CEString VBCodeGenerator::LogicalAndSymbol() { return CEString("And"); }
CEString VBCodeGenerator::LogicalNotSymbol() { return CEString("Not"); }

FunctionNameColumn VBCodeGenerator::FunctionNames(int) { return FunctionNameColumn::VB; }

CEString VBCodeGenerator::ArrayAccessStartDelimiter() { return CEString("("); }
CEString VBCodeGenerator::ArrayAccessEndDelimiter() { return CEString(")"); }
void VBCodeGenerator::AddForwardDeclaration(CEString, CEString) {}
void VBCodeGenerator::AddFunctionBodyStartDelimeter(codefragment&) {}
// The procedure's own first line opens a Basic body, so there is no opening delimiter and only the
// end is written.
void VBCodeGenerator::AddFunctionBodyEndDelimeter(codefragment& fragment) { Line(fragment, CEString("End Sub")); }

// VBA has no Math class, so pi is written as digits and the function names stand without a prefix.
CEString VBACodeGenerator::Pi() { return CEString("3.1415926535897932"); }
// Power does not print this name, because PowerForm below writes the operator instead.
CEString VBACodeGenerator::PowerName() { return CEString("pow"); }
CEString VBACodeGenerator::AbsName() { return CEString("abs"); }
CEString VBACodeGenerator::ATan2Name() { return CEString("atan2"); }

FunctionNameColumn VBACodeGenerator::FunctionNames(int) { return FunctionNameColumn::VBA; }

bool VBACodeGenerator::HandleHyperbolics() { return false; }
// The only inverse trigonometric function built into VBA is Atn, hence the different answer from
// the base class.
bool VBACodeGenerator::HandleArcSin() { return false; }

// Both operands get parentheses, as an operator, unlike a call, does not separate them from their
// surroundings: a+b to the n-1 is (a+b)^(n-1).
CodeGenerator::CodeForm VBACodeGenerator::PowerForm() { return {CEString("("), CEString(")^("), CEString(")")}; }
CodeGenerator::CodeForm VBACodeGenerator::SignumForm() { return {CEString("IIf("), CEString(), CEString("<0,-1,1)")}; }

CEString LuaCodeGenerator::OutputName(CEString& name) { return name + CEString("_"); }

// Works as a conditional because in Lua only nil and false are untrue: a value of 0 still ends the
// chain. As and binds tighter than or, pieces follow one another without grouping: (x<0) and (1)
// or (x<5) and (2) or 0.
CEString LuaCodeGenerator::Piece(CEString const& condition, CEString const& value) {
    return CEString("(") + condition + CEString(") and (") + value + CEString(") or ");
}

CEString LuaCodeGenerator::IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                                  CEString const& tolerance) {
    return AbsName() + CEString("(") + test + CEString(")<") + tolerance + CEString(" and ") + value_if_zero +
           CEString(" or ") + otherwise;
}
CEString LuaCodeGenerator::Pi() { return CEString("math.pi"); }
// The same flag decides this name, the two below and the column in FunctionNames, so all functions
// in the output are either taken from the math table or expected as globals.
CEString LuaCodeGenerator::PowerName() { return CEString(math_library ? "math.pow" : "pow"); }
CEString LuaCodeGenerator::AbsName() { return CEString(math_library ? "math.abs" : "abs"); }
CEString LuaCodeGenerator::ATan2Name() { return CEString(math_library ? "math.atan2" : "atan2"); }
CodeGenerator::CodeForm LuaCodeGenerator::SignumForm() {
    return {CEString("("), CEString(), CEString("<0 and -1 or 1)")};
}
CEString LuaCodeGenerator::LogicalOrSymbol() { return CEString("or"); }
CEString LuaCodeGenerator::LogicalAndSymbol() { return CEString("and"); }
CEString LuaCodeGenerator::LogicalNotSymbol() { return CEString("not"); }

FunctionNameColumn LuaCodeGenerator::FunctionNames(int) {
    return math_library ? FunctionNameColumn::Lua : FunctionNameColumn::C;
}

CEString LuaCodeGenerator::AnonymousFunctionDeclaration(CEString const& parameter) {
    return CEString("function(") + parameter + CEString(") return ");
}
CEString LuaCodeGenerator::AnonymousFunctionEnd() { return CEString("end"); }
// Lua sequences count from 1 by convention, and the length operator and ipairs rely on it.
int LuaCodeGenerator::ArrayIndexStart() { return 1; }
CEString LuaCodeGenerator::ScalarType() { return CEString(" "); }
CEString LuaCodeGenerator::ArrayType() { return CEString(" "); }
void LuaCodeGenerator::AddForwardDeclaration(CEString, CEString) {}
// The function line itself opens the block in Lua, so only the closing end is written.
void LuaCodeGenerator::AddFunctionBodyStartDelimeter(codefragment&) {}
void LuaCodeGenerator::AddFunctionBodyEndDelimeter(codefragment& fragment) { Line(fragment, CEString("end")); }
