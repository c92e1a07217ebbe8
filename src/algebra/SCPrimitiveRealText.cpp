/*
 * Parses numbers from text, prints them, and stores them in a stream record. Printing answers the
 * non-finite kinds and tiny values with fixed words, then hands the rest to to_chars with
 * precision and notation packed into one format integer. SCReal forwards its text forms to its
 * value component alone, so the derivatives appear only in the stream form, where writer and
 * reader must visit the three components in the same order.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "base/SCFile.h"

// ---- text ---------------------------------------------------------------------------

SCPrimitiveReal::SCPrimitiveReal(CEString const& text) {
    // Each character narrowed to its low byte; strtod takes the longest
    // numeric prefix and gives 0 without one.
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) narrow.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
    m_value = std::strtod(narrow.c_str(), nullptr);
}

int RoundTripDigits(double value, int digits) {
    // Only 15 and 16 start a search; any other count, or a non-finite value, comes back unchanged.
    // 0.1 reads back equal at 15 digits and gives 15, while 0.1 + 0.2 reads back as 0.3 at both 15
    // and 16 and so gives 17.
    if (digits < 15 || digits >= 17 || !std::isfinite(value)) return digits;
    char buffer[64];
    for (int n = digits; n < 17; ++n) {
        auto const written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, n);
        if (written.ec != std::errc()) return 17;
        double back = 0;
        auto const read = std::from_chars(buffer, written.ptr, back);
        if (read.ec == std::errc() && back == value) return n;
    }
    return 17;
}

CEString SCPrimitiveReal::AsString(int format) const {
    switch (m_kind) {
    case nt_plus_infinity: return CEString("infinity");
    case nt_minus_infinity: return CEString("-infinity");
    case nt_indeterminate: return CEString("indeterminate");
    default: break;
    }
    if (IsTiny()) return CEString("0");
    // Room for the longest fixed-notation double (309 digits, 31 decimals).
    // to_chars writes as printf does in the C locale: "." whatever the locale.
    char buffer[400];
    // The low five bits of format are the precision (0 to 31) and bit 32 selects fixed notation:
    // 34 prints two decimals, 15 prints up to 15 significant digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, m_value,
                                (format & 32) ? std::chars_format::fixed : std::chars_format::general, format & 31);
    if (result.ec != std::errc()) return CEString();
    return CEString(std::string(buffer, result.ptr));
}

CEString SCPrimitiveReal::AsString(Sign& sign, int format) const {
    // The negated value is printed, so the text carries no minus and the caller places the sign:
    // -2.5 gives negative and "2.5".
    if (IsNegative()) {
        sign = negative;
        return (-*this).AsString(format);
    }
    sign = not_negative;
    return AsString(format);
}

SCReal::SCReal(CEString const& text) : SCReal(SCPrimitiveReal(text)) {}

CEString SCReal::AsString(int format) const { return Value().AsString(format); }

CEString SCReal::AsString(Sign& sign, int format) const {
    SCPrimitiveReal::Sign s = SCPrimitiveReal::not_negative;
    CEString text = Value().AsString(s, format);
    sign = s == SCPrimitiveReal::negative ? negative : not_negative;
    return text;
}

// ---- stream form: three (kind, double) pairs, 36 bytes ----------------------------------

namespace {

void WriteComponent(SCWriteFile& file, SCPrimitiveReal p) {
    file.WriteInt(p.Kind());
    file.WriteDouble(p.Value());
}

SCPrimitiveReal ReadComponent(SCReadFile& file) {
    int kind = file.ReadInt();
    // Both fields are consumed before the kind is checked, so a rejected component still advances
    // the stream by a whole pair.
    double value = file.ReadDouble();
    // A kind no writer produces can only come from a damaged buffer.
    if (kind < nt_finite || kind > nt_indeterminate) {
        file.Fail();
        return SCPrimitiveReal(nt_indeterminate);
    }
    return SCPrimitiveReal(value, static_cast<number_type>(kind));
}

} // namespace

void SCReal::Write(SCWriteFile& file) const {
    WriteComponent(file, Value());
    WriteComponent(file, FirstDerivative());
    WriteComponent(file, SecondDerivative());
}

void SCReal::Read(SCReadFile& file) {
    // Named locals fix the read order; as arguments of one constructor call, the reads could run
    // in any order.
    SCPrimitiveReal value = ReadComponent(file);
    SCPrimitiveReal first = ReadComponent(file);
    *this = SCReal(value, first, ReadComponent(file));
}
