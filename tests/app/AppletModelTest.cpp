// The applet model: page size from bounds, draw list, external outputs and
// copying settings.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AppletModel.h"

using namespace app_test;

namespace {

// Checks the state AppletModel keeps for a page: its size, the objects it draws, the scalars it
// outputs and the settings it hands to another model. Box builds the regions that turn automatic
// bounds off, after which the size is worked out from the region's shape and the stored width and
// height. The other tests fill a model through its lists and compare the generated text or the
// copied fields.
s_region Box(double xmin, double xmax, double ymin, double ymax) {
    s_region r;
    r.xmin = SCReal(xmin);
    r.xmax = SCReal(xmax);
    r.ymin = SCReal(ymin);
    r.ymax = SCReal(ymax);
    r.defined = 1;
    return r;
}

} // namespace

TEST(AppletModel, PageSizeFollowsTheBounds) {
    struct Row {
        double xmin, xmax, ymin, ymax;
        int width;
    } rows[] = {
        {0, 20, 0, 10, 500}, // aspect 2: twice the height exceeds the width
        {0, 5, 0, 10, 250},
        {0, 3, 4, 4, 500}, // no height: aspect 1
        {0, 1, 0, 3, 167}, // rounded up
    };
    // A fresh model per row keeps automatic bounds on until SetScreenBounds. A region narrower
    // than it is high scales the width: 5 by 10 gives 500 * 0.5 = 250, and 1 by 3 gives 166.67,
    // rounded up to 167.
    for (auto const& row : rows) {
        AppletModel model;
        model.m_width = 500;
        model.m_height = 500;
        EXPECT_EQ(model.GetAppletWidth(), 500) << "automatic bounds keep the stored size";
        model.SetScreenBounds(Box(row.xmin, row.xmax, row.ymin, row.ymax));
        EXPECT_FALSE(model.m_automatic_bounds);
        EXPECT_EQ(model.GetAppletWidth(), row.width) << row.xmax << " " << row.ymax;
    }
    AppletModel model;
    model.m_width = 500;
    model.m_height = 500;
    model.SetBounds(Box(0, 20, 0, 10));
    // For a wide region the height gives way instead: 500 * 10 / 20 = 250.
    EXPECT_EQ(model.GetAppletHeight(), 250);
    EXPECT_EQ(model.m_background_transparency, 0) << "an opaque background";
}

TEST(AppletModel, DrawListWritesOnlyItsObjects) {
    AppletModel model;
    auto* drawn = new TestObject;
    auto* hidden = new TestObject;
    // Adding to m_objects is what names the objects, JGOB0 and then JGOB1. Only the first also
    // enters the draw list, so only its name may appear in the drawing text.
    model.m_objects.add(drawn);
    model.m_objects.add(hidden);
    model.m_draw_list.Append(drawn);
    codefragment js, lua;
    model.AddJavaScriptDrawCode(js);
    model.AddLuaDrawCode(lua);
    EXPECT_EQ(Narrow(js.text), "// Draw JGOB0\ndrawIt(ctx);\n");
    EXPECT_EQ(Narrow(lua.text), "-- Draw JGOB0\ndraw()\n");
    codefragment declare;
    model.AddJavaScriptDeclarationCode(declare, nullptr);
    EXPECT_NE(declare.text.find(L"JGOB1D"), CEString::npos) << "an invisible object still declares";
}

TEST(AppletModel, ExternalOutputsAndCopies) {
    AppletModel model;
    model.AddOutputElement(new OutputScalarUIElement(Var("a")));
    model.AddOutputElement(new OutputVectorUIElement(SymVector(Var("x"), Var("y"), false)));
    SymScalarList outputs;
    model.GetExternalOutputs(outputs);
    // Two elements give three scalars, because the vector contributes x and y separately, in the
    // order the elements were added.
    ASSERT_EQ(outputs.Count(), 3);
    EXPECT_EQ(Narrow(outputs.Item(0)->AsString(15)), "a");
    EXPECT_EQ(Narrow(outputs.Item(1)->AsString(15)), "x");
    EXPECT_EQ(Narrow(outputs.Item(2)->AsString(15)), "y");

    model.m_title = CEString("T");
    model.m_page_name = CEString("P");
    model.m_background_transparency = 40;
    model.m_width = 300;
    // This also clears m_automatic_bounds, so the copy has a changed flag to show as well as the
    // region.
    model.SetScreenBounds(Box(0, 1, 0, 2));
    AppletModel copy;
    model.CopySettings(copy);
    EXPECT_EQ(Narrow(copy.m_title), "T");
    EXPECT_TRUE(copy.m_page_name.empty()) << "the page name stays";
    EXPECT_EQ(copy.m_background_transparency, 40);
    EXPECT_EQ(copy.m_width, 300);
    EXPECT_FALSE(copy.m_automatic_bounds);
    EXPECT_EQ(copy.m_screen_bounds.ymax.AsDouble(), 2.0);
    EXPECT_EQ(copy.m_screen_bounds.defined, 1);
}
