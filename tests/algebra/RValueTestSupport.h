/*
 * Builds small symbolic operands for tests and turns the resulting expressions into something a
 * test can compare. Two expressions can be matched as trees under the canonical comparison, or
 * through their text or serialised bytes. The text form passes through the UTF-8 conversion, so
 * tests handle it as a plain std::string.
 */
#pragma once

// Small builders shared by the expression-node tests.

#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace rvtest {

inline SymScalar Var(char const* name, double value = 0.0) { return SymScalar(CEString(name), SCReal(value), false); }

inline SymScalar Int(int value) { return SymScalar(value); }

inline SymScalar Frac(short numerator, short denominator) { return SymScalar(new RVRational(numerator, denominator)); }

inline SymScalar Real(double value) { return SymScalar(SCReal(value)); }

inline SymScalar Infinity(int sign) { return SymScalar(new RVInfiniteNumber(sign)); }

inline std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) {
        auto u = static_cast<unsigned>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Units from 0x800 up are split into 4, 6 and 6 bits over three bytes: 0x221E becomes
            // E2 88 9E.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

inline std::string Text(SymScalar const& x) { return Utf8(x.AsString(15)); }

inline bool SameTree(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// The byte stream x serialises to.
inline std::vector<unsigned char> Bytes(SymScalar& x) {
    // The local buffer holds the serialised object while its m_size bytes are copied, so the
    // returned vector does not point into it.
    PRefCountObject buffer = x.Serialize();
    auto* object = As<SCBufObject>(buffer.GetObject());
    return std::vector<unsigned char>(object->m_data, object->m_data + object->m_size);
}

} // namespace rvtest
