// The simulation control, the mechanical state entries and the mechanics items
// on models built by hand.

#include <gtest/gtest.h>

#include <string>

#include "../frontend/ProcessRunner.h"
#include "AppTestSupport.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

// Joins the first and third fragments, so one search covers both the generated functions and the
// control's markup. The second fragment is filled by the call but left out of the result.
std::string Script(AppletModel& model) {
    JavaScriptGenerator generator(&model, CEString("QZWeb App"), true, true, false);
    codefragment s, h, b;
    nullURLEncoder encoder;
    generator.AddJavaScript(s, h, b, &encoder);
    return Narrow(s.text) + Narrow(b.text);
}

// The text between the header line and the closing brace of a generated function.
std::string Function(std::string const& script, std::string const& header) {
    // A missing header gives an empty string. Checks for presence then fail, but checks for
    // absence pass, so a test needs at least one positive check on the same function.
    size_t const at = script.find(header);
    if (at == std::string::npos) return std::string();
    // The end is a brace alone at the start of a line, so indented inner blocks do not cut the
    // function short. The result includes the header and that brace, which lets a test pin the
    // last statement by ending its pattern with a brace.
    size_t const end = script.find("\n}\n", at);
    return script.substr(at, end == std::string::npos ? std::string::npos : end + 3 - at);
}

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

// Returns the whole text of one item, including a visibility test where it has one, so callers can
// compare it exactly.
std::string Draw(AppletGeometryObject& item, bool typescript = false) {
    codefragment f;
    if (typescript) item.AddTypeScriptDrawCode(f, CEString("ctx"));
    else item.AddJavaScriptDrawCode(f, CEString("ctx"));
    return Narrow(f.text);
}

} // namespace

// An acceleration owns two neighbouring state entries, the coordinate and then its velocity. The
// first item takes 0 and 1, the second 2 and 3, although the simulation itself was added before
// both.
TEST(MechanicsPage, TwoFreeAccelerationsTakeEntriesZeroToThree) {
    AppletModel model;
    SymScalar x = Var("x", 1), y = Var("y", 2), g = Var("g", 9.8);
    model.AddMechanicsSimulation(SCReal(0.1), Var("tau"), true, true);
    model.AddMechanicsFreeAcceleration(x, -g * x, CEString("vx"), false);
    model.AddMechanicsFreeAcceleration(y, -g, CEString("vy"), false);
    std::string const script = Script(model);
    std::string const advance = Function(script, "function advanceSimulation(InternalMechanicsDT)");
    // The order matters: the trial state is copied into the page variables, the figure is
    // recalculated, and then the derivatives are read. If recalcGeometry() came later, acc_x and
    // acc_y would still belong to the previous state.
    EXPECT_TRUE(Has(advance,
                    "        tau = InternalMechanicsT;\n"
                    "        x = InternalMechanicsY[0];\n"
                    "        vx = InternalMechanicsY[1];\n"
                    "        y = InternalMechanicsY[2];\n"
                    "        vy = InternalMechanicsY[3];\n"
                    "        recalcGeometry();\n"
                    "        InternalMechanicsDY[0] = vx;\n"
                    "        InternalMechanicsDY[1] = acc_x;\n"
                    "        InternalMechanicsDY[2] = vy;\n"
                    "        InternalMechanicsDY[3] = acc_y;\n"))
        << advance;
    // Before the step the page variables are packed into the state array at the same indices from
    // which they are unpacked.
    EXPECT_TRUE(Has(advance, "InternalMechanicsY[2] = y;\n    InternalMechanicsY[3] = vy;\n")) << advance;
    EXPECT_TRUE(Has(advance, "RungeKutta(4,InternalMechanicsF,InternalMechanicsY,InternalMechanicsDT,RKStepInfo);"));
    // After the step the new state is read from InternalMechanicsDY, not from InternalMechanicsY.
    EXPECT_TRUE(Has(advance, "y = InternalMechanicsDY[2];\n    vy = InternalMechanicsDY[3];\n")) << advance;
    // The accelerations are computed with the figure; their inputs and the time are parameters.
    EXPECT_TRUE(Has(script, "acc_x=")) << script;
    // g occurs just in the acceleration expressions, so its declaration shows that the variables
    // of those expressions reach the page too.
    EXPECT_TRUE(Has(script, "let g = 9.8;"));
    EXPECT_TRUE(Has(script, "let tau = 0;"));
    std::string const reset = Function(script, "function resetSimulation()");
    // Coordinates return to their model values, here 1 for x. The velocities were given as bare
    // names without a value and return to 0.0.
    EXPECT_TRUE(Has(reset, "    x = 1;\n")) << reset;
    EXPECT_TRUE(Has(reset, "    vx = 0.0;\n    vy = 0.0;\n")) << reset;
    // The closing brace in the pattern makes the new step info the last statement of the reset.
    EXPECT_TRUE(Has(reset, "    RKStepInfo = new RungeKuttaStepInfo(0,1,64);\n}")) << reset;
    EXPECT_TRUE(Has(script, "<button id='UIMechanicsDeltaGo'>&#9654;</button>"));
    EXPECT_TRUE(Has(script, "id='UIMechanicsDeltaText'"));
    EXPECT_FALSE(Has(script, "slider"));
}

// Both items name the coordinate x, so the velocity definition joins the existing acceleration.
// The state keeps two entries instead of growing to four. The simulation is added last here,
// unlike in the test above.
TEST(MechanicsPage, DefinedVelocityOfAFreeCoordinateTakesNoEntries) {
    AppletModel model;
    SymScalar x = Var("x", 1), w = Var("w", 3), u = Var("u", 0.5);
    model.AddMechanicsFreeAcceleration(x, -x, CEString("vx"), false);
    model.AddMechanicsDefinedVelocity(x, w, u, SymScalar(0), false);
    model.AddMechanicsSimulation(SCReal(0.1), Var("tau"), true, true);
    std::string const script = Script(model);
    std::string const advance = Function(script, "function advanceSimulation(InternalMechanicsDT)");
    EXPECT_TRUE(Has(advance, "RungeKutta(2,")) << advance;
    // Index 2 would be the first entry of a second pair, so its absence shows that the definition
    // added none.
    EXPECT_FALSE(Has(advance, "[2]")) << advance;
    // The free acceleration starts and is reset at the velocity definition; the
    // inputs drive its velocity variable.
    EXPECT_TRUE(Has(script, "vx = w;")) << script;
    // The two variables play different parts: w supplies the velocity at a reset, u supplies it
    // when the inputs are read.
    EXPECT_TRUE(Has(Function(script, "function resetSimulation()"), "    vx = w;\n"));
    EXPECT_TRUE(Has(Function(script, "function updateInputs()"), "    vx = u;\n")) << script;
    EXPECT_TRUE(Has(script, "let w = 3;"));
    EXPECT_TRUE(Has(script, "let u = 0.5;"));

    // Unmatched, it takes its own two entries after the outputs and writes its velocity back.
    AppletModel alone;
    // No acceleration for z exists in this model, so there is nothing to join.
    alone.AddMechanicsDefinedVelocity(Var("z", 1), Var("w", 3), Var("u", 0.5), SymScalar(0), false);
    alone.AddMechanicsSimulation(SCReal(0.1), Var("tau"), false, false);
    std::string const own = Function(Script(alone), "function advanceSimulation(InternalMechanicsDT)");
    EXPECT_TRUE(Has(own, "RungeKutta(2,")) << own;
    // z and w come back from entries 0 and 1, then w is copied to u, so the velocity input follows
    // the integrated value.
    EXPECT_TRUE(Has(own, "    z = InternalMechanicsDY[0];\n    w = InternalMechanicsDY[1];\n    w = w;\n    u = w;\n"))
        << own;
}

// The last two arguments of AddMechanicsSimulation switch the button and the text field. With both
// off, the speed stays a plain variable at 0.1 and no code reads it from the page.
TEST(MechanicsPage, WithoutButtonAndFieldOnlyTheSpeedTheResetAndTheStart) {
    AppletModel model;
    model.AddMechanicsSimulation(SCReal(0.1), Var("tau"), false, false);
    std::string const script = Script(model);
    EXPECT_TRUE(Has(script, "let MechanicsDelta = 0.1;"));
    EXPECT_FALSE(Has(script, "UIMechanicsDelta"));
    EXPECT_FALSE(Has(script, "MechanicsDelta = eval"));
    EXPECT_FALSE(Has(script, "MechanicsDelta = qzFiniteOr"));
    EXPECT_TRUE(Has(Function(script, "function resetSimulation()"), "    tau = 0;\n"));
    std::string const init = Function(script, "function init()");
    // The brace in the pattern requires the start to be the last statement of init().
    EXPECT_TRUE(Has(init, "    RestartSimulation();\n}")) << init;
    // Without mechanical items the state is empty, but the integration call is still written, with
    // size 0.
    EXPECT_TRUE(Has(Function(script, "function advanceSimulation(InternalMechanicsDT)"), "RungeKutta(0,"));

    // The speed field alone: its cell spans four columns, shows the speed, and no button is written.
    codefragment html;
    // Built without a model, since the markup depends on the element alone. Its flags are no
    // button, then a field.
    MechanicsSimulationUIElement field(Var("MechanicsDelta", 0.1), Var("tau"), false, true);
    field.AddHTML(html);
    EXPECT_TRUE(Has(Narrow(html.text), "<td colspan=\"4\" class='qzInputButton'><input value='0.1'"));
    EXPECT_FALSE(Has(Narrow(html.text), "button"));
}

// The expression is passed as a function, so an error thrown by eval arises inside qzFiniteOr and
// not while its arguments are evaluated. The second argument is the present speed, which serves as
// the fallback.
TEST(MechanicsPage, TheSpeedFieldNeverSetsANonFiniteSpeed) {
    MechanicsSimulationUIElement field(Var("MechanicsDelta", 0.1), Var("tau"), true, true);
    codefragment f;
    field.AddJavaScriptInput(f);
    EXPECT_EQ(
        Narrow(f.text),
        "MechanicsDelta = qzFiniteOr(function() { return eval(UIMechanicsDeltaText.value); }, MechanicsDelta);\n");
}

// The constant 2 has no variable name to declare or assign. The model drops that item and keeps
// the one for x, so one output and a single pair of entries remain.
TEST(MechanicsPage, ACoordinateWithoutVariableIsRejected) {
    AppletModel model;
    model.AddMechanicsSimulation(SCReal(0.1), Var("tau"), true, true);
    model.AddMechanicsFreeAcceleration(SymScalar(2), Var("g", 9.8), CEString("v"), false);
    model.AddMechanicsFreeAcceleration(Var("x", 1), Var("g", 9.8), CEString("vx"), false);
    EXPECT_EQ(model.m_outputs.Count(), 1);
    std::string const script = Script(model);
    // An accepted constant would show up as a declaration with an empty name.
    EXPECT_FALSE(Has(script, "let =")) << script;
    EXPECT_FALSE(Has(script, "acc_let"));
    EXPECT_TRUE(Has(script, "RungeKutta(2,"));

    // The element can also be built directly, without the model's rejection, so it has to refuse
    // by itself. It reports 0 entries, which leaves the numbering of later items unchanged.
    MechanicsFreeAccelerationScalarUIElement constant(SymScalar(2), Var("g"), CEString("v"), false);
    EXPECT_FALSE(constant.IsValid());
    codefragment f;
    EXPECT_EQ(constant.AddMechanicsPass1(f, 0, false), 0);
    // Written into the same fragment as the pass before it, so one check for empty text covers
    // both calls.
    constant.AddJavaScriptDec(f);
    EXPECT_TRUE(f.text.empty());
}

TEST(MechanicsPage, DegreesConvertOnlyTheDerivativeOfTheCoordinate) {
    MechanicsFreeAccelerationScalarUIElement angle(Var("a"), Var("g"), CEString("w"), true);
    codefragment f;
    // The result is the number of entries used, not the next free index: starting at 2 it fills 2
    // and 3 and returns 2, where a next index would be 4.
    EXPECT_EQ(angle.AddMechanicsPass2(f, 2, false), 2);
    std::string const text = Narrow(f.text);
    EXPECT_TRUE(Has(text, "InternalMechanicsDY[2] = ")) << text;
    // Looks for the factor alone and leaves the exact form of the conversion open. The
    // acceleration at entry 3 must appear without one.
    EXPECT_TRUE(Has(text, "180")) << text;
    EXPECT_TRUE(Has(text, "InternalMechanicsDY[3] = acc_a;\n")) << text;
    codefragment g;
    // Packing the state copies a and w as they are, because the conversion belongs to the
    // derivative.
    angle.AddMechanicsPass3(g, 0, false);
    EXPECT_EQ(Narrow(g.text), "InternalMechanicsY[0] = a;\nInternalMechanicsY[1] = w;\n");
    codefragment h;
    // The same pair goes into an array of any name from any start, here 4 and 5. The last flag
    // adds the this. prefix that class members need.
    angle.AddAssignmentToArray(h, CEString("Y"), 4, true);
    EXPECT_EQ(Narrow(h.text), "Y[4] = this.a;\nY[5] = this.w;\n");
}

// The end points come from the attached names by adding X and Y, so JGOB0 gives JGOB0X and JGOB0Y.
// The item's own name, JGOB4, does not appear in its draw line.
TEST(MechanicsPage, ItemsWriteOneDrawLineInsideTheirVisibilityTest) {
    SymScalarAppletMechanicsSpringDamperActuator damper;
    damper.m_name = CEString("JGOB4");
    damper.m_attached_names = {CEString("JGOB0"), CEString("JGOB1")};
    damper.m_line_thickness = 2;
    // The final argument of drawSDA tells whether there is a spring: a damper alone gives false,
    // and adding the spring below turns it to true.
    damper.m_has_damper = true;
    EXPECT_EQ(Draw(damper),
              "drawSDA(TranMat, ctx, JGOB0X, JGOB0Y, JGOB1X, JGOB1Y, 'rgba(0, 0, 0, 1.00)', 2, false);\n");
    damper.m_has_spring = true;
    // The TypeScript form puts this. before the function and the coordinates, but leaves TranMat
    // and ctx bare.
    EXPECT_EQ(
        Draw(damper, true),
        "this.drawSDA(TranMat, ctx, this.JGOB0X, this.JGOB0Y, this.JGOB1X, this.JGOB1Y, 'rgba(0, 0, 0, 1.00)', 2, "
        "true);\n");
    // The 3D call takes just the matrix and the end points, without the colour or the thickness of
    // 2.
    codefragment three;
    damper.AddTypeScriptDraw3DCode(three);
    EXPECT_EQ(Narrow(three.text),
              "this._graphics.addSpringWithTwoRings(TranMat,this.JGOB0X, this.JGOB0Y, this.JGOB1X, "
              "this.JGOB1Y);\n");

    SymScalarAppletMechanicsMassObject mass;
    mass.m_name = CEString("JGOB3");
    mass.m_attached_names = {CEString("JGOB0")};
    // Line and fill have separate colour channels but share the transparency: red 255 reaches the
    // first colour, green 128 the second, and 50 becomes 0.50 in both.
    mass.m_red = 255;
    mass.m_fill_green = 128;
    mass.m_transparency = 50;
    mass.visibilityControlled = true;
    EXPECT_EQ(Draw(mass),
              "if (JGOB3Vis>0) \n{\n    drawMass(TranMat, ctx, JGOB0X, JGOB0Y, 1, 'rgba(255, 0, 0, 0.50)', "
              "'rgba(0, 128, 0, 0.50)');\n}\n");
    // Lua gets the visibility test with an empty body. The closing end must still be written, or
    // the block would not parse.
    codefragment lua;
    mass.AddLuaDrawCode(lua, CEString("ctx"));
    EXPECT_EQ(Narrow(lua.text), "if (JGOB3Vis>0) then\nend\n");

    // The arrow starts at the attached point and ends at JGOB5X, JGOB5Y, which carry the force's
    // own name. Those two values must therefore be among its outputs, or the page would draw with
    // undefined names.
    SymScalarAppletMechanicsAppliedForce force(Var("fx"), Var("fy"));
    force.m_name = CEString("JGOB5");
    force.m_attached_names = {CEString("JGOB0")};
    EXPECT_EQ(Draw(force),
              "drawForceArrow(TranMat, ctx, JGOB0X, JGOB0Y, JGOB5X, JGOB5Y, 1, 'rgba(0, 0, 0, 1.00)', "
              "'rgba(0, 0, 0, 1.00)');\n");
    SymScalarList outputs;
    force.GetGeometryOutputs(outputs);
    // Stops the test on a wrong count, so that Item(0) is not read from an empty list.
    ASSERT_EQ(outputs.Count(), 2);
    EXPECT_EQ(Narrow(outputs.Item(0)->AsString(15)), "JGOB5X");

    SymScalarAppletMechanicsAppliedTorque torque;
    torque.m_name = CEString("JGOB6");
    torque.m_attached_names = {CEString("JGOB0"), CEString("JGOB1")};
    EXPECT_EQ(Draw(torque),
              "drawAppliedTorque(TranMat, ctx, JGOB0X, JGOB0Y, JGOB1X, JGOB1Y, 1, 'rgba(0, 0, 0, 1.00)', "
              "'rgba(0, 0, 0, 1.00)');\n");
    // This torque hangs on one line instead of two points. It passes the three values JGOB2A,
    // JGOB2B and JGOB2C, and wrld comes as an extra first argument.
    SymScalarAppletMechanicsInfiniteLineAppliedTorque line_torque;
    line_torque.m_name = CEString("JGOB7");
    line_torque.m_attached_names = {CEString("JGOB2")};
    EXPECT_EQ(Draw(line_torque),
              "drawInfiniteLineAppliedTorque(wrld, TranMat, ctx, JGOB2A, JGOB2B, JGOB2C, 1, "
              "'rgba(0, 0, 0, 1.00)', 'rgba(0, 0, 0, 1.00)');\n");

    SymScalarAppletMechanicsRotationalSpringDamperActuator rotational;
    rotational.m_name = CEString("JGOB8");
    rotational.visibilityControlled = true;
    EXPECT_EQ(Draw(rotational),
              "if (JGOB8Vis>0) \n{\n    /* placeholder for RotationalSpringDamperActuator draw code */\n}\n");
    SymScalarList none;
    rotational.visibilityControlled = false;
    rotational.GetGeometryOutputs(none);
    EXPECT_EQ(none.Count(), 0);
}

#ifdef LUMBRA_BIN
// The whole program: a run with free accelerations simulates in place of sliders; a run
// with mechanical objects but none free keeps its sliders; both carry the mechanics library.
TEST(MechanicsPage, RunsWithMechanicsGetTheLibraryAndSimulateOnlyWithFreeAccelerations) {
    // Both mechanical rows build on this text. It names the direction swing but frees nothing, so
    // the statements added in a row decide whether the page simulates. It must end with a line
    // break for them to follow.
    std::string const figure =
        "point O\npoint B\ncoordinates O 0 0\ndistance O B 1 name=rod\nsegment OB\n"
        "value a 1.67\ndirection OB a name=swing\nmass B 1\n";
    // The three flags are the expected findings for a row. The second row separates the library
    // from the simulation: it has masses and a spring but still keeps its sliders.
    struct Row {
        char const* what;
        std::string program;
        bool library, simulation, sliders;
    } rows[] = {
        {"simulated pendulum", figure + "simulate swing duration=2\n", true, true, false},
        {"masses and a spring without a free coordinate",
         figure + "point C\nmass C 2\nspring B C springconstant=4 naturallength=1\n", true, false, true},
        {"no mechanics", "segment A B\npointonsegment P AB\ndistance A P d\n", false, false, true},
    };
    // A failed run ends the test at once, since its output would make the searches below
    // meaningless.
    for (auto const& row : rows) {
        ProcessResult r = RunProcess(LUMBRA_BIN, {"app", "seed=1"}, row.program);
        ASSERT_EQ(r.exitStatus, 0) << row.what << r.err;
        EXPECT_EQ(Has(r.out, "Mechanics Section"), row.library) << row.what;
        EXPECT_EQ(Has(r.out, "function advanceSimulation"), row.simulation) << row.what;
        EXPECT_EQ(Has(r.out, "<button id='UIMechanicsDeltaGo'>"), row.simulation) << row.what;
        EXPECT_EQ(Has(r.out, "let slider"), row.sliders) << row.what;
        // The library flag can also stand for drawMass because both mechanical programs contain a
        // mass.
        EXPECT_EQ(Has(r.out, "drawMass(TranMat, ctx, "), row.library) << row.what;
    }
    // Runs the second program again for its spring, which is drawn with thickness 2 and the spring
    // flag true.
    ProcessResult spring = RunProcess(LUMBRA_BIN, {"app", "seed=1"}, rows[1].program);
    EXPECT_TRUE(Has(spring.out, "drawSDA(TranMat, ctx, ")) << spring.out.substr(0, 4000);
    EXPECT_TRUE(Has(spring.out, "'rgba(0, 0, 0, 1.00)', 2, true);"));
    // One freed direction means one pair of entries, hence a state of size 2.
    ProcessResult pendulum = RunProcess(LUMBRA_BIN, {"app", "seed=1"}, rows[0].program);
    EXPECT_TRUE(Has(pendulum.out, "RungeKutta(2,InternalMechanicsF"));
    // The swing angle's value is shown and recorded.
    EXPECT_TRUE(Has(pendulum.out, "AddData(tau,"));
}
#endif // LUMBRA_BIN
