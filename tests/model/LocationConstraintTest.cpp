/*
 * Checks location constraints, the conditions that tell apart figures with the same lengths and
 * angles, from verdict to search rule. Objects are placed at known coordinates under names, and a
 * constraint built from those names looks them up when it is asked whether it holds, so placing
 * comes before asking. Further tests drive the same constraints through the model's commands,
 * where bad names must be turned down with a message, and through the translation into index-based
 * rules for the location engine. The last test sends thousands of random configurations to a
 * separate python program and compares its verdicts with those of the C++ classes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <sstream>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "base/figure_unit.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "model/LocationEngine.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }
// Keeps the order given, which matters to the polygon constraints: the list is read as the
// vertices in turn around the outline.
std::vector<CEString> Names(std::initializer_list<const wchar_t*> names) {
    std::vector<CEString> out;
    for (const wchar_t* n : names) out.emplace_back(n);
    return out;
}

// Objects placed in an engine by name, without solving: the tests read them as placed.
struct Scene {
    // Declared before nbi because members are initialised in declaration order and nbi is given
    // this engine's address.
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    void Point(const wchar_t* name, double x, double y) { nbi.SetName(nbi.AddPoint(x, y), S(name)); }
    // The coefficients stand for a*x + b*y + c = 0, and the sign of that expression at a point
    // tells its side: with (0, 1, 0) the value is simply y.
    void Line(const wchar_t* name, double a, double b, double c) { nbi.SetName(nbi.AddLine(a, b, c), S(name)); }
    // The centre and the rim point are given by name, so both are placed first; the radius is the
    // distance between them.
    void Circle(const wchar_t* name, const wchar_t* centre, const wchar_t* point) {
        nbi.SetName(nbi.AddCircle(S(centre), S(point)), S(name));
    }
};

// Judges each kind of constraint on one fixed scene whose coordinates sit on or next to the
// thresholds, so that a changed comparison or tolerance flips an expected verdict. The table holds
// shared pointers to the common base class, which lets one loop run them all.
TEST(LocationConstraint, TestsOnPlacedFigures) {
    Scene s;
    s.Line(L"l", 0, 1, 0); // y = 0, the line value is y
    // The points come before the circles below, which refer to them by name. Several names share a
    // position, such as In, Up and Tin at (1, 1), so that each case can read in its own terms.
    for (auto [name, x, y] : std::initializer_list<std::tuple<const wchar_t*, double, double>>{
             {L"Ahalf", 0, 0.5}, {L"A1", 0, 1},   {L"A3", 2, 3}, {L"Am2", 1, -2},    {L"O", 0, 0},  {L"R", 5, 0},
             {L"On", 3, 4},      {L"In", 1, 1},   {L"X", 1, 0},  {L"Near", 2, 0.05}, {L"Up", 1, 1}, {L"Y", 0, 1},
             {L"B4", 4, 0},      {L"Mid", 2, 3},  {L"P0", 0, 3}, {L"T1", 0, 0},      {L"T2", 6, 0}, {L"T3", 0, 6},
             {L"Tin", 1, 1},     {L"Tout", 4, 4}, {L"C1", 1, 0}, {L"Q1", 2, 0},      {L"Q2", 2, 0}, {L"C3", 3, 0},
             {L"Q3", 5, 0},      {L"Q4", 1.5, 0}})
        s.Point(name, x, y);
    s.Circle(L"c", L"O", L"R");
    s.Circle(L"k1", L"C1", L"Q1"); // centre (1, 0), radius 1
    s.Circle(L"k2", L"O", L"Q2");  // centre (0, 0), radius 2: k1 touches it from inside
    s.Circle(L"k0", L"O", L"X");   // centre (0, 0), radius 1
    s.Circle(L"k3", L"C3", L"Q3"); // centre (3, 0), radius 2: k0 touches it from outside
    s.Circle(L"k4", L"O", L"Q4");  // centre (0, 0), radius 1.5: holds k1's centre, not k1
    struct Case {
        const char* what;
        std::shared_ptr<CFLocationConstraint> constraint;
        bool satisfied;
    };
    using std::make_shared;
    // The boundary cases are asymmetric. A point 0.5 from the line counts for neither side, while
    // one at distance 1 does. O, X, Near has cross product 1 * 0.05 = 0.05, too flat for either
    // orientation; O, X, Up has 1 and satisfies the true flag. A right angle passes as acute, not
    // as obtuse. Between looks at the projection on ab and excludes its ends: P0 projects to 0 and
    // fails, Mid projects to 2 of 4 and holds although it lies 3 off the line. A constraint with
    // an unknown name counts as satisfied.
    const Case cases[] = {
        {"sameside at 0.5", make_shared<CFLocationSameSideOfLine>(true, S(L"Ahalf"), S(L"A3"), S(L"l")), false},
        {"oppositeside at 0.5", make_shared<CFLocationSameSideOfLine>(false, S(L"Ahalf"), S(L"Am2"), S(L"l")), false},
        {"sameside at 1", make_shared<CFLocationSameSideOfLine>(true, S(L"A1"), S(L"A3"), S(L"l")), true},
        {"oppositeside", make_shared<CFLocationSameSideOfLine>(false, S(L"A1"), S(L"Am2"), S(L"l")), true},
        {"sameside across", make_shared<CFLocationSameSideOfLine>(true, S(L"A3"), S(L"Am2"), S(L"l")), false},
        {"clockwise nearly straight", make_shared<CFLocationClockwise>(true, S(L"O"), S(L"X"), S(L"Near")), false},
        {"counterclockwise nearly straight", make_shared<CFLocationClockwise>(false, S(L"O"), S(L"X"), S(L"Near")),
         false},
        {"clockwise left turn", make_shared<CFLocationClockwise>(true, S(L"O"), S(L"X"), S(L"Up")), true},
        {"counterclockwise left turn", make_shared<CFLocationClockwise>(false, S(L"O"), S(L"X"), S(L"Up")), false},
        {"inside on the circle", make_shared<CFLocationInsideCurve>(true, S(L"On"), S(L"c")), false},
        {"outside on the circle", make_shared<CFLocationInsideCurve>(false, S(L"On"), S(L"c")), true},
        {"inside", make_shared<CFLocationInsideCurve>(true, S(L"In"), S(L"c")), true},
        {"inside a line", make_shared<CFLocationInsideCurve>(true, S(L"In"), S(L"l")), true},
        {"acute right angle", make_shared<CFLocationObtuseAngle>(S(L"Y"), S(L"O"), S(L"X"), false), true},
        {"obtuse right angle", make_shared<CFLocationObtuseAngle>(S(L"Y"), S(L"O"), S(L"X"), true), false},
        {"obtuse", make_shared<CFLocationObtuseAngle>(S(L"Am2"), S(L"O"), S(L"A3"), true), true},
        {"between on the perpendicular at a", make_shared<CFLocationBetweenPoints>(S(L"P0"), S(L"O"), S(L"B4")), false},
        {"between", make_shared<CFLocationBetweenPoints>(S(L"Mid"), S(L"O"), S(L"B4")), true},
        {"between beyond b", make_shared<CFLocationBetweenPoints>(S(L"R"), S(L"O"), S(L"B4")), false},
        {"inside triangle", make_shared<CFLocationInsideTriangle>(S(L"Tin"), S(L"T1"), S(L"T2"), S(L"T3")), true},
        {"inside triangle reversed", make_shared<CFLocationInsideTriangle>(S(L"Tin"), S(L"T3"), S(L"T2"), S(L"T1")),
         true},
        {"beyond bc", make_shared<CFLocationInsideTriangle>(S(L"Tout"), S(L"T1"), S(L"T2"), S(L"T3")), false},
        {"circleinside touching", make_shared<CFLocationCircleInsideCircle>(S(L"k1"), S(L"k2")), true},
        {"circleoverlaps touching inside", make_shared<CFLocationCircleIntersectsCircle>(S(L"k1"), S(L"k2")), true},
        {"circleoutside touching", make_shared<CFLocationCircleOutsideCircle>(S(L"k0"), S(L"k3")), true},
        {"circleoverlaps touching outside", make_shared<CFLocationCircleIntersectsCircle>(S(L"k0"), S(L"k3")), false},
        {"circleinside reversed", make_shared<CFLocationCircleInsideCircle>(S(L"k2"), S(L"k1")), false},
        {"unknown names hold", make_shared<CFLocationClockwise>(false, S(L"O"), S(L"X"), S(L"nowhere")), true},
        {"unknown circle holds", make_shared<CFLocationCircleOutsideCircle>(S(L"k0"), S(L"nowhere")), true},
    };
    // The constraints hold names alone; the scene handed in here supplies the coordinates, and the
    // label identifies the failing row.
    for (const Case& c : cases) {
        EXPECT_EQ(c.constraint->isSatisfied(s.nbi), c.satisfied) << c.what;
    }
    // A circle is feasibly inside another only as a whole: touching from inside is, a centre
    // inside with the rim reaching out is not.
    struct Pair {
        const char* what;
        const wchar_t* inner;
        const wchar_t* outer;
        bool feasible;
    };
    // Worked through: k3 and k2 have centres 3 apart and k2 has radius 2, so the centre is out. k1
    // reaches 1 + 1 = 2 from the centre of k4, beyond its radius 1.5, but exactly to the rim of
    // k2. k0 reaches 1 of the 5 of c.
    for (const Pair& p : {Pair{"centre outside", L"k3", L"k2", false}, Pair{"rim outside", L"k1", L"k4", false},
                          Pair{"touching inside", L"k1", L"k2", true}, Pair{"well inside", L"k0", L"c", true}})
        EXPECT_EQ(CFLocationCircleInsideCircle(S(p.inner), S(p.outer)).isFeasible(s.nbi), p.feasible) << p.what;
    // Crossing circles are feasible as they cross, a centre inside the other circle or not.
    EXPECT_TRUE(CFLocationCircleIntersectsCircle(S(L"k1"), S(L"k4")).isFeasible(s.nbi));  // k1's centre inside k4
    EXPECT_FALSE(CFLocationCircleIntersectsCircle(S(L"k0"), S(L"k3")).isFeasible(s.nbi)); // touching outside
}

// A point put on a circle or a conic lies off it by rounding, on either side: on a circle it is
// outside and not inside, on a conic neither, and a point a millionth of the figure off the curve
// is on its side, at every size. The conic's equation grows with the square of the size.
TEST(LocationConstraint, PointsOnCurvesAtEverySize) {
    // The three sizes span six orders of magnitude, so a fixed absolute tolerance that suits one
    // of them would misjudge another.
    for (double unit : {1e-3, 1.0, 1e3}) {
        // The unit is set outside the Scene and outlives it, so it is set before anything is
        // placed and put back after the loop.
        set_figure_unit(unit);
        Scene s;
        int serial = 0;
        // Takes coordinates in units of the figure and scales them, so the formulas below are
        // written once for size 1. The running number gives each point its own name, and the name
        // is returned because constraints and curves take names.
        auto place = [&](double x, double y) {
            const std::wstring name = L"p" + std::to_wstring(serial++);
            s.Point(name.c_str(), unit * x, unit * y);
            return CEString(name.c_str());
        };
        // A curve with its parametrisation and a normal at the same parameter, both at size 1. The
        // normal points to the side the constraint calls outside and need not have unit length.
        // The circle flag picks the expected verdict for a point on the curve.
        struct Curve {
            const char* what;
            CEString name;
            std::function<std::pair<double, double>(double)> at, normal;
            bool circle;
        };
        // Centre (0.3, -0.2) and a rim point 1.7 to its right, which gives the radius 1.7 used in
        // the parametrisation. The centre is off the origin so that rounding enters the distances.
        const CEString o = place(0.3, -0.2), q = place(2.0, -0.2);
        s.nbi.SetName(s.nbi.AddCircle(o, q), S(L"c"));
        // Foci at distance 4 from the centre and a point at height 3 give the half axes 3 and
        // sqrt(16 + 9) = 5, as in (5 cos t, 3 sin t).
        const CEString f1 = place(-4, 0), f2 = place(4, 0), top = place(0, 3);
        s.nbi.SetName(s.nbi.AddCentralConic(f1, f2, top, ellipse_type), S(L"e"));
        // Foci at distance 5 and a vertex at 3 give the other half axis sqrt(25 - 9) = 4, hence (3
        // cosh t, 4 sinh t), which runs along the right branch.
        const CEString g1 = place(-5, 0), g2 = place(5, 0), vertex = place(3, 0);
        s.nbi.SetName(s.nbi.AddCentralConic(g1, g2, vertex, hyperbola_type), S(L"h"));
        const std::vector<Curve> curves = {
            {"circle", S(L"c"),
             [](double t) {
                 return std::pair{0.3 + 1.7 * std::cos(t), -0.2 + 1.7 * std::sin(t)};
             },
             [](double t) {
                 return std::pair{std::cos(t), std::sin(t)};
             },
             true},
            {"ellipse", S(L"e"),
             [](double t) {
                 return std::pair{5 * std::cos(t), 3 * std::sin(t)};
             },
             [](double t) {
                 return std::pair{3 * std::cos(t), 5 * std::sin(t)};
             },
             false},
            {"hyperbola", S(L"h"),
             [](double t) {
                 return std::pair{3 * std::cosh(t), 4 * std::sinh(t)};
             },
             [](double t) {
                 // This is the gradient of x^2/9 - y^2/16 up to a factor, and it points towards
                 // the focus. Outside a hyperbola therefore means the region around a focus, and
                 // inside means the region between the two branches.
                 return std::pair{4 * std::cosh(t), -3 * std::sinh(t)};
             },
             false},
        };
        for (Curve const& curve : curves) {
            for (int k = 0; k < 24; ++k) {
                // On the circle t runs from 0 to 0.26 * 23 = 5.98, nearly a full turn. On the
                // conics the even steps do the same while the odd ones run from -1.1 to 1.1,
                // because on the hyperbola a large t lies far out: at t = 5.72 x is already about
                // 457, and the odd steps cover the part near the vertex on both sides of the axis.
                const double t = curve.circle || k % 2 == 0 ? 0.26 * k : -1.2 + 0.1 * k;
                const auto [x, y] = curve.at(t);
                const auto [nx, ny] = curve.normal(t);
                // Dividing by this length makes the step along the normal exactly 1e-6 before
                // scaling, whatever the parameter; at unit 1e-3 the point then lies 1e-9 off the
                // curve.
                const double length = std::hypot(nx, ny);
                const std::string where =
                    std::string(curve.what) + " at " + std::to_string(t) + " unit " + std::to_string(unit);
                // On the curve, then a millionth outward and inward.
                const CEString on = place(x, y), out = place(x + 1e-6 * nx / length, y + 1e-6 * ny / length),
                               in = place(x - 1e-6 * nx / length, y - 1e-6 * ny / length);
                EXPECT_FALSE(CFLocationInsideCurve(true, on, curve.name).isSatisfied(s.nbi)) << where;
                // The complement of the line above on a circle but not on a conic, where a point
                // within rounding of the curve satisfies neither flag.
                EXPECT_EQ(CFLocationInsideCurve(false, on, curve.name).isSatisfied(s.nbi), curve.circle) << where;
                EXPECT_TRUE(CFLocationInsideCurve(false, out, curve.name).isSatisfied(s.nbi)) << where;
                EXPECT_FALSE(CFLocationInsideCurve(true, out, curve.name).isSatisfied(s.nbi)) << where;
                EXPECT_TRUE(CFLocationInsideCurve(true, in, curve.name).isSatisfied(s.nbi)) << where;
                EXPECT_FALSE(CFLocationInsideCurve(false, in, curve.name).isSatisfied(s.nbi)) << where;
            }
        }
    }
    // Back to the unit 1.0, so that tests run later in the same process do not inherit 1e3. The
    // expectations above do not leave the function on failure, so this line is still reached.
    set_figure_unit(1.0);
}

// Covers verdicts on vertex lists first, then how the model's set of constraints answers whether a
// polygon may be concave.
TEST(LocationConstraint, PolygonConstraints) {
    Scene s;
    for (auto [name, x, y] : std::initializer_list<std::tuple<const wchar_t*, double, double>>{
             {L"A", 0, 0}, {L"B", 4, 0}, {L"C", 4, 4}, {L"D", 0, 4}, {L"E", 2, 1}})
        s.Point(name, x, y);
    EXPECT_TRUE(CFLocationConvex(Names({L"A", L"B", L"C", L"D"}), true).isSatisfied(s.nbi));
    EXPECT_FALSE(CFLocationConvex(Names({L"A", L"B", L"C", L"D"}), false).isSatisfied(s.nbi));
    // E at (2, 1) replaces the corner C and dents the square: the turn at B has cross product 4,
    // the one at E has -4, and mixed signs make the outline concave.
    EXPECT_FALSE(CFLocationConvex(Names({L"A", L"B", L"E", L"D"}), true).isSatisfied(s.nbi));
    EXPECT_TRUE(CFLocationConvex(Names({L"A", L"B", L"E", L"D"}), false).isSatisfied(s.nbi));
    EXPECT_TRUE(CFLocationSimplePolygon(Names({L"A", L"B", L"C", L"D"})).isSatisfied(s.nbi));
    // With B and C exchanged, the sides AC and BD are the diagonals of the square and cross at (2,
    // 2).
    EXPECT_FALSE(CFLocationSimplePolygon(Names({L"A", L"C", L"B", L"D"})).isSatisfied(s.nbi));
    // The list still starts with the diagonal, but a vertex that cannot be looked up leaves the
    // constraint satisfied.
    EXPECT_TRUE(CFLocationSimplePolygon(Names({L"A", L"C", L"nowhere", L"D"})).isSatisfied(s.nbi));

    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    // Without any constraint the answer is no: concavity has to be asked for.
    EXPECT_FALSE(model.GetLocationConstraints().AllowConcave(Names({L"A", L"B", L"C"})));
    model.AddLocationConstraintConvex(Names({L"A", L"B", L"C", L"D"}));
    model.AddLocationConstraintConcave(Names({L"A", L"B", L"E", L"D"}));
    model.UpdateNewConstructions(1, S(L"convex, concave"), S(L""));
    // The same outline started from another vertex still matches the concave constraint, so the
    // comparison is cyclic. The next two lines show that neither a convex constraint nor a list
    // with a vertex left out counts as a match.
    EXPECT_TRUE(model.GetLocationConstraints().AllowConcave(Names({L"E", L"D", L"A", L"B"})));
    EXPECT_FALSE(model.GetLocationConstraints().AllowConcave(Names({L"A", L"B", L"C", L"D"})));
    EXPECT_FALSE(model.GetLocationConstraints().AllowConcave(Names({L"A", L"B", L"E"})));
    // Both constraints hold on the coordinates placed in the scene, so the set as a whole is
    // feasible there.
    EXPECT_TRUE(model.GetLocationConstraints().isFeasible(s.nbi));
}

// Runs commands one at a time on a single model and checks two effects of each: the message it
// leaves, and whether the number of stored constraints grew. A rejected command must leave the set
// as it was.
TEST(LocationConstraint, CommandsReportWrongNamesAndKeepOnlyValidConstraints) {
    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    int line = 0;
    // Closes the current command under a fresh line number. It comes after the command and before
    // the message is read, since the number ties an error to its command.
    auto end = [&] { model.UpdateNewConstructions(++line, S(L"command"), S(L"")); };
    // Counts by walking the set. The set itself remembers the position between head() and next(),
    // so this walk must not run inside another one.
    auto count = [&] {
        int n = 0;
        for (auto* c = model.GetLocationConstraints().head(); c; c = model.GetLocationConstraints().next()) ++n;
        return n;
    };
    // Errors pile up over the whole test, so the latest one counts only if it carries the current
    // line number; otherwise the command raised none and the result is empty.
    auto last_message = [&] {
        return model.GetErrors().empty() || model.GetErrors().back()->line != line
                   ? std::string()
                   : toUTF8(model.GetErrors().back()->error->Message());
    };
    // The segment AB and the circle c are the only shapes the commands can refer to. P, Q and d
    // are deliberately not defined here.
    model.AddSegment(S(L"A"), S(L"B"));
    model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
    end();
    // The cases cover a name of the wrong type, a name that does not exist and a point given
    // twice, each beside a valid form. The segment is also accepted as BA, so the order of its
    // ends does not matter.
    struct Case {
        std::function<void()> command;
        const char* message; // empty: kept
    } const cases[] = {
        {[&] { model.AddLocationConstraintInsideCurve(S(L"P"), S(L"AB")); },
         "AB is a Segment. Valid types: Circle, Parabola, Central Conic."},
        {[&] { model.AddLocationConstraintInsideCurve(S(L"P"), S(L"nothing")); }, "nothing does not exist."},
        {[&] { model.AddLocationConstraintInsideCurve(S(L"P"), S(L"c")); }, ""},
        {[&] { model.AddLocationConstraintSameSide(S(L"P"), S(L"Q"), S(L"c")); },
         "c is a Circle. Valid types: Line, Vector, Segment."},
        {[&] { model.AddLocationConstraintOppositeSide(S(L"P"), S(L"Q"), S(L"BA")); }, ""},
        {[&] { model.AddLocationConstraintBetweenPoints(S(L"P"), S(L"P"), S(L"Q")); },
         "P appears twice in angle name."},
        {[&] { model.AddLocationConstraintBetweenPoints(S(L"P"), S(L"A"), S(L"Q")); }, ""},
        {[&] { model.AddLocationConstraintCircleOutsideCircle(S(L"c"), S(L"AB")); },
         "AB is a Segment. Valid types: Circle."},
        {[&] { model.AddLocationConstraintCircleInsideCircle(S(L"c"), S(L"d")); }, "d does not exist."},
        {[&] { model.AddLocationConstraintInsideTrinagle(S(L"P"), S(L"A"), S(L"B"), S(L"A")); },
         "A appears twice in angle name."},
        {[&] { model.AddLocationConstraintAcuteAngle(S(L"A"), S(L"B"), S(L"P")); }, ""},
    };
    for (const Case& c : cases) {
        // Taken before each command because the set keeps growing from case to case; the check is
        // on the difference, 1 for an empty message and 0 otherwise.
        const int before = count();
        c.command();
        end();
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(count(), before + (*c.message ? 0 : 1)) << c.message;
    }
    // Q was never declared as a point and appears only in constraint commands, yet the model now
    // answers for it.
    EXPECT_TRUE(model.GeneratesPoint(S(L"Q")));
}

// The rules each constraint gives the location engine, over a scene whose objects all have indexes.
TEST(LocationConstraint, RulesForTheLocationEngine) {
    Scene s;
    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    for (auto [name, x, y] : std::initializer_list<std::tuple<const wchar_t*, double, double>>{
             {L"A", 0, 0}, {L"B", 4, 0}, {L"C", 4, 4}, {L"D", 0, 4}, {L"E", 2, 1}, {L"O", 9, 9}, {L"R", 9, 12}})
        model.AddPointWithCoordinates(S(name), x, y);
    // The line y = 2, since 0*x + 1*y - 2 = 0. It is the one line with an index of its own; the
    // segment and the vector are reached through their end points.
    model.AddLineWithCoefficients(S(L"l"), 0, 1, -2);
    model.AddSegment(S(L"A"), S(L"B"));
    model.AddVector(S(L"v"), S(L"A"), S(L"C"));
    model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
    model.AddCircle(S(L"k"), S(L"E"), S(L"D"));
    model.UpdateNewConstructions(1, S(L"figure"), S(L""));
    // Fills the scene from the model, so this comes before the lookups below. The loop after it
    // fails the test if the figure itself caused an error, which would make the later results
    // meaningless.
    model.CreateNameBasedModel(s.nbi);
    for (const auto& e : model.GetErrors()) ADD_FAILURE() << toUTF8(e->error->Message());

    CEStringIntMap map;
    LocationEngine engine;
    int index = 0;
    // The order fixes the indexes expected in the table: A to E are 0 to 4, O is 5, R is 6 and the
    // line l is 7. The map must follow the order in which objects enter the engine, so both are
    // extended in the same pass.
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"O", L"R", L"l"}) {
        SCGObject o = s.engine.LookupObject(S(name));
        ASSERT_TRUE(o.get());
        basic_geomobj value;
        // An object of type 7 is read as a point and anything else as a line, which is enough
        // because l is the only other object in the list.
        if (o->type() == 7) {
            value.set_point(o->as_point());
        } else {
            value.set_line(o->as_line());
        }
        // The second argument marks B and C as fixed; the checks at the end of the test depend on
        // it.
        engine.AddObject(value, std::wstring(name) == L"B" || std::wstring(name) == L"C");
        map.add(S(name), index++);
    }
    // A name without an entry gives -1, which is no valid index.
    EXPECT_EQ(map.lookup(S(L"zzz")), -1);
    struct Case {
        const char* what;
        std::shared_ptr<CFLocationConstraint> constraint;
        std::vector<std::pair<std::string, std::vector<int>>> rules; // class name and indexes
        int phase;
    };
    using std::make_shared;
    // Kept in a variable of its own, outside the table, because the test reads its vertexFixed
    // member after the translation.
    auto simple = make_shared<CFLocationSimplePolygon>(Names({L"A", L"B", L"C", L"D", L"E"}));
    // Rules know indexes only, so compound shapes are spelled out by points: circle c becomes 5, 6
    // and k becomes 4, 3, centre first, and segment AB becomes 0, 1. The line l goes in as the
    // single index 7 under another rule class. An empty list means that no rule is added, as for a
    // curve that is not a circle or a name without an index.
    const Case cases[] = {
        {"inside a circle",
         make_shared<CFLocationInsideCurve>(true, S(L"E"), S(L"c")),
         {{"InsideCircleLocationRule", {4, 5, 6}}},
         3},
        {"inside a curve other than a circle", make_shared<CFLocationInsideCurve>(true, S(L"E"), S(L"AB")), {}, 3},
        {"circleoverlaps",
         make_shared<CFLocationCircleIntersectsCircle>(S(L"c"), S(L"k")),
         {{"CircleCrossesCircleLocationRule", {5, 6, 4, 3}}},
         3},
        {"circleoutside",
         make_shared<CFLocationCircleOutsideCircle>(S(L"c"), S(L"k")),
         {{"CircleOutsideCircleLocationRule", {5, 6, 4, 3}}},
         3},
        {"circleinside",
         make_shared<CFLocationCircleInsideCircle>(S(L"k"), S(L"c")),
         {{"CircleInsideCircleLocationRule", {4, 3, 5, 6}}},
         3},
        {"clockwise",
         make_shared<CFLocationClockwise>(true, S(L"A"), S(L"B"), S(L"C")),
         {{"ClockwiseLocationRule", {0, 1, 2}}},
         3},
        {"between", make_shared<CFLocationBetweenPoints>(S(L"E"), S(L"A"), S(L"B")), {{"BetweenPoints", {4, 0, 1}}}, 3},
        {"insidetriangle",
         make_shared<CFLocationInsideTriangle>(S(L"E"), S(L"A"), S(L"B"), S(L"C")),
         {{"InsideTriangle", {4, 0, 1, 2}}},
         3},
        {"sameside of a line",
         make_shared<CFLocationSameSideOfLine>(true, S(L"D"), S(L"E"), S(L"l")),
         {{"SidednessPointsLine", {3, 4, 7}}},
         3},
        {"sameside of a segment",
         make_shared<CFLocationSameSideOfLine>(false, S(L"D"), S(L"E"), S(L"AB")),
         {{"SidednessPoints", {3, 4, 0, 1}}},
         3},
        // A vector's sides are those of the line through its start and its end.
        {"sameside of a vector",
         make_shared<CFLocationSameSideOfLine>(true, S(L"D"), S(L"E"), S(L"v")),
         {{"SidednessPoints", {3, 4, 0, 2}}},
         3},
        {"acute",
         make_shared<CFLocationObtuseAngle>(S(L"A"), S(L"B"), S(L"C"), false),
         {{"ObtuseAngleLocationRule", {0, 1, 2}}},
         3},
        {"obtuse",
         make_shared<CFLocationObtuseAngle>(S(L"B"), S(L"A"), S(L"C"), true),
         {{"ObtuseAngleLocationRule", {1, 0, 2}}},
         3},
        {"pentagon", simple, {{"SimplePolygonLocationRule", {0, 1, 2, 3, 4}}}, 1},
        {"convex",
         make_shared<CFLocationConvex>(Names({L"A", L"B", L"C", L"D"}), true),
         {{"ConvexPolygonLocationRule", {0, 1, 2, 3}}},
         1},
        {"a name without index", make_shared<CFLocationClockwise>(true, S(L"A"), S(L"B"), S(L"zzz")), {}, 3},
        {"a polygon vertex without index", make_shared<CFLocationConvex>(Names({L"A", L"zzz", L"C"}), true), {}, 1},
    };
    for (const Case& c : cases) {
        // The engine collects the rules of all cases, so those of this case start at the size
        // noted here.
        const std::size_t before = engine.Rules().size();
        c.constraint->addToLocationEngine(s.nbi, &engine, map, &model);
        // Fatal on a mismatch, because the loop below indexes the new rules by the expected count.
        ASSERT_EQ(engine.Rules().size() - before, c.rules.size()) << c.what;
        for (std::size_t k = 0; k < c.rules.size(); ++k) {
            const LocationRule& rule = *engine.Rules()[before + k];
            // The Itanium C++ ABI, used by GCC and Clang, names a class outside any namespace by
            // the length of its name followed by the name: BetweenPoints gives 13BetweenPoints.
            // Moving a rule class into a namespace would change this string.
            const std::string mangled = std::to_string(c.rules[k].first.size()) + c.rules[k].first;
            EXPECT_EQ(std::string(typeid(rule).name()), mangled) << c.what;
            EXPECT_EQ(rule.Indexes(), c.rules[k].second) << c.what;
            EXPECT_EQ(rule.GetPhase(), c.phase) << c.what;
            // A rule takes part from its own phase on and not in the one before: a polygon rule of
            // phase 1 is inactive in phase 0, the others are inactive in phase 2.
            EXPECT_TRUE(rule.Active(c.phase));
            EXPECT_FALSE(rule.Active(c.phase - 1));
        }
    }
    // The pentagon's test now skips pairs of sides whose four ends are all fixed.
    EXPECT_EQ(simple->vertexFixed, (std::vector<bool>{false, true, true, false, false}));
    // True because B and C were added as fixed.
    EXPECT_TRUE(engine.HaveFixedObjects());
}

} // namespace

namespace {

char const* const kPython = "/usr/bin/python3";

// 10^4 seeded random configurations, one location test each, judged by independent
// predicates (cross products, distances, segment crossings) in one python3 process;
// configurations within 1e-6 of a threshold are left out by the oracle.
TEST(LocationConstraintOracle, TestsAgreeWithIndependentPredicates) {
    // Skipped rather than failed on a machine without the interpreter.
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    const int kConfigurations = 10000;
    // A constant seed makes the configurations the same from run to run with the same standard
    // library, so a reported id can be looked up again.
    std::mt19937 random(89);
    // Coordinates are whole thousandths between -10 and 10.
    std::uniform_int_distribution<int> thousandths(-10000, 10000);
    std::uniform_real_distribution<double> turn(0.0, 2 * M_PI), offset(-5.0, 5.0);
    // One scene holds all the configurations, which is why every generated name takes its number
    // from the single counter below.
    Scene s;
    std::vector<std::unique_ptr<CFLocationConstraint>> constraints;
    std::ostringstream input;
    // 17 significant digits bring a double back exactly when it is read, so both programs judge
    // the same coordinates.
    input.precision(17);
    int serial = 0;
    // Draws a point, places it in the scene and appends its coordinates to the line for the
    // oracle, so the order of the calls is the order of the fields. Callers therefore draw points
    // in successive declarators and not inside an argument list, where the order of evaluation is
    // unspecified.
    auto point = [&](std::ostringstream& line) {
        const int x = thousandths(random), y = thousandths(random);
        const std::wstring name = L"p" + std::to_wstring(serial++);
        s.Point(name.c_str(), x / 1000.0, y / 1000.0);
        line << " " << x / 1000.0 << " " << y / 1000.0;
        return CEString(name.c_str());
    };
    // Writes four numbers, the centre and then a point on the rim; the oracle gets no radius.
    auto circle = [&](std::ostringstream& line) {
        const CEString c = point(line), q = point(line);
        const std::wstring name = L"c" + std::to_wstring(serial++);
        s.nbi.SetName(s.nbi.AddCircle(c, q), CEString(name.c_str()));
        return CEString(name.c_str());
    };
    for (int k = 0; k < kConfigurations; ++k) {
        // The kinds take turns, so each of the 16 gets 10000 / 16 = 625 configurations. The number
        // is written on the line, as it tells the oracle which test to apply and how many
        // coordinates follow.
        const int kind = k % 16;
        std::ostringstream line;
        line.precision(17);
        line << k << " " << kind;
        std::unique_ptr<CFLocationConstraint> c;
        if (kind <= 1) {
            // The normal (cos t, sin t) has length 1, so the value of the line at a point is its
            // signed distance.
            const double t = turn(random), a = std::cos(t), b = std::sin(t), off = offset(random);
            const std::wstring name = L"l" + std::to_wstring(serial++);
            s.Line(name.c_str(), a, b, off);
            line << " " << a << " " << b << " " << off;
            const CEString p1 = point(line), p2 = point(line);
            c = std::make_unique<CFLocationSameSideOfLine>(kind == 0, p1, p2, CEString(name.c_str()));
        } else if (kind <= 3) {
            const CEString a = point(line), b = point(line), d = point(line);
            c = std::make_unique<CFLocationClockwise>(kind == 2, a, b, d);
        } else if (kind <= 5) {
            // The tested point comes first, then the centre and the rim point. The circle is built
            // here because the lambda would draw its points without the tested one in front.
            const CEString p = point(line), centre = point(line), q = point(line);
            const std::wstring name = L"c" + std::to_wstring(serial++);
            s.nbi.SetName(s.nbi.AddCircle(centre, q), CEString(name.c_str()));
            c = std::make_unique<CFLocationInsideCurve>(kind == 4, p, CEString(name.c_str()));
        } else if (kind == 6) {
            const CEString p = point(line), a = point(line), b = point(line), d = point(line);
            c = std::make_unique<CFLocationInsideTriangle>(p, a, b, d);
        } else if (kind == 7) {
            const CEString p = point(line), a = point(line), b = point(line);
            c = std::make_unique<CFLocationBetweenPoints>(p, a, b);
        } else if (kind <= 9) {
            const CEString a = point(line), b = point(line), d = point(line);
            c = std::make_unique<CFLocationObtuseAngle>(a, b, d, kind == 9);
        } else if (kind <= 11) {
            std::vector<CEString> v;
            for (int i = 0; i < 4; ++i) v.push_back(point(line));
            c = std::make_unique<CFLocationConvex>(v, kind == 10);
        } else if (kind <= 14) {
            const CEString c1 = circle(line), c2 = circle(line);
            // Kinds 12, 13 and 14 arrive here and exactly one of these conditions matches, so c is
            // set.
            if (kind == 12) c = std::make_unique<CFLocationCircleInsideCircle>(c1, c2);
            if (kind == 13) c = std::make_unique<CFLocationCircleOutsideCircle>(c1, c2);
            if (kind == 14) c = std::make_unique<CFLocationCircleIntersectsCircle>(c1, c2);
        } else {
            std::vector<CEString> v;
            for (int i = 0; i < 5; ++i) v.push_back(point(line));
            c = std::make_unique<CFLocationSimplePolygon>(v);
        }
        // One constraint is stored per turn, so its position equals the id k written at the start
        // of the line.
        constraints.push_back(std::move(c));
        input << line.str() << "\n";
    }
    // All lines go to one process on standard input, which spares starting an interpreter for each
    // configuration.
    ProcessResult result = RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/location_oracle.py"},
                                      input.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string answer;
    int id = -1, judged = 0, disagreements = 0;
    while (lines >> id >> answer) {
        // The id comes from another program and is used as an index below, so it is checked first
        // and an id out of range ends the test.
        ASSERT_GE(id, 0);
        ASSERT_LT(id, kConfigurations);
        if (answer == "skip") continue;
        ++judged;
        const bool satisfied = constraints[id]->isSatisfied(s.nbi);
        // Each disagreement is counted, but only the first ten are printed, to keep a systematic
        // error readable. Since the count rises only when the verdicts differ, the order of the
        // two conditions matters.
        if (satisfied != (answer == "1") && ++disagreements <= 10)
            ADD_FAILURE() << "configuration " << id << " kind " << id % 16 << ": ours " << satisfied;
    }
    EXPECT_EQ(disagreements, 0);
    // Without this bound an oracle that printed nothing, or skipped everything, would pass with
    // zero disagreements.
    EXPECT_GT(judged, kConfigurations * 9 / 10); // the oracle judged nearly every configuration
}

} // namespace
