/*
 * Evaluates, differentiates, compares, prints and stores a function given by a table of points.
 * The abscissas and ordinates sit in two parallel arrays that must keep equal length, and
 * evaluation relies on the abscissas ascending. Differentiating yields another table over the same
 * abscissas, so a derivative is evaluated, printed and differentiated again by the same code.
 */
#include "algebra/SymInterpolateFunction.h"

#include <algorithm>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/Downcast.h"
#include "base/SCFile.h"

namespace {

// Absolute tolerance in x at both ends of the table, so an argument that rounding pushed just past
// an end still gets the end value.
constexpr double kMargin = 1e-8;

SCReal LinInterp(SCReal const& x0, SCReal const& y0, SCReal const& x1, SCReal const& y1, SCReal const& x) {
    return y0 + ((y1 - y0) * (x1 - x0).inverse()) * (x - x0);
}

SCReal ChordSlope(SCReal const& x0, SCReal const& y0, SCReal const& x1, SCReal const& y1) {
    return (y1 - y0) * (x1 - x0).inverse();
}

} // namespace

SymInterpolateFunction::SymInterpolateFunction(SymScalarList const* values) {
    int const count = values ? values->Count() : 0;
    // The even count checked here is what lets the loop below take a y after each x without
    // testing for null. The list 0, 1, 2, 5 gives the points (0, 1) and (2, 5).
    if (count <= 1 || count % 2 != 0) return;
    m_has_data = true;
    SymScalarListIterator it(*values);
    for (SymScalar* x = it.Head(); x; x = it.Next()) {
        SymScalar* y = it.Next();
        // Takes the number held now; later changes to the list's expressions do not reach the
        // table.
        m_x.push_back(x->RealValue());
        m_y.push_back(y->RealValue());
    }
}

SCName SymInterpolateFunction::Name() const { return SCName(CEString("interpolate")); }

CEString SymInterpolateFunction::DataAsString(bool with_count) const {
    CEString text;
    if (!m_has_data) return text;
    if (with_count) text = CEString::FromInt(int(m_x.size())) + CEString(",");
    for (size_t i = 0; i < m_x.size(); ++i) {
        if (i > 0) text += L",";
        text += m_x[i].AsString(15);
        text += L",";
        text += m_y[i].AsString(15);
    }
    return text;
}

CEString SymInterpolateFunction::AsString() { return CEString("interpolate(") + DataAsString(true) + CEString(")"); }

// The trailing comma separates the data from the argument that follows: points (0, 1) and (2, 5)
// give "{0,1,2,5},".
CEString SymInterpolateFunction::ParameterString() { return CEString("{") + DataAsString(false) + CEString("},"); }

SymScalar SymInterpolateFunction::DataAsList() const {
    SymScalarList values;
    for (size_t i = 0; i < m_x.size(); ++i) {
        values.add(SymScalar(m_x[i]));
        values.add(SymScalar(m_y[i]));
    }
    return SymScalar(new ListRValue(values));
}

CEString SymInterpolateFunction::AsMathML(MathMLWriter* writer) {
    SymScalar list = DataAsList();
    return CEString("<fn><ci>interpolate</ci></fn>") + list.AsMathML(writer);
}

SCReal SymInterpolateFunction::EvaluateAtReal(SCReal const& x) {
    size_t const n = m_x.size();
    if (n == 0) return SCReal(0);
    // A single point makes a constant function, with no range check on x.
    if (n == 1) return m_y[0];
    // With a first abscissa of 0, x = -5e-9 returns the first ordinate, while x = -0.1 is outside
    // the table and indeterminate; nothing is extrapolated. The last point is treated the same
    // way.
    if (x.Value() < m_x[0].Value() + kMargin) {
        return x.Value() > m_x[0].Value() - kMargin ? m_y[0] : SCReal(nt_indeterminate);
    }
    if (x.Value() > m_x[n - 1].Value() - kMargin) {
        return x.Value() < m_x[n - 1].Value() + kMargin ? m_y[n - 1] : SCReal(nt_indeterminate);
    }
    // The first abscissa not below x closes the interval; the margins above
    // keep it inside the table.
    size_t j = 0;
    while (j < n && m_x[j] < x) ++j;
    // Turns the closing index into the opening one and keeps j + 1 valid. For abscissas 0, 1, 2
    // and x = 1.5 the scan stops at 2, so j becomes 1 and the interval is 1 to 2. At x = 1 it
    // stops at 1 and the interval 0 to 1 is used, whose end value is the same ordinate.
    j = std::clamp<size_t>(j, 1, n - 1) - 1;
    return LinInterp(m_x[j], m_y[j], m_x[j + 1], m_y[j + 1], x);
}

// Slope at the middle point of the circle through three points: each chord is weighted by the
// squared length of the other, so the shorter chord counts more. Numerator and denominator are
// both negated, which cancels. For (0, 0), (1, 0), (2, 1) they are -1 and -3, giving 1/3, where
// the mean of the chord slopes would be 1/2.
SCReal SymInterpolateFunction::Slope(SCReal const& x0, SCReal const& y0, SCReal const& x1, SCReal const& y1,
                                     SCReal const& x2, SCReal const& y2) {
    SCReal const a = x1 - x0;
    SCReal const b = y1 - y0;
    SCReal const c = x2 - x1;
    SCReal const d = y2 - y1;
    SCReal const two(2);
    SCReal const minus_one(-1);
    SCReal const n = (b * pow(c, two)) * minus_one + (d * pow(a, two)) * minus_one + (d * pow(b, two)) * minus_one +
                     (pow(d, two) * b) * minus_one;
    SCReal const q = (c * pow(a, two)) * minus_one + (pow(c, two) * a) * minus_one + (pow(b, two) * c) * minus_one +
                     (pow(d, two) * a) * minus_one;
    return n * pow(q, minus_one);
}

// Tabulates slopes at the nodes, with plain chord slopes at the two ends where a neighbour is
// lacking. Between nodes the result is interpolated, so it is not the step function that the exact
// derivative of the chords would be: (0, 0), (1, 0), (2, 1) gives 0, 1/3, 1, hence 1/6 at x = 0.5.
SymFunction SymInterpolateFunction::Derivative() {
    auto* derivative = new SymInterpolateFunction();
    derivative->m_has_data = true;
    derivative->m_x = m_x;
    size_t const n = m_x.size();
    for (size_t i = 0; i < n; ++i) {
        if (n < 2) {
            derivative->m_y.push_back(SCReal(0));
        } else if (i == 0) {
            derivative->m_y.push_back(ChordSlope(m_x[0], m_y[0], m_x[1], m_y[1]));
        } else if (i == n - 1) {
            derivative->m_y.push_back(ChordSlope(m_x[n - 2], m_y[n - 2], m_x[n - 1], m_y[n - 1]));
        } else {
            derivative->m_y.push_back(Slope(m_x[i - 1], m_y[i - 1], m_x[i], m_y[i], m_x[i + 1], m_y[i + 1]));
        }
    }
    return SymFunction(derivative);
}

int SymInterpolateFunction::CanonicalCompare(SymBaseFunction* other) {
    if (other->type() != type()) return SymBaseFunction::CanonicalCompare(other);
    auto* that = As<SymInterpolateFunction>(other);
    // Functions without data come first, then shorter tables before longer ones, then the first
    // differing number decides, x before y within a point.
    if (!m_has_data) return that->m_has_data ? 2 : 0;
    if (!that->m_has_data) return 1;
    if (m_x.size() != that->m_x.size()) return m_x.size() > that->m_x.size() ? 1 : 2;
    for (size_t i = 0; i < m_x.size(); ++i) {
        if (m_x[i] > that->m_x[i]) return 1;
        if (m_x[i] < that->m_x[i]) return 2;
        if (m_y[i] > that->m_y[i]) return 1;
        if (m_y[i] < that->m_y[i]) return 2;
    }
    return 0;
}

void SymInterpolateFunction::Write(SCWriteFile& file) {
    file.WriteInt(int(m_x.size()));
    for (size_t i = 0; i < m_x.size(); ++i) {
        m_x[i].Write(file);
        m_y[i].Write(file);
    }
}

void SymInterpolateFunction::Read(SCReadFile& file) {
    int const n = file.ReadInt();
    m_x.clear();
    m_y.clear();
    m_has_data = false;
    // A negative count is malformed; a stream that ends early keeps the
    // points read whole.
    if (n < 0 || file.Failed()) return;
    m_has_data = true;
    for (int i = 0; i < n; ++i) {
        SCReal x;
        SCReal y;
        x.Read(file);
        y.Read(file);
        // Tested before either push, so a half-read point is dropped, the arrays stay equally
        // long, and a count larger than the stream ends the loop early.
        if (file.Failed()) break;
        m_x.push_back(x);
        m_y.push_back(y);
    }
}
