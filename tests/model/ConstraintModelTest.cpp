// The constraint commands of the model: name resolution, kind checks and
// their diagnostics, repeated incidences, the stored fields, the equivalent
// equations, and insertion into the engine with its overconstraints.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "algebra/RValueBases.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "numeric/random_number_generator.h"

namespace {

// S makes the model's string type out of a wide literal, and W goes back by viewing a CEString as
// the std::wstring it converts to. W returns a copy, so its result can be joined with other texts
// without tying them to the CEString it came from.
CEString S(const wchar_t* text) { return CEString(text); }
std::wstring W(const CEString& text) { return static_cast<const std::wstring&>(text); }

// A named curve of a given kind, standing in for the function graphs and
// other curves made elsewhere.
class FixtureCurve : public CFConstruction {
public:
    FixtureCurve(const CEString& name, geometry_type kind) : CFConstruction(name), m_kind(kind) {}
    // Answers for its own name alone. Zero means that this construction makes nothing of that
    // name, the same value the tests below expect from the model for a name that has no object.
    geometry_type GeneratesType(const CEString& name) override { return name == NameField() ? m_kind : 0; }
    geometry_type m_kind;
};

// A model reading lines, with an engine behind it for parsing and insertion.
struct Program {
    // Declared before nbi on purpose: members are initialised in the order of their declaration,
    // and the interface is built from engine.get(), so swapping the two would hand it a pointer
    // not yet set.
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;

    Program() { model.SetNameBasedInterface(nbi.get()); }
    // The body frees the interface and the engine while model, being a member, is still alive. The
    // model is therefore detached first, so that it is not left with a pointer to a freed
    // interface, and the interface goes before the engine it points into.
    ~Program() {
        model.SetNameBasedInterface(nullptr);
        nbi.reset();
        engine.reset();
    }
    // One input line: the calls, then the end of the line.
    void Line(const wchar_t* text, const std::function<void(CFModel&)>& calls, const wchar_t* name = L"") {
        // The calls do the work and the text is not parsed here; it is handed to the model as the
        // wording of the command, which a diagnostic can quote later. The calls must run before
        // UpdateNewConstructions, which closes the line for what they added. Several calls made in
        // one lambda share one line number.
        calls(model);
        model.UpdateNewConstructions(++line, S(text), S(name));
    }
    void Points(std::initializer_list<const wchar_t*> names) {
        // Each name takes a line of its own, so Points({A, B, C}) advances the counter by three.
        // Tests that check the line of a diagnostic count on this.
        for (const wchar_t* n : names) Line(L"point", [&](CFModel& m) { m.AddPoint(S(n)); });
    }
    void Curve(const wchar_t* name, geometry_type kind) {
        // The curve is allocated here and handed to the model; the fixture keeps no pointer to it
        // and does not delete it.
        Line(L"curve", [&](CFModel& m) { m.AddConstruction(new FixtureCurve(S(name), kind)); });
    }
    // The messages of the diagnostics raised so far, in order.
    std::vector<std::wstring> Messages() const {
        std::vector<std::wstring> out;
        // Diagnostics accumulate over the whole life of the Program, so the result covers every
        // line read so far and not just the last one.
        for (const auto& e : model.GetErrors()) out.push_back(e->error->Message());
        return out;
    }
    // The constraints in command order, each as its class and stored names.
    std::vector<std::wstring> Constraints() {
        // Flattens each constraint to one string so that a test can compare class, operand order
        // and sequence in a single expectation. The names are read from the stored fields, so any
        // reordering or normalising done by the Add call shows up here.
        std::vector<std::wstring> out;
        for (CFConstruction* e : model.GetConstructions()) {
            if (!e->isConstraint()) continue;
            std::wstring text;
            // The casts are independent tests, not an else chain, and each match overwrites the
            // text. A new constraint class needs its own branch here before a test can see its
            // operands.
            if (auto* c = dynamic_cast<CFConstrainIncident*>(e))
                text = std::wstring(L"incident ") + W(c->m_first) + L" " + W(c->m_second);
            if (auto* c = dynamic_cast<CFConstrainTangent*>(e))
                text = std::wstring(L"tangent ") + W(c->m_first) + L" " + W(c->m_second);
            if (auto* c = dynamic_cast<CFConstrainCurveTangent*>(e))
                text = std::wstring(L"curvetangent ") + W(c->m_curve) + L" " + W(c->m_point) + L" " + W(c->m_line);
            if (auto* c = dynamic_cast<CFConstrainCongruent*>(e))
                text = std::wstring(L"congruent ") + W(c->m_first) + L" " + W(c->m_second);
            if (auto* c = dynamic_cast<CFConstrainDistance*>(e))
                text = std::wstring(L"distance ") + W(c->m_first) + L" " + W(c->m_second) + L" " + W(c->m_value);
            if (auto* c = dynamic_cast<CFConstrainEquation*>(e))
                text = std::wstring(L"equation ") + W(c->m_object) + L" " + W(c->m_equation);
            // A constraint of a class without a branch, such as an angle, still takes an entry.
            // That keeps the count right and lets a test for an empty list notice it.
            if (text.empty()) text = L"other";
            out.push_back(text);
        }
        return out;
    }
};

// The kinds accepted as the object of an incidence, in the order the diagnostic prints them. Tests
// compare the whole message, so the order, the commas and the closing full stop all matter.
const wchar_t* const kTwelveKinds =
    L"Line, Vector, Segment, Circle, Central Conic, Parabola, Locus, Polar Function, "
    L"Parametric Curve, Function, Envelope, Circle Envelope.";

} // namespace

// The first half feeds in repeats and facts that already hold, and expects one stored constraint
// and no message. The second half gives operands of the wrong kind, then names that do not exist
// yet.
TEST(ConstraintModel, IncidencesAreAddedOnceAndCheckedByKind) {
    Program p;
    p.Points({L"A", L"B", L"P"});
    p.Line(L"segment", [](CFModel& m) { m.AddSegment(S(L"A"), S(L"B")); });
    // P is a defining point of the circle, which is why the later incidence of P with c is dropped
    // as already true.
    p.Line(L"circle", [](CFModel& m) { m.AddCircle(S(L"c"), S(L"A"), S(L"P")); });
    p.Line(L"incident P AB", [](CFModel& m) { m.AddIncident(S(L"P"), S(L"AB")); });
    // BA names the same segment as AB, and the next command swaps the operands. Both must be
    // recognised as the incidence already stored, whichever way it is written.
    p.Line(L"incident P BA", [](CFModel& m) { m.AddIncident(S(L"P"), S(L"BA")); });
    p.Line(L"incident AB P", [](CFModel& m) { m.AddIncident(S(L"AB"), S(L"P")); });
    // End points and defining points already lie on their objects.
    p.Line(L"incident A AB", [](CFModel& m) { m.AddIncident(S(L"A"), S(L"AB")); });
    p.Line(L"incident AB B", [](CFModel& m) { m.AddIncident(S(L"AB"), S(L"B")); });
    p.Line(L"incident P c", [](CFModel& m) { m.AddIncident(S(L"P"), S(L"c")); });
    // Six incidence commands leave one constraint: two repeat the first and three state what the
    // segment or circle already implies. Dropping them is silent, so the message list is checked
    // as well.
    EXPECT_EQ(p.Constraints(), (std::vector<std::wstring>{L"incident P AB"}));
    EXPECT_TRUE(p.Messages().empty());

    // With two points neither operand can carry the other, and the diagnostic blames the second,
    // B. In the next command Q is unknown, and a single letter is reported as missing rather than
    // made into an object.
    p.Line(L"incident A B", [](CFModel& m) { m.AddIncident(S(L"A"), S(L"B")); });
    p.Line(L"incident P Q", [](CFModel& m) { m.AddIncident(S(L"P"), S(L"Q")); });
    // A two-point name makes its points and segment.
    p.Line(L"incident P XY", [](CFModel& m) { m.AddIncident(S(L"P"), S(L"YX")); });
    // Two messages for three commands: the one with the two-point name succeeds without a word.
    EXPECT_EQ(p.Messages(), (std::vector<std::wstring>{std::wstring(L"B is a Point. Valid types: ") + kTwelveKinds,
                                                       L"Q does not exist."}));
    // The command was given YX, yet the stored operand is XY: the name of the segment is put in
    // order before it is kept. Comparing stored names is therefore enough to find repeats.
    EXPECT_EQ(p.Constraints(), (std::vector<std::wstring>{L"incident P AB", L"incident P XY"}));
    EXPECT_EQ(p.model.GeneratesType(S(L"X")), kPointGeometryType);
    EXPECT_EQ(p.model.GeneratesType(S(L"XY")), kSegmentGeometryType);
}

// Four commands are given and one constraint survives. It checks the order in which the operands
// are stored, and which operand is blamed when the kinds do not fit.
TEST(ConstraintModel, TangenciesPutTheConicSecondAndRefuseCurvesTouchingConics) {
    Program p;
    p.Points({L"A", L"B", L"F", L"G", L"H", L"P"});
    p.Line(L"circle", [](CFModel& m) { m.AddCircle(S(L"C"), S(L"A"), S(L"B")); });
    p.Line(L"ellipse", [](CFModel& m) { m.AddCentralConic(S(L"E"), S(L"F"), S(L"G"), S(L"H"), conic_type{}); });
    // Given conic first and line second, but stored as AB E. Code that reads the constraint can
    // then take the first operand as the line.
    p.Line(L"tangent E AB", [](CFModel& m) { m.AddTangent(S(L"E"), S(L"AB")); });
    // A circle against an ellipse, tried in both orders. Each attempt is refused with the same
    // message about C, so the blame does not depend on which operand came first.
    p.Line(L"tangent C E", [](CFModel& m) { m.AddTangent(S(L"C"), S(L"E")); });
    p.Line(L"tangent E C", [](CFModel& m) { m.AddTangent(S(L"E"), S(L"C")); });
    // A point can be neither side of a tangency. The message therefore lists all six kinds that
    // could take part, lines and conics together, instead of the three line kinds asked for when
    // the other operand is a conic.
    p.Line(L"tangent C P", [](CFModel& m) { m.AddTangent(S(L"C"), S(L"P")); });
    EXPECT_EQ(p.Constraints(), (std::vector<std::wstring>{L"tangent AB E"}));
    EXPECT_EQ(p.Messages(), (std::vector<std::wstring>{
                                L"C is a Circle. Valid types: Line, Vector, Segment.",
                                L"C is a Circle. Valid types: Line, Vector, Segment.",
                                L"P is a Point. Valid types: Line, Vector, Segment, Circle, Central Conic, Parabola.",
                            }));
}

// Checks which constraints one curve tangent command expands to, and in which order, for a
// function graph and for a circle. It then checks that a refused command leaves nothing behind.
TEST(ConstraintModel, CurveTangentsAddTheirIncidencesFirst) {
    Program p;
    p.Points({L"A", L"B"});
    p.Curve(L"f", kFunctionGeometryType);
    p.Line(L"segment", [](CFModel& m) { m.AddSegment(S(L"A"), S(L"B")); });
    p.Line(L"circle", [](CFModel& m) { m.AddCircle(S(L"c"), S(L"A"), S(L"B")); });
    // The command text puts the line before the point, while AddCurveTangent takes curve, point,
    // line. P has not been declared; the command makes it. BA is stored as AB.
    p.Line(L"curvetangent f BA P", [](CFModel& m) { m.AddCurveTangent(S(L"f"), S(L"P"), S(L"BA")); });
    // Neither Q nor the segment LM exists yet, so this one command makes them and then adds three
    // constraints: both incidences of Q and the tangency of LM with c.
    p.Line(L"curvetangent c L Q", [](CFModel& m) { m.AddCurveTangent(S(L"c"), S(L"Q"), S(L"LM")); });
    // A function graph takes its tangent at the point: a line through the point merely tangent
    // to the graph somewhere was solved wrong without a word. A circle is touched by the line
    // through the point on it, which the engine holds as a tangency.
    EXPECT_EQ(p.Constraints(), (std::vector<std::wstring>{L"incident P f", L"curvetangent f P AB", L"incident Q c",
                                                          L"incident Q LM", L"tangent LM c"}));
    // A locus is refused; a wrong line adds nothing, not even the incidence.
    p.Curve(L"k", kLocusGeometryType);
    // R is a new name in both refused commands, so an incidence added before the kinds were
    // checked would show as an extra constraint.
    p.Line(L"curvetangent k AB R", [](CFModel& m) { m.AddCurveTangent(S(L"k"), S(L"R"), S(L"AB")); });
    p.Line(L"curvetangent f c R", [](CFModel& m) { m.AddCurveTangent(S(L"f"), S(L"R"), S(L"c")); });
    // Still the two constraints from f and the three from c. Of the two new messages the wording
    // of the second alone is pinned.
    EXPECT_EQ(p.Constraints().size(), 5u);
    ASSERT_EQ(p.Messages().size(), 2u);
    EXPECT_EQ(p.Messages()[1], L"c is a Circle. Valid types: Line, Vector, Segment.");
}

// Each row is one faulty command run against the same small figure: points A and B, a function f
// and a circle c. The command must raise a diagnostic and store no constraint.
TEST(ConstraintModel, ReadingDiagnosticsNameTheFaultAndKeepNoConstraint) {
    struct Case {
        const wchar_t* command;
        std::function<void(CFModel&)> call;
        // A null pointer marks the rows whose values or equations do not parse, such as 1+ or a
        // lone bracket. For those some diagnostic is required, but its wording is not compared.
        const wchar_t* message; // the first diagnostic of the line
    } const cases[] = {
        {L"congruent AB C", [](CFModel& m) { m.AddCongruentConstraint(S(L"AB"), S(L"C")); },
         L"C is not a valid Segment identifier."},
        {L"distance A f 3", [](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"f"), S(L"3"), S(L"")); },
         L"f is a Function. Valid types: Point, Line, Vector, Segment, Circle."},
        {L"distance A 5", [](CFModel& m) { m.AddDistanceConstraintSegment(S(L"A"), S(L"5"), S(L"")); },
         L"A is not a valid Segment identifier."},
        {L"distance A B 1+", [](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"B"), S(L"1+"), S(L"")); }, nullptr},
        {L"angle A B A 30",
         [](CFModel& m) { m.AddAngleConstraint(S(L"A"), S(L"B"), S(L"A"), S(L"30"), S(L""), S(L"")); },
         L"A appears twice in angle name."},
        {L"angle A c 30",
         [](CFModel& m) { m.AddAngleBetweenLinesConstraint(S(L"A"), S(L"c"), S(L"30"), S(L""), S(L"")); },
         L"A is a Point. Valid types: Line, Vector, Segment."},
        {L"radius A 2", [](CFModel& m) { m.AddRadiusConstraint(S(L"A"), S(L"2"), S(L"")); },
         L"A is not a valid Circle identifier."},
        {L"radius Z 2", [](CFModel& m) { m.AddRadiusConstraint(S(L"Z"), S(L"2"), S(L"")); }, L"Z does not exist."},
        {L"parametric A B 0.5", [](CFModel& m) { m.AddParametricConstraint(S(L"A"), S(L"B"), S(L"0.5"), S(L"")); },
         L"B is a Point. Valid types: Line, Vector, Segment, Circle, Central Conic, Parabola, Locus, Polar Function, "
         L"Parametric Curve, Function, Envelope, Circle Envelope."},
        {L"direction c 1", [](CFModel& m) { m.AddDirectionConstraint(S(L"c"), S(L"1"), S(L"")); },
         L"c is a Circle. Valid types: Line, Vector, Segment."},
        {L"slope A 1", [](CFModel& m) { m.AddSlopeConstraint(S(L"A"), S(L"1"), S(L"")); },
         L"A is a Point. Valid types: Line, Vector, Segment."},
        {L"perpendicular AB c", [](CFModel& m) { m.AddPerpendicularConstraint(S(L"AB"), S(L"c")); },
         L"c is a Circle. Valid types: Line, Vector, Segment."},
        {L"parallel c AB", [](CFModel& m) { m.AddParallelConstraint(S(L"c"), S(L"AB")); },
         L"c is a Circle. Valid types: Line, Vector, Segment."},
        {L"equation A X=1", [](CFModel& m) { m.AddEquationConstraint(S(L"A"), S(L"X=1")); }, nullptr},
        {L"coordinates A 1 (", [](CFModel& m) { m.AddCoordinatesConstraint(S(L"A"), S(L"1"), S(L"("), S(L"")); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new Program for every row, because diagnostics accumulate: Messages()[0] is the row's
        // own first message only if nothing was reported before it.
        Program p;
        p.Points({L"A", L"B"});
        p.Curve(L"f", kFunctionGeometryType);
        p.Line(L"circle", [](CFModel& m) { m.AddCircle(S(L"c"), S(L"A"), S(L"B")); });
        p.Line(c.command, c.call);
        // Stops the test here when nothing was reported, since the next check indexes the first
        // element.
        ASSERT_FALSE(p.Messages().empty());
        if (c.message) {
            EXPECT_EQ(p.Messages()[0], c.message);
        }
        // Checked for the null rows too: a command whose value fails to parse must not leave a
        // half-built constraint behind.
        EXPECT_TRUE(p.Constraints().empty());
    }
    // The segment made before the first diagnostic of a line stays.
    Program p;
    // BA is resolved, and its segment made, before C is looked at and refused. The refusal does
    // not undo the segment, which is found under its ordered name AB.
    p.Line(L"congruent AB C", [](CFModel& m) { m.AddCongruentConstraint(S(L"BA"), S(L"C")); });
    EXPECT_EQ(p.model.GeneratesType(S(L"AB")), kSegmentGeometryType);
    // A point where an object is needed draws both lists from coefficients.
    p.Points({L"P"});
    p.Line(L"coefficients P 1 2 3", [](CFModel& m) {
        // CoefficientsEquation turns the three texts into (1)*X+(2)*Y+(3)=0. The equation itself
        // is sound; what draws the diagnostics is P, tried first as a line and then as a curve.
        m.AddCoefficientsConstraint(S(L"P"), CFModel::CoefficientsEquation(S(L"1"), S(L"2"), S(L"3")));
    });
    // The first entry comes from the congruent command above, since this Program has been reading
    // lines all along; the coefficients command contributes the other two.
    EXPECT_EQ(p.Messages(), (std::vector<std::wstring>{L"C is not a valid Segment identifier.",
                                                       L"P is a Point. Valid types: Line, Vector, Segment.",
                                                       std::wstring(L"P is a Point. Valid types: ") + kTwelveKinds}));
}

// A distance given for AB is stored between the points A and B, exactly as if they had been named
// separately.
TEST(ConstraintModel, DistanceOfATwoPointNameJoinsThePointsWithoutASegment) {
    Program p;
    p.Points({L"A", L"B"});
    p.Line(L"distance AB 5", [](CFModel& m) { m.AddDistanceConstraintSegment(S(L"AB"), S(L"5"), S(L"")); });
    EXPECT_EQ(p.Constraints(), (std::vector<std::wstring>{L"distance A B 5"}));
    // Zero means that no object has this name. The segment must not appear as a side effect,
    // because the user asked for a length and not for a drawn side.
    EXPECT_EQ(p.model.GeneratesType(S(L"AB")), 0);
}

// The text is read as a leading integer: blanks and a sign are accepted and whatever follows the
// digits is ignored, so 2abc gives 2. A result outside 0 to 3, a number too large to hold, or no
// number at all gives -1, meaning that no quadrant was asked for.
TEST(ConstraintModel, QuadrantTextsReadAsTheStandardConversion) {
    struct Case {
        const wchar_t* text;
        std::int32_t quadrant;
    } const cases[] = {
        {L"", -1},   {L"0", 0},  {L"2", 2},  {L"3", 3},    {L"7", -1},           {L"x", -1},
        {L"-1", -1}, {L" 1", 1}, {L"+2", 2}, {L"2abc", 2}, {L"99999999999", -1}, {L"-99999999999", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CFModel::ParseQuadrant(S(c.text)), c.quadrant) << c.quadrant;

    Program p;
    // Three constraints in one line. The points and the segments AB and BC need no declaration,
    // since the names alone make them.
    p.Line(L"angle A B C 30", [](CFModel& m) {
        m.AddAngleConstraint(S(L"A"), S(L"B"), S(L"C"), S(L"30"), S(L"2"), S(L""));
        m.AddAngleBetweenLinesConstraint(S(L"AB"), S(L"BC"), S(L"30"), S(L"x"), S(L""));
        m.AddAngleBetweenLinesConstraint(S(L"AB"), S(L"BC"), S(L"30"), S(L"1"), S(L""));
    });
    std::vector<CFConstruction*> angles;
    for (CFConstruction* e : p.model.GetConstructions())
        if (e->isConstraint()) angles.push_back(e);
    // Guards the indexing below, which relies on the constraints standing in the order of the
    // calls.
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_EQ(dynamic_cast<CFConstrainAngle*>(angles[0])->m_quadrant, 2);
    auto* chosen = dynamic_cast<CFConstrainAngleBetweenLines*>(angles[1]);
    auto* given = dynamic_cast<CFConstrainAngleBetweenLines*>(angles[2]);
    // The constraint between lines keeps two values: what was requested, and the quadrant in
    // force. The text x requests nothing and stays -1, while the quadrant in force is set to 0. A
    // request of 1 shows in both fields.
    EXPECT_EQ(chosen->m_requested_quadrant, -1);
    EXPECT_EQ(chosen->m_quadrant, 0);
    EXPECT_EQ(given->m_requested_quadrant, 1);
    EXPECT_EQ(given->m_quadrant, 1);
}

// Coordinates do two things to a point. They mark it as fixed whatever the values are, and when
// both values are plain numbers they also place its sketch position there.
TEST(ConstraintModel, CoordinatesFixThePointAndPlainNumbersItsSketch) {
    Program p;
    p.Line(L"coordinates P 1 2", [](CFModel& m) { m.AddCoordinatesConstraint(S(L"P"), S(L"1"), S(L"2"), S(L"")); });
    // Here t is a parameter and not a number, so Q has no position that could be read off the
    // command.
    p.Line(L"coordinates Q t 2", [](CFModel& m) { m.AddCoordinatesConstraint(S(L"Q"), S(L"t"), S(L"2"), S(L"")); });
    auto* pp = dynamic_cast<CFConstructPoint*>(p.model.ConstructionFor(S(L"P")));
    auto* qp = dynamic_cast<CFConstructPoint*>(p.model.ConstructionFor(S(L"Q")));
    ASSERT_TRUE(pp && qp);
    EXPECT_TRUE(pp->m_coordinates_fixed);
    EXPECT_TRUE(qp->m_coordinates_fixed);
    EXPECT_EQ(pp->m_sketch_x, 1.0);
    EXPECT_EQ(pp->m_sketch_y, 2.0);
    // The second value is the plain number 2, yet the sketch is left alone: one symbolic value is
    // enough to stop both from being copied, so the sketch never mixes a given coordinate with an
    // arbitrary one.
    EXPECT_NE(qp->m_sketch_y, 2.0);

    struct Case {
        const wchar_t *a, *b, *c, *equation;
    } const cases[] = {
        {L"0", L"1", L"0", L"(1)*Y=0"},
        {L"1", L"2", L"3", L"(1)*X+(2)*Y+(3)=0"},
        {L"k", L"0", L"-2", L"(k)*X+(-2)=0"},
        {L"0", L"0", L"0", L"=0"},
    };
    // A coefficient whose text is 0 loses its term, and the others are put in brackets so that a
    // sign or a longer expression stays in one piece: k, 0, -2 becomes (k)*X+(-2)=0. With three
    // zeros the left side is empty and =0 remains.
    for (const Case& c : cases)
        EXPECT_EQ(CFModel::CoefficientsEquation(S(c.a), S(c.b), S(c.c)), S(c.equation)) << c.equation;
}

// The constraints are built directly, without a model or an engine, so the equations can depend on
// nothing but the texts given to the constructors.
TEST(ConstraintModel, EquivalentEquationsJoinTheStoredTexts) {
    CFConstrainAngle angle(S(L"A"), S(L"B"), S(L"C"), S(L"30"), -1);
    CFConstrainAngleBetweenLines between(S(L"AB"), S(L"CD"), S(L"pi/3"), -1);
    CFConstrainCoordinates coordinates(S(L"P"), S(L"1"), S(L"2"));
    CFConstrainDirection direction(S(L"L"), S(L"45"));
    CFConstrainDistance distance(S(L"A"), S(L"B"), S(L"3"));
    CFConstrainIncident incident(S(L"P"), S(L"c"));
    CFConstrainPerpendicular perpendicular(S(L"AB"), S(L"CD"));
    CFConstrainRadius radius(S(L"c"), S(L"r+1"));
    CFConstrainSlope slope(S(L"L"), S(L"2"));
    CFConstrainTangent tangent(S(L"L"), S(L"c"));
    CFConstrainParallel parallel(S(L"AB"), S(L"CD"));
    CFConstrainCongruent congruent(S(L"AB"), S(L"CD"));
    CFConstrainMidpoint midpoint(S(L"A"), S(L"B"), S(L"M"));
    CFConstrainCurveTangent curve_tangent(S(L"c"), S(L"P"), S(L"L"));
    CFConstrainEquation equation(S(L"L"), S(L"X=1"));
    CFConstrainParametric parametric(S(L"P"), S(L"c"), S(L"t"));
    // The value stands on the left and the measured quantity on the right, a layout that later
    // tests rely on when they take the equation apart. Conditions without a value use zero: a
    // perpendicularity becomes 0=cos(angle(AB,CD)), which holds at a right angle whether angles
    // are in degrees or radians. The text None marks a constraint that offers no equation.
    struct Case {
        CFConstruction* element;
        const wchar_t* equation;
    } const cases[] = {
        {&angle, L"30=angle(A,B,C)"},
        {&between, L"pi/3=angle(AB,CD)"},
        {&coordinates, L"(1,2)=coordinates(P)"},
        {&direction, L"45=direction(L)"},
        {&distance, L"3=distance(A,B)"},
        {&incident, L"0=distance(P,c)"},
        {&perpendicular, L"0=cos(angle(AB,CD))"},
        {&radius, L"r+1=radius(c)"},
        {&slope, L"2=slope(L)"},
        {&tangent, L"0=distance(L,c)"},
        {&parallel, L"None"},
        {&congruent, L"None"},
        {&midpoint, L"None"},
        {&curve_tangent, L"None"},
        {&equation, L"None"},
        {&parametric, L"None"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.element->EquivalentEquation(), S(c.equation)) << c.equation;
    // Phases: incidences, radii, coordinates and equations come before the rest.
    EXPECT_EQ(incident.Phase(), 2);
    EXPECT_EQ(radius.Phase(), 2);
    EXPECT_EQ(coordinates.Phase(), 2);
    EXPECT_EQ(equation.Phase(), 2);
    EXPECT_EQ(distance.Phase(), 3);
    EXPECT_EQ(tangent.Phase(), 3);
    // The objects whose disabling disables the constraint.
    EXPECT_EQ(parallel.ReferencedObjects(), (std::vector<CEString>{S(L"AB"), S(L"CD")}));
    // A radius refers to its circle, as a parallel refers to both its lines. An incidence reports
    // nothing, so disabling its objects is not passed on to it through this list.
    EXPECT_EQ(radius.ReferencedObjects(), (std::vector<CEString>{S(L"c")}));
    EXPECT_TRUE(incident.ReferencedObjects().empty());
    CEString a, b;
    // The two names come back through the reference arguments. Joining them to ABCD checks both
    // values and their order at once.
    EXPECT_TRUE(parallel.DefinesParallel(a, b));
    EXPECT_EQ(a + b, S(L"ABCD"));
    EXPECT_FALSE(distance.DefinesParallel(a, b));
    // Zero is the class before any has been assigned; SetParallelClass replaces it.
    EXPECT_EQ(parallel.m_parallel_class, 0);
    parallel.SetParallelClass(3);
    EXPECT_EQ(parallel.m_parallel_class, 3);
}

namespace {

// The lookup result is dereferenced at once, so the name must already be in the engine: call this
// after CreateNameBasedModel, and after solving if the solved position is wanted.
s_point Where(Program& p, const wchar_t* name) { return p.engine->LookupObject(S(name))->as_point(); }

// The coordinates are subtracted in the engine's own number type and converted to double
// afterwards.
double Distance(const s_point& a, const s_point& b) {
    const double dx = (a.x - b.x).AsDouble(), dy = (a.y - b.y).AsDouble();
    return std::sqrt(dx * dx + dy * dy);
}

// The angle at the vertex b between the rays to a and to c, in degrees.
double VertexAngle(const s_point& a, const s_point& b, const s_point& c) {
    const double ux = (a.x - b.x).AsDouble(), uy = (a.y - b.y).AsDouble();
    const double vx = (c.x - b.x).AsDouble(), vy = (c.y - b.y).AsDouble();
    // The absolute cross product over the dot product gives an unsigned angle from 0 to 180
    // degrees, regardless of orientation. With rays (5,0) and (0,4) the cross product is 20 and
    // the dot product 0, giving 90. Unlike an arc cosine, this stays accurate near 0 and 180, and
    // the rays need not be normalised.
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / M_PI;
}

// The right triangle ABC with legs 5 and 4, given by two distances and an angle.
void RightTriangle(Program& p) {
    p.Points({L"A", L"B", L"C"});
    p.Line(L"distance A B 5", [](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"B"), S(L"5"), S(L"")); });
    p.Line(L"distance B C 4", [](CFModel& m) { m.AddDistanceConstraint(S(L"B"), S(L"C"), S(L"4"), S(L"")); });
    p.Line(L"angle A B C 90",
           [](CFModel& m) { m.AddAngleConstraint(S(L"A"), S(L"B"), S(L"C"), S(L"90"), S(L""), S(L"")); });
    // Makes the 90 above count as degrees. It has to be set before CreateNameBasedModel inserts
    // the constraints, which is why callers run this function first and insert later.
    p.model.m_degrees = true;
}

} // namespace

// Runs the whole path: commands are read into the model, inserted into the engine, solved, and the
// solved coordinates are measured against the values asked for.
TEST(ConstraintModelInsertion, SolvedFigureMeetsItsConstraints) {
    Program p;
    RightTriangle(p);
    // The name is passed separately as the last argument of Line. The name=fix inside the command
    // text is wording and is not parsed here.
    p.Line(
        L"coordinates B 1 2 name=fix",
        [](CFModel& m) { m.AddCoordinatesConstraint(S(L"B"), S(L"1"), S(L"2"), S(L"")); }, L"fix");
    p.model.CreateNameBasedModel(*p.nbi);
    EXPECT_TRUE(p.Messages().empty());
    // Zero is the result for a solved figure. The positions read next would mean nothing
    // otherwise, so a failure stops the test.
    ASSERT_EQ(p.engine->ResolveConstraints(false), 0);
    const s_point a = Where(p, L"A"), b = Where(p, L"B"), c = Where(p, L"C");
    EXPECT_NEAR(Distance(a, b), 5.0, 1e-9);
    EXPECT_NEAR(Distance(b, c), 4.0, 1e-9);
    EXPECT_NEAR(VertexAngle(a, b, c), 90.0, 1e-9);
    EXPECT_NEAR(b.x.AsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(b.y.AsDouble(), 2.0, 1e-9);
    // The user's name reached the engine object; the others keep the engine's names.
    SCGObject fixed = p.engine->LookupObject(S(L"fix"));
    // The object must be there under the user's name, which shows that insertion passed the name
    // on instead of letting the engine choose one.
    ASSERT_TRUE(fixed);
    for (CFConstruction* e : p.model.GetConstructions())
        if (e->isConstraint()) {
            // After insertion NameField holds the name by which the engine knows the constraint,
            // so each can be looked up directly. Later tests use this to get from a model
            // constraint to its engine object.
            EXPECT_TRUE(p.engine->LookupObject(e->NameField())) << toUTF8(e->NameField());
        }
}

TEST(ConstraintModelInsertion, ARefusedConstraintIsReportedWithItsEquation) {
    Program p;
    RightTriangle(p);
    p.Line(L"distance A B 3", [](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"B"), S(L"3"), S(L"")); });
    p.Line(L"parallel AB BC", [](CFModel& m) { m.AddParallelConstraint(S(L"AB"), S(L"BC")); });
    p.model.CreateNameBasedModel(*p.nbi);
    const auto& errors = p.model.GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    // The JSON carries the equation of the refused constraint, built by EquivalentEquation from
    // its stored texts, so the reader learns which quantity could not be set.
    const CEString json = errors[0]->toJSON();
    EXPECT_NE(json.find(L"\"overconstraint_error\""), std::wstring::npos) << toUTF8(json);
    EXPECT_NE(json.find(L"\"equation\": \"3=distance(A,B)\""), std::wstring::npos) << toUTF8(json);
    EXPECT_EQ(errors[0]->line, 7);
    // A parallel has the equivalent equation None, so this second error is checked by its type
    // code and not by an equation.
    EXPECT_EQ(errors[1]->error->typeCode, kConstraintError);
    // The refused elements are disabled; the rest of the figure still solves.
    std::vector<bool> disabled;
    for (CFConstruction* e : p.model.GetConstructions())
        if (e->isConstraint()) disabled.push_back(e->IsDisabled());
    // In command order: the two distances and the angle of the triangle stay enabled, and the two
    // refused constraints are the last ones.
    EXPECT_EQ(disabled, (std::vector<bool>{false, false, false, true, true}));
    ASSERT_EQ(p.engine->ResolveConstraints(false), 0);
    EXPECT_NEAR(Distance(Where(p, L"A"), Where(p, L"B")), 5.0, 1e-9);

    // The reported equation reads back as an equation whose measuring side, evaluated on the
    // solved figure, is the refused quantity's current value.
    const std::wstring key = L"\"equation\": \"";
    // Cuts out the text between the opening quote after the key and the next quote, which yields
    // 3=distance(A,B). The equation contains no quote of its own, so no escapes need handling.
    const size_t start = json.find(key) + key.size();
    const CEString equation_text = json.substr(start, json.find(L'"', start) - start);
    SymExpression parsed;
    ASSERT_TRUE(p.nbi->ParseExpression(equation_text, parsed, false));
    const SymScalar equation = parsed.GetObject()->AsScalar();
    // The parsed text must be an equality at the top, not a number or a bare measure; otherwise it
    // would have no two sides to take.
    ASSERT_EQ(equation.type(), rv_equal);
    auto* sides = dynamic_cast<BinaryRValue*>(equation.GetRValue());
    ASSERT_NE(sides, nullptr);
    // Operand 1 is the right side, the distance, and gives 5 because the figure was solved with
    // the earlier constraint. Operand 0 is the requested 3. The test must solve before this point,
    // since the measure is evaluated on the current coordinates.
    EXPECT_NEAR(sides->Operand(1).RealValue().AsDouble(), 5.0, 1e-9);
    EXPECT_NEAR(sides->Operand(0).RealValue().AsDouble(), 3.0, 1e-12);
}

TEST(ConstraintModelInsertion, QuadrantsChooseTheDirectionSigns) {
    // (quadrant text, whether the two lines' directions are taken with equal signs)
    struct Case {
        const wchar_t* quadrant;
        // Quadrants 0 and 3 take both directions with equal signs, 1 and 2 with opposite ones. An
        // empty text and the out-of-range 7 both parse to -1, and for this figure they end up like
        // quadrant 0.
        bool same;
    } const cases[] = {{L"", true}, {L"0", true}, {L"1", false}, {L"2", false}, {L"3", true}, {L"7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        Program p;
        p.Line(L"angle A B C 30",
               [&](CFModel& m) { m.AddAngleConstraint(S(L"A"), S(L"B"), S(L"C"), S(L"30"), S(c.quadrant), S(L"")); });
        p.model.CreateNameBasedModel(*p.nbi);
        CFConstrainAngle* angle = nullptr;
        for (CFConstruction* e : p.model.GetConstructions())
            if (auto* a = dynamic_cast<CFConstrainAngle*>(e)) angle = a;
        ASSERT_NE(angle, nullptr);
        // The sides and their orientations are filled in by the model and are the same for every
        // row. What differs between the quadrants is therefore the engine flag alone.
        EXPECT_EQ(angle->m_first_side, S(L"AB"));
        EXPECT_EQ(angle->m_second_side, S(L"BC"));
        EXPECT_EQ(angle->m_first_orientation, 1);
        EXPECT_EQ(angle->m_second_orientation, 1);
        SCGObject edge = p.engine->LookupObject(angle->NameField());
        auto* engine_angle = dynamic_cast<gangle*>(edge.get());
        ASSERT_NE(engine_angle, nullptr);
        // Both sides are reduced to bool before comparing, since masking the flags yields the
        // bit's own value and not necessarily 1.
        EXPECT_EQ((engine_angle->flags() & gangle::kSameDirection) != 0, c.same);
    }
}

namespace {

// The right triangle with two constraints more that follow from it.
void TwiceRedundantTriangle(Program& p) {
    RightTriangle(p);
    p.Line(L"distance A C sqrt(41)",
           [](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"C"), S(L"sqrt(41)"), S(L"")); });
    p.Line(L"angle A C B",
           [](CFModel& m) { m.AddAngleConstraint(S(L"A"), S(L"C"), S(L"B"), S(L"atan(5/4)*180/pi"), S(L""), S(L"")); });
    p.model.CreateNameBasedModel(*p.nbi);
}

// An unnamed constraint the engine does not know: it always counts as eliminated.
class UnnamedConstraint : public CFConstraint {};

} // namespace

// Redundant but consistent constraints are accepted on insertion without a message and leave the
// engine overconstrained. RedundantConstraint picks one, and RemoveRedundantConstraints repeats
// that, reporting each one it takes.
TEST(ConstraintModelRedundancy, TheLatestHeldConstraintIsRemovedFirst) {
    Program p;
    TwiceRedundantTriangle(p);
    ASSERT_TRUE(p.Messages().empty());
    ASSERT_TRUE(p.engine->IsOverConstrained());
    std::vector<CEString> names;
    for (CFConstruction* e : p.model.GetConstructions())
        if (e->isConstraint()) names.push_back(e->NameField());
    // Three constraints from the triangle and two redundant ones. The names are collected before
    // the unnamed constraint is added, so names[4] is the angle A C B.
    ASSERT_EQ(names.size(), 5u);
    // An unnamed constraint after it is never chosen.
    p.Line(L"unnamed", [](CFModel& m) { m.AddConstruction(new UnnamedConstraint); });
    // The last constraint the engine really holds is chosen. The unnamed one comes later in the
    // list, but its name is empty and it has to be passed over.
    EXPECT_EQ(p.model.RedundantConstraint(*p.nbi), names[4]);

    p.model.RemoveRedundantConstraints(*p.nbi);
    const auto& errors = p.model.GetErrors();
    ASSERT_GE(errors.size(), 1u);
    // The angle A C B was the eighth command: three points, three constraints of the triangle,
    // then the two redundant ones.
    EXPECT_EQ(errors[0]->line, 8);
    // The diagnostic names the command the user wrote, not the engine's name for it.
    EXPECT_EQ(errors[0]->error->Message(), S(L"angle A C B causes an overconstraint."));
    const CEString json = errors[0]->toJSON();
    EXPECT_NE(json.find(L"\"equation\": \"atan(5/4)*180/pi=angle(A,C,B)\""), std::wstring::npos) << toUTF8(json);
    // The outcome depends on whether the engine could remove the constraint by its name, so the
    // test looks for the name first and checks the matching behaviour.
    if (p.engine->LookupObject(names[4])) {
        // Without removal by name the engine is unchanged, and the removal
        // stops rather than take constraints the figure still uses.
        EXPECT_EQ(errors.size(), 1u);
    } else {
        // Two passes, the later constraint first; the figure then solves.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[1]->line, 7);
        EXPECT_EQ(p.engine->ResolveConstraints(false), 0);
    }
}

TEST(ConstraintModelRedundancy, NothingHeldWithoutUseMeansNothingRemoved) {
    // Every constraint used, or none left to take: no pass reports anything.
    Program solved;
    // Three constraints fix the shape of a triangle, and none of them follows from the others, so
    // the removal finds nothing to take.
    RightTriangle(solved);
    solved.model.CreateNameBasedModel(*solved.nbi);
    solved.model.RemoveRedundantConstraints(*solved.nbi);
    EXPECT_TRUE(solved.Messages().empty());

    Program unnamed;
    unnamed.Line(L"unnamed", [](CFModel& m) { m.AddConstruction(new UnnamedConstraint); });
    // The only constraint present has no name, so there is no candidate, and the empty string is
    // how RedundantConstraint says so.
    EXPECT_TRUE(unnamed.model.RedundantConstraint(*unnamed.nbi).empty());
}
// Ties the text written by EquivalentEquation to the parser: each equation must come back as an
// equality with the expected kind of measure on its right. No points are made here, so the
// structure of the equation is checked and nothing is evaluated.
TEST(ConstraintModel, EquivalentEquationsParseBackAsEquationsOfTheirMeasure) {
    Program p;
    CFConstrainAngle angle(S(L"A"), S(L"B"), S(L"C"), S(L"30"), -1);
    CFConstrainAngleBetweenLines between(S(L"AB"), S(L"CD"), S(L"pi/3"), -1);
    CFConstrainDirection direction(S(L"AB"), S(L"45"));
    CFConstrainDistance distance(S(L"A"), S(L"B"), S(L"3"));
    CFConstrainIncident incident(S(L"P"), S(L"c"));
    CFConstrainPerpendicular perpendicular(S(L"AB"), S(L"CD"));
    CFConstrainRadius radius(S(L"c"), S(L"r+1"));
    CFConstrainSlope slope(S(L"AB"), S(L"2"));
    CFConstrainTangent tangent(S(L"AB"), S(L"c"));
    struct Case {
        CFConstruction* element;
        // Incidence and tangency are written as a distance of zero, so they share rv_distance with
        // the real distance. The three-point and the two-line angle use the same word in the text
        // but parse to different kinds.
        rv_type measure; // the kind of the equation's right side
    } const cases[] = {
        {&angle, rv_ternary_angle}, {&between, rv_binary_angle}, {&direction, rv_unary_direction},
        {&distance, rv_distance},   {&incident, rv_distance},    {&perpendicular, rv_cos},
        {&radius, rv_radius},       {&slope, rv_unary_slope},    {&tangent, rv_distance},
    };
    for (const Case& c : cases) {
        const CEString text = c.element->EquivalentEquation();
        SCOPED_TRACE(toUTF8(text));
        SymExpression parsed;
        ASSERT_TRUE(p.nbi->ParseExpression(text, parsed, false));
        const SymScalar equation = parsed.GetObject()->AsScalar();
        ASSERT_EQ(equation.type(), rv_equal);
        auto* sides = dynamic_cast<BinaryRValue*>(equation.GetRValue());
        ASSERT_NE(sides, nullptr);
        // The value comes first in the text, so the measure is operand 1. Writing the equation the
        // other way round would fail here.
        EXPECT_EQ(sides->Operand(1).type(), c.measure);
    }
}

TEST(ConstraintModelInsertion, AValueThatIsNoFiniteNumberIsSaidOnItsLine) {
    // An expression of numbers alone that no double holds, or beyond what the solver meets.
    for (const wchar_t* value : {L"1/0", L"0/0", L"10^400", L"10^151"}) {
        // The values fail for different reasons: 1/0 is infinite, 0/0 is not a number and 10^400
        // exceeds the range of a double. 10^151 does fit a double, whose range ends near 10^308,
        // and is refused for its size alone.
        SCOPED_TRACE(toUTF8(S(value)));
        Program p;
        p.Points({L"A", L"B"});
        p.Line(L"distance A B v", [&](CFModel& m) { m.AddDistanceConstraint(S(L"A"), S(L"B"), S(value), S(L"")); });
        ASSERT_EQ(p.model.GetErrors().size(), 1u);
        EXPECT_EQ(p.model.GetErrors()[0]->error->typeCode, kUnusableValueError);
        EXPECT_EQ(p.model.GetErrors()[0]->line, 3);
        EXPECT_EQ(p.model.GetErrors()[0]->error->Message(),
                  S(value) + S(L" cannot be used as a value: it is infinite, not a number, or too large."));
        // The line adds nothing: the figure solves without it, every coordinate finite.
        p.model.CreateNameBasedModel(*p.nbi);
        // Insertion adds no second error, which shows that the bad value left no constraint behind
        // for the engine to refuse.
        EXPECT_EQ(p.model.GetErrors().size(), 1u);
        ASSERT_EQ(p.engine->ResolveConstraints(false), 0);
        for (const wchar_t* name : {L"A", L"B"}) {
            const s_point q = Where(p, name);
            EXPECT_TRUE(std::isfinite(q.x.AsDouble()) && std::isfinite(q.y.AsDouble()));
        }
    }
}

// The code depends on the kinds of both ends and on their order: 1 for two points, 2 for point and
// line, 3 for point and segment, 4 for line and point, 5 for segment and point. Any other pair
// tried here gives 0, and so does a name the engine does not know.
TEST(ConstraintModelInsertion, DistanceEndsAreClassifiedForTheWriters) {
    Program p;
    // The objects are made straight through the interface, with no model involved, and the names
    // it returns are used as they come.
    const CEString a = p.nbi->AddPoint(0, 0), b = p.nbi->AddPoint(1, 0), c = p.nbi->AddPoint(0, 1);
    const CEString segment = p.nbi->AddSegment(a, b);
    const CEString line = p.nbi->AddLine(0, 1, -2);
    const CEString circle = p.nbi->AddCircle(a, c);
    struct Case {
        CEString first, second;
        std::int32_t code;
    } const cases[] = {
        {a, b, 1},       {a, line, 2},   {c, segment, 3},    {line, c, 4},
        {segment, c, 5}, {a, circle, 0}, {segment, line, 0}, {a, S(L"none"), 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(getDistanceObjectTypes(*p.nbi, k.first, k.second), k.code)
            << toUTF8(k.first) << " " << toUTF8(k.second);
}

TEST(ConstraintModelInsertion, AVectorBesideItsSegmentLeavesTheSegmentsRelationsInForce) {
    // The vector between the same points once took the segment's name in the engine, and the
    // perpendicularity of AB was then quietly lost.
    Program p;
    p.Points({L"A", L"B", L"C", L"D"});
    p.Line(L"segment A B", [](CFModel& m) { m.AddSegment(S(L"A"), S(L"B")); });
    // The vector has a name of its own but the same end points as the segment AB. It is added
    // before the perpendicularity, so the name AB must still lead to the segment when that
    // constraint is inserted.
    p.Line(L"vector v A B", [](CFModel& m) { m.AddVector(S(L"v"), S(L"A"), S(L"B")); });
    p.Line(L"segment C D", [](CFModel& m) { m.AddSegment(S(L"C"), S(L"D")); });
    p.Line(L"perpendicular AB CD", [](CFModel& m) { m.AddPerpendicularConstraint(S(L"AB"), S(L"CD")); });
    p.model.CreateNameBasedModel(*p.nbi);
    EXPECT_TRUE(p.model.GetErrors().empty());
    ASSERT_EQ(p.engine->ResolveConstraints(false), 0);
    EXPECT_TRUE(p.engine->LookupObject(S(L"v")));
    const s_point a = Where(p, L"A"), b = Where(p, L"B"), c = Where(p, L"C"), d = Where(p, L"D");
    // The dot product of the directions AB and CD, which is zero when they are perpendicular.
    const double dot = (b.x.AsDouble() - a.x.AsDouble()) * (d.x.AsDouble() - c.x.AsDouble()) +
                       (b.y.AsDouble() - a.y.AsDouble()) * (d.y.AsDouble() - c.y.AsDouble());
    // The dot product grows with both lengths, so the tolerance is scaled by their product; the
    // added 1 keeps it from shrinking towards zero for a tiny figure.
    EXPECT_NEAR(dot, 0.0, 1e-9 * (1 + Distance(a, b) * Distance(c, d)));
}

// A heptagon's corner: P1 to P7, the eighth the first again.
CEString HeptagonCorner(int i) { return S(L"P") + CEString(std::to_wstring(i % 7 + 1)); }

// A heptagon of equal sides on a circle about a fixed centre O: its corners P1 to P7 and six of
// its sides equal to the next.
void HeptagonOfEqualSides(Program& p) {
    p.Points({L"O"});
    p.Line(L"coordinates O 0 0", [](CFModel& m) { m.AddCoordinatesConstraint(S(L"O"), S(L"0"), S(L"0"), S(L"")); });
    std::vector<CEString> corners;
    for (int i = 0; i < 7; ++i) corners.push_back(HeptagonCorner(i));
    // The lambda captures corners by reference, which works because Line runs it before returning.
    p.Line(L"cyclicpolygon", [&](CFModel& m) { m.AddCyclicPolygon(S(L"w"), S(L"O"), corners, true); });
    // Runs for i = 0 to 5. The first step sets P1P2 equal to P2P3 and the last sets P6P7 equal to
    // P7P1. Six equalities in a chain already make all seven sides equal, so a seventh would be
    // redundant.
    for (int i = 0; i + 2 <= 7; ++i)
        p.Line(L"congruent", [&](CFModel& m) {
            m.AddCongruentConstraint(HeptagonCorner(i) + HeptagonCorner(i + 1),
                                     HeptagonCorner(i + 1) + HeptagonCorner(i + 2));
        });
}

// A heptagon of equal sides on a circle about a fixed centre: the plan places every corner but
// one from the corners before it, and the last equal side is held. Only the free corner has a
// say in meeting it, and only its runs of the plan are made; the figure ends where running the
// plan for every corner leaves it.
TEST(ConstraintModelInsertion, MeetingAHeldSideRunsThePlanOnlyForTheCornersWithASay) {
    // What one solve leaves behind: the corner coordinates as x, y pairs in corner order, and the
    // number of runs counted by the engine.
    struct Solved {
        std::vector<double> coordinates;
        std::int64_t runs = 0;
    };
    auto corner = HeptagonCorner;
    auto solve = [&](bool leave_out) {
        // The switch is static and so shared by every engine in the process. Its old value is kept
        // and put back before returning, so that later tests are not affected by this one.
        const bool kept = constraint_engine::s_leave_out_still_runs;
        constraint_engine::s_leave_out_still_runs = leave_out;
        // Both solves draw the circle's first radius from the same stream.
        seedRand(1);
        Program p;
        HeptagonOfEqualSides(p);
        p.model.CreateNameBasedModel(*p.nbi);
        p.nbi->NumericalResolveConstraints();
        EXPECT_TRUE(p.Messages().empty());
        // Corners started off a regular heptagon, the same in both solves.
        for (int i = 0; i < 7; ++i) {
            // Corner i is turned by 0, 0.05 or 0.1 radians beyond its regular place, and its
            // distance from the centre grows from 3 to 3.6. The start is thus plainly off the
            // solution but the same in both solves.
            const double turn = 2 * M_PI * i / 7 + 0.05 * (i % 3);
            CFModel::SetCoordinates(*p.nbi, corner(i), (3 + 0.1 * i) * std::cos(turn), (3 + 0.1 * i) * std::sin(turn));
        }
        // The solve under test. The one before it settled the figure once; this one has to bring
        // the displaced corners back.
        p.engine->ResolveConstraints(false);
        Solved solved;
        for (int i = 0; i < 7; ++i) {
            const s_point at = Where(p, static_cast<const std::wstring&>(corner(i)).c_str());
            solved.coordinates.push_back(at.x.AsDouble());
            solved.coordinates.push_back(at.y.AsDouble());
        }
        // The counter is read from this Program's own engine, made afresh for each solve, so the
        // two totals can be compared directly.
        solved.runs = p.engine->ConstraintEngine().m_held_runs;
        constraint_engine::s_leave_out_still_runs = kept;
        return solved;
    };
    const Solved every = solve(false), left_out = solve(true);
    // Exact equality of doubles is intended. Leaving out a run is allowed only if it changes
    // nothing, so a difference in the last bit counts as a failure.
    EXPECT_EQ(left_out.coordinates, every.coordinates);
    const std::vector<double>& c = every.coordinates;
    auto side = [&c](int i) {
        // The length from corner i to the next, with 6 wrapping round to 0. Corner k has its x at
        // index 2k and its y at 2k+1.
        return std::hypot(c[2 * i] - c[2 * ((i + 1) % 7)], c[2 * i + 1] - c[2 * ((i + 1) % 7) + 1]);
    };
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(side(i), side(0), 1e-9 * side(0)) << i;
    // Makes sure the full solve really had to search; with a handful of runs the ratio checked
    // next would say nothing.
    ASSERT_GT(every.runs, 20);
    // Asks for fewer than four fifths of the runs, multiplied out to stay in integers. Against 100
    // full runs, 79 would pass (395 < 400) and 80 would not.
    EXPECT_LT(left_out.runs * 5, every.runs * 4) << left_out.runs << " of " << every.runs;
}

// The same heptagon with the run's budget spent before the held side is met: the search that
// moves the free corner makes no run past the one it starts from, the one that puts the figure
// back and its check, and the budget says that it ran out; with the budget left it meets the side.
TEST(ConstraintModelInsertion, ASpentBudgetEndsTheSearchForTheHeldSide) {
    auto corner = HeptagonCorner;
    struct Row {
        int seconds;
        bool cut;
    };
    // The same figure from the same random seed, once with ample time and once with none, so any
    // difference comes from the budget.
    for (const Row row : {Row{180, false}, Row{0, true}}) {
        SCOPED_TRACE(row.seconds);
        seedRand(1);
        Program p;
        HeptagonOfEqualSides(p);
        p.model.CreateNameBasedModel(*p.nbi);
        p.nbi->NumericalResolveConstraints();
        for (int i = 0; i < 7; ++i) {
            const double turn = 2 * M_PI * i / 7 + 0.05 * (i % 3);
            CFModel::SetCoordinates(*p.nbi, corner(i), (3 + 0.1 * i) * std::cos(turn), (3 + 0.1 * i) * std::sin(turn));
        }
        // Set after the first solve, so a budget of zero seconds cuts short the second solve alone
        // and not the preparation of the figure.
        p.model.SetTimeBudget(row.seconds);
        // The counter runs on over the engine's life, so the runs of the first solve are
        // subtracted to leave those of the solve under test.
        const std::int64_t before = p.engine->ConstraintEngine().m_held_runs;
        p.engine->ResolveConstraints(false);
        const std::int64_t runs = p.engine->ConstraintEngine().m_held_runs - before;
        EXPECT_EQ(p.model.GetLayoutBudget().CountedRanOut(), row.cut);
        const s_point a = Where(p, L"P7"), b = Where(p, L"P1"), c = Where(p, L"P1"), d = Where(p, L"P2");
        // Compares the side from P7 to P1 with the side from P1 to P2, relative to the length of
        // the latter. Both sides meet at P1, so b and c are the same corner.
        const bool met = std::fabs(Distance(a, b) - Distance(c, d)) < 1e-9 * Distance(c, d);
        if (row.cut) {
            // At most three runs: the starting one, the one that restores the figure, and its
            // check. The side must then still be unmet, which proves that the search was cut and
            // had not simply finished early.
            EXPECT_LE(runs, 3);
            EXPECT_FALSE(met);
        } else {
            // The counterpart with time left: it takes clearly more runs than the cut case allows,
            // so the low count there is the effect of the budget and not of an easy figure.
            EXPECT_GT(runs, 10);
            EXPECT_TRUE(met);
        }
    }
}
