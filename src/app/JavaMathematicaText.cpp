#include "app/JavaMathematicaText.h"

#include <cmath>
#include <cstdio>

#include "algebra/SymScalar.h"
#include "codegen/CodeGenerator.h"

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

} // namespace

namespace java_text {

CEString StringBody(CEString const& text) {
    CEString out;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += CEString("\\\\"); break;
        case L'"': out += CEString("\\\""); break;
        case L'\n': out += CEString("\\n"); break;
        case L'\r': out += CEString("\\r"); break;
        case L'\t': out += CEString("\\t"); break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                unsigned const code = static_cast<unsigned>(c);
                if (code > 0xffff) {
                    // A surrogate pair: the \u escapes of a literal are UTF-16 units.
                    unsigned const v = code - 0x10000;
                    out += CEString("\\u") + Hex4(0xd800 + (v >> 10)) + CEString("\\u") + Hex4(0xdc00 + (v & 0x3ff));
                } else {
                    out += CEString("\\u") + Hex4(code);
                }
            } else {
                out += c;
            }
        }
    }
    return out;
}

CEString Identifier(CEString const& title) {
    CEString name;
    for (wchar_t c : title)
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_') name += c;
    if (name.empty() || (name[0] >= L'0' && name[0] <= L'9') || IsJavaReserved(name)) name = CEString("Applet") + name;
    return name;
}

CEString Number(SCReal const& value) {
    double const v = value.AsDouble();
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

CEString StringBody(CEString const& text) {
    CEString out;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += CEString("\\\\"); break;
        case L'"': out += CEString("\\\""); break;
        case L'\n': out += CEString("\\n"); break;
        case L'\r': out += CEString("\\r"); break;
        case L'\t': out += CEString("\\t"); break;
        default:
            if (c >= 0x20) out += c;
        }
    }
    return out;
}

CEString Number(SCReal const& value) {
    double const v = value.AsDouble();
    if (!value.IsFinite() || !std::isfinite(v)) {
        if (value.IsInfinite() || std::isinf(v))
            return CEString(value.IsNegative() || v < 0 ? "-Infinity" : "Infinity");
        return CEString("Indeterminate");
    }
    CEString text = value.AsString(15);
    // 1.5e-07 reads as 1.5 e - 7 to the kernel: write the power of ten.
    size_t const e = text.find_first_of(L"eE");
    if (e == CEString::npos) return text;
    CEString exponent(text.substr(e + 1));
    if (!exponent.empty() && exponent[0] == L'+') exponent = CEString(exponent.substr(1));
    return CEString("(") + CEString(text.substr(0, e)) + CEString("*10^") + exponent + CEString(")");
}

} // namespace mathematica_text
