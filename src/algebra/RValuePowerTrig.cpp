// Powers of sines and cosines rewritten by the double-angle identities.

#include <cstdlib>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalTrig.h"

SymScalar PowerRValue::TrigCombine() {
    SymScalar const& base = m_operand[0];
    SymScalar const& exponent = m_operand[1];
    bool sine = base.type() == rv_sin;
    if ((!sine && base.type() != rv_cos) || exponent.type() != rv_integer || !exponent->IsShort())
        return SymScalar(this);
    int n = As<RVInteger>(exponent.GetRValue())->Value().AsShort();
    int m = std::abs(n);
    if (m < 2 || m > 9) return SymScalar(this);

    // The double angle keeps the unit of the power's own function, so the
    // identity holds for angles in degrees as well.
    bool degrees = As<TrigRValue>(base.GetRValue())->InDegrees();
    SymScalar a = base->First();
    SymScalar one(1);
    SymScalar cos2a = cos(SymScalar(2) * a, degrees);
    SymScalar s = (sine ? one - cos2a : one + cos2a) / SymScalar(2);
    int half = m / 2;
    if (half != 1) s = pow(s, SymScalar(half));
    if (m % 2 == 1) s = s * base;
    s = s.ExpandTop();
    TrigCombineFunctional combine;
    combine.ApplyRecursive(s);
    if (n < 0) s = pow(s, SymScalar(-1));
    return s->Evaluate();
}
