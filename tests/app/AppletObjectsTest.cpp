// The drawable-object base and its list: names, colour texts, visibility
// tests and the section forwarding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"

using namespace app_test;

// Checks how drawable objects and their list turn into page text. The list names an object when it
// is added, and the later output builds on that name: section comments, visibility conditions,
// coordinate strings and traces. The tests run small TestObject and TestPoint objects through the
// list or call them directly, then compare whole fragments, so spacing, line breaks and order
// count too.
TEST(AppletObjectList, NamesObjectsByTheirPositionWhenAdded) {
    AppletGeometryObjectList list;
    auto* a = new TestObject;
    auto* b = new TestObject;
    auto* c = new TestObject;
    list.add(a);
    list.add(b);
    list.add(c);
    EXPECT_EQ(Narrow(a->m_name), "JGOB0");
    EXPECT_EQ(Narrow(b->m_name), "JGOB1");
    EXPECT_EQ(Narrow(c->m_name), "JGOB2");
    auto* front = new TestObject;
    list.insert(front);
    // The number comes from the count at the time of the call, not from the place in the list:
    // three objects were present, so the new head becomes JGOB3.
    EXPECT_EQ(Narrow(front->m_name), "JGOB3");
    AppletGeometryObjectListIterator it(list);
    EXPECT_EQ(it.Head(), front) << "insert puts the object first";
    list.add(nullptr);
    // Four objects remain, so the null add was ignored.
    EXPECT_EQ(list.Count(), 4);
}

// Hex channels are padded to two digits, so 5 becomes 05 and 16 becomes 10. The last RGBA argument
// is a transparency in percent and is turned into opacity: 25 gives 1 - 0.25 = 0.75.
TEST(AppletObjectList, ColourTexts) {
    struct Row {
        CEString got;
        char const* expected;
    } rows[] = {
        {AppletGeometryObject::MakeJavaScriptColor(255, 128, 0), "#ff8000"},
        {AppletGeometryObject::MakeJavaScriptColor(0, 5, 16), "#000510"},
        {AppletGeometryObject::MakeTypeScriptColor(255, 128, 0), "0xff8000"},
        {AppletGeometryObject::MakeJavaScriptRGBA(255, 128, 0, 0), "255, 128, 0, 1.00"},
        {AppletGeometryObject::MakeJavaScriptRGBA(1, 2, 3, 25), "1, 2, 3, 0.75"},
        {AppletGeometryObject::MakeJavaScriptRGBA(1, 2, 3, 100), "1, 2, 3, 0.00"},
        {AppletGeometryObject::MakeLuaColor(255, 128, 0), "{255, 128, 0}"},
    };
    for (auto const& row : rows) EXPECT_EQ(Narrow(row.got), row.expected);

    TestObject o;
    // 101 is dotted, 102 and 105 are dashed, and the other values tried, 0 included, come out
    // smooth.
    std::pair<int, char const*> styles[] = {{100, "\"smooth\""}, {101, "\"dotted\""}, {102, "\"dashed\""},
                                            {105, "\"dashed\""}, {106, "\"smooth\""}, {0, "\"smooth\""}};
    for (auto const& [style, word] : styles) {
        o.m_line_style = style;
        EXPECT_EQ(Narrow(o.GetLuaStyle()), word) << style;
    }
    o.m_red = 10;
    o.m_green = 20;
    o.m_blue = 30;
    // Both calls append to the same fragment, so the expected text holds the two colour lines in
    // call order.
    codefragment f;
    o.AddSetColorCode(CEString("g"), f);
    o.AddMathematicaSetColorCode(f);
    EXPECT_EQ(Narrow(f.text), "g.setColor(new Color(10,20,30));\nRGBColor[10/255,20/255,30/255],\n");
    EXPECT_FALSE(o.IsFilled());
    o.m_fill_style = 107;
    EXPECT_TRUE(o.IsFilled());
}

TEST(AppletObjectList, VisibilityTestsWrapTheDrawingLines) {
    TestObject plain;
    plain.m_name = CEString("JGOB0");
    codefragment f;
    plain.AddJavaScriptDrawCode(f, CEString("ctx"));
    EXPECT_EQ(Narrow(f.text), "drawIt(ctx);\n");
    // Equal start and end levels show that the braces balance; a level left raised would indent
    // whatever is written next.
    EXPECT_EQ(f.level, 0);

    // The constructor argument gives the object a visibility condition, tested in the page as its
    // name plus "Vis".
    TestObject shown(true);
    shown.m_name = CEString("JGOB1");
    codefragment js;
    shown.AddJavaScriptDrawCode(js, CEString("ctx"));
    EXPECT_EQ(Narrow(js.text), "if (JGOB1Vis>0) \n{\n    drawIt(ctx);\n}\n");
    EXPECT_EQ(js.level, 0);

    codefragment lua;
    shown.AddLuaDrawCode(lua, CEString("ctx"));
    EXPECT_EQ(Narrow(lua.text), "if (JGOB1Vis>0) then\n    draw()\nend\n");

    codefragment ts;
    shown.AddTypeScriptVisibilityTestStartCode(ts);
    shown.AddTypeScriptVisibilityTestEndCode(ts);
    EXPECT_EQ(Narrow(ts.text), "if (this.JGOB1Vis>0) \n{\n}\n");

    // An end without a start, on a fresh fragment already at level 0.
    codefragment floor;
    shown.AddJavaScriptVisibilityTestEndCode(floor);
    EXPECT_EQ(floor.level, 0) << "the level never falls below zero";
}

TEST(AppletObjectList, SectionsWriteCommentLinesAndSkipInertObjects) {
    AppletGeometryObjectList list;
    auto* a = new TestObject;
    auto* b = new TestObject;
    list.add(a);
    list.add(b);
    codefragment bounds;
    list.AddJavaScriptBoundsCode(bounds);
    // Bounds are written in two passes over the list, the ordinary ones for both objects first and
    // then the infinite-line ones, rather than object by object.
    EXPECT_EQ(Narrow(bounds.text),
              "// Bounds JGOB0\nwrld.extend(0, 0);\n// Bounds JGOB1\nwrld.extend(0, 0);\n"
              "// ILine Bounds JGOB0\nwrld.extend(1, 1);\n// ILine Bounds JGOB1\nwrld.extend(1, 1);\n");

    // An inert object keeps its declaration but drops out of the compute and bounds sections,
    // without even a comment line.
    b->m_inert = true;
    codefragment declare, compute, bounds2, lua;
    list.AddJavaScriptDeclarationCode(declare, nullptr);
    list.AddJavaScriptComputeCode(compute);
    list.AddJavaScriptBoundsCode(bounds2);
    list.AddLuaComputeCode(lua);
    EXPECT_EQ(Narrow(declare.text), "// Declare JGOB0\nlet JGOB0D = 0;\n// Declare JGOB1\nlet JGOB1D = 0;\n");
    EXPECT_EQ(Narrow(compute.text), "// Compute JGOB0\nJGOB0D = 1;\n");
    EXPECT_EQ(bounds2.text.find(L"JGOB1"), CEString::npos);
    EXPECT_EQ(Narrow(lua.text), "-- Compute JGOB0\n");

    codefragment mathematica;
    list.AddMathematicaDrawCode(mathematica);
    // The final object is written differently from those before it, and b still takes that place
    // although it is inert.
    EXPECT_EQ(Narrow(mathematica.text), "more\nlast\n");
    AppletGeometryObjectList empty;
    codefragment none;
    empty.AddMathematicaDrawCode(none);
    EXPECT_TRUE(none.text.empty());
}

TEST(AppletObjectList, BackPointersAndDragHandles) {
    AppletGeometryObjectList list;
    // Only the addresses of these ints matter: they serve as three distinct engine identities.
    int engine_a = 0, engine_b = 0, engine_c = 0;
    auto* first = new TestPoint;
    auto* second = new TestPoint;
    auto* other = new TestObject;
    first->m_back_pointer = &engine_a;
    second->m_back_pointer = &engine_a;
    other->m_back_pointer = &engine_b;
    list.add(first);
    list.add(second);
    list.add(other);
    EXPECT_EQ(list.GetObjectWithBackPointer(&engine_a), first);
    EXPECT_EQ(list.GetObjectWithBackPointer(&engine_c), nullptr);
    // The casts are good for comparing pointers only; no gpoint lives at these addresses, so
    // nothing may read through them. engine_c belongs to no object and must simply match nothing.
    std::vector<gpoint const*> handles = {reinterpret_cast<gpoint const*>(&engine_a),
                                          reinterpret_cast<gpoint const*>(&engine_b),
                                          reinterpret_cast<gpoint const*>(&engine_c)};
    list.MarkDragHandles(handles);
    EXPECT_TRUE(first->m_drag_handle);
    EXPECT_FALSE(second->m_drag_handle) << "only the first object of an engine point";

    EXPECT_EQ(Narrow(first->XString(true)), "this.JGOB0X");
    // This rewrites the stored names, whereas XString(true) only prefixes the text it returns. The
    // XString check therefore has to come first, while the name is still JGOB0.
    list.AddThisToNames();
    EXPECT_EQ(Narrow(other->m_name), "this.JGOB2");
}

TEST(AppletObjectList, PointTracesAreCountedAndRegisteredInOrder) {
    AppletGeometryObjectList list;
    auto* point = new TestPoint;
    list.add(point);
    // A point alone does not count as a trace.
    EXPECT_FALSE(list.HavePointTrace());
    auto* trace = new AppletGeometryPointTrace(point);
    trace->m_red = 255;
    trace->m_line_thickness = 2;
    list.add(trace);
    list.add(new AppletGeometryPointTrace(point));
    EXPECT_TRUE(list.HavePointTrace());
    EXPECT_EQ(list.NPointTraces(), 2);
    codefragment f;
    // Traces are numbered among themselves: the two stand at list positions 1 and 2 but get
    // indices 0 and 1. Both read the coordinates of the point they follow, JGOB0. The second keeps
    // the default black and thickness 1, and without a visibility condition the last function
    // returns 1.
    list.AddInteractiveTraces(f);
    EXPECT_EQ(Narrow(f.text),
              "interactiveTraces[0] = new interactiveTrace(InteractiveTraceArrayMax,function() { return JGOB0X;}, "
              "function() {return JGOB0Y},\"#ff0000\" , 2, function() {return 1;});\n"
              "interactiveTraces[1] = new interactiveTrace(InteractiveTraceArrayMax,function() { return JGOB0X;}, "
              "function() {return JGOB0Y},\"#000000\" , 1, function() {return 1;});\n");
}
