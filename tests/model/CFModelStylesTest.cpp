/*
 * Builds small programs on a CFModel and checks the style each construction ends up with. The Add
 * and SetDisplayProperties calls stand for the commands of a program line, and
 * UpdateNewConstructions closes that line and files its errors. ApplyDefaultStyles then runs last
 * and gives each construction the category defaults for what it did not set itself. The tests read
 * the outcome back through ConstructionFor, GetDefaultStyles and GetErrors, so the order of these
 * calls matters.
 */
#include <gtest/gtest.h>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

namespace {

CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }
CEString S(const wchar_t* text) { return CEString(text); }

CFStyle Options(std::map<std::string, std::string> options) { return CFStyle(options); }

// A constraint that carries no geometry and just reports the names it was given, so that the
// hiding rule, which depends on the referenced objects, can be tested alone.
class RefConstraint : public CFConstraint {
public:
    explicit RefConstraint(std::vector<CEString> refs) : m_refs(std::move(refs)) {}
    std::vector<CEString> ReferencedObjects() override { return m_refs; }
    std::vector<CEString> m_refs;
};

TEST(CFModelStyles, OutputDefaultsPerKind) {
    CFModel model = MakeModel();
    model.AddLine(S(L"l"));
    // No point was added before this: A and B come into being through the constructions that name
    // them, which is why the point defaults can be read from A below.
    model.AddSegment(S(L"A"), S(L"B"));
    model.AddVector(S(L"v"), S(L"A"), S(L"B"));
    model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.ApplyDefaultStyles();
    const CFStyle& line = model.ConstructionFor(S(L"l"))->Style();
    EXPECT_EQ(line.linestyle, 1);
    EXPECT_EQ(line.color, S(L"#000000"));
    EXPECT_EQ(line.linewidth, 1.0);
    const CFStyle& segment = model.ConstructionFor(S(L"AB"))->Style();
    EXPECT_EQ(segment.linestyle, 0);
    EXPECT_EQ(segment.linewidth, 2.0);
    const CFStyle& vector = model.ConstructionFor(S(L"v"))->Style();
    EXPECT_EQ(vector.arrowstyle, 1);
    EXPECT_EQ(vector.linewidth, 2.0);
    const CFStyle& point = model.ConstructionFor(S(L"A"))->Style();
    EXPECT_EQ(point.color, S(L"#A463BF"));
    EXPECT_EQ(point.pointwidth, 5.0);
    EXPECT_EQ(model.ConstructionFor(S(L"c"))->Style().color, S(L"#3398DB"));

    // A second pass changes nothing.
    const CFStyle once = point;
    // The copy is what makes the comparison meaningful, since point refers to the live style and
    // would change together with it. The linewidth_set check catches a pass that alters flags but
    // no values.
    model.ApplyDefaultStyles();
    EXPECT_EQ(model.ConstructionFor(S(L"A"))->Style().color, once.color);
    EXPECT_EQ(model.ConstructionFor(S(L"A"))->Style().linewidth_set, once.linewidth_set);
}

TEST(CFModelStyles, LineOptionsDisplayAndDefaultProperties) {
    CFModel model = MakeModel();
    model.AddPoint(S(L"A"));
    model.AddPoint(S(L"B"));
    // The options given when the line closes go to the elements the line made, so B gets the width
    // as well as A.
    model.UpdateNewConstructions(1, S(L"point A B width=7"), Options({{"width", "7"}}), S(L""));
    EXPECT_EQ(model.ConstructionFor(S(L"B"))->Style().pointwidth, 7.0);

    // No segment was added, so naming BA has to create it. It is found as AB, and the reversed
    // name raises no error.
    model.SetDisplayProperties({S(L"BA")}, Options({{"color", "red"}}));
    model.UpdateNewConstructions(2, S(L"displayproperties BA color=red"), S(L""));
    ASSERT_NE(model.ConstructionFor(S(L"AB")), nullptr);
    EXPECT_EQ(model.ConstructionFor(S(L"AB"))->Style().color, S(L"red"));
    EXPECT_TRUE(model.GetErrors().empty());

    model.SetDisplayProperties({S(L"Z"), S(L"A")}, Options({{"color", "blue"}}));
    model.UpdateNewConstructions(3, S(L"displayproperties Z A color=blue"), S(L""));
    ASSERT_EQ(model.GetErrors().size(), 1u);
    EXPECT_EQ(model.GetErrors()[0]->error->Message(), S(L"Z does not exist."));
    // The line held a diagnostic, but styles of existing elements still apply.
    EXPECT_EQ(model.ConstructionFor(S(L"A"))->Style().color, S(L"blue"));

    // The word all takes effect at once: the opacity is read before any call closes the line.
    model.SetDisplayProperties({S(L"all")}, Options({{"opacity", "0.5"}}));
    EXPECT_EQ(model.ConstructionFor(S(L"AB"))->Style().opacity, 0.5);

    model.SetDefaultDisplayProperties({S(L"polygon")}, Options({{"color", "red"}}));
    model.UpdateNewConstructions(4, S(L"defaultproperties polygon color=red"), S(L""));
    // Errors of earlier lines stay in the list, so the newest one is at the back. The refused word
    // leaves the defaults as they were.
    EXPECT_EQ(model.GetErrors().back()->error->Message(), S(L"polygon is not a recognized geometry category."));
    EXPECT_EQ(model.GetDefaultStyles()[CFStyleCategory::point].color, S(L"#A463BF"));

    model.SetDefaultDisplayProperties({S(L"point"), S(L"all"), S(L"bogus")}, Options({{"textsize", "20"}}));
    model.UpdateNewConstructions(5, S(L"defaultproperties point all bogus textsize=20"), S(L""));
    EXPECT_EQ(model.GetErrors().size(), 2u); // words after "all" are not examined
    for (const auto& entry : model.GetDefaultStyles()) EXPECT_EQ(entry.second.textsize, 20);

    model.ApplyDefaultStyles();
    // Blue was set on A itself and outranks the default #A463BF, while the text size was never set
    // on A and so comes from the new default of 20.
    EXPECT_EQ(model.ConstructionFor(S(L"A"))->Style().color, S(L"blue"));
    EXPECT_EQ(model.ConstructionFor(S(L"A"))->Style().textsize, 20);
}

// A constraint that refers to a hidden object is hidden too, unless the program itself made
// constraints visible by default. The loop runs the same figure both ways.
TEST(CFModelStyles, ConstraintsOnHiddenObjectsAreHidden) {
    for (bool shown_by_default : {false, true}) {
        CFModel model = MakeModel();
        CFStyle hidden;
        hidden.visible = false;
        // Sets the flag along with the value, as parsing visible=false does; the flag is what
        // marks the value as chosen.
        hidden.visible_set = true;
        model.AddPoint(S(L"H"), &hidden);
        model.AddPoint(S(L"A"));
        auto* on_hidden = new RefConstraint({S(L"A"), S(L"H")});
        auto* on_shown = new RefConstraint({S(L"A")});
        model.AddConstruction(on_hidden);
        model.AddConstruction(on_shown);
        model.UpdateNewConstructions(1, S(L"program"), S(L""));
        // The default is changed after the constraints were added and still reaches them, because
        // defaults are merged in only by the ApplyDefaultStyles call that follows.
        if (shown_by_default) model.SetDefaultDisplayProperties({S(L"constraint")}, Options({{"visible", "true"}}));
        model.ApplyDefaultStyles();
        EXPECT_EQ(on_hidden->Style().visible, shown_by_default);
        EXPECT_TRUE(on_shown->Style().visible);
        EXPECT_EQ(on_shown->Style().color, S(L"gray"));
        // This flag tells a visibility the program asked for from the built-in one, which is the
        // difference between the two rounds.
        EXPECT_EQ(model.GetDefaultStyles()[CFStyleCategory::constraint].visible_set, shown_by_default);
    }
}

} // namespace
