#pragma once

// A small symbolic figure for the model's lookups: points, circles and lines
// with exact symbolic values, kept alive and added to one constraint engine.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SymObjectTestSupport.h"
#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace sym_geom_figure_test {

using sym_object_test::Num;
using sym_object_test::SymObject;
using sym_object_test::TestSymLine;

inline SCReal R(double x) { return SCReal(x); }
inline s_point Pt(double x, double y) { return s_point(R(x), R(y)); }

struct Figure {
    Figure() : names(new NameSpaceArray(2)), model(names.get(), &engine) {}
    ~Figure() { engine.clear(); }
    gobject* Point(double x, double y) {
        SCGObject p(new SymGPoint(nullptr, Pt(x, y)));
        As<SymGPoint>(p.get())->SetPoint(SymPoint(Num(x), Num(y)));
        return Keep(p);
    }
    // A circle about a new centre through a new point at distance r.
    gobject* Circle(double x, double y, double r) {
        auto* centre = As<gpoint>(Point(x, y));
        auto* through = As<gpoint>(Point(x + r, y));
        auto* circle = new SymObject<gcircle>(kTypeCircle, centre, through);
        SCGObject c(circle);
        circle->SetCircle(SymCircle(SymVector3D(Num(x), Num(y), Num(r))));
        return Keep(c);
    }
    // a x + b y + c = 0 with a unit normal.
    gobject* Line(double a, double b, double c) {
        auto* line = new TestSymLine(kTypeLine, s_line(R(a), R(b), R(c)));
        SCGObject l(line);
        line->SetLine(SymLine(SymVector(Num(a), Num(b), false), Num(c)));
        return Keep(l);
    }
    gobject* Segment(gobject* p, gobject* q) { return Keep(SCGObject(new gsegment(As<gpoint>(p), As<gpoint>(q)))); }
    // Segments S-A and S-B of equal length; the vertex stands at S.
    gobject* Congruence(gobject* s, gobject* a, gobject* b) {
        auto* first = As<gsegment>(Segment(s, a));
        auto* second = As<gsegment>(Segment(s, b));
        auto* congruence = new gcongruence3(first, second, As<gpoint>(s));
        SCGObject c(congruence);
        congruence->take_position_of(s);
        return Keep(c);
    }
    gobject* Keep(SCGObject g) {
        EXPECT_TRUE(engine.add(g.get(), false));
        objects.push_back(g);
        return g.get();
    }
    edge* Edge(edge* e) {
        SCGObject g(e);
        Keep(g);
        return e;
    }
    constraint_engine engine;
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    std::vector<SCGObject> objects;
};

} // namespace sym_geom_figure_test
