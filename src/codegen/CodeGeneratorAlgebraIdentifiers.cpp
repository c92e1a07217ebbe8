// The identifier rules of the algebra systems. Maple, MuPAD and Maxima take
// the shared rule with their reserved words. Mathematica has no "_" in a
// symbol (it is pattern syntax): its mangled names escape with "Q". Derive
// and TI-Nspire read names without regard to case: they keep only names in
// lower case and escape every upper-case letter.
//
// A mangled name is the rule's prefix, then the name with the kept
// characters as they are and each other one escaped: the escape character
// twice for itself, the escape character and a lower-case letter for an
// upper-case one (case-folding systems), and otherwise the escape character,
// "0", the code in lower-case hexadecimal and the escape character. Decoding
// is unambiguous, and names that begin with the prefix are themselves
// mangled, so distinct names stay distinct.

#include <algorithm>
#include <cassert>
#include <cwchar>
#include <iterator>

#include "algebra/RValuePrint.h"
#include "codegen/CodeGenerator.h"

namespace {

bool IsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
bool IsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

struct ManglingRule {
    wchar_t const* prefix;
    wchar_t escape;
    // Upper-case letters are escaped, and kept names hold none.
    bool fold_case;
    // Besides letters and digits, a kept name may hold this character, as
    // its first one too when also_first.
    wchar_t also_kept;
    bool also_first;
};

// Mathematica: letters, digits and "$" (the flat form of subscripted names).
ManglingRule const kMathematicaRule{L"uQ", L'Q', false, L'$', false};
ManglingRule const kDeriveRule{L"u__", L'_', true, L'_', true};
// TI-Nspire reads a name that begins with "_" as a unit.
ManglingRule const kNSpireRule{L"u__", L'_', true, L'_', false};

bool StartsWith(CEString const& text, wchar_t const* prefix) {
    size_t n = std::wcslen(prefix);
    return text.size() >= n && text.compare(0, n, prefix) == 0;
}

bool IsKept(ManglingRule const& rule, CEString const& name) {
    if (name.empty()) return false;
    auto letter = [&](wchar_t c) { return IsLower(c) || (!rule.fold_case && IsUpper(c)); };
    if (!letter(name[0]) && !(rule.also_first && name[0] == rule.also_kept)) return false;
    for (wchar_t c : name)
        if (!letter(c) && !IsDigit(c) && c != rule.also_kept) return false;
    return !StartsWith(name, rule.prefix);
}

CEString Mangled(ManglingRule const& rule, CEString const& name) {
    CEString out(rule.prefix);
    for (wchar_t c : name) {
        if (c == rule.escape) {
            out += c;
            out += c;
        } else if (IsLower(c) || IsDigit(c) || (IsUpper(c) && !rule.fold_case)) {
            out += c;
        } else if (IsUpper(c)) {
            out += rule.escape;
            out += static_cast<wchar_t>(c - L'A' + L'a');
        } else {
            out += rule.escape;
            wchar_t code[12];
            std::swprintf(code, sizeof code / sizeof code[0], L"0%x", static_cast<unsigned>(c));
            out += code;
            out += rule.escape;
        }
    }
    return out;
}

CEString RuleName(ManglingRule const& rule, CodeGenerator& generator, CEString const& name) {
    if (name.empty()) return name;
    if (IsKept(rule, name) && !generator.IsReservedWord(name)) return name;
    return Mangled(rule, name);
}

// Sorted for binary search: keywords, constants and the functions generated
// text calls, which a parameter or local of that name would hide or clash with.
wchar_t const* const kMapleReservedWords[] = {
    L"D",         L"Digits", L"FAIL",    L"I",      L"Pi",          L"abs",      L"and",    L"arccos",   L"arccosh",
    L"arccot",    L"arcsin", L"arcsinh", L"arctan", L"arctanh",     L"assuming", L"break",  L"by",       L"catch",
    L"cos",       L"cosh",   L"cot",     L"csc",    L"description", L"diff",     L"do",     L"done",     L"elif",
    L"else",      L"end",    L"error",   L"evalf",  L"exp",         L"export",   L"false",  L"fi",       L"finally",
    L"for",       L"from",   L"gamma",   L"global", L"if",          L"implies",  L"in",     L"infinity", L"int",
    L"intersect", L"ln",     L"local",   L"log",    L"minus",       L"mod",      L"module", L"next",     L"not",
    L"od",        L"option", L"options", L"or",     L"piecewise",   L"proc",     L"quit",   L"read",     L"return",
    L"save",      L"sec",    L"signum",  L"sin",    L"sinh",        L"sqrt",     L"stop",   L"subset",   L"sum",
    L"tan",       L"tanh",   L"then",    L"to",     L"true",        L"try",      L"union",  L"use",      L"uses",
    L"while",     L"xor",
};

wchar_t const* const kMupadReservedWords[] = {
    L"CATALAN",    L"D",         L"E",         L"EULER",        L"FAIL",       L"FALSE",     L"I",         L"NIL",
    L"PI",         L"TRUE",      L"UNKNOWN",   L"abs",          L"and",        L"arccos",    L"arccosh",   L"arcsin",
    L"arcsinh",    L"arctan",    L"arctanh",   L"axiom",        L"begin",      L"break",     L"case",      L"category",
    L"cos",        L"cosh",      L"diff",      L"do",           L"domain",     L"downto",    L"elif",      L"else",
    L"end",        L"end_axiom", L"end_case",  L"end_category", L"end_domain", L"end_for",   L"end_if",    L"end_proc",
    L"end_repeat", L"end_while", L"exp",       L"float",        L"for",        L"from",      L"if",        L"in",
    L"infinity",   L"int",       L"intersect", L"ln",           L"local",      L"minus",     L"mod",       L"name",
    L"next",       L"not",       L"of",        L"option",       L"or",         L"otherwise", L"piecewise", L"proc",
    L"quit",       L"repeat",    L"save",      L"sign",         L"sin",        L"sinh",      L"sqrt",      L"step",
    L"sum",        L"tan",       L"tanh",      L"then",         L"to",         L"union",     L"until",     L"while",
    L"xor",
};

wchar_t const* const kMaximaReservedWords[] = {
    L"abs",  L"acos", L"acosh", L"and",  L"asin", L"asinh",  L"atan",     L"atan2",     L"atanh",  L"block",
    L"cos",  L"cosh", L"diff",  L"do",   L"else", L"elseif", L"exp",      L"false",     L"float",  L"for",
    L"from", L"go",   L"if",    L"in",   L"ind",  L"inf",    L"infinity", L"integrate", L"lambda", L"log",
    L"minf", L"next", L"not",   L"or",   L"proc", L"return", L"signum",   L"sin",       L"sinh",   L"sqrt",
    L"step", L"sum",  L"tan",   L"tanh", L"then", L"thru",   L"true",     L"und",       L"unless", L"while",
};

wchar_t const* const kMathematicaReservedWords[] = {
    L"Abs",     L"And",      L"ArcCos",        L"ArcCosh",  L"ArcCot",    L"ArcSin",    L"ArcSinh", L"ArcTan",
    L"ArcTanh", L"C",        L"Ceiling",       L"Cos",      L"Cosh",      L"Cot",       L"Csc",     L"D",
    L"Degree",  L"Dynamic",  L"DynamicModule", L"E",        L"Exp",       L"False",     L"Floor",   L"Function",
    L"I",       L"If",       L"Indeterminate", L"Infinity", L"Integrate", L"K",         L"List",    L"Log",
    L"Max",     L"Min",      L"Module",        L"N",        L"Not",       L"Null",      L"O",       L"Or",
    L"Panel",   L"Pi",       L"Piecewise",     L"Plus",     L"Power",     L"Return",    L"Sec",     L"Set",
    L"Sign",    L"Simplify", L"Sin",           L"Sinh",     L"Sqrt",      L"Subscript", L"Sum",     L"Tan",
    L"Tanh",    L"Times",    L"True",
};

// Derive and TI-Nspire in lower case: the names they keep are lower case.
wchar_t const* const kDeriveReservedWords[] = {
    L"abs",     L"acos", L"acosh",    L"and",  L"arccos", L"arccosh",  L"arcsin",  L"arcsinh", L"arctan",
    L"arctanh", L"asin", L"asinh",    L"atan", L"atanh",  L"ceil",     L"ceiling", L"cos",     L"cosh",
    L"cot",     L"csc",  L"degtorad", L"dif",  L"exit",   L"exp",      L"false",   L"floor",   L"func",
    L"if",      L"inf",  L"int",      L"lim",  L"ln",     L"log",      L"loop",    L"not",     L"or",
    L"pi",      L"prog", L"return",   L"sec",  L"sign",   L"simplify", L"sin",     L"sinh",    L"sqrt",
    L"sub",     L"sum",  L"tan",      L"tanh", L"true",   L"vector",   L"xor",
};

wchar_t const* const kNSpireReservedWords[] = {
    L"abs",      L"and",    L"ceil",   L"ceiling", L"cos",      L"cosh",    L"cycle",    L"define", L"degtorad",
    L"else",     L"elseif", L"endfor", L"endfunc", L"endif",    L"endloop", L"endprgm",  L"endtry", L"endwhile",
    L"exit",     L"exp",    L"false",  L"floor",   L"for",      L"func",    L"function", L"goto",   L"if",
    L"infinity", L"int",    L"lbl",    L"ln",      L"local",    L"log",     L"loop",     L"not",    L"or",
    L"pi",       L"prgm",   L"return", L"sign",    L"simplify", L"sin",     L"sinh",     L"sqrt",   L"stop",
    L"sum",      L"tan",    L"tanh",   L"then",    L"true",     L"try",     L"when",     L"while",  L"xor",
};

bool WordLess(wchar_t const* a, wchar_t const* b) { return std::wcscmp(a, b) < 0; }

template <size_t N>
bool InWordTable(wchar_t const* const (&table)[N], CEString const& word) {
    [[maybe_unused]] static bool const sorted = std::is_sorted(std::begin(table), std::end(table), WordLess);
    assert(sorted);
    return std::binary_search(std::begin(table), std::end(table), word.c_str(), WordLess);
}

} // namespace

bool MapleCodeGenerator::IsReservedWord(CEString const& word) { return InWordTable(kMapleReservedWords, word); }
bool MupadCodeGenerator::IsReservedWord(CEString const& word) { return InWordTable(kMupadReservedWords, word); }
bool MaximaCodeGenerator::IsReservedWord(CEString const& word) { return InWordTable(kMaximaReservedWords, word); }

bool MathematicaCodeGenerator::IsReservedWord(CEString const& word) {
    return InWordTable(kMathematicaReservedWords, word);
}
CEString MathematicaCodeGenerator::IdentifierName(CEString const& name) {
    return RuleName(kMathematicaRule, *this, name);
}

bool DeriveCodeGenerator::IsReservedWord(CEString const& word) { return InWordTable(kDeriveReservedWords, word); }
CEString DeriveCodeGenerator::IdentifierName(CEString const& name) { return RuleName(kDeriveRule, *this, name); }

bool NSpireCodeGenerator::IsReservedWord(CEString const& word) { return InWordTable(kNSpireReservedWords, word); }
CEString NSpireCodeGenerator::IdentifierName(CEString const& name) { return RuleName(kNSpireRule, *this, name); }

CEString AlgebraSystemIdentifierName(Notation notation, CEString const& name) {
    switch (notation) {
    case Notation::Maple: return MapleCodeGenerator().IdentifierName(name);
    case Notation::Mupad: return MupadCodeGenerator().IdentifierName(name);
    case Notation::Maxima: return MaximaCodeGenerator().IdentifierName(name);
    case Notation::Mathematica: return MathematicaCodeGenerator().IdentifierName(name);
    case Notation::Derive: return DeriveCodeGenerator().IdentifierName(name);
    case Notation::NSpire: return NSpireCodeGenerator().IdentifierName(name);
    default: return name;
    }
}
