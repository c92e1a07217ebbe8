#pragma once

// Exact solution of the angle relations of the angle engine: linear equations
// with small integer coefficients and symbolic right-hand sides, reduced
// fraction-free in machine integers with pivots of smallest magnitude, then
// solved by back substitution. Every direction the equations leave free
// becomes a new free parameter of the symbolic model.

#include <vector>

#include "algebra/SCPrimitiveReal.h"

class CEString;
class DenseMatrix;
class SymGeomModel;
class SymScalar;
class SymScalarList;

// Makes a new free parameter of the symbolic model with the given current
// value. The symbolic model lives in a higher layer, which installs it.
using AngleParameterFactory = SymScalar (*)(SymGeomModel* model, SCReal value);
void SetAngleParameterFactory(AngleParameterFactory factory);
AngleParameterFactory GetAngleParameterFactory();

class IntegerMatrix {
public:
    // The coefficients are left for the caller to write; the column index map
    // starts as 0, 1, ..., cols - 1.
    IntegerMatrix(int rows, int cols);

    int& operator()(int i, int j) { return m_coefficients[j + i * m_cols]; }
    int operator()(int i, int j) const { return m_coefficients[j + i * m_cols]; }
    int NRows() const { return m_rows; }
    int NCols() const { return m_cols; }
    int const* ColumnIndexMap() const { return m_index_map.data(); }

    // Indices out of range do nothing.
    void SwapRows(int a, int b);
    // Exchanges the columns and their entries of the map.
    void SwapColumns(int a, int b);
    // Drops the rows from count on; a count outside 0 .. NRows() does nothing.
    void LowerRowCount(int count);

private:
    int m_rows;
    int m_cols;
    std::vector<int> m_coefficients; // row-major
    std::vector<int> m_index_map;
};

class AngleGauss {
public:
    // M: equations x variables; R: equations x 1 right-hand sides; S: 1 x
    // variables seeds whose cached values are the variables' current values.
    // Nothing is owned; Solve permutes and reduces M, R and S.
    AngleGauss(SymGeomModel* model, SymScalarList* parameters, IntegerMatrix* M, DenseMatrix* R, DenseMatrix* S)
        : m_parameters(parameters), m_M(M), m_R(R), m_S(S), m_model(model) {}

    // X(j, 0) = exact value of variable j. False, with X untouched and no
    // parameter created, when the sizes do not fit, when an elimination step
    // would overflow the machine integers, or when a free parameter is needed
    // and no factory is installed. Dependent equations, consistent or not,
    // are dropped.
    bool Solve(DenseMatrix& X);

    // 1 with the pivot position, 0 when rows k.. and columns k.. hold only zeros.
    int BestPivot(int k, int& row, int& col) const;
    void DoPivot(int k, int row, int col);
    // False (M possibly partly reduced) when an entry would overflow.
    bool Eliminate(int k);
    void Backsubstitute(DenseMatrix& Y);
    static void SwapSolutionIndexes(int const* map, DenseMatrix& Y, DenseMatrix& X);

    // Callers pass magnitudes; 1 when either is 0.
    static int gcd(int a, int b);
    // 0 when the result does not fit in an int.
    static int lcm(int a, int b);
    int RowGCD(int r) const;
    void RemoveRowContent(int r);

    static CEString DebugPrintVector(DenseMatrix const& V);
    static CEString DebugPrintMatrix(IntegerMatrix const& M);

private:
    SymScalarList* m_parameters;
    IntegerMatrix* m_M;
    DenseMatrix* m_R;
    DenseMatrix* m_S;
    SymGeomModel* m_model;
};
