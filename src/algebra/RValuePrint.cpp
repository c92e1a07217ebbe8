// The table of notation words, the base node's printer and the named
// printers, which set up one context and return its buffer.

#include "algebra/RValuePrint.h"

#include <algorithm>
#include <utility>

#include "algebra/MathMLWriter.h"
#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SharedEvaluation.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

namespace {

// Rows in the order of Notation. The operator form of powers, "(b)^(e)", is
// shared by plain text, Visual Basic and the algebra systems.
constexpr NotationWords kNotationWords[] = {
    // Text
    {Notation::Text, 15,      nullptr, nullptr,     FunctionNameColumn::Plain,
     L"(",           L")",    L"{",    L"}",        L"(",
     nullptr,        L")^(",  L")",    L"arctan((", L")/(",
     L"))",          nullptr, nullptr, L"\u03C0",   L"\u221E",
     L"\u221E",      nullptr},
    // Mathematica
    {Notation::Text, 15,      nullptr, nullptr, FunctionNameColumn::Mathematica,
     L"[",           L"]",    L"{",    L"}",    L"(",
     nullptr,        L")^(",  L")",    nullptr, nullptr,
     nullptr,        nullptr, nullptr, L"Pi",   nullptr,
     nullptr,        L" = "},
    // Java
    {Notation::Text, 18,          nullptr, nullptr, FunctionNameColumn::Java, L"(", L")", L"{", L"}",
     L"Math.pow(",   L"safePow(", L",",    L")",    L"Math.atan2(",           L",", L")", L"(", L"<0?-1:1)",
     L"Math.PI",     nullptr,     nullptr, L" = "},
    // C
    {Notation::Text,
     15,
     nullptr,
     nullptr,
     FunctionNameColumn::C,
     L"(",
     L")",
     L"{",
     L"}",
     L"pow(",
     nullptr,
     L",",
     L")",
     L"atan2(",
     L",",
     L")",
     L"(",
     L"<0?-1:1)",
     L"3.1415926535897932",
     L"1e99",
     L"-1e99",
     L" = "},
    // CSharp
    {Notation::C,
     15,
     nullptr,
     nullptr,
     FunctionNameColumn::CSharp,
     L"(",
     L")",
     L"{",
     L"}",
     L"Math.Pow(",
     nullptr,
     L",",
     L")",
     L"Math.Atan2(",
     L",",
     L")",
     L"(",
     L"<0?-1.0:1.0)",
     L"Math.PI",
     nullptr,
     nullptr,
     L" = "},
    // VB
    {Notation::C, 15,      nullptr,     nullptr,    FunctionNameColumn::VB,
     L"(",        L")",    L"{",        L"}",       L"(",
     nullptr,     L")^(",  L")",        L"atn((",   L")/(",
     L"))",       L"IIf(", L"<0,-1,1)", L"Math.PI", nullptr,
     nullptr,     L" = "},
    // VBA
    {Notation::C,
     15,
     nullptr,
     nullptr,
     FunctionNameColumn::VBA,
     L"(",
     L")",
     L"{",
     L"}",
     L"(",
     nullptr,
     L")^(",
     L")",
     L"atn((",
     L")/(",
     L"))",
     L"IIf(",
     L"<0,-1,1)",
     L"3.1415926535897932",
     nullptr,
     nullptr,
     L" = "},
    // Maple: its arctangent of two arguments keeps the quadrant. Its signum of 0 is left
    // undefined (it may simplify to anything there), so the sign is its own choice between -1
    // and 1, 1 at 0.
    {Notation::Text,
     15,
     nullptr,
     nullptr,
     FunctionNameColumn::Maple,
     L"(",
     L")",
     L"[",
     L"]",
     L"(",
     nullptr,
     L")^(",
     L")",
     L"arctan(",
     L",",
     L")",
     L"piecewise(",
     L"<0,-1,1)",
     L"Pi",
     nullptr,
     nullptr,
     L" := "},
    // Mupad
    {Notation::Text, 15,      L"infinity", L"-infinity", FunctionNameColumn::Mupad,
     L"(",           L")",    L"{",        L"}",         L"(",
     nullptr,        L")^(",  L")",        nullptr,      nullptr,
     nullptr,        nullptr, nullptr,     L"PI",        L"infinity",
     L"infinity",    L" := "},
    // Derive
    {Notation::Text, 15,      L"inf",  L"-inf", FunctionNameColumn::Derive,
     L"(",           L")",    L"[",    L"]",    L"(",
     nullptr,        L")^(",  L")",    nullptr, nullptr,
     nullptr,        nullptr, nullptr, L"PI",   L"inf",
     L"inf",         L" := "},
    // Maxima
    {Notation::Derive,
     15,
     nullptr,
     nullptr,
     FunctionNameColumn::Maxima,
     L"(",
     L")",
     L"[",
     L"]",
     L"(",
     nullptr,
     L")^(",
     L")",
     L"atan2(",
     L",",
     L")",
     nullptr,
     nullptr,
     L"%pi",
     L"inf",
     L"inf",
     L" : "},
    // NSpire: its sign of 0 is the pair +1 and -1, no number, so the sign is its own choice
    // between -1 and 1, 1 at 0.
    {Notation::Text, 15,       nullptr,     nullptr, FunctionNameColumn::NSpire,
     L"(",           L")",     L"{",        L"}",    L"(",
     nullptr,        L")^(",   L")",        nullptr, nullptr,
     nullptr,        L"when(", L"<0,-1,1)", L"pi",   L"infinity",
     L"infinity",    L" := "},
    // Code: powers, arctangents, signs and function names come from the generator.
    {Notation::C, 15,      nullptr, nullptr, FunctionNameColumn::C,
     L"(",        L")",    L"(",    L")",    nullptr,
     nullptr,     nullptr, nullptr, nullptr, nullptr,
     nullptr,     nullptr, nullptr, nullptr, nullptr,
     nullptr,     nullptr},
    // MathML: every kind with a MathML form writes its own elements.
    {Notation::MathML, 15,      nullptr, nullptr, FunctionNameColumn::Plain,
     nullptr,          nullptr, nullptr, nullptr, nullptr,
     nullptr,          nullptr, nullptr, nullptr, nullptr,
     nullptr,          nullptr, nullptr, nullptr, nullptr,
     nullptr,          nullptr},
};

static_assert(sizeof(kNotationWords) / sizeof(kNotationWords[0]) == static_cast<size_t>(Notation::MathML) + 1,
              "one row of words per notation");

} // namespace

NotationWords const& WordsOf(Notation notation) { return kNotationWords[static_cast<int>(notation)]; }

CEString TextIn(PrintContext const& context, SymScalar const& expression) {
    CEString text;
    expression->Print({text, context.notation, context.format, context.index_form, context.generator, context.writer,
                       context.read_back});
    return text;
}

bool AppendInfiniteValueWord(PrintContext const& context, int kind) {
    NotationWords const& words = WordsOf(context.notation);
    if (kind == nt_plus_infinity) {
        context.out += words.infinite_value;
        return true;
    }
    if (kind == nt_minus_infinity) {
        context.out += words.minus_infinite_value;
        return true;
    }
    return false;
}

namespace {

// The printing call under way: nested node prints, the deepest of them and node prints so far.
// Single-threaded, like the rest of the expression core.
int g_print_depth = 0;
int g_print_deepest = 0;
int64_t g_print_nodes = 0;
int64_t g_node_prints_done = 0;

// A shared node being printed to be remembered (SharedPrintScope): the largest sizes the prints
// nested in it found their buffers at, its own past where it began, any other whole.
struct PrintPeaks {
    CEString const* buffer;
    int64_t start;
    int64_t own = 0;
    int64_t other = 0;
};
PrintPeaks* g_peaks = nullptr;

// Into the innermost remembered print: a print into buffer that began at size at and found
// buffers at those peaks.
void NotePeaks(CEString const* buffer, int64_t at, int64_t own, int64_t other) {
    if (!g_peaks) return;
    if (buffer == g_peaks->buffer) g_peaks->own = std::max(g_peaks->own, at - g_peaks->start + own);
    else g_peaks->other = std::max(g_peaks->other, at + own);
    g_peaks->other = std::max(g_peaks->other, other);
}

// One node print: counted while it lives.
class PrintBound {
public:
    PrintBound() {
        if (g_print_depth++ == 0) {
            g_print_nodes = 0;
            g_print_deepest = 0;
        }
        g_print_deepest = std::max(g_print_deepest, g_print_depth);
        ++g_print_nodes;
    }
    ~PrintBound() { --g_print_depth; }
    PrintBound(PrintBound const&) = delete;
    PrintBound& operator=(PrintBound const&) = delete;

    void Check(PrintContext const& context) const {
        int64_t const size = static_cast<int64_t>(context.out.size());
        if (g_print_depth > kMaxPrintDepth || g_print_nodes > kMaxPrintNodes || size > kMaxPrintLength)
            throw AlgebraException{kAlgebraPrintLimit};
        NotePeaks(&context.out, size, 0, 0);
    }
};

// The remembered print under way, innermost, while it lives.
class PeaksFrame {
public:
    explicit PeaksFrame(PrintPeaks& peaks) : m_outer(g_peaks) { g_peaks = &peaks; }
    ~PeaksFrame() { g_peaks = m_outer; }
    PeaksFrame(PeaksFrame const&) = delete;
    PeaksFrame& operator=(PeaksFrame const&) = delete;

private:
    PrintPeaks* m_outer;
};

} // namespace

// A node printed earlier in the scope appends its text, and the bounds count it as printed again:
// its node prints, its depth below this one and the sizes its nested prints found the buffers at.
void RValue::Print(PrintContext const& context) const {
    PrintBound bound;
    bound.Check(context);
    SharedPrintScope* scope = SharedPrintScope::Of(this, context);
    if (!scope) {
        ++g_node_prints_done;
        PrintNode(context);
        return;
    }
    int64_t const at = static_cast<int64_t>(context.out.size());
    if (SharedPrintScope::Printed const* known = scope->Known(this)) {
        g_print_nodes += known->nodes - 1;
        int const deepest = g_print_depth + known->depth - 1;
        g_print_deepest = std::max(g_print_deepest, deepest);
        if (deepest > kMaxPrintDepth || g_print_nodes > kMaxPrintNodes || at + known->own_peak > kMaxPrintLength ||
            known->other_peak > kMaxPrintLength)
            throw AlgebraException{kAlgebraPrintLimit};
        NotePeaks(&context.out, at, known->own_peak, known->other_peak);
        context.out += known->text;
        return;
    }
    int64_t const nodes = g_print_nodes;
    int const deepest = g_print_deepest;
    g_print_deepest = g_print_depth;
    PrintPeaks peaks{&context.out, at};
    ++g_node_prints_done;
    {
        PeaksFrame frame(peaks);
        PrintNode(context);
    }
    SharedPrintScope::Printed printed{CEString(context.out.substr(static_cast<size_t>(at))), g_print_nodes - nodes + 1,
                                      g_print_deepest - g_print_depth + 1, peaks.own, peaks.other};
    g_print_deepest = std::max(deepest, g_print_deepest);
    NotePeaks(&context.out, at, peaks.own, peaks.other);
    scope->Keep(this, std::move(printed));
}

int64_t NodePrintsDone() { return g_node_prints_done; }

void RValue::PrintNode(PrintContext const& context) const {
    PrintAsFallback(
        context, [this] { return AsSCReal(); }, [this](PrintContext const& in) { Print(in); });
}

CEString RValue::AsString(int format) const {
    CEString out;
    Print({out, Notation::Text, format & ~kReadBackFormat, false, nullptr, nullptr, (format & kReadBackFormat) != 0});
    return out;
}

CEString RValue::AsMathematicaString(bool index_form) const {
    CEString out;
    Print({out, Notation::Mathematica, 15, index_form});
    return out;
}

CEString RValue::AsJavaString(bool index_form) const {
    CEString out;
    Print({out, Notation::Java, 15, index_form});
    return out;
}

CEString RValue::AsCString() const {
    CEString out;
    Print({out, Notation::C});
    return out;
}

CEString RValue::AsCodeString(CodeGenerator& generator) const {
    CEString out;
    Print({out, Notation::Code, 15, false, &generator});
    return out;
}

CEString RValue::AsCSharpString() const {
    CEString out;
    Print({out, Notation::CSharp});
    return out;
}

CEString RValue::AsVBString(VBStyle style) const {
    CEString out;
    Print({out, static_cast<int>(style) == 1 ? Notation::VBA : Notation::VB});
    return out;
}

CEString RValue::AsMapleString(bool index_form) const {
    CEString out;
    Print({out, Notation::Maple, 15, index_form});
    return out;
}

CEString RValue::AsMupadString(bool index_form) const {
    CEString out;
    Print({out, Notation::Mupad, 15, index_form});
    return out;
}

CEString RValue::AsDeriveString(bool index_form) const {
    CEString out;
    Print({out, Notation::Derive, 15, index_form});
    return out;
}

CEString RValue::AsMaximaString(bool index_form) const {
    CEString out;
    Print({out, Notation::Maxima, 15, index_form});
    return out;
}

CEString RValue::AsNSpireString(bool index_form) const {
    CEString out;
    Print({out, Notation::NSpire, 15, index_form});
    return out;
}

CEString RValue::AsMathML(MathMLWriter* writer) const {
    CEString out;
    Print({out, Notation::MathML, 15, false, nullptr, writer});
    return out;
}

CEString RValue::AsC() const {
    CEString out(L"/*");
    Print({out, Notation::Text, 15});
    out += L"*/";
    return out;
}

CEString RValue::AsBasic() const { return AsString(15); }

CEString RValue::AsJava() const { return AsC(); }

CEString RValue::Parenthesize(CEString const& text) { return CEString("(") + text + CEString(")"); }
