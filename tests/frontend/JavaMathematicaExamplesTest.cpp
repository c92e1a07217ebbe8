// The Java applets and Mathematica modules of the example programs: the
// program runs as `lumbra xml seed=1` runs it, the app builder makes the
// page's model, and the two targets are read by javac and java, and by a
// reader of our own in place of a kernel, against the solver's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../app/AppTestSupport.h"
#include "../app/PageFiles.h"
#include "JavaMathematicaPrograms.h"
#include "app/AppletGenerator.h"
#include "app/GeometryAppletModel.h"
#include "app/UIElement.h"
#include "engine/GeometryEngine.h"

using namespace app_test;

namespace {

bool Has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// The applets of the example programs (and a mechanics figure), one with
// hostile labels, compiled in one javac run and run in one java process.
TEST(JavaAppletExamples, ExampleAppletsCompileAndDrawTheSolvedPoints) {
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

TEST(MathematicaModuleExamples, SmallFigureWhole) {
    std::unique_ptr<ProgramModel> built = ModelOf("point A\ncoordinates A 1 2\n");
    EXPECT_EQ(Narrow(built->Engine()->GenerateMathematicaApplet(built->Model())),
              "Panel@DynamicModule[ {\nJGOB0X, JGOB0Y},    JGOB0X =Dynamic@ 1;\n    JGOB0Y =Dynamic@ 2;\nColumn@{\n"
              "Dynamic@Show[Graphics[{\nRGBColor[0/255,0/255,255/255],\nText[\"A\" , {JGOB0X,JGOB0Y},{1,1}]\n}]]}]");
}

// Every example's module passes the reader, and its drawn points evaluate
// to the solver's; one small figure's module is compared whole.
TEST(MathematicaModuleExamples, ExampleModulesParseAndEvaluateToTheSolvedPoints) {
    std::string const python = Installed("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    namespace fs = std::filesystem;
    std::vector<std::string> examples;
    for (auto const& entry : fs::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        std::string const name = entry.path().filename().string();
        if (name.rfind("app_", 0) == 0 && entry.path().extension() == ".lmb") examples.push_back(name);
    }
    std::sort(examples.begin(), examples.end());
    examples.push_back("pendulum.lmb");
    std::vector<std::string> args = {std::string(LUMBRA_SOURCE_DIR) + "/tests/app/mathematica_check.py"};
    for (std::string const& example : examples) {
        std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/examples/" + example);
        std::stringstream program;
        program << in.rdbuf();
        std::unique_ptr<ProgramModel> built = ModelOf(program.str());
        std::string const module = Narrow(built->Engine()->GenerateMathematicaApplet(built->Model()));
        std::string points;
        for (auto const& [id, at] : XmlPoints(built->result)) {
            char line[200];
            std::snprintf(line, sizeof line, "%s %.17g %.17g\n", id.c_str(), at.first, at.second);
            points += line;
        }
        args.push_back(Write(example + ".m", module));
        args.push_back(Write(example + ".points", points));
    }
    ProcessResult r = RunProcess(python, args, "", false, 300);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

} // namespace
