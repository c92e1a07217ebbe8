#pragma once

// Conversions between LongInteger and GMP for the differential tests.

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "algebra/LongInteger.h"

namespace gmptest {

// Through the base-65536 digits, linear in the size.
inline mpz_class ToGmpBinary(const LongInteger& x) {
    std::vector<uint16_t> digits(x.GetLength());
    for (unsigned i = 0; i < digits.size(); ++i) digits[i] = x.GetDigit(i);
    mpz_class result;
    mpz_import(result.get_mpz_t(), digits.size(), -1, sizeof(uint16_t), 0, 0, digits.data());
    return x.IsNegative() ? mpz_class(-result) : result;
}

} // namespace gmptest
