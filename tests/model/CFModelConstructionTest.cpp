/*
 * Checks how the model takes in constructions, resolves their names, reports errors and inserts
 * them into the geometry engine. A test calls adders and then UpdateNewConstructions, which ends a
 * line: it stamps the new elements with line number and command, and moves the line's errors into
 * GetErrors(). CreateNameBasedModel later inserts the collected elements in order, and a refused
 * insertion becomes an error of the line that made the element. Fixture elements with a chosen
 * outcome replace real ones where only this bookkeeping matters. Several tests keep raw pointers
 * to elements after handing them over, so they must not outlive the model.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

namespace {

// The bound of 10.0 on sketch coordinates in PointLineAndSegmentAdders depends on these settings,
// so change the two together.
CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }

CEString S(const wchar_t* text) { return CEString(text); }

// An element that refers to one name and whose insertion succeeds or not as told.
class FixtureElement : public CFConstruction {
public:
    FixtureElement(const CEString& name, const CEString& ref, bool ok = true)
        : CFConstruction(name), m_ref(ref), m_ok(ok) {}
    // Compares with NameField() at the time of the call, so a renamed element stops answering to
    // its old name.
    geometry_type GeneratesType(const CEString& name) override { return name == NameField() ? 7 : 0; }
    // An empty m_ref gives an empty list, not a list holding an empty name, which would link this
    // element to others that have no name.
    std::vector<CEString> ReferencedObjects() override {
        return m_ref.empty() ? std::vector<CEString>{} : std::vector<CEString>{m_ref};
    }
    // Counts the call before giving the answer, so a refused insertion also leaves m_inserted at
    // 1. That separates an element that was tried and failed from one that was skipped.
    bool AddToModel(GeometryEngineNameBasedInterface&) override {
        ++m_inserted;
        return m_ok;
    }
    CEString m_ref;
    bool m_ok;
    int m_inserted = 0;
};

// A constraint that refers to the given names.
class FixtureConstraint : public CFConstraint {
public:
    // Type, name and insertion are left to CFConstraint, so the tests that use this class also
    // check the base class's answers.
    explicit FixtureConstraint(std::vector<CEString> refs) : m_refs(std::move(refs)) {}
    std::vector<CEString> ReferencedObjects() override { return m_refs; }
    std::vector<CEString> m_refs;
};

// Renames itself when inserted, as the engine-named elements do.
class RenamingElement : public CFConstruction {
public:
    using CFConstruction::CFConstruction;
    // The rename happens in the middle of the insertion pass, after the model may have indexed the
    // element under its first name.
    bool AddToModel(GeometryEngineNameBasedInterface&) override {
        SetNameField(S(L"renamed"));
        return true;
    }
};

// The order of the members matters: nbi holds the address of engine, so engine is constructed
// before it and destroyed after it.
struct Engine {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
};

TEST(CFModelConstruction, ErrorPolicyDiscardsTheRestOfAFailingLine) {
    CFModel model = MakeModel();
    model.AddPoint(S(L"A"));
    model.UpdateNewConstructions(1, S(L"point A"), S(L""));
    model.AddError(new NonexistentError(S(L"Q")));
    model.AddPoint(S(L"B"));
    model.AddOutput(S(L"out"));
    model.UpdateNewConstructions(2, S(L"point B"), S(L""));
    model.AddPoint(S(L"C"));
    model.UpdateNewConstructions(3, S(L"point C"), S(L""));
    EXPECT_TRUE(model.HaveObject(S(L"A")));
    EXPECT_FALSE(model.HaveObject(S(L"B")));
    EXPECT_TRUE(model.HaveObject(S(L"C")));
    EXPECT_EQ(model.GetInputs(), (std::vector<CEString>{S(L"A"), S(L"C")}));
    EXPECT_TRUE(model.GetOutputs().empty());
    EXPECT_EQ(model.ConstructionFor(S(L"C"))->GetLine(), 3);
    EXPECT_EQ(model.ConstructionFor(S(L"C"))->GetCommand(), S(L"point C"));
}

TEST(CFModelConstruction, NameOptionNamesConstraintsOrReportsADuplicate) {
    CFModel model = MakeModel();
    model.AddPoint(S(L"A"));
    model.UpdateNewConstructions(1, S(L"point A"), S(L""));
    // The pointer stays usable after the handover because the model keeps this very object and not
    // a copy.
    auto* first = new FixtureConstraint({S(L"A")});
    model.AddConstruction(first);
    model.UpdateNewConstructions(2, S(L"fix A name=k"), S(L"k"));
    EXPECT_EQ(first->Name(), S(L"k"));
    EXPECT_EQ(model.GeneratesType(S(L"k")), kConstraintGeometryType);

    auto* second = new FixtureConstraint({S(L"A")});
    model.AddConstruction(second);
    model.UpdateNewConstructions(3, S(L"fix A name=A"), S(L"A"));
    EXPECT_EQ(second->Name(), S(L""));
    EXPECT_EQ(second->GetLine(), 3); // stamped all the same
    ASSERT_EQ(model.GetErrors().size(), 1u);
    EXPECT_EQ(model.GetErrors()[0]->error->typeCode, kDuplicateNameError);
    EXPECT_EQ(model.GetErrors()[0]->line, 3);
}

// Names without a grammar are kept as given and escaped only where written.
TEST(CFModelConstruction, NamesStayAsGivenAndAreEscapedInErrors) {
    CFModel model = MakeModel();
    const CEString odd(L"c\"<b>\\\u00e9");
    model.AddCircle(odd, S(L"A"), S(L"B"));
    model.UpdateNewConstructions(1, S(L"circle ") + odd + S(L" A B"), S(L""));
    ASSERT_NE(model.ConstructionFor(odd), nullptr);
    EXPECT_EQ(model.ConstructionFor(odd)->Name(), odd);
    // The name already belongs to the circle, so asking for a point reports a wrong type and
    // quotes the name unescaped.
    model.AddPoint(odd);
    model.UpdateNewConstructions(2, S(L"point ") + odd, S(L""));
    ASSERT_EQ(model.GetErrors().size(), 1u);
    EXPECT_EQ(model.GetErrors()[0]->error->Message(), odd + S(L" is a Circle. Valid types: Point."));
    const CEString json = model.GetErrors()[0]->toJSON();
    // In the JSON the quote becomes \" and the backslash becomes \\, while <b> stays as it is. The
    // searched text stops before the accented letter, so its written form is left open here.
    EXPECT_NE(json.find(L"\"message\": \"c\\\"<b>\\\\"), std::wstring::npos) << toUTF8(json);
}

TEST(CFModelConstruction, PointLineAndSegmentAdders) {
    CFModel model = MakeModel();
    model.AddPoint(S(L"A"));
    model.AddPoint(S(L"A")); // repeated without coordinates: nothing
    EXPECT_FALSE(model.HasCurrentErrors());
    model.UpdateNewConstructions(1, S(L"point A"), S(L""));
    model.AddLine(S(L"l"));
    model.UpdateNewConstructions(2, S(L"line l"), S(L""));
    model.AddPoint(S(L"l"));
    model.UpdateNewConstructions(3, S(L"point l"), S(L""));
    ASSERT_EQ(model.GetErrors().size(), 1u);
    EXPECT_EQ(model.GetErrors()[0]->error->Message(), S(L"l is a Line. Valid types: Point."));

    // With coordinates a repeat would have to move an existing point, so it is reported as a
    // duplicate, unlike the bare repeat above.
    model.AddPointWithCoordinates(S(L"A"), 1, 2);
    model.UpdateNewConstructions(4, S(L"point A 1 2"), S(L""));
    EXPECT_EQ(model.GetErrors().back()->error->typeCode, kDuplicateNameError);

    // The endpoints are put in text order before the name is built, so B, A and A, B both give AB
    // and the second call adds nothing.
    EXPECT_EQ(model.AddSegment(S(L"B"), S(L"A")), S(L"AB"));
    EXPECT_EQ(model.AddSegment(S(L"A"), S(L"B")), S(L"AB"));
    model.UpdateNewConstructions(5, S(L"segment B A"), S(L""));
    int segments = 0;
    // Each element is asked about its own name, and 12 is the answer that marks a segment. The
    // comparison yields 0 or 1, so the sum is the number of segments.
    for (CFConstruction* e : model.GetConstructions()) segments += e->GeneratesType(e->Name()) == 12;
    EXPECT_EQ(segments, 1);
    EXPECT_EQ(model.GetOutputs(), std::vector<CEString>{S(L"AB")});
    EXPECT_EQ(model.GeneratesType(S(L"BA")), 12);
    CEString e1, e2;
    EXPECT_TRUE(model.GeneratesSegment(S(L"BA"), e1, e2));
    EXPECT_EQ(e1 + e2, S(L"AB"));

    // Two-digit and one-digit indexes: one name for the segment, whichever order.
    EXPECT_EQ(model.AddSegmentFromName(S(L"A2A10")), S(L"A10A2"));
    model.UpdateNewConstructions(6, S(L"segment A2A10"), S(L""));
    // A10 comes before A2 because names are compared character by character, '1' before '2'. All
    // three calls here therefore lead to A10A2, which exists already.
    model.AddSegment(S(L"A2"), S(L"A10"));
    model.AddSegmentFromName(S(L"A10A2"));
    model.PerhapsAddSegment(S(L"A2A10"));
    model.UpdateNewConstructions(7, S(L"segment A2 A10"), S(L""));
    segments = 0;
    for (CFConstruction* e : model.GetConstructions()) segments += e->GeneratesType(e->Name()) == 12;
    // One is AB and the other A10A2.
    EXPECT_EQ(segments, 2);
    EXPECT_EQ(model.GeneratesType(S(L"A2A10")), 12);

    // GetErrors() keeps the errors of earlier lines, so the new one is counted from here.
    const std::size_t before = model.GetErrors().size();
    // Equal endpoints give no segment: the returned name is empty and the error quotes the two
    // names joined.
    EXPECT_EQ(model.AddSegment(S(L"A"), S(L"A")), S(L""));
    model.UpdateNewConstructions(8, S(L"segment A A"), S(L""));
    ASSERT_EQ(model.GetErrors().size(), before + 1);
    EXPECT_EQ(model.GetErrors().back()->error->Message(), S(L"AA is not a valid Segment identifier."));
    // Unlike AddSegment, this one hands back the given text even when it cannot be split into two
    // points, so the return value alone does not tell success.
    EXPECT_EQ(model.AddSegmentFromName(S(L"Q")), S(L"Q"));
    model.UpdateNewConstructions(9, S(L"segment Q"), S(L""));
    EXPECT_EQ(model.GetErrors().back()->error->Message(), S(L"Q is not a valid Segment identifier."));

    // Every drawn sketch lies in the square of side twice the scale.
    for (CFConstruction* e : model.GetConstructions()) {
        // The list also holds lines and segments, for which the cast gives null; only points have
        // a sketch to check.
        if (auto* p = dynamic_cast<CFConstructPoint*>(e)) {
            EXPECT_LE(std::abs(p->m_x), 10.0);
            EXPECT_LE(std::abs(p->m_y), 10.0);
        }
    }
}

TEST(CFModelConstruction, VectorsCirclesAndConics) {
    CFModel model = MakeModel();
    // The return value names the segment under the vector, in text order. The direction is kept
    // separately: GeneratesVector still gives B as the start.
    EXPECT_EQ(model.AddVector(S(L"v"), S(L"B"), S(L"A")), S(L"AB"));
    model.UpdateNewConstructions(1, S(L"vector v B A"), S(L""));
    EXPECT_EQ(model.GetOutputs(), std::vector<CEString>{S(L"AB")});
    CEString from, to;
    EXPECT_TRUE(model.GeneratesVector(S(L"v"), from, to));
    EXPECT_EQ(from, S(L"B"));

    // Takes the name that the next circle would use for its helper point, which forces a numbered
    // one.
    model.AddPoint(S(L"O_r"));
    model.UpdateNewConstructions(2, S(L"point O_r"), S(L""));
    // Without a point on the circle, the model makes one itself. O_r is taken, so it becomes O_r0,
    // and it is hidden explicitly so that visible_set is true as well.
    model.AddCircle(S(L"c"), S(L"O"));
    model.UpdateNewConstructions(3, S(L"circle c O"), S(L""));
    CEString centre, on;
    EXPECT_TRUE(model.GeneratesCircle(S(L"c"), centre, on));
    EXPECT_EQ(on, S(L"O_r0"));
    EXPECT_FALSE(model.ConstructionFor(S(L"O_r0"))->Style().visible);
    EXPECT_TRUE(model.ConstructionFor(S(L"O_r0"))->Style().visible_set);

    model.AddCentralConic(S(L"e"), S(L"F"), S(L"G"), S(L"P"), hyperbola_type);
    model.AddParabola(S(L"p"), S(L"F"), S(L"V"));
    model.UpdateNewConstructions(4, S(L"hyperbola e F G P"), S(L""));
    CEString a, b, c;
    // Starts at the other conic type, so the check below passes only if the call really writes its
    // result.
    conic_type type = ellipse_type;
    EXPECT_TRUE(model.GeneratesCentralConic(S(L"e"), a, b, c, type));
    EXPECT_EQ(type, hyperbola_type);
    EXPECT_TRUE(model.GeneratesParabola(S(L"p"), a, b));
    EXPECT_EQ(b, S(L"V"));

    // AB can be read as the segment from A to B, so it is refused as the name of a circle.
    model.AddCircle(S(L"AB"), S(L"A"), S(L"B"));
    model.UpdateNewConstructions(5, S(L"circle AB A B"), S(L""));
    EXPECT_EQ(model.GetErrors().back()->error->Message(), S(L"AB is not a valid Circle identifier."));
    // B is the vertex; an angle with the same point on both arms is reported under that point's
    // name.
    model.checkAngleAddPoints(S(L"A"), S(L"B"), S(L"A"));
    model.UpdateNewConstructions(6, S(L"clockwise A B A"), S(L""));
    EXPECT_EQ(model.GetErrors().back()->error->Message(), S(L"A appears twice in angle name."));
}

TEST(CFModelConstruction, VisibilityOfDefinedObjects) {
    CFModel model = MakeModel();
    model.AddSegment(S(L"A"), S(L"B"));
    CFStyle hidden;
    // Both fields are needed: visible holds the value, and visible_set says that it was given at
    // all.
    hidden.visible = false;
    hidden.visible_set = true;
    model.AddPoint(S(L"H"), &hidden);
    model.UpdateNewConstructions(1, S(L"segment A B"), S(L""));
    // The segment is stored as AB; the lookup accepts its endpoints in either order.
    EXPECT_TRUE(model.IsVisibleAndExists(S(L"BA")));
    EXPECT_FALSE(model.IsVisibleAndExists(S(L"H")));
    EXPECT_FALSE(model.IsVisibleAndExists(S(L"Z")));
    // A is still in the model afterwards, but a disabled element no longer counts as visible.
    model.DisableConstruction(model.ConstructionFor(S(L"A")));
    EXPECT_FALSE(model.IsVisibleAndExists(S(L"A")));
    EXPECT_TRUE(model.SetFixedLocation(S(L"B"), 3, 4));
    EXPECT_TRUE(As<CFConstructPoint>(model.ConstructionFor(S(L"B")))->IsSketched());
    // An unknown name answers false and does not create a point.
    EXPECT_FALSE(model.SetCoordinatesFixed(S(L"Z")));
}

// Disabling walks a worklist: a chain of 100000 elements, each built on the one
// before, is disabled from its first without deep recursion.
TEST(CFModelConstruction, DisablingALongChainNeedsNoRecursion) {
    CFModel model = MakeModel();
    const int n = 100000;
    std::vector<FixtureElement*> chain;
    for (int i = 0; i < n; ++i) {
        // Element i refers to element i - 1, so E5 rests on E4, and E0 refers to nothing.
        auto* e = new FixtureElement(S(L"E") + CEString::FromInt(i), i ? S(L"E") + CEString::FromInt(i - 1) : S(L""));
        chain.push_back(e);
        model.AddConstruction(e);
    }
    // X refers to a name outside the chain, so it shows that disabling follows references and does
    // not simply sweep the list.
    auto* other = new FixtureElement(S(L"X"), S(L"Y"));
    model.AddConstruction(other);
    model.DisableConstruction(chain[0]);
    int disabled = 0;
    for (FixtureElement* e : chain) disabled += e->IsDisabled();
    EXPECT_EQ(disabled, n);
    EXPECT_FALSE(other->IsDisabled());
}

TEST(CFModelConstruction, OverconstraintDisablesDependentsAndInsertionGoesOn) {
    Engine engine;
    CFModel model = MakeModel();
    auto* a = new FixtureElement(S(L"P"), S(L""));
    auto* bad = new FixtureElement(S(L"Q"), S(L"P"), false);
    auto* dependent = new FixtureElement(S(L"R"), S(L"Q"));
    auto* depends_again = new FixtureElement(S(L"T"), S(L"R"));
    auto* after = new FixtureElement(S(L"U"), S(L"P"));
    auto* unnamed = new FixtureElement(S(L""), S(L""), false);
    int line = 1;
    // The order is essential: Q must be refused before R and T have their turn, otherwise they
    // would already be inserted. Each element gets its own line so that an error can be traced to
    // it.
    for (FixtureElement* e : {a, bad, dependent, depends_again, after, unnamed}) {
        model.AddConstruction(e);
        model.UpdateNewConstructions(line, S(L"line ") + CEString::FromInt(line), S(L""));
        ++line;
    }
    model.CreateNameBasedModel(engine.nbi);
    EXPECT_EQ(a->m_inserted, 1);
    EXPECT_EQ(bad->m_inserted, 1);
    EXPECT_TRUE(bad->IsDisabled());
    EXPECT_TRUE(dependent->IsDisabled());
    EXPECT_TRUE(depends_again->IsDisabled());
    EXPECT_EQ(dependent->m_inserted, 0);
    EXPECT_EQ(after->m_inserted, 1);
    EXPECT_FALSE(after->IsDisabled());
    // Only the two refused elements report. R and T are disabled as a consequence and add no
    // errors of their own.
    ASSERT_EQ(model.GetErrors().size(), 2u);
    EXPECT_EQ(model.GetErrors()[0]->line, 2);
    EXPECT_EQ(model.GetErrors()[0]->command, S(L"line 2"));
    EXPECT_EQ(model.GetErrors()[0]->error->Message(), S(L"Q causes an overconstraint."));
    EXPECT_NE(model.GetErrors()[0]->toJSON().find(L"\"equation\": \"None\""), std::wstring::npos)
        << toUTF8(model.GetErrors()[0]->toJSON());
    // An element without a name is described by the command of its line instead.
    EXPECT_EQ(model.GetErrors()[1]->error->Message(), S(L"line 6 causes an overconstraint."));

    // The phase-filtered rebuild skips disabled elements and later phases.
    auto* constraint = new FixtureConstraint({S(L"P")});
    model.AddConstruction(constraint);
    // P belongs to phase 1 and is inserted a second time. Q stays at one attempt because it is
    // disabled.
    model.CreateNameBasedModelPhase(engine.nbi, 1);
    EXPECT_EQ(a->m_inserted, 2);
    EXPECT_EQ(bad->m_inserted, 1);
    // A constraint belongs to phase 3, so here it does nothing and still answers true; false would
    // read as an overconstraint.
    EXPECT_TRUE(constraint->AddToModelPhase(engine.nbi, 1));
}

TEST(CFModelConstruction, BasicElementsReachTheEngineUnderTheirNames) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 1, 2);
    model.AddPointWithCoordinates(S(L"B"), 4, 6);
    model.AddSegment(S(L"B"), S(L"A"));
    // C is not added by any other call; the vector brings its missing end point with it, and the
    // lookup below expects it in the engine.
    model.AddVector(S(L"v"), S(L"A"), S(L"C"));
    model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    model.AddLineWithCoefficients(S(L"l"), 0, 1, -1);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    EXPECT_TRUE(model.GetErrors().empty());
    for (const wchar_t* name : {L"A", L"B", L"C", L"AB", L"v", L"c", L"l"})
        EXPECT_TRUE(engine.engine.LookupObject(S(name)).get()) << toUTF8(name);
    std::int32_t orientation = 0;
    // The segment is known as AB, so asking from B to A finds it with orientation -1, and from A
    // to B with 1.
    EXPECT_EQ(CFModel::FindOrAddSegment(engine.nbi, S(L"B"), S(L"A"), orientation), S(L"AB"));
    EXPECT_EQ(orientation, -1);
    EXPECT_EQ(CFModel::FindOrAddSegment(engine.nbi, S(L"A"), S(L"B"), orientation), S(L"AB"));
    EXPECT_EQ(orientation, 1);
    model.UpdateModel(engine.nbi);
    EXPECT_EQ(As<CFConstructPoint>(model.ConstructionFor(S(L"B")))->m_x, 4.0);

    // A circle on a point the engine does not know is an overconstraint.
    CFModel second = MakeModel();
    // Handed over directly instead of through AddCircle, so that no step supplies the two missing
    // points before insertion.
    second.AddConstruction(new CFConstructCircle(S(L"d"), S(L"Nope"), S(L"Nada")));
    second.UpdateNewConstructions(7, S(L"circle d Nope Nada"), S(L""));
    second.CreateNameBasedModel(engine.nbi);
    ASSERT_EQ(second.GetErrors().size(), 1u);
    EXPECT_EQ(second.GetErrors()[0]->error->Message(), S(L"d causes an overconstraint."));
}

TEST(CFModelConstruction, VariablesAreReportedAndTheModelPointerCleared) {
    Engine engine;
    CFModel model = MakeModel();
    model.UpdateVariables(engine.nbi);
    // The pointer must be null again after the call, because the callback finds its model through
    // it.
    EXPECT_EQ(theModel, nullptr);
    model.OnUpdateVariable(S(L"t"), 2, 1, 4, true);
    ASSERT_EQ(model.GetVariables().size(), 1u);
    EXPECT_EQ(model.GetVariables()[0].upper, 4.0);
    CFModelVariableCallBack(L"u", 1, 0, 2, false); // no model being reported: ignored
    EXPECT_EQ(model.GetVariables().size(), 1u);
    model.PrepareForOutput(engine.nbi); // empty model: no effect
    EXPECT_TRUE(model.GetErrors().empty());
    EXPECT_EQ(theModel, nullptr);
}

// The index answers as the walk from the start would, also after renames.
TEST(CFModelConstruction, LookupIndexKeepsFirstMatchesAcrossRenames) {
    Engine engine;
    CFModel model = MakeModel();
    auto* first = new RenamingElement(S(L"x"));
    auto* second = new CFConstruction(S(L"renamed"));
    auto* third = new CFConstruction(S(L"x"));
    model.AddConstruction(first);
    model.AddConstruction(second);
    model.AddConstruction(third);
    EXPECT_EQ(model.ConstructionFor(S(L"x")), first);
    EXPECT_EQ(model.ConstructionFor(S(L"renamed")), second);
    // Insertion renames the first element. "x" must then lead to the third, and "renamed", now
    // borne by two elements, to the one earlier in the list.
    model.CreateNameBasedModel(engine.nbi);
    EXPECT_EQ(model.ConstructionFor(S(L"x")), third);
    EXPECT_EQ(model.ConstructionFor(S(L"renamed")), first);
    auto* unnamed = new FixtureConstraint({});
    model.AddConstruction(unnamed);
    EXPECT_EQ(model.GeneratesType(S(L"")), kConstraintGeometryType);
    EXPECT_TRUE(unnamed->DefinesObject(S(L"")));
    EXPECT_TRUE(unnamed->IsEliminated(engine.nbi));
    // A constraint renamed directly, without going through the model, must be found under its new
    // name as well.
    unnamed->SetConstraintName(S(L"gone"));
    EXPECT_TRUE(unnamed->IsEliminated(engine.nbi));
    EXPECT_EQ(model.ConstructionFor(S(L"gone")), unnamed);
}

TEST(CFModelConstruction, NestedWalksKeepTheirOwnPositions) {
    CFConstructionList list;
    for (const wchar_t* name : {L"a", L"b", L"c"}) list.add(new CFConstruction(S(name)));
    CEString outer;
    // Each range-for has its own position. With one shared position the inner walk would use up
    // the list, and outer would end as "a".
    for (CFConstruction* e : list) {
        outer += e->Name();
        int inner = 0;
        for (CFConstruction* f : list) inner += f != nullptr;
        EXPECT_EQ(inner, 3);
    }
    EXPECT_EQ(outer, S(L"abc"));
    // head() and next() do share a position kept in the list: head() goes back to the start and
    // next() moves on from there.
    EXPECT_EQ(list.head()->Name(), S(L"a"));
    EXPECT_EQ(list.next()->Name(), S(L"b"));
    list.clear();
    EXPECT_EQ(list.head(), nullptr);
}

TEST(CFModelConstruction, ElementBasesAnswerNeutrally) {
    Engine engine;
    CFConstruction plain(S(L"p"));
    EXPECT_EQ(plain.Phase(), 1);
    EXPECT_EQ(plain.EquivalentEquation(), S(L"None"));
    CFStyle red;
    red.color = S(L"red");
    red.color_set = true;
    // The first argument selects the target: q is another element, so p stays as it was, while
    // "all" includes it.
    plain.ApplyOver(S(L"q"), red);
    EXPECT_FALSE(plain.Style().color_set);
    plain.ApplyOver(S(L"all"), red);
    EXPECT_EQ(plain.Style().color, S(L"red"));

    CFModel model = MakeModel();
    CFStyle before = plain.Style();
    plain.ApplyDefaults(model.GetDefaultStyles(), model); // no category: unchanged
    EXPECT_EQ(plain.Style().linewidth_set, before.linewidth_set);

    FixtureConstraint constraint({});
    EXPECT_EQ(constraint.Phase(), 3);
    EXPECT_TRUE(constraint.isConstraint());
    EXPECT_TRUE(constraint.AddToModelPhase(engine.nbi, 1));

    CFConstructionAndConstraint both(S(L"m"));
    // Hiding the element must hide its constraint part too, although that part takes its colour
    // from the defaults.
    both.Style().visible = false;
    both.ApplyDefaults(model.GetDefaultStyles(), model);
    EXPECT_FALSE(both.m_constraint_style.visible);
    EXPECT_EQ(both.m_constraint_style.color, S(L"gray"));
    // Names only the constraint part; the element keeps the name under which it is looked up.
    both.SetConstraintName(S(L"k"));
    EXPECT_EQ(both.m_constraint_name, S(L"k"));
    EXPECT_EQ(both.Name(), S(L"m"));

    CFMechanicalConstruction mass(S(L"mass"));
    mass.ApplyDefaults(model.GetDefaultStyles(), model);
    EXPECT_EQ(mass.Style().color, S(L"#5C8F8D"));
    // With no entry for its category, an element keeps its style and color_set stays false.
    CFStyleMap empty;
    CFMechanicalConstruction untouched(S(L"m2"));
    untouched.ApplyDefaults(empty, model);
    EXPECT_FALSE(untouched.Style().color_set);
}

} // namespace
