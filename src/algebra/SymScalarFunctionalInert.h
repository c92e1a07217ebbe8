#pragma once

// Inert marking: a marking pass wraps the parts of an expression that
// polynomial (or rational) algorithms must treat as opaque symbols in inert
// nodes tagged with the pass number; the removal pass with the same number
// unwraps them again and leaves the wrappers of other passes alone.
//
// Both passes work copy-on-write: when something is to be rewritten, the
// structure of the walked expression is copied once (leaves stay shared) and
// the copy is rewritten, so trees sharing nodes with it keep their shape.

#include <cstdint>

#include "algebra/SymScalarFunctionalBase.h"

// Pre-order through polynomial operators: powers that are not polynomial
// operators, floating numbers, absolute values and indeterminate values are
// wrapped; the walk stops at wrappers and at every other non-polynomial node.
class MakeInertFunctional : public SymScalarFunctional {
public:
    explicit MakeInertFunctional(int32_t index) : m_index(index) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

protected:
    // Whether the walk enters the node's operands.
    virtual bool Enters(SymScalar const& handle);
    // Whether the node itself is rewritten by Apply.
    virtual bool Rewrites(SymScalar const& handle);

    int32_t m_index;

private:
    bool NeedsWork(SymScalar const& handle);
    void Walk(SymScalar& handle);
    // Set while walking a private copy.
    bool m_private = false;
};

// The same through rational operators (integer powers of either sign), so
// quotients stay visible: only non-integer powers and floating numbers are
// wrapped, and a negative rational power becomes the reciprocal of the
// wrapped positive power.
class MakeRationalInertFunctional : public MakeInertFunctional {
public:
    using MakeInertFunctional::MakeInertFunctional;
    void Apply(SymScalar& handle) override;

protected:
    bool Enters(SymScalar const& handle) override;
    bool Rewrites(SymScalar const& handle) override;
};

// Replaces the wrappers of one pass by their contents, reached through
// polynomial operators; the content of a wrapper is not walked.
class RemoveInertFunctional : public SymScalarFunctional {
public:
    explicit RemoveInertFunctional(int32_t index) : m_index(index) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

protected:
    virtual bool Enters(SymScalar const& handle);

    int32_t m_index;

private:
    bool NeedsWork(SymScalar const& handle);
    void Walk(SymScalar& handle);
    bool m_private = false;
};

// The removal through rational operators.
class RemoveRationalInertFunctional : public RemoveInertFunctional {
public:
    using RemoveInertFunctional::RemoveInertFunctional;

protected:
    bool Enters(SymScalar const& handle) override;
};
