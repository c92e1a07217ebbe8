#pragma once

// Generated source text and the code generators. A generator is a strategy
// with one virtual operation per decision that differs between target
// notations; expression nodes print themselves by calling back into the
// generator of their print context (RValue::Print in code). A generator lives for one
// printing call: its auxiliary fragments, function counter and list of
// defined functions start empty every time.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "algebra/SymScalarList.h"
#include "base/CEString.h"

class AbstractName;
class FunctionApplication;
class IntegralRValue;
class ODEListRValue;
class PiecewiseRValue;
class RValue;
class RVIntermediateVariable;
class RVStringDimensionVariable;
class RVVariable;
class SCName;
class SCReal;
class SymBaseFunction;
class SymFunction;
class SymScalar;
class SymVector;
class UnaryRValue;
class UnevaluatedSumRValue;
enum class FunctionNameColumn : uint8_t;
enum class Notation : uint8_t;
struct PrintContext;

// A piece of generated text with an indentation state. Every generated line
// goes through Add.
class codefragment {
public:
    codefragment() = default;

    // Appends the indent unit once per level (none at level 0 or below), the
    // line and a newline.
    void Add(CEString const& line);
    // The text becomes the other fragment's text followed by this one's.
    void Prepend(codefragment const& other);

    CEString indent_unit = CEString("    ");
    int32_t level = 0;
    CEString text;
};

class CodeGenerator {
public:
    CodeGenerator();
    CodeGenerator(CodeGenerator const&) = delete;
    CodeGenerator& operator=(CodeGenerator const&) = delete;
    virtual ~CodeGenerator();

    // ---- virtual operations, in slot order ----
    virtual bool ShouldUsePureFunction();
    virtual CEString CreateList(SymScalarList& list);
    virtual int GenerateFunction(CEString const& name, SymScalar& scalar, codefragment& fragment);
    virtual CEString ArrayAccessStartDelimiter();
    virtual CEString ArrayAccessEndDelimiter();
    virtual int ArrayIndexStart();
    virtual CEString ArrayAccess(CEString const& array, CEString const& index);
    virtual void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment);
    virtual void AddLocalDeclarations(SymScalarList& list, codefragment& fragment);
    virtual void CreateProcedureHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                                       SymScalarList& locals, codefragment& fragment);
    virtual void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment);
    virtual void CreateProcedureBody(SymScalarList& list, codefragment& fragment);
    virtual void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) = 0;
    virtual CEString AsCode(SymScalar scalar);
    virtual void AddLocalDeclarationLine(RVIntermediateVariable* variable, codefragment& fragment);
    virtual void AddLocalDeclarationLine(RVVariable* variable, codefragment& fragment);
    virtual void AddLocalDeclarationLine(RVStringDimensionVariable* variable, codefragment& fragment);
    virtual void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow);
    virtual void AddOutputParameter(RValue* node, codefragment& fragment, bool last);
    virtual void AddVectorOutputParameter(CEString const& result_name, codefragment& fragment);
    virtual void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag);
    virtual void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment);
    virtual void CreateVectorFunctionHeader(CEString const& name, CEString const& result_name, SymScalarList& outputs,
                                            SymScalarList& inputs, SymScalarList& locals, codefragment& fragment);
    virtual void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag);
    virtual void AddVectorFunctionName(CEString const& name, codefragment& fragment, int no_parameters);
    virtual void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment);
    virtual void AddVectorFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment);
    virtual void CreateFunctionHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                                      SymScalarList& locals, codefragment& fragment, bool flag);
    virtual void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment);
    virtual void CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y,
                                            codefragment& fragment);
    virtual CEString GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                                   CEString const& state_name, CEString const& time_name);
    virtual CEString AnonymousFunctionDeclaration(CEString const& parameter);
    virtual CEString AnonymousFunctionEnd();
    virtual wchar_t ListOpener();
    virtual wchar_t ListCloser();
    virtual CEString ParameterTerminator();
    virtual CEString AssignmentOperator();
    virtual CEString Pi();
    virtual CEString LogicalOrSymbol();
    virtual CEString LogicalAndSymbol();
    virtual CEString LogicalNotSymbol();
    virtual CEString ATan2Name();
    virtual CEString PowerName();
    virtual CEString AbsName();
    // The absolute-value function of the zero test: AbsName, except where that
    // name takes an integer (C's abs truncates the tested double).
    virtual CEString ZeroTestAbsName();
    virtual CEString Piece(CEString const& condition, CEString const& value);
    // The column of the function-name table that names a one-operand kind in
    // the language.
    virtual FunctionNameColumn FunctionNames(int kind);
    // The test is zero below its tolerance: 1.0e-7 of the zero's size (1 for a pure number, the
    // figure's unit for a length), the text ZeroTolerance gives.
    virtual CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                            CEString const& tolerance);
    CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise) {
        return IfZero(test, value_if_zero, otherwise, ZeroTolerance(1.0));
    }
    // The literal of 1.0e-7 times zero_size, as every source language reads it: "1.0e-7" at size 1.
    static CEString ZeroTolerance(double zero_size);
    virtual bool HandleArcHyperbolics();
    virtual bool HandleHyperbolics();
    virtual bool HandleArcSin();
    // The words of the forms the nodes print their operands into: open,
    // first operand, middle, second operand, close.
    struct CodeForm {
        CEString open;
        CEString middle;
        CEString close;
    };
    virtual CodeForm SignumForm();
    virtual CodeForm ATan2Form();
    virtual CodeForm PowerForm();
    // The nodes the language writes its own way, appended to the context's buffer.
    virtual void Sum(PrintContext const& context, UnevaluatedSumRValue const& sum);
    virtual void Integral(PrintContext const& context, IntegralRValue const& integral);
    virtual void ApplyFunction(PrintContext const& context, FunctionApplication const& application);
    virtual void Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise);
    virtual void GenerateFunctionClosureSingleVariable(CEString const& name, SymScalar& expression, SymScalar& variable,
                                                       codefragment& fragment);

    // ---- drivers ----
    // The support code collected while printing, then either a function
    // called name computing the scalar (when it holds intermediate variables)
    // or the scalar as inline code.
    CEString GenerateFunctionOrInline(CEString const& name, SymScalar& scalar);
    // Records the identifiers of the expression's variables (variable_identifiers).
    void NoteVariableIdentifiers(SymScalar const& scalar);
    int GenerateFunctionAndInputs(CEString const& name, SymScalar& scalar, SymScalarList& inputs,
                                  codefragment& fragment);
    // Free variables (canonically sorted) and intermediate variables (each
    // after those its definition uses) of the outputs; always 0.
    int GetInputsAndLocals(SymScalarList& outputs, SymScalarList& inputs, SymScalarList& locals);
    // "F__f" and the next value of the counter.
    CEString NewFunctionName();
    // A whole procedure for page code: the extra fragment's text follows the
    // header; function_definitions goes in front of the result.
    int GenerateCode(CEString const& name, SymScalarList& outputs, codefragment& fragment, codefragment& extra,
                     bool use_member_names);
    // A function of the one parameter variable computing the expression.
    // parameters_only: the other free variables are left to the enclosing
    // code instead of being declared with their current values.
    int GenerateFunctionSingleVariable(CEString const& name, SymScalar& expression, SymScalar& variable,
                                       codefragment& fragment, bool parameters_only, bool header_flag);
    // Records the application unless a function of that name is recorded.
    void AddDefinedFunction(FunctionApplication* application);
    bool ContainsFunctionWithName(SCName const& name);
    // Member-name printing ("this.") of the listed variables on or off.
    void UseThisOnName(SymScalarList& list, bool flag);
    // The locals' intermediate variables only, as private copies whose
    // definitions read each function variable's definition as a plain
    // variable named like the function variable.
    void ReplaceFunctionCalls(SymScalarList& locals, SymScalarList& functions);

    // ---- identifiers ----
    // The name as written into source: unchanged when it is a valid identifier
    // of the language that is no reserved word, else a mangled identifier
    // (injective, and never equal to an unchanged name). Empty stays empty.
    virtual CEString IdentifierName(CEString const& name);
    // Words a generated name must not be: keywords, and names of the language
    // that generated code calls or that its headers define as macros.
    virtual bool IsReservedWord(CEString const& word);
    // The name of a user function as written into source: IdentifierName,
    // and never a local name of the auxiliary functions that call it.
    CEString FunctionIdentifierName(CEString const& name);
    // The text of a variable's name that IdentifierName takes: the C form,
    // or for a name beyond ASCII the name itself.
    static CEString IdentifierSource(AbstractName const* name);
    // The identifier of a name the generator makes from a variable's: the
    // variable's identifier and the suffix.
    CEString GeneratedName(RValue const* variable, wchar_t const* suffix);
    // A number computed while printing (the value of a quotient or of a
    // reciprocal of numbers) with number_digits significant digits, never
    // cut to 0 however small, in brackets when negative.
    CEString NumberText(SCReal const& value) const;
    // The node in this generator's notation.
    CEString CodeText(RValue const* node);

    // The name of a one-operand function, or of a function kind, in the
    // language (FunctionNames).
    CEString FunctionName(UnaryRValue const* function);
    CEString FunctionName(int kind);
    // The forms filled with operand texts.
    CEString Signum(CEString const& argument);
    CEString ATan2(CEString const& y, CEString const& x);
    CEString Power(CEString const& base, CEString const& exponent);

    // ---- vectors ----
    // A procedure computing the vector (outputs name + "_x" and name + "_y"),
    // or a pure function where the language prefers one.
    virtual int GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment);
    // Two assignments, to name + "_x" and name + "_y"; no frame.
    virtual void GenerateInlineCode(CEString const& name, SymVector& vector, codefragment& fragment);
    virtual void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment);
    // The support code collected while printing, then the vector's function
    // (when a component uses intermediate variables) or its inline code.
    CEString GenerateFunctionOrInline(CEString const& name, SymVector& vector);
    // A function that writes the vector into its result parameter name + "_v".
    int GeneratePureFunction(CEString const& name, SymVector& vector, codefragment& fragment);
    // Declarations of the inputs and code lines of the locals, without a frame.
    int GenerateInlineCode(SymScalarList& outputs, codefragment& fragment);
    void AddProcedureParametersNoOutputs(SymScalarList& inputs, codefragment& fragment);

    // A new plain list of the equations whose left side applies a function
    // to a variable, in order (shared, not copied): the initial conditions
    // and anything else dropped.
    static SymScalar StripInitialConditionsFromODEs(ODEListRValue const& equations);

    // Four blanks: the indentation that body lines carry in their own text.
    static CEString const tab;

    CEString parameter_indent;
    SymScalarList defined_functions;
    codefragment function_definitions;
    codefragment forward_declarations;
    int32_t function_count = 0;
    int32_t number_digits = 15;

    // Variables the generator made itself (array elements of the
    // differential-equation function): the C name of each, and the text
    // IdentifierName writes for it.
    std::vector<std::pair<CEString, CEString>> verbatim_names;
    // The identifiers of the variables of the expression being printed: a
    // user function is never named like one of them.
    std::set<CEString> variable_identifiers;
};

// ---- algebra systems ----

// Maple, MuPAD and Maxima write a procedure of the free variables; its last
// expression is the value. MuPAD takes Maple's procedure name line.
class MapleCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    bool IsReservedWord(CEString const& word) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarations(SymScalarList& list, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
};

class MupadCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    bool IsReservedWord(CEString const& word) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarations(SymScalarList& list, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
};

// Derive writes a Prog whose extra parameters are the locals, initialised to
// 0; TI-Nspire a Func or Prgm with ":"-prefixed lines.
class DeriveCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    CEString IdentifierName(CEString const& name) override;
    bool IsReservedWord(CEString const& word) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarations(SymScalarList& list, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;

private:
    // Whether parameters precede the local declarations (which then start
    // with ", ").
    bool m_has_inputs = false;
};

class NSpireCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    CEString IdentifierName(CEString const& name) override;
    bool IsReservedWord(CEString const& word) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarations(SymScalarList& list, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
};

class MaximaCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    bool IsReservedWord(CEString const& word) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarations(SymScalarList& list, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
};

// A Module whose local symbols are the intermediate variables; the free
// variables are referred to by name.
class MathematicaCodeGenerator : public CodeGenerator {
public:
    MathematicaCodeGenerator();
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    CEString IdentifierName(CEString const& name) override;
    bool IsReservedWord(CEString const& word) override;
    wchar_t ListOpener() override;
    wchar_t ListCloser() override;
    CEString ParameterTerminator() override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    virtual void AddLocalParameter(RValue* node, codefragment& fragment, bool flag);

    CEString body_indent;

protected:
    // A named module is a definition whose parameters are patterns: the name
    // line is then closed by the parameters.
    bool m_named = false;
};

// The variable list and the body of a page's DynamicModule: inputs with
// their current values, every assignment made dynamic.
class MathematicaDynamicModuleCodeGenerator : public MathematicaCodeGenerator {
public:
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddLocalParameter(RValue* node, codefragment& fragment, bool flag) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
};

// ---- the C family ----

class CCodeGenerator : public CodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    CEString AsCode(SymScalar scalar) override;
    CEString ZeroTestAbsName() override;
    bool IsReservedWord(CEString const& word) override;

    // Frame of functions and procedures.
    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddLocalDeclarationLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    void AddLocalDeclarationLine(RVVariable* variable, codefragment& fragment) override;
    void AddLocalDeclarationLine(RVStringDimensionVariable* variable, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;

    // Auxiliary functions: numeric sums, Simpson integrals, user functions
    // and their central-difference derivatives.
    void Sum(PrintContext const& context, UnevaluatedSumRValue const& sum) override;
    void Integral(PrintContext const& context, IntegralRValue const& integral) override;
    void ApplyFunction(PrintContext const& context, FunctionApplication const& application) override;
    void GenerateFunctionClosureSingleVariable(CEString const& name, SymScalar& expression, SymScalar& variable,
                                               codefragment& fragment) override;

    // Operations the C family adds, in slot order.
    virtual CEString OutputName(CEString& name);
    virtual void AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment);
    virtual CEString FunctionInvocation(CEString const& function_name, SymScalarList& arguments);
    virtual void AddForBegin(CEString const& variable, CEString const& first, CEString const& last,
                             CEString const& step, codefragment& fragment);
    virtual void AddForEnd(CEString const& variable, codefragment& fragment);
    virtual void AddIfBegin(CEString const& condition, codefragment& fragment);
    virtual void AddElse(codefragment& fragment);
    virtual void AddIfEnd(codefragment& fragment);
    virtual void AddLocalDeclarationLine(CEString const& name, codefragment& fragment);
    virtual void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment);
    virtual void AddForwardDeclaration(CEString name, CEString parameters);
    virtual void CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment);
    virtual CEString ArrayType();
    virtual CEString ScalarType();
    virtual void AddFunctionBodyStartDelimeter(codefragment& fragment);
    virtual void AddFunctionBodyEndDelimeter(codefragment& fragment);

    using CodeGenerator::AddLocalDeclarationLine;
    using CodeGenerator::CreateFunctionFooter;

    // True when the function was written and recorded now.
    bool AddFunction(SymFunction const& function, bool parameters_only);
    // Writes the function being derived (AddFunction) and then the derivative
    // into the fragment; always true.
    bool AddDerivativeFunction(SymFunction const& derivative, codefragment& fragment);
    CEString CreateSum(CEString const& name, SymScalarList& inputs, SymScalar& index, CEString const& lower,
                       CEString const& upper, codefragment& fragment);
    CEString CreateIntegral(CEString const& name, SymScalarList& inputs, SymScalar& variable, SymScalar& lower,
                            SymScalar& upper, codefragment& fragment);
    void CreateDerivative(CEString const& name, CEString const& base_name, CEString const& variable_name,
                          codefragment& fragment);
    // One assignment per intermediate variable of the values into the array
    // element of its position; then the end of the body.
    void CreateVectorOutput(CEString const& array_name, SymScalarList& values, CEString const& unused,
                            codefragment& fragment);
    // The function's name as written into source.
    CEString FunctionCName(SymBaseFunction const* function);

    // Differential equations: the right-hand-side function of an integrator.
    CEString GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                           CEString const& derivative_name, CEString const& state_name) override;
    int ODEsAsIVs(ODEListRValue const* equations, CEString const& derivative_name, CEString const& state_name,
                  SymScalarList& derivatives, SymScalarList& states, SymScalar& time);
    virtual void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                         CEString const& state_name, CEString const& time, codefragment& fragment);
    // The equality of a condition ("==" in the C family).
    virtual CEString EqualitySymbol();
    // How many levels the statements of a sum function stand deeper than its
    // declarations.
    virtual int SumBodyLevels();

    bool in_auxiliary_function = false;
    // Functions that applications call but that no auxiliary function defines
    // (no explicit body to write), each once, in the order met: the printed
    // text then calls a function defined elsewhere or nowhere.
    std::vector<CEString> undefined_functions;

private:
    bool InProgress(CEString const& c_name) const;
    // Adds the function to undefined_functions unless it is defined or being written.
    void NoteUndefined(SymFunction const& function);

    // Names of the user functions being written: an application met inside
    // their own bodies calls them without writing them again.
    std::vector<CEString> m_functions_in_progress;
};

class CppCodeGenerator : public CCodeGenerator {
public:
    CEString OutputName(CEString& name) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
};

class CSharpCodeGenerator : public CCodeGenerator {
public:
    CEString OutputName(CEString& name) override;
    CEString ZeroTestAbsName() override;
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    FunctionNameColumn FunctionNames(int kind) override;
    CEString ArrayType() override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;
    bool IsReservedWord(CEString const& word) override;

    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
};

class PythonCodeGenerator : public CCodeGenerator {
public:
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    using CCodeGenerator::AddCodeLine;
    bool ShouldUsePureFunction() override;
    CEString Piece(CEString const& condition, CEString const& value) override;
    using CodeGenerator::IfZero;
    CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                    CEString const& tolerance) override;
    CEString OutputName(CEString& name) override;
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    CEString LogicalOrSymbol() override;
    CEString LogicalAndSymbol() override;
    CEString LogicalNotSymbol() override;
    FunctionNameColumn FunctionNames(int kind) override;
    CodeForm SignumForm() override;
    CEString ScalarType() override;
    CEString ArrayType() override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;
    void AddFunctionBodyStartDelimeter(codefragment& fragment) override;
    void AddFunctionBodyEndDelimeter(codefragment& fragment) override;
    bool IsReservedWord(CEString const& word) override;

    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    void AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    void CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y,
                                    codefragment& fragment) override;
    void AddForBegin(CEString const& variable, CEString const& first, CEString const& last, CEString const& step,
                     codefragment& fragment) override;
    void AddForEnd(CEString const& variable, codefragment& fragment) override;
    void AddIfBegin(CEString const& condition, codefragment& fragment) override;
    void AddElse(codefragment& fragment) override;
    void AddIfEnd(codefragment& fragment) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;
    int SumBodyLevels() override;
};

class MatlabCodeGenerator : public CCodeGenerator {
public:
    CEString OutputName(CEString& name) override;
    CEString Piece(CEString const& condition, CEString const& value) override;
    using CodeGenerator::IfZero;
    CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                    CEString const& tolerance) override;
    void Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise) override;
    CEString PowerName() override;
    FunctionNameColumn FunctionNames(int kind) override;
    CEString ArrayAccessStartDelimiter() override;
    CEString ArrayAccessEndDelimiter() override;
    int ArrayIndexStart() override;
    bool HandleArcHyperbolics() override;
    CodeForm SignumForm() override;
    bool IsReservedWord(CEString const& word) override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;

    int GenerateFunction(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    int GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateFunctionHeader(CEString const& name, SymScalarList& outputs, SymScalarList& inputs,
                              SymScalarList& locals, codefragment& fragment, bool flag) override;
    virtual void AddProcedureOutputParameters(SymScalarList& outputs, codefragment& fragment);
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    virtual void AddProcedureInputParameters(SymScalarList& inputs, codefragment& fragment);
    using CCodeGenerator::AddInputParameter;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last);
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, SymScalar& scalar, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    void CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) override;
    void AddForBegin(CEString const& variable, CEString const& first, CEString const& last, CEString const& step,
                     codefragment& fragment) override;
    void AddForEnd(CEString const& variable, codefragment& fragment) override;
    void AddIfBegin(CEString const& condition, codefragment& fragment) override;
    void AddElse(codefragment& fragment) override;
    void AddIfEnd(codefragment& fragment) override;
    CEString GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                           CEString const& derivative_name, CEString const& state_name) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;

    void AddAssignmentLine(CEString const& name, CEString const& value, codefragment& fragment);
    void AddAssignmentLine(RVVariable* variable, codefragment& fragment);
    void AddAssignments(SymScalarList& list, codefragment& fragment);
    void CreateVectorOutput(CEString const& name, SymScalarList& values, CEString const& separator,
                            codefragment& fragment);

private:
    void CloseAuxiliaryFunction(codefragment& fragment);
};

class JavaCodeGenerator : public CCodeGenerator {
public:
    CEString ZeroTestAbsName() override;
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    FunctionNameColumn FunctionNames(int kind) override;
    bool HandleHyperbolics() override;
    CEString ArrayType() override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;
    bool IsReservedWord(CEString const& word) override;

    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) override;
    void AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    void CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y,
                                    codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, SymVector& vector, codefragment& fragment) override;
    using CCodeGenerator::GenerateFunction;
    int GenerateFunction(CEString const& name, SymVector& vector, codefragment& fragment) override;

    // Page code: "safePow" as the power function, empty procedure parameters.
    bool applet_style = false;

protected:
    // A page procedure: no parameter list, its inputs and outputs are the page's.
    bool InPageMode() const { return applet_style && !in_auxiliary_function; }
};

class JavaScriptCodeGenerator : public JavaCodeGenerator {
public:
    CEString AnonymousFunctionDeclaration(CEString const& parameter) override;
    CEString AnonymousFunctionEnd() override;
    CEString ScalarType() override;
    CEString ArrayType() override;
    bool IsReservedWord(CEString const& word) override;

    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) override;
    using JavaCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;

    bool third_flag = false;
};

class JavaScriptAppletCodeGenerator : public JavaScriptCodeGenerator {
public:
    JavaScriptAppletCodeGenerator();
    // Besides the language's words, the globals of the page: its script
    // library, the functions the generated script defines and the browser's
    // unforgeable names. A variable of such a name would redeclare them.
    bool IsReservedWord(CEString const& word) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    // Writes the line ")"; the drivers never call it.
    using JavaScriptCodeGenerator::AddOutputParameter;
    void AddOutputParameter(SymScalar* output, codefragment& fragment, int flag);
};

// A typed-in function of the page: mathematics by the bare names that the
// page's library defines, without the "Math." prefix.
class JavaScriptNoMathCodeGenerator : public JavaScriptCodeGenerator {
public:
    CEString ATan2Name() override;
    CEString PowerName() override;
    CEString AbsName() override;
    // The plain column: each function node's own name.
    FunctionNameColumn FunctionNames(int kind) override;
    bool HandleHyperbolics() override;
    bool HandleArcHyperbolics() override;
    bool IsReservedWord(CEString const& word) override;
};

// A global name of the page (see JavaScriptAppletCodeGenerator::IsReservedWord).
bool IsPageScriptGlobal(CEString const& word);

class ActionScriptCodeGenerator : public JavaCodeGenerator {
public:
    CEString ScalarType() override;
    CEString ArrayType() override;
    bool IsReservedWord(CEString const& word) override;

    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddVectorFunctionName(CEString const& name, codefragment& fragment, int close) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddVectorOutputParameter(CEString const& result_name, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddVectorFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    using JavaCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;
};

class JavaAppletCodeGenerator : public JavaCodeGenerator {
public:
    JavaAppletCodeGenerator();
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    // Writes the line ")"; the drivers never call it.
    using JavaCodeGenerator::AddOutputParameter;
    void AddOutputParameter(SymScalar* output, codefragment& fragment, int flag);
};

class VBCodeGenerator : public CCodeGenerator {
public:
    CEString OutputName(CEString& name) override;
    CEString Piece(CEString const& condition, CEString const& value) override;
    using CodeGenerator::IfZero;
    CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                    CEString const& tolerance) override;
    void Piecewise(PrintContext const& context, PiecewiseRValue const& piecewise) override;
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    CodeForm SignumForm() override;
    CEString LogicalOrSymbol() override;
    CEString LogicalAndSymbol() override;
    CEString LogicalNotSymbol() override;
    FunctionNameColumn FunctionNames(int kind) override;
    CEString ArrayAccessStartDelimiter() override;
    CEString ArrayAccessEndDelimiter() override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;
    void AddFunctionBodyStartDelimeter(codefragment& fragment) override;
    void AddFunctionBodyEndDelimeter(codefragment& fragment) override;
    bool IsReservedWord(CEString const& word) override;
    CEString EqualitySymbol() override;

    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    void AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    void AddForBegin(CEString const& variable, CEString const& first, CEString const& last, CEString const& step,
                     codefragment& fragment) override;
    void AddForEnd(CEString const& variable, codefragment& fragment) override;
    void AddIfBegin(CEString const& condition, codefragment& fragment) override;
    void AddElse(codefragment& fragment) override;
    void AddIfEnd(codefragment& fragment) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;
};

class VBACodeGenerator : public VBCodeGenerator {
public:
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    FunctionNameColumn FunctionNames(int kind) override;
    bool HandleHyperbolics() override;
    bool HandleArcSin() override;
    CodeForm ATan2Form() override;
    CodeForm PowerForm() override;
    CodeForm SignumForm() override;
    bool IsReservedWord(CEString const& word) override;

private:
    // The quadrant-correct arc tangent is written once, on first use.
    bool m_atan2_written = false;
};

class LuaCodeGenerator : public CCodeGenerator {
public:
    CEString OutputName(CEString& name) override;
    CEString Piece(CEString const& condition, CEString const& value) override;
    using CodeGenerator::IfZero;
    CEString IfZero(CEString const& test, CEString const& value_if_zero, CEString const& otherwise,
                    CEString const& tolerance) override;
    CEString Pi() override;
    CEString PowerName() override;
    CEString AbsName() override;
    CEString ATan2Name() override;
    CodeForm SignumForm() override;
    CEString LogicalOrSymbol() override;
    CEString LogicalAndSymbol() override;
    CEString LogicalNotSymbol() override;
    FunctionNameColumn FunctionNames(int kind) override;
    CEString AnonymousFunctionDeclaration(CEString const& parameter) override;
    CEString AnonymousFunctionEnd() override;
    int ArrayIndexStart() override;
    CEString ScalarType() override;
    CEString ArrayType() override;
    void AddForwardDeclaration(CEString name, CEString parameters) override;
    void AddFunctionBodyStartDelimeter(codefragment& fragment) override;
    void AddFunctionBodyEndDelimeter(codefragment& fragment) override;
    bool IsReservedWord(CEString const& word) override;

    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureName(CEString const& name, codefragment& fragment, int no_parameters, bool flag) override;
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool more_follow) override;
    void AddOutputParameter(RValue* node, codefragment& fragment, bool last) override;
    void AddFunctionBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    using CCodeGenerator::AddLocalDeclarationLine;
    void AddLocalDeclarationLine(CEString const& name, codefragment& fragment) override;
    void AddLocalDeclarationLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override;
    void AddCodeLine(CEString const& name, CEString const& value, codefragment& fragment) override;
    using CCodeGenerator::CreateFunctionFooter;
    void CreateFunctionFooter(CEString const& name, CEString const& value, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    void AddForBegin(CEString const& variable, CEString const& first, CEString const& last, CEString const& step,
                     codefragment& fragment) override;
    void AddForEnd(CEString const& variable, codefragment& fragment) override;
    void AddIfBegin(CEString const& condition, codefragment& fragment) override;
    void AddElse(codefragment& fragment) override;
    void AddIfEnd(codefragment& fragment) override;
    void CreateODEFunctionHeader(CEString const& derivative_name, CEString const& function_name,
                                 CEString const& state_name, CEString const& time, codefragment& fragment) override;

    // Names from Lua's "math" library; false gives bare names.
    bool math_library = true;
};

class LuaAppletCodeGenerator : public LuaCodeGenerator {
public:
    void AddProcedureParameters(SymScalarList& inputs, SymScalarList& outputs, codefragment& fragment) override;
    void AddProcedureBodyHeader(SymScalarList& outputs, SymScalarList& locals, codefragment& fragment) override;
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment& fragment) override;
    // Writes the line ")"; the drivers never call it.
    using LuaCodeGenerator::AddOutputParameter;
    void AddOutputParameter(SymScalar* output, codefragment& fragment, int flag);
};

// Every variable, dimension variable and intermediate variable of the tree
// once, those inside intermediate-variable definitions included, each after
// everything its definition uses (a post-order walk in operand order).
void ListVariablesOf(SymScalar const& scalar, SymScalarList& out);
// The same, as the code drivers need them: what sums and integrals hold is
// left to their auxiliary functions, except the plain variables other than
// the bound one, which their calls pass on.
void ListFreeVariablesOf(SymScalar const& scalar, SymScalarList& out);
// ListFreeVariablesOf over several trees in turn, each node walked once over
// all of them: a tree's list holds, in its walk's order, only what no earlier
// tree reached. What a walk visited must outlive the listing (the trees hold it).
class FreeVariableListing {
public:
    FreeVariableListing();
    ~FreeVariableListing();
    FreeVariableListing(FreeVariableListing const&) = delete;
    FreeVariableListing& operator=(FreeVariableListing const&) = delete;
    void ListOf(SymScalar const& scalar, SymScalarList& out);

private:
    struct Walk;
    std::unique_ptr<Walk> m_walk;
};
// Whether an intermediate variable occurs anywhere in the tree.
bool ContainsIntermediateVariable(SymScalar const& scalar);

// The vector as a two-element list of the algebra system's notation
// (Maple, MuPAD, Derive, Maxima, TI-Nspire "[x,y]", Mathematica "{x,y}");
// defined with the vector types.
CEString AlgebraSystemVectorText(SymVector& vector, Notation notation);

// A name in the notation of an algebra system (Maple, MuPAD, Maxima,
// Mathematica, Derive, TI-Nspire) as that system's generator writes it, for
// names printed without a generator. Other notations keep the name.
CEString AlgebraSystemIdentifierName(Notation notation, CEString const& name);
