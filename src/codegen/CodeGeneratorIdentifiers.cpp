// Names written into generated source. A name that is already a valid
// identifier of the language, and none of its reserved words, is written as
// it is. Any other name is mangled: the prefix "u__", then the name with every
// ASCII letter and digit kept, "_" doubled and every other character written
// as "_x", its code in lower-case hexadecimal and "_". Decoding that text is
// unambiguous, so the mapping is injective; and since names beginning with
// the prefix are themselves mangled, no mangled form equals a kept name.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cwchar>
#include <iterator>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"
#include "base/SCName.h"
#include "codegen/CodeGenerator.h"

namespace {

wchar_t const kMangledPrefix[] = L"u__";

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool StartsWith(CEString const& text, wchar_t const* prefix) {
    size_t n = std::wcslen(prefix);
    return text.size() >= n && text.compare(0, n, prefix) == 0;
}

// ASCII letters, digits and underscores, not starting with a digit; and not
// a name the C family keeps for the implementation ("_" before an upper-case
// letter or another "_").
bool IsPlainIdentifier(CEString const& name) {
    if (name.empty() || IsAsciiDigit(name[0])) return false;
    for (wchar_t c : name)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != L'_') return false;
    if (name[0] == L'_' && name.size() > 1 && (name[1] == L'_' || (name[1] >= L'A' && name[1] <= L'Z'))) return false;
    return !StartsWith(name, kMangledPrefix);
}

bool EndsWith(CEString const& text, wchar_t const* suffix) {
    size_t n = std::wcslen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The shapes of the names the C family makes itself: auxiliary functions
// and their locals ("F__f0", "F__f0Ret"), derivatives of user functions
// ("D_f"), and the bounds and iterator of an integral's variable ("x_start",
// "x_end", "xIter"). A user's name of such a shape is mangled, so it never
// meets a made one.
bool HasGeneratedShape(CEString const& name) {
    return name.find(L"__") != CEString::npos || StartsWith(name, L"D_") || EndsWith(name, L"Iter") ||
           EndsWith(name, L"_start") || EndsWith(name, L"_end");
}

CEString Mangled(CEString const& name, wchar_t const* prefix = kMangledPrefix) {
    static wchar_t const kHex[] = L"0123456789abcdef";
    CEString out(prefix);
    for (wchar_t c : name) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
            out += c;
        } else if (c == L'_') {
            out += L"__";
        } else {
            out += L"_x";
            auto code = static_cast<uint32_t>(c);
            CEString digits;
            do {
                digits.insert(digits.begin(), kHex[code & 0xF]);
                code >>= 4;
            } while (code != 0);
            out += digits;
            out += L'_';
        }
    }
    return out;
}

// Sorted for binary search. The keywords of C and of C++ (the "cpp" format
// prints scalars as C does), the names of the functions generated code calls,
// and the object-like macros of <math.h>.
wchar_t const* const kCReservedWords[] = {
    L"HUGE_VAL",
    L"HUGE_VALF",
    L"HUGE_VALL",
    L"INFINITY",
    L"MATH_ERREXCEPT",
    L"MATH_ERRNO",
    L"M_1_PI",
    L"M_2_PI",
    L"M_2_SQRTPI",
    L"M_E",
    L"M_LN10",
    L"M_LN2",
    L"M_LOG10E",
    L"M_LOG2E",
    L"M_PI",
    L"M_PI_2",
    L"M_PI_4",
    L"M_SQRT1_2",
    L"M_SQRT2",
    L"NAN",
    L"NULL",
    L"abs",
    L"acos",
    L"acosh",
    L"alignas",
    L"alignof",
    L"and",
    L"and_eq",
    L"asin",
    L"asinh",
    L"asm",
    L"atan",
    L"atan2",
    L"atanh",
    L"auto",
    L"bitand",
    L"bitor",
    L"bool",
    L"break",
    L"case",
    L"catch",
    L"ceil",
    L"char",
    L"char16_t",
    L"char32_t",
    L"char8_t",
    L"class",
    L"co_await",
    L"co_return",
    L"co_yield",
    L"compl",
    L"concept",
    L"const",
    L"const_cast",
    L"consteval",
    L"constexpr",
    L"constinit",
    L"continue",
    L"cos",
    L"cosh",
    L"decltype",
    L"default",
    L"delete",
    L"do",
    L"double",
    L"dynamic_cast",
    L"else",
    L"enum",
    L"exp",
    L"explicit",
    L"export",
    L"extern",
    L"fabs",
    L"false",
    L"float",
    L"floor",
    L"for",
    L"friend",
    L"goto",
    L"if",
    L"inline",
    L"int",
    L"log",
    L"log10",
    L"long",
    L"math_errhandling",
    L"mutable",
    L"namespace",
    L"new",
    L"noexcept",
    L"not",
    L"not_eq",
    L"nullptr",
    L"operator",
    L"or",
    L"or_eq",
    L"pow",
    L"private",
    L"protected",
    L"public",
    L"register",
    L"reinterpret_cast",
    L"requires",
    L"restrict",
    L"return",
    L"short",
    L"signed",
    L"sin",
    L"sinh",
    L"sizeof",
    L"sqrt",
    L"static",
    L"static_assert",
    L"static_cast",
    L"struct",
    L"switch",
    L"tan",
    L"tanh",
    L"template",
    L"this",
    L"thread_local",
    L"throw",
    L"true",
    L"try",
    L"typedef",
    L"typeid",
    L"typename",
    L"union",
    L"unsigned",
    L"using",
    L"virtual",
    L"void",
    L"volatile",
    L"wchar_t",
    L"while",
    L"xor",
    L"xor_eq",
};

bool WordLess(wchar_t const* a, wchar_t const* b) { return std::wcscmp(a, b) < 0; }

} // namespace

CEString CodeGenerator::IdentifierName(CEString const& name) {
    if (name.empty()) return name;
    for (auto const& [c_name, text] : verbatim_names)
        if (c_name == name) return text;
    bool makes_names = dynamic_cast<CCodeGenerator*>(this) != nullptr;
    if (IsPlainIdentifier(name) && !IsReservedWord(name) && !(makes_names && HasGeneratedShape(name))) return name;
    return Mangled(name);
}

// The derivative of a user function calls it from a body whose locals are
// "x", "h" and "ret": a function of one of those names would be hidden there.
// A function named like a variable of the printed expression would be hidden
// by it: it takes a prefix of its own, which neither a kept name (no "__")
// nor a mangled one ("u__") has.
CEString CodeGenerator::FunctionIdentifierName(CEString const& name) {
    if (name == CEString("x") || name == CEString("h") || name == CEString("ret")) return Mangled(name);
    CEString identifier = IdentifierName(name);
    if (variable_identifiers.count(identifier)) return Mangled(name, L"f__");
    return identifier;
}

CEString CodeGenerator::IdentifierSource(AbstractName const* name) {
    CEString raw = name->AsString();
    // The C form spells Greek letters out (α as alpha), which a name of those
    // letters also is: a name beyond ASCII is mangled from its own text.
    for (wchar_t c : raw)
        if (static_cast<uint32_t>(c) > 127) return raw;
    return name->AsCString();
}

CEString CodeGenerator::GeneratedName(RValue const* variable, wchar_t const* suffix) {
    CEString base = CodeText(variable);
    // A mangled base ends in a complete escape or letter: "_" and a letter
    // after it are no escape, so no mangled name ends like this.
    if (StartsWith(base, kMangledPrefix) && suffix[0] != L'_') base += L'_';
    return base + CEString(suffix);
}

bool CodeGenerator::IsReservedWord(CEString const&) { return false; }

bool CCodeGenerator::IsReservedWord(CEString const& word) {
    [[maybe_unused]] static bool const sorted =
        std::is_sorted(std::begin(kCReservedWords), std::end(kCReservedWords), WordLess);
    assert(sorted);
    return std::binary_search(std::begin(kCReservedWords), std::end(kCReservedWords), word.c_str(), WordLess);
}

CEString CodeGenerator::NumberText(SCReal const& value) const {
    if (!value.IsFinite()) return value.AsString(number_digits);
    // -0 prints as 0.
    double number = value.AsDouble() == 0 ? 0.0 : value.AsDouble();
    wchar_t buffer[64];
    int n = std::swprintf(buffer, 64, L"%1.*g", RoundTripDigits(number, number_digits), number);
    if (n <= 0) return CEString();
    CEString text(buffer, static_cast<size_t>(n));
    return number < 0 ? CEString("(") + text + CEString(")") : text;
}

CEString CodeGenerator::CodeText(RValue const* node) { return node->AsCodeString(*this); }
