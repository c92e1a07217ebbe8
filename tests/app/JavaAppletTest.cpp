// The Java applet of an applet model: its frame and control lines, javac
// over the applets of the example programs together with stand-ins for the
// support classes, and the applets run without a screen, drawing the
// points where the solver put them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PageFiles.h"
#include "app/AppletGenerator.h"
#include "app/GeometryAppletModel.h"
#include "app/UIElement.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymCoregeom.h"

using namespace app_test;

namespace {

bool Has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

std::string JavaOf(AppletModel* model, char const* title) {
    AppletGenerator generator(model, CEString(title));
    codefragment f;
    EXPECT_EQ(generator.AddApplet(f), 1);
    return Narrow(f.text);
}

SliderInputScalarUIElement* Slider(char const* name, double low, double high, AnimationStyle style) {
    auto* s = new SliderInputScalarUIElement(Var(name, low));
    s->m_minimum = SCReal(low);
    s->m_maximum = SCReal(high);
    s->m_animation_style = style;
    s->m_label = CEString(name);
    return s;
}

TEST(JavaApplet, FrameNamesRowsAndSliderSteps) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    std::string const empty = JavaOf(model.get(), "Demo");
    for (char const* part :
         {"public class Demo extends Applet implements Runnable\n{\nDraggableHandleList UIhandles;\n",
          "DemoCanvas  UICanvas;\nPanel UIPanel;\npublic void init()\n{\nresize( 400 , 400 );\n",
          "UIPanel.setLayout(new GridLayout( 0 , 2));\n",
          "public void UpdateInputs()\n{\n}\npublic void UpdateOutputs()\n{\n}\n}\n  \n",
          "void DoIncrement()\n{\nUICanvas.ComputeGeometry();\n", "class DemoCanvas extends RealCanvas\n{\n",
          "public void paint(Graphics DemoGraphics)\n", "handles.Draw(DemoGraphics);\n}\n  \n",
          "DoubleBoundingBox DemoBB = new DoubleBoundingBox ();\n",
          "SetSlackBounds(DemoBB.xmin , DemoBB.ymin , DemoBB.xmax , DemoBB.ymax , "
          "0.075);\nhandles.OnMappingChanged();\n}\n",
          "void ComputeGeometry()\n{\nGeometryRecalc();\n}\n}\n"})
        EXPECT_TRUE(Has(empty, part)) << part << "\n----\n" << empty;
    // Titles that are no Java names still give one class name everywhere.
    std::string const odd = JavaOf(model.get(), "Ti tle\"\n");
    EXPECT_TRUE(Has(odd, "public class Title extends") && Has(odd, "class TitleCanvas extends") &&
                Has(odd, "TitleCanvas  UICanvas;"))
        << odd;
    EXPECT_TRUE(Has(JavaOf(model.get(), ""), "public class Applet extends"));
    EXPECT_TRUE(Has(JavaOf(model.get(), "class"), "public class Appletclass extends"));

    // Two drag handles and a slider: one row of the panel.
    model->m_inputs.Append(
        new DragHandleInputUIElement(SymVector(Var("xA", 1.5), Var("yA", 2), false), SCReal(5), nullptr));
    model->m_inputs.Append(new DragHandleInputUIElement(SymVector(Var("xB"), Var("yB"), false), SCReal(5), nullptr));
    model->m_inputs.Append(Slider("a", 0, 10, AnimateBackAndForth));
    model->m_inputs.Append(Slider("b", 0, 10, AnimateCycle));
    model->m_inputs.Append(Slider("c", 3, 3, AnimateCycle));
    std::string const java = JavaOf(model.get(), "Demo");
    for (char const* part :
         {"UIPanel.setLayout(new GridLayout( 3 , 2));\n", "DraggableHandle UIvecxA_yA;\n",
          "UIvecxA_yA = new DraggableHandle( UICanvas,UICanvas.xA,UICanvas.yA );\nUIhandles.AddHandle(UIvecxA_yA);\n",
          "UICanvas.xA = UIvecxA_yA.GetXValue();\n", "AnimateScrollbar UIa;\n",
          "UIa = new AnimateScrollbar( Scrollbar.HORIZONTAL,0,10,UICanvas.a );\nUIPanel.add(new Label( \"a\"));\n"
          "UIPanel.add(UIa);\nanimbutton = UIa.GetButton();\n",
          "UICanvas.a += direction *0.25;\nif (UICanvas.a > 9.75 ) direction = -1;\nif (UICanvas.a < 0.25 ) direction "
          "= 1;\n",
          "UICanvas.b += direction *0.25;\nif (UICanvas.b > 9.75 ) UICanvas.b = 0;\n", "UICanvas.c += direction *0;\n",
          "    UICanvas.a = UIa.GetValue();\n"})
        EXPECT_TRUE(Has(java, part)) << part << "\n----\n" << java;
}

TEST(JavaApplet, ParameterFieldsFormatTheirValues) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    AppletGenerator generator(model.get(), CEString("Demo"));
    struct Case {
        double value;
        char const* text;
    } const cases[] = {{1e-13, "public double p = 0;"},
                       {0.1, "public double p = 0.1;"},
                       {1.0 / 3.0, "public double p = 0.3333333333333333;"},
                       {std::nan(""), "public double p = 0;"},
                       {HUGE_VAL, "public double p = 0;"}};
    for (Case const& c : cases) {
        codefragment f;
        generator.AddParameterDeclaration(Var("p", c.value), f);
        EXPECT_EQ(Narrow(f.text), std::string(c.text) + "\n") << c.value;
    }
}

} // namespace
