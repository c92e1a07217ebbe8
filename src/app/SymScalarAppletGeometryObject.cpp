/*
 * Turns a figure's drawable objects into named page variables and script text, and makes their
 * counterparts in another model. GetGeometryOutputs wraps exact expressions in intermediate
 * variables called m_name plus a suffix, and the declaration and draw code build their names from
 * the same m_name, so the name must not change between these calls. Curves go out as functions of
 * a parameter: they are collected in the code generator, then moved into the fragment. CopyToModel
 * follows the back pointer to the engine object, lets an adder of the target model build the
 * counterpart, and then carries over the look and the drawn state.
 */
#include "app/SymScalarAppletGeometryObject.h"

#include <string>
#include <utility>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "base/SCName.h"
#include "codegen/CodeGenerator.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGParametricCurve.h"

// Makes a fresh variable and ties it to the definition, so an object named P1 with suffix "X"
// yields P1X := definition. The suffix is part of the contract with the script that reads the
// variable.
SymScalar AppletGeometryOutput(CEString const& name, char const* suffix, SymScalar const& definition) {
    SymScalar variable(name + CEString(suffix), SCReal(0), false);
    return SymScalar(new RVIntermediateVariable(variable, definition, 0));
}

namespace {

// A template because the visibility member is declared separately in each class of the family, so
// no common base type offers it. Objects whose visibility is not controlled add nothing, and no
// Vis variable exists for them.
template <class T>
void AddVisibilityOutput(T& object, SymScalarList& outputs) {
    if (object.HasVisibility()) outputs.add(AppletGeometryOutput(object.m_name, "Vis", object.visibility));
}

// The counterpart joins the target's draw list when this object is drawn.
void CopyDrawn(AppletGeometryObject const& from, AppletGeometryObject* to, GeometryAppletModel* model) {
    // Testing to->m_shown keeps a counterpart that is already marked as shown from being appended
    // to the draw list a second time.
    if (!from.m_shown || !to || to->m_shown) return;
    to->m_shown = true;
    model->m_draw_list.Append(to);
}

// The target must not be null; callers test the adder's result first. The colours are read through
// the source's accessors and stored as plain values in the counterpart.
void CopyLine(AppletGeometryObject& from, AppletGeometryObject* to) {
    to->m_red = from.RedColorValue();
    to->m_green = from.GreenColorValue();
    to->m_blue = from.BlueColorValue();
    to->m_line_thickness = from.m_line_thickness;
}

// Defines a page function name of the one parameter from the expression.
void DefineFunction(CCodeGenerator* generator, CEString const& name, SymScalar const& body,
                    SymScalar const& parameter) {
    // The expression first becomes a function body over the parameter, then gets its script name
    // from the generic function around it. AddFunction only collects the definition in the
    // generator; it reaches the page when FlushDefinitions is called.
    SymFunction sketch(new SymFunctionBody(body, parameter));
    generator->AddFunction(SymFunction(new SymGenericFunction(SCName(name), sketch, true)), true);
}

// The generator's collected definitions go out once, in its own order.
void FlushDefinitions(codefragment& fragment, CCodeGenerator* generator) {
    // Moves the whole collected text, including anything gathered before the caller's own
    // functions. Clearing it afterwards keeps the next object's flush from writing the same
    // definitions again.
    fragment.text += generator->function_definitions.text;
    generator->function_definitions.text.clear();
}

// The counterpart made from the engine curve; a curve without one (made
// from bare expressions) is made again from its own.
AppletGeometryParametricCurve* CopyCurve(SymScalarAppletGeometryParametricCurve& from, GeometryAppletModel* model,
                                         bool graph) {
    // The engine curve is preferred, and the graph flag plays no part in that case. A back pointer
    // that is null or names another kind of object fails the cast and falls through to the
    // expressions.
    if (auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(EngineObjectOf(from)))
        return model->AddParametricCurve(curve, false);
    // The expressions can only be taken from a moving point that holds x and y as SymScalar; with
    // any other point there is no counterpart and the callers stop at the null result.
    auto* point = dynamic_cast<SymScalarAppletGeometryPoint*>(from.m_moving_point);
    if (!point) return nullptr;
    return model->AddCurveExpressions(EngineObjectOf(from), point->x, point->y, from.parameter, from.m_t0, from.m_t1,
                                      graph, false);
}

// The operands of a node, in its own order.
class Operands : public SymScalarFunctional {
public:
    // A named subexpression must stay one operand, since LengthsOverNamed has to see the name
    // itself and not what it stands for. Both callbacks store the handle without descending, so
    // the list holds direct operands.
    bool RecurseIntoIntermediateVariables() override { return false; }
    void ApplyRecursive(SymScalar& handle) override { items.push_back(handle); }
    void Apply(SymScalar& handle) override { items.push_back(handle); }
    std::vector<SymScalar> items;
};

// Returns the operands as handles in a vector of their own, so the caller can recurse into them
// after the walk has ended.
std::vector<SymScalar> OperandsOf(RValue* node) {
    Operands walk;
    node->ApplyFunctionalToChildren(&walk);
    return walk.items;
}

// Reads a radius as a product of lengths (square roots, positive numbers) over named
// subexpressions: the named denominators go to denominators, and false when it is anything else.
bool LengthsOverNamed(SymScalar const& handle, bool inverted, int& roots,
                      std::vector<RVIntermediateVariable*>& denominators) {
    // The inverted flag says whether the node stands below the fraction bar. For sqrt(u) * sqrt(v)
    // / (2 * N) the numerator raises roots to 2, and the denominator accepts 2 as a positive
    // number and records N. Both results accumulate while walking and may be partly filled when
    // the answer is false, so they mean something only after true.
    RValue* node = handle.GetRValue();
    if (!node) return false;
    switch (node->type()) {
    case rv_integer:
    case rv_rational:
    // A zero or negative number is refused: with it, the sign of the whole product would no longer
    // depend on the named denominator alone.
    case rv_real: return node->Sign() == rv_sign_positive;
    case rv_sqrt: ++roots; return true;
    case rv_intermediate_variable:
        // A named square root cannot be negative, so it counts as a length on either side of the
        // fraction bar and is not recorded as a denominator.
        if (node->IsSqrt()) {
            ++roots;
            return true;
        }
        // A named subexpression in the numerator may have either sign, and nothing here can tell
        // which, so the whole reading fails.
        if (!inverted) return false;
        denominators.push_back(static_cast<RVIntermediateVariable*>(node));
        return true;
    case rv_product:
    case rv_binary_product:
        for (SymScalar const& factor : OperandsOf(node))
            if (!LengthsOverNamed(factor, inverted, roots, denominators)) return false;
        return true;
    case rv_divide:
        // The divisor is read with the flag turned over, so a quotient inside a denominator turns
        // it back: in 1 / (u / N) the N counts as standing in the numerator and is refused.
        return LengthsOverNamed(node->First(), inverted, roots, denominators) &&
               LengthsOverNamed(node->Second(), !inverted, roots, denominators);
    case rv_power: {
        // A square root (of a sum of squares, or of a length) and its inverse are lengths' sizes; a
        // named subexpression to the power -1 is a denominator.
        SymScalar exponent = node->Second();
        // The absolute value lets 1/2 and -1/2 through alike. The base is not examined, because a
        // real square root is not negative whatever it is taken of.
        if (exponent.type() == rv_rational && fabs(exponent.GetRValue()->AsSCReal()) == SCReal(0.5)) {
            ++roots;
            return true;
        }
        // Exponents other than -1 are refused here, 2 and -2 included. For N^-1 in the numerator
        // the flag is turned over, so N is recorded just as in a division by N.
        if (exponent.type() != rv_integer || exponent.GetRValue()->AsSCReal() != SCReal(-1)) return false;
        return LengthsOverNamed(node->First(), !inverted, roots, denominators);
    }
    default: return false;
    }
}

// A circle's radius is a length. Where the solve writes it as lengths over one named subexpression
// (a circle through three points: the sides' product over twice their cross product), that
// subexpression carries the sign the figure's turn had when it was solved; once the figure turns
// over on the page the radius would come out negative and every point placed from it, at its bearing
// from the centre, on the far side. The page takes that subexpression by its size, which the
// radius and every point placed from it share.
void TakeRadiusBySize(SymScalar const& radius) {
    // Looks through names that merely stand for the radius until the formula itself, or a named
    // square root, is reached. Without this a radius that is just a name would be refused as a
    // named numerator.
    SymScalar top = radius;
    while (top.GetRValue() && top.type() == rv_intermediate_variable && !top->IsSqrt())
        top = static_cast<RVIntermediateVariable*>(top.GetRValue())->Definition();
    int roots = 0;
    std::vector<RVIntermediateVariable*> denominators;
    // Exactly one recorded denominator is required. Entries are not merged, so a name that occurs
    // twice counts as two and the radius is left as it is. At least one square root must also be
    // present as evidence that the formula is built from lengths.
    if (!LengthsOverNamed(top, false, roots, denominators) || roots == 0 || denominators.size() != 1) return;
    RVIntermediateVariable* named = denominators.front();
    // Changes the definition inside the shared node, not the radius handle. With sides 3, 4 and 5
    // and N = 12 the radius is 60 / (2 * 12) = 2.5; after the figure turns over N is -12, and its
    // size still gives 2.5 instead of -2.5. The type test keeps a repeated call from wrapping the
    // definition in fabs again.
    if (named->Definition().type() != rv_fabs) named->SetDefinition(fabs(named->Definition()));
}

// Keeps curve bounds at one format, so the same bound is written identically wherever it appears;
// infinite bounds become the script's own words.
CEString Number(SCReal const& value) { return PageScriptNumber(value, 15); }

CEString Dec(long value) { return CEString(std::to_string(value)); }

} // namespace

// ---- point ----

SymScalarAppletGeometryPoint::~SymScalarAppletGeometryPoint() = default;

void SymScalarAppletGeometryPoint::GetGeometryOutputs(SymScalarList& outputs) {
    outputs.add(AppletGeometryOutput(m_name, "X", x));
    outputs.add(AppletGeometryOutput(m_name, "Y", y));
    AddVisibilityOutput(*this, outputs);
}

// Needs a gpoint behind the object; a point made from bare expressions has none and is left out of
// the target model.
void SymScalarAppletGeometryPoint::CopyToModel(GeometryAppletModel* model) {
    auto* point = dynamic_cast<gpoint*>(EngineObjectOf(*this));
    if (!point) return;
    SymScalarAppletGeometryPoint* copy = model->AddPoint(point);
    if (!copy) return;
    copy->m_red = RedColorValue();
    copy->m_green = GreenColorValue();
    copy->m_blue = BlueColorValue();
    copy->m_size = m_size;
    copy->m_label_text = m_label_text;
    copy->m_label_shown = m_label_shown;
    // A negative label channel means "use the point's colour", decided for each channel by itself.
    // The counterpart receives the resolved number: with a label red of -1 and a point red of 200
    // it stores 200, and its label no longer follows the point's colour.
    copy->m_label_red = m_label_red < 0 ? RedColorValue() : m_label_red;
    copy->m_label_green = m_label_green < 0 ? GreenColorValue() : m_label_green;
    copy->m_label_blue = m_label_blue < 0 ? BlueColorValue() : m_label_blue;
    CopyDrawn(*this, copy, model);
}

// ---- point function ----

SymScalarAppletGeometryPointFunction::~SymScalarAppletGeometryPointFunction() = default;

void SymScalarAppletGeometryPointFunction::GetGeometryOutputs(SymScalarList& outputs) {
    // These variables carry the parameter along with the definition, because X and Y of a moving
    // point are functions of it. AppletGeometryOutput has no place for a parameter, so the
    // variables are built here directly.
    for (auto [suffix, member] : {std::pair<char const*, SymScalar*>{"X", &x}, {"Y", &y}}) {
        SymScalar variable(m_name + CEString(suffix), SCReal(0), false);
        outputs.add(SymScalar(new RVIntermediateVariableForFunctionExport(variable, *member, parameter)));
    }
    AddVisibilityOutput(*this, outputs);
}

// ---- line ----

SymScalarAppletGeometryInfiniteLine::~SymScalarAppletGeometryInfiniteLine() = default;

void SymScalarAppletGeometryInfiniteLine::GetGeometryOutputs(SymScalarList& outputs) {
    outputs.add(AppletGeometryOutput(m_name, "A", a));
    outputs.add(AppletGeometryOutput(m_name, "B", b));
    outputs.add(AppletGeometryOutput(m_name, "C", c));
    AddVisibilityOutput(*this, outputs);
}

void SymScalarAppletGeometryInfiniteLine::CopyToModel(GeometryAppletModel* model) {
    // The engine object is handed over without a cast to a particular type; whether a line comes
    // out of it is the adder's decision, and a null result ends the copy.
    AppletGeometryObject* copy = model->AddInfiniteLine(EngineObjectOf(*this), false);
    if (!copy) return;
    CopyLine(*this, copy);
    CopyDrawn(*this, copy, model);
}

// ---- circle ----

SymScalarAppletGeometryCircle::~SymScalarAppletGeometryCircle() = default;

void SymScalarAppletGeometryCircle::GetGeometryOutputs(SymScalarList& outputs) {
    outputs.add(AppletGeometryOutput(m_name, "X", centerX));
    outputs.add(AppletGeometryOutput(m_name, "Y", centerY));
    // Has to come before the page code is written from these outputs. It edits the subexpression
    // in place, so X and Y, already added above, see the change too wherever they use the same
    // named node. Collecting the outputs therefore alters the figure's expressions.
    TakeRadiusBySize(radius);
    outputs.add(AppletGeometryOutput(m_name, "R", radius));
    AddVisibilityOutput(*this, outputs);
}

void SymScalarAppletGeometryCircle::CopyToModel(GeometryAppletModel* model) {
    AppletGeometryObject* copy = model->AddCircle(EngineObjectOf(*this), false);
    if (!copy) return;
    CopyLine(*this, copy);
    CopyDrawn(*this, copy, model);
}

// ---- conic ----

SymScalarAppletGeometryConic::~SymScalarAppletGeometryConic() = default;

// The two tables are matched by index and must be kept in the same order. C, D and E are half the
// coefficients of the written-out equation: x^2 + 4xy + 3y^2 has A = 1, B = 3 and C = 2.
void SymScalarAppletGeometryConic::GetGeometryOutputs(SymScalarList& outputs) {
    char const* suffixes[] = {"A", "B", "C", "D", "E", "F"};
    SymScalar const* members[] = {&a, &b, &c, &d, &e, &f};
    for (int i = 0; i < 6; ++i) outputs.add(AppletGeometryOutput(m_name, suffixes[i], *members[i]));
    AddVisibilityOutput(*this, outputs);
}

void SymScalarAppletGeometryConic::CopyToModel(GeometryAppletModel* model) {
    auto* conic = dynamic_cast<SymGCentralConic*>(EngineObjectOf(*this));
    SymScalarAppletGeometryConic* copy = conic ? model->AddConic(conic, false) : nullptr;
    if (!copy) return;
    // The flag is only ever raised, so a counterpart that already carries a dragged point does not
    // lose the mark when the source has none.
    if (carriesDraggedPoint) copy->carriesDraggedPoint = true;
    CopyLine(*this, copy);
    CopyDrawn(*this, copy, model);
}

// Without an engine conic the parameter is taken to wrap. Otherwise only type values 0 and 1 do;
// the unsigned cast makes a negative value large, so it fails the comparison. The arc constructor
// applies the same test.
bool SymScalarAppletGeometryConic::HasCircularParameter() const {
    gobject* source = EngineObjectOf(*this);
    if (!source) return true;
    if (auto* conic = dynamic_cast<SymGCentralConic*>(source))
        return static_cast<unsigned>(conic->SymConicType()) <= 1u;
    return true;
}

// Writes nothing unless a dragged point runs along the conic. For a conic named K the functions
// are KX and KY of the parameter KT; these suffixes do not clash with the coefficient variables KA
// to KF.
void SymScalarAppletGeometryConic::AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    auto* conic = dynamic_cast<SymGCentralConic*>(EngineObjectOf(*this));
    if (!carriesDraggedPoint || !conic || !generator) return;
    SymScalar t(m_name + CEString("T"), SCReal(0), false);
    SymPoint p = conic->SymEvaluate(t);
    DefineFunction(generator, m_name + CEString("X"), p.x(), t);
    DefineFunction(generator, m_name + CEString("Y"), p.y(), t);
    FlushDefinitions(fragment, generator);
}

// ---- parametric curve and function graph ----

SymScalarAppletGeometryParametricCurve::~SymScalarAppletGeometryParametricCurve() = default;

// The curve's shape is not among the outputs: it goes out as functions through
// AddJavaScriptDeclarationCode.
void SymScalarAppletGeometryParametricCurve::GetGeometryOutputs(SymScalarList& outputs) {
    AddVisibilityOutput(*this, outputs);
}

// An empty parameter handle gives an empty text, here and in JavaTString, instead of a call
// through a null node.
CEString SymScalarAppletGeometryParametricCurve::TString() const {
    return parameter.GetRValue() ? parameter.GetRValue()->AsString(15) : CEString();
}

CEString SymScalarAppletGeometryParametricCurve::JavaTString() const {
    return parameter.GetRValue() ? parameter.GetRValue()->AsJavaString(true) : CEString();
}

void SymScalarAppletGeometryParametricCurve::CopyToModel(GeometryAppletModel* model) {
    AppletGeometryParametricCurve* copy = CopyCurve(*this, model, false);
    if (!copy) return;
    copy->m_setting = m_setting;
    CopyLine(*this, copy);
    CopyDrawn(*this, copy, model);
}

// The functions are named m_name + "X" and m_name + "Y", the same names AddJavaScriptDrawCode
// passes to the page's curve routine. A change to one has to be made in the other.
void SymScalarAppletGeometryParametricCurve::AddJavaScriptDeclarationCode(codefragment& fragment,
                                                                          CCodeGenerator* generator) {
    auto* point = dynamic_cast<SymScalarAppletGeometryPoint*>(m_moving_point);
    if (!point || !generator) return;
    DefineFunction(generator, m_name + CEString("X"), point->x, parameter);
    DefineFunction(generator, m_name + CEString("Y"), point->y, parameter);
    FlushDefinitions(fragment, generator);
}

void SymScalarAppletGeometryParametricCurve::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // A curve without ends is traced across the view the page shows, whatever its pan and zoom.
    CEString const draw = m_endless ? CEString("drawEndlessCurve(wrld, TranMat, ") : CEString("drawCurve(TranMat, ");
    // The functions are passed by name, not called: a curve K with an end pair t0, t1 is written
    // as drawCurve(TranMat, context, KX, KY, t0, t1, "colour", thickness). The text stands between
    // the visibility test's start and end, so hiding the object skips the drawing.
    fragment.Add(draw + context + CEString(", ") + m_name + CEString("X, ") + m_name + CEString("Y, ") + Number(m_t0) +
                 CEString(", ") + Number(m_t1) + CEString(", \"") +
                 MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue()) + CEString("\", ") +
                 Dec(m_line_thickness) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

SymScalarAppletGeometryFunction::~SymScalarAppletGeometryFunction() = default;

void SymScalarAppletGeometryFunction::CopyToModel(GeometryAppletModel* model) {
    // Passing true has an effect only when the counterpart is made from expressions, where it asks
    // for a graph instead of a general curve.
    AppletGeometryParametricCurve* copy = CopyCurve(*this, model, true);
    if (!copy) return;
    copy->m_setting = m_setting;
    CopyLine(*this, copy);
    copy->m_t0 = m_t0;
    copy->m_t1 = m_t1;
    CopyDrawn(*this, copy, model);
}

void SymScalarAppletGeometryFunction::AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    auto* point = dynamic_cast<SymScalarAppletGeometryPoint*>(m_moving_point);
    if (!point || !generator) return;
    // Only Y is defined, since the first coordinate of a graph is the parameter itself; the draw
    // and bounds code refer to this one function.
    DefineFunction(generator, m_name + CEString("Y"), point->y, parameter);
    FlushDefinitions(fragment, generator);
}

void SymScalarAppletGeometryFunction::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    // Bounds 0 and 0: the page draws the graph across the whole view.
    CEString const first = hasOwnRange ? Number(m_t0) : CEString("0");
    // Both bounds depend on the same flag, so the pair is either the graph's own range or 0 and 0,
    // never a mixture.
    CEString const second = hasOwnRange ? Number(m_t1) : CEString("0");
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawFunction(wrld, TranMat, ") + context + CEString(", ") + m_name + CEString("Y, ") +
                 first + CEString(", ") + second + CEString(", \"") +
                 MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue()) + CEString("\", ") +
                 Dec(m_line_thickness) + CEString(")"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// Takes m_t0 and m_t1 whether or not hasOwnRange is set; the 0 and 0 pair of the draw code is not
// used for the bounds.
void SymScalarAppletGeometryFunction::AddJavaScriptBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("addFunctionBounds(wrld, ") + m_name + CEString("Y, ") + Number(m_t0) + CEString(", ") +
                 Number(m_t1) + CEString(");"));
}

// ---- arc ----

SymScalarAppletGeometryArc::SymScalarAppletGeometryArc(SymGCurveApproximation& approximation,
                                                       AppletGeometryObjectList& list, int samples)
    : AppletGeometryArc(samples) {
    // Both ends stay exact expressions, so they follow the figure. Where no end was given the arc
    // covers one step: start 0 and step 0.5 give the range 0 to 0.5.
    t0 = approximation.start;
    t1 = approximation.end_given ? approximation.end : approximation.start + approximation.step;
    // A parameter of the arc's own, used unless the curve brings one. For a parametric curve it is
    // replaced below, before the point is evaluated, so that the point's expressions and the
    // parameter name agree.
    SymScalar t(CEString("T"), SCReal(0), false);
    gobject* curve = approximation.curve();
    m_wrap = false;
    if (curve && curve->type() == kTypeCircle) m_wrap = true;
    if (auto* conic = curve && curve->type() == kTypeCentralConic ? dynamic_cast<SymGCentralConic*>(curve) : nullptr)
        m_wrap = static_cast<unsigned>(conic->SymConicType()) <= 1u;
    // The direction matters only where the parameter wraps and is read from the present values of
    // the ends; equal ends count as not increasing. For other curves the field keeps what the base
    // class set.
    if (m_wrap) m_increasing = t1.RealValue() > t0.RealValue();
    if (auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(curve)) t = parametric->T();
    // Kept so that a copy can make the arc again; never looked up.
    m_back_pointer = static_cast<gobject*>(&approximation);
    list.add(this);
    // The approximated curve itself at the parameter, which t0 and t1 bound.
    auto* exact = dynamic_cast<SymGCurve*>(curve);
    // A curve that is not a SymGCurve cannot be evaluated directly, so its point is taken from the
    // approximation.
    SymPoint const point = exact ? exact->SymEvaluate(t) : approximation.PointLocation(t);
    m_parameter_name = t.AsJavaString();
    auto* moving = new SymScalarAppletGeometryPointFunction(point.x(), point.y(), t);
    m_curve_point = moving;
    list.add(moving);
}

SymScalarAppletGeometryArc::~SymScalarAppletGeometryArc() = default;

// A null approximation adds no edge. The last argument of AddCurveSegment has the opposite sense
// of forward, hence the negation. The arc's constructor enters the arc and its moving point in the
// list, so they need no adding here.
void AppletGeometryPolygon::AddCurveApproxSegment(AppletGeometryObjectList& list, SymGCurveApproximation* approximation,
                                                  bool forward) {
    if (approximation) AddCurveSegment(new SymScalarAppletGeometryArc(*approximation, list, 150), !forward);
}

// Gives out only the ends of the range; the coordinates come from the moving point, which is an
// object of the list in its own right.
void SymScalarAppletGeometryArc::GetGeometryOutputs(SymScalarList& outputs) {
    outputs.add(AppletGeometryOutput(m_name, "T0", t0));
    outputs.add(AppletGeometryOutput(m_name, "T1", t1));
    AddVisibilityOutput(*this, outputs);
}

// The back pointer was set by the constructor to the approximation, not to the curve it
// approximates, and the cast expects just that. Only the line's look is carried over: CopyDrawn is
// not called, so the arc joins no draw list here.
void SymScalarAppletGeometryArc::CopyToModel(GeometryAppletModel* model) {
    auto* approximation = dynamic_cast<SymGCurveApproximation*>(EngineObjectOf(*this));
    AppletGeometryObject* copy = approximation ? model->AddArc(approximation) : nullptr;
    if (copy) CopyLine(*this, copy);
}

// ---- segment ----

SymScalarAppletGeometryLineSegment::~SymScalarAppletGeometryLineSegment() = default;

// No end coordinates are given out, as the class holds no expressions of its own beyond its
// visibility.
void SymScalarAppletGeometryLineSegment::GetGeometryOutputs(SymScalarList& outputs) {
    AddVisibilityOutput(*this, outputs);
}

void SymScalarAppletGeometryLineSegment::CopyToModel(GeometryAppletModel* model) {
    auto* segment = dynamic_cast<gsegment*>(EngineObjectOf(*this));
    SymScalarAppletGeometryLineSegment* copy = segment ? model->AddLineSegment(segment, false) : nullptr;
    if (!copy) return;
    CopyLine(*this, copy);
    // CopyLine covers colour and thickness alone, so the arrow setting has to be copied
    // separately.
    copy->m_arrow = m_arrow;
    CopyDrawn(*this, copy, model);
}

// ---- the kinds whose only output is their visibility ----

SymScalarAppletGeometryPolygon::~SymScalarAppletGeometryPolygon() = default;
// Polygons, pictures and both kinds of trace do not override CopyToModel in this family, so
// whatever their base classes do applies when a model is copied.
void SymScalarAppletGeometryPolygon::GetGeometryOutputs(SymScalarList& outputs) { AddVisibilityOutput(*this, outputs); }

SymScalarAppletGeometryPicture::~SymScalarAppletGeometryPicture() = default;
void SymScalarAppletGeometryPicture::GetGeometryOutputs(SymScalarList& outputs) { AddVisibilityOutput(*this, outputs); }

SymScalarAppletGeometryTrace::~SymScalarAppletGeometryTrace() = default;
void SymScalarAppletGeometryTrace::GetGeometryOutputs(SymScalarList& outputs) { AddVisibilityOutput(*this, outputs); }

SymScalarAppletGeometryPointTrace::~SymScalarAppletGeometryPointTrace() = default;
void SymScalarAppletGeometryPointTrace::GetGeometryOutputs(SymScalarList& outputs) {
    AddVisibilityOutput(*this, outputs);
}

SymScalarAppletGeometryAxis::~SymScalarAppletGeometryAxis() = default;
void SymScalarAppletGeometryAxis::GetGeometryOutputs(SymScalarList& outputs) { AddVisibilityOutput(*this, outputs); }

// The axis has no expressions to hand over; its counterpart comes from the engine object, and
// colour, thickness and drawn state are added afterwards.
void SymScalarAppletGeometryAxis::CopyToModel(GeometryAppletModel* model) {
    AppletGeometryObject* copy = model->AddAxis(EngineObjectOf(*this));
    if (!copy) return;
    CopyLine(*this, copy);
    CopyDrawn(*this, copy, model);
}
