// Expression texts through the interface: parsing, real values, simplifying
// and writing in the 21 output notations. A text that does not parse, or
// parses to an error, answers false and leaves every output as it was; nothing
// throws to the caller.

#include <cstdio>
#include <string>

#include "algebra/GeometryRValue.h"
#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarDegrees.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/simplify.h"
#include "base/SCFile.h"
#include "codegen/MathSvgRenderer.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "engine/GeometryEngineVariables.h"
#include "mathlayout/MathDisplayStyle.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// These codes are compared with ExpressionType(). Vector and point have separate codes, but the
// code below treats both as a pair of components read through AsVector().
constexpr int kScalar = 1;
constexpr int kVector = 2;
constexpr int kPoint = 5;
constexpr int kPlainFormat = 15;

bool IsScalar(SymExpression const& e) { return e.ExpressionType() == kScalar; }
bool IsVectorOrPoint(SymExpression const& e) {
    int const type = e.ExpressionType();
    return type == kVector || type == kPoint;
}

// The null test must come first, so type() is asked only of a scalar that holds a node.
bool IsErrorScalar(SymScalar const& s) { return s.GetRValue() == nullptr || s.type() == rv_error; }

SymScalar ScalarOf(SymExpression const& e) { return e.GetObject()->AsScalar(); }

// A failed parse gives the error node; an exception of the algebra inside the
// parser counts as a failed parse too.
SymExpression ParseText(CEString const& text, bool evaluate) {
    try {
        MathParser parser(true, true, true);
        return parser.Parse(text, evaluate);
    } catch (...) {
        // An exception ends as an empty expression rather than an error node, so callers have to
        // test for both forms of failure.
        return SymExpression();
    }
}

// Emptiness is tested before anything is read from the expression. Of the other kinds only a
// scalar is examined for the error node; ParseVector tests the two components itself.
bool IsErrorExpression(SymExpression const& e) { return e.IsEmpty() || (IsScalar(e) && IsErrorScalar(ScalarOf(e))); }

using nbi::TexStyle;

// An empty expression is handed back unchanged because it has no object to convert. The conversion
// is not guarded here, so these two helpers are called from inside a try block.
SymExpression ToRadians(SymExpression const& e) { return e.IsEmpty() ? e : e.GetObject()->ConvertTrigsToRadians(); }
SymExpression ToDegrees(SymExpression const& e) { return e.IsEmpty() ? e : e.GetObject()->ConvertTrigsToDegrees(); }

// Whether an equation node occurs anywhere in the scalar.
bool ContainsEquation(SymScalar s) { return s.GetRValue() && s.Contains(rv_equal); }

// A constraint's value may itself read the figure ("distance G H distance(A,B)", a dilation by
// "radius(k)"): the measurements an evaluated expression brings in so are written in closed form
// too, a few values deep.
void WriteReadMeasurementsInClosedForm(SymExpression& e) {
    // Each pass may bring in a value that reads further measurements, so passes repeat until one
    // replaces nothing, or four have run. If distance(A,B) is replaced by a form that reads
    // radius(k), the second pass replaces that, the third finds nothing, and the answer is true.
    // The cap also ends the loop if values keep bringing in new measurements.
    auto closed = [](SymScalar& value) {
        bool replaced = false;
        for (int depth = 0; depth < 4 && WriteMeasurementsInClosedForm(value, MeasuredClosedForm, true); ++depth)
            replaced = true;
        return replaced;
    };
    if (IsScalar(e)) {
        SymScalar scalar = ScalarOf(e);
        // The expression is rebuilt only when something was replaced, otherwise it stays exactly
        // as it came in.
        if (closed(scalar)) e = SymExpression(scalar);
    } else if (IsVectorOrPoint(e)) {
        SymVector vector = e.GetObject()->AsVector();
        SymScalar x = vector.x(), y = vector.y();
        const bool in_x = closed(x);
        // closed(y) stands on the left of the || on purpose: it rewrites y as a side effect, and
        // with in_x first a replacement in x would skip the work on y.
        if (closed(y) || in_x) e = SymExpression(SymVector(x, y, false));
    }
}

} // namespace

// The position of a name is its case number in the switch of ReturnAs: "svg" is 0, "tex" is 1, and
// "actionscript", at 20, is taken by the default branch. Reordering or inserting a name means
// changing the switch to match.
wchar_t const* const GeometryEngineNameBasedInterface::kFormatNames[kFormatCount] = {
    L"svg",        L"tex",           L"string",        L"maple",  L"mathematica", L"maxima", L"derive",
    L"mupad",      L"contentmathml", L"displaymathml", L"c",      L"cpp",         L"csharp", L"java",
    L"javascript", L"python",        L"matlab",        L"nspire", L"lua",         L"vb",     L"actionscript"};

// ---- parsing ----

// Evaluating folds constant trigonometric functions, in radians: in degrees a text is left as
// written until its functions have been read in degrees.
bool GeometryEngineNameBasedInterface::ParseScalar(CEString const& text, SymScalar& value) {
    SymExpression parsed = ParseText(text, !m_degree_mode);
    if (parsed.IsEmpty() || !IsScalar(parsed)) return false;
    SymScalar scalar = ScalarOf(parsed);
    if (IsErrorScalar(scalar)) return false;
    // The output is assigned only after every test has passed, which is what keeps it unchanged on
    // a false answer.
    value = scalar;
    return true;
}

// The evaluate argument is a request that degree mode overrides, since folding would read the
// angles as radians. A caller who needs the evaluated form in degree mode passes the result
// through EvaluatedAsRead.
bool GeometryEngineNameBasedInterface::ParseExpression(CEString const& text, SymExpression& value, bool evaluate) {
    SymExpression parsed = ParseText(text, evaluate && !m_degree_mode);
    if (IsErrorExpression(parsed)) return false;
    value = parsed;
    return true;
}

// Gives degree mode the evaluation that parsing left out: the functions are turned to radians,
// evaluated, and turned back to degrees. Outside degree mode the expression is returned as it is,
// because there the parser could already evaluate it.
SymExpression GeometryEngineNameBasedInterface::EvaluatedAsRead(SymExpression const& expression) {
    if (!m_degree_mode || expression.IsEmpty()) return expression;
    try {
        SymExpression e = ToRadians(expression);
        e = e.GetObject()->EvaluateAsExpression();
        return ToDegrees(e);
    } catch (...) {
        // The steps above work on the local e, so the expression as it was read is still at hand
        // when one of them throws.
        return expression;
    }
}

bool GeometryEngineNameBasedInterface::ParseVector(CEString const& text, SymVector& value) {
    SymExpression parsed = ParseText(text, !m_degree_mode);
    if (parsed.IsEmpty() || !IsVectorOrPoint(parsed)) return false;
    SymVector vector = parsed.GetObject()->AsVector();
    // One component in error rejects the whole vector, so a caller never receives a half-valid
    // pair.
    if (IsErrorScalar(vector.x()) || IsErrorScalar(vector.y())) return false;
    value = vector;
    return true;
}

// Parses without evaluating, then converts, evaluates, consolidates the variables and serializes,
// in that order. The buffer is written in the last step, so an exception earlier on leaves it
// alone.
bool GeometryEngineNameBasedInterface::ParseAndEvaluateGeometry(CEString const& text, SCBuf& buffer) {
    SymExpression e;
    if (!ParseExpression(text, e, false)) return false;
    try {
        // The conversion has to precede evaluation. In degree mode sin(30) means 0.5; evaluated
        // before conversion it would be folded as 30 radians, about -0.988.
        if (m_degree_mode) e = ToRadians(e);
        e = e.GetObject()->EvaluateAsExpression();
        e = e.GetObject()->DoEvaluations();
        // Consolidation needs an engine to work against; without one the expression goes on with
        // the variables it was parsed with.
        if (m_engine) FreshVariableEngine(*m_engine).ConsolidateVariables(e);
        buffer = SCBuf(e.Serialize());
    } catch (...) {
        return false;
    }
    return true;
}

// A best effort with no report: without an engine, or with an empty expression, nothing happens,
// and an exception is swallowed so that the caller can carry on.
void GeometryEngineNameBasedInterface::ConsolidateWithEngine(SymExpression& expression) {
    if (!m_engine || expression.IsEmpty()) return;
    try {
        FreshVariableEngine(*m_engine).ConsolidateWithRegistered(expression);
    } catch (...) {
    }
}

// The text is parsed unevaluated because RealExpressionOf does the change to radians itself and
// must see the functions as written.
bool GeometryEngineNameBasedInterface::ParseAndReturnRealExpression(CEString const& text, SymExpression& value) {
    SymExpression e;
    if (!ParseExpression(text, e, false)) return false;
    return RealExpressionOf(e, value);
}

// Converts to radians, optionally consolidates the variables with the engine, then computes the
// real value and takes it as an expression. Pass consolidate as false to leave the consolidation
// step out, as RealNumbersOf does.
bool GeometryEngineNameBasedInterface::RealExpressionOf(SymExpression e, SymExpression& value, bool consolidate) {
    if (e.IsEmpty()) return false;
    try {
        if (m_degree_mode) e = ToRadians(e);
        if (m_engine && consolidate) FreshVariableEngine(*m_engine).ConsolidateVariables(e);
        // The refresh must come before RealExpression() is read, so that the result rests on newly
        // computed values rather than on those left from earlier.
        e.GetObject()->RefreshRealValue();
        value = e.GetObject()->RealExpression();
    } catch (...) {
        return false;
    }
    return true;
}

// For a scalar only first is written and second keeps its old content, so is_vector has to be
// checked before second is used.
bool GeometryEngineNameBasedInterface::ParseAndReturnRealValue(CEString const& text, double& first, double& second,
                                                               bool& is_vector) {
    SymExpression e;
    if (!ParseAndReturnRealExpression(text, e) || e.IsEmpty()) return false;
    return RealValueOf(e, first, second, is_vector);
}

// Reads numbers that have already been computed and refreshes nothing itself; the callers here
// pass it the result of RealExpressionOf.
bool GeometryEngineNameBasedInterface::RealValueOf(SymExpression const& e, double& first, double& second,
                                                   bool& is_vector) {
    if (e.IsEmpty()) return false;
    if (IsVectorOrPoint(e)) {
        SymVector v = e.GetObject()->AsVector();
        is_vector = true;
        first = v.x().RealValue().AsDouble();
        second = v.y().RealValue().AsDouble();
    } else {
        is_vector = false;
        first = ScalarOf(e).RealValue().AsDouble();
    }
    return true;
}

bool GeometryEngineNameBasedInterface::RealNumbersOf(SymExpression const& read, double& first, double& second,
                                                     bool& is_vector) {
    if (read.IsEmpty()) return false;
    if (!IsVectorOrPoint(read)) {
        SymExpression real;
        // A scalar takes the short path: one real expression, one number. The false keeps the
        // engine's variable consolidation out of it.
        return RealExpressionOf(read, real, false) && RealValueOf(real, first, second, is_vector);
    }
    // Each component on its own: a vector's refresh leaves its components' values as they were.
    SymVector v = read.GetObject()->AsVector();
    SymExpression x(v.x()), y(v.y()), real_x, real_y;
    // RealValueOf wants a place for a second number but does not write it for a scalar, so one
    // dummy serves both components.
    double unused = 0;
    bool x_vector = false, y_vector = false;
    if (!RealExpressionOf(x, real_x, false) || !RealValueOf(real_x, first, unused, x_vector)) return false;
    if (!RealExpressionOf(y, real_y, false) || !RealValueOf(real_y, second, unused, y_vector)) return false;
    is_vector = true;
    // A component must itself come out as a scalar; if either reads as a vector, the pair is
    // refused.
    return !x_vector && !y_vector;
}

namespace {

// A visitor that looks for variables missing from the given map. The flag found is raised at a
// miss and never lowered, so each expression needs a fresh visitor. The map is held by reference
// and must outlive the walk.
class UnregisteredVariables : public RecurseFirstSymScalarFunctional {
public:
    explicit UnregisteredVariables(SymScalarLookupMap& map) : m_map(map) {}
    void Apply(SymScalar& s) override {
        if (!s.GetRValue() || !s->IsNonIntermediateVariable()) return;
        bool known = false;
        // Only the known flag matters here; the scalar that the lookup returns is ignored. The key
        // is the variable written as text, so names are compared and not nodes.
        m_map.Lookup(s->AsString(15), known);
        if (!known) found = true;
    }
    bool found = false;

private:
    SymScalarLookupMap& m_map;
};

} // namespace

bool GeometryEngineNameBasedInterface::HoldsEveryVariableOf(SymExpression const& expression) {
    // False also covers the cases where nothing can be checked: no engine, or an empty expression.
    if (!m_engine || expression.IsEmpty()) return false;
    UnregisteredVariables walk(FreshVariableEngine(*m_engine).variable_map());
    // The walk needs an expression it may modify, while the parameter is const, hence the local
    // one.
    SymExpression copy = expression;
    copy.ApplyFunctional(walk);
    return !walk.found;
}

// An empty expression counts as indeterminate, and so does a vector with just one indeterminate
// component. The real values must have been computed before this is asked.
bool GeometryEngineNameBasedInterface::RealExpressionIsIndeterminate(SymExpression const& expression) {
    if (expression.IsEmpty()) return true;
    if (IsVectorOrPoint(expression)) {
        SymVector v = expression.GetObject()->AsVector();
        if (v.x().RealValue().IsIndeterminate()) return true;
        return v.y().RealValue().IsIndeterminate();
    }
    return ScalarOf(expression).RealValue().IsIndeterminate();
}

// The answer tells only whether the text could be parsed and given a real expression. A value that
// is indeterminate, or that cannot be written as TeX, still answers true, with the word
// "indeterminate" as the text.
bool GeometryEngineNameBasedInterface::ParseAndReturnRealValueAsTex(CEString const& text, CEString& tex) {
    SymExpression e;
    if (!ParseAndReturnRealExpression(text, e)) return false;
    if (RealExpressionIsIndeterminate(e)) {
        tex = CEString("indeterminate");
        return true;
    }
    try {
        tex = e.GetObject()->AsTexTop(TexStyle(), tex_plain);
    } catch (...) {
        tex = CEString("indeterminate");
    }
    return true;
}

// Drops an outer equation wrapped round another one: (x = 1) = 0 becomes x = 1. A plain x = 1 is
// returned unchanged because its left side holds no equation. Only the left side is examined, and
// one level is removed.
SymExpression GeometryEngineNameBasedInterface::StripExtraEqual(SymExpression const& expression) {
    if (expression.IsEmpty() || !IsScalar(expression)) return expression;
    SymScalar s = ScalarOf(expression);
    if (!s.GetRValue() || s.type() != rv_equal) return expression;
    SymScalar left = s->First();
    if (!ContainsEquation(left)) return expression;
    return SymExpression(left);
}

// ---- simplifying ----

void GeometryEngineNameBasedInterface::Simplify(SymExpression& in, SymExpression& out, MathSimplifyProfile profile) {
    if (in.IsEmpty()) {
        out = in;
        return;
    }
    // The caller's in is rewritten step by step here, so after the call it holds the evaluated
    // expression and not the one passed in. If a step throws, out receives whatever in had become
    // by then.
    try {
        // Radians come first, since the evaluation in the next steps reads trigonometric functions
        // in radians.
        if (m_degree_mode) in = ToRadians(in);
        in = in.GetObject()->EvaluateAsExpression();
        in = in.GetObject()->DoEvaluations();
        if (m_engine) FreshVariableEngine(*m_engine).ConsolidateVariables(in);
        WriteReadMeasurementsInClosedForm(in);
    } catch (...) {
        out = in;
        return;
    }
    SymExpression result;
    try {
        result = in.Simplify(profile, simplify_all_phases);
    } catch (...) {
        // The algebra gave up: the evaluated expression stands unsimplified.
        result = in;
    }
    // Each step here assigns result only once it has succeeded, so an exception leaves the last
    // finished form, which is still returned.
    try {
        result.StripAssumptions();
        result = StripExtraEqual(result);
        // An angle the figure gave as a decimal number of radians reads as its degrees. Its
        // number is taken from the form as simplified: written in degrees, an inverse
        // trigonometric function keeps its node and is read in degrees only when read back.
        if (m_degree_mode) {
            // Kept from before the conversion because FoldDecimalBesidePi needs both forms: the
            // one in degrees, and the radian one from which the number is taken.
            const SymExpression radian_reading = result;
            result = ToDegrees(result);
            // The folding works on scalars only; a vector keeps the plain conversion to degrees.
            if (IsScalar(result) && IsScalar(radian_reading))
                result = SymExpression(FoldDecimalBesidePi(ScalarOf(result), ScalarOf(radian_reading)));
        }
    } catch (...) {
    }
    out = result;
}

bool GeometryEngineNameBasedInterface::ParseSimplifyAndReturnAs(CEString const& text, CEString& out,
                                                                CEString const& format, int tex_kind,
                                                                MathSimplifyProfile profile,
                                                                MathDisplayStyle const& style) {
    SymExpression e;
    // Evaluation is left to Simplify, which does it after changing degrees to radians.
    if (!ParseExpression(text, e, false)) return false;
    SymExpression simplified;
    Simplify(e, simplified, profile);
    ReturnAs(simplified, out, format, tex_kind, style);
    return true;
}

bool GeometryEngineNameBasedInterface::ParseSimplifyAndReturnTex(CEString const& text, CEString& out,
                                                                 bool use_assumptions) {
    // The caller decides only the use of assumptions; the remaining profile settings are fixed for
    // this shortcut.
    MathSimplifyProfile const profile{1000, 10000, true, use_assumptions, false, 1};
    return ParseSimplifyAndReturnAs(text, out, CEString("tex"), tex_plain, profile, TexStyle());
}

// ---- the output notations ----

bool GeometryEngineNameBasedInterface::ReturnAs(SymExpression const& expression, CEString& out, CEString const& format,
                                                int tex_kind, MathDisplayStyle const& style, size_t limit,
                                                bool* too_long) {
    // The loop stops at the first match because its condition also asks for index to be negative.
    // An index still at -1 afterwards means an unknown name, the one case answered with false, and
    // out is then untouched.
    int index = -1;
    for (int i = 0; i < kFormatCount && index < 0; ++i)
        if (format == kFormatNames[i]) index = i;
    if (index < 0) return false;
    if (expression.IsEmpty()) {
        out = CEString();
        return true;
    }
    SymExpressionObject* e = expression.GetObject();
    // An empty string for those writers that take a text argument.
    CEString const none;
    try {
        switch (index) {
        case 0: out = MathSVG(expression, style, limit, too_long); break;
        case 1: out = e->AsTexTop(style, static_cast<tex_type>(tex_kind)); break;
        case 2: out = e->AsString(kPlainFormat); break;
        case 3: out = e->AsMaple(); break;
        case 4: out = e->AsMathematica(); break;
        case 5: out = e->AsMaxima(); break;
        case 6: out = e->AsDerive(); break;
        case 7: out = e->AsMupad(); break;
        case 8: out = e->AsMathMLTop(false, true, style); break;
        case 9: out = e->AsMathMLTop(true, false, style); break;
        case 10: out = e->AsCString(); break;
        case 11: out = e->AsCppString(none); break;
        case 12: out = e->AsCSharpString(none); break;
        case 13: out = e->AsJavaString(); break;
        case 14: out = e->AsJavaScriptString(none); break;
        case 15: out = e->AsPythonString(none); break;
        case 16: out = e->AsMatlabString(none); break;
        case 17: out = e->AsNSpire(); break;
        case 18: out = e->AsLuaString(none); break;
        case 19: out = e->AsVBString(none, static_cast<VBStyle>(0)); break;
        // Reached only by index 20, as the search above yields nothing beyond the table's last
        // entry.
        default: out = e->AsActionScriptString(none); break;
        }
    } catch (...) {
        // A writer that throws gives an empty text, and the answer is still true.
        out = CEString();
    }
    // The limit is inclusive: with a limit of 100, a text of 100 characters passes and one of 101
    // is replaced by "error". too_long may be null and is only ever set to true, so the caller
    // must clear it beforehand.
    if (out.size() > limit) {
        out = CEString(L"error");
        if (too_long) *too_long = true;
    }
    return true;
}

// The prefix handed to the renderer is made from the plain text of the expression alone, so the
// same expression gets the same prefix on every call.
CEString GeometryEngineNameBasedInterface::MathSVG(SymExpression const& expression, MathDisplayStyle const& style,
                                                   size_t limit, bool* too_long) {
    CEString const text = expression.AsString(kPlainFormat);
    // This is the 32-bit FNV-1a scheme, xor first and then multiply, applied to whole wide
    // characters instead of bytes. The unsigned type matters: the product is meant to wrap modulo
    // 2^32.
    uint32_t hash = 2166136261u;
    for (wchar_t c : text) {
        hash ^= static_cast<uint32_t>(c);
        hash *= 16777619u;
    }
    // The prefix takes 11 places: the m, eight hex digits, the underscore and the closing zero. An
    // empty text, for example, leaves the starting value as it is and gives m811c9dc5_.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "m%08x_", hash);
    MathSvgRendering const rendering =
        MathSvgRenderer::Render(expression, style, std::string(prefix), CEString(), limit);
    // An overflow is reported just as ReturnAs reports a text over the limit, so its callers see
    // one behaviour for every notation.
    if (rendering.overflowed) {
        if (too_long) *too_long = true;
        return CEString(L"error");
    }
    return MathSvgRenderer::Document(rendering, CEString("black"));
}
