// The controls' share of the Lua script: their globals, their lines in the
// update functions and init, and their entries of the control table with
// the step and move functions the host calls.

#include <cmath>
#include <numbers>
#include <string>

#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "app/AppletGeometryObject.h"
#include "app/LuaScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Wraps a plain literal so that the lines below can join pieces with +; two bare char pointers
// could not be added.
CEString T(char const* text) { return CEString(text); }
CEString Dec(long value) { return CEString(std::to_string(value)); }
CEString Num(SCReal const& value) { return LuaScriptNumber(value); }
// Goes through a double, unlike Num, which hands over the SCReal itself. The angle and limit
// checks use this form on both sides of a comparison and its assignment, so the digits agree.
CEString Fixed(SCReal const& value) { return LuaScriptFixed(value.AsDouble()); }

// Undoes one ++f.level. Each function body or block that raises the level calls this before adding
// its closing line, and the test keeps the level from going below 0.
void Lower(codefragment& f) {
    if (f.level > 0) --f.level;
}

// Appends to the text directly, not through Add, so the comma joins on to what is already written.
// Callers do this before adding their entry, which therefore never carries a trailing comma
// itself.
void Comma(codefragment& f, bool comma) {
    if (comma) f.text += T(",");
}

// A number in the control's own printf format.
CEString ElementFormat(UIElement const& e, SCReal const& value) {
    // The format word holds two things: the low five bits go on as a number and bit 0x20 as a
    // flag. A value of 0x24, for example, passes 4 and true.
    return LuaScriptFormatted(value.AsDouble(), e.m_number_format & 31, (e.m_number_format & 0x20) != 0);
}

// The stem of the control's globals, Lua-safe whatever the variable's name.
CEString LuaId(ScalarUIElement& e) { return T("UI") + LuaScriptName(e.m_scalar); }

// The names every function typed into a box may use, and nothing else:
// no os, io, load or require. The math table is a copy, so that a typed
// text cannot change the script's own.
CEString const kFunctionEnvironment =
    T("{sin = sin, cos = cos, tan = tan, asin = asin, acos = acos, atan = atan, sinh = sinh, cosh = cosh, "
      "tanh = tanh, log = log, log10 = log10, exp = exp, sqrt = sqrt, pow = pow, abs = abs}");

// index counts from 0 and Lua arrays from 1, so index 0 addresses controlArray[1].
CEString ControlNumber(int index) { return Dec(index + 1); }

} // namespace

// ---- text, random and mechanics controls ----

void TextInputScalarUIElement::AddLuaInput(codefragment& f, int& index) {
    f.Add(LuaScriptName(m_scalar) + T(" = tonumber(controlArray[") + ControlNumber(index) + T("].objValue:getText())"));
    // index is shared by reference with the controls that follow. A control that owns an entry in
    // controlArray must step it exactly once, even when it writes no line, or later controls would
    // address the wrong entry.
    ++index;
}

bool TextInputScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    // In full, as the slider's: the box's text is read back into the variable.
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = ") + Num(m_initial_value) +
          T(", type = \"textInput\"}"));
    return true;
}

void TextOutputScalarUIElement::AddLuaOutput(codefragment& f, int& index) {
    // The format string is placed between Lua quotes as it is, without LuaStringLiteral, so it
    // must hold no quote or line break.
    f.Add(T("controlArray[") + ControlNumber(index) + T("].objValue:setText(string.format(\"") + PrintfFormatString() +
          T("\",") + LuaScriptName(m_scalar) + T("))"));
    ++index;
}

bool TextOutputScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = 0.0, type = \"output\"}"));
    return true;
}

bool ButtonControlledTextOutputScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    f.Add(T("{label = ") + LuaStringLiteral(m_label) +
          T(", value = 0.0, type = \"buttonControlledOutput\" , outputVisible = false }"));
    return true;
}

bool ButtonControlledTextOutputVectorUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    f.Add(T("{label = ") + LuaStringLiteral(m_label) +
          T(", value = 0.0, type = \"buttonControlledOutput\" , outputVisible = false }"));
    return true;
}

// Writes nothing and leaves index alone, so the next control gets the number this one was offered.
void RandomInputScalarUIElement::AddLuaOutput(codefragment&, int&) {}

void RandomInputScalarUIElement::AddLuaInit(codefragment& f) {
    // math.random() gives a value from 0 up to but not including 1, so the floor yields whole
    // steps from 0 to one below Range(). With minimum 2, Range() 5 and step 0.5 the results are 2,
    // 2.5, 3, 3.5 and 4.
    f.Add(LuaScriptName(m_scalar) + T(" = ") + Num(m_minimum) + T(" + math.floor(") + Num(Range()) +
          T(" * math.random()) * ") + Num(m_step));
    f.Add(T(" "));
}

// These four likewise take no place in the output numbering: index stays as it was.
void TimerInputScalarUIElement::AddLuaOutput(codefragment&, int&) {}
void MechanicsSimulationUIElement::AddLuaOutput(codefragment&, int&) {}
void MechanicsDefinedVelocityScalarUIElement::AddLuaOutput(codefragment&, int&) {}
void MechanicsFreeAccelerationScalarUIElement::AddLuaOutput(codefragment&, int&) {}

// ---- drag handles, function boxes and vector outputs ----

namespace {

CEString LuaComponent(SymScalar const& component) { return LuaScriptName(component); }

} // namespace

// Runs the other way from a text box's input: the variables are copied to the control. The move
// function has already stored the dragged position in them, so here the handle only follows.
void DragHandleInputUIElement::AddLuaInput(codefragment& f, int& index) {
    CEString k = ControlNumber(index);
    f.Add(T("controlArray[") + k + T("].x = ") + LuaComponent(m_vector.x()));
    f.Add(T("controlArray[") + k + T("].y = ") + LuaComponent(m_vector.y()));
    ++index;
}

// Adds a field to a table entry that is still open, hence the leading comma. It must be called
// between the entry's first line and its closing brace.
void DragHandleInputUIElement::AddLuaOnMoveFunction(codefragment& f) {
    f.Add(T(",onMove = function(control,sx,sy)"));
    ++f.level;
    f.Add(T("control:setPos(sx,sy)"));
    // sx and sy are screen coordinates, while the variables hold world coordinates, so only the
    // transformed point may be assigned to them.
    f.Add(T("local p  = transformCoord(commonGlobal.screen2World, sx,sy)"));
    f.Add(LuaComponent(m_vector.x()) + T(" = p.x"));
    f.Add(LuaComponent(m_vector.y()) + T(" = p.y"));
    // Comes after both assignments, so that whatever the call recomputes sees the new x and y
    // together.
    f.Add(T("onDragHandleMove()"));
    Lower(f);
    f.Add(T("end"));
}

bool DragHandleInputUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    // x and y are written as variable names, not numbers. Lua evaluates them when the table is
    // built, so both globals need their values before that point.
    f.Add(T("{ x = ") + LuaComponent(m_vector.x()) + T(", y = ") + LuaComponent(m_vector.y()) +
          T(", type = \"dragHandle\""));
    AddLuaOnMoveFunction(f);
    f.Add(T("}"));
    return true;
}

// The name under which the recalculation calls the typed function.
CEString FunctionTextInputScalarUIElement::LuaFunctionName() {
    CEString printed = LuaScriptName(m_scalar);
    size_t paren = printed.find(L'(');
    // Cuts a printed call down to its name: f(x) gives f. A text without a parenthesis, or one
    // that starts with it, is returned whole, so the name is never cut to nothing.
    if (paren != CEString::npos && paren > 0) return CEString(printed.substr(0, paren));
    return printed;
}

bool FunctionTextInputScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    // Stays as the box's text when the scalar is not a function application, has no sketch, or the
    // sketch gives no value at x.
    CEString text = T("x^3/10");
    if (m_scalar.GetRValue() && m_scalar->type() == rv_function_application) {
        auto* application = As<FunctionApplication>(m_scalar.GetRValue());
        SymFunction sketch = application->Function() ? application->Function()->Sketch() : SymFunction();
        if (sketch) {
            // The name must be x, because AddLuaInput compiles the box's text as the body of
            // function(x).
            SymScalar x(T("x"), SCReal(0.0), false);
            SymScalar value = sketch->EvaluateAt(x);
            if (value.GetRValue()) {
                // The box's text may name no variable but x: any other would be nil in the
                // environment that AddLuaInput supplies, and arithmetic on it would make the trial
                // call at 0 fail.
                SCReplaceVariablesExceptFunctional replace(x);
                replace.ApplyRecursive(value);
                // Printed as Lua code, since the text shown in the box is the same text that is
                // later compiled as Lua.
                LuaCodeGenerator generator;
                generator.number_digits = 2;
                text = value->AsCodeString(generator);
            }
        }
    }
    Comma(f, comma);
    // The value is a quoted string here, not a number as in the other text boxes, because the box
    // holds an expression.
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = ") + LuaStringLiteral(text) +
          T(", type = \"functionTextInput\"}"));
    return true;
}

void FunctionTextInputScalarUIElement::AddLuaInit(codefragment& f) {
    // Starts as the identity, so the function exists before any text has been accepted.
    // AddLuaInput keeps the old function when it rejects a text, and this is the first one it can
    // keep.
    f.Add(LuaFunctionName() + T("= function(x) return x end"));
}

// The typed text is compiled as the body of a function of x in an
// environment of the math names only, and taken only when it gives a number
// at 0: text that does not compile or fails leaves the function as it was.
void FunctionTextInputScalarUIElement::AddLuaInput(codefragment& f, int& index) {
    CEString v = LuaFunctionName();
    CEString u = T("update") + v;
    // The joining happens when the script runs, not here. If the box holds x^2, the chunk reads:
    // return function(x) return x^2 end. Running that chunk does not evaluate the expression; it
    // only hands back the function.
    CEString source = T("\"return function(x)  return \" .. controlArray[") + ControlNumber(index) +
                      T("].objValue:getText()..\" end\"");
    // The values are read from the script's globals at the moment this line runs, and the table is
    // built anew on each update. A name with no global behind it is just absent from the table.
    f.Add(T("local ") + u + T("Env = ") + kFunctionEnvironment);
    f.Add(T("local ") + u + T("Math = {}"));
    f.Add(T("for key, value in pairs(math) do ") + u + T("Math[key] = value end"));
    f.Add(u + T("Env.math = ") + u + T("Math"));
    // Declared before the if, because both branches assign it and a local made inside a branch
    // would end there.
    f.Add(T("local ") + u);
    // Lua 5.1 sets an environment with setfenv after compiling; later versions take it as an
    // argument of load, where mode t admits source text only. loadstring returns nil for text that
    // does not compile, so setfenv is guarded by its own test.
    f.Add(T("if setfenv then ") + u + T(" = loadstring(") + source + T(") if ") + u + T(" then setfenv(") + u +
          T(", ") + u + T("Env) end else ") + u + T(" = load(") + source + T(", \"=function\", \"t\", ") + u +
          T("Env) end"));
    // Two protected calls: the first runs the chunk to obtain g, the second tries g at 0. The test
    // is on type alone, so log(x), which gives minus infinity at 0, is accepted, while a text such
    // as x+ never compiles and leaves the earlier function in place.
    f.Add(T("if ") + u + T("~=nil then local ok, g = pcall(") + u +
          T(") if ok and type(g) == \"function\" then "
            "local good, y = pcall(g, 0) if good and "
            "type(y) == \"number\" then ") +
          v + T(" = g end end end"));
    ++index;
}

bool TextOutputVectorUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = 0.0, type = \"output\"}"));
    return true;
}

void TextOutputVectorUIElement::AddLuaOutput(codefragment& f, int& index) {
    CEString fmt = PrintfFormatString();
    // One control shows both components, so the format is used twice but index steps once. With
    // the format %.2f, the vector 1, 2 appears as (1.00,2.00).
    f.Add(T("controlArray[") + ControlNumber(index) + T("].objValue:setText(\"(\" .. string.format(\"") + fmt +
          T("\",") + LuaComponent(m_vector.x()) + T(")..\",\" .. string.format(\"") + fmt + T("\",") +
          LuaComponent(m_vector.y()) + T(")..\")\")"));
    ++index;
}

// ---- draggable points ----

void DraggablePointProportionalScalarUIElement::AddLuaInput(codefragment&, int& index) { ++index; }

// Puts the handle back on the computed point, using the point's own coordinate expressions. If
// m_point is not an applet point no line is written, but the entry still counts and index still
// steps.
void DraggablePointProportionalScalarUIElement::AddLuaOutput(codefragment& f, int& index) {
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    CEString k = ControlNumber(index);
    if (point) {
        f.Add(T("controlArray[") + k + T("].x = ") + point->XString(false));
        f.Add(T("controlArray[") + k + T("].y = ") + point->YString(false));
    }
    ++index;
}

bool DraggablePointProportionalScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    Comma(f, comma);
    // Without an applet point the entry is still written, at 0, 0, so that the numbering of the
    // control table holds.
    CEString px = point ? point->XString(false) : T("0");
    CEString py = point ? point->YString(false) : T("0");
    f.Add(T("{ x = ") + px + T(", y = ") + py + T(", type = \"dragHandle\""));
    AddLuaOnMoveFunction(f);
    f.Add(T("}"));
    return true;
}

// Unlike a free drag handle, the point is not stored as x and y: the position is turned into the
// one parameter that places it on its carrier. If AddLuaParameter writes nothing, the handle still
// moves and the recomputation is still called.
void DraggablePointProportionalScalarUIElement::AddLuaOnMoveFunction(codefragment& f) {
    f.Add(T(",onMove = function(control,sx,sy)"));
    ++f.level;
    f.Add(T("control:setPos(sx,sy)"));
    AddLuaParameter(f);
    f.Add(T("onDragHandleMove()"));
    Lower(f);
    f.Add(T("end"));
}

// Chooses the script function that turns the dragged position into a parameter, by the type of the
// carrier, then adds the limits suited to that parameter. Every return for a missing or unknown
// carrier comes before the first Add, so no partial code is left behind.
void DraggablePointProportionalScalarUIElement::AddLuaParameter(codefragment& f) {
    if (!m_carrier) return;
    CEString const v = LuaScriptName(m_scalar);
    CEString call;
    std::vector<CEString> arguments;
    enum { kLinear, kAngular, kConic } range = kLinear;
    bool conic_circular = false;
    if (auto* circle = dynamic_cast<AppletGeometryCircle*>(m_carrier)) {
        call = T(" = parameterOnCircle(control.x , control.y , ");
        arguments = {circle->XString(false), circle->YString(false)};
        range = kAngular;
    } else if (dynamic_cast<SymScalarAppletGeometryFunction*>(m_carrier)) {
        // This call is already complete. The others end in a comma and wait for their arguments,
        // which is why the closing bracket below depends on the list being non-empty.
        call = T(" = parameterOnFunction(control.x , control.y );");
    } else if (auto* line = dynamic_cast<AppletGeometryInfiniteLine*>(m_carrier)) {
        call = T(" = parameterOnLine(control.x , control.y , ");
        arguments = {line->AString(false), line->BString(false), line->CString(false)};
    } else if (auto* conic = dynamic_cast<AppletGeometryConic*>(m_carrier)) {
        call = T(" = parameterOnConic(control.x , control.y , ");
        arguments = {conic->AString(false), conic->BString(false), conic->CString(false), conic->DString(false),
                     conic->EString(false), conic->FString(false), conic->XString(false), conic->YString(false)};
        range = kConic;
        conic_circular = conic->HasCircularParameter();
    } else if (auto* curve = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(m_carrier)) {
        call = T(" = parameterOnCurve(control.x , control.y , ");
        // Passes the curve's two names, formed by adding X and Y to its own (c gives cX and cY),
        // together with the ends of its parameter range.
        arguments = {curve->m_name + T("X"), curve->m_name + T("Y"), Num(curve->m_t0), Num(curve->m_t1)};
    } else if (auto* first = dynamic_cast<AppletGeometryPoint*>(m_carrier)) {
        // A point as carrier stands for the first end of a segment, with m_second_end as the
        // other; a real segment object brings both ends itself.
        auto* second = dynamic_cast<AppletGeometryPoint*>(m_second_end);
        // Without a second point the segment has no other end to run to.
        if (!second) return;
        call = T(" = parameterOnSegment(control.x , control.y , ");
        arguments = {first->XString(false), first->YString(false), second->XString(false), second->YString(false)};
    } else if (auto* segment = dynamic_cast<AppletGeometryLineSegment*>(m_carrier)) {
        if (!segment->m_first || !segment->m_second) return;
        call = T(" = parameterOnSegment(control.x , control.y , ");
        arguments = {segment->m_first->XString(false), segment->m_first->YString(false),
                     segment->m_second->XString(false), segment->m_second->YString(false)};
    } else {
        return;
    }
    f.Add(T("local p  = transformCoord(commonGlobal.screen2World, sx,sy)"));
    // The generated call reads control.x and control.y, so they must hold the world position
    // before it runs.
    f.Add(T("control.x,control.y = p.x,p.y\t"));
    CEString line = v + call;
    for (size_t i = 0; i < arguments.size(); ++i) line += (i ? T(" , ") : CEString()) + arguments[i];
    if (!arguments.empty()) line += T(" );");
    f.Add(line);
    if (range == kConic) {
        // A conic whose parameter is not an angle gets plain limits, as a line does.
        if (!conic_circular) {
            AddLuaBoundsCheck(f);
            return;
        }
        // Brings an angle above pi down by one turn before the circular check compares it with the
        // canonical limits: 4 becomes about -2.283.
        f.Add(T("if (") + v + T(">math.pi) then ") + v + T("=") + v + T("-2*math.pi end"));
        range = kAngular;
    }
    if (range == kAngular) AddLuaCircularBoundsCheck(f);
    else AddLuaBoundsCheck(f);
}

void DraggablePointProportionalScalarUIElement::AddLuaBoundsCheck(codefragment& f) {
    CEString const v = LuaScriptName(m_scalar);
    CEString const lo = Fixed(m_lower), hi = Fixed(m_upper);
    f.Add(T("if ") + v + T("<") + lo + T(" then ") + v + T("=") + lo + T(" end"));
    f.Add(T("if ") + v + T(">") + hi + T(" then ") + v + T("=") + hi + T(" end"));
}

// Limits an angle to an arc. Plain comparison is not enough, because an angle outside the arc can
// lie nearer to either end going round the circle; the middle of the opposite arc decides which
// end it is sent to.
void DraggablePointProportionalScalarUIElement::AddLuaCircularBoundsCheck(codefragment& f) {
    // An angle without finite ends runs freely round the circle.
    if (!m_lower.IsFinite() || !m_upper.IsFinite() || !std::isfinite(m_lower.AsDouble()) ||
        !std::isfinite(m_upper.AsDouble()))
        return;
    CEString const v = LuaScriptName(m_scalar);
    SCReal const span = m_upper - m_lower;
    SCReal const cmin = CanonicalCircleLocation(m_lower);
    SCReal const cmax = CanonicalCircleLocation(m_upper);
    // The comparisons work on canonical angles, so this keeps the distance from there back to the
    // turn in which the limits were given. If m_lower is 7 and cmin is 0.717, shift is 6.283, and
    // a kept angle of 1 finally becomes 7.283.
    double const shift = m_lower.AsDouble() - cmin.AsDouble();
    CEString const smin = Fixed(cmin), smax = Fixed(cmax);
    double const pi = std::numbers::pi;
    // Clamping needs a gap between the ends. A span of a full turn, within 1e-8, leaves none, so
    // no angle is then moved to a limit.
    if (span.AsDouble() < pi + pi - 1e-8) {
        SCReal const opp = CenterOfOppositeArc(cmin, cmax);
        CEString const to_min = v + T("=") + smin;
        CEString const to_max = v + T("=") + smax;
        CEString const wrap = T("if ") + v + T("<0 then ") + v + T(" = ") + v + T(" + 2*math.pi end");
        if (!(cmin.AsDouble() < cmax.AsDouble()))
            AddLuaCircularBoundsCheck(f, cmax, opp, cmin, to_max + T("+2*math.pi"), to_min, wrap);
        else if (opp.AsDouble() < cmin.AsDouble())
            AddLuaCircularBoundsCheck(f, opp, cmin, cmax, to_min, CEString(), to_max);
        else AddLuaCircularBoundsCheck(f, cmin, cmax, opp, CEString(), to_max, to_min);
    } else if (cmin.AsDouble() > cmax.AsDouble()) {
        // Lifts angles below the lower end by a turn, so that the values run on upwards from cmin:
        // with cmin 1, an angle of 0.5 becomes about 6.783.
        f.Add(T("if ") + v + T("<") + smin + T(" then ") + v + T(" = ") + v + T(" + 2*math.pi end"));
    }
    // Must come after the checks, which compare canonical angles; the line is left out when there
    // is nothing to add.
    if (!(std::fabs(shift) < 1e-8)) f.Add(v + T("=") + v + T("+") + LuaScriptFixed(shift));
}

void DraggablePointProportionalScalarUIElement::AddLuaCircularBoundsCheck(codefragment& f, SCReal a, SCReal b, SCReal c,
                                                                          CEString const& first, CEString const& second,
                                                                          CEString const& otherwise) {
    // Cuts the circle at a, b and c, which must be in ascending order. Each interval excludes its
    // lower end and includes its upper one, so no angle meets two branches. An empty action leaves
    // its branch without a statement, which Lua allows, and the angle stays as it is.
    CEString const v = LuaScriptName(m_scalar);
    f.Add(T("if (") + v + T(">") + Fixed(a) + T(") and (") + v + T("<=") + Fixed(b) + T(") then ") + first + T(" "));
    f.Add(T("elseif (") + v + T(">") + Fixed(b) + T(") and (") + v + T("<=") + Fixed(c) + T(") then ") + second +
          T(" "));
    f.Add(T("else ") + otherwise + T(" end"));
}

// ---- sliders, advance buttons and media controls ----

void SliderInputScalarUIElement::AddLuaDec(codefragment& f) {
    CEString id = LuaId(*this);
    // A duration of 0 steps by the whole span instead of dividing by 0.
    long steps = 10L * m_duration;
    if (steps == 0) steps = 1;
    CEString divisor = steps < 0 ? T("(") + Dec(steps) + T(")") : Dec(steps);
    f.Add(T("range") + id + T("Min = ") + Num(m_minimum));
    f.Add(T("range") + id + T("Max = ") + Num(m_maximum));
    // The globals are named from the same stem that AddLuaIncrementFunction uses, and the two must
    // stay in step. With m_duration 4 there are 40 steps, so a range of 0 to 10 gives a delta of
    // 0.25.
    f.Add(id + T("IntervalDelta = (range") + id + T("Max - range") + id + T("Min) / ") + divisor);
    f.Add(id + T("IntervalDirection= 1"));
}

void SliderInputScalarUIElement::AddLuaInput(codefragment& f, int& index) {
    f.Add(LuaScriptName(m_scalar) + T(" = controlArray[") + ControlNumber(index) + T("].objValue:getValue()"));
    ++index;
}

bool SliderInputScalarUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    // The start value in full: the host reads the variable back from it, and
    // five digits would move the figure away from its solved place.
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = ") + Num(m_initial_value) + T(", min = ") +
          ElementFormat(*this, m_minimum) + T(", max = ") + ElementFormat(*this, m_maximum) +
          T(", type = \"slider\", duration =") + Dec(m_duration) + T(",style = ") + Dec(m_animation_style) +
          T(",delta = 0.1"));
    AddLuaIncrementFunction(f);
    f.Add(T("}"));
    return true;
}

// Writes one animation step as a field of the open entry. Styles 1 and 3 start over at the
// minimum, 0 and 2 turn back at the ends, and any other style leaves the variable alone and only
// calls onAnimate.
void SliderInputScalarUIElement::AddLuaIncrementFunction(codefragment& f) {
    CEString id = LuaId(*this);
    CEString var = LuaScriptName(m_scalar);
    CEString d = id + T("IntervalDelta*DELTA_MULTIPLIER");
    CEString dir = id + T("IntervalDirection");
    CEString lo = T("range") + id + T("Min"), hi = T("range") + id + T("Max");
    f.Add(T(",increment = function()"));
    ++f.level;
    int style = m_animation_style;
    if (style == 1 || style == 3) {
        f.Add(var + T(" = ") + var + T(" + ") + d);
        // Tested after the step and one step short of the maximum. From 0 to 10 by 0.25, the value
        // 9.75 is kept and the next step returns to 0, giving 40 positions; the maximum would show
        // the same place twice on a closed motion.
        f.Add(T("if ") + var + T(" > ") + hi + T("-") + d + T(" then"));
        ++f.level;
        f.Add(var + T(" = ") + lo);
        Lower(f);
        f.Add(T("end"));
    } else if (style == 0 || style == 2) {
        // Tested before the step, so the turn takes effect on the following call. With a maximum
        // of 10 and a step of 0.25, 10 goes to 10.25, and the next call reverses the direction and
        // returns to 10.
        f.Add(T("if ") + var + T(" > ") + hi + T(" then"));
        ++f.level;
        f.Add(dir + T(" = -1;"));
        Lower(f);
        f.Add(T("elseif ") + var + T(" < ") + lo + T(" then"));
        ++f.level;
        f.Add(dir + T(" = 1;"));
        Lower(f);
        f.Add(T("end"));
        f.Add(var + T(" = ") + var + T(" + ") + d + T("*") + dir);
    }
    f.Add(T("onAnimate()"));
    Lower(f);
    f.Add(T("end"));
}

namespace {

// Shared by advance buttons and media controls. The table has to be created before its fields are
// set; x holds the lowest value and y the highest. The delta of 1 is a global because the advance
// button's function changes its sign to turn round.
void AddStepperDec(codefragment& f, CEString const& id, SCReal const& minimum, SCReal const& maximum) {
    f.Add(T("range") + id + T(" = {}"));
    f.Add(T("range") + id + T(".x = ") + Num(minimum));
    f.Add(T("range") + id + T(".y = ") + Num(maximum));
    f.Add(id + T("IntervalDelta = 1"));
}

} // namespace

void AdvanceButtonUIElement::AddLuaDec(codefragment& f) { AddStepperDec(f, LuaId(*this), m_minimum, m_maximum); }

// No input line is needed, as the increment function sets the variable itself, but the button has
// an entry and so index steps.
void AdvanceButtonUIElement::AddLuaInput(codefragment&, int& index) { ++index; }

bool AdvanceButtonUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = ") + Num(m_initial_value) + T(", min = ") +
          Num(m_minimum) + T(", max = ") + Num(m_maximum) + T(", type = \"advanceButton\", style = ") +
          Dec(m_animation_style) + T(", delta = 1"));
    AddLuaIncrementFunction(f);
    f.Add(T("}"));
    return true;
}

// Looks one step ahead, so the variable is set to a limit and not carried past it. Both forms of
// the if share the else written after them, which takes the ordinary step.
void AdvanceButtonUIElement::AddLuaIncrementFunction(codefragment& f) {
    CEString id = LuaId(*this);
    CEString var = LuaScriptName(m_scalar);
    CEString delta = id + T("IntervalDelta");
    CEString lo = T("range") + id + T(".x"), hi = T("range") + id + T(".y");
    int style = m_animation_style;
    f.Add(T(",increment = function()"));
    ++f.level;
    if (style == 1 || style == 3) {
        // With a range of 1 to 5, the value 5 is still shown; the next step would be 6, so it
        // returns to 1.
        f.Add(T("if ") + var + T(" + ") + delta + T(" > ") + hi + T(" then"));
        f.Add(T("\t") + var + T(" = ") + lo);
    } else {
        // Any other style bounces as 0 and 2 do: the else branch needs its if.
        f.Add(T("if ") + var + T(" + ") + delta + T(" <= ") + lo + T(" then"));
        f.Add(T("\t") + delta + T(" = 1;"));
        f.Add(T("\t") + var + T(" = ") + lo + T(";"));
        f.Add(T("elseif ") + var + T(" + ") + delta + T(" >= ") + hi + T(" then"));
        f.Add(T("\t") + delta + T(" = -1;"));
        f.Add(T("\t") + var + T(" = ") + hi + T(";"));
    }
    f.Add(T("else"));
    f.Add(T("\t") + var + T(" = ") + var + T(" + ") + delta + T(";"));
    f.Add(T("end"));
    f.Add(T("onAnimate();"));
    Lower(f);
    f.Add(T("end"));
}

void MediaControlsUIElement::AddLuaDec(codefragment& f) { AddStepperDec(f, LuaId(*this), m_minimum, m_maximum); }

void MediaControlsUIElement::AddLuaInput(codefragment&, int& index) { ++index; }

void MediaControlsUIElement::AddLuaOutput(codefragment& f, int& index) {
    // The variable is passed as it is, without the format string that the text outputs apply.
    f.Add(T("controlArray[") + ControlNumber(index) + T("].objValue:setText(") + LuaScriptName(m_scalar) + T(")"));
    ++index;
}

bool MediaControlsUIElement::AddLuaControl(codefragment& f, bool comma) {
    Comma(f, comma);
    // Starts from the scalar's present value, where the slider and the advance button use
    // m_initial_value.
    f.Add(T("{label = ") + LuaStringLiteral(m_label) + T(", value = ") + Num(m_scalar.RealValue()) + T(", min = ") +
          Num(m_minimum) + T(", max = ") + Num(m_maximum) + T(", type = \"media\", delta = 1"));
    AddLuaIncrementFunction(f);
    AddLuaDecrementFunction(f);
    AddLuaToBeginningFunction(f);
    AddLuaToEndFunction(f);
    f.Add(T("}"));
    return true;
}

// Stops at the end, with no wrap or turn: a step that would pass the maximum is not taken, though
// onAnimate is still called. The delta keeps its first value of 1, since no media function changes
// it.
void MediaControlsUIElement::AddLuaIncrementFunction(codefragment& f) {
    CEString id = LuaId(*this), var = LuaScriptName(m_scalar);
    CEString delta = id + T("IntervalDelta");
    f.Add(T(",increment = function()"));
    ++f.level;
    f.Add(T("if ") + var + T(" + ") + delta + T(" <= range") + id + T(".y then"));
    f.Add(T("\t") + var + T(" = ") + var + T(" + ") + delta + T(";"));
    f.Add(T("end"));
    f.Add(T("onAnimate();"));
    Lower(f);
    f.Add(T("end"));
}

// Subtracts the same delta and tests against the low end, so it mirrors the increment: at a
// minimum of 0, the value 0 stays.
void MediaControlsUIElement::AddLuaDecrementFunction(codefragment& f) {
    CEString id = LuaId(*this), var = LuaScriptName(m_scalar);
    CEString delta = id + T("IntervalDelta");
    f.Add(T(",decrement = function()"));
    ++f.level;
    f.Add(T("if ") + var + T(" - ") + delta + T(" >= range") + id + T(".x then"));
    f.Add(T("\t") + var + T(" = ") + var + T(" - ") + delta + T(";"));
    f.Add(T("end"));
    f.Add(T("onAnimate();"));
    Lower(f);
    f.Add(T("end"));
}

// Sets the limit directly, with no test, so it works from whatever value the variable has.
void MediaControlsUIElement::AddLuaToBeginningFunction(codefragment& f) {
    f.Add(T(",tobeginning = function()"));
    ++f.level;
    f.Add(T("  ") + LuaScriptName(m_scalar) + T(" = range") + LuaId(*this) + T(".x;"));
    f.Add(T("onAnimate();"));
    Lower(f);
    f.Add(T("end"));
}

// Can reach an end that stepping misses: from 0 with a maximum of 4.5, the steps stop at 4, while
// this gives 4.5.
void MediaControlsUIElement::AddLuaToEndFunction(codefragment& f) {
    f.Add(T(",toend = function()"));
    ++f.level;
    f.Add(LuaScriptName(m_scalar) + T(" = range") + LuaId(*this) + T(".y;"));
    f.Add(T("onAnimate();"));
    Lower(f);
    f.Add(T("end"));
}
