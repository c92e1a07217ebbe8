/*
 * Holds the node rewrites behind the simplifier's tree walks, the memo that spares repeated
 * trials, and the tests that decide which intermediate variables are substituted. ApplyRecursive
 * controls the order of a walk and what it enters, while Apply changes a single handle. Trials
 * depend on the remaining work allowance, so the memo separates finished outcomes from those cut
 * short. The assumption walk chooses branches by current numeric values and records the conditions
 * under which its result holds. A thread-local switch, set by a scope object, keeps it from
 * dropping absolute values and signs of quantities that contain variables.
 */
#include "algebra/SymScalarFunctionalSimplify.h"

#include <algorithm>
#include <numbers>

#include "algebra/AlgebraWork.h"
#include "algebra/ExpressionMorpher.h"
#include "algebra/LongInteger.h"
#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/Rational.h"
#include "algebra/StructuralHash.h"
#include "algebra/SymScalarFunctionalQuery.h"

namespace {

RVIntermediateVariable* AsIV(SymScalar const& handle) {
    if (handle.type() != rv_intermediate_variable) return nullptr;
    return As<RVIntermediateVariable>(handle.GetRValue());
}

// An equation whose sides are simplified apart, never as a whole.
bool IsSideBySideEquation(SymScalar const& handle) {
    return handle.type() == rv_equal && !As<EqualRValue>(handle.GetRValue())->WholeEquation();
}

void WalkSides(SymScalar& handle, SymScalarFunctional* functional) {
    // Holds a reference to the equation, so the node outlives the walk that rewrites its two sides
    // through raw pointers.
    SymScalar keep(handle);
    functional->ApplyRecursive(*handle->FirstPtr());
    functional->ApplyRecursive(*handle->SecondPtr());
}

} // namespace

bool NamesAVariable(SymScalar const& x) {
    SymScalar walked(x);
    SymScalarList variables;
    walked.DeepVarList(&variables, true);
    return variables.Count() > 0;
}

namespace {
// One switch per thread, off by default: a scope opened on one thread has no effect on work done
// by another.
thread_local bool t_keep_sizes = false;
} // namespace

// The earlier value is saved, so scopes nest: leaving an inner one restores true, leaving the
// outermost restores false.
KeepSizesOfVariables::KeepSizesOfVariables() : m_before(t_keep_sizes) { t_keep_sizes = true; }

KeepSizesOfVariables::~KeepSizesOfVariables() { t_keep_sizes = m_before; }

bool KeepSizesOfVariables::Keeps(SymScalar const& quantity) { return t_keep_sizes && NamesAVariable(quantity); }

// Splits |u| factor by factor: |-3 x^2 y| becomes 3 |x|^2 |y|, provided the signs of x and y are
// not known. An absolute value without variables is left alone, as is any while the switch is off.
void FactorKeptSizesFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_fabs || !KeepSizesOfVariables::Keeps(handle->First())) return;
    SymScalar const u = handle->First();
    std::vector<SymScalar> factors;
    if (u.type() == rv_product) {
        SymScalarListIterator it(As<NaryRValue>(u.GetRValue())->Operands());
        for (SymScalar* f = it.Head(); f; f = it.Next()) factors.push_back(*f);
    } else {
        factors.push_back(u);
    }
    SymScalar outside(1), inside(1);
    bool changed = false;
    for (SymScalar const& f : factors) {
        // A root of even index is its own size wherever it is real.
        if (f->IsPositive() || (f.type() == rv_power && f->IsSqrt())) {
            outside = outside * f;
            changed = true;
        } else if (f->IsNegative()) {
            outside = outside * f->Negative();
            changed = true;
        } else if (f.type() == rv_power && f->Second().type() == rv_integer) {
            // Valid for negative integer exponents as well, since |x^-2| equals |x|^-2.
            outside = outside * pow(fabs(f->First()), f->Second());
            changed = true;
        } else {
            inside = inside * f;
        }
    }
    // With nothing taken out, the handle keeps its node instead of being rebuilt as the same
    // absolute value.
    if (!changed) return;
    inside = inside->Evaluate();
    handle = (inside->IsOne() ? outside : outside * fabs(inside))->Evaluate();
}

// ---- morphers over trees ----

void RecursiveApplyMorpherFunctional::ApplyRecursive(SymScalar& handle) {
    // Operands go first, so the morpher sees a node whose children have already been rewritten.
    WalkChildren(handle, this);
    RVIntermediateVariable* iv = m_into_intermediates ? AsIV(handle) : nullptr;
    // A variable reached along several paths has its definition rewritten once. It is marked
    // before the recursion, so meeting it again inside its own definition does not enter it a
    // second time.
    if (iv && m_entered.insert(iv).second) {
        // The set stores bare pointers; this list holds handles that keep those nodes alive, so an
        // address cannot be reused by another variable during the walk.
        m_entered_list.add(handle);
        // Definitions may share nodes with unrelated trees: rewrite a copy.
        SymScalar definition = iv->Definition();
        definition.OwnContents();
        ApplyRecursive(definition);
        // The definition is set on the variable node itself, so other trees that refer to this
        // node see the new one too.
        iv->SetDefinition(definition);
    }
    Apply(handle);
}

void RecursiveApplyMorpherFunctional::Apply(SymScalar& handle) { handle = m_morpher->Apply(handle); }

// The hash only selects a bucket. Different trees may share a hash, so a hit needs the same node
// or a canonical comparison of 0; outcome is written only on a hit.
bool TrialMemo::Find(SymScalar const& x, SymScalar& outcome) {
    auto found = m_tried.find(StructuralHash(x.GetRValue()));
    if (found == m_tried.end()) return false;
    for (Tried const& t : found->second) {
        if (t.input.GetRValue() == x.GetRValue() || t.input.Compare(x, CanonicalComparison()) == 0) {
            outcome = t.outcome;
            return true;
        }
    }
    return false;
}

void TrialMemo::Add(SymScalar const& input, SymScalar const& outcome) {
    m_tried[StructuralHash(input.GetRValue())].push_back({input, outcome});
}

// Tries the morpher on x unless an earlier trial already settles the answer. A stored outcome
// replaces x at once, and an unchanged x is stored as well, so fruitless trials are not repeated
// either.
void TrialMemo::Try(ExpressionMorpher& morpher, SymScalar& x, bool keep_abandoned) {
    uint64_t const left = AlgebraWorkLeft();
    // With no work left the trial would stop at its first cancellation
    // point: it fails at once, whatever an earlier one found.
    if (left == 0) return;
    SymScalar outcome;
    if (Find(x, outcome)) {
        x = outcome;
        return;
    }
    uint32_t const hash = StructuralHash(x.GetRValue());
    if (auto cut = m_cut.find(hash); cut != m_cut.end()) {
        for (Cut const& c : cut->second) {
            // A trial that ran out of work is skipped when no more is available now. If it was cut
            // at 500, a call with 300 left gives up here, while one with 800 left tries again.
            if (left <= c.work &&
                (c.input.GetRValue() == x.GetRValue() || c.input.Compare(x, CanonicalComparison()) == 0)) {
                AlgebraWorkPassEnd();
                return;
            }
        }
    }
    // The trial may overwrite x, so the key is kept in a handle of its own.
    SymScalar input = x;
    bool abandoned = false;
    morpher.TrySimplification(x, &abandoned);
    if (!abandoned || keep_abandoned) {
        Add(input, x);
    } else if (AlgebraWorkLeft() == 0) {
        // Recorded only when the allowance is really used up, not when a trial was abandoned with
        // work remaining. The figure is capped at kTrialWorkAllowance, so a call with more than
        // that left tries again.
        m_cut[hash].push_back({input, std::min(left, kTrialWorkAllowance)});
    }
}

// With the walk's allowance spent no trial is left to make below.
void RecursiveTrySimplificationFunctional::ApplyRecursive(SymScalar& handle) {
    if (AlgebraWorkLeft() > 0) NonPolyRecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

// An outcome cut short by this walk's allowance is kept for this walk only: a
// later walk has an allowance of its own.
void RecursiveTrySimplificationFunctional::Apply(SymScalar& handle) {
    m_memo->Try(*m_morpher, handle, m_memo == &m_own);
}

void RationalSimplifyFunctional::ApplyRecursive(SymScalar& handle) {
    // Returns after walking the sides, so Apply never sees such an equation as a whole; other
    // equations take the ordinary walk.
    if (IsSideBySideEquation(handle)) {
        WalkSides(handle, this);
        return;
    }
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void RationalSimplifyFunctional::Apply(SymScalar& handle) {
    SymScalar copy(handle);
    // The simplification runs on a detached copy, so other holders of the node keep their form.
    copy.OwnContents();
    SymScalar simplified = copy->RationalSimplify();
    handle = simplified->Evaluate();
}

void FactorLiteFunctional::ApplyRecursive(SymScalar& handle) {
    if (IsSideBySideEquation(handle)) {
        WalkSides(handle, this);
        return;
    }
    RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
}

void FactorLiteFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_sum) handle = handle.SquareFreeFactor(false, false);
}

void CompleteSquaresFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_sum) handle = handle.CompleteSquare(m_x, m_y);
}

// Splits off the whole part of an exponent above 1: (a + b)^(5/2) has p = 5 and q = 2, so (a +
// b)^2 is expanded and (a + b)^(1/2) distributed over its terms.
void ExpandFractionalPowersFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_power) return;
    SymScalar base = handle->First();
    SymScalar exponent = handle->Second();
    if (base.type() != rv_sum || exponent.type() != rv_rational) return;
    Rational const& r = As<RVRational>(exponent.GetRValue())->Value();
    if (!r.Numerator().IsShort() || !r.Denominator().IsShort()) return;
    int p = r.Numerator().AsShort();
    int q = r.Denominator().AsShort();
    // Exponents below 1, negative ones included, have no positive whole part to expand.
    if (p <= q) return;
    SymScalar fraction_base(base);
    // The fractional power gets its own copy of the base, so it shares no top node with the power
    // expanded below.
    fraction_base.OwnContents();
    SymScalar fraction =
        pow(fraction_base, SymScalar(new RVRational(static_cast<short>(p % q), static_cast<short>(q))));
    SymScalar whole = pow(base, SymScalar(p / q));
    SymScalar expanded = whole->Expand();
    handle = expanded->Distribute(fraction);
}

// Trades even powers of one function for its partner: sin(u)^5 has n = 5 and half = 2 and becomes
// (1 - cos(u)^2)^2 * sin(u). Powers -1, 0 and 1 contain no square and stay.
void SinSquaredRemovalFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_power) return;
    SymScalar b = handle->First();
    SymScalar k = handle->Second();
    if (b.type() != m_function || k.type() != rv_integer) return;
    LongInteger const& exponent = As<RVInteger>(k.GetRValue())->Value();
    if (!exponent.IsShort()) return;
    int power = exponent.AsShort();
    int n = power < 0 ? -power : power;
    int half = n / 2;
    if (half == 0) return;
    SymScalar u = b->First();
    SymScalar two(2);
    SymScalar r;
    switch (m_function) {
    case rv_sin: r = SymScalar(1) - pow(cos(u), two); break;
    case rv_cos: r = SymScalar(1) - pow(sin(u), two); break;
    case rv_sinh: r = pow(cosh(u), two) - SymScalar(1); break;
    case rv_cosh: r = SymScalar(1) + pow(sinh(u), two); break;
    default: return;
    }
    // For n of 2 or 3 half is 1, so no outer power is needed.
    if (n > 3) r = pow(r, SymScalar(half));
    if (n % 2 == 1) r = r * b;
    // Inverted last, so that the reciprocal also covers the single factor left by an odd power.
    if (power < 0) r = pow(r, SymScalar(-1));
    handle = r->Evaluate();
}

// Rewrites in terms of t, the tangent or hyperbolic tangent of half the argument. At u = pi/2, t
// is 1, so the sine gives 2/(1 + 1) = 1 and the cosine 0. The hyperbolic forms swap 1 + t^2 and 1
// - t^2.
void TanHalfAngleSubstitutionFunctional::Apply(SymScalar& handle) {
    int code = handle.type();
    if (code != rv_sin && code != rv_cos && code != rv_sinh && code != rv_cosh) return;
    SymScalar half_angle = handle->First() / SymScalar(2);
    bool hyperbolic = code == rv_sinh || code == rv_cosh;
    SymScalar t = hyperbolic ? tanh(half_angle->Evaluate()) : tan(half_angle->Evaluate());
    SymScalar t2 = pow(t, SymScalar(2));
    SymScalar one(1);
    SymScalar r;
    switch (code) {
    case rv_sin: r = SymScalar(2) * t / (one + t2); break;
    case rv_cos: r = (one - t2) / (one + t2); break;
    case rv_sinh: r = SymScalar(2) * t / (one - t2); break;
    // Only cosh can arrive here, because the test at the top admits four types.
    default: r = (one + t2) / (one - t2); break;
    }
    handle = r->Evaluate();
}

void RemoveIfZeroFunctional::Apply(SymScalar& handle) {
    // The third operand is taken without examining the others.
    if (handle.type() == rv_if_zero) handle = handle->Third();
}

void RemoveEitherOrFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_either_or) handle = As<EitherOrRValue>(handle.GetRValue())->SimplestTerm();
}

void StripAssumptionsFunctional::Apply(SymScalar& handle) {
    // The assumptions are dropped here, not collected as the assumption walk does.
    if (handle.type() == rv_expression_with_assumptions) handle = handle->First();
}

// ---- substitution tests ----

bool SubstituteSimpleIVFunctional::ShouldSubstitute(RVIntermediateVariable* iv) {
    // A plain variable is one node, though walks also visit its constant value.
    SymScalar const& definition = iv->Definition();
    int size = definition->IsNonIntermediateVariable() ? 1 : NodeCountOf(definition);
    // The limit is inclusive: a limit of 1 still admits plain variables.
    return size <= m_limit;
}

bool SubstituteIVListFunctional::ShouldSubstitute(RVIntermediateVariable* iv) {
    SymScalarListIterator it(*m_list);
    for (SymScalar* entry = it.Head(); entry; entry = it.Next())
        if (entry->GetRValue() == iv) return true;
    return false;
}

bool SimplifyAndSubstituteSpecificIVFunctional::ShouldSubstitute(RVIntermediateVariable* iv) {
    static CanonicalComparison const canonical;
    // Unlike the list test, this compares canonically, so a separate node that compares equal is
    // accepted.
    return iv->Compare(m_variable.GetRValue(), canonical) == 0;
}

bool StickinessBasedSimplifyAndSubstituteIVFunctional::ShouldSubstitute(RVIntermediateVariable* iv) {
    return iv->Stickiness() == 0;
}

// Each refusal lowers a positive level by one: a variable starting at 2 is refused twice and
// accepted the third time it is asked about. A negative level is neither accepted nor lowered
// here.
void StickinessBasedSimplifyAndSubstituteIVFunctional::OnDidntSubstitute(RVIntermediateVariable* iv) {
    ++m_counter;
    if (iv->Stickiness() > 0) iv->SetStickiness(iv->Stickiness() - 1);
}

// ---- assumptions ----

bool SimplifyWithAssumptionsFunctional::KeepRecursing(SymScalar& handle) {
    int code = handle.type();
    // Signs are read from current values, which inside an integrand would speak for one point and
    // not for the whole range.
    return code != rv_integral && code != rv_indefinite_integral;
}

// Sense 1 marks an expression taken as negative, 0 the opposite case. The copy keeps a recorded
// assumption unaffected by later rewriting of the tree.
void SimplifyWithAssumptionsFunctional::Record(SymScalar const& e, int sense) {
    SymScalar copy(e);
    copy.OwnContents();
    m_assumptions.add(SymScalar(new RVAssumption(copy, sense)));
}

void SimplifyWithAssumptionsFunctional::Apply(SymScalar& handle) {
    if (handle.type() == rv_expression_with_assumptions) {
        auto* wrapped = As<RVExpressionWithAssumptions>(handle.GetRValue());
        SymScalarListIterator it(wrapped->Assumptions());
        // The wrapper owns this list, so its entries are collected before the handle lets go of
        // the wrapper. The switch then looks at the exposed expression in the same visit.
        for (SymScalar* a = it.Head(); a; a = it.Next()) m_assumptions.add(*a);
        handle = handle->First();
    }
    switch (handle.type()) {
    case rv_fabs: {
        SymScalar u = handle->First();
        if (KeepSizesOfVariables::Keeps(u)) break;
        // With x currently 3, |x - 5| has the value -2 inside: x - 5 is recorded with sense 1 and
        // the result is its negation. A value of 0 counts as not negative.
        bool negative = u->AsSCReal().AsDouble() < 0;
        Record(u, negative ? 1 : 0);
        handle = negative ? (-u)->Evaluate() : u->Evaluate();
        break;
    }
    case rv_signum: {
        SymScalar u = handle->First();
        if (KeepSizesOfVariables::Keeps(u)) break;
        bool negative = u->AsSCReal().AsDouble() < 0;
        Record(u, negative ? 1 : 0);
        handle = SymScalar(negative ? -1 : 1);
        break;
    }
    case rv_power: {
        SymScalar e = handle->Second();
        // 0^e is 0 only for a positive e, which is therefore recorded; for other exponents the
        // power stays.
        if (handle->First().IsZero() && e->AsSCReal().AsDouble() > 0) {
            Record(e, 0);
            handle = SymScalar(0);
        }
        break;
    }
    // Turns atan(tan(u)) into u moved by a multiple of pi into the principal range, recording both
    // ends of the interval used. For u = 2, above pi/2, the result is 2 - pi, about -1.14.
    case rv_atan: {
        SymScalar t = handle->First().TryToMakeTan();
        if (t.type() != rv_tan) break;
        SymScalar u = t->First();
        double v = u->AsSCReal().AsDouble();
        double const half_pi = std::numbers::pi / 2;
        SymScalar pi_half = SymPi() / SymScalar(2);
        SymScalar three_pi_half = SymScalar(3) * SymPi() / SymScalar(2);
        if (v > half_pi) {
            // From 3 pi/2 onward a single shift by pi no longer reaches the principal range, so
            // the arctangent is kept; the negative side mirrors this.
            if (v >= 3 * half_pi) break;
            Record((u - pi_half)->Evaluate(), 0);
            Record((three_pi_half - u)->Evaluate(), 0);
            handle = (u - SymPi())->Evaluate();
        } else if (v < -half_pi) {
            if (v <= -3 * half_pi) break;
            Record((u + three_pi_half)->Evaluate(), 0);
            Record((-SymPi() / SymScalar(2) - u)->Evaluate(), 0);
            handle = (u + SymPi())->Evaluate();
        } else {
            Record((u + pi_half)->Evaluate(), 0);
            Record((pi_half - u)->Evaluate(), 0);
            handle = u->Evaluate();
        }
        break;
    }
    case rv_piecewise: {
        SymScalar value;
        SymScalar condition;
        // When no branch can be chosen the piecewise node stays and no condition is added.
        if (!As<PiecewiseRValue>(handle.GetRValue())->EvaluateWithAssumption(value, condition)) break;
        m_assumptions.add(condition);
        // The chosen value may still belong to the piecewise node, so it is detached before being
        // evaluated.
        value.OwnContents();
        handle = value->Evaluate();
        break;
    }
    default: break;
    }
}
