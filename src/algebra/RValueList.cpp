// The list node: every notation prints the elements joined by commas between
// the notation's brackets.

#include "algebra/RValueArithmetic.h"
#include "base/CEString.h"

namespace {
CEString const kComma(L",");
CEString const kBrace(L"{");
CEString const kBraceClose(L"}");
CEString const kBracket(L"[");
CEString const kBracketClose(L"]");
CEString const kParen(L"(");
CEString const kParenClose(L")");
}  // namespace

CEString ListRValue::MathMLTag() { return CEString("list"); }
CEString ODEListRValue::MathMLTag() { return CEString("odelist"); }

CEString ListRValue::AsString(int format) { return NaryRValue::AsString(format, kBrace, kComma, kBraceClose); }

CEString ListRValue::AsMathematicaString(bool index_form) {
    return NaryRValue::AsMathematicaString(index_form, kBrace, kComma, kBraceClose);
}

CEString ListRValue::AsJavaString(bool index_form) {
    return NaryRValue::AsJavaString(index_form, kBrace, kComma, kBraceClose);
}

CEString ListRValue::AsCString() { return NaryRValue::AsCString(kBrace, kComma, kBraceClose); }

CEString ListRValue::AsCodeString(CodeGenerator& generator) {
    return NaryRValue::AsCodeString(generator, kParen, kComma, kParenClose);
}

CEString ListRValue::AsCSharpString() { return NaryRValue::AsCSharpString(kBrace, kComma, kBraceClose); }
CEString ListRValue::AsVBString(VBStyle style) { return NaryRValue::AsVBString(style, kBrace, kComma, kBraceClose); }

CEString ListRValue::AsMapleString(bool index_form) {
    return NaryRValue::AsMapleString(index_form, kBracket, kComma, kBracketClose);
}

CEString ListRValue::AsMupadString(bool index_form) {
    return NaryRValue::AsMupadString(index_form, kBrace, kComma, kBraceClose);
}

CEString ListRValue::AsDeriveString(bool index_form) {
    return NaryRValue::AsDeriveString(index_form, kBracket, kComma, kBracketClose);
}

CEString ListRValue::AsMaximaString(bool index_form) {
    return NaryRValue::AsMaximaString(index_form, kBracket, kComma, kBracketClose);
}

CEString ListRValue::AsNSpireString(bool index_form) {
    return NaryRValue::AsNSpireString(index_form, kBrace, kComma, kBraceClose);
}
