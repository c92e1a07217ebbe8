#pragma once

// Small figures around one conic whose exact value is held by a general conic
// object: points and lines carry named variables at their positions.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/coregeom.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGEllipse.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/gellipse_tangency.h"

namespace conic_tangent_test {

inline SCReal R(double x) { return SCReal(x); }
inline SymScalar Var(std::string const& name, double value) {
    return SymScalar(CEString(name.c_str()), R(value), false);
}
inline double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }

struct Scene {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    int count = 0;

    ~Scene() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        g->set_exists_bits(true);
        return g;
    }
    std::string Name(char const* stem) { return stem + std::to_string(++count); }
    SymPoint VarPoint(double x, double y) {
        std::string n = Name("p");
        return SymPoint(Var(n + "x", x), Var(n + "y", y));
    }
    SymGPoint* point(double x, double y) {
        auto* p = add(new SymGPoint(&k, s_point(R(x), R(y))));
        p->SetPoint(VarPoint(x, y));
        p->set_state_bit(gobject::kBitConstructed, true);
        return p;
    }
    // An output: not yet constructed in this run.
    SymGPoint* output(double x, double y) {
        SymGPoint* p = point(x, y);
        p->set_state_bit(gobject::kBitConstructed, false);
        return p;
    }
    // Moves a point, numerically and exactly, as a drag and re-solve would.
    void move(SymGPoint* p, double x, double y) {
        p->value().set_center(s_point(R(x), R(y)));
        p->SetPoint(VarPoint(x, y));
    }
    SymGLine* line(double a, double b, double c) {
        auto* g = add(new SymGLine(&k, s_line(R(a), R(b), R(c))));
        std::string n = Name("l");
        s_line u = g->as_line();
        g->SetLine(SymLine(Var(n + "a", u.normal.x.AsDouble()), Var(n + "b", u.normal.y.AsDouble()),
                           Var(n + "c", u.c.AsDouble()), false));
        return g;
    }
    // Centre, first semi-axis end and size (b^2, or -b^2 for a hyperbola);
    // for a parabola vertex and focus, size unused.
    SymGEllipse* conic(double cx, double cy, double ax, double ay, double size, conic_type t) {
        std::string n = Name("k");
        SymPoint const o(Var(n + "ox", cx), Var(n + "oy", cy));
        SymPoint const a(Var(n + "ax", ax), Var(n + "ay", ay));
        SymEllipse value = t == parabola_type ? SymEllipse(&k, a, o) : SymEllipse(&k, o, a, Var(n + "s", size), t);
        auto* g = add(new SymGEllipse(&k, value.RealEllipse()));
        g->SetSymConic(value);
        g->set_state_bit(gobject::kBitConstructed, true);
        return g;
    }
    template <class E>
    E* link(E* e) {
        return add(e);
    }
    // prepare, run and finish one step as the engine does.
    bool Run(construction& step) {
        step.prepare_construction();
        if (!step.inputs_exist()) {
            step.make_outputs_non_existant();
            return false;
        }
        step.do_construction();
        step.do_post_construction();
        return true;
    }
};

// Largest difference of the six coefficients, each conic scaled to a largest
// coefficient of 1 and signed alike.
inline double CoefficientGap(s_ellipse const& a, s_ellipse const& b) {
    auto six = [](s_ellipse const& e) {
        SCReal A, B, C, D, E, F;
        e.get_coefficients(A, B, C, D, E, F);
        std::vector<double> k = {A.AsDouble(), B.AsDouble(), C.AsDouble(), D.AsDouble(), E.AsDouble(), F.AsDouble()};
        double big = 0;
        for (double x : k)
            if (std::fabs(x) > std::fabs(big)) big = x;
        for (double& x : k) x /= big;
        return k;
    };
    std::vector<double> const p = six(a), q = six(b);
    double gap = 0;
    for (int i = 0; i < 6; ++i) gap = std::max(gap, std::fabs(p[i] - q[i]));
    return gap;
}

// The line's numeric value with a unit normal.
inline s_line Unit(s_line l) {
    l.normalise();
    return l;
}

// The discriminant of the conic along the line, relative to the conic's
// size there: zero for a tangent.
inline double TangencyDefect(s_ellipse const& e, s_line l) {
    l = Unit(l);
    double a, b, c, d, f, g;
    SCReal A, B, C, D, E, F;
    e.get_coefficients(A, B, C, D, E, F);
    a = A.AsDouble(), b = B.AsDouble(), c = C.AsDouble(), d = D.AsDouble(), f = E.AsDouble(), g = F.AsDouble();
    double const nx = l.normal.x.AsDouble(), ny = l.normal.y.AsDouble(), k = l.c.AsDouble();
    // The point nearest the origin and the direction along the line.
    double const px = -k * nx, py = -k * ny, ux = -ny, uy = nx;
    double const alpha = a * ux * ux + b * uy * uy + 2 * c * ux * uy;
    double const beta = 2 * ((a * px + c * py + d) * ux + (c * px + b * py + f) * uy);
    double const gamma = a * px * px + b * py * py + 2 * c * px * py + 2 * d * px + 2 * f * py + g;
    // Scaled by the size of the coefficients at the line's nearest point.
    double const size = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), std::fabs(f), std::fabs(g)}) *
                        (1 + px * px + py * py);
    double const scale = std::max(size * size, 1e-300);
    return std::fabs(beta * beta - 4 * alpha * gamma) / scale;
}

// The equation at p relative to its terms: zero on the conic.
inline double OnConicDefect(s_ellipse const& e, s_point const& p) {
    SCReal A, B, C, D, E, F;
    e.get_coefficients(A, B, C, D, E, F);
    double const x = p.x.AsDouble(), y = p.y.AsDouble();
    double const terms[] = {A.AsDouble() * x * x, B.AsDouble() * y * y, 2 * C.AsDouble() * x * y,
                            2 * D.AsDouble() * x, 2 * E.AsDouble() * y, F.AsDouble()};
    double sum = 0, size = 0;
    for (double t : terms) {
        sum += t;
        size = std::max(size, std::fabs(t));
    }
    return std::fabs(sum) / std::max(size, 1e-300);
}

inline double LineDistance(s_line l, s_point const& p) {
    l = Unit(l);
    return std::fabs((l.normal * p + l.c).AsDouble());
}

} // namespace conic_tangent_test
