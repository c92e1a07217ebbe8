// The operations of the interpolated symbolic function (declared with the
// other function kinds in algebra/), over a piecewise linear interpolant.

#include "algebra/SymInterpolateFunction.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "numeric/interpolate.h"

namespace {

constexpr int kDigits = 15;

// A decimal count: digits only, saturating. False for anything else
// (empty, signed, other characters).
bool ReadCount(CEString const& field, int& count) {
    // On false, count keeps its earlier value. "12" gives 12, while "", "-3" and "1 2" are
    // refused.
    if (field.empty()) return false;
    long long value = 0;
    for (wchar_t c : field) {
        if (c < L'0' || c > L'9') return false;
        // Clamping at every digit keeps value * 10 + 9 well inside long long, so a digit string of
        // any length gives at most INT_MAX instead of overflowing.
        value = std::min<long long>(value * 10 + (c - L'0'), INT_MAX);
    }
    count = static_cast<int>(value);
    return true;
}

// The comma-separated fields of text; an empty text has none.
std::vector<CEString> Fields(CEString const& text) {
    // Empty fields are kept: "1,,2" gives three fields with an empty middle one, and a trailing
    // comma adds a last empty field.
    std::vector<CEString> fields;
    if (text.empty()) return fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(L',', start);
        if (comma == CEString::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// An interpolant with zero points stands for "no data" in place of a null pointer, so the methods
// below can dereference m_interpolant without a check.
std::unique_ptr<SCLinearInterpolation> NoPoints() {
    return std::make_unique<SCLinearInterpolation>(std::vector<SCReal>(), std::vector<SCReal>());
}

} // namespace

SymInterpolateFunction::SymInterpolateFunction() : m_interpolant(NoPoints()) {}

// The list is flat: 0, 1, 2, 5 means the points (0, 1) and (2, 5). The delegated constructor has
// already set an empty interpolant, so the early return for an odd count, or for fewer than two
// values, leaves a valid function without points.
SymInterpolateFunction::SymInterpolateFunction(SymScalarList const& values) : SymInterpolateFunction() {
    int c = values.Count();
    if (c <= 1 || c % 2 != 0) return;
    std::vector<SCReal> x, y;
    SymScalarListIterator it(values);
    bool abscissa = true;
    for (SymScalar* value = it.Head(); value; value = it.Next(), abscissa = !abscissa)
        (abscissa ? x : y).push_back(value->RealValue());
    m_interpolant = std::make_unique<SCLinearInterpolation>(std::move(x), std::move(y));
}

// Takes ownership; a null argument becomes an empty interpolant, which keeps the pointer non-null.
SymInterpolateFunction::SymInterpolateFunction(std::unique_ptr<SCLinearInterpolation> interpolant)
    : m_interpolant(std::move(interpolant)) {
    if (!m_interpolant) m_interpolant = NoPoints();
}

SymInterpolateFunction::~SymInterpolateFunction() = default;

int SymInterpolateFunction::Count() const { return m_interpolant->Count(); }

// Copies the points into new arrays, so the clone shares no interpolant with this function.
SymFunction SymInterpolateFunction::clone() const {
    std::vector<SCReal> x, y;
    m_interpolant->CloneData(x, y);
    return SymFunction(new SymInterpolateFunction(std::make_unique<SCLinearInterpolation>(std::move(x), std::move(y))));
}

SCName SymInterpolateFunction::Name() const { return SCName(CEString("interpolate")); }

SCReal SymInterpolateFunction::EvaluateAtReal(SCReal const& x) { return (*m_interpolant)(x); }

// The argument is reduced to its real value first, so the result is a plain number even when x is
// a symbolic expression.
SymScalar SymInterpolateFunction::EvaluateAt(SymScalar const& x) { return SymScalar(EvaluateAtReal(x.RealValue())); }

// The slopes become the ordinates of a new function of the same kind, which can therefore be
// evaluated, printed or differentiated again.
SymFunction SymInterpolateFunction::Derivative() {
    std::vector<SCReal> x, slopes;
    m_interpolant->CreateDerivativeArrays(x, slopes);
    return SymFunction(
        new SymInterpolateFunction(std::make_unique<SCLinearInterpolation>(std::move(x), std::move(slopes))));
}

// ---- text ----

CEString SymInterpolateFunction::DataAsString(bool with_count) const {
    // Points (0, 1) and (2, 5) are laid out as 2,0,1,2,5 with the count and 0,1,2,5 without it.
    // With no points the text is empty, even when the count is asked for.
    CEString text;
    int n = Count();
    if (n == 0) return text;
    if (with_count) {
        text += CEString::FromInt(n);
        text += L',';
    }
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += L',';
        text += m_interpolant->X(i).AsString(kDigits);
        text += L',';
        text += m_interpolant->Y(i).AsString(kDigits);
    }
    return text;
}

CEString SymInterpolateFunction::AsString() { return CEString("interpolate(") + DataAsString(true) + CEString(")"); }

CEString SymInterpolateFunction::ParameterString() { return CEString("{") + DataAsString(false) + CEString("},"); }

// Expects the layout that DataAsString(true) writes. Without a comma or with an unreadable count
// the old points stay; "3," has a valid count but no fields, so it replaces them with none.
void SymInterpolateFunction::DataFromString(CEString const& text) {
    size_t comma = text.find(L',');
    if (comma == CEString::npos) return;
    int count = 0;
    if (!ReadCount(text.substr(0, comma), count)) return;
    std::vector<CEString> fields = Fields(text.substr(comma + 1));
    // A point whose abscissa is present counts; a missing ordinate is 0.
    int present = static_cast<int>((fields.size() + 1) / 2);
    // The smaller number wins: "3,0,1,2" announces three points but has three fields, so present
    // is (3 + 1) / 2 = 2 and the points are (0, 1) and (2, 0). It also keeps a huge count from
    // sizing the arrays.
    int n = std::min(count, present);
    std::vector<SCReal> x(static_cast<size_t>(n), SCReal(0)), y(static_cast<size_t>(n), SCReal(0));
    for (int i = 0; i < n; ++i) {
        size_t at = 2 * static_cast<size_t>(i);
        // n is at most present, so this index is in range; the ordinate's index may be one past
        // the end and is tested.
        x[i] = SCReal(fields[at]);
        if (at + 1 < fields.size()) y[i] = SCReal(fields[at + 1]);
    }
    m_interpolant = std::make_unique<SCLinearInterpolation>(std::move(x), std::move(y));
}

// Abscissas and ordinates alternate, the same order the list constructor reads.
SymScalar SymInterpolateFunction::DataAsList() const {
    SymScalarList values;
    for (int i = 0; i < Count(); ++i) {
        values.add(SymScalar(m_interpolant->X(i)));
        values.add(SymScalar(m_interpolant->Y(i)));
    }
    return SymScalar(std::make_unique<ListRValue>(values));
}

CEString SymInterpolateFunction::MathMLTag() const { return CEString("ci"); }

CEString SymInterpolateFunction::AsMathML(MathMLWriter* writer) {
    CEString tag = MathMLTag();
    CEString text = CEString("<fn><") + tag + CEString(">interpolate</") + tag + CEString("></fn>");
    return text + DataAsList()->AsMathML(writer);
}

// ---- order ----

int SymInterpolateFunction::CanonicalCompare(SymBaseFunction* other) {
    // Returns 0 for equal, 1 when this function sorts after the other and 2 when it sorts before.
    // The As cast below relies on this type test.
    if (other->type() != type()) return SymBaseFunction::CanonicalCompare(other);
    SCLinearInterpolation const& theirs = As<SymInterpolateFunction>(other)->Interpolant();
    int n = Count(), m = theirs.Count();
    // The point count decides first, which also lets the loop index both interpolants up to n.
    // After that the first differing coordinate decides, x before y within a point.
    if (n != m) return n > m ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        SCReal const pairs[2][2] = {{m_interpolant->X(i), theirs.X(i)}, {m_interpolant->Y(i), theirs.Y(i)}};
        for (auto const& pair : pairs) {
            if (pair[0] > pair[1]) return 1;
            if (pair[0] < pair[1]) return 2;
        }
    }
    return 0;
}

// ---- stream ----

void SymInterpolateFunction::Write(SCWriteFile& file) {
    // The count followed by x and y of each point; Read must consume the same sequence.
    int n = Count();
    file.WriteInt(n);
    for (int i = 0; i < n; ++i) {
        m_interpolant->X(i).Write(file);
        m_interpolant->Y(i).Write(file);
    }
}

void SymInterpolateFunction::Read(SCReadFile& file) {
    // Cleared before anything is read, so a failed read leaves a function without points rather
    // than the old ones.
    m_interpolant = NoPoints();
    int n = file.ReadInt();
    if (n < 0) {
        file.Fail();
        return;
    }
    // Points are taken as they arrive, so a damaged count costs no more than
    // the bytes really there.
    std::vector<SCReal> x, y;
    for (int i = 0; i < n && !file.Failed(); ++i) {
        SCReal xi, yi;
        xi.Read(file);
        yi.Read(file);
        // Tested before storing, so a point cut off halfway is not kept.
        if (file.Failed()) break;
        x.push_back(xi);
        y.push_back(yi);
    }
    if (file.Failed()) return;
    m_interpolant = std::make_unique<SCLinearInterpolation>(std::move(x), std::move(y));
}
