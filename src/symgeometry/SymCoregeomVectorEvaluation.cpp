// Evaluation transforms of sums and products of vectors: the vector sum, and a
// vector scaled by the other factors, as one cartesian vector node. Members of
// the arithmetic nodes, defined here with the vector types they use.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "symgeometry/SymCoregeom.h"

SymScalar SumRValue::DoEvaluation() {
    SymScalar x(0);
    SymScalar y(0);
    SymScalarListIterator it(m_operands);
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        if (!(*term)->IsVector()) return SymScalar(this);
        SymVector v(SymScalar(0), SymScalar(0), false);
        (*term)->MakeVector(v);
        x = x + v.x();
        y = y + v.y();
    }
    return SymScalar(new CartesianVectorRValue(x, y));
}

SymScalar ProductRValue::DoEvaluation() {
    if (!HaveEvaluationTransform()) return SymScalar(this);
    return DoEvaluationOneVector();
}

SymScalar ProductRValue::DoEvaluationOneVector() {
    SymScalar k(1);
    SymVector v(SymScalar(0), SymScalar(0), false);
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        if ((*factor)->IsVector()) (*factor)->MakeVector(v);
        else k = k * *factor;
    }
    return SymScalar(new CartesianVectorRValue(k * v.x(), k * v.y()));
}
