// The input controls of a page: slider, media controls, advance button, timer,
// random value, number box and function box. Labels and typed texts reach the
// markup HTML-escaped; numbers of the script are always valid script numbers.

#include <initializer_list>
#include <string>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "app/AppletModel.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// A constant of the script: fifteen significant digits, special values as
// the script spells them.
CEString Num(SCReal const& value) { return PageScriptNumber(value, 15); }

// Text of one redraw statement, used by the change handlers below. The flag picks just the
// function name; both functions take the same argument list, so a change to that list has to suit
// both.
CEString UpdateCall(bool full_update) {
    return T(full_update ? "doFullUpdate" : "doMoveUpdate") +
           T("(commonGlobal.world, commonGlobal.screenBox, commonGlobal.canvas, commonGlobal.context, "
             "commonGlobal.world2Screen, commonGlobal.screen2World);");
}

void Indent(codefragment& f) { ++f.level; }
// The level stops at zero, so a surplus Outdent cannot push it negative.
void Outdent(codefragment& f) {
    if (f.level > 0) --f.level;
}

// A handler: its head, the body indented one level, the line that closes it.
void AddHandler(codefragment& f, CEString const& head, std::initializer_list<CEString> body, char const* close) {
    // The handler is written as an assignment. Callers that close it with "}" instead of "};" rely
    // on JavaScript ending the statement at the line break, so the next script line must not begin
    // with a parenthesis or bracket.
    f.Add(head + T(" = function() {"));
    Indent(f);
    for (CEString const& line : body) f.Add(line);
    Outdent(f);
    f.Add(T(close));
}

// A line with a tab after the indentation.
void AddTabbed(codefragment& f, CEString const& line) { f.Add(T("\t") + line); }

// The one-shot and the repeating style count alike here. Only the slider tells them apart, through
// its own switch; the advance button and the timer treat both members of a pair the same.
bool Bounces(AnimationStyle style) { return style == AnimateBackAndForth || style == AnimateBackAndForthOnce; }
bool Wraps(AnimationStyle style) { return style == AnimateCycle || style == AnimateOnce; }

// Milliseconds as integer text; the product is taken in 64 bits.
CEString Milliseconds(long long milliseconds) { return CEString(std::to_string(milliseconds)); }

} // namespace

// ---- adders ----

void AppletModel::AddSliderInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value,
                                 CEString const& label, AnimationStyle style, int seconds, int number_format) {
    // Every field is filled before the element is handed to AddInputElement. Nothing here deletes
    // the raw pointer afterwards.
    auto* e = new SliderInputScalarUIElement(parameter);
    e->m_minimum = minimum;
    e->m_maximum = maximum;
    e->m_initial_value = value;
    e->m_animation_style = style;
    // Kept in whole seconds; Duration() turns it into milliseconds when the script is written.
    e->m_duration = seconds;
    e->m_number_format = number_format;
    e->m_label = label;
    AddInputElement(e);
}

void AppletModel::AddMediaControlsInput(SymScalar const& parameter, SCReal minimum, SCReal maximum,
                                        CEString const& label) {
    auto* e = new MediaControlsUIElement(parameter);
    e->m_minimum = minimum;
    e->m_maximum = maximum;
    // There is no start value among the arguments: it is read from the scalar itself, which is why
    // CopyToModel has none to pass on.
    e->m_initial_value = parameter.RealValue();
    e->m_label = label;
    AddInputElement(e);
}

void AppletModel::AddAdvanceButtonInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value,
                                        CEString const& caption, AnimationStyle style) {
    auto* e = new AdvanceButtonUIElement(parameter);
    e->m_minimum = minimum;
    e->m_maximum = maximum;
    e->m_initial_value = value;
    e->m_label = caption;
    e->m_animation_style = style;
    AddInputElement(e);
}

void AppletModel::AddTimerInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value,
                                AnimationStyle style, int seconds, int number_format, TimerStyle timer_style) {
    auto* e = new TimerInputScalarUIElement(parameter);
    e->m_minimum = minimum;
    e->m_maximum = maximum;
    e->m_initial_value = value;
    e->m_animation_style = style;
    e->m_duration = seconds;
    e->m_number_format = number_format;
    e->m_timer_style = timer_style;
    AddInputElement(e);
}

void AppletModel::AddRandomInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value,
                                 int number_format, SCReal step) {
    auto* e = new RandomInputScalarUIElement(parameter);
    e->m_minimum = minimum;
    e->m_maximum = maximum;
    e->m_initial_value = value;
    e->m_number_format = number_format;
    e->m_step = step;
    AddInputElement(e);
}

void AppletModel::AddTextInput(SymScalar const& parameter, CEString const& label, SCReal value, int number_format) {
    auto* e = new TextInputScalarUIElement(parameter);
    e->m_label = label;
    e->m_initial_value = value;
    e->m_number_format = number_format;
    AddInputElement(e);
}

void AppletModel::AddFunctionTextInput(SymScalar const& application, CEString const& label, bool body_mode,
                                       int number_format) {
    auto* e = new FunctionTextInputScalarUIElement(application);
    // The id comes from the function's name, so a function printed as "f(x)" gives "UIFf". The
    // constructor has to receive the application first, because VariableName() reads it from the
    // scalar.
    e->m_id = T("UIF") + e->VariableName();
    e->m_label = label;
    // A placeholder: the box is filled with the text of the function's definition, not with a
    // number.
    e->m_initial_value = SCReal(0.0);
    e->m_body_mode = body_mode;
    e->m_number_format = number_format;
    AddInputElement(e);
}

// ---- slider ----

CEString SliderInputScalarUIElement::HtmlId() { return T("UIIN") + m_id; }
// Name of the script variable that holds the button. The element's own id is the other way round,
// m_id followed by "Button". Since m_id is pasted unquoted into script names, it may hold only
// characters that are valid in an identifier.
CEString SliderInputScalarUIElement::ButtonName() const { return T("button") + m_id; }
CEString SliderInputScalarUIElement::DirectionName() const { return m_id + T("IntervalDirection"); }
CEString SliderInputScalarUIElement::IncrementName() const { return m_id + T("Increment"); }
// Script name of a Point that carries the interval: x is the minimum and y the maximum.
CEString SliderInputScalarUIElement::RangeName() const { return T("range") + m_id; }
// The LL suffix widens the product before it is taken: 3000000 seconds give 3000000000, more than
// a 32-bit int can hold.
CEString SliderInputScalarUIElement::Duration() const { return Milliseconds(m_duration * 1000LL); }

// Writes two table rows: label, slider and play button in the first, lower limit, current value
// and upper limit in the second. The ids set here are the ones AddJavaScriptInit looks up, so both
// must change together.
void SliderInputScalarUIElement::AddHTML(codefragment& f) {
    CEString min_text = FormatValue(m_minimum);
    CEString max_text = FormatValue(m_maximum);
    // The thumb moves in hundredths of the interval: limits 0 and 5 give a step of 0.05.
    SCReal step = (m_maximum - m_minimum) / SCReal(100.0);
    CEString step_text = step.IsFinite() ? PageScriptFormatted(step.AsDouble(), 10, true) : PageScriptNumber(step);
    // The escaped id is for markup; the script methods use m_id as it is.
    CEString id = htmlEscape(m_id);
    f.Add(T("<tr>"));
    f.Add(T(" <td >") + htmlEscape(m_label) + T("</td>"));
    f.Add(T(" <td colspan=\"3\"> <input id=\"") + id + T("\" type=\"range\" style=\"width:100%\" min=\"") + min_text +
          T("\" max=\"") + max_text + T("\" step=\"") + step_text + T("\" value=\"") + FormatValue(m_initial_value) +
          T("\" /> </td>"));
    f.Add(T(" <td class=\"qzInputButton\"> <button id=\"") + id + T("Button\" type=\"button\">&#9654;</button> </td>"));
    f.Add(T("</tr>"));
    f.Add(T("<tr>"));
    f.Add(T("<td></td>"));
    f.Add(T(" <td class=\"qzInputLowerLimit\">") + min_text + T("</td>"));
    // The 0 is just a filler until the script writes the real value into the span.
    f.Add(T(" <td class=\"qzInputCurrentValue\"> <span style=\"display: contents;\" id=\"") + htmlEscape(HtmlId()) +
          T("\">0</span> </td>"));
    f.Add(T(" <td class=\"qzInputUpperLimit\">") + max_text + T("</td>"));
    f.Add(T("</tr>"));
}

// Declares the state of the animation and the function that runs once per frame. That function
// derives the parameter from the elapsed time rather than adding a fixed amount, so the speed does
// not depend on the frame rate. The button handler from AddJavaScriptInit starts it, and it then
// requests its own next frame.
void SliderInputScalarUIElement::AddJavaScriptDec(codefragment& f) {
    CEString const& id = m_id;
    CEString name = VariableName();
    CEString value_id = HtmlId();
    CEString dir = DirectionName();
    CEString range = RangeName();
    CEString span = T("span") + id;
    CEString start = id + T("AnimationStartTime");
    f.Add(T(" "));
    f.Add(T("let slider") + id + T(";"));
    f.Add(T("let ") + range + T(" = new Point(") + Num(m_minimum) + T(", ") + Num(m_maximum) + T(");"));
    // Must follow the range, since the script evaluates it at once. Being a const, it keeps the
    // length the interval had at load time.
    f.Add(T("const ") + span + T(" = ") + range + T(".y - ") + range + T(".x;"));
    f.Add(T("let text") + value_id + T(";"));
    if (Bounces(m_animation_style)) f.Add(T("let ") + dir + T(" = 1;"));
    f.Add(T("let ") + ButtonName() + T(";"));
    f.Add(T("let ") + id + T("AnimationId = null;"));
    f.Add(T("let ") + start + T(" = null;"));
    f.Add(T("const ") + id + T("Duration = ") + Duration() + T(";"));
    f.Add(T(" "));
    f.Add(T("function ") + IncrementName() + T("(timestamp) {"));
    Indent(f);
    // A null start time means that a run begins with this frame: the frame's own timestamp becomes
    // time zero and progress is 0.
    f.Add(T("if (") + start + T(" === null)"));
    Indent(f);
    f.Add(start + T(" = timestamp;"));
    Outdent(f);
    f.Add(T("const elapsed = timestamp - ") + start + T(";"));
    // The cap keeps a late frame inside the interval: with a duration of 5000 and 5016 elapsed,
    // progress is 1 and not 1.0032.
    f.Add(T("const progress = Math.min(elapsed / ") + id + T("Duration, 1);"));

    // Copies the variable to the thumb and the text. Setting value from script fires no input or
    // change event, so this does not trigger a redraw by itself.
    auto show = [&] {
        f.Add(T("slider") + id + T(".value = ") + name + T(";"));
        f.Add(T("text") + value_id + T(".innerHTML = eval(") + name + T(").toPrecision(") + DecimalDigitsString() +
              T(");"));
    };
    // An exception from onAnimate is caught and logged, so the next frame is still requested and
    // the animation goes on. The stored id is renewed each time because the stop button cancels
    // the latest request.
    auto next_frame = [&] {
        f.Add(T("try { onAnimate(); } catch (e) { console.log(e); }"));
        f.Add(id + T("AnimationId = requestAnimationFrame(") + IncrementName() + T(");"));
    };
    // Ends a one-shot run: the button shows the play sign again and the cleared start time lets
    // the next click begin at progress 0. It redraws here because the ending path does not go
    // through next_frame and so makes no onAnimate call.
    auto stop = [&] {
        f.Add(ButtonName() + T(".data_running = false;"));
        f.Add(ButtonName() + T(".innerHTML = \"&#9654\";"));
        f.Add(UpdateCall(false));
        f.Add(start + T(" = null;"));
        f.Add(id + T("AnimationId = null;"));
    };
    // Direction 1 runs up from the minimum, any other value down from the maximum. For 2 to 10 at
    // progress 0.25 the span is 8, giving 2 + 2 = 4 on the way up and 10 - 2 = 8 on the way down.
    CEString back_and_forth = name + T(" = ") + dir + T(" === 1 ? ") + range + T(".x + (") + span +
                              T(" * progress) : ") + range + T(".y - (") + span + T(" * progress);");
    switch (m_animation_style) {
    case AnimateBackAndForth:
        f.Add(back_and_forth);
        show();
        f.Add(T("if (progress >= 1) {"));
        Indent(f);
        // Restarting the clock and turning the direction belong together: the next leg then begins
        // at the end where this one stopped. Either one alone would make the value jump.
        f.Add(start + T(" = timestamp;"));
        f.Add(dir + T(" = -1 * ") + dir + T(";"));
        Outdent(f);
        f.Add(T("}"));
        next_frame();
        break;
    case AnimateCycle:
        f.Add(name + T(" = ") + range + T(".x + (") + span + T(" * progress);"));
        f.Add(T("if (progress >= 1) {"));
        Indent(f);
        // Sets the exact maximum, since the minimum plus the span can miss it by a rounding error.
        // show() comes after this block so that the page displays the corrected value; the next
        // frame starts again near the minimum.
        f.Add(name + T(" = range") + id + T(".y;"));
        f.Add(start + T(" = timestamp; // resets animation on next frame"));
        Outdent(f);
        f.Add(T("}"));
        show();
        next_frame();
        break;
    case AnimateBackAndForthOnce:
        f.Add(back_and_forth);
        show();
        // The return leg is tested first, because progress also reaches 1 at the end of the
        // outward leg. Each leg takes the full duration, so a setting of 5 seconds gives a round
        // trip of 10.
        f.Add(T("if (progress >= 1 && ") + dir + T(" === -1) {"));
        Indent(f);
        stop();
        // Makes the next click start upward again; the return then keeps the frame request below
        // from being reached.
        f.Add(dir + T(" = 1;"));
        f.Add(T("return;"));
        Outdent(f);
        f.Add(T("} else if (progress >= 1) {"));
        Indent(f);
        f.Add(start + T(" = timestamp;"));
        f.Add(dir + T(" = -1;"));
        Outdent(f);
        f.Add(T("}"));
        next_frame();
        break;
    case AnimateOnce:
        f.Add(T("if (progress >= 1) {"));
        Indent(f);
        // A finished single run goes back to the minimum rather than resting at the maximum, and
        // that value is what show() displays and stop() redraws.
        f.Add(name + T(" = range") + id + T(".x;"));
        show();
        stop();
        Outdent(f);
        f.Add(T("} else {"));
        Indent(f);
        f.Add(name + T(" = ") + range + T(".x + ") + span + T(" * progress;"));
        show();
        next_frame();
        Outdent(f);
        f.Add(T("}"));
        break;
    }
    Outdent(f);
    f.Add(T("}"));
    f.Add(T(" "));
}

// Connects the script variables to the elements of the page and installs the play button. It
// relies on the names from AddJavaScriptDec and has to run before the code of
// AddJavaScriptOnChange, which uses the slider variable.
void SliderInputScalarUIElement::AddJavaScriptInit(codefragment& f) {
    CEString const& id = m_id;
    CEString name = VariableName();
    CEString value_id = HtmlId();
    CEString button = ButtonName();
    f.Add(T("slider") + id + T(" = document.getElementById(\"") + id + T("\");"));
    f.Add(T(" "));
    // The variable is declared only when the figure uses it: typeof does not throw.
    f.Add(T("correctSlider(slider") + id + T(", range") + id + T(", typeof ") + name + T(" === \"number\" ? ") + name +
          T(" : undefined);"));
    f.Add(T(" "));
    f.Add(T("text") + value_id + T(" = document.getElementById(\"") + value_id + T("\");"));
    f.Add(T(" "));
    f.Add(DirectionName() + T(" = 1;"));
    f.Add(T(" "));
    f.Add(button + T(" = document.getElementById(\"") + id + T("Button\");"));
    f.Add(T(" "));
    f.Add(button + T(".onclick = function() {"));
    Indent(f);
    // data_running does not exist before the first click; undefined == true is false, so that
    // click takes the starting branch.
    f.Add(T("if (!(") + button + T(".data_running == true))"));
    f.Add(T("{"));
    Indent(f);
    f.Add(button + T(".data_running = true;"));
    f.Add(button + T(".innerHTML = \"&#9632\";"));
    // One-shot styles put variable and thumb at the minimum at the click itself. The repeating
    // styles get there with their first frame, where progress is 0.
    if (m_animation_style == AnimateBackAndForthOnce || m_animation_style == AnimateOnce) {
        f.Add(name + T(" = range") + id + T(".x;"));
        f.Add(T("if (slider") + id + T(")"));
        AddTabbed(f, T("slider") + id + T(".value = ") + name + T(";"));
    }
    // Cleared so that the first frame sets time zero; a leftover time would make the run start
    // partway or already finished.
    f.Add(id + T("AnimationStartTime = null;"));
    f.Add(id + T("AnimationId = requestAnimationFrame(") + IncrementName() + T(");"));
    Outdent(f);
    f.Add(T("} else {"));
    Indent(f);
    f.Add(button + T(".data_running = false;"));
    f.Add(button + T(".innerHTML = \"&#9654\";"));
    // Together with the cleared start time this makes the button a stop and not a pause: the next
    // click begins at the minimum, going up.
    if (Bounces(m_animation_style)) f.Add(DirectionName() + T(" = 1;"));
    // The request is cancelled while its id is still known; the id is cleared two lines further
    // down.
    f.Add(T("cancelAnimationFrame(") + id + T("AnimationId);"));
    f.Add(id + T("AnimationStartTime = null;"));
    f.Add(id + T("AnimationId = null;"));
    Outdent(f);
    f.Add(T("}"));
    Outdent(f);
    f.Add(T("};"));
}

// Carries the state from the control to the script: the variable takes the slider's position and
// the text follows. AddJavaScriptShowValue goes the opposite way.
void SliderInputScalarUIElement::AddJavaScriptInput(codefragment& f) {
    CEString name = VariableName();
    // The variable is declared only when the figure uses it: typeof does not throw.
    f.Add(name + T(" = rangeVal(slider") + m_id + T(", range") + m_id + T(", typeof ") + name +
          T(" === \"number\" ? ") + name + T(" : undefined);"));
    f.Add(T("text") + HtmlId() + T(".innerHTML = eval(") + name + T(").") + ToFixedString() + T(";"));
}

// Carries the variable back to the slider and its text. The test skips a slider that has not been
// looked up yet and a variable that is undeclared or not a number.
void SliderInputScalarUIElement::AddJavaScriptShowValue(codefragment& f) {
    CEString name = VariableName();
    f.Add(T("if (slider") + m_id + T(" && typeof ") + name + T(" === \"number\") {"));
    Indent(f);
    f.Add(T("slider") + m_id + T(".value = ") + name + T(";"));
    f.Add(T("text") + HtmlId() + T(".innerHTML = eval(") + name + T(").") + ToFixedString() + T(";"));
    Outdent(f);
    f.Add(T("}"));
}

void SliderInputScalarUIElement::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    CEString slider = T("slider") + m_id;
    AddHandler(f, slider + T(".onchange"), {UpdateCall(full_update)}, "};");
    f.Add(T(" "));
    // Copies the handler just assigned, so it must come after it. Dragging then redraws
    // continuously, not just on release.
    f.Add(slider + T(".oninput = ") + slider + T(".onchange;"));
    // Called once at load so that the page is drawn with the starting value.
    f.Add(slider + T(".onchange();"));
    f.Add(T(" "));
}

void SliderInputScalarUIElement::CopyToModel(AppletModel* model) {
    model->AddSliderInput(m_scalar, m_minimum, m_maximum, m_initial_value, m_label, m_animation_style, m_duration,
                          m_number_format);
}

// ---- media controls ----

CEString MediaControlsUIElement::TextBoxName() const { return m_id + T("Text"); }
// An expression, not a name that could be declared: it reads the limit from the range Point, after
// the rounding done in AddJavaScriptDec.
CEString MediaControlsUIElement::MinName() const { return T("range") + m_id + T(".x"); }
CEString MediaControlsUIElement::MaxName() const { return T("range") + m_id + T(".y"); }

// The suffixes Text, Home, Prev, Next and End given to the ids here are repeated in the word lists
// of the two script methods below and in the button table; all of them must agree.
void MediaControlsUIElement::AddHTML(codefragment& f) {
    CEString id = htmlEscape(m_id);
    f.Add(T("<tr><td>") + htmlEscape(m_label) +
          T("</td><td colspan=\"4\"><input style='width:99%' type='number' id='") + id +
          T("Text'></input> </td></tr><tr><td></td><td class='qzMediaControls'><button id='") + id +
          T("Home'>&#9664;&#9664;</button> </td><td class='qzMediaControls'><button id='") + id +
          T("Prev'>&#9664;</button> </td><td class='qzMediaControls'><button id='") + id +
          T("Next'>&#9654;</button> </td><td class='qzMediaControls'><button id='") + id +
          T("End'>&#9654;&#9654;</button> </td></tr>"));
}

void MediaControlsUIElement::AddJavaScriptDec(codefragment& f) {
    // Media controls step through whole numbers, so the limits are rounded inward: 0.5 to 4.7
    // becomes 1 to 4.
    f.Add(T("let range") + m_id + T(" = new Point(Math.ceil(") + Num(m_minimum) + T("), Math.floor(") + Num(m_maximum) +
          T("));"));
    for (char const* word : {"Text", "Home", "Prev", "Next", "End"}) f.Add(T("let ") + m_id + T(word) + T(";"));
}

void MediaControlsUIElement::AddJavaScriptInit(codefragment& f) {
    CEString name = VariableName();
    // The run starts at the rounded minimum. The box gets the value too, because the first
    // onchange() reads the box and would otherwise round an empty text to 0 and clamp that.
    f.Add(name + T(" = ") + MinName() + T(";"));
    f.Add(T("document.getElementById('") + TextBoxName() + T("').value = ") + name + T(";"));
    for (char const* word : {"Text", "Home", "Prev", "Next", "End"})
        f.Add(m_id + T(word) + T(" = document.getElementById('") + m_id + T(word) + T("');"));
}

void MediaControlsUIElement::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    CEString name = VariableName();
    CEString text = TextBoxName();
    // Rounds and clamps the typed value, writes it back, then disables the buttons that would lead
    // past a limit. With limits 1 and 4, 7.6 rounds to 8 and becomes 4, which disables Next and
    // End. It reads "this", so it has to be called as a method of the box.
    AddHandler(
        f, text + T(".onchange"),
        {name + T(" = Math.max(") + MinName() + T(",Math.min(") + MaxName() + T(",Math.round(this.value)));"),
         T("this.value = ") + name + T(";"), m_id + T("Home.disabled = ") + name + T(" == ") + MinName() + T(";"),
         m_id + T("Prev.disabled = ") + name + T(" == ") + MinName() + T(";"),
         m_id + T("Next.disabled = ") + name + T(" == ") + MaxName() + T(";"),
         m_id + T("End.disabled = ") + name + T(" == ") + MaxName() + T(";"), UpdateCall(full_update)},
        "}");
    // The first call sets the disabled state of the buttons and draws the page.
    f.Add(text + T(".onchange();"));
    struct Button {
        char const* word;
        CEString value;
    } buttons[] = {{"Home", MinName()},
                   {"End", MaxName()},
                   {"Prev", T("Number(") + text + T(".value) - 1")},
                   {"Next", T("Number(") + text + T(".value) + 1")}};
    // Each button writes a candidate into the box and calls onchange itself, as a change made by
    // script fires no event. Clamping thus stays in one place. Number() is needed because the box
    // holds text: "3" + 1 would give "31".
    for (Button const& b : buttons) {
        AddHandler(f, m_id + T(b.word) + T(".onclick"),
                   {text + T(".value = ") + b.value + T(";"), text + T(".onchange();")}, "}");
    }
}

void MediaControlsUIElement::CopyToModel(AppletModel* model) {
    model->AddMediaControlsInput(m_scalar, m_minimum, m_maximum, m_label);
}

// ---- advance button ----

CEString AdvanceButtonUIElement::DeltaName() const { return m_id + T("IntervalDelta"); }
CEString AdvanceButtonUIElement::MinName() const { return T("range") + m_id + T(".x"); }
CEString AdvanceButtonUIElement::MaxName() const { return T("range") + m_id + T(".y"); }

void AdvanceButtonUIElement::AddHTML(codefragment& f) {
    f.Add(T("<tr><td></td><td colspan=\"4\" class='qzInputButton'><button id='") + htmlEscape(m_id) +
          T("Button' type='button'>") + htmlEscape(m_label) + T("</button></td></tr>"));
}

// Declares the state and the function that moves the parameter by one step per click. The style
// decides what happens at a limit; the final block holds the ordinary step.
void AdvanceButtonUIElement::AddJavaScriptDec(codefragment& f) {
    CEString name = VariableName();
    CEString delta = DeltaName();
    f.Add(T("let ") + m_id + T("Button;"));
    f.Add(T("let range") + m_id + T(" = new Point(") + Num(m_minimum) + T(", ") + Num(m_maximum) + T(");"));
    f.Add(T("let ") + delta + T(" = 1;"));
    f.Add(T("function ") + m_id + T("Increment()"));
    f.Add(T("{"));
    Indent(f);
    // Reaching or passing a limit pins the value there and turns the step around. For 0 to 3
    // successive clicks from 0 give 1, 2, 3, 2, 1, 0, 1.
    if (Bounces(m_animation_style)) {
        f.Add(T("if (") + name + T(" + ") + delta + T(" <= ") + MinName() + T(")"));
        f.Add(T("{"));
        AddTabbed(f, delta + T(" = 1;"));
        AddTabbed(f, name + T(" = ") + MinName() + T(";"));
        f.Add(T("}"));
        f.Add(T("else if (") + name + T(" + ") + delta + T(" >= ") + MaxName() + T(")"));
        f.Add(T("{"));
        AddTabbed(f, delta + T(" = -1;"));
        AddTabbed(f, name + T(" = ") + MaxName() + T(";"));
        f.Add(T("}"));
    } else if (Wraps(m_animation_style)) {
        // The comparison is strict, so the maximum itself is shown before the return: for 0 to 3
        // the values run 1, 2, 3, 0. The delta stays 1 in these styles.
        f.Add(T("if (") + name + T(" + ") + delta + T(" > ") + MaxName() + T(")"));
        f.Add(T("{"));
        AddTabbed(f, name + T(" = ") + MinName());
        f.Add(T("}"));
    }
    // Another style has no test: the closing "else" must not dangle.
    if (Bounces(m_animation_style) || Wraps(m_animation_style)) f.Add(T("else"));
    f.Add(T("{"));
    AddTabbed(f, name + T(" += ") + delta + T(";"));
    f.Add(T("}"));
    f.Add(T("onAnimate();"));
    Outdent(f);
    f.Add(T("}"));
}

// Sets the parameter to the initial value without a redraw, and AddJavaScriptOnChange makes no
// first call of its handler either.
void AdvanceButtonUIElement::AddJavaScriptInit(codefragment& f) {
    f.Add(m_id + T("Button = document.getElementById('") + m_id + T("Button');"));
    f.Add(DeltaName() + T(" = 1;"));
    f.Add(VariableName() + T(" = ") + Num(m_initial_value) + T(";"));
}

void AdvanceButtonUIElement::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    // The step comes first, so the redraw works with the new value.
    AddHandler(f, m_id + T("Button.onclick"), {m_id + T("Increment();"), UpdateCall(full_update)}, "}");
}

void AdvanceButtonUIElement::CopyToModel(AppletModel* model) {
    model->AddAdvanceButtonInput(m_scalar, m_minimum, m_maximum, m_initial_value, m_label, m_animation_style);
}

// ---- timer ----

namespace {

// One clock style: the length of its period in milliseconds and, for a stepped style, the script
// line that reads the clock.
struct TimerRow {
    long long period;
    char const* stepped; // the progress line of a stepped style; null when continuous
};

// Indexed by the numeric value of the TimerStyle, so the rows must keep the order of the
// enumeration. Stepped and continuous rows alternate for the same period. At 18:30 the first row
// yields (18 + 0.5) / 24, about 0.771, and the twelve-hour one (6 + 0.5) / 12, about 0.542. The
// last row has period 0 because the custom style takes its length from m_duration.
TimerRow const kTimerRows[] = {
    {86400000, "progress = (date.getHours()+date.getMinutes()/60)/24;"},
    {86400000, nullptr},
    {43200000, "progress = (date.getHours() % 12 + date.getMinutes() / 60) / 12;"},
    {43200000, nullptr},
    {3600000, "progress = date.getMinutes() / 60;"},
    {3600000, nullptr},
    {60000, "progress = date.getSeconds() / 60;"},
    {60000, nullptr},
    {0, nullptr},
};

// Guards each access to the table; the bounds have to match its first and last row.
bool KnownTimerStyle(TimerStyle style) { return style >= TimerDayByMinute && style <= TimerCustom; }

} // namespace

bool TimerInputScalarUIElement::NeedTimer() { return true; }

bool TimerInputScalarUIElement::IsContinuous() const {
    // The range test must stand first, as it protects the index. An unknown style counts as not
    // continuous, the custom style as continuous.
    return KnownTimerStyle(m_timer_style) && kTimerRows[m_timer_style].stepped == nullptr;
}

CEString TimerInputScalarUIElement::Duration() const {
    if (m_timer_style == TimerCustom) return Milliseconds(m_duration * 1000LL);
    return Milliseconds(KnownTimerStyle(m_timer_style) ? kTimerRows[m_timer_style].period : 0);
}

void TimerInputScalarUIElement::AddJavaScriptDec(codefragment& f) {
    // Only the bouncing styles remember anything between ticks; the others follow from the clock
    // alone.
    if (!Bounces(m_animation_style)) return;
    f.Add(T("let ") + m_id + T("IntervalDirection = 1;"));
    // Progress is not negative, so -1 keeps the first tick from being taken for the start of a new
    // period.
    f.Add(T("let ") + m_id + T("PrevProgress = -1;"));
}

// Writes the code for one tick: first progress, a fraction of the period, then the parameter
// derived from it. The names progress, now and date are used here without being declared, so the
// surrounding script has to provide them.
void TimerInputScalarUIElement::AddJavaScriptUpdateTimers(codefragment& f) {
    f.Add(CEString());
    f.Add(T("// ") + m_id);
    f.Add(CEString());
    // A style outside the table has no clock: it writes nothing that moves the parameter.
    if (!KnownTimerStyle(m_timer_style)) return;
    if (IsContinuous()) {
        CEString ms = Duration();
        // The remainder restarts the fraction with each period: with 10000 ms and now at 23500,
        // 3500 / 10000 gives 0.35.
        f.Add(T("progress = Math.min((now % ") + ms + T(")/") + ms + T(", 1);"));
    } else {
        f.Add(T(kTimerRows[m_timer_style].stepped));
    }
    CEString name = VariableName();
    CEString min = Num(m_minimum);
    CEString span = Num(m_maximum - m_minimum);
    CEString dir = m_id + T("IntervalDirection");
    CEString prev = m_id + T("PrevProgress");
    if (Bounces(m_animation_style)) {
        f.Add(name + T(" = ") + dir + T(" === 1 ? ") + min + T(" + (") + span + T(" * progress) : ") + Num(m_maximum) +
              T(" - (") + span + T(" * progress);"));
        // Within a period progress does not fall, so a smaller value than last time, say 0.01
        // after 0.98, shows that a new period has begun and the direction must turn.
        f.Add(T("if (progress < ") + prev + T(") {"));
        Indent(f);
        f.Add(dir + T(" = -1 * ") + dir + T(";"));
        Outdent(f);
        f.Add(T("}"));
        f.Add(prev + T(" = progress;"));
    } else if (Wraps(m_animation_style)) {
        f.Add(name + T(" = ") + min + T(" + (") + span + T(" * progress);"));
    }
}

void TimerInputScalarUIElement::CopyToModel(AppletModel* model) {
    model->AddTimerInput(m_scalar, m_minimum, m_maximum, m_initial_value, m_animation_style, m_duration,
                         m_number_format, m_timer_style);
}

// ---- random value ----

CEString RandomInputScalarUIElement::HtmlId() { return T("UIIN") + m_id; }

// The interval measured in steps: 0 to 10 with step 0.5 gives 20. It divides by the step, so the
// caller handles a zero step beforehand.
SCReal RandomInputScalarUIElement::Range() const { return (m_maximum - m_minimum) * (SCReal(1.0) / m_step); }

void RandomInputScalarUIElement::AddJavaScriptInit(codefragment& f) {
    CEString name = VariableName();
    // The finite test comes first so that AsDouble() is asked only for an ordinary number.
    if (m_step.IsFinite() && m_step.AsDouble() == 0.0) {
        // No grid: the minimum is the only value.
        f.Add(name + T(" = ") + Num(m_minimum) + T(";"));
    } else {
        // Picks a grid point: Math.random() stays below 1, so with 20 steps of 0.5 from 0 the
        // index runs from 0 to 19 and the value from 0 to 9.5.
        f.Add(name + T(" = ") + Num(m_minimum) + T(" + Math.floor(") + Num(Range()) + T(" * Math.random()) * ") +
              Num(m_step) + T(";"));
    }
    f.Add(T(" "));
}

void RandomInputScalarUIElement::CopyToModel(AppletModel* model) {
    model->AddRandomInput(m_scalar, m_minimum, m_maximum, m_initial_value, m_number_format, m_step);
}

// ---- number box ----

CEString TextInputScalarUIElement::NameStub() { return T("RealTextField"); }

void TextInputScalarUIElement::AddJavaScriptDec(codefragment& f) { f.Add(T("let text") + m_id + T(";")); }

void TextInputScalarUIElement::AddJavaScriptInput(codefragment& f) {
    // The box delivers text; evaluating it gives a number, so that later sums add instead of
    // joining strings.
    f.Add(VariableName() + T(" = eval(text") + m_id + T(".value);"));
}

void TextInputScalarUIElement::AddJavaScriptInit(codefragment& f) {
    f.Add(T("text") + m_id + T(" = document.getElementById(\"") + m_id + T("\");"));
    f.Add(T(" "));
}

void TextInputScalarUIElement::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    CEString box = T("text") + m_id;
    AddHandler(f, box + T(".onchange"), {UpdateCall(full_update)}, "};");
    f.Add(T(" "));
    // The box's own handler: a bare onchange() would be the window's, which is null.
    f.Add(box + T(".onkeypress = function(evt) {    if (evt.keyCode == 13) ") + box + T(".onchange();};"));
    f.Add(T(" "));
    // The first call draws the page with the value from the markup. It needs the element found in
    // AddJavaScriptInit and the handler assigned above.
    f.Add(box + T(".onchange();"));
    f.Add(T(" "));
}

void TextInputScalarUIElement::AddHTML(codefragment& f) {
    f.Add(T("<tr>"));
    f.Add(T(" <td>") + htmlEscape(m_label) + T("</td>"));
    f.Add(T(" <td colspan=\"4\"> <input id=\"") + htmlEscape(m_id) +
          T("\" type = \"number\" style=\"width:99%\" value=\"") + FormatValue(m_initial_value) + T("\" /> </td>"));
    f.Add(T("</tr>"));
}

void TextInputScalarUIElement::CopyToModel(AppletModel* model) {
    model->AddTextInput(m_scalar, m_label, m_initial_value, m_number_format);
}

// ---- function box ----

namespace {

FunctionApplication* AppliedFunction(SymScalar const& scalar) {
    // The cast gives null when the scalar holds something other than a function application, and
    // also for a null value; callers test for it. The pointer still belongs to the expression and
    // must not be deleted.
    return dynamic_cast<FunctionApplication*>(scalar.GetRValue());
}

} // namespace

CEString FunctionTextInputScalarUIElement::NameStub() { return T("FunctionTextField"); }

CEString FunctionTextInputScalarUIElement::VariableName() {
    CEString printed = ScalarUIElement::VariableName();
    FunctionApplication* application = AppliedFunction(m_scalar);
    // A scalar that is no function application keeps its ordinary printed name.
    if (!application) return printed;
    // The name exactly as the page's recalculation code calls the function.
    size_t paren = printed.find(L'(');
    // Cuts "f(x)" at position 1 to give "f". Without a parenthesis, or with one at the very start,
    // which would leave an empty name, the function's own name is used.
    if (paren != CEString::npos && paren > 0) return CEString(printed.substr(0, paren));
    return application->FunctionName();
}

void FunctionTextInputScalarUIElement::AddToCodeGenerator(CodeGenerator& generator) {
    if (FunctionApplication* application = AppliedFunction(m_scalar)) generator.AddDefinedFunction(application);
}

void FunctionTextInputScalarUIElement::AddJavaScriptDec(codefragment& f) {
    f.Add(T("let text") + m_id + T(";"));
    f.Add(T("let ") + VariableName() + T("=Math.sin;"));
}

// Builds a function of x from the typed text. with(Math) lets the user write sin(x) without a
// prefix; it is allowed because code made by new Function is not strict unless its own text asks
// for that.
void FunctionTextInputScalarUIElement::AddJavaScriptInput(codefragment& f) {
    CEString box = T("text") + m_id + T(".value");
    // In body mode the text is a series of statements and must contain its own return. Otherwise
    // it is a single expression: the return is added here and the text goes through
    // ReplaceInfixPower first.
    if (m_body_mode) {
        f.Add(VariableName() + T(" = new Function(\"x\",\"with(Math){ \"+") + box + T("+\";}\");"));
    } else {
        f.Add(VariableName() + T(" = new Function(\"x\",\"with(Math){ return \"+ReplaceInfixPower(") + box +
              T(")+\";}\");"));
    }
}

// Evaluates the function at a symbolic x and prints the resulting expression as script. If there
// is no application, function, sketch or value, the text is empty and the box starts blank.
CEString FunctionTextInputScalarUIElement::DefinitionText(bool with_math_prefix) {
    FunctionApplication* application = AppliedFunction(m_scalar);
    if (!application || !application->Function()) return CEString();
    SymFunction sketch = application->Function()->Sketch();
    if (!sketch) return CEString();
    // The symbol must be called x, the parameter name that AddJavaScriptInput gives to the new
    // function.
    SymScalar x(CEString("x"), SCReal(0.0), false);
    SymScalar value = sketch->EvaluateAt(x);
    if (!value.GetRValue()) return CEString();
    SCReplaceVariablesExceptFunctional replace(x);
    replace.ApplyRecursive(value);
    // The flag selects the generator. Text without the prefix still works on the page, because the
    // typed expression is evaluated inside with(Math).
    if (with_math_prefix) {
        JavaScriptCodeGenerator generator;
        return value->AsCodeString(generator);
    }
    JavaScriptNoMathCodeGenerator generator;
    return value->AsCodeString(generator);
}

void FunctionTextInputScalarUIElement::AddHTML(codefragment& f) {
    CEString id = htmlEscape(m_id);
    f.Add(T("<tr>"));
    f.Add(T(" <td>") + htmlEscape(m_label) + T("</td>"));
    // The text area starts with "return" before the expression, as body mode adds none itself.
    // Both forms escape the definition, which may contain characters such as < or &.
    if (m_body_mode) {
        f.Add(T(" <td colspan=\"4\"> <textarea id=\"") + id +
              T("\" style=\"width:99%\" rows=\"8\" wrap=\"off\"> return ") + htmlEscape(DefinitionText(true)) +
              T("</textarea></td>"));
    } else {
        f.Add(T(" <td colspan=\"4\"> <input id=\"") + id + T("\" style=\"width:99%\" value=\"") +
              htmlEscape(DefinitionText(false)) + T("\" /> </td>"));
    }
    f.Add(T("</tr>"));
}

void FunctionTextInputScalarUIElement::CopyToModel(AppletModel* model) {
    // The id is not passed along; the adder derives it again from the function's name.
    model->AddFunctionTextInput(m_scalar, m_label, m_body_mode, m_number_format);
}
