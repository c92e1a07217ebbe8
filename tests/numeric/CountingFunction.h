/*
 * Adapts a callable to SCFunction, counting the call before it forwards the argument.
 */
#pragma once

// A numeric function from a lambda that counts its evaluations.

#include <functional>
#include <memory>

#include "numeric/SCFunction.h"

class CountingFunction : public SCFunction {
public:
    explicit CountingFunction(std::function<SCReal(SCReal)> f) : m_f(std::move(f)) {}
    SCReal operator()(SCReal x) override {
        ++calls;
        return m_f(x);
    }
    using SCFunction::operator();
    // The clone copies the callable but starts its own count at zero, apart from this object's.
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<CountingFunction>(m_f); }
    int calls = 0;

private:
    std::function<SCReal(SCReal)> m_f;
};
