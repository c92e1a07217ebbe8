/*
 * Joins numeric constraint edges with the symbolic edge bases, so that one object has both a
 * measured value and an expression for the variable engine to solve. Engine calls reach an edge
 * through its graph-object side and are forwarded to the symbolic base, which calls back for the
 * expression and the measurement and hands solved values to the setters. EdgeFixture owns the
 * engine and holds the objects. A test creates its edges first, then runs engine_pass and then
 * solve. ScriptedVectorEdge stands apart from this cycle and serves checks of the scaling choice
 * on given numbers.
 */
#pragma once

// Test-only symbolic edges joining numeric edges of the constraint graph with
// the symbolic bases, and a fixture that runs the variable-engine passes in
// the geometry engine's order.

#include <memory>
#include <optional>
#include <vector>

#include "SymObjectTestSupport.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymFunction.h"
#include "geometry/VariableEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymEdge.h"

namespace sym_object_test {

class TestSymDistance : public gdistance, public QuantitativeSymEdge {
public:
    // The numeric value starts from the expression's own value, not from the distance between a
    // and b. The two may differ until a solve.
    TestSymDistance(gobject* a, gobject* b, SymScalar q) : gdistance(a, b, q.RealValue()), m_quantity(q) {}

    SymScalar SymValue() override { return m_quantity; }
    SymScalar& SymbolicQuantity() override { return m_quantity; }
    void SetSymbolicQuantity(SymScalar q) override { m_quantity = q; }
    // Updates the expression's cached value and the edge's numeric value together. Setting only
    // one would let value() and SymbolicQuantity() disagree after a refresh.
    void SetQuantityRealValue(SCReal const& v) override {
        m_quantity.SetRealValue(v);
        set_scalar(v);
    }
    SCReal MeasureQuantityRealValue() override {
        return measured_override ? SCReal(*measured_override) : measured_distance();
    }
    bool Exists() override { return exists(); }

    // The fixture calls these through a gobject handle, and the qualified names pass the call on
    // to the symbolic base. Without the qualification each one would call itself without end.
    void AddToVariableEnginePass0(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEnginePass0(e); }
    void AddToVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { QuantitativeSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return QuantitativeSymEdge::HaveVariable(); }

    // When set, it replaces the distance between the points as the measurement. This allows values
    // that no distance can have, such as -1.
    std::optional<double> measured_override;

private:
    SymScalar m_quantity;
};

// The equation of a line (three components, defined up to a factor) or,
// without scaling, the coordinates held in the line's first two coefficients.
class TestSymLineEquation : public gline_equation, public VectorSymEdge {
public:
    // Members are initialised in the order of their declaration, so values comes last although it
    // is public. Its size is read from components, which must therefore be copied into
    // m_components and not moved from.
    TestSymLineEquation(gobject* line, s_line const& measured, std::vector<SymScalar> components, bool can_scale)
        : gline_equation(line, measured),
          VectorSymEdge(int(components.size())),
          m_components(components),
          m_measured(measured),
          m_can_scale(can_scale),
          values(components.size()) {}

    void SetSymbolicComponent(int i, SymScalar k) override { m_components[std::size_t(i)] = k; }
    SymScalar SymbolicComponentValue(int i) override { return m_components[std::size_t(i)]; }
    // v must hold at least as many entries as there are components. Both the expression and the
    // plain copy in values are set, so tests can read either.
    void SetRealValue(SCReal* v) override {
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            m_components[i].SetRealValue(v[i]);
            values[i] = v[i];
        }
    }
    // Any index other than 0 and 1 yields the constant term. An edge with two components uses just
    // the normal, as its coordinates.
    SCReal MeasureComponentRealValue(int i) override {
        return i == 0 ? m_measured.normal.x : i == 1 ? m_measured.normal.y : m_measured.c;
    }
    bool CanScale() override { return m_can_scale; }

    void AddToVariableEngine(VariableEngine& e) override { VectorSymEdge::AddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }

private:
    std::vector<SymScalar> m_components;
    s_line m_measured;
    bool m_can_scale;

public:
    std::vector<SCReal> values;
};

// Components with given cached and measured values; a registered component
// holds a placeholder handle.
class ScriptedVectorEdge : public VectorSymEdge {
public:
    // measured needs an entry for each entry of symbolic, and registered may be no longer than
    // symbolic, since its index goes straight into the engine expressions.
    ScriptedVectorEdge(std::vector<double> symbolic, std::vector<double> measured, std::vector<bool> registered,
                       bool can_scale)
        : VectorSymEdge(int(symbolic.size())), m_symbolic(symbolic), m_measured(measured), m_can_scale(can_scale) {
        // A non-null handle is what marks a component as registered, so an empty object does for
        // one. Entries that are false keep the null handle.
        for (std::size_t i = 0; i < registered.size(); ++i)
            if (registered[i]) m_engine_expressions[i] = m_placeholders.emplace_back(new gnull_gobject);
    }
    // The setters do nothing, so the given numbers stay as the test wrote them.
    void SetSymbolicComponent(int, SymScalar) override {}
    SymScalar SymbolicComponentValue(int i) override { return SymScalar(SCReal(m_symbolic[std::size_t(i)])); }
    void SetRealValue(SCReal*) override {}
    SCReal MeasureComponentRealValue(int i) override { return SCReal(m_measured[std::size_t(i)]); }
    bool CanScale() override { return m_can_scale; }

private:
    std::vector<double> m_symbolic, m_measured;
    bool m_can_scale;
    std::vector<SCGObject> m_placeholders;
};

// f(x) := body as a definition node.
inline SymScalar MakeDefinition(char const* name, SymScalar x, SymScalar body) {
    SymFunction f(new SymGenericFunction(SCName(CEString(name))));
    SymScalar left(new FunctionApplication(f, x));
    return SymScalar(new FunctionDefinition(left, body));
}

struct EdgeFixture {
    VariableEngine engine;
    // Keeps the objects alive behind the raw pointers that the methods below return, which are
    // valid only as long as the fixture. Declared after engine, so the handles are released first.
    std::vector<SCGObject> held;

    gpoint* point(double x, double y) {
        auto* p = new gpoint(s_point(SCReal(x), SCReal(y)));
        held.emplace_back(p);
        return p;
    }
    TestSymDistance* distance(double ax, double ay, double bx, double by, SymScalar q) {
        // The order in which the two points are made is not fixed by the language, but both enter
        // held before the edge that uses them.
        auto* d = new TestSymDistance(point(ax, ay), point(bx, by), q);
        held.emplace_back(d);
        return d;
    }
    TestSymLineEquation* line_equation(s_line const& measured, std::vector<SymScalar> components, bool can_scale) {
        auto* l = new gline(measured);
        held.emplace_back(l);
        auto* e = new TestSymLineEquation(l, measured, components, can_scale);
        held.emplace_back(e);
        return e;
    }
    // Every edge receives pass 0, then every edge the registration.
    void engine_pass() {
        // Two separate loops, because an expression in one edge may use a function that a later
        // edge defines. A single loop would register the expression before the definition was
        // known.
        for (SCGObject& g : held) g->AddToVariableEnginePass0(engine);
        for (SCGObject& g : held) g->AddToVariableEngine(engine);
    }
    void solve() {
        // The engine must resolve first, since the refresh is what copies its results into the
        // edges. Call engine_pass before this, or no edge has an expression registered.
        engine.ResolveVariableValues();
        for (SCGObject& g : held) g->RefreshFromVariableEngine(engine);
    }
};

} // namespace sym_object_test
