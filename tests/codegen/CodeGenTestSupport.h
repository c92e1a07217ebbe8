/*
 * Turns wide library strings into narrow ones that tests can compare, and builds named variables
 * with a value or a definition.
 */
#pragma once

// Small builders shared by the code generator tests.

#include <string>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

namespace codegen_test {

// A character outside ASCII becomes one '?', so the length in characters is kept.
inline std::string Narrow(CEString const& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

inline SymScalar Var(char const* name, double value = 0.0) { return SymScalar(CEString(name), SCReal(value), false); }

inline SymScalar Intermediate(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(CEString(name), definition));
}

} // namespace codegen_test
