#pragma once

// The vertices of the variable engine's graph: named variables, the
// expressions in them that constraint quantities use, the dependency edge
// between the two, and the steps that keep, evaluate or solve them.

#include "algebra/SymScalar.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

class gvariable;

// A vertex carrying a symbolic scalar; the scalar's cached value is its state.
class gSymScalar : public vertex {
public:
    explicit gSymScalar(SymScalar const& scalar);

    // Sets the scalar's cached value and its node's value.
    virtual void SetRealValue(SCReal x);
    virtual SCReal RealValue() { return m_real_value; }
    virtual void SetSymbolicValue(SymScalar const& s) { m_symbolic_value = s; }
    virtual SymScalar SymbolicValue() { return m_symbolic_value; }

    void SetRealValueFromExpression() { m_real_value = m_scalar.RealValue(); }
    void SetSymbolicValueFromExpression() { m_symbolic_value = m_scalar; }
    SymScalar& scalar() { return m_scalar; }
    SymScalar const& scalar() const { return m_scalar; }

protected:
    SymScalar m_scalar;
    // For an expression the value it must take; for a variable its value.
    SCReal m_real_value;
    SymScalar m_symbolic_value;
};

class gvariable : public gSymScalar {
public:
    explicit gvariable(SymScalar const& v);
    int type() const override { return kTypeVariable; }
    bool match_construction(construction*& step, bool make) override;
    void on_eliminated_adjacent_edge(gobject*, constraint_engine*, int) override {}
    // A locked variable ignores new values.
    void SetRealValue(SCReal x) override;
    virtual bool IsLocked() { return m_locked; }

    void SetLocked(bool locked);
    void SetRange(SCReal low, SCReal high);

private:
    bool m_locked = false;
};

class gexpression : public gSymScalar {
public:
    explicit gexpression(SymScalar const& s);
    int type() const override { return kTypeExpression; }
    int relaxation_score() override;
    bool match_construction(construction*& step, bool make) override;
    void on_eliminated_adjacent_edge(gobject* e, constraint_engine* engine, int how) override;
    void reset_for_constraint_solution() override;
    // The target value; the expression's nodes are not told.
    void SetRealValue(SCReal x) override;

    // Recomputes every cached value of the scalar from the variables.
    void Evaluate();
    // Of the unlocked variables still to be placed: the first with a linear
    // edge, else the last one met; null when there is none.
    gvariable* best_variable_to_compute();
    // Locks every other unlocked variable still to be placed and lists it.
    void LockVariables(gob_list* list);
    void LockAllVariables();
    void make_source();
    void make_sink();

private:
    bool m_edge_eliminated = false;
};

// Joins a variable (first end) to an expression in it (second end).
class variable_expression_dependency : public edge {
public:
    static constexpr int kUndirected = 0;
    static constexpr int kToExpression = 1;
    static constexpr int kToVariable = -1;

    variable_expression_dependency(gvariable* variable, gexpression* expression, bool linear);

    bool is_source(gobject* g) const;
    bool is_sink(gobject* g) const;
    int direction() const { return m_direction; }
    // Sets the direction and the one restored at every planning start.
    void set_directions(int direction) { m_direction = m_saved_direction = direction; }
    void set_direction(int direction) { m_direction = direction; }
    void restore_direction() { m_direction = m_saved_direction; }
    bool linear() const { return m_linear; }
    gvariable* variable() const;
    gexpression* expression() const;

private:
    std::int32_t m_direction = kUndirected;
    std::int32_t m_saved_direction = kUndirected;
    bool m_linear;
};

// A variable with nothing left to satisfy keeps its value.
class null_variable_construction : public construction {
public:
    explicit null_variable_construction(gvariable* variable) : m_output(variable) {}
    SCGObject output() override { return m_output; }

private:
    SCGObject m_output;
};

class construct_gexpression : public construction {
public:
    explicit construct_gexpression(gexpression* expression) : m_output(expression) {}
    // Computed expressions are eliminated first, so evaluated last.
    bool seek_early_resolution() override;
    void do_construction() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_output;
};

// The variable value that makes the expression take its target value.
class construct_gvariable_from_expression : public construction {
public:
    static constexpr double kInitialXTol = 0.0001;
    static constexpr double kInitialYTol = 0.0001;
    static constexpr int kNumberOfExpansions = 3;
    static constexpr double kExpansionFactor = 100;

    construct_gvariable_from_expression(gvariable* variable, gexpression* expression, bool linear);
    void do_construction() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_output;
    SCGObject m_expression;
    bool m_linear;
};
