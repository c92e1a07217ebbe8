// The Java applet: an applet class holding the controls, the animation
// thread and the event handlers, and a canvas class holding the figure's
// parameters and outputs, which draws, bounds and recomputes the figure.

#include <cmath>
#include <cstdio>

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletGenerator.h"
#include "app/AppletModel.h"
#include "app/JavaMathematicaText.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

// Names of the fields in the generated Java. The canvas and panel names are also handed to the
// controls, so their code refers to the same fields that DeclareCanvasAndPanels declares.
CEString const kCanvas("UICanvas");
CEString const kPanel("UIPanel");
CEString const kHandles("UIhandles");

void Lines(codefragment& f, std::initializer_list<char const*> lines) {
    for (char const* line : lines) f.Add(CEString(line));
}

// A method whose body lines (the controls') stand one level in.
template <class Body>
void IndentedMethod(codefragment& f, char const* head, Body body) {
    Lines(f, {head, "{"});
    ++f.level;
    body();
    if (f.level > 0) --f.level;
    f.Add(CEString("}"));
}

CEString Long(long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    return CEString(buffer);
}

} // namespace

AppletGenerator::AppletGenerator(AppletModel* model, CEString const& title)
    : GenericAppletGenerator(model), m_title(title) {}

// The suffixes Canvas, Graphics and BB are put on this one stem, so a class name comes out the
// same where it is declared and where it is constructed.
CEString AppletGenerator::ClassStem() const { return java_text::Identifier(m_title); }

// Writes one public field with the scalar's present value as its initializer; a scalar without an
// RValue writes nothing.
void AppletGenerator::AddParameterDeclaration(SymScalar const& scalar, codefragment& f) {
    if (!scalar.GetRValue()) return;
    SCReal const& value = scalar.RealValue();
    // Java has no numeric literal for infinity or NaN, so such a value starts as 0. The second
    // test catches a real that is finite in itself but overflows a double, which is what the field
    // holds.
    CEString const text = value.IsFinite() && std::isfinite(value.AsDouble())
                              ? value.AsString(RoundTripDigits(value.AsDouble(), 15))
                              : CEString("0");
    f.Add(CEString("public double ") + java_text::Name(scalar) + CEString(" = ") + text + CEString(";"));
}

// A name is declared once: two scalars of one name (a result that is also
// shown) would make two fields of one name, which Java refuses.
void AppletGenerator::AddParameterDeclarations(SymScalarList& scalars, codefragment& f) {
    // The set outlives the call, so inputs and outputs share it: with inputs a, b and outputs b, c
    // the second call writes just c, and b keeps the value it had as an input.
    for (int i = 0; i < scalars.Count(); ++i)
        if (m_declared_fields.insert(java_text::Name(*scalars.Item(i))).second)
            AddParameterDeclaration(*scalars.Item(i), f);
}

int AppletGenerator::AddApplet(codefragment& f) {
    // Runs first: on failure neither class is written and f stays as it was.
    int const result = ComputeInputsOutputsParameters() ? 1 : 0;
    if (result) {
        AddAppletClass(f);
        AddCanvas(f);
    }
    return result;
}

void AppletGenerator::AddAppletClass(codefragment& f) {
    Lines(f, {"import java.applet.*;", "import java.awt.*;", "import java.util.*;", " "});
    f.Add(CEString("public class ") + ClassStem() + CEString(" extends Applet implements Runnable"));
    f.Add(CEString("{"));
    f.Add(CEString("DraggableHandleList ") + kHandles + CEString(";"));
    AddRunnableCode(f);
    AddMouseCode(f);
    AddClassVariableDeclarations(f);
    AddInitCode(f);
    AddActionCode(f);
    AddEventCode(f);
    AddDoUpdateCode(f);
    AddDoIncrementCode(f);
    AddUpdateInputsCode(f);
    AddUpdateOutputsCode(f);
    Lines(f, {"}", "  "});
}

void AppletGenerator::AddRunnableCode(codefragment& f) {
    // start() is left empty, so the thread waits for the Go button. The loop in run() ends when
    // runner becomes null, which is why stop() clears it; each pass makes one step, repaints and
    // sleeps 200 ms, hence at most five steps a second.
    Lines(f, {"private Thread runner;", "int direction = 1;", "Button animbutton;", "public void start()", "{", "}",
              " ", "public void stop()", "{", "if (runner != null && runner.isAlive()) runner.stop();",
              "runner = null;", "}", " ", "public void run()", "{", "while (runner != null)", "{", "DoIncrement();"});
    f.Add(kCanvas + CEString(".repaint();"));
    Lines(f, {"try { Thread.sleep(200);} catch(InterruptedException e) {}", "}", "}", " "});
}

void AppletGenerator::AddMouseCode(codefragment& f) {
    AddMouseDownCode(f);
    AddMouseUpCode(f);
    AddMouseDragCode(f);
}

void AppletGenerator::AddMouseDownCode(codefragment& f) {
    Lines(f, {"public boolean mouseDown(Event evt, int x, int y)", "{"});
    f.Add(CEString("if (") + kHandles + CEString(".OnMouseDown(x,y)) ") + kCanvas + CEString(".repaint();"));
    Lines(f, {"return true;", "}", " "});
}

void AppletGenerator::AddMouseUpCode(codefragment& f) {
    Lines(f, {"public boolean mouseUp(Event evt, int x, int y)", "{"});
    f.Add(CEString("if (") + kHandles + CEString(".OnMouseUp(x,y)) ") + kCanvas + CEString(".repaint();"));
    Lines(f, {"return true;", "}", " "});
}

void AppletGenerator::AddMouseDragCode(codefragment& f) {
    Lines(f, {"public boolean mouseDrag(Event evt, int x, int y)", "{"});
    // A drag that the handles accept goes the full way from inputs through geometry to outputs,
    // but unlike DoUpdate it leaves the bounds alone, so the picture doesn't rescale under the
    // mouse.
    f.Add(CEString("if (") + kHandles + CEString(".OnMouseDrag(x,y)) "));
    Lines(f, {"{", "UpdateInputs();"});
    f.Add(kCanvas + CEString(".ComputeGeometry();"));
    f.Add(kCanvas + CEString(".repaint();"));
    Lines(f, {"UpdateOutputs();", "}", "return true;", "}", " "});
}

void AppletGenerator::AddClassVariableDeclarations(codefragment& f) {
    Inputs().AddDeclaration(f);
    Outputs().AddDeclaration(f);
    DeclareCanvasAndPanels(f);
}

void AppletGenerator::DeclareCanvasAndPanels(codefragment& f) {
    f.Add(ClassStem() + CEString("Canvas") + CEString("  ") + kCanvas + CEString(";"));
    f.Add(CEString("Panel ") + kPanel + CEString(";"));
}

void AppletGenerator::AddInitCode(codefragment& f) {
    Lines(f, {"public void init()", "{"});
    f.Add(CEString("resize( ") + Long(m_height) + CEString(" , ") + Long(m_width) + CEString(" );"));
    // The canvas and the handle list must exist before the controls' initialization below, which
    // is given the canvas name. The canvas shares the applet's handle list, so painting and mouse
    // handling work on the same handles.
    f.Add(kCanvas + CEString(" = new ") + ClassStem() + CEString("Canvas") + CEString("();"));
    f.Add(kHandles + CEString(" = new DraggableHandleList();"));
    f.Add(kCanvas + CEString(".handles = ") + kHandles + CEString(";"));
    f.Add(CEString("setLayout(new BorderLayout()); "));
    f.Add(CEString("add(\"Center\",") + kCanvas + CEString(");"));
    AddInitPanelsCode(f);
    Inputs().AddInitialization(kCanvas, kPanel, f);
    Outputs().AddInitialization(kCanvas, kPanel, f);
    f.Add(CEString("add(") + m_controls_position + CEString(",") + kPanel + CEString(");"));
    // Comes last, because DoUpdate reads the controls and uses the canvas, which init() has just
    // set up.
    Lines(f, {"DoUpdate();", "}"});
}

void AppletGenerator::AddInitPanelsCode(codefragment& f) {
    f.Add(kPanel + CEString(" = new Panel();"));
    // One grid row for each line of controls, inputs and outputs together. With no lines the text
    // asks for 0 rows and 2 columns, which Java accepts because the column count is not zero.
    long const rows = Inputs().LinesOfUI() + Outputs().LinesOfUI();
    f.Add(kPanel + CEString(".setLayout(new GridLayout( ") + Long(rows) + CEString(" , 2));"));
}

void AppletGenerator::AddActionCode(codefragment& f) {
    // The button's label tells the state: Go starts a thread only if none is held, then the label
    // turns to Stop, and Stop does the reverse. Whatever control caused the event, DoUpdate
    // follows.
    Lines(f, {"public boolean action(Event evt, Object arg)",
              "{",
              "if (arg.equals(\"Go\"))",
              "{",
              "if (runner == null)",
              "{",
              "runner = new Thread(this);",
              "runner.start();",
              "}",
              "animbutton.setLabel(\"Stop\");",
              "}",
              "else if (arg.equals(\"Stop\"))",
              "{",
              "if (runner != null && runner.isAlive()) runner.stop();",
              "runner = null;",
              "animbutton.setLabel(\"Go\");",
              "}",
              "DoUpdate();",
              "return true;",
              "}",
              " "});
}

void AppletGenerator::AddEventCode(codefragment& f) {
    // Scroll events are used up here with an update. The rest must reach super.handleEvent, since
    // in the Java 1.0 event model that is what calls action, mouseDown, mouseUp and mouseDrag.
    Lines(f, {"public boolean handleEvent(Event evt)", "{", "if (evt.id == Event.WINDOW_DESTROY) System.exit(0);",
              "else if (evt.id == Event.SCROLL_ABSOLUTE", "|| evt.id == Event.SCROLL_LINE_DOWN",
              "|| evt.id == Event.SCROLL_LINE_UP", "|| evt.id == Event.SCROLL_PAGE_DOWN",
              "|| evt.id == Event.SCROLL_PAGE_UP)", "{", "DoUpdate();", "return true;", "}",
              "return super.handleEvent(evt);", "}", " "});
}

void AppletGenerator::AddDoUpdateCode(codefragment& f) {
    // The order is the data flow: inputs are read first, the geometry is computed from them, the
    // bounds are reset from the geometry, and the outputs are shown at the end.
    Lines(f, {"void DoUpdate()", "{", "UpdateInputs();"});
    f.Add(kCanvas + CEString(".ComputeGeometry();"));
    f.Add(kCanvas + CEString(".ResetBounds();"));
    f.Add(kCanvas + CEString(".repaint();"));
    Lines(f, {"UpdateOutputs();", "}", " "});
}

void AppletGenerator::AddDoIncrementCode(codefragment& f) {
    Lines(f, {"void DoIncrement()", "{"});
    m_model->AddDoIncrementCode(kCanvas, f);
    f.Add(kCanvas + CEString(".ComputeGeometry();"));
    f.Add(kCanvas + CEString(".repaint();"));
    Lines(f, {"}", " "});
}

void AppletGenerator::AddUpdateInputsCode(codefragment& f) {
    IndentedMethod(f, "public void UpdateInputs()", [&] { Inputs().AddOnUpdateInputs(kCanvas, f); });
}

void AppletGenerator::AddUpdateOutputsCode(codefragment& f) {
    IndentedMethod(f, "public void UpdateOutputs()", [&] { Outputs().AddOnUpdateOutputs(kCanvas, f); });
}

void AppletGenerator::AddCanvas(codefragment& f) {
    f.Add(CEString("class ") + ClassStem() + CEString("Canvas extends RealCanvas"));
    Lines(f, {"{", " \tboolean bounds_computed = false; ", " \tpublic DraggableHandleList handles;", "  "});
    AddParameterDeclarations(m_internal_inputs, f);
    f.Add(CEString("  "));
    AddParameterDeclarations(m_internal_outputs, f);
    f.Add(CEString("  "));
    m_model->AddJavaDeclarationCode(f);
    AddDrawCode(f);
    AddBoundsCode(f);
    AddGeometryCode(f);
    f.Add(CEString("}"));
}

void AppletGenerator::AddDrawCode(codefragment& f) {
    CEString const g = ClassStem() + CEString("Graphics");
    f.Add(CEString("public void paint(Graphics ") + g + CEString(")"));
    // Bounds are computed on the first paint and kept; later paints reuse them until DoUpdate
    // calls ResetBounds. Drawing the handles after the figure puts them on top.
    Lines(f, {"{", "if (!bounds_computed)", "\t{", "\t\tbounds_computed = true;", "\t\tResetBounds();", "\t}"});
    m_model->AddJavaDrawCode(g, f);
    f.Add(CEString("handles.Draw(") + g + CEString(");"));
    Lines(f, {"}", "  "});
}

void AppletGenerator::AddBoundsCode(codefragment& f) {
    CEString const b = ClassStem() + CEString("BB");
    Lines(f, {"public void ResetBounds()", "{", "int i;"});
    f.Add(CEString("DoubleBoundingBox ") + b + CEString(" = new DoubleBoundingBox ();"));
    m_model->AddJavaBoundsCode(b, f);
    f.Add(CEString("SetSlackBounds(") + b + CEString(".xmin , ") + b + CEString(".ymin , ") + b + CEString(".xmax , ") +
          b + CEString(".ymax , 0.075);"));
    Lines(f, {"handles.OnMappingChanged();", "}"});
}

void AppletGenerator::AddGeometryCode(codefragment& f) {
    JavaAppletCodeGenerator generator;
    codefragment declarations;
    declarations.indent_unit = CEString("    ");
    // The procedure is built in a fragment of its own, at f's indentation and level, so that it
    // can be appended as it stands on success or dropped without trace on failure.
    codefragment procedure;
    procedure.indent_unit = f.indent_unit;
    procedure.level = f.level;
    // A procedure the code generator could not finish is left out whole; an
    // empty one keeps the call below compilable.
    if (generator.GenerateCode(CEString("GeometryRecalc"), m_internal_outputs, procedure, declarations, false) == 0)
        f.text += procedure.text;
    else Lines(f, {"void GeometryRecalc()", "{", "}"});
    // The objects' own code runs before GeometryRecalc, which is called in either case, so one of
    // the two forms above must have been written.
    Lines(f, {"void ComputeGeometry()", "{"});
    m_model->AddComputeGeometryCode(f);
    Lines(f, {"GeometryRecalc();", "}"});
}
