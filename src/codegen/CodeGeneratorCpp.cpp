// C++ and C#: the C text, except that a procedure hands back its outputs
// through reference ("double &") or "out" parameters assigned without a
// pointer mark, and C# starts every local declared by name at zero.

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString Ending(bool last) { return CEString(last ? " )" : " ,"); }

} // namespace

void CppCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    fragment.Add(parameter_indent + CEString("double &") + OutputName(name) + Ending(last));
}

void CSharpCodeGenerator::AddOutputParameter(RValue* node, codefragment& fragment, bool last) {
    CEString name = CodeText(node);
    fragment.Add(parameter_indent + CEString("out double ") + OutputName(name) + Ending(last));
}

// C# reads no unassigned local: every local starts at zero.
void CSharpCodeGenerator::AddLocalDeclarationLine(CEString const& name, codefragment& fragment) {
    fragment.Add(tab + CEString("double ") + name + CEString(" = 0;"));
}

void CSharpCodeGenerator::CreateProcedureFooter(CEString const&, SymScalarList& outputs, codefragment& fragment) {
    SymScalarListIterator it(outputs);
    for (SymScalar* output = it.Head(); output; output = it.Next()) {
        RValue* node = output->GetRValue();
        RValue* named = node->type() == rv_intermediate_variable
                            ? As<RVIntermediateVariable>(node)->NameVariable().GetRValue()
                            : node;
        CEString n = CodeText(named);
        fragment.Add(tab + OutputName(n) + CEString(" = ") + n + CEString(";"));
    }
    fragment.Add(CEString("}"));
}
