// Words whose model operations build derived objects, functions, variables and location
// constraints: the roles and defaults each hands to the model.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandWordsSession.h"
#include "model/CFConstructionDerived.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"

namespace {

// Collects the location constraints of one type, in list order. The pointers still belong to the
// model and are good only while its session lives.
template <class T>
std::vector<T*> AllLocation(CFModel& model) {
    std::vector<T*> found;
    CFLocationConstraintList& list = model.GetLocationConstraints();
    // next takes no argument, so the list itself remembers the position; a second walk started
    // inside this loop would disturb it.
    for (CFLocationConstraint* c = list.head(); c; c = list.next())
        if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
    return found;
}

CEString W(const wchar_t* text) { return CEString(text); }
// Shortens the expected name lists; the order matters, because the vectors are compared element by
// element.
std::vector<CEString> Names(std::initializer_list<const wchar_t*> names) {
    std::vector<CEString> out;
    for (const wchar_t* n : names) out.emplace_back(n);
    return out;
}

// Checks the range a variable gets when the line does not spell it out. A single positive number
// gives 0 to the value, a negative one gives twice the value to 0, so -2 yields -4 to 0, and zero
// gives -1 to 1. With two numbers, "3 5" yields 0 to 6, twice the value. Only three numbers set
// low and high directly.
TEST(CommandWordsDerived, ValueRanges) {
    struct Row {
        const char* line;
        double value, low, high;
    } const rows[] = {
        {"value t 3", 3, 0, 3},   {"value t -2", -2, -4, 0},  {"value t 0", 0, -1, 1},
        {"value t 3 5", 3, 0, 6}, {"value t 3 1 4", 3, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        WordSession s;
        s.Run(row.line);
        EXPECT_TRUE(s.Model().GetErrors().empty()) << Messages(s.Model());
        const auto values = All<CFConstructVariableValue>(s.Model());
        // Stops the test before values[0] would index an empty vector.
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0]->m_value, row.value);
        EXPECT_EQ(values[0]->m_low, row.low);
        EXPECT_EQ(values[0]->m_high, row.high);
    }
}

// One class holds all three kinds of function, told apart here by expression and range. A single
// bound sets the low end and keeps the default high end, and already counts as a given domain. The
// two expressions of a parametric curve are joined into one bracketed pair.
TEST(CommandWordsDerived, FunctionRanges) {
    struct Row {
        const char* line;
        const wchar_t* expression;
        double low, high;
        bool given;
    } const rows[] = {
        {"function f x^2", L"x^2", 0.0, 6.2831853, false},
        {"function f x^2 -1", L"x^2", -1.0, 6.2831853, true},
        {"polarfunction f 1+t -1 1", L"1+t", -1.0, 1.0, true},
        {"parametriccurve c cos(t) sin(t)", L"(cos(t),sin(t))", 0.0, 6.2831853, false},
        {"parametriccurve c cos(t) sin(t) 1 2", L"(cos(t),sin(t))", 1.0, 2.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        WordSession s;
        s.Run(row.line);
        EXPECT_TRUE(s.Model().GetErrors().empty()) << Messages(s.Model());
        const auto functions = All<CFConstructFunction>(s.Model());
        ASSERT_EQ(functions.size(), 1u);
        EXPECT_EQ(functions[0]->m_expression, CEString(row.expression));
        EXPECT_EQ(functions[0]->m_domain_given, row.given);
        // The bounds are compared only when the line gave one, so the low and high of the other
        // rows are not checked.
        if (row.given) {
            EXPECT_EQ(functions[0]->m_low, row.low);
            EXPECT_EQ(functions[0]->m_high, row.high);
        }
    }
}

// The lines run in order in one session, so later ones may use names made by earlier ones; check
// then looks at the finished model.
struct DerivedCase {
    const char* name;
    std::vector<const char*> lines;
    std::function<void(WordSession&)> check;
};

// Every line here has to run without an error, so objects that a word needs, such as the lines and
// circles of the constraint cases, are created first.
const DerivedCase kCases[] = {
    {"triangle of four names is a quadrilateral",
     {"triangle A B C D"},
     [](WordSession& s) {
         // "triangle" shares its handler with "polygon", so the number of names is not held to
         // three.
         const auto polygons = All<CFConstructPolygon>(s.Model());
         ASSERT_EQ(polygons.size(), 1u);
         EXPECT_EQ(polygons[0]->m_vertices, Names({L"A", L"B", L"C", L"D"}));
         CEString a, b;
         // The side from the last vertex back to the first must exist too, or the outline would
         // stay open.
         EXPECT_TRUE(s.Model().GeneratesSegment(W(L"DA"), a, b));
     }},
    {"cyclicpolygon",
     {"cyclicpolygon c O A B C"},
     [](WordSession& s) {
         // The names are circle, centre, then vertices. The circle is recorded as passing through
         // the first vertex, A.
         EXPECT_EQ(All<CFConstructPolygon>(s.Model()).size(), 1u);
         CEString o, p;
         ASSERT_TRUE(s.Model().GeneratesCircle(W(L"c"), o, p));
         EXPECT_EQ(o, W(L"O"));
         EXPECT_EQ(p, W(L"A"));
     }},
    {"circumcircle makes no polygon",
     {"circumcircle c O A B C"},
     [](WordSession& s) {
         // Takes the same names as cyclicpolygon and makes the same circle, but must not leave a
         // polygon behind.
         EXPECT_TRUE(All<CFConstructPolygon>(s.Model()).empty());
         CEString o, p;
         ASSERT_TRUE(s.Model().GeneratesCircle(W(L"c"), o, p));
         EXPECT_EQ(p, W(L"A"));
     }},
    {"incircle",
     {"incircle c I T A B C"},
     [](WordSession& s) {
         const auto circles = All<CFConstructTritangentCircle>(s.Model());
         ASSERT_EQ(circles.size(), 1u);
         // Incircle and excircle build the same class, and this flag is the only thing checked
         // that separates them.
         EXPECT_TRUE(circles[0]->m_incircle);
         EXPECT_EQ(circles[0]->m_centre, W(L"I"));
         EXPECT_EQ(circles[0]->m_touching, W(L"T"));
     }},
    {"excircle",
     {"excircle c I T A B C"},
     [](WordSession& s) {
         const auto circles = All<CFConstructTritangentCircle>(s.Model());
         ASSERT_EQ(circles.size(), 1u);
         EXPECT_FALSE(circles[0]->m_incircle);
     }},
    {"intersection other",
     {"line l", "line m", "intersection Q l m", "intersection P l m other=Q"},
     [](WordSession& s) {
         const auto others = All<CFConstructOtherIntersection>(s.Model());
         // Two intersections were made, but only the one with other= is of this type, hence one.
         // The option's value is the point to leave out.
         ASSERT_EQ(others.size(), 1u);
         EXPECT_EQ(others[0]->m_excluded, W(L"Q"));
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"P")));
     }},
    {"pointonsegment",
     {"pointonsegment P AB"},
     [](WordSession& s) {
         const auto points = All<CFConstructPointOnSegment>(s.Model());
         ASSERT_EQ(points.size(), 1u);
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"P")));
     }},
    {"median",
     {"median M A B C"},
     [](WordSession& s) {
         // The first name is the new midpoint, the second the vertex it is joined to, and the last
         // two the side it divides: M lies on BC and is joined to A.
         const auto midpoints = All<CFConstructMidpoint>(s.Model());
         ASSERT_EQ(midpoints.size(), 1u);
         EXPECT_EQ(midpoints[0]->NameField(), W(L"M"));
         CEString a, b;
         EXPECT_TRUE(s.Model().GeneratesSegment(W(L"BC"), a, b));
         EXPECT_TRUE(s.Model().GeneratesSegment(W(L"MA"), a, b));
     }},
    {"altitude",
     {"altitude H A B C"},
     [](WordSession& s) {
         const auto altitudes = All<CFConstructAltitude>(s.Model());
         ASSERT_EQ(altitudes.size(), 1u);
         // The foot comes first on the line and the vertex second, so "altitude H A B C" drops
         // from A to H.
         EXPECT_EQ(altitudes[0]->m_vertex, W(L"A"));
         EXPECT_EQ(altitudes[0]->m_foot, W(L"H"));
     }},
    {"project",
     {"project H P AB"},
     [](WordSession& s) {
         // Projecting also creates a helper line, named after the new point with "_l" added.
         EXPECT_TRUE(s.Model().GeneratesLine(W(L"H_l")));
         EXPECT_TRUE(s.Model().GeneratesPoint(W(L"H")));
     }},
    {"perpendicularbisector joins its points",
     {"perpendicularbisector m A B"},
     [](WordSession& s) {
         const auto bisectors = All<CFConstructPerpendicularBisector>(s.Model());
         ASSERT_EQ(bisectors.size(), 1u);
         EXPECT_EQ(bisectors[0]->m_first, W(L"A"));
         EXPECT_EQ(bisectors[0]->m_second, W(L"B"));
     }},
    {"anglebisector external only for true",
     {"anglebisector l A B C", "anglebisector k A B C external=true", "anglebisector j A B C external=True"},
     [](WordSession& s) {
         std::vector<bool> external;
         for (auto* b : All<CFConstructAngleBisector>(s.Model())) {
             // The vertex is the middle one of the three points, not the first.
             EXPECT_EQ(b->m_vertex, W(L"B"));
             external.push_back(b->m_external);
         }
         // Option values keep their case and are compared exactly, so "True" does not count as
         // true.
         EXPECT_EQ(external, (std::vector<bool>{false, true, false}));
     }},
    {"anglebisector between lines",
     {"line m", "line k", "anglebisector l m k external=true"},
     [](WordSession& s) {
         // Three names mean a result and two lines, which builds a different class from the form
         // with three points.
         const auto bisectors = All<CFConstructAngleBisectorBetweenLines>(s.Model());
         ASSERT_EQ(bisectors.size(), 1u);
         EXPECT_EQ(bisectors[0]->m_first, W(L"m"));
         EXPECT_EQ(bisectors[0]->m_second, W(L"k"));
         EXPECT_TRUE(bisectors[0]->m_external);
     }},
    {"side and orientation words",
     {"line l", "sameside P Q l", "oppositeside R S l", "clockwise A B C", "counterclockwise D E F"},
     [](WordSession& s) {
         // Both words of a pair build one class with opposite flags. The list keeps the order of
         // the lines, so the expected flags read in that order.
         std::vector<bool> same;
         for (auto* c : AllLocation<CFLocationSameSideOfLine>(s.Model())) same.push_back(c->sameSide);
         EXPECT_EQ(same, (std::vector<bool>{true, false}));
         std::vector<bool> turns;
         for (auto* c : AllLocation<CFLocationClockwise>(s.Model())) turns.push_back(c->clockwise);
         EXPECT_EQ(turns, (std::vector<bool>{true, false}));
     }},
    {"inside and outside",
     {"circle c O", "inside P c", "outside Q c"},
     [](WordSession& s) {
         std::vector<bool> inside;
         for (auto* c : AllLocation<CFLocationInsideCurve>(s.Model())) inside.push_back(c->inside);
         EXPECT_EQ(inside, (std::vector<bool>{true, false}));
     }},
    {"convex passes every name",
     {"convex A B C D E", "concave P Q R"},
     [](WordSession& s) {
         const auto polygons = AllLocation<CFLocationConvex>(s.Model());
         ASSERT_EQ(polygons.size(), 2u);
         EXPECT_TRUE(polygons[0]->convex);
         // All five names must arrive, so the handler cannot stop at a fixed count.
         EXPECT_EQ(polygons[0]->m_vertices, Names({L"A", L"B", L"C", L"D", L"E"}));
         EXPECT_FALSE(polygons[1]->convex);
     }},
    {"triangle and betweenness",
     {"insidetriangle X P Q R", "between M A B"},
     [](WordSession& s) {
         const auto inside = AllLocation<CFLocationInsideTriangle>(s.Model());
         ASSERT_EQ(inside.size(), 1u);
         EXPECT_EQ(inside[0]->m_point, W(L"X"));
         // The point comes first and the corners follow, so the last name, R, has to land in the
         // last corner.
         EXPECT_EQ(inside[0]->m_c, W(L"R"));
         const auto between = AllLocation<CFLocationBetweenPoints>(s.Model());
         ASSERT_EQ(between.size(), 1u);
         EXPECT_EQ(between[0]->m_point, W(L"M"));
     }},
    {"circle relations",
     {"circle c O", "circle d P", "circleinside c d", "circleoutside c d", "circleoverlaps c d"},
     [](WordSession& s) {
         EXPECT_EQ(AllLocation<CFLocationCircleInsideCircle>(s.Model()).size(), 1u);
         EXPECT_EQ(AllLocation<CFLocationCircleOutsideCircle>(s.Model()).size(), 1u);
         EXPECT_EQ(AllLocation<CFLocationCircleIntersectsCircle>(s.Model()).size(), 1u);
     }},
    {"acute and obtuse",
     {"acute A B C", "obtuse D E F"},
     [](WordSession& s) {
         std::vector<bool> obtuse;
         for (auto* c : AllLocation<CFLocationObtuseAngle>(s.Model())) obtuse.push_back(c->obtuse);
         // One class serves both words: false stands for acute and true for obtuse.
         EXPECT_EQ(obtuse, (std::vector<bool>{false, true}));
     }},
    {"viewbox and definefunction",
     {"viewbox 0 1 2 3", "definefunction f x x^2"},
     [](WordSession& s) {
         EXPECT_TRUE(s.Model().m_view_box_set);
         // Checking the first and last entries shows that the four numbers are stored in the order
         // typed.
         EXPECT_EQ(s.Model().m_view_box[0], 0.0);
         EXPECT_EQ(s.Model().m_view_box[3], 3.0);
         EXPECT_EQ(All<CFConstructFunctionDefinition>(s.Model()).size(), 1u);
     }},
};

// Each case gets a session of its own, so the counts in the checks include nothing from other
// cases.
TEST(CommandWordsDerived, LinesLeaveTheirModel) {
    for (const DerivedCase& row : kCases) {
        SCOPED_TRACE(row.name);
        WordSession s;
        for (const char* line : row.lines) s.Run(line);
        // Comes before the check and does not stop it, so a failing line is shown with its
        // messages next to whatever the check then misses.
        EXPECT_TRUE(s.Model().GetErrors().empty()) << Messages(s.Model());
        // An ASSERT inside a check returns only from that lambda, so the remaining cases still
        // run.
        row.check(s);
    }
}

} // namespace
