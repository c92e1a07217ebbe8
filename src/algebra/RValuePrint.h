#pragma once

// Printing of expression nodes: every node appends its text to one buffer in
// the notation of the call (RValue::Print). The named printers (AsCString,
// AsMapleString, ...) only set up the context and return the buffer. The words
// that differ between notations come from one table (WordsOf).

#include <cstdint>

class CEString;
class CodeGenerator;
class MathMLWriter;
class RValue;
class SymScalar;

// The notations of the expression printers. VB and VBA are the two Visual
// Basic dialects; Code goes through the context's code generator.
enum class Notation : uint8_t {
    Text,
    Mathematica,
    Java,
    C,
    CSharp,
    VB,
    VBA,
    Maple,
    Mupad,
    Derive,
    Maxima,
    NSpire,
    Code,
    MathML,
};

// The notations that are the input of an algebra system.
constexpr bool IsAlgebraSystem(Notation notation) {
    switch (notation) {
    case Notation::Mathematica:
    case Notation::Maple:
    case Notation::Mupad:
    case Notation::Derive:
    case Notation::Maxima:
    case Notation::NSpire: return true;
    default: return false;
    }
}

// The columns of the function-name table of the one-operand kinds: one per
// notation that names functions, and the languages only generated code uses.
enum class FunctionNameColumn : uint8_t {
    Plain,
    Mathematica,
    CSharp,
    VB,
    VBA,
    Java,
    Lua,
    Python,
    C,
    Maple,
    Mupad,
    Derive,
    Maxima,
    NSpire,
};

// Bounds of one printing call (the outermost RValue::Print and every print
// nested in it). A tree whose nodes are shared prints each use in full, so its
// text can grow exponentially with its size: past any bound the printer throws
// AlgebraException with the code kAlgebraPrintLimit, as expansion does past
// its term limit. The depth bound keeps the recursion on the stack; trees read
// from a stream are far shallower (SCReadFile::kMaxObjectDepth).
inline constexpr int64_t kMaxPrintLength = int64_t{1} << 22; // characters in the buffer
inline constexpr int64_t kMaxPrintNodes = int64_t{1} << 22;  // node prints
inline constexpr int kMaxPrintDepth = 4000;                  // nested node prints
inline constexpr int kAlgebraPrintLimit = 1;

// The nodes printed so far, each time one's own text was written: the work of
// printing, where a node whose text is taken from an earlier print is not counted again.
int64_t NodePrintsDone();

// One printing call: the buffer every node appends to, the notation and its
// options. Copies share the buffer.
struct PrintContext {
    CEString& out;
    Notation notation;
    // Number format of the plain text.
    int format = 15;
    // Java and the algebra systems: indexed names in index form.
    bool index_form = false;
    CodeGenerator* generator = nullptr;
    MathMLWriter* writer = nullptr;
    // The text is read back as doubles (a notation other than plain text prints through it):
    // a real keeps the digits that read back as it.
    bool read_back = false;

    // The same buffer and options in another notation.
    PrintContext In(Notation other) const {
        PrintContext context = *this;
        context.notation = other;
        return context;
    }
    // Plain text with the given number format, into the same buffer.
    PrintContext AsText(int text_format) const {
        PrintContext context = In(Notation::Text);
        context.format = text_format;
        return context;
    }
};

// The words of one notation. A null entry means the notation has no form of
// its own for that shape: the node prints as its fallback notation does.
struct NotationWords {
    // Where a node without a text of its own in this notation prints, and the
    // number format when that is plain text; the notation itself when there
    // is no fallback (the node then prints nothing).
    Notation fallback;
    int fallback_format;
    // A value that is infinite prints as these in place of the fallback.
    wchar_t const* infinite_value;
    wchar_t const* minus_infinite_value;
    FunctionNameColumn names;
    // f(x): around the argument of a one-operand function.
    wchar_t const* call_open;
    wchar_t const* call_close;
    // {a,b}: around the elements of a list.
    wchar_t const* list_open;
    wchar_t const* list_close;
    // base ^ exponent: open base middle exponent close; power_index_open
    // replaces power_open in index form.
    wchar_t const* power_open;
    wchar_t const* power_index_open;
    wchar_t const* power_middle;
    wchar_t const* power_close;
    // atan2(y, x): open y middle x close.
    wchar_t const* atan2_open;
    wchar_t const* atan2_middle;
    wchar_t const* atan2_close;
    // signum(x): open x close.
    wchar_t const* signum_open;
    wchar_t const* signum_close;
    wchar_t const* pi;
    wchar_t const* infinity;
    wchar_t const* minus_infinity;
    // name separator definition of an intermediate variable.
    wchar_t const* equation;
};

NotationWords const& WordsOf(Notation notation);

// The expression's text in the context's notation and options, in a buffer of
// its own (for the forms that hand operand texts to a code generator).
CEString TextIn(PrintContext const& context, SymScalar const& expression);

// Appends the notation's word for a value of the number kind (nt_...) when
// the kind is an infinity; false otherwise.
bool AppendInfiniteValueWord(PrintContext const& context, int kind);

// In the page's script, a product of -1 and one
// factor is written as that factor negated, with nested negations cancelled;
// false (nothing written) for any other node or notation.
bool PrintAsMinusSign(PrintContext const& context, RValue const* node);

// A bit of a text format: the text is read back as doubles (a notation other than plain text
// printing through it), so a real keeps the digits that read back as it.
constexpr int kReadBackFormat = 64;

// Prints as the notation's fallback does: print_in(context) with the
// fallback notation, or the notation's word for an infinite value (value()
// is asked only in the notations that have one). Nothing in a notation
// without a fallback.
template <class Value, class PrintIn>
void PrintAsFallback(PrintContext const& context, Value value, PrintIn print_in) {
    NotationWords const& words = WordsOf(context.notation);
    if (words.fallback == context.notation) return;
    if (words.infinite_value && AppendInfiniteValueWord(context, value().Kind())) return;
    if (words.fallback != Notation::Text) {
        print_in(context.In(words.fallback));
        return;
    }
    PrintContext text = context.AsText(words.fallback_format);
    text.read_back = true;
    print_in(text);
}
