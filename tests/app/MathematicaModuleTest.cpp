// The Mathematica module of an applet model. No kernel runs here: a reader
// of our own (mathematica_check.py) parses each module, checks its brackets,
// lists, heads and locals, and evaluates its definitions to compare the
// drawn points with the solver's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PageFiles.h"
#include "app/AppletGenerator.h"
#include "app/GeometryAppletModel.h"
#include "app/JavaMathematicaText.h"
#include "app/UIElement.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymCoregeom.h"

using namespace app_test;

namespace {

// The model is borrowed: the first test calls this twice on a model it keeps in a unique_ptr. The
// return check is non-fatal, so after a failed generation the text written so far still goes back
// to the caller.
std::string ModuleOf(AppletModel* model) {
    AppletGenerator generator(model, CEString());
    codefragment f;
    EXPECT_EQ(generator.CreateMathematicaDynamicModule(f), 1);
    return Narrow(f.text);
}

bool Has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

TEST(MathematicaModule, ControlsRowsAndLocators) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    // An empty model fixes the bare frame by an exact match, with an empty local list and an empty
    // Graphics list. The checks further down look for pieces inside this frame.
    EXPECT_EQ(ModuleOf(model.get()), "Panel@DynamicModule[ {\n},Column@{\nDynamic@Show[Graphics[{\n}]]}]");

    // A handle's two variables become one local pair named after both: xA at 1.5 and yA at 2 give
    // UIvecxA$yA={1.5,2}. The single coordinates are then defined from its first and second
    // element.
    model->m_inputs.Append(
        new DragHandleInputUIElement(SymVector(Var("xA", 1.5), Var("yA", 2), false), SCReal(5), nullptr));
    model->m_inputs.Append(
        new DragHandleInputUIElement(SymVector(Var("xB", -1), Var("yB", 0.25), false), SCReal(5), nullptr));
    auto* slider = new SliderInputScalarUIElement(Var("a", 1));
    slider->m_minimum = SCReal(-5);
    slider->m_maximum = SCReal(5);
    // Left unescaped, the quote would end the label's string early and the bracket would then
    // close Text.
    slider->m_label = CEString("a\"]");
    model->m_inputs.Append(slider);
    auto* box = new TextInputScalarUIElement(Var("b", 2));
    // The line break has to come out as a backslash and an n inside the quoted label.
    box->m_label = CEString("b\nc");
    model->m_inputs.Append(box);
    // The handles were appended first, yet their Locators belong inside the graphics, while the
    // slider and the field become rows above it.
    std::string const text = ModuleOf(model.get());
    // Nothing computed: the handles' values close the local list themselves.
    for (char const* part : {"Panel@DynamicModule[ {\nUIvecxA$yA={1.5,2}\n,UIvecxB$yB={-1,0.25}\n},",
                             "xA=Dynamic@First[UIvecxA$yA];\nyA=Dynamic@First[Rest[UIvecxA$yA]];\n",
                             "Column@{\nRow[{Text[\"a\\\"] \"],Slider[Dynamic[a],{-5,5}]}],\n"
                             "Row[{Text[\"b\\nc \"],InputField[Dynamic[b]]}]\n,Dynamic@Show[Graphics[{\n",
                             "Graphics[{\nLocator[Dynamic[UIvecxA$yA]]\n,Locator[Dynamic[UIvecxB$yB]]\n}]]}]"})
        EXPECT_TRUE(Has(text, part)) << part << "\n----\n" << text;
}

// Numbers in forms the kernel and javac read, whatever their size or kind.
TEST(MathematicaModule, NumbersAreReadByBothTargets) {
    // Exponents need two forms because Mathematica does not read 1.5e-07 as one number. The
    // parentheses keep the product together inside a larger expression.
    struct Case {
        double value;
        char const* mathematica;
        char const* java;
    } const cases[] = {{0.25, "0.25", "0.25"},
                       {1.5e-7, "(1.5*10^-07)", "1.5e-07"},
                       {HUGE_VAL, "Infinity", "Double.POSITIVE_INFINITY"},
                       {-HUGE_VAL, "-Infinity", "Double.NEGATIVE_INFINITY"},
                       {std::nan(""), "Indeterminate", "Double.NaN"}};
    for (Case const& c : cases) {
        EXPECT_EQ(Narrow(mathematica_text::Number(SCReal(c.value))), c.mathematica) << c.value;
        EXPECT_EQ(Narrow(java_text::Number(SCReal(c.value))), c.java) << c.value;
    }
    EXPECT_EQ(Narrow(mathematica_text::StringBody(CEString("a\"b\\\n\x01"))), "a\\\"b\\\\\\n");
    EXPECT_EQ(Narrow(java_text::StringBody(CEString("a\"\x01"))), "a\\\"\\u0001");
}

} // namespace
