#pragma once

// Test-only symbolic graph objects: a numeric object of the constraint graph
// joined with a symbolic value part, as the symbolic object classes join
// them, and a dilatation map for the transformation of values.

#include <cmath>
#include <memory>

#include "geometry/vertex.h"
#include "geometry/vertexRay.h"
#include "symgeometry/SymBasicGeomObj.h"

namespace sym_object_test {

inline SymScalar Num(double x) { return SymScalar(SCReal(x)); }
inline SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }
inline double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }

// The graph object's visibility and engine operations reach the visibility part.
template <class Numeric>
class SymObject : public Numeric, public SymBasicGeomObj {
public:
    template <class... Args>
    SymObject(int kind, Args&&... args) : Numeric(std::forward<Args>(args)...), SymBasicGeomObj(nullptr, kind) {}

    void AddToVariableEngine(VariableEngine& e) override { CVAddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { CVRefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { CVRefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { CVAgeAssociatedExpressions(e); }
    void RegisterVariableValues(VariableValueStore& s) override { CVRegisterVariableValues(s); }
    bool HaveVariable() override { return CVHaveVariable(); }
    bool IsVisible() override { return CVIsVisible(); }
    void SetVisibility(SymScalar& v) override { CVSetVisibility(v); }
    void ClearVisibility() override { CVClearVisibility(); }
};

using TestSymPoint = SymObject<gpoint>;
using TestSymLine = SymObject<gline>;

// p -> c + k (p - c).
class DilatationMap : public SymGeometryMap {
public:
    DilatationMap(double cx, double cy, double k) : m_cx(cx), m_cy(cy), m_k(k) {}

    SymPoint MapPoint(SymPoint const& p) const override {
        return SymPoint(Num(m_cx) + Num(m_k) * (p.x() - Num(m_cx)), Num(m_cy) + Num(m_k) * (p.y() - Num(m_cy)));
    }
    // n.p + c = 0 becomes n.p' + (k - 1) n.C + k c = 0.
    SymLine MapLine(SymLine const& l) const override {
        SymScalar nc = l.normal.x() * Num(m_cx) + l.normal.y() * Num(m_cy);
        return SymLine(l.normal, Num(m_k - 1) * nc + Num(m_k) * l.constant);
    }
    SymVector MapVector(SymVector const& v) const override { return Num(m_k) * v; }
    SymScalar Scale() const override { return Num(m_k); }
    std::unique_ptr<SymGeometryMap> Inverse() const override {
        return std::make_unique<DilatationMap>(m_cx, m_cy, 1 / m_k);
    }

private:
    double m_cx, m_cy, m_k;
};

} // namespace sym_object_test
