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
#include "JavaMathematicaPrograms.h"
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
                       {1.0 / 3.0, "public double p = 0.333333333333333;"},
                       {std::nan(""), "public double p = 0;"},
                       {HUGE_VAL, "public double p = 0;"}};
    for (Case const& c : cases) {
        codefragment f;
        generator.AddParameterDeclaration(Var("p", c.value), f);
        EXPECT_EQ(Narrow(f.text), std::string(c.text) + "\n") << c.value;
    }
}

// The applets of the example programs (and a mechanics figure), one with
// hostile labels, compiled in one javac run and run in one java process.
TEST(JavaApplet, ExampleAppletsCompileAndDrawTheSolvedPoints) {
    std::string const javac = Installed("javac"), java = Installed("java");
    if (javac.empty() || java.empty()) GTEST_SKIP() << "javac is not installed";
    namespace fs = std::filesystem;
    std::string const dir = std::string(LUMBRA_TEST_TMPDIR) + "/java_examples_" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> sources;
    std::vector<std::string> headless;
    for (auto const& entry : fs::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/tests/app/java")) {
        if (entry.is_directory()) continue;
        std::string const name = entry.path().filename().string();
        fs::copy_file(entry.path(), dir + "/" + name);
        // The runner needs the headless stand-ins; it is compiled with them.
        (name == "RunApplets.java" ? headless : sources).push_back(dir + "/" + name);
    }
    for (auto const& entry : fs::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/tests/app/java/headless"))
        headless.push_back(entry.path().string());
    std::vector<std::string> examples;
    for (auto const& entry : fs::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        std::string const name = entry.path().filename().string();
        if (name.rfind("app_", 0) == 0 && entry.path().extension() == ".lmb") examples.push_back(name);
    }
    std::sort(examples.begin(), examples.end());
    examples.push_back("pendulum.lmb");

    std::map<std::string, std::map<std::string, std::pair<double, double>>> expected;
    std::vector<std::string> classes;
    bool hostile_done = false;
    for (std::string const& example : examples) {
        std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/examples/" + example);
        std::stringstream program;
        program << in.rdbuf();
        std::unique_ptr<ProgramModel> built = ModelOf(program.str());
        std::string title = example.substr(0, example.size() - 4);
        // A slider on a parameter and a value display of a result, labelled
        // with text that would end a Java string or line, on the first example.
        if (!hostile_done) {
            AppletGenerator lists(built->Model(), CEString());
            lists.ComputeInputsOutputsParameters();
            ASSERT_GT(lists.m_internal_inputs.Count(), 0);
            ASSERT_GT(lists.m_internal_outputs.Count(), 0);
            SymScalar const parameter = *lists.m_internal_inputs.Item(0);
            auto* slider = new SliderInputScalarUIElement(parameter);
            slider->m_minimum = parameter.RealValue() - SCReal(1.0);
            slider->m_maximum = parameter.RealValue() + SCReal(1.0);
            built->Model()->m_inputs.Append(slider);
            built->Model()->m_outputs.Append(
                new TextOutputScalarUIElement(*lists.m_internal_outputs.Item(0), 8, nullptr));
            for (UIElementList* list : {&built->Model()->m_inputs, &built->Model()->m_outputs}) {
                UIElementListIterator it(*list);
                for (UIElement* e = it.Head(); e; e = it.Next())
                    e->m_label = CEString("a\"b\\\n\")); System.exit(3); //");
            }
            title = "Ti tle " + title;
            hostile_done = true;
        }
        std::string const source = Narrow(built->Engine()->GenerateJavaApplet(built->Model(), CEString(title.c_str())));
        AppletGenerator naming(nullptr, CEString(title.c_str()));
        std::string const cls = Narrow(naming.ClassStem());
        std::ofstream(dir + "/" + cls + ".java", std::ios::binary) << source;
        sources.push_back(dir + "/" + cls + ".java");
        classes.push_back(cls);
        expected[cls] = XmlPoints(built->result);
        ASSERT_FALSE(expected[cls].empty()) << example << ": " << built->result;
    }
    ASSERT_TRUE(hostile_done);

    std::vector<std::string> args = {"-Xlint:all,-serial", "-d", dir};
    args.insert(args.end(), sources.begin(), sources.end());
    ProcessResult compiled = RunProcess(javac, args, "", false, 300);
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.err;
    // Only the old applet and event interfaces are warned about.
    std::istringstream warnings(compiled.err);
    for (std::string line; std::getline(warnings, line);)
        if (Has(line, "warning: [")) {
            EXPECT_TRUE(Has(line, "[deprecation]") || Has(line, "[removal]")) << line;
        }

    // Without a screen the applet, button and label classes cannot be made:
    // the same sources are compiled again beside stand-ins that take their place.
    std::string const run_dir = dir + "/headless";
    fs::create_directories(run_dir);
    std::vector<std::string> again = {"-nowarn", "-d", run_dir};
    again.insert(again.end(), sources.begin(), sources.end());
    again.insert(again.end(), headless.begin(), headless.end());
    ProcessResult recompiled = RunProcess(javac, again, "", false, 300);
    ASSERT_EQ(recompiled.exitStatus, 0) << recompiled.err;
    std::vector<std::string> run = {"-Djava.awt.headless=true", "-cp", run_dir, "RunApplets"};
    run.insert(run.end(), classes.begin(), classes.end());
    ProcessResult r = RunProcess(java, run, "", false, 300);
    ASSERT_EQ(r.exitStatus, 0) << r.err << r.out;

    std::map<std::string, int> matched;
    std::vector<std::string> captions;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string cls, kind;
        words >> cls >> kind;
        if (kind == "done") ++matched[cls + " done"];
        if (kind == "caption") captions.push_back(line);
        if (kind != "string") continue;
        double x = 0, y = 0;
        std::string label;
        words >> x >> y;
        std::getline(words >> std::ws, label);
        auto const& points = expected[cls];
        auto const at = points.find(label);
        if (at == points.end()) continue;
        EXPECT_NEAR(x, at->second.first, 1e-9) << cls << " " << label;
        EXPECT_NEAR(y, at->second.second, 1e-9) << cls << " " << label;
        ++matched[cls];
    }
    // The hostile caption arrives as text, line break and all.
    bool hostile_caption = false;
    for (std::string const& line : captions) hostile_caption |= Has(line, "caption a\"b\\\\n\")); System.exit(3); //");
    EXPECT_TRUE(hostile_caption) << r.out;
    for (std::string const& cls : classes) {
        EXPECT_EQ(matched[cls + " done"], 1) << cls << " did not run through\n" << r.out;
        EXPECT_GT(matched[cls], 0) << cls << ": no labelled point drawn\n" << r.out;
    }
}

} // namespace
