/*
 * Fits a curve to a target point by changing one of its components at a time. PassCurveThrough
 * ranks the components by the slope of the objective function, solves for the best one and tries
 * the next if that fails. The solvers work on a private copy of the component's variable, so the
 * curve changes just when SetComponentValue stores a result. A separate solver follows a target
 * from one point to another, splitting the path where the direct answer is in doubt.
 */
#include "symgeometry/SymDraggableCurve.h"

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "base/Downcast.h"
#include "mathlayout/SWInterval.h"
#include "numeric/RootFinder.h"
#include "numeric/SLimit.h"
#include "numeric/SymScalarFunction.h"

#include "algebra/SymScalarList.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"
#include "numeric/SCFunction.h"

// The type is tested before the cast, so just these three kinds qualify; null gives null.
SymDraggableCurve* SymDraggableCurve::AsSymDraggableCurve(gobject* g) {
    if (!g) return nullptr;
    switch (g->type()) {
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeDraggableParametricCurve: return dynamic_cast<SymDraggableCurve*>(g);
    default: return nullptr;
    }
}

SCReal SymDraggableCurve::ComponentValue(int i) const {
    if (i < 0 || i >= ComponentCount()) return SCReal(0);
    // The variable's own value: the engine sets it through other handles.
    return components[std::size_t(i)]->AsSCReal();
}

void SymDraggableCurve::SetComponentValue(int i, SCReal const& value) {
    if (i < 0 || i >= ComponentCount()) return;
    components[std::size_t(i)].SetRealValueOnDrag(value);
}

// Matches by canonical comparison, so another handle on an equal expression is found too; -1 when
// there is no match.
int SymDraggableCurve::ComponentIndex(SymScalar const& e) const {
    CanonicalComparison canonical;
    for (int i = 0; i < ComponentCount(); ++i)
        if (components[std::size_t(i)].Compare(e, canonical) == 0) return i;
    return -1;
}

void SymDraggableCurve::MakeZeroComponentValuesUnit() {
    for (SymScalar& k : components)
        if (k.RealValue() == SCReal(0)) k.SetRealValue(SCReal(1));
}

// Replaces the old components; the set's order becomes the index order used by the other methods.
void SymDraggableCurve::SetComponents(OrderedSymScalarSet& set) {
    components.clear();
    components.reserve(std::size_t(set.Count()));
    for (int i = 0; i < set.Count(); ++i) components.push_back(*set.Item(i));
}

// ---- solving ----

namespace {

constexpr int kNumberOfExpansions = 3;
constexpr double kExpansionFactor = 100;
// Depths 0 to 3 may split, so a path is cut into at most 16 pieces.
constexpr int kMaxRefinementDepth = 3;

// The objective as a function of one component. The component is replaced by
// a private copy of its variable, so that the search moves neither the
// component's value nor the intermediate variables the curve shares.
class ComponentFunction {
public:
    // m_variable has to be initialised before m_function, which uses it; the order of the member
    // declarations ensures that. A component that is not a variable is used as it is.
    ComponentFunction(SymScalar const& objective, SymScalar const& component)
        : m_variable(component.type() == rv_variable ? SymScalar(component->DeepClone()) : component),
          m_function(Substituted(objective, component, m_variable), m_variable) {}

    SCFunction* function() { return &m_function; }
    SCReal derivative(SCReal at) {
        SCApproximateDerivative d(&m_function, 1);
        return d(at);
    }

private:
    static SymScalar Substituted(SymScalar objective, SymScalar component, SymScalar variable) {
        return objective.EvaluateAt(component, variable, true);
    }

    SymScalar m_variable;
    SymScalarFunction m_function;
};

// The widening bisection from a first domain: three attempts, each a hundred
// times wider with tolerances a hundred times larger.
numeric_result FindComponentRoot(SCFunction* f, SCReal low, SCReal high, SCReal& root) {
    UnknownDomainBisectionRootFinder finder(f, SWInterval(low, high), SCReal(INITIAL_XTOL), SCReal(INITIAL_YTOL),
                                            kNumberOfExpansions, SCReal(kExpansionFactor), 0);
    // Every outcome other than found is folded into numeric_not_found, so callers need to test
    // just one value.
    return finder.FindRoot(root) == numeric_found ? numeric_found : numeric_not_found;
}

} // namespace

SCReal SymDraggableCurve::DerivativeIn(SymScalar const& e, SymScalar const& v, SCReal at) {
    ComponentFunction F(e, v);
    return F.derivative(at);
}

// The search begins on [-1, 1] whatever the component's present value. The returned number means
// something only if r is numeric_found.
SCReal SymDraggableCurve::SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) {
    r = numeric_not_found;
    if (i < 0 || i >= ComponentCount()) return SCReal(0);
    ComponentFunction F(ObjectiveFunction(x, y), components[std::size_t(i)]);
    SCReal root(0);
    r = FindComponentRoot(F.function(), SCReal(-1), SCReal(1), root);
    return root;
}

// Looks for a root near start, and returns start itself if none is found.
SCReal SymDraggableCurve::SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) {
    r = numeric_not_found;
    if (i < 0 || i >= ComponentCount()) return start;
    ComponentFunction F(ObjectiveFunction(x, y), components[std::size_t(i)]);
    SCReal d = F.derivative(start);
    SCReal f = (*F.function())(start);
    // Already on the target: a search over a domain of no width finds nothing.
    if (f.IsFinite() && fabs(f) < SCReal(INITIAL_YTOL)) {
        r = numeric_found;
        return start;
    }
    SCReal low(-1), high(1);
    // A slope near zero or a value that isn't finite gives no usable step, so the domain stays
    // [-1, 1].
    if (d.IsAcceptableNumber() && !(fabs(d) < SCReal(1e-8)) && f.IsFinite()) {
        // A Newton step lengthened by half.
        SCReal far = start - SCReal(1.5) * f / d;
        // With start = 1, f = 2 and d = 4, far is 1 - 1.5 * 2 / 4 = 0.25. The domain [0.25, 1]
        // then has the plain Newton estimate 0.5 inside it, not on its edge.
        low = far < start ? far : start;
        high = far < start ? start : far;
    }
    SCReal root = start;
    r = FindComponentRoot(F.function(), low, high, root);
    return r == numeric_found ? root : start;
}

SCReal SymDraggableCurve::SolveComponent(int i, SCReal start, SCReal x0, SCReal y0, SCReal x1, SCReal y1,
                                         numeric_result& r) {
    SCReal w = SolveComponent(i, start, x1, y1, r);
    if (r == numeric_found) {
        // r keeps the verdict of the direct solve; the refinement works on a copy of it, and a
        // refinement that fails falls back to a value already found.
        numeric_result ignored = r;
        w = SolveComponentRecursive(i, start, w, x0, y0, x1, y1, ignored, 0);
    }
    return w;
}

// Checks vb, the direct answer for the end point, by going there through the midpoint. If both
// ways agree within 0.001, vb stands; otherwise each half is refined in turn. This keeps the
// solution on the branch that continues from va when the equation has several roots.
SCReal SymDraggableCurve::SolveComponentRecursive(int i, SCReal va, SCReal vb, SCReal x0, SCReal y0, SCReal x1,
                                                  SCReal y1, numeric_result& r, int depth) {
    if (depth > kMaxRefinementDepth) return vb;
    SCReal xm = SCReal(0.5) * (x0 + x1), ym = SCReal(0.5) * (y0 + y1);
    numeric_result status = numeric_not_found;
    SCReal vm = SolveComponent(i, va, xm, ym, status);
    if (status != numeric_found) return vb;
    SCReal vb2 = SolveComponent(i, vm, x1, y1, status);
    if (status != numeric_found) return vb;
    // Written as a negation so that a difference that is not a number also ends the refinement.
    if (!(fabs(vb - vb2) > SCReal(0.001))) return vb;
    // The refined midpoint value is the starting value for the second half, so the halves must run
    // in this order.
    vm = SolveComponentRecursive(i, va, vm, x0, y0, xm, ym, r, depth + 1);
    return SolveComponentRecursive(i, vm, vb2, xm, ym, x1, y1, r, depth + 1);
}

// Sensitivity is the size of the objective's slope in a component, taken at that component's
// current value, with t as the target's x and 0 as its y. Index 0 is also the answer when no slope
// exceeds zero.
int SymDraggableCurve::MostSensitiveComponent(SCReal t, SymScalarList const& excluded) {
    SymScalar E = ObjectiveFunction(t, SCReal(0));
    SCReal best(0);
    int answer = 0;
    for (int i = 0; i < ComponentCount(); ++i) {
        SymScalar const& c = components[std::size_t(i)];
        if (excluded.contains_identical_entity(c)) continue;
        ComponentFunction F(E, c);
        SCReal q = fabs(F.derivative(c->AsSCReal()));
        if (q > best) {
            best = q;
            answer = i;
        }
    }
    return answer;
}

// The default is zero everywhere, so a solve from a starting value reports that value as found.
SymScalar SymDraggableCurve::ObjectiveFunction(SCReal, SCReal) { return SymScalar(0); }

void SymDraggableCurve::PassCurveThrough(SCReal x, SCReal y) {
    SymScalarList excluded;
    // Each failure adds one entry, so at most as many solves as components.
    while (excluded.Count() < ComponentCount()) {
        // The ranking is repeated each round without the components that have failed. The first
        // success is stored and ends the search; if none succeeds, no component value is changed.
        int i = MostSensitiveComponent(x, excluded);
        numeric_result r = numeric_not_found;
        SCReal v = SolveComponent(i, x, y, r);
        if (r == numeric_found) {
            SetComponentValue(i, v);
            return;
        }
        excluded.add(components[std::size_t(i)]);
    }
}

// The application's own argument is dropped in favour of a: if f(u) is u*u, then f(x) with a = t
// gives t*t. Other expressions, and applications without a function, come back unchanged.
SymScalar SymDraggableCurve::UnwrapFunctionApplication(SymScalar const& e, SymScalar a) {
    if (e.type() != rv_function_application) return e;
    SymFunction f = As<FunctionApplication>(e.GetRValue())->Function();
    return f ? f->EvaluateAt(a) : e;
}

void ReplaceGenericFunctionsFunctional::Apply(SymScalar& node) {
    if (node.type() != rv_function_application) return;
    auto* application = As<FunctionApplication>(node.GetRValue());
    SymFunction const& f = application->Function();
    if (!f) return;
    SymFunction sketch = f->Sketch();
    if (!sketch) return;
    // The assignment comes last because application and f belong to the node being replaced and
    // may not outlive it.
    node = sketch->EvaluateAt(application->First());
}
