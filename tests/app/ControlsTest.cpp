// The page controls and displayed values on models built by hand: their table
// rows and script lines, and node running the generated script against a
// stand-in document.

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "AppTestSupport.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymFunction.h"
#include "app/AppCreationVisitor.h"
#include "app/AppletModel.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

// Gives only a yes or no, so a failed check prints no text by itself. Checks on long output
// therefore stream the text behind the expectation.
bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

// Runs one writing method on a new, empty fragment and returns what it wrote as a narrow string.
// Because nothing written earlier is in the fragment, a test can compare the whole result with
// EXPECT_EQ.
template <class Writer>
std::string Text(Writer write) {
    codefragment f;
    write(f);
    return Narrow(f.text);
}

// Walks from the head to the end and keeps the newest pointer seen. An empty list gives null. The
// tests call it straight after an adder, relying on the adder appending to the end of the list.
UIElement* Last(UIElementList& list) {
    UIElementListIterator it(list);
    UIElement* last = nullptr;
    for (UIElement* e = it.Head(); e; e = it.Next()) last = e;
    return last;
}

// EXPECT_NE is used because the ASSERT macros return without a value and so do not compile in a
// function that returns a pointer. A wrong type is recorded as a failure and null still comes
// back, so the caller must know which kind of element it added last.
template <class E>
E* LastAs(UIElementList& list) {
    auto* e = dynamic_cast<E*>(Last(list));
    EXPECT_NE(e, nullptr);
    return e;
}

// Adds a slider for t with start value 2 and duration 4, which the script writes as 4000
// milliseconds. Only the range, style and number format vary between tests. Format 5 shows up in
// the script as toPrecision(5), and 0x24 as toFixed(4).
SliderInputScalarUIElement* AddSlider(AppletModel& model, double lo, double hi, AnimationStyle style, int format = 5) {
    model.AddSliderInput(Var("t", 2), SCReal(lo), SCReal(hi), SCReal(2.0), CEString("t"), style, 4, format);
    return LastAs<SliderInputScalarUIElement>(model.m_inputs);
}

// f(x) = x^2 + c with c currently 3, applied to u.
SymScalar FunctionApplicationOfF() {
    // The formal argument is the uppercase X, while the generated function takes a lowercase x.
    // The variable c belongs to the definition and not to the arguments, so the text shown in a
    // function box has to contain its value 3 in its place.
    SymScalar x = Var("X");
    SymFunction f(new SymGenericFunction(SCName(CEString("f")), x, pow(x, SymScalar(2)) + Var("c", 3)));
    return SymScalar(new FunctionApplication(f, Var("u")));
}

// The figure's point at (JGOB0X, 0), drawn by the script library.
class FigurePoint : public TestObject {
public:
    // The two corners make the world run from -1 to 11 across and from -1 to 1 upwards. The point
    // follows a slider from 0 to 10, so it stays at least one unit inside the left and right edges
    // over the whole range.
    void AddJavaScriptBoundsCode(codefragment& f) override {
        f.Add(CEString("wrld.extend(-1, -1);"));
        f.Add(CEString("wrld.extend(11, 1);"));
    }
    // JGOB0X is written here as plain text, so it must match the name that FillEveryControl gives
    // to this object's output. If one is renamed alone, the draw call refers to a variable that
    // the script does not declare.
    void AddJavaScriptDrawCode(codefragment& f, CEString const& context) override {
        f.Add(CEString("drawPoint(TranMat, ") + context + CEString(", JGOB0X, 0, 5, \"#ff0000\", true);"));
    }
};

char const* const kHostile = "d'<b>\"";

// One model with every control: a figure object that uses every parameter,
// so that each is declared, and the label kHostile on every labelled row.
void FillEveryControl(AppletModel& model, bool simulation) {
    model.m_width = model.m_height = 500;
    // The same controls serve both kinds of page. With the flag set, the plain text outputs also
    // write a data set, a table and a graph, which is why the node test builds the model once each
    // way.
    model.m_has_simulation = simulation;
    model.m_simulation_time = Var("simtime");
    CEString label(kHostile);
    // This object goes into the object list and the draw list, while the second object below is
    // put only into the object list, because it is needed for its expression and not for a
    // picture.
    auto* point = new FigurePoint();
    model.m_objects.add(point);
    model.m_draw_list.Append(point);
    // The point's coordinate is t itself, so moving the slider for t moves the drawn point by the
    // same amount.
    point->m_output = Intermediate(CEString("JGOB0X"), Var("t", 2));
    auto* rest = new TestObject(false);
    model.m_objects.add(rest);
    // One sum mentions n, k, h, r, a and the function f. Together with t in the first object, that
    // covers the parameters of all the inputs added below. A new input needs its parameter added
    // here too, or the script may lack its declaration.
    rest->m_output = Intermediate(CEString("JGOB1X"), Var("n", 3) + Var("k", 0) + Var("h", 0) + Var("r", 0) +
                                                          Var("a", 2.5) + FunctionApplicationOfF());
    model.AddSliderInput(Var("t", 2), SCReal(0.0), SCReal(10.0), SCReal(2.0), label, AnimateCycle, 1, 5);
    // Neither end is a whole number. The script rounds inwards, with ceil(2.5) = 3 and floor(7.9)
    // = 7, so the start value 3 is the lowest allowed one.
    model.AddMediaControlsInput(Var("n", 3), SCReal(2.5), SCReal(7.9), label);
    // The upper end is not a multiple of the step. With a step of 1 the values run 0, 1, 2, and
    // the next one, 3, would pass 2.5, so the turning point is reached before the end itself.
    model.AddAdvanceButtonInput(Var("k", 0), SCReal(0.0), SCReal(2.5), SCReal(0.0), label, AnimateBackAndForth);
    model.AddTimerInput(Var("h", 0), SCReal(0.0), SCReal(360.0), SCReal(0.0), AnimateCycle, 5, 5, TimerMinute);
    // A range of 10 with step 0.5 gives 20 possible values, from 0 to 9.5.
    model.AddRandomInput(Var("r", 0), SCReal(0.0), SCReal(10.0), SCReal(0.0), 5, SCReal(0.5));
    model.AddTextInput(Var("a", 2.5), label, SCReal(2.5), 0x24);
    model.AddFunctionTextInput(FunctionApplicationOfF(), label, false, 5);
    // Outputs are numbered in the order they are added, and the number becomes part of the element
    // id. This one is 0 and the area output below is 1, so its button is UIOUTareaOUT1Button, a
    // name that HostileLabelsStayText spells out. Inserting an output before them changes those
    // ids.
    model.AddTextOutput(Intermediate(CEString("len"), Var("t", 2) * SymScalar(2)), label, 0x24, false, false);
    model.AddTextOutput(Intermediate(CEString("area"), Var("t", 2) + SymScalar(1)), label, 5, true, false);
    model.AddTextVectorOutput(SymVector(Intermediate(CEString("vx"), Var("t", 2) - SymScalar(1)),
                                        Intermediate(CEString("vy"), SymScalar(-2) * Var("a", 2.5)), false),
                              label, 0x24, false, false);
}

// The script; html gets the whole page with the script library.
std::string PageScript(AppletModel& model, std::string* html = nullptr) {
    // The generator keeps a pointer to the model and writes three separate fragments for script,
    // head and body. The model must therefore stay alive and complete until AddJavaScript has
    // returned.
    JavaScriptGenerator generator(&model, CEString("QZWeb App"), true, true, false);
    codefragment s, h, b;
    nullURLEncoder encoder;
    generator.AddJavaScript(s, h, b, &encoder);
    // The page gets the script library between the generated script and the body part, so it can
    // be opened as one file. The returned script leaves the library out, and a caller that runs it
    // alone has to supply the library.
    if (html) *html = Narrow(h.text) + Narrow(s.text) + Narrow(AppCreationVisitor::CommonJS) + Narrow(b.text);
    return Narrow(s.text);
}

} // namespace

// Each writing method of one slider is called separately: table row, declarations, start code,
// input code and change handler. Their texts must agree on the names built from the id UIt, such
// as sliderUIt and rangeUIt.
TEST(Controls, SliderRowsAndScript) {
    AppletModel model;
    SliderInputScalarUIElement* s = AddSlider(model, 0, 10, AnimateCycle);
    std::string html = Text([&](codefragment& f) { s->AddHTML(f); });
    EXPECT_TRUE(Has(html, "<tr>\n <td >t</td>\n"));
    // The step is a hundredth of the range: (10 - 0) / 100 = 0.1, written with ten decimals
    // whatever the number format is. The value 2 is the current value of t.
    EXPECT_TRUE(Has(html, "min=\"0\" max=\"10\" step=\"0.1000000000\" value=\"2\""));
    EXPECT_TRUE(Has(html, "<button id=\"UItButton\" type=\"button\">&#9654;</button>"));
    // The displayed value starts as 0 in the row although t is 2. It is the script that fills in
    // the real value later.
    EXPECT_TRUE(Has(html, "id=\"UIINUIt\">0</span>"));
    EXPECT_TRUE(Has(html, " <td class=\"qzInputUpperLimit\">10</td>\n</tr>\n"));

    std::string dec = Text([&](codefragment& f) { s->AddJavaScriptDec(f); });
    // The range is kept in a Point, with x as the lower end and y as the upper end. The span is
    // computed from it once as a constant, here 10.
    EXPECT_TRUE(Has(dec, "let rangeUIt = new Point(0, 10);\nconst spanUIt = rangeUIt.y - rangeUIt.x;\n"));
    EXPECT_TRUE(Has(dec, "const UItDuration = 4000;\n"));
    EXPECT_FALSE(Has(dec, "let UItIntervalDirection")) << "style 1 declares no direction";
    // For example, progress 0.25 gives t = 0 + 10 * 0.25 = 2.5. On the frame where progress
    // reaches 1, t is set to the upper end exactly, so rounding cannot leave it short, and the
    // start time is moved to begin the next cycle. The slider and its text are updated after that
    // choice, so they show the final t.
    EXPECT_TRUE(Has(dec,
                    "    t = rangeUIt.x + (spanUIt * progress);\n    if (progress >= 1) {\n"
                    "        t = rangeUIt.y;\n        UItAnimationStartTime = timestamp; // resets animation on "
                    "next frame\n    }\n    sliderUIt.value = t;\n"
                    "    textUIINUIt.innerHTML = eval(t).toPrecision(5);\n"));
    std::string init = Text([&](codefragment& f) { s->AddJavaScriptInit(f); });
    EXPECT_TRUE(Has(init, "UItIntervalDirection = 1;\n")) << "assigned for every style";
    EXPECT_FALSE(Has(init, "\tslider")) << "only the once styles reset the slider on play";
    // The old value of t is handed to rangeVal only if it is already a number. On the first run t
    // may still be undefined, and the call then passes undefined explicitly.
    EXPECT_EQ(Text([&](codefragment& f) { s->AddJavaScriptInput(f); }),
              "t = rangeVal(sliderUIt, rangeUIt, typeof t === \"number\" ? t : undefined);\ntextUIINUIt.innerHTML = "
              "eval(t).toPrecision(5);\n");
    std::string move = Text([&](codefragment& f) { s->AddJavaScriptOnChange(f, false); });
    EXPECT_TRUE(Has(move, "sliderUIt.onchange = function() {\n    doMoveUpdate(commonGlobal.world,"));
    // The same function serves both events, so the figure follows while the slider is being
    // dragged and not just on release. The direct call at the end runs the handler once during
    // setup, before the user has touched anything.
    EXPECT_TRUE(Has(move, "sliderUIt.oninput = sliderUIt.onchange;\nsliderUIt.onchange();\n"));
    // The flag chooses which update the handler asks for: false gives doMoveUpdate and true gives
    // doFullUpdate.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { s->AddJavaScriptOnChange(f, true); }), "    doFullUpdate("));
}

TEST(Controls, SliderStylesFormatsAndEdgeRanges) {
    // Each row names a style, says whether the direction variable is declared, and gives a piece
    // of the frame code expected for that style. Back and forth once stops only when progress is
    // complete and the direction is -1, that is, after the way back and not at the upper end.
    struct Row {
        AnimationStyle style;
        bool declares_direction;
        char const* style_line;
    } rows[] = {
        {AnimateBackAndForth, true, "    UItAnimationStartTime = timestamp;\n        UItIntervalDirection = -1 * "},
        {AnimateCycle, false, "// resets animation on next frame"},
        {AnimateBackAndForthOnce, true, "    if (progress >= 1 && UItIntervalDirection === -1) {\n"},
        {AnimateOnce, false, "    } else {\n        t = rangeUIt.x + spanUIt * progress;\n"},
    };
    for (Row const& row : rows) {
        AppletModel model;
        SliderInputScalarUIElement* s = AddSlider(model, 0, 10, row.style);
        std::string dec = Text([&](codefragment& f) { s->AddJavaScriptDec(f); });
        EXPECT_EQ(Has(dec, "let UItIntervalDirection = 1;\n"), row.declares_direction) << row.style;
        EXPECT_TRUE(Has(dec, row.style_line)) << row.style << "\n" << dec;
        // A once style ends with the button marked as not running. The next press must then start
        // from the lower end, so its start code puts both t and the slider back there; the
        // repeating styles must not contain that reset.
        bool once = row.style == AnimateBackAndForthOnce || row.style == AnimateOnce;
        EXPECT_EQ(Has(dec, "buttonUIt.data_running = false;"), once) << "only the once styles stop by themselves";
        std::string init = Text([&](codefragment& f) { s->AddJavaScriptInit(f); });
        EXPECT_EQ(Has(init, "        t = rangeUIt.x;\n        if (sliderUIt)\n        \tsliderUIt.value = t;\n"), once);
    }

    AppletModel model;
    // Format 0x24 gives the limits and the value four fixed decimals, while the step keeps its own
    // ten.
    SliderInputScalarUIElement* fixed = AddSlider(model, 0, 10, AnimateCycle, 0x24);
    EXPECT_TRUE(Has(Text([&](codefragment& f) { fixed->AddHTML(f); }),
                    "min=\"0.0000\" max=\"10.0000\" step=\"0.1000000000\" value=\"2.0000\""));
    // For t = 2.5 this input line shows 2.5000, while the toPrecision(4) of the animation frames
    // checked next shows 2.500.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { fixed->AddJavaScriptInput(f); }), "eval(t).toFixed(4);"));
    EXPECT_TRUE(Has(Text([&](codefragment& f) { fixed->AddJavaScriptDec(f); }), "eval(t).toPrecision(4);"))
        << "the frames keep toPrecision";

    // With both ends at 3 the step is (3 - 3) / 100 = 0. A range without width must still give a
    // plain number in the attribute.
    SliderInputScalarUIElement* flat = AddSlider(model, 3, 3, AnimateCycle);
    EXPECT_TRUE(Has(Text([&](codefragment& f) { flat->AddHTML(f); }), "step=\"0.0000000000\""));

    // Values that are not finite have to be written as the script's own words, -Infinity and NaN.
    // The usual C++ spellings, such as -inf, would be read as unknown variable names and stop the
    // script.
    model.AddSliderInput(Var("t"), SCReal(nt_minus_infinity), SCReal(nt_indeterminate), SCReal(0.0), CEString("t"),
                         AnimateCycle, 4, 5);
    auto* wild = LastAs<SliderInputScalarUIElement>(model.m_inputs);
    EXPECT_TRUE(
        Has(Text([&](codefragment& f) { wild->AddJavaScriptDec(f); }), "let rangeUIt = new Point(-Infinity, NaN);"));

    // The copy in another model writes the same text.
    AppletModel other;
    // The copy is appended to the other model's inputs, which is why it can be fetched as the last
    // element there. Comparing the declarations covers range, duration, style and number format in
    // one go.
    fixed->CopyToModel(&other);
    auto* copy = LastAs<SliderInputScalarUIElement>(other.m_inputs);
    EXPECT_EQ(Text([&](codefragment& f) { copy->AddJavaScriptDec(f); }),
              Text([&](codefragment& f) { fixed->AddJavaScriptDec(f); }));
}

TEST(Controls, MediaAdvanceTimerAndRandomScripts) {
    AppletModel model;
    model.AddMediaControlsInput(Var("n", 3), SCReal(2.5), SCReal(7.9), CEString("n"));
    auto* media = LastAs<MediaControlsUIElement>(model.m_inputs);
    // The whole text is compared, so a declaration added or dropped for the media buttons is
    // noticed. The rounding of the ends is left to the script, which makes the range 3 to 7.
    EXPECT_EQ(Text([&](codefragment& f) { media->AddJavaScriptDec(f); }),
              "let rangeUIn = new Point(Math.ceil(2.5), Math.floor(7.9));\nlet UInText;\nlet UInHome;\nlet UInPrev;\n"
              "let UInNext;\nlet UInEnd;\n");
    // Rounding happens first and limiting second. With the range 3 to 7, an entry of 4.6 becomes
    // 5, an entry of 9 becomes 7 and an entry of 1 becomes 3.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { media->AddJavaScriptOnChange(f, true); }),
                    "    n = Math.max(rangeUIn.x,Math.min(rangeUIn.y,Math.round(this.value)));\n"));

    // The start value 5 lies above the given range of 0 to 3, and the start code still writes k =
    // 5 unchanged. The first click tests 5 + 1 = 6 against the upper end, finds it too large and
    // goes back to the lower end.
    model.AddAdvanceButtonInput(Var("k"), SCReal(0.0), SCReal(3.0), SCReal(5.0), CEString("step"), AnimateCycle);
    auto* wrap = LastAs<AdvanceButtonUIElement>(model.m_inputs);
    EXPECT_TRUE(Has(Text([&](codefragment& f) { wrap->AddJavaScriptDec(f); }),
                    "    if (k + UIkIntervalDelta > rangeUIk.y)\n    {\n    \tk = rangeUIk.x\n    }\n    else\n"));
    EXPECT_EQ(Text([&](codefragment& f) { wrap->AddJavaScriptInit(f); }),
              "UIkButton = document.getElementById('UIkButton');\nUIkIntervalDelta = 1;\nk = 5;\n");

    // The seconds count only for TimerCustom, where 5 becomes a period of 5000 milliseconds. The
    // minute and hour styles have fixed periods of 60000 and 3600000, so their rows pass 0. For
    // TimerMinute at now = 75000, progress is 15000 / 60000 = 0.25 and h = 0 + 360 * 0.25 = 90.
    struct TimerRow {
        TimerStyle timer;
        AnimationStyle style;
        int seconds;
        char const* expected;
    } timers[] = {
        {TimerMinute, AnimateCycle, 0, "progress = Math.min((now % 60000)/60000, 1);\nh = 0 + (360 * progress);\n"},
        {TimerCustom, AnimateCycle, 5, "progress = Math.min((now % 5000)/5000, 1);\n"},
        {TimerMinuteBySecond, AnimateCycle, 0, "progress = date.getSeconds() / 60;\n"},
        {TimerHour, AnimateBackAndForth, 0,
         "progress = Math.min((now % 3600000)/3600000, 1);\n"
         "h = UIhIntervalDirection === 1 ? 0 + (360 * progress) : 360 - (360 * progress);\n"
         "if (progress < UIhPrevProgress) {\n    UIhIntervalDirection = -1 * UIhIntervalDirection;\n}\n"
         "UIhPrevProgress = progress;\n"},
    };
    for (TimerRow const& row : timers) {
        AppletModel timers_model;
        timers_model.AddTimerInput(Var("h"), SCReal(0.0), SCReal(360.0), SCReal(0.0), row.style, row.seconds, 5,
                                   row.timer);
        auto* timer = LastAs<TimerInputScalarUIElement>(timers_model.m_inputs);
        EXPECT_TRUE(timer->NeedTimer());
        std::string text = Text([&](codefragment& f) { timer->AddJavaScriptUpdateTimers(f); });
        // The comment with the id comes first and the expected code must follow it directly, so
        // nothing may be written between them.
        EXPECT_TRUE(Has(text, std::string("\n// UIh\n\n") + row.expected)) << text;
        // Back and forth notices a new period by progress falling below its previous value.
        // Starting that value at -1 keeps the first frame from turning the direction, since
        // progress is never below 0.
        EXPECT_EQ(Has(Text([&](codefragment& f) { timer->AddJavaScriptDec(f); }), "let UIhPrevProgress = -1;"),
                  row.style == AnimateBackAndForth);
    }
    AppletModel odd;
    odd.AddTimerInput(Var("h"), SCReal(0.0), SCReal(1.0), SCReal(0.0), AnimateCycle, 1, 5, static_cast<TimerStyle>(9));
    EXPECT_EQ(Text([&](codefragment& f) { Last(odd.m_inputs)->AddJavaScriptUpdateTimers(f); }), "\n// UIh\n\n")
        << "a style above 8 writes nothing that moves the parameter";

    // Math.random() is below 1, so floor(20 * random) runs from 0 to 19 and r from 0 to 9.5; the
    // upper end 10 is not drawn.
    model.AddRandomInput(Var("r"), SCReal(0.0), SCReal(10.0), SCReal(0.0), 5, SCReal(0.5));
    EXPECT_EQ(Text([&](codefragment& f) { Last(model.m_inputs)->AddJavaScriptInit(f); }),
              "r = 0 + Math.floor(20 * Math.random()) * 0.5;\n \n");
    // Dividing the range by a step of 0 gives no usable count, so the script gets the constant 4
    // and no random call.
    model.AddRandomInput(Var("r"), SCReal(4.0), SCReal(10.0), SCReal(0.0), 5, SCReal(0.0));
    EXPECT_EQ(Text([&](codefragment& f) { Last(model.m_inputs)->AddJavaScriptInit(f); }), "r = 4;\n \n")
        << "step 0 draws the minimum";
    // One random input among the others is enough for the list to answer yes. The timers above
    // were added to models of their own, so this list has no element that needs a timer.
    EXPECT_TRUE(model.m_inputs.HaveRandom());
    EXPECT_FALSE(model.m_inputs.NeedTimer());
}

TEST(Controls, NumberAndFunctionBoxes) {
    AppletModel model;
    model.AddTextInput(Var("a", 2.5), CEString("a"), SCReal(2.5), 0x24);
    auto* box = LastAs<TextInputScalarUIElement>(model.m_inputs);
    EXPECT_EQ(Narrow(box->m_id), "UIa");
    // The start value follows the number format: 2.5 with 0x24 is written as 2.5000.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { box->AddHTML(f); }),
                    " <td colspan=\"4\"> <input id=\"UIa\" type = \"number\" style=\"width:99%\" value=\"2.5000\" />"));
    EXPECT_EQ(Text([&](codefragment& f) { box->AddJavaScriptInput(f); }), "a = eval(textUIa.value);\n");
    // Key code 13 is Enter. Calling the change handler from it applies the number without the user
    // having to leave the box.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { box->AddJavaScriptOnChange(f, false); }),
                    "textUIa.onkeypress = function(evt) {    if (evt.keyCode == 13) textUIa.onchange();};\n"));

    // The two forms read the user's text differently. The one-line box holds an expression, so the
    // script adds the return and passes the text through ReplaceInfixPower. The larger text area
    // holds a whole function body, starts with return already typed, and is used just as it
    // stands.
    for (bool body : {false, true}) {
        model.AddFunctionTextInput(FunctionApplicationOfF(), CEString("f"), body, 5);
        auto* fn = LastAs<FunctionTextInputScalarUIElement>(model.m_inputs);
        EXPECT_EQ(Narrow(fn->m_id), "UIFf");
        EXPECT_EQ(Narrow(fn->VariableName()), "f");
        std::string html = Text([&](codefragment& f) { fn->AddHTML(f); });
        std::string definition = Narrow(fn->DefinitionText(body));
        // The definition of x^2 + c must show c as its current value 3. The second check looks for
        // the bare letter, so the text may not contain a c anywhere, not even inside a function
        // name.
        EXPECT_TRUE(Has(definition, "3")) << definition;
        EXPECT_FALSE(Has(definition, "c")) << definition;
        EXPECT_TRUE(
            Has(html, body ? "wrap=\"off\"> return " + definition + "</textarea>" : "value=\"" + definition + "\" />"))
            << html;
        std::string input = Text([&](codefragment& f) { fn->AddJavaScriptInput(f); });
        // The with(Math) wrapper lets the user write sin(x) without the Math prefix. Both boxes
        // assign to the same f, so the code that calls it does not depend on which form was used.
        EXPECT_EQ(input, body ? "f = new Function(\"x\",\"with(Math){ \"+textUIFf.value+\";}\");\n"
                              : "f = new Function(\"x\",\"with(Math){ return \"+ReplaceInfixPower(textUIFf.value)+"
                                "\";}\");\n");
        // Until the box has been read, f is Math.sin, so a call made before the first input finds
        // a function and not undefined.
        EXPECT_TRUE(Has(Text([&](codefragment& f) { fn->AddJavaScriptDec(f); }), "let f=Math.sin;\n"));
    }
    // Here a plain variable stands where a function application is expected. The id is still built
    // from its name, but there is no definition to show, so the box starts empty.
    model.AddFunctionTextInput(Var("g"), CEString("g"), false, 5);
    auto* plain = LastAs<FunctionTextInputScalarUIElement>(model.m_inputs);
    EXPECT_EQ(Narrow(plain->m_id), "UIFg");
    EXPECT_TRUE(Has(Text([&](codefragment& f) { plain->AddHTML(f); }), "value=\"\" />")) << "no function, no text";
}

TEST(Controls, TextOutputs) {
    AppletModel model;
    model.m_width = 500;
    model.AddTextOutput(Intermediate(CEString("m"), Var("t") * SymScalar(2)), CEString("m"), 0x24, false, false);
    model.AddTextOutput(Intermediate(CEString("q"), Var("t") + SymScalar(1)), CEString("Area"), 5, true, false);
    model.AddTextVectorOutput(
        SymVector(Intermediate(CEString("vx"), Var("t")), Intermediate(CEString("vy"), Var("s")), false), CEString("v"),
        0x24, false, false);
    // One iterator is moved along, so the three calls must stay in the order in which the outputs
    // were added. The ASSERT after them ends the test if a type is wrong, before the pointers are
    // used.
    UIElementListIterator it(model.m_outputs);
    auto* first = dynamic_cast<TextOutputScalarUIElement*>(it.Head());
    auto* button = dynamic_cast<ButtonControlledTextOutputScalarUIElement*>(it.Next());
    auto* vector = dynamic_cast<TextOutputVectorUIElement*>(it.Next());
    ASSERT_TRUE(first && button && vector);
    EXPECT_EQ(Narrow(first->m_id), "UIOUTmOUT0");
    EXPECT_EQ(Narrow(button->m_id), "UIOUTqOUT1");
    // Both components carry the same output number 2, because the vector counts as one output.
    // Their two names together form the id.
    EXPECT_EQ(Narrow(vector->m_id), "UIvecvx_OUT2_vy_OUT2");

    EXPECT_EQ(Text([&](codefragment& f) { first->AddJavaScriptOutput(f); }),
              "textUIOUTmOUT0.innerHTML = mOUT0.toFixed(4);\n");
    EXPECT_EQ(Text([&](codefragment& f) { first->AddHTML(f); }),
              "<tr>\n <td>m</td>\n <td colspan=\"4\"> <span id=\"UIOUTmOUT0\"></span> </td>\n</tr>\n");
    EXPECT_EQ(Text([&](codefragment& f) { first->AddJavaScriptDrawCode(f); }), "") << "no simulation";
    // The brackets and the comma are script strings around the two numbers, so the components 1
    // and 2 are shown as (1.0000, 2.0000).
    EXPECT_EQ(Text([&](codefragment& f) { vector->AddJavaScriptOutput(f); }),
              "textUIvecvx_OUT2_vy_OUT2.innerHTML = \"(\" + vx_OUT2.toFixed(4) + \", \" + vy_OUT2.toFixed(4) + "
              "\")\";\n");

    EXPECT_EQ(Text([&](codefragment& f) { button->AddHTML(f); }),
              "<tr>\n<td class='qzInputButton'><button id='UIOUTqOUT1Button' type='button'>Area</button></td>\n"
              " <td colspan=\"4\"> <span id=\"UIOUTqOUT1\"></span> </td>\n</tr>\n");
    // The value starts hidden, so the first click finds hidden and shows it, and the second hides
    // it again. Changing the visibility and not the display keeps the space of the row, so the
    // table does not jump.
    EXPECT_EQ(Text([&](codefragment& f) { button->AddJavaScriptInit(f); }),
              "textUIOUTqOUT1 = document.getElementById(\"UIOUTqOUT1\");\n"
              "UIOUTqOUT1Button = document.getElementById('UIOUTqOUT1Button');\n"
              "UIOUTqOUT1Button.onclick = function() {\n"
              "    textUIOUTqOUT1.style.visibility = textUIOUTqOUT1.style.visibility == \"hidden\" ? \"visible\" : "
              "\"hidden\"\n}\ntextUIOUTqOUT1.style.visibility = \"hidden\"\n");

    // An expression that is no variable gets one, so that the ids stay identifiers.
    model.AddTextOutput(Var("t") * SymScalar(3), CEString("3t"), 5, false, false);
    model.AddTextVectorOutput(SymVector(SymScalar(1), SymScalar(-2), false), CEString("c"), 5, false, false);
    // A new iterator starts from the head again. The first three outputs, already checked, have to
    // be stepped over to reach numbers 3 and 4.
    UIElementListIterator more(model.m_outputs);
    more.Head();
    more.Next();
    more.Next();
    EXPECT_EQ(Narrow(more.Next()->m_id), "UIOUTvalueOUT3");
    EXPECT_EQ(Narrow(more.Next()->m_id), "UIvecvaluex_OUT4_valuey_OUT4");

    // Under a simulation: data set, table and graph, with the label script-escaped.
    model.m_has_simulation = true;
    // The outputs were created before this flag was set, yet their text changes from here on. They
    // look at the model when they write and not when they are made.
    model.m_simulation_time = Var("simtime");
    first->m_label = CEString(kHostile);
    std::string init = Text([&](codefragment& f) { first->AddJavaScriptInit(f); });
    EXPECT_TRUE(Has(
        init, "dataUIOUTmOUT0= CreateDataSet(2,1000,'interval halving',true,8,['time','d\\'\\u003cb\\u003e\\\"']);"))
        << init;
    // A row of data is added only while the simulation runs, but the table is refreshed on every
    // output, whether or not a new row came in.
    EXPECT_TRUE(
        Has(Text([&](codefragment& f) { first->AddJavaScriptOutput(f); }),
            "if (simulationOn) dataUIOUTmOUT0.AddData(simtime,mOUT0);\ndataUIOUTmOUT0.UpdateTable(tableUIOUTmOUT0);"));
    // The data set of a vector has three columns. The label heads the first component, and the
    // second gets an empty heading so that the label is not repeated.
    EXPECT_TRUE(Has(Text([&](codefragment& f) { vector->AddJavaScriptInit(f); }), "['time','v','']);"));
    std::string rows = Text([&](codefragment& f) { first->AddHTML(f); });
    EXPECT_TRUE(Has(rows, "<canvas id=UIOUTmOUT0Graph  width='500' height='333' >")) << rows;
    EXPECT_TRUE(Has(rows, "<td>d&#39;&lt;b&gt;&quot;</td>")) << rows;
    EXPECT_EQ(Text([&](codefragment& f) { button->AddJavaScriptDec(f); }),
              "let textUIOUTqOUT1;\nlet UIOUTqOUT1Button;\n")
        << "the button output keeps no data set";

    JavaScriptGenerator generator(&model, CEString(), false, false, false);
    SymScalarList two;
    two.add(Var("p"));
    two.add(Var("w"));
    // The generator fills the list it is given, so these elements are kept apart from the model's
    // own outputs.
    UIElementList list;
    generator.CreateOutputUIElements(two, list);
    UIElementListIterator made(list);
    for (UIElement* e = made.Head(); e; e = made.Next()) {
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix of the id.
        EXPECT_EQ(Narrow(e->m_id).rfind("UIOUT", 0), 0u);
        EXPECT_EQ(e->m_number_format, 8);
    }
    // Without this count the loop above would also pass on an empty list.
    EXPECT_EQ(list.Count(), 2);
    UIElementList boxes;
    SymScalarList one;
    one.add(Var("w", 1.25));
    generator.CreateInputUIElements(one, boxes);
    // The iterator is a temporary that is gone after this line. The element belongs to the list
    // and not to the iterator, so the pointer stays valid as long as boxes exists.
    auto* box = dynamic_cast<TextInputScalarUIElement*>(UIElementListIterator(boxes).Head());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_number_format, 8);
    EXPECT_TRUE(Has(Text([&](codefragment& f) { box->AddHTML(f); }),
                    "id=\"UIw\" type = \"number\" style=\"width:99%\" value=\"1.25\""));
}

// The simulated model is used because it also writes the label into script strings, so the search
// covers both the rows and the script.
TEST(Controls, HostileLabelsStayText) {
    AppletModel model;
    FillEveryControl(model, true);
    std::string html;
    PageScript(model, &html);
    std::string escaped = "d&#39;&lt;b&gt;&quot;";
    EXPECT_FALSE(Has(html, "d'<b>")) << "no row holds the raw label";
    // Each entry is the text that stands directly before a label in some kind of row, including
    // the two buttons that carry the label themselves. Finding the escaped label right behind it
    // shows that the row was written and the label was not simply dropped.
    for (char const* row :
         {" <td >", "<tr><td>", "type='button'>", " <td>", "<button id='UIOUTareaOUT1Button' type='button'>"})
        EXPECT_TRUE(Has(html, row + escaped)) << row;
}

// Node runs the generated script of every control against a stand-in document
// and the real script library, and checks what the page would do.
TEST(Controls, NodeRunsEveryControl) {
    std::string node = Installed("node");
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    AppletModel plain, simulated;
    FillEveryControl(plain, false);
    FillEveryControl(simulated, true);
    std::string first = Write("controls.js", PageScript(plain));
    std::string second = Write("controls_sim.js", PageScript(simulated));
    // Media controls over a range that holds no whole number.
    AppletModel narrow;
    // The ends 1.2 and 1.8 round to a lower end of 2 and an upper end of 1. The limiting
    // expression then gives max(2, min(1, value)), which is 2 for every number entered. The object
    // exists so that m is used in the figure.
    auto* object = new TestObject(false);
    narrow.m_objects.add(object);
    object->m_output = Intermediate(CEString("JGOB0X"), Var("m", 1.5));
    narrow.AddMediaControlsInput(Var("m", 1.5), SCReal(1.2), SCReal(1.8), CEString("m"));
    std::string third = Write("controls_narrow.js", PageScript(narrow));
    std::string driver = std::string(LUMBRA_SOURCE_DIR) + "/tests/app/controls_driver.js";
    // The driver takes the three scripts in this fixed order: plain, simulated, narrow. It reports
    // through its exit status, and its output is printed if that is not 0.
    ProcessResult r = RunProcess(node, {driver, first, second, third}, "");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

TEST(Controls, ChromiumDrivesEveryControl) {
    std::string node = Installed("node");
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    AppletModel model;
    FillEveryControl(model, false);
    std::string html;
    // Only the page is needed here, so the returned script is ignored. The page already contains
    // the script library.
    PageScript(model, &html);
    std::string page = Write("controls_page.html", html);
    std::string driver = std::string(LUMBRA_SOURCE_DIR) + "/tests/app/controls_chromium.js";
    ProcessResult r = RunProcess(node, {driver, page}, "", false, 150);
    // Exit status 77 is the driver's way of saying that the test could not be run. It has to be
    // looked at before the check for 0, or a skip would count as a failure.
    if (r.exitStatus == 77) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}
