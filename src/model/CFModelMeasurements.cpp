#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "algebra/AlgebraWork.h"
#include "algebra/GeometryRValue.h"
#include "algebra/RValueAllocation.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "base/CFError.h"
#include "base/TimedChild.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "geometry/goblist.h"
#include "mathlayout/MathDisplayStyle.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"
#include "symgeometry/SymGLocus.h"

namespace {

// The significant digits of the numbers the code generators write.
constexpr int kCodeNumberFormat = 15;

// Full simplification that resolves signs and branches by the current values; no Taylor series.
constexpr MathSimplifyProfile kMeasureProfile{1000, 10000, true, true, false, 1};

bool IsNameCharacter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c >= 0x80;
}

// The functions of a point set that also take a polygon's vertices as their arguments.
const wchar_t* const kVertexFunctions[] = {L"area", L"perimeter", L"centroid", L"Ix", L"Iy", L"Ixy"};

bool TakesVertices(const CEString& function) {
    for (const wchar_t* name : kVertexFunctions)
        if (function == name) return true;
    return false;
}

// Whether the text names such a function at all: a text that names none has no polygon to expand.
bool MentionsVertexFunction(const CEString& text) {
    for (const wchar_t* name : kVertexFunctions)
        if (text.find(name) != CEString::npos) return true;
    return false;
}

// Each name that stands alone as the argument of a vertex function ("ABC" in "Ix(ABC)") is
// handed to the lookup: the text comes back with the names it gives a replacement for replaced.
CEString ReplaceLoneVertexNames(const CEString& text, const std::function<const CEString*(const CEString&)>& lookup) {
    CEString out;
    std::size_t i = 0;
    CEString previous; // the last identifier, while only blanks and "(" follow it
    while (i < text.size()) {
        if (!IsNameCharacter(text[i])) {
            if (text[i] != L'(' && text[i] != L' ') previous.clear();
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && IsNameCharacter(text[j])) ++j;
        const CEString word = text.substr(i, j - i);
        std::size_t k = j;
        while (k < text.size() && text[k] == L' ') ++k;
        const bool alone = k < text.size() && text[k] == L')';
        const CEString* replacement =
            alone && TakesVertices(previous) && !out.empty() && out.back() == L'(' ? lookup(word) : nullptr;
        out += replacement ? *replacement : word;
        previous = word;
        i = j;
    }
    return out;
}

// Whether a vertex function of the text takes one name alone, which a polygon may give.
bool NamesAPolygon(const CEString& text) {
    if (!MentionsVertexFunction(text)) return false;
    bool found = false;
    ReplaceLoneVertexNames(text, [&found](const CEString&) -> const CEString* {
        found = true;
        return nullptr;
    });
    return found;
}

// A polygon is no object of the engine, so "area(ABCD)" after "polygon A B C D" would
// measure an unknown name: the call gets the polygon's vertices, area(A,B,C,D), as the
// point-set form reads them. A name that an object of the engine has is left alone.
CEString ExpandPolygonNames(CFModel& model, GeometryEngineNameBasedInterface& nbi, const CEString& text) {
    // Without such a call the walk of every construction finds nothing to do.
    if (!MentionsVertexFunction(text)) return text;
    std::map<CEString, CEString> polygons;
    CFConstructionList::Walk walk(model.GetConstructions());
    while (CFConstruction* element = walk.next()) {
        auto* polygon = dynamic_cast<CFConstructPolygon*>(element);
        if (!polygon || polygon->m_vertices.size() < 3) continue;
        CEString name, list;
        for (const CEString& vertex : polygon->m_vertices) {
            name += vertex;
            if (!list.empty()) list += L',';
            list += vertex;
        }
        GeometryEngine* engine = nbi.GetGeometryEngine();
        if (!engine || !engine->LookupObject(name)) polygons.emplace(name, list);
    }
    if (polygons.empty()) return text;
    return ReplaceLoneVertexNames(text, [&polygons](const CEString& word) -> const CEString* {
        const auto found = polygons.find(word);
        return found == polygons.end() ? nullptr : &found->second;
    });
}

// The notations a user reads or the program reads back keep the angle mode's
// own reading of sin, cos and tan; every other one (content MathML included)
// is the input of a library or an algebra system, whose trigonometric
// functions take radians.
bool ShowsTheAngleMode(const CEString& notation) {
    static const wchar_t* const kNames[] = {L"string", L"svg", L"tex", L"displaymathml"};
    for (const wchar_t* name : kNames)
        if (notation == name) return true;
    return false;
}

// The implicitizations a closed form still holds: the curves whose parameter no pass could
// eliminate.
class Implicitizations : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override {
        if (s.type() == rv_implicitize) found.push_back(s);
    }
    std::vector<SymScalar> found;
};

// Walks a scalar form, or each component of a vector form.
void WalkForm(SymExpression const& e, RecurseFirstSymScalarFunctional& walk) {
    if (e.IsEmpty()) return;
    if (e.ExpressionType() == 1) {
        SymScalar s = e.GetObject()->AsScalar();
        walk.ApplyRecursive(s);
        return;
    }
    SymVector v = e.GetObject()->AsVector();
    SymScalar x = v.x(), y = v.y();
    walk.ApplyRecursive(x);
    walk.ApplyRecursive(y);
}

// Whether the text is one call of expand, blanks and the quotes of the measure line aside.
bool IsOneExpandCall(const CEString& text) {
    std::wstring t;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'"') t += c;
    const std::wstring head = L"expand(";
    if (t.size() <= head.size() || t.compare(0, head.size(), head) != 0 || t.back() != L')') return false;
    int depth = 0;
    for (std::size_t i = head.size() - 1; i < t.size(); ++i) {
        if (t[i] == L'(') ++depth;
        if (t[i] == L')' && --depth == 0) return i + 1 == t.size();
    }
    return false;
}

// A scalar form with its products and powers of sums multiplied out; any other form as it is.
SymExpression MultipliedOut(const SymExpression& form) {
    if (form.IsEmpty() || form.ExpressionType() != 1) return form;
    try {
        SymScalar s = form.GetObject()->AsScalar();
        s.OwnContents();
        return SymExpression(s.ExpandTop());
    } catch (AlgebraException const&) {
        return form;
    }
}

std::vector<SymScalar> LeftImplicitizations(SymExpression const& e) {
    Implicitizations walk;
    WalkForm(e, walk);
    return walk.found;
}

// The names that a vector's components give where a number belongs.
class VectorComponentNames : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override {
        if (s.type() != rv_cartesian_vector) return;
        for (const SymScalar& component : {s->First(), s->Second()})
            if (component->IsVariable()) names.push_back(component.AsString(15));
    }
    std::vector<CEString> names;
};

// Whether a closed form names a variable: the placement variables of free points and lines, the
// program's values, the quantities of mechanics.
class NamesAVariable : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override {
        if (s.GetRValue() && s->IsVariable()) found = true;
    }
    bool found = false;
};

bool FormNamesAVariable(SymExpression const& e) {
    NamesAVariable walk;
    WalkForm(e, walk);
    return walk.found;
}

// The names of the variables a closed form holds, each once, in the order they are met.
class VariableNames : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override {
        if (!s.GetRValue() || !s->IsVariable()) return;
        const CEString name = s.AsString(15);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::vector<CEString> names;
};

// The placement variables of the symbolic model that a closed form names: the variables the
// engine holds no value for.
std::vector<CEString> PlacementVariablesOf(GeometryEngineNameBasedInterface& nbi, SymExpression const& e) {
    VariableNames walk;
    WalkForm(e, walk);
    std::vector<CEString> placement;
    for (const CEString& name : walk.names) {
        SymExpression variable(SymScalar(name, SCReal(0), false));
        if (!nbi.HoldsEveryVariableOf(variable)) placement.push_back(name);
    }
    return placement;
}

// Whether a real value is a finite number: an infinity or an indeterminate value reads as a
// double of another kind.
bool IsFiniteNumber(SymExpression const& real) {
    if (real.IsEmpty()) return false;
    if (real.ExpressionType() == 1) return real.GetObject()->AsScalar().RealValue().IsFinite();
    SymVector v = real.GetObject()->AsVector();
    return v.x().RealValue().IsFinite() && v.y().RealValue().IsFinite();
}

// Whether a read closed form is the error value: a measure of an object of the wrong kind, or of
// none. The value's text, "error", reads back as a name.
bool ReadsError(SymExpression const& form) {
    if (form.IsEmpty() || form.ExpressionType() != 1) return false;
    SymScalar s = form.GetObject()->AsScalar();
    if (!s.GetRValue()) return false;
    return s.type() == rv_error || (s->IsVariable() && s.AsString(15) == CEString(L"error"));
}

// Whether a read closed form is an equation, which has no number to be judged against.
bool IsEquationForm(SymExpression const& form) {
    if (form.IsEmpty() || form.ExpressionType() != 1) return false;
    SymScalar s = form.GetObject()->AsScalar();
    return s.GetRValue() && s.type() == rv_equal;
}

// A number as the messages write it: six significant digits, "indeterminate" where there is none.
CEString MessageNumber(double value) {
    if (!std::isfinite(value)) return CEString(L"indeterminate");
    wchar_t text[40];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.6g", value);
    return CEString(text);
}

// Whether a measure's number is reached through a numeric approximation: a derivative is the limit
// of chords, an integral a quadrature, a root a numeric search. Such a number holds some eight
// digits, and its closed form, exact, is judged against it at that precision.
class ApproximatedNumber : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override {
        switch (s.type()) {
        case rv_derivative:
        case rv_delayed_derivative:
        case rv_integral:
        case rv_indefinite_integral:
        case rv_solve: found = true; break;
        default: break;
        }
    }
    bool found = false;
};

bool NumberIsApproximated(SymExpression const& e) {
    ApproximatedNumber walk;
    WalkForm(e, walk);
    return walk.found;
}

// Whether two numbers agree to a billionth of their size (a hundred-thousandth where the number is
// a numeric approximation's); the size is at least 1, so that a value at zero meets the rounding of
// its closed form.
bool Agrees(double form, double number, bool approximated, double floor = 1) {
    const double size = std::max({std::fabs(form), std::fabs(number), 1.0, floor});
    return std::fabs(form - number) <= (approximated ? 1e-5 : 1e-9) * size;
}

// How far one measurement's simplification may go: its share of the budget in counted work, and
// the work and memory of the whole simplification.
struct MeasureBounds {
    uint64_t share = 0;
    uint64_t work = 0;
    uint64_t bytes = 0;
    bool expand = false;
};

// The simplification of one measurement, in the child: the work it did and which bound ended it
// (0 none, 1 work, 2 memory) on a line of their own, then the closed form's text when no bound
// ended it.
CEString SimplifiedAnswer(GeometryEngineNameBasedInterface& nbi, SymExpression& expression, const MeasureBounds& b) {
    const uint64_t before = AlgebraWorkDone();
    SymExpression simplified;
    int bound = 0;
    {
        AlgebraWorkTotal total(b.share);
        AlgebraWorkBound whole(b.work, b.bytes);
        // A closed form holds across the figure: a size in the placement's variables stays a size.
        KeepSizesOfVariables sizes;
        try {
            nbi.Simplify(expression, simplified, kMeasureProfile);
            if (b.expand) simplified = MultipliedOut(simplified);
        } catch (AlgebraException const&) {
            simplified = SymExpression();
        }
        bound = AlgebraWorkBound::MemoryReached() ? 2 : AlgebraWorkBound::WorkReached() ? 1 : 0;
    }
    // The text is read back as the measure's form: each real keeps the digits that read back as
    // it, not the 15 that a user's text shows.
    CEString text;
    if (bound == 0 && simplified.GetObject()) {
        try {
            text = simplified.GetObject()->AsString(15 | kReadBackFormat);
        } catch (...) {
            text = CEString();
        }
    }
    return CEString::FromInt(static_cast<int>(std::min<uint64_t>(AlgebraWorkDone() - before, INT32_MAX))) +
           CEString(L" ") + CEString::FromInt(bound) + CEString(L"\n") + text;
}

// A request to the measurements' server: the bounds on the first line, then the measurement's
// text as the model read it.
CEString MeasureRequest(const CEString& text, const MeasureBounds& b) {
    wchar_t head[96];
    std::swprintf(head, sizeof head / sizeof head[0], L"%llu %llu %llu %d\n", static_cast<unsigned long long>(b.share),
                  static_cast<unsigned long long>(b.work), static_cast<unsigned long long>(b.bytes), b.expand ? 1 : 0);
    return CEString(head) + text;
}

// The server's answer to a request: the text read as the model read it (its notation written
// once, as the model writes the measurement's own), then simplified as a child of its own would.
CEString AnswerMeasureRequest(GeometryEngineNameBasedInterface& nbi, const CEString& request) {
    const std::size_t line_end = request.find(L'\n');
    if (line_end == CEString::npos) throw std::runtime_error("a request without its bounds");
    const CEString head = request.substr(0, line_end);
    unsigned long long share = 0, work = 0, bytes = 0;
    int expand = 0;
    if (std::swscanf(head.c_str(), L"%llu %llu %llu %d", &share, &work, &bytes, &expand) != 4)
        throw std::runtime_error("a request without its bounds");
    SymExpression parsed;
    nbi.ParseExpression(request.substr(line_end + 1), parsed, true);
    if (parsed.GetObject()) parsed.GetObject()->AsTexTop(CFConstructMeasurement::TexStyle(), tex_plain);
    return SimplifiedAnswer(nbi, parsed, MeasureBounds{share, work, bytes, expand != 0});
}

// The node pages a server's child may add to those it held at its first request before it ends
// after its answer: the pages an earlier simplification gave back serve the next one beyond the
// memory its own share allows, and a child that grew is replaced by a new copy of the process.
constexpr std::size_t kServedNodePages = 16;

// The name a variable has in the program ("Alpha", where its print is a letter).
CEString NameOf(SymScalar const& variable) {
    if (auto* named = dynamic_cast<RVVariable*>(variable.GetRValue())) return named->Name().AsString();
    return variable.AsString(15);
}

// The function a measurement of two or three operands is written with; empty for another kind.
CEString FunctionOfOperands(int kind) {
    switch (kind) {
    case rv_distance: return CEString(L"distance");
    case rv_binary_slope: return CEString(L"slope");
    case rv_binary_direction: return CEString(L"direction");
    case rv_binary_angle:
    case rv_ternary_angle: return CEString(L"angle");
    default: return CEString();
    }
}

// The names the measurements of an expression take, with the function of each and whether it
// stands in a list of vertices; the operands of each measurement of several names together; and
// the vertices of a list that are no names (a number).
class MeasuredNames : public RecurseFirstSymScalarFunctional {
public:
    struct Name {
        CEString function, name;
        bool vertex = false;
    };
    struct Together {
        CEString function;
        std::vector<CEString> names;
    };
    void Apply(SymScalar& s) override {
        RValue* node = s.GetRValue();
        if (!node || node->type() < rv_distance || node->type() > rv_force_on_pin ||
            node->type() == rv_cartesian_vector)
            return;
        const int count = node->Length();
        // Only a kind of one operand has a name of its own to give.
        const CEString function = count == 1 ? static_cast<UnaryRValue*>(node)->FunctionName() : CEString();
        Together together{FunctionOfOperands(node->type()), {}};
        for (int i = 0; i < count && i < 3; ++i) {
            const SymScalar operand = i == 0 ? node->First() : i == 1 ? node->Second() : node->Third();
            if (operand.type() == rv_list) {
                SymScalarList const& items = static_cast<NaryRValue*>(operand.GetRValue())->Operands();
                for (int k = 0; k < items.Count(); ++k) {
                    if ((*items.Item(k))->IsVariable()) found.push_back({function, NameOf(*items.Item(k)), true});
                    else if (unnamed_vertex.empty()) unnamed_vertex = (*items.Item(k)).AsString(15);
                }
            } else if (operand->IsVariable()) {
                found.push_back({function, NameOf(operand), false});
                together.names.push_back(NameOf(operand));
            }
        }
        if (count >= 2 && !together.function.empty() && together.names.size() == std::size_t(count))
            groups.push_back(together);
    }
    std::vector<Name> found;
    std::vector<Together> groups;
    CEString unnamed_vertex;
};

// Why a measure of the parsed expression reads "error" though nothing said so: a name that no
// line of the program makes, or an object of a kind its function does not measure; empty where
// no name of it is either.
CEString WhyNoMeasure(CFModel& model, GeometryEngineNameBasedInterface& nbi, SymExpression const& parsed) {
    MeasuredNames walk;
    WalkForm(parsed, walk);
    // A Greek letter's name ("Alpha") reads as the letter once parsed, which no line makes.
    auto greek = [](const CEString& name) {
        return std::any_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0x80; });
    };
    for (const MeasuredNames::Name& one : walk.found) {
        if (model.GeneratesType(one.name) != 0 || greek(one.name)) continue;
        CEString first, second;
        if (CFIsValidSegmentNameFormat(one.name, first, second))
            return one.name + CEString(L" names no segment the program makes");
        return one.name + CEString(L" names nothing the program makes");
    }
    for (const MeasuredNames::Name& one : walk.found) {
        // An object the figure left out (a meeting of objects that do not meet) is said on its
        // own line; only one the figure holds is of a kind the measure does not take.
        const geometry_type kind = model.GeneratesType(one.name);
        GeometryEngine* engine = nbi.GetGeometryEngine();
        const SCGObject object = engine ? engine->LookupObject(one.name) : SCGObject();
        if (kind == 0 || !object.get() || !object->exists()) continue;
        if (one.vertex && kind != kPointGeometryType)
            return one.name + CEString(L" is a ") + GetTypeString(kind) + CEString(L", not a vertex");
        if (!one.vertex && !one.function.empty())
            return one.name + CEString(L" is a ") + GetTypeString(kind) + CEString(L", which ") + one.function +
                   CEString(L" does not measure");
    }
    if (!walk.unnamed_vertex.empty())
        return walk.unnamed_vertex + CEString(L" is not the name of a point, which a vertex is");
    // Objects the figure holds, each of a kind the function takes with others, but not these
    // together: a line and a circle to "distance", a point and a line to "angle".
    for (const MeasuredNames::Together& group : walk.groups) {
        CEString kinds;
        bool held = true;
        for (std::size_t i = 0; i < group.names.size() && held; ++i) {
            GeometryEngine* engine = nbi.GetGeometryEngine();
            const SCGObject object = engine ? engine->LookupObject(group.names[i]) : SCGObject();
            const geometry_type kind = model.GeneratesType(group.names[i]);
            held = kind != 0 && object.get() && object->exists();
            if (i > 0) kinds += i + 1 == group.names.size() ? CEString(L" and ") : CEString(L", ");
            kinds += group.names[i] + CEString(L" is a ") + GetTypeString(kind);
        }
        if (held) return kinds + CEString(L", which ") + group.function + CEString(L" does not measure together");
    }
    return CEString();
}

} // namespace

bool CFConstructMeasurement::FormMeetsNumber(GeometryEngineNameBasedInterface& nbi, const CEString& expression,
                                             const SymExpression& form_read, CEString& form_text, CEString& number_text,
                                             bool placement_valued, double size) {
    SymExpression number_real;
    double number[2] = {0, 0}, form[2] = {0, 0};
    bool number_vector = false, form_vector = false;
    // A measure without a number of its own (a quantity the figure does not have) has nothing to
    // be judged against.
    if (!nbi.ParseAndReturnRealExpression(expression, number_real) ||
        !GeometryEngineNameBasedInterface::RealValueOf(number_real, number[0], number[1], number_vector))
        return true;
    std::wstring head;
    for (wchar_t c : expression)
        if (c != L' ' && c != L'"') head += c;
    // A quantity the figure gives no finite value (the slope of an upright line, a ratio over a
    // zero length, an angle on an arm of no length) has no closed form: whatever form the
    // simplification reached is of no number of this figure. A form already "error" is said by
    // the measure's own kind, and an equation or a curve's equations in its parameter have no
    // number.
    if (!std::isfinite(number[0]) || (number_vector && !std::isfinite(number[1])) || !IsFiniteNumber(number_real)) {
        if (ReadsError(form_read) || IsEquationForm(form_read) || head.rfind(L"parametricequations(", 0) == 0)
            return true;
        form_text.clear();
        number_text.clear();
        return false;
    }
    // A form in the program's values and parameters reads them as the engine holds them, and is
    // judged as a constant form is. A form in placement variables is judged where it holds the
    // values the symbolic model gives them, and left to stand where it does not: read back, it
    // has them as 0. An empty form is no form of the number, and is said as one that does not
    // evaluate.
    if (!placement_valued && !form_read.IsEmpty() && FormNamesAVariable(form_read) &&
        !nbi.HoldsEveryVariableOf(form_read))
        return true;
    SymExpression read;
    nbi.ParseExpression(expression, read, false);
    const bool approximated = NumberIsApproximated(read);
    // The area of three points on one line is 0 to the digits its points hold, which a billionth of
    // the unit does not reach in a figure of some size; so are its second moments, to the fourth
    // power of the size.
    const bool moment = head.rfind(L"Ix(", 0) == 0 || head.rfind(L"Iy(", 0) == 0 || head.rfind(L"Ixy(", 0) == 0;
    double floor = 1.0;
    if (std::isfinite(size) && head.rfind(L"area(", 0) == 0) floor = std::max(1.0, size * size);
    if (std::isfinite(size) && moment) floor = std::max(1.0, size * size * size * size);
    const auto agrees = [&] {
        return form_vector == number_vector && Agrees(form[0], number[0], approximated, floor) &&
               (!number_vector || Agrees(form[1], number[1], approximated, floor));
    };
    const bool evaluated = nbi.RealNumbersOf(form_read, form[0], form[1], form_vector);
    bool meets = evaluated && agrees();
    // A direction is read from 0 up to a whole turn: one that lies at the turn to within the
    // figure's rounding reads 0 on one side and the whole turn on the other, the same direction.
    if (evaluated && !meets && !form_vector && !number_vector && head.rfind(L"direction(", 0) == 0) {
        const double turn = nbi.DegreeMode() ? 360.0 : 2 * M_PI;
        const double read_form = form[0];
        for (double shift : {-turn, turn}) {
            form[0] = read_form + shift;
            if ((meets = agrees())) break;
        }
        form[0] = read_form;
    }
    if (meets) return true;
    if (!evaluated) form[0] = form[1] = std::nan("");
    form_text = number_vector
                    ? CEString(L"(") + MessageNumber(form[0]) + CEString(L",") + MessageNumber(form[1]) + CEString(L")")
                    : MessageNumber(form[0]);
    number_text = number_vector ? CEString(L"(") + MessageNumber(number[0]) + CEString(L",") +
                                      MessageNumber(number[1]) + CEString(L")")
                                : MessageNumber(number[0]);
    return false;
}

bool CFConstructMeasurement::EquationMeetsCurve(GeometryEngineNameBasedInterface& nbi, const CEString& expression,
                                                const SymExpression& form) {
    std::wstring text;
    for (wchar_t c : expression)
        if (c != L' ' && c != L'"') text += c;
    const std::wstring head = L"equation(";
    if (text.size() <= head.size() + 1 || text.compare(0, head.size(), head) != 0 || text.back() != L')') return true;
    const CEString name(text.substr(head.size(), text.size() - head.size() - 1));
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || form.IsEmpty() || form.ExpressionType() != 1) return true;
    const SCGObject object = engine->LookupObject(name);
    if (!object || !object->exists()) return true;
    // In degrees the form reads its trigonometric functions in degrees; its numbers are the radians'.
    const SymExpression read = nbi.DegreeMode() ? form.GetObject()->ConvertTrigsToRadians() : form;
    if (read.IsEmpty() || read.ExpressionType() != 1) return true;
    SymScalar equation = read.GetObject()->AsScalar();
    if (equation.type() != rv_equal) return true;
    SymScalar side = equation->First() - equation->Second();
    // The curve's points, and points off it by the figure's own size: a circle's centre and the
    // points its radius beyond the rim; a line's points a unit off it on each side.
    std::vector<s_point> on, off;
    bool curve = false;
    const int type = object->type();
    if (type == kTypeCircle || type == kTypeBasicCircle) {
        const s_circle c = object->as_circle();
        const double r = c.radius.AsDouble();
        if (!(r > 0) || !std::isfinite(r)) return true;
        for (double t : {0.3, 1.9, 4.1}) {
            on.emplace_back(c.centre.x + SCReal(r * std::cos(t)), c.centre.y + SCReal(r * std::sin(t)));
            off.emplace_back(c.centre.x + SCReal(2 * r * std::cos(t)), c.centre.y + SCReal(2 * r * std::sin(t)));
        }
        off.push_back(c.centre);
    } else if (type == kTypeLine) {
        s_line line = object->as_line();
        line.normalise();
        const s_vector n = line.normal;
        const s_point foot(n.x * (-line.c), n.y * (-line.c));
        const double size = std::max(1.0, std::fabs(line.c.AsDouble()));
        for (double k : {-1.0, 2.0}) {
            on.emplace_back(foot.x + SCReal(-n.y.AsDouble() * k * size), foot.y + SCReal(n.x.AsDouble() * k * size));
            off.emplace_back(foot.x + SCReal(n.x.AsDouble() * k * size), foot.y + SCReal(n.y.AsDouble() * k * size));
        }
    } else if (auto* traced = dynamic_cast<SymGAbstractLocus*>(object.get())) {
        // A locus or an envelope: its points over its range, and points off each by the
        // figure's size across and along.
        const double from = traced->DomainStart().AsDouble(), to = traced->DomainEnd().AsDouble();
        if (!std::isfinite(from) || !std::isfinite(to)) return true;
        curve = true;
        for (double k : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const s_point p = traced->evaluate(SCReal(from + k * (to - from)));
            const double x = p.x.AsDouble(), y = p.y.AsDouble();
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            const double size = std::max({1.0, std::fabs(x), std::fabs(y)});
            on.push_back(p);
            off.emplace_back(SCReal(x + size), p.y);
            off.emplace_back(p.x, SCReal(y + size));
        }
        if (on.empty()) return true;
    } else return true;
    // The form's own X and Y: every node of each, which a form read from its text holds apart.
    SymScalarList variables;
    side.DeepVarList(&variables, false);
    std::vector<SymScalar> axes;
    std::vector<int> which;
    SymScalarListIterator it(variables);
    for (SymScalar* v = it.Head(); v; v = it.Next()) {
        if (!(*v)->IsVariable()) continue;
        const CEString n = (*v)->AsString(15);
        const int axis = n == CEString(L"X") ? 0 : n == CEString(L"Y") ? 1 : -1;
        if (axis >= 0) {
            axes.push_back(*v);
            which.push_back(axis);
            continue;
        }
        // A form in placement variables without their values is not judged here.
        if (!nbi.HoldsEveryVariableOf(SymExpression(SymScalar(n, SCReal(0), false)))) return true;
    }
    // A traced curve's form is judged whatever it names of X and Y: one without either (a
    // number equal to another) holds nowhere unless it holds everywhere.
    if (!curve && (std::find(which.begin(), which.end(), 0) == which.end() ||
                   std::find(which.begin(), which.end(), 1) == which.end()))
        return true;
    auto at = [&](s_point const& p) {
        if (axes.empty()) {
            SymScalar number = side;
            number.RefreshRealValue();
            return std::fabs(number.RealValue().AsDouble());
        }
        std::vector<SCReal> values;
        for (int axis : which) values.push_back(axis == 0 ? p.x : p.y);
        return std::fabs(side.EvaluateAtReals(axes.data(), values.data(), static_cast<int>(axes.size())).AsDouble());
    };
    double scale = 0;
    for (s_point const& p : off) scale = std::max(scale, at(p));
    if (!(scale > 0) || !std::isfinite(scale)) return true;
    for (s_point const& p : on) {
        const double v = at(p);
        if (!std::isfinite(v)) return true;
        if (v > 1e-8 * scale) return false;
    }
    return true;
}

const wchar_t* const CFConstructMeasurement::kNotations[kNotationCount] = {
    L"actionscript", L"c",          L"contentmathml", L"cpp",    L"csharp",      L"derive", L"displaymathml",
    L"java",         L"javascript", L"lua",           L"maple",  L"mathematica", L"matlab", L"maxima",
    L"mupad",        L"nspire",     L"python",        L"string", L"svg",         L"tex",    L"vb"};

CFConstructMeasurement::CFConstructMeasurement(const CEString& expression)
    : CFConstruction(CEString()), m_expression(expression) {}

MathDisplayStyle CFConstructMeasurement::TexStyle() {
    MathDisplayStyle style;
    style.show_intermediate_variables = true;
    style.degrees = false;
    style.third_flag = false;
    style.format = 7;
    style.vectors_as_columns = true;
    return style;
}

MathDisplayStyle CFConstructMeasurement::OutputStyle() {
    MathDisplayStyle style = TexStyle();
    style.third_flag = true;
    return style;
}

void CFConstructMeasurement::ComputeValue(CFModel& model, GeometryEngineNameBasedInterface& nbi) {
    if (m_computed) return;
    if (m_parsed_with_polygons) {
        m_parsed_with_polygons = false;
        SymExpression parsed;
        if (!nbi.ParseExpression(ExpandPolygonNames(model, nbi, m_expression), parsed, false)) {
            model.AddLineError(std::make_unique<ParseError>(0, m_expression), GetLine(), GetCommand());
            m_refused = true;
        }
    }
    if (m_refused) {
        m_expression_tex = m_expression;
        m_simplified = SymExpression(UnmeasuredValue());
        m_value_tex = CEString(L"error");
        m_value_real_tex = CEString(L"indeterminate");
        m_computed = true;
        return;
    }
    // What the parent does for the measurement counts on the measurements' budget, as the
    // child's simplification does: a thousand measures each read back and checked would
    // otherwise outrun the budget with every share kept.
    struct Counted {
        ~Counted() { model.CountMeasureWork(AlgebraWorkDone() - before); }
        CFModel& model;
        const uint64_t before = AlgebraWorkDone();
    } counted{model};
    SymExpression parsed;
    const CEString expression = model.WithSharedVariablesAsDistances(ExpandPolygonNames(model, nbi, m_expression));
    // An unparsable text still goes through every step with what the parse left.
    nbi.ParseExpression(expression, parsed, true);
    m_expression_tex = parsed.GetObject() ? parsed.GetObject()->AsTexTop(TexStyle(), tex_plain) : CEString();
    CEString simplified;
    const bool simplified_in_time =
        model.SimplifyTimeout(nbi, expression, parsed, simplified, IsOneExpandCall(expression));
    // A vector measure of an object the program lacks reads as one error, as a scalar one does.
    if (simplified == CEString(L"(error,error)")) simplified = CEString(L"error");
    nbi.ParseExpression(simplified, m_simplified, true);
    m_simplified = nbi.EvaluatedAsRead(m_simplified);
    // The text names the program's functions; read back alone, each would be a new function
    // with a default sketch, and the notations would define that instead of the program's.
    nbi.ConsolidateWithEngine(m_simplified);
    // A curve whose parameter could not be eliminated has no implicit equation: the call is no
    // closed form, and says so on the measure's line.
    const std::vector<SymScalar> left = LeftImplicitizations(m_simplified);
    if (!left.empty()) {
        model.AddLineError(
            std::make_unique<UnevaluatedFunctionError>(left.front().AsString(15),
                                                       CEString(L"the parameter of the curve could not be eliminated")),
            GetLine(), GetCommand());
        m_simplified = SymExpression(UnmeasuredValue());
    }
    // A form in placement variables stands for every figure the plan leaves free; where the
    // constraints the figure holds outside its plan fix one of them, the form is of no figure
    // but this one, and it is not written: the line says so.
    bool refused = false;
    const bool in_placement = left.empty() && simplified_in_time && FormNamesAVariable(m_simplified) &&
                              !nbi.HoldsEveryVariableOf(m_simplified);
    if (in_placement) {
        const std::vector<CEString> placement = PlacementVariablesOf(nbi, m_simplified);
        std::vector<CEString> fixed;
        std::vector<SymScalar> fixed_values;
        const bool told = VariablesTheFigureFixes(nbi, placement, model.m_model_size, fixed, fixed_values);
        // A variable the figure fixes is its number in the form: the measure is of this figure
        // whatever the variables it leaves free.
        if (told && !fixed.empty()) {
            m_simplified = WithVariablesAsNumbers(m_simplified, fixed, fixed_values, nbi.DegreeMode());
            fixed.clear();
        }
        if (!told || !fixed.empty()) {
            const CEString reason =
                told ? CEString(L"its closed form names ") + fixed.front() + CEString(L", which the figure fixes")
                     : CEString(L"its closed form names variables the figure may fix");
            model.AddLineError(std::make_unique<UnevaluatedFunctionError>(m_expression, reason), GetLine(),
                               GetCommand());
            m_simplified = SymExpression(UnmeasuredValue());
            refused = true;
        }
    }
    // A closed form is the figure's number, or it is no closed form of the figure: the line says
    // so and the form reads "error". A form in free placement variables is judged with the values
    // the solved figure gives them.
    CEString form_value, number;
    SymExpression judged = m_simplified;
    const bool valued = in_placement && !refused && GivePlacementValues(nbi, m_simplified, judged);
    bool said = !left.empty() || refused;
    if (left.empty() && simplified_in_time && !refused &&
        !FormMeetsNumber(nbi, expression, valued ? judged : m_simplified, form_value, number, valued,
                         model.m_model_size)) {
        said = true;
        // No number at all: the figure gives the quantity no finite value.
        const CEString reason = number.empty() ? CEString(L"the figure gives it no finite value")
                                               : CEString(L"its closed form gives ") + form_value +
                                                     CEString(L" where the figure measures ") + number;
        model.AddLineError(std::make_unique<UnevaluatedFunctionError>(m_expression, reason), GetLine(), GetCommand());
        m_simplified = SymExpression(UnmeasuredValue());
    }
    // An equation has no number: its form is judged on the curve the figure has.
    if (left.empty() && simplified_in_time && !refused &&
        !EquationMeetsCurve(nbi, expression, valued ? judged : m_simplified)) {
        said = true;
        model.AddLineError(std::make_unique<UnevaluatedFunctionError>(
                               m_expression, CEString(L"its closed form does not vanish on the figure's curve")),
                           GetLine(), GetCommand());
        m_simplified = SymExpression(UnmeasuredValue());
    }
    // A measure of a name the program does not make, or of an object its function does not
    // measure, reads "error": the line says which name.
    if (!said && simplified_in_time && ReadsError(m_simplified)) {
        const CEString why = WhyNoMeasure(model, nbi, parsed);
        if (!why.empty())
            model.AddLineError(std::make_unique<UnevaluatedFunctionError>(m_expression, why), GetLine(), GetCommand());
    }
    const SymExpression copy = m_simplified;
    m_value_tex.clear();
    GeometryEngineNameBasedInterface::ReturnAs(copy, m_value_tex, CEString(L"tex"), 3, TexStyle());
    m_value_real_tex.clear();
    if (left.empty()) nbi.ParseAndReturnRealValueAsTex(expression, m_value_real_tex);
    else m_value_real_tex = CEString(L"indeterminate");
    m_computed = true;
}

bool CFConstructMeasurement::toCodeJSON(GeometryEngineNameBasedInterface& nbi, CFModel& model,
                                        const std::vector<std::string>& formats, bool allFormats,
                                        std::vector<std::string>& out) {
    ComputeValue(model, nbi);
    // In degrees the simplified expression reads its trigonometric functions in
    // degrees, as the program does.
    SymExpression in_radians = m_simplified;
    if (nbi.DegreeMode() && m_simplified.GetObject()) in_radians = m_simplified.GetObject()->ConvertTrigsToRadians();
    // A notation is written only while it stays in proportion to the closed form: the formula
    // picture of a long closed form would otherwise run to a hundred megabytes, and the memory
    // to build it to many times that; it is cut while it is drawn.
    CEString plain;
    GeometryEngineNameBasedInterface::ReturnAs(in_radians, plain, CEString(L"string"), 3, OutputStyle());
    const std::size_t limit = kNotationSizeFactor * plain.size() + kNotationSizeAllowance;
    // Each member goes into the UTF-8 text as soon as it is written, a piece of its own size:
    // the notations of a long closed form run to tens of megabytes each, and only one of them
    // is held wide at a time.
    CEString cut;
    std::int64_t said_limit = static_cast<std::int64_t>(limit);
    bool encodable = true;
    out.emplace_back("{\n");
    bool first = true;
    auto member = [&](const CEString& key, const CEString& value) {
        if (!first) out.emplace_back(",\n");
        first = false;
        out.emplace_back();
        encodable = appendQuoteFieldUTF8(out.back(), key, value) && encodable;
    };
    member(CEString(L"expression"), m_expression);
    for (const wchar_t* notation : kNotations) {
        const CEString name(notation);
        const std::string narrow = toUTF8(name);
        bool wanted = allFormats;
        for (const std::string& f : formats) wanted = wanted || f == narrow;
        if (!wanted) continue;
        if (name == CEString(L"tex")) {
            member(CEString(L"expressionTex"), m_expression_tex);
            member(CEString(L"valueTex"), m_value_tex);
            member(CEString(L"valueRealAsTex"), m_value_real_tex);
            continue;
        }
        const SymExpression copy = ShowsTheAngleMode(name) ? m_simplified : in_radians;
        // Content MathML is an algebra system's input, as the code is: its numbers keep every
        // digit the code's do, where the formulas a reader looks at keep seven.
        MathDisplayStyle style = OutputStyle();
        if (name == CEString(L"contentmathml")) style.format = kCodeNumberFormat;
        CEString value;
        bool too_long = false;
        GeometryEngineNameBasedInterface::ReturnAs(copy, value, name, 3, style, limit, &too_long);
        // A text the printer's own bound cut reads empty: it is left out and said as one that
        // outgrew its limit, the printer's being the nearer.
        if (!too_long && value.empty() && !plain.empty()) {
            value = CEString(L"error");
            too_long = true;
            said_limit = std::min(said_limit, static_cast<std::int64_t>(kMaxPrintLength));
        }
        if (too_long) cut += (cut.empty() ? CEString() : CEString(L", ")) + name;
        member(name, value);
    }
    // A notation left out is said against the measure line, not left as a silent "error".
    if (!cut.empty())
        model.AddLineError(std::make_unique<NotationLengthError>(cut, said_limit), GetLine(), GetCommand());
    out.emplace_back("\n}");
    return encodable;
}

bool CFModel::MayNamePolygon(const CEString& text) { return NamesAPolygon(text); }

void CFModel::ExpandPolygonNamesInValues(GeometryEngineNameBasedInterface& nbi) {
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        std::vector<CEString*> values;
        if (auto* e = dynamic_cast<CFConstrainDistance*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainAngle*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainRadius*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainParametric*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainDirection*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainSlope*>(element)) values = {&e->m_value};
        else if (auto* e = dynamic_cast<CFConstrainCoordinates*>(element)) values = {&e->m_x, &e->m_y};
        else if (auto* e = dynamic_cast<CFConstructRotationTransform*>(element)) values = {&e->m_angle};
        else if (auto* e = dynamic_cast<CFConstructDilationTransform*>(element)) values = {&e->m_factor};
        for (CEString* value : values) {
            if (!NamesAPolygon(*value)) continue;
            const CEString written = *value;
            *value = ExpandPolygonNames(*this, nbi, written);
            SymScalar parsed;
            if (element->IsDisabled() || nbi.ParseScalar(*value, parsed)) continue;
            AddLineError(std::make_unique<ParseError>(0, written), element->GetLine(), element->GetCommand());
            element->SetDisabled();
        }
    }
}

void CFModel::AddMeasurement(const CEString& expression) {
    // Counted even when the line already failed: the time budget is shared per command.
    ++m_measurement_count;
    if (!m_current_errors.empty()) return;
    auto* element = new CFConstructMeasurement(expression);
    AddConstruction(element);
    // A function called with arguments it does not take makes no expression: the line says
    // so, and its closed form reads "error" in its place among the measurements.
    SymExpression parsed;
    if (m_nbi && !m_nbi->ParseExpression(expression, parsed, false)) {
        // "Ix(ABC)" reads the vertices of the polygon ABC, which a later line may make: the
        // call is judged once every line is in.
        if (NamesAPolygon(expression)) {
            element->m_parsed_with_polygons = true;
            return;
        }
        element->m_refused = true;
        AddError(new ParseError(0, expression));
        return;
    }
    if (parsed.IsEmpty() || parsed.ExpressionType() != 1) return;
    // A vector's components are numbers: a point or another object named there is none.
    VectorComponentNames walk;
    SymScalar s = parsed.GetObject()->AsScalar();
    walk.ApplyRecursive(s);
    for (const CEString& name : walk.names) {
        const geometry_type kind = GeneratesType(name);
        if (kind == 0 || kind == kVariableGeometryType) continue;
        element->m_refused = true;
        AddError(new TypeError(name, kind, kVariableGeometryType));
        return;
    }
}

void CFModel::StartMeasureWork() {
    if (m_measure_work_set) return;
    m_measure_work_left =
        static_cast<std::int64_t>(std::max(m_time_budget, 0)) * static_cast<std::int64_t>(kAlgebraWorkPerSecond);
    m_measure_work_set = true;
}

void CFModel::CountMeasureWork(std::uint64_t work) {
    StartMeasureWork();
    if (m_measure_work_left <= 0) return;
    m_measure_work_left -= static_cast<std::int64_t>(std::min<std::uint64_t>(work, INT64_MAX / 2));
    m_time_budget = static_cast<int>(std::max<std::int64_t>(m_measure_work_left, 0) / kAlgebraWorkPerSecond);
}

bool CFModel::SimplifyTimeout(GeometryEngineNameBasedInterface& nbi, const CEString& text, SymExpression& expression,
                              CEString& out, bool expand) {
    // Each share is counted in the work a simplification does, as the rest of the budget is:
    // in whole seconds, more measurements than seconds would leave every share nothing.
    StartMeasureWork();
    const std::int64_t count = m_measurement_count;
    // A share never rounds to nothing while the budget has work left.
    const std::int64_t share =
        count > 0 && m_measure_work_left > 0 ? std::max<std::int64_t>(m_measure_work_left / count, 1) : 0;
    out = CEString(L"error");
    if (share <= 0) {
        // No share is no simplification: the value "error" must not pass for a closed form.
        if (count > 0) m_measure_budget_ran_out = true;
        return false;
    }
    // The share decides, in counted work, how far the simplification goes; the child's clock is
    // only the last guard, for work the count misses, far beyond what a loaded machine takes,
    // and ends no later than the run's own guard.
    if (m_layout_budget.ClockPassed()) {
        m_measure_clock_ran_out = true;
        return false;
    }
    const int share_seconds = static_cast<int>(
        std::min<std::int64_t>((share + kAlgebraWorkPerSecond - 1) / kAlgebraWorkPerSecond, INT32_MAX / 8));
    const double own = std::chrono::duration<double>(LayoutBudget::GuardFor(share_seconds)).count();
    const double guard = std::min(own, std::ceil(m_layout_budget.GuardSecondsLeft()));
    const int limit = static_cast<int>(std::max(1.0, guard));
    // The child is asked, or started, and its answer is read back: a measurement costs that
    // beside its simplification, however little that does.
    CountMeasureWork(kAlgebraWorkPerChild);
    // The whole simplification, the steps between its trials too, is bounded: in work at twice
    // its share and a trial's allowance more, which a simplification that keeps to its share
    // never comes near, and in memory by what its share allows.
    const uint64_t bound_work = 2 * static_cast<uint64_t>(share) + kSimplificationWorkAllowance;
    const uint64_t bound_bytes = std::clamp<uint64_t>(static_cast<uint64_t>(share_seconds) * kAlgebraBytesPerSecond,
                                                      kLeastAlgebraBytes, kMostAlgebraBytes);
    const MeasureBounds bounds{static_cast<uint64_t>(share), bound_work, bound_bytes, expand};
    const TimedChildResult result =
        m_measure_server ? m_measure_server->Ask(limit, MeasureRequest(text, bounds))
                         : RunTimedChild(limit, [&] { return SimplifiedAnswer(nbi, expression, bounds); });
    const std::size_t line_end = result.ok ? result.text.find(L'\n') : CEString::npos;
    if (line_end == CEString::npos) {
        // Killed by the clock: the whole share is spent, and the run says that the clock cut it.
        if (!result.ok && result.seconds >= limit) {
            m_measure_clock_ran_out = true;
            m_measure_work_left -= share;
        }
        m_time_budget = static_cast<int>(std::max<std::int64_t>(m_measure_work_left, 0) / kAlgebraWorkPerSecond);
        return false;
    }
    const CEString head = result.text.substr(0, line_end);
    wchar_t* rest = nullptr;
    const long long work = std::wcstoll(head.c_str(), &rest, 10);
    const long long bound = rest ? std::wcstoll(rest, nullptr, 10) : 0;
    m_measure_work_left -= std::max<long long>(work, 0);
    m_time_budget = static_cast<int>(std::max<std::int64_t>(m_measure_work_left, 0) / kAlgebraWorkPerSecond);
    // A simplification that outgrew its bound has no closed form: it reads "error", and the run
    // says which bound ended it.
    if (bound == 2) m_measure_memory_ran_out = true;
    if (bound == 1) m_measure_budget_ran_out = true;
    if (bound != 0) return false;
    out = result.text.substr(line_end + 1);
    return true;
}

void CFModel::WithMeasureServer(GeometryEngineNameBasedInterface& nbi, const std::function<void()>& work) {
    if (m_measure_server) return work();
    // Set in each child at its first request: the child is a copy of this frame.
    std::size_t pages_at_start = SIZE_MAX;
    TimedChildServer server([&](const CEString& request, bool& last) {
        if (pages_at_start == SIZE_MAX) pages_at_start = HeldNodePages();
        const CEString answer = AnswerMeasureRequest(nbi, request);
        last = HeldNodePages() > pages_at_start + kServedNodePages;
        return answer;
    });
    struct Served {
        ~Served() { model.m_measure_server = nullptr; }
        CFModel& model;
    } served{*this};
    m_measure_server = &server;
    work();
}
