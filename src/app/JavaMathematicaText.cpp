#include "app/JavaMathematicaText.h"

#include <cmath>
#include <cstdio>

#include "algebra/SymScalar.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathematicaNumber.h"

namespace {

CEString Hex4(unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04x", code & 0xffffu);
    return CEString(buffer);
}

bool IsJavaReserved(CEString const& word) {
    static char const* const reserved[] = {
        "abstract", "assert",       "boolean",  "break",     "byte",   "case",      "catch",    "char",
        "class",    "const",        "continue", "default",   "do",     "double",    "else",     "enum",
        "extends",  "final",        "finally",  "float",     "for",    "goto",      "if",       "implements",
        "import",   "instanceof",   "int",      "interface", "long",   "native",    "new",      "package",
        "private",  "protected",    "public",   "return",    "short",  "static",    "strictfp", "super",
        "switch",   "synchronized", "this",     "throw",     "throws", "transient", "try",      "void",
        "volatile", "while",        "true",     "false",     "null",   "var",       "record",   "yield"};
    for (char const* r : reserved)
        if (word == CEString(r)) return true;
    return false;
}

// The escapes both string forms share; false for any other character.
bool AppendCommonEscape(wchar_t c, CEString& out) {
    switch (c) {
    case L'\\': out += CEString("\\\\"); return true;
    case L'"': out += CEString("\\\""); return true;
    case L'\n': out += CEString("\\n"); return true;
    case L'\r': out += CEString("\\r"); return true;
    case L'\t': out += CEString("\\t"); return true;
    default: return false;
    }
}

} // namespace

namespace java_text {

CEString StringBody(CEString const& text) {
    CEString out;
    for (wchar_t c : text) {
        if (AppendCommonEscape(c, out)) continue;
        unsigned const code = static_cast<unsigned>(c);
        if (c >= 0x20 && c < 0x7f) {
            out += c;
        } else if (code > 0xffff) {
            // A surrogate pair: the \u escapes of a literal are UTF-16 units.
            unsigned const v = code - 0x10000;
            out += CEString("\\u") + Hex4(0xd800 + (v >> 10)) + CEString("\\u") + Hex4(0xdc00 + (v & 0x3ff));
        } else {
            out += CEString("\\u") + Hex4(code);
        }
    }
    return out;
}

CEString Identifier(CEString const& title) {
    CEString name;
    for (wchar_t c : title)
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_') name += c;
    // The empty test comes first so that name[0] is read only when there is a character. "2 bars"
    // becomes "Applet2bars" and "class" becomes "Appletclass".
    if (name.empty() || (name[0] >= L'0' && name[0] <= L'9') || IsJavaReserved(name)) name = CEString("Applet") + name;
    return name;
}

CEString Number(SCReal const& value) {
    double const v = value.AsDouble();
    // Both tests are needed, since a value that is finite by its own kind can still give a double
    // that is not.
    if (value.IsFinite() && std::isfinite(v)) return value.AsString(15);
    if (value.IsInfinite() || std::isinf(v))
        return CEString(value.IsNegative() || v < 0 ? "Double.NEGATIVE_INFINITY" : "Double.POSITIVE_INFINITY");
    return CEString("Double.NaN");
}

CEString Name(SymScalar const& scalar) {
    if (!scalar.GetRValue()) return CEString();
    JavaAppletCodeGenerator generator;
    return scalar->AsCodeString(generator);
}

} // namespace java_text

namespace mathematica_text {

// Escaping runs before the 0x20 test, so line breaks and tabs are written instead of being dropped
// with the other control characters.
CEString StringBody(CEString const& text) {
    CEString out;
    for (wchar_t c : text)
        if (!AppendCommonEscape(c, out) && c >= 0x20) out += c;
    return out;
}

CEString Number(SCReal const& value) { return MathematicaNumberText(value); }

} // namespace mathematica_text
