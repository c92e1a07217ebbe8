/*
 * Spells names, numbers and strings as Lua source. The number writers turn away non-finite values
 * before any digits are formatted, so infinities and NaN come out as Lua expressions instead of
 * words that Lua would read as variable names.
 */
#include "app/LuaScript.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "app/PageScript.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString NonFinite(double value) {
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as
    // math.huge.
    if (std::isnan(value)) return CEString("(0/0)");
    return CEString(value < 0 ? "-math.huge" : "math.huge");
}

} // namespace

CEString LuaScriptName(SymScalar const& scalar) {
    LuaAppletCodeGenerator generator;
    return scalar->AsCodeString(generator);
}

CEString LuaScriptNumber(SCReal const& value, int format) {
    if (!value.IsFinite()) {
        if (value.IsInfinite()) return CEString(value.IsNegative() ? "-math.huge" : "math.huge");
        return CEString("(0/0)");
    }
    // Catches a value whose own kind says finite while its double is not.
    if (!std::isfinite(value.AsDouble())) return NonFinite(value.AsDouble());
    return value.AsString(format);
}

CEString LuaScriptFormatted(double value, int digits, bool fixed) {
    if (!std::isfinite(value)) return NonFinite(value);
    return PageScriptFormatted(value, digits, fixed);
}

CEString LuaScriptFixed(double value) { return LuaScriptFormatted(value, 6, true); }

CEString LuaStringLiteral(CEString const& text) {
    // Escaping works on UTF-8 bytes, not on characters: é is two bytes and becomes \195\169.
    std::string const bytes = toUTF8(text);
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c >= 127) {
            // Three digits always: a digit after the escape cannot join it.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03u", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return CEString(out.c_str());
}
