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

SymScalar PageMeasurementOfPoints(SymScalar const& measurement, PageCoordinates const& coordinates) {
    // The empty handle: a default SymScalar is the number 0.
    SymScalar const none{static_cast<RValue*>(nullptr)};
    if (!measurement.GetRValue()) return none;
    RValue* node = measurement.GetRValue();
    std::vector<SymScalar> c;
    bool points = (node->Length() == 1 || node->Length() == 2);
    for (int i = 0; points && i < node->Length(); ++i) {
        std::vector<SymScalar> one;
        points = coordinates(i == 0 ? node->First() : node->Second(), one);
        c.insert(c.end(), one.begin(), one.end());
    }
    if (points && c.size() == 4) {
        SymScalar const dx = c[2] - c[0], dy = c[3] - c[1];
        SymScalar result = none;
        switch (measurement.type()) {
        case rv_distance:
        case rv_length: result = sqrt(dx * dx + dy * dy); break;
        case rv_binary_slope:
        case rv_unary_slope: result = dy / dx; break;
        case rv_binary_direction:
        case rv_unary_direction: {
            // In [0, 2pi) at the figure as it stands, as the figure measures a direction.
            result = atan2(dy, dx);
            result.RefreshRealValue();
            if (result.RealValue().AsDouble() < 0) result = result + SymScalar(2) * SymPi();
            break;
        }
        default: break;
        }
        if (result.GetRValue()) result.RefreshRealValue();
        return result;
    }
    return none;
}
