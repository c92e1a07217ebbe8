#include <gtest/gtest.h>

#include <string>

#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/LumbraProgramVisitor.h"

namespace {

CEString S(const char* text) { return CEString(text); }

struct Engine {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    // The engine object made by the call, renamed to the given name.
    gobject& Named(const CEString& made, const char* name) {
        if (*name) {
            EXPECT_TRUE(nbi.SetName(made, S(name))) << name;
        }
        return *engine.LookupObject(*name ? S(name) : made).get();
    }
    gobject& Point(const char* name) { return Named(nbi.AddPoint(1, 2), name); }
};

} // namespace

TEST(LmbNames, KeptOrReplacedByKind) {
    Engine e;
    gobject& centre = e.Point("O");
    gobject& through = e.Point("Q");
    struct Case {
        gobject* object;
        const char* listed;
    };
    const Case cases[] = {
        {&e.Point("P1"), "P1"},                                  // a point name stays
        {&e.Point("p"), "A"},                                    // not a point name: the first letter name
        {&e.Named(e.nbi.AddLine(1, 0, 0), "AB"), "B"},           // a line named like a segment
        {&e.Named(e.nbi.AddLine(0, 1, 0), "l"), "l"},            // a line keeps an ordinary name
        {&e.Named(e.nbi.AddLine(1, 1, 0), "12"), "C"},           // all digits
        {&e.Named(e.nbi.AddCircle(S("O"), S("Q")), "c"), "c"},   // a circle keeps an ordinary name
        {&e.Named(e.nbi.AddCircle(S("Q"), S("O")), "C3"), "C3"}, // and a numbered one
        {&e.Named(e.nbi.AddLine(2, 1, 0), "P1x"), "P1x"},        // other kinds keep other names
        {&e.Point("Z9"), "Z9"},
    };
    LMBLookupMapAndNameGenerator names;
    for (const Case& c : cases) EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(*c.object)), c.listed);
    // Later mentions find the same names; the centre and point of the circles were not mentioned.
    for (const Case& c : cases) EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(*c.object)), c.listed);
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(centre)), "O");
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(through)), "Q");
    EXPECT_EQ(names.nameCounter, 3);
}

TEST(LmbNames, TakenNamesAndUnnamedObjects) {
    Engine e;
    LMBLookupMapAndNameGenerator names;
    // A name given earlier to another object, kept or generated, is not kept again.
    names.Register(S("k1"), S("A"));
    names.Register(S("k2"), S("P"));
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(e.Point("P"))), "B");
    // A circle named like a segment gets a free circle name: C0 taken, so C1.
    e.Point("Q0");
    names.Register(S("k3"), S("C0"));
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(e.Named(e.nbi.AddCircle(S("P"), S("Q0")), "12"))), "C1");
    // A name the program uses is never generated for another object, and stays its own.
    names.Reserve(S("C"));
    names.Reserve(S("C2"));
    names.Reserve(S("D"));
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(e.Point("p"))), "E");
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(e.Named(e.nbi.AddCircle(S("P"), S("Q0")), "34"))), "C3");
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(e.Point("D"))), "D");

    // An unnamed object keeps the name it got at its first mention.
    gobject& unnamed = *e.engine.LookupObject(e.nbi.AddPoint(0, 0)).get();
    const CEString key = LMBLookupMapAndNameGenerator::Key(unnamed);
    if (unnamed.get_name().AsString().empty()) {
        EXPECT_TRUE(key.allDigits()) << toUTF8(key);
    }
    const CEString first = names.FindValidateOrReplaceName(unnamed);
    EXPECT_EQ(names.FindValidateOrReplaceName(unnamed), first);
}

TEST(LmbNames, GeneratedSequences) {
    struct Case {
        int counter;
        const char* taken; // a name in use beforehand, or ""
        const char *letter, *circle, *mechanics;
    };
    const Case cases[] = {
        {0, "", "A", "C0", "mech_0"},     {1, "B", "C", "C0", "mech_0"},    {25, "", "Z", "C0", "mech_0"},
        {26, "", "A0", "C0", "mech_0"},   {51, "C0", "Z0", "C1", "mech_0"}, {52, "", "A1", "C1", "mech_1"},
        {78, "C2", "A2", "C3", "mech_2"},
    };
    for (const Case& c : cases) {
        LMBLookupMapAndNameGenerator names;
        if (*c.taken) names.Register(S("taken"), S(c.taken));
        names.nameCounter = c.counter;
        // Circle and mechanics numbering read the counter before the letter name moves it.
        EXPECT_EQ(toUTF8(names.assignNewCircleName(S("c"))), c.circle) << c.counter;
        EXPECT_EQ(toUTF8(names.assignNewMechanicsName(S("m"))), c.mechanics) << c.counter;
        EXPECT_EQ(toUTF8(names.assignNewName(S("k"))), c.letter) << c.counter;
        CEString found;
        EXPECT_TRUE(names.Lookup(S("k"), found));
        EXPECT_EQ(toUTF8(found), c.letter);
    }
    // A taken candidate still uses up its counter value.
    LMBLookupMapAndNameGenerator names;
    names.Register(S("x"), S("B"));
    names.nameCounter = 1;
    names.assignNewName(S("k"));
    EXPECT_EQ(names.nameCounter, 3);
}

TEST(LmbNames, SegmentsAreNamedFromTheirEnds) {
    Engine e;
    e.Point("P1");
    e.Point("P");
    e.Point("B");
    e.Point("A");
    LMBLookupMapAndNameGenerator names;
    gobject& p1p = *e.engine.LookupObject(e.nbi.AddSegment(S("P1"), S("P"))).get();
    gobject& ba = *e.engine.LookupObject(e.nbi.AddSegment(S("B"), S("A"))).get();
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(p1p)), "PP1");
    EXPECT_EQ(toUTF8(names.FindValidateOrReplaceName(ba)), "AB");
    // Registered without a freeness test: a second segment of the same points shares the name.
    EXPECT_EQ(toUTF8(names.Register(S("other"), S("AB"))), "AB");
    EXPECT_FALSE(names.NameIsFree(S("PP1")));
}
