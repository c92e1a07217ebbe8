/*
 * Fills tables of exact inverse sines, cosines and tangents once, in the constructors, and finds
 * an argument by adding each stored negated input and testing for zero.
 */
#include "algebra/SymScalarLookup.h"

namespace {
SymScalar Int(int value) { return SymScalar(value); }
SymScalar PiOver(int d) { return SymPi() / Int(d); }
} // namespace

void SymScalarLookup::Add(SymScalar const& input, SymScalar const& output) {
    SymScalar negated = (-input)->Evaluate();
    // Expanding turns a negated sum such as -(2 - sqrt(3)) into -2 + sqrt(3), whose terms can
    // cancel one by one against an argument's.
    if (negated->CanExpand()) negated = negated->Expand();
    m_pairs.emplace_back(negated, output);
}

bool SymScalarLookup::MatchInput(SymScalar const& u, SymScalar& output) const {
    for (auto const& [negated_input, value] : m_pairs) {
        SymScalar difference = u + negated_input;
        if (difference->EvaluateNode().IsZero()) {
            output = value;
            return true;
        }
    }
    // On a miss output keeps its old value.
    return false;
}

ASinSymScalarLookup::ASinSymScalarLookup() {
    Add(Int(1) / sqrt(Int(2)), PiOver(4));
    Add(sqrt(Int(3)) / Int(2), PiOver(3));
}

ACosSymScalarLookup::ACosSymScalarLookup() {
    Add(Int(1) / sqrt(Int(2)), PiOver(4));
    Add(sqrt(Int(3)) / Int(2), PiOver(6));
}

ATanSymScalarLookup::ATanSymScalarLookup() {
    Add(Int(1) / sqrt(Int(3)), PiOver(6));
    Add(sqrt(Int(3)), PiOver(3));
    // tan(pi/12) = 2 - sqrt(3), about 0.268.
    Add(Int(2) - sqrt(Int(3)), PiOver(12));
    Add(Int(2) + sqrt(Int(3)), (Int(5) * SymPi()) / Int(12));
}
