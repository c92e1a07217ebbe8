#include "app/PageScript.h"

#include <charconv>
#include <cmath>
#include <string>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString NonFinite(double value) {
    if (std::isnan(value)) return CEString("NaN");
    return CEString(value < 0 ? "-Infinity" : "Infinity");
}

CEString Special(SCReal const& value) {
    if (value.IsInfinite()) return CEString(value.IsNegative() ? "-Infinity" : "Infinity");
    return CEString("NaN");
}

} // namespace

CEString PageScriptName(SymScalar const& scalar) {
    JavaScriptAppletCodeGenerator generator;
    return scalar->AsCodeString(generator);
}

CEString PageScriptNumber(SCReal const& value, int format) {
    if (!value.IsFinite() || !std::isfinite(value.AsDouble())) {
        // A finite kind holding a non-finite double is written by that double.
        return value.IsFinite() ? NonFinite(value.AsDouble()) : Special(value);
    }
    return value.AsString(format);
}

CEString PageScriptValue(SCReal const& value) {
    if (!value.IsFinite() || !std::isfinite(value.AsDouble())) return CEString("0");
    return value.AsString(RoundTripDigits(value.AsDouble(), 15));
}

CEString PageScriptFormatted(double value, int digits, bool fixed) {
    if (!std::isfinite(value)) return NonFinite(value);
    // to_chars writes as printf does in the "C" locale.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                fixed ? std::chars_format::fixed : std::chars_format::general, digits);
    if (result.ec != std::errc()) return CEString("0");
    return CEString(std::string(buffer, result.ptr));
}

CEString PageScriptFixed(double value) { return PageScriptFormatted(value, 6, true); }
