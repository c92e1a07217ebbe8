// The control framework: ids, number formats, the element lists'
// forwarding and counters, and one page name per variable.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/PageScript.h"
#include "symgeometry/SymCoregeom.h"

using namespace app_test;

namespace {

// Writes a recognisable word for each call it gets, so the list's output shows which overload was
// used, in which order and with which number.
class CountingInput : public InputScalarUIElement {
public:
    CountingInput(SymScalar const& s, bool timer, int entries, bool handle)
        : InputScalarUIElement(s), m_timer(timer), m_entries(entries), m_handle(handle) {}
    using InputScalarUIElement::AddJavaScriptInput;
    // Counts the questions, so a test can tell whether the list stopped asking after the first
    // yes.
    bool NeedTimer() override {
        ++m_asked;
        return m_timer;
    }
    void AddJavaScriptInput(codefragment& f) override { f.Add(CEString("read ") + m_id); }
    // Without a handle it leaves the counter alone; advancing it there would put a gap in the
    // handle numbers.
    void AddJavaScriptInput(codefragment& f, int& counter) override {
        if (!m_handle) return;
        f.Add(CEString("handle ") + CEString(std::to_wstring(counter)));
        ++counter;
    }
    // The result says whether a handle was written, which an element without one must deny.
    bool AddJavaScriptDragHandleDec(codefragment& f) override {
        if (!m_handle) return false;
        f.Add(CEString("new Circle(") + m_id + CEString(")"));
        return true;
    }
    // Writes the index it was given and returns how many entries it claims, so the sum carried
    // from element to element becomes visible.
    int AddMechanicsPass1(codefragment& f, int index, bool) override {
        f.Add(CEString(std::to_wstring(index)));
        return m_entries;
    }
    bool m_timer;
    int m_entries;
    bool m_handle;
    int m_asked = 0;
};

// The override of one overload would hide the base's counter version, hence the first using line;
// the second inherits the constructors.
class DefinedVelocity : public MechanicsDefinedVelocityScalarUIElement {
public:
    using MechanicsDefinedVelocityScalarUIElement::AddJavaScriptInput;
    using MechanicsDefinedVelocityScalarUIElement::MechanicsDefinedVelocityScalarUIElement;
    void AddJavaScriptInput(codefragment& f) override { f.Add(CEString("velocity ") + m_id); }
};

} // namespace

TEST(UIElementFramework, IdsLabelsAndNumberFormats) {
    TestInput t(Var("t", 2.5));
    EXPECT_EQ(Narrow(t.m_id), "UIt");
    EXPECT_EQ(Narrow(t.m_label), "t");
    EXPECT_EQ(t.m_number_format, 5);
    EXPECT_EQ(t.m_element_type, UIElement::ScalarElement);

    // The last hex digit gives the number of digits: 0x23 has 3 and 0x45 has 5. Of these rows only
    // 0x23 switches to a fixed count of decimals, so pi shows as 3.142 there and with five
    // significant digits, 3.1416, in the others.
    struct Row {
        int format;
        char const* digits;
        char const* method;
        char const* printf_format;
        char const* value;
    } rows[] = {
        {5, "5", "toPrecision(5)", "%.5g", "3.1416"},
        {0x23, "3", "toFixed(3)", "%.3f", "3.142"},
        {0x45, "5", "toPrecision(5)", "%.5g", "3.1416"},
    };
    for (auto const& row : rows) {
        t.m_number_format = row.format;
        EXPECT_EQ(Narrow(t.DecimalDigitsString()), row.digits) << row.format;
        EXPECT_EQ(Narrow(t.ToFixedString()), row.method) << row.format;
        EXPECT_EQ(Narrow(t.PrintfFormatString()), row.printf_format) << row.format;
        EXPECT_EQ(Narrow(t.FormatValue(SCReal(3.14159265))), row.value) << row.format;
    }
    EXPECT_EQ(t.LinesOfUI(), 1);
    EXPECT_FALSE(t.NeedTimer());
    // One fragment serves both calls; an input that overrides neither must leave it empty.
    codefragment nothing;
    t.AddJavaScriptInit(nothing);
    t.AddJavaScriptOutput(nothing);
    EXPECT_TRUE(nothing.text.empty());

    InputVectorUIElement v(SymVector(Var("px"), Var("py"), false));
    EXPECT_EQ(Narrow(v.m_id), "UIvecpx_py");
    EXPECT_EQ(Narrow(v.m_label), "px, py");
    // The flag puts "this." before the name for this one answer. The next call without it must
    // give the bare name again.
    EXPECT_EQ(Narrow(v.XExpression(true)), "this.px");
    EXPECT_EQ(Narrow(v.XExpression(false)), "px") << "the prefix stays on the private copy";

    // The id on the page is "UIIN" followed by the element's own id, UIr.
    RandomInputScalarUIElement r(Var("r"));
    EXPECT_EQ(Narrow(r.HtmlId()), "UIINUIr");
}

// A variable named like a keyword or a global of the page's library gets one
// mangled page name, in ids and declarations alike.
TEST(UIElementFramework, ReservedNamesAreMangledTheSameEverywhere) {
    for (char const* name : {"class", "load", "lerp", "log", "Point", "time", "document"}) {
        SymScalar v = Var(name);
        CEString page = PageScriptName(v);
        EXPECT_NE(Narrow(page), name);
        JavaScriptAppletCodeGenerator generator;
        // Were the two names to differ, the control would set one variable and the recalculation
        // would read another.
        EXPECT_EQ(page, v->AsCodeString(generator)) << "the recalculation code uses the same name";
        TestInput input(v);
        EXPECT_EQ(input.m_id, CEString("UI") + page);
    }
    EXPECT_EQ(Narrow(PageScriptName(Var("speed"))), "speed");
}

TEST(UIElementFramework, ListOrderCountersAndQueries) {
    UIElementList list;
    auto* slider = new CountingInput(Var("a"), true, 2, true);
    // Placed between the two counting elements on purpose, so that a change of order or a skipped
    // index shows.
    auto* velocity = new DefinedVelocity(Var("x"), Var("v"), Var("v"), SymScalar(0), false);
    auto* text = new CountingInput(Var("b"), false, 3, true);
    list.Append(slider);
    list.Append(velocity);
    list.Append(text);

    codefragment inputs;
    // The defined velocity is second in the list but its line comes last, after the ordinary
    // reads.
    list.AddJavaScriptUpdateInputs(inputs);
    EXPECT_EQ(Narrow(inputs.text), "read UIa\nread UIb\nvelocity UIv\n");

    codefragment on_move;
    // Numbers run over the elements with handles: the velocity writes nothing, so b gets 1
    // although it stands third.
    list.AddJavaScriptUpdateInputsOnMove(on_move);
    EXPECT_EQ(Narrow(on_move.text), "handle 0\nhandle 1\n");

    codefragment handles;
    list.AddJSDragHandleDec(handles);
    EXPECT_EQ(Narrow(handles.text), "new Circle(UIa)\n, new Circle(UIb)\n");

    EXPECT_TRUE(list.NeedTimer());
    EXPECT_EQ(text->m_asked, 0) << "later elements are not asked";

    codefragment pass;
    // The defined velocity takes its two entries between the counting elements.
    EXPECT_EQ(list.AddMechanicsPass1(pass, 4, false), 11);
    EXPECT_EQ(Narrow(pass.text), "4\nx = InternalMechanicsY[6];\nv = InternalMechanicsY[7];\n8\n");

    EXPECT_EQ(list.LinesOfUI(), 3);
    EXPECT_FALSE(list.HaveRandom());
    list.Append(new RandomInputScalarUIElement(Var("r")));
    EXPECT_TRUE(list.HaveRandom());

    // With no elements the starting index must come back unchanged, so that 7 stays 7.
    UIElementList empty;
    codefragment none;
    EXPECT_FALSE(empty.NeedTimer());
    EXPECT_EQ(empty.LinesOfUI(), 0);
    EXPECT_EQ(empty.AddMechanicsPass2(none, 7, true), 7);
}

// Unlike the parameter declarations, which turn such values into 0, these texts keep infinities
// and the indeterminate value under their JavaScript names. A value as small as 1e-13 still
// becomes 0.
TEST(UIElementFramework, NumberTextsOfTheScript) {
    struct Row {
        SCReal value;
        char const* expected;
    } rows[] = {
        {SCReal(0.5), "0.5"},
        {SCReal(1e-13), "0"},
        {SCReal(nt_plus_infinity), "Infinity"},
        {SCReal(nt_minus_infinity), "-Infinity"},
        {SCReal(nt_indeterminate), "NaN"},
    };
    for (auto const& row : rows) EXPECT_EQ(Narrow(PageScriptNumber(row.value)), row.expected);
    EXPECT_EQ(Narrow(PageScriptFixed(-2.5)), "-2.500000");
    EXPECT_EQ(Narrow(PageScriptFixed(1.0 / 0.0)), "Infinity");
}

// A control's stem that equals another's, or is one with a word in capitals after it (either
// way round, or through a slider's value field "UIIN"), takes its place in the lists as a prefix;
// a stem followed by a small letter meets nothing.
TEST(UIElementFramework, StemsThatMeetTakeTheirPlace) {
    UIElementList inputs, outputs;
    for (char const* name : {"a", "aB", "ab", "r", "INUIr"}) inputs.Append(new TestInput(Var(name)));
    for (char const* name : {"rndButton", "bC", "b"}) outputs.Append(new TestInput(Var(name)));
    // The number in a changed stem is the element's place, counted from 1 and running on from the
    // inputs into the outputs: aB is second, b is 5 + 3 = 8. The later of two meeting stems
    // changes, even when it is the shorter, as b is after bC. INUIr meets r because "UI" + "INUIr"
    // spells the id of r's value field.
    MakeElementStemsDistinct(inputs, outputs);
    std::vector<std::string> ids;
    for (UIElementList* list : {&inputs, &outputs}) {
        UIElementListIterator it(*list);
        for (UIElement* e = it.Head(); e; e = it.Next()) ids.push_back(Narrow(e->m_id));
    }
    EXPECT_EQ(
        ids, (std::vector<std::string>{"UIa", "UI2_aB", "UIab", "UIr", "UI5_INUIr", "UI6_rndButton", "UIbC", "UI8_b"}));
}
