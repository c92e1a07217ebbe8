/*
 * Holds a conic as a symmetric 3 by 3 matrix of symbolic entries, and moves, evaluates, compares
 * and dualises it. Construction from coefficients and Dual both write through set_coefficients,
 * which fills each off-diagonal pair alike; evaluate and Dual read one entry of a pair and rely on
 * that symmetry. The form also keeps a pointer to a geometry constructor, to which both
 * solve_linear overloads pass their work.
 */
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

SymQuadraticForm::SymQuadraticForm(SymGeometryConstructor* owner) {
    constructor = owner;
    set_coefficients(SymScalar(1), SymScalar(1), SymScalar(0), SymScalar(0), SymScalar(0), SymScalar(-1));
}

SymQuadraticForm::SymQuadraticForm(SymGeometryConstructor* owner, SymScalar A, SymScalar B, SymScalar C, SymScalar D,
                                   SymScalar E, SymScalar F) {
    constructor = owner;
    set_coefficients(A, B, C, D, E, F);
}

SymQuadraticForm::SymQuadraticForm(SymQuadraticForm const& other) : SymGeometry() { *this = other; }

SymQuadraticForm& SymQuadraticForm::operator=(SymQuadraticForm const& other) {
    constructor = other.constructor;
    for (int i = 0; i < 9; ++i) matrix[i] = other.matrix[i];
    return *this;
}

// C, D and E are half the coefficients of xy, x and y, since evaluate doubles them. The circle
// about (2, 0) of radius 3, x^2 + y^2 - 4x - 5 = 0, is therefore passed as 1, 1, 0, -2, 0, -5.
void SymQuadraticForm::set_coefficients(SymScalar A, SymScalar B, SymScalar C, SymScalar D, SymScalar E, SymScalar F) {
    entry(0, 0) = A;
    entry(1, 1) = B;
    entry(2, 2) = F;
    entry(1, 0) = C;
    entry(0, 1) = entry(1, 0);
    entry(2, 0) = D;
    entry(0, 2) = entry(2, 0);
    entry(2, 1) = E;
    entry(1, 2) = entry(2, 1);
}

// Entries are compared one by one with no common factor taken out, so diagonals 1, 1, -1 and 2, 2,
// -2 differ although both describe the unit circle.
bool SymQuadraticForm::is_close_to(SymQuadraticForm const& other, SymScalar tol) const {
    double limit = tol.RealValue().AsDouble();
    for (int i = 0; i < 9; ++i) {
        SymScalar d = fabs(matrix[i] - other.matrix[i]);
        if (d.RealValue().AsDouble() > limit) return false;
    }
    return true;
}

void SymQuadraticForm::apply_transform(SymTransform const& t) {
    // With N the inverse matrix, the new form is N^T M N.
    SymScalar const* N = t.inverse_matrix;
    SymScalar product[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SymScalar sum(0);
            for (int k = 0; k < 3; ++k) sum = sum + entry(i, k) * N[3 * k + j];
            product[3 * i + j] = sum;
        }
    // M N must be complete in matrix before the second product reads it through entry; storing
    // entries inside either loop would spoil values still to be read.
    for (int i = 0; i < 9; ++i) matrix[i] = product[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SymScalar sum(0);
            for (int k = 0; k < 3; ++k) sum = sum + N[3 * k + i] * entry(k, j);
            product[3 * i + j] = sum;
        }
    for (int i = 0; i < 9; ++i) matrix[i] = product[i];
}

SymScalar SymQuadraticForm::evaluate(SymPoint p) const {
    SymScalar x = p.x();
    SymScalar y = p.y();
    SymScalar two(2);
    SymScalar result = (entry(0, 0) * x) * x;
    result += (entry(1, 1) * y) * y;
    result += ((two * entry(0, 1)) * x) * y;
    result += ((two * entry(0, 2)) * x + (two * entry(1, 2)) * y) + entry(2, 2);
    return result;
}

void SymQuadraticForm::Dual(SymQuadraticForm& out) const {
    SymScalar const& A = entry(0, 0);
    SymScalar const& B = entry(1, 1);
    SymScalar const& C = entry(0, 1);
    SymScalar const& D = entry(0, 2);
    SymScalar const& E = entry(1, 2);
    SymScalar const& F = entry(2, 2);
    // These are the cofactors, so nothing is divided and a singular form is accepted. The unit
    // circle 1, 1, 0, 0, 0, -1 gives -1, -1, 0, 0, 0, 1. All six are computed before out is
    // written, so out may be this object.
    SymScalar a = B * F - E * E;
    SymScalar b = A * F - D * D;
    SymScalar c = D * E - C * F;
    SymScalar d = C * E - B * D;
    SymScalar e = C * D - A * E;
    SymScalar f = A * B - C * C;
    a = CreateIntermediateParameter(a);
    b = CreateIntermediateParameter(b);
    c = CreateIntermediateParameter(c);
    d = CreateIntermediateParameter(d);
    e = CreateIntermediateParameter(e);
    f = CreateIntermediateParameter(f);
    out.set_coefficients(a, b, c, d, e, f);
}

int SymQuadraticForm::solve_linear(SymScalar a, SymScalar b, SymScalar c, SymVector& P1, SymVector& P2, int& status) {
    // The solving primitive belongs to the constructor; without one there is
    // nothing to solve with.
    if (!constructor) {
        status = 1;
        return 0;
    }
    return constructor->solve_quadratic_form_linear(*this, a, b, c, P1, P2, status);
}

int SymQuadraticForm::solve_linear(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymVector3D& P1, SymVector3D& P2,
                                   int& status) {
    if (!constructor) {
        status = 1;
        return 0;
    }
    return constructor->solve_quadratic_form_linear(*this, a, b, c, d, P1, P2, status);
}
