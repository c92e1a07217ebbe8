#pragma once

// The part of a curve object whose free parameters (components) can be
// dragged: function graphs, polar curves and draggable parametric curves.
// The components are the variables of the curve's sketch other than its own
// variable or parameter, in canonical order. Solving is numeric: the class's
// objective vanishes when the curve passes through the target, and a widening
// bisection finds a root in one component.

#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"

class gobject;
class SymScalarList;
enum numeric_result : int;

class SymDraggableCurve {
public:
    SymDraggableCurve() = default;

    // ---- virtual operations, in slot order ----
    // A value of component i that makes the objective for (x, y) vanish,
    // searched from [-1, 1] outwards; r tells whether one was found.
    virtual SCReal SolveComponent(int i, SCReal x, SCReal y, numeric_result& r);
    // The same searched near start; start when nothing was found.
    virtual SCReal SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r);
    // Follows a drag of the curve's point from (x0, y0) to (x1, y1); r holds
    // the status of the first solve.
    virtual SCReal SolveComponent(int i, SCReal start, SCReal x0, SCReal y0, SCReal x1, SCReal y1, numeric_result& r);
    // The component, not in excluded, to which the curve at parameter t
    // responds most; 0 when none responds.
    virtual int MostSensitiveComponent(SCReal t, SymScalarList const& excluded);
    // The expression in the components that vanishes when the curve passes
    // through the target; the constant 0 here.
    virtual SymScalar ObjectiveFunction(SCReal x, SCReal y);
    virtual ~SymDraggableCurve() = default;

    // The part of a function graph, polar curve or draggable parametric
    // curve; null for any other object.
    static SymDraggableCurve* AsSymDraggableCurve(gobject* g);

    int ComponentCount() const { return int(components.size()); }
    SymScalar const& Component(int i) const { return components[std::size_t(i)]; }
    // The current value of component i's variable; 0 when i is out of range.
    SCReal ComponentValue(int i) const;
    // As a drag sets it; nothing when i is out of range.
    void SetComponentValue(int i, SCReal const& value);
    // The first component canonically equal to e, or -1.
    int ComponentIndex(SymScalar const& e) const;
    // Every component whose value is 0 takes the value 1.
    void MakeZeroComponentValuesUnit();
    // The refinement step of a drag: halves the path while the direct solve
    // and the two half steps disagree, at most four levels deep.
    SCReal SolveComponentRecursive(int i, SCReal va, SCReal vb, SCReal x0, SCReal y0, SCReal x1, SCReal y1,
                                   numeric_result& r, int depth);
    // Solves the most sensitive components in turn until the curve passes
    // through (x, y); the values stay when every one fails.
    void PassCurveThrough(SCReal x, SCReal y);
    // The applied function of e at a when e is a function application, else e.
    static SymScalar UnwrapFunctionApplication(SymScalar const& e, SymScalar a);

protected:
    // The curve's ResetComponentValues rebuilds them from a canonical set.
    void SetComponents(OrderedSymScalarSet& set);
    // The numeric derivative of e in the variable v at the value at, taken on
    // a private copy of v so that the shared variable keeps its value.
    static SCReal DerivativeIn(SymScalar const& e, SymScalar const& v, SCReal at);

    std::vector<SymScalar> components;
};

// Every application of a function becomes the application of that function's
// sketch, arguments first.
class ReplaceGenericFunctionsFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& node) override;
};
