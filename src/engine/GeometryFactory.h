#pragma once

// Recognises an equation in the coordinate variables X and Y as a line, a
// circle or a general conic and builds its exact value. Recognition is
// structural: the equation, moved to one side, is expanded and read as a
// polynomial in X and then in Y. Made for one recognition and dropped.

#include "algebra/SymScalar.h"

class SymCircle;
class SymEllipse;
class SymGeometryConstructor;
class SymLine;

class GeometryFactory {
public:
    // The solver is handed to the conics made here; it may be null.
    explicit GeometryFactory(SymGeometryConstructor* constructor);

    // Left side minus right side of an equation; any other expression as it
    // is, read as equal to 0.
    static SymScalar RemoveEquals(SymScalar const& equation);

    // e read as a X + b Y + c. Every reader writes its outputs only when it
    // answers true; an algebra error, a term that is not polynomial in X or
    // Y, and an equation nested inside answer false.
    bool GetLinearCoefficients(SymScalar const& e, SymScalar& a, SymScalar& b, SymScalar& c);
    // e read as A X^2 + B X Y + C Y^2 + D X + E Y + F, with X present.
    bool GetQuadraticCoefficients(SymScalar const& e, SymScalar& A, SymScalar& C, SymScalar& B, SymScalar& D,
                                  SymScalar& E, SymScalar& F);

    // Each writes its output only when it answers true.
    bool MakeLine(SymScalar const& equation, SymLine& line);
    // Refuses A = 0 exactly, which has no centre.
    bool MakeCircle(SymScalar const& equation, SymCircle& circle);
    // Every equation of the quadratic form, a first-degree one included.
    bool MakeEllipse(SymScalar const& equation, SymEllipse& ellipse);

    SymScalar const& X() const { return m_x; }
    SymScalar const& Y() const { return m_y; }

private:
    bool MentionsCoordinates(SymScalar coefficient) const;

    SymScalar m_x;
    SymScalar m_y;
    SymGeometryConstructor* m_constructor;
};
