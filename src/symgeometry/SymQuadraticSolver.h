#pragma once

// The symbolic quadratic solver of a construction solver. It names the square
// root of a discriminant in the same model as its owner.

class SymGeomModel;

class SymQuadraticSolver {
public:
    explicit SymQuadraticSolver(SymGeomModel* model = nullptr) : m_model(model) {}

    // Not owned; null names nothing.
    SymGeomModel* m_model;
};
