// Printing of the number leaves, pi and the error leaves. A negative number
// is bracketed in plain text, C and code; Java writes every exact number as
// a decimal.

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <string>
#include <system_error>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValuePrint.h"
#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

// text, in brackets when negative.
void AppendSigned(CEString& out, CEString const& text, bool negative) {
    if (negative) out += L'(';
    out += text;
    if (negative) out += L')';
}

int MathMLFormat(PrintContext const& context) { return context.writer ? context.writer->Format() : 15; }

// An exact fraction as a decimal of the given significant digits, more where
// they do not read back as the fraction's double (the nearest one, so that
// -3/10^20 is -3e-20). Unlike a real's text, a small value is never cut to 0:
// the fraction is exact, and 1/10^14 must stay nonzero in generated code.
void AppendFractionDecimal(CEString& out, Rational const& value, int digits) {
    SCReal real = RVRational::ValueOf(value);
    if (!real.Value().IsFinite()) {
        out += real.AsString(digits);
        return;
    }
    wchar_t buffer[64];
    int n = std::swprintf(buffer, 64, L"%1.*g", RoundTripDigits(real.AsDouble(), digits), real.AsDouble());
    if (n <= 0) return;
    CEString text(buffer, static_cast<size_t>(n));
    // A fraction as large as 6750000000000000/7 rounds to a whole number's text: it keeps a
    // decimal point, as Java takes no integer literal of that size.
    if (text.find_first_of(L".eE") == CEString::npos) text += CEString(".0");
    out += text;
}

} // namespace

// Unlike SCReal's own text, a value below the zero tolerance is not cut to 0: the leaf
// holds a number that was written or measured, 1.5*10^(-300) as much as 1.5.
CEString RealLeafText(SCReal const& value, int format) {
    double const number = value.AsDouble();
    if ((format & kReadBackFormat) && !(format & 32)) format = (format & ~31) | RoundTripDigits(number, format & 31);
    if (!value.Value().IsFinite() || (format & 32) || !value.Value().IsTiny() || number == 0)
        return value.AsString(format);
    char buffer[64];
    auto const written =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, std::max(1, format & 31));
    if (written.ec != std::errc()) return value.AsString(format);
    return CEString(std::string(buffer, written.ptr));
}

namespace {

// A real as plain text that the expression reader takes back to the same number. The
// reader takes "1.5e-05" for 1.5*e-5, so a number whose shortest text has an exponent is
// written in full decimals instead, with the same significant digits and always with a
// decimal point, which keeps it a real: 0.000015, 1500000000000000.0.
void AppendReadableReal(CEString& out, SCReal const& value, int format) {
    if ((format & kReadBackFormat) && !(format & 32))
        format = (format & ~31) | RoundTripDigits(value.AsDouble(), format & 31);
    CEString const text = RealLeafText(value, format);
    std::size_t e = 0;
    while (e < text.size() && text[e] != L'e' && text[e] != L'E') ++e;
    if (e == text.size() || !value.Value().IsFinite()) {
        AppendSigned(out, text, value.IsNegative());
        return;
    }
    int const exponent = std::stoi(std::wstring(text.substr(e + 1)));
    int const decimals = std::max(0, std::max(1, format & 31) - 1 - exponent);
    char buffer[400];
    auto const written = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble(), std::chars_format::fixed,
                                       std::min(decimals, 340));
    if (written.ec != std::errc()) {
        AppendSigned(out, text, value.IsNegative());
        return;
    }
    std::string digits(buffer, written.ptr);
    if (digits.find('.') == std::string::npos) digits += ".0";
    while (digits.size() > 2 && digits.back() == '0' && digits[digits.size() - 2] != '.') digits.pop_back();
    AppendSigned(out, CEString(digits), value.IsNegative());
}

} // namespace

// ---- integers ----

void RVInteger::PrintNode(PrintContext const& context) const { PrintValue(context, m_value); }

void RVInteger::PrintValue(PrintContext const& context, LongInteger const& value) {
    CEString& out = context.out;
    switch (context.notation) {
    case Notation::Text: AppendSigned(out, value.AsString(), value.IsNegative()); return;
    case Notation::Java: {
        SCReal const real = value.AsSCReal();
        out += real.AsString(RoundTripDigits(real.AsDouble(), 15));
        return;
    }
    case Notation::C:
        if (value.IsNegative()) out += L'(';
        out += value.AsString();
        out += L".0";
        if (value.IsNegative()) out += L')';
        return;
    case Notation::MathML:
        // The sign belongs inside the number element, without brackets.
        out += L"<cn type = 'integer'>";
        out += value.AsString();
        out += L"</cn>";
        return;
    default:
        PrintAsFallback(
            context, [&] { return value.AsSCReal(); }, [&](PrintContext const& in) { PrintValue(in, value); });
    }
}

// ---- fractions ----

void RVRational::PrintNode(PrintContext const& context) const { PrintValue(context, m_value); }

void RVRational::PrintValue(PrintContext const& context, Rational const& value) {
    CEString& out = context.out;
    switch (context.notation) {
    case Notation::Text: {
        bool negative = value.Numerator().IsNegative();
        if (negative) out += L'(';
        out += value.Numerator().AsString();
        out += L'/';
        out += value.Denominator().AsString();
        if (negative) out += L')';
        return;
    }
    case Notation::Java: AppendFractionDecimal(out, value, 18); return;
    case Notation::C: AppendFractionDecimal(out, value, 15); return;
    case Notation::MathML:
        out += L"<cn type = 'rational'>";
        out += value.Numerator().AsString();
        out += L"<sep/>";
        out += value.Denominator().AsString();
        out += L"</cn>";
        return;
    default:
        PrintAsFallback(
            context, [&] { return ValueOf(value); }, [&](PrintContext const& in) { PrintValue(in, value); });
    }
}

// ---- reals ----

void RVReal::PrintNode(PrintContext const& context) const { PrintValue(context, m_value); }

void RVReal::PrintValue(PrintContext const& context, SCReal const& value) {
    CEString& out = context.out;
    switch (context.notation) {
    case Notation::Text:
        AppendReadableReal(out, value, context.format | (context.read_back ? kReadBackFormat : 0));
        return;
    case Notation::Code: out += context.generator->NumberText(value); return;
    case Notation::MathML:
        out += L"<cn type = 'real'>";
        out += RealLeafText(value, MathMLFormat(context));
        out += L"</cn>";
        return;
    default:
        PrintAsFallback(
            context, [&] { return value; }, [&](PrintContext const& in) { PrintValue(in, value); });
    }
}

// ---- pi ----

void RVPi::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::MathML) {
        context.out += L"<cn type = 'constant'>&#960;</cn>";
        return;
    }
    wchar_t const* word = WordsOf(context.notation).pi;
    if (word) context.out += word;
    else RValue::PrintNode(context);
}

// ---- infinities ----

void RVInfiniteNumber::PrintNode(PrintContext const& context) const { PrintValue(context, IsPlus()); }

void RVInfiniteNumber::PrintValue(PrintContext const& context, bool plus) {
    if (context.notation == Notation::MathML) {
        context.out += L"<cn type = 'constant'>&#8734;</cn>";
        return;
    }
    NotationWords const& words = WordsOf(context.notation);
    if (words.infinity) {
        context.out += plus ? words.infinity : words.minus_infinity;
        return;
    }
    PrintAsFallback(
        context, [&] { return SCReal(plus ? nt_plus_infinity : nt_minus_infinity); },
        [&](PrintContext const& in) { PrintValue(in, plus); });
}

// ---- indeterminate and error ----

void RVIndeterminate::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Text) context.out += L"indeterminate";
    else RValue::PrintNode(context);
}

void RVError::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Text) context.out += L"error";
    else RValue::PrintNode(context);
}
