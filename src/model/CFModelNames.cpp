// Name checks, name makers and the readers of numeric and expression arguments.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Checks the names users give to figure objects, makes free names, and turns argument text into
// numbers or parsed expressions. Problems are recorded through AddError while the call still
// returns, often with 0 or an empty name as a placeholder, so a returned value counts only when no
// error was added. Name checks combine format tests, the way MathParser would read the name inside
// an expression, and HaveObject lookups. Number readers start from wcstod or wcstol and turn to
// the engine behind m_nbi for expressions. IsUsable sets the shared limit on magnitudes.
constexpr geometry_type kPoint = 7;
constexpr geometry_type kLine = 8;
constexpr geometry_type kSegment = 12;
constexpr geometry_type kVariable = 85;
constexpr geometry_type kFunction = 19;

bool IsSegmentName(const CEString& name) {
    CEString first, second;
    return CFIsValidSegmentNameFormat(name, first, second);
}

} // namespace

// Gives both spellings of a segment one name: if BA splits into B and A, the result is AB. A name
// that does not split comes back unchanged.
CEString CFModel::CanonicalSegmentName(const CEString& name) {
    CEString first, second;
    if (!CFIsValidSegmentNameFormat(name, first, second)) return name;
    return JoinInCodePointOrder(first, second);
}

CEString CFModel::JoinInCodePointOrder(const CEString& a, const CEString& b) {
    return CodePointLess(b, a) ? b + a : a + b;
}

namespace {

// Covers the unaccented capital and small letters; accented Greek letters lie outside both ranges.
bool IsGreek(wchar_t c) { return (c >= 0x391 && c <= 0x3A9) || (c >= 0x3B1 && c <= 0x3C9); }

// A text that the readers of numbers take whole ("NaN", "Infinity", "inf").
bool ReadsAsNumber(const CEString& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    static_cast<void>(std::wcstod(begin, &end));
    // The first test rejects text where nothing was converted, such as an empty name; the second
    // rejects a number with a tail, such as 2a.
    return end != begin && *end == L'\0';
}

CEString SplitHint(const CEString& reading, const CEString& name) {
    return CEString(L"Expressions read it as ") + reading + CEString(L"; write ") + CEString(expressionToUTF8(name)) +
           CEString(L" instead.");
}

const wchar_t* const kUnreadableHint =
    L"Expressions cannot read it: a name is a Latin letter or _ followed by "
    L"Latin letters, digits, _ and Greek letters, or one Greek letter.";

} // namespace

// An empty result means there is nothing to report. Otherwise the hint shows the name as
// expressions would split it into a product.
CEString CFModel::ObjectNameReadingHint(const CEString& name) {
    // Names with other characters are kept as given: an expression that names them is said
    // where it is written.
    for (const wchar_t c : name) {
        const bool word =
            (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || IsGreek(c);
        // One character outside this set ends the check without a hint, whatever the rest of the
        // name looks like.
        if (!word) return CEString();
    }
    const CEString reading = MathParser::InsertImplicitProducts(name);
    return reading == name ? CEString() : SplitHint(reading, name);
}

// A format error takes precedence over the reading hint, so at most one of them is added. The
// duplicate test runs regardless, so one name can collect two errors.
void CFModel::checkPointName(const CEString& name) {
    if (!CFIsValidPointNameFormat(name)) AddError(new InvalidNameError(name, kPoint));
    else if (const CEString hint = ObjectNameReadingHint(name); !hint.empty())
        AddError(new InvalidNameError(name, kPoint, hint));
    if (HaveObject(name)) AddError(new DuplicateNameError(name));
}

void CFModel::checkLineName(const CEString& name) { checkNotSegmentName(name, kLine); }

void CFModel::checkNotSegmentName(const CEString& name, geometry_type type) {
    if (IsSegmentName(name)) AddError(new InvalidNameError(name, type));
    else if (const CEString hint = ObjectNameReadingHint(name); !hint.empty())
        AddError(new InvalidNameError(name, type, hint));
    if (HaveObject(name)) AddError(new DuplicateNameError(name));
}

void CFModel::checkDuplicateName(const CEString& name) {
    if (HaveObject(name)) AddError(new DuplicateNameError(name));
}

// Stops at the first problem, going from how the name is read to what it would evaluate to.
// Duplicates are not looked for here; checkDuplicateName does that.
void CFModel::checkVariableName(const CEString& name, geometry_type type) {
    CEString reading;
    switch (MathParser::ReadName(name, reading)) {
    case MathParser::NameReading::kUnreadable: AddError(new InvalidNameError(name, type, kUnreadableHint)); return;
    case MathParser::NameReading::kSplit: AddError(new InvalidNameError(name, type, SplitHint(reading, name))); return;
    case MathParser::NameReading::kWhole: break;
    }
    if (ReadsAsNumber(name)) {
        AddError(new InvalidNameError(name, type, CEString(L"Expressions read it as a number; choose another name.")));
        return;
    }
    // Only a function is refused for sharing a built-in function's name; other types pass on to
    // the next test.
    if (type == kFunction && MathParser::IsBuiltInFunction(name)) {
        AddError(new InvalidNameError(name, type,
                                      CEString(L"It is a function of the expression language; choose another name.")));
        return;
    }
    SymScalar read;
    // With no engine, or when the engine cannot parse the name, it is accepted with no further
    // report.
    if (!m_nbi || !m_nbi->ParseScalar(name, read)) return;
    OrderedSymScalarSet variables;
    read.VarList(&variables);
    // A name usable as a variable must parse to something that contains a variable. An empty set
    // means the engine took it for a constant, and the message shows that value.
    if (variables.Count() == 0)
        AddError(new InvalidNameError(
            name, type,
            CEString(L"Expressions read it as ") + read.AsString(15) + CEString(L"; choose another name.")));
}

void CFModel::checkNotAmong(const CEString& name, std::initializer_list<CEString> points) {
    for (const CEString& point : points) {
        CEString first, second;
        // An entry may be a point or a segment, so A clashes with A itself and also with AB when
        // that splits into A and B. The first clash is reported and ends the search.
        if (point == name || (CFIsValidSegmentNameFormat(point, first, second) && (first == name || second == name))) {
            AddError(new DuplicateNameError(name));
            return;
        }
    }
}

// Tries the bare stem first, then stem0, stem1 and so on, taking the first free one.
CEString CFModel::uniqueName(const CEString& stem) {
    if (!HaveObject(stem)) return stem;
    for (long counter = 0;; ++counter) {
        CEString candidate = stem + CEString(std::to_wstring(counter));
        if (!HaveObject(candidate)) return candidate;
    }
}

// Unlike uniqueName, never returns the bare letter: with A0 and A2 taken, the result is A1.
CEString CFModel::newName(const CEString& letter) {
    for (long counter = 0;; ++counter) {
        CEString candidate = letter + CEString(std::to_wstring(counter));
        if (!HaveObject(candidate)) return candidate;
    }
}

// A badly formed end is reported but the joined name is still returned; only equal ends give an
// empty name. Ends B and A give AB, matching CanonicalSegmentName.
CEString CFModel::CreateSegmentName(const CEString& first, const CEString& second) {
    if (!CFIsValidPointNameFormat(first)) AddError(new InvalidNameError(first, kPoint));
    if (!CFIsValidPointNameFormat(second)) AddError(new InvalidNameError(second, kPoint));
    if (first == second) {
        AddError(new InvalidNameError(first + second, kSegment));
        return CEString();
    }
    return JoinInCodePointOrder(first, second);
}

// Circle names must be used in sequence: C2 is valid only once C1 and C0 exist, while C0 needs no
// predecessor. Whether the name itself is taken is not tested.
bool CFModel::isValidCircleName(const CEString& name) {
    if (!CFIsValidCircleNameFormat(name)) return false;
    errno = 0;
    const long n = std::wcstol(name.c_str() + 1, nullptr, 10);
    if (errno == ERANGE) return false;
    for (long k = n - 1; k >= 0; --k) {
        if (!HaveObject(CEString(L"C") + CEString(std::to_wstring(k)))) return false;
    }
    return true;
}

namespace {

// The limit itself is usable, on either side of zero; infinities and NaN are not.
bool IsUsable(double value) { return std::isfinite(value) && std::fabs(value) <= CFModel::kLargestUsableValue; }

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

} // namespace

// Only ever sets ok to false, so the caller must set it to true beforehand.
double CFModel::parseUsableDouble(const CEString& text, bool& ok) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const double value = std::wcstod(begin, &end);
    if (end == begin || errno == ERANGE) {
        ok = false;
        // Repeats the failing conversion so that parseAsDouble adds the ParseError and supplies
        // the 0.
        return parseAsDouble(text);
    }
    if (!IsUsable(value)) {
        ok = false;
        AddError(new UnusableValueError(text));
        return 0.0;
    }
    return value;
}

// Returns false only for a lone number that is too large or not finite. Text such as 2+x returns
// true, leaving its judgement to the expression parser.
bool CFModel::checkUsableValueText(const CEString& text) {
    const wchar_t* begin = text.c_str();
    while (IsBlank(*begin)) ++begin;
    wchar_t* end = nullptr;
    errno = 0;
    const double value = std::wcstod(begin, &end);
    if (end == begin) return true;
    while (IsBlank(*end)) ++end;
    // Only a text that is wholly a number; an underflow reads as a usable value near 0.
    if (*end != L'\0' || IsUsable(value)) return true;
    AddError(new UnusableValueError(text));
    return false;
}

// Accepts a number with blanks around it or an expression that comes to a constant. For 2+3,
// wcstod stops at the plus sign, so the whole text goes to the engine. As in parseUsableDouble, ok
// is only ever cleared.
double CFModel::parseWholeValue(const CEString& text, bool& ok) {
    const wchar_t* begin = text.c_str();
    while (IsBlank(*begin)) ++begin;
    wchar_t* end = nullptr;
    errno = 0;
    static_cast<void>(std::wcstod(begin, &end));
    const wchar_t* rest = end;
    while (IsBlank(*rest)) ++rest;
    // A number on its own: its reading, with its own reports.
    if (end != begin && *rest == L'\0') return parseUsableDouble(text, ok);
    // Otherwise the text is an expression; only one without variables has a value here.
    SymScalar value;
    if (m_nbi && m_nbi->ParseScalar(text, value)) {
        // Conversion comes before the value is read, so angles are measured against the limit in
        // radians.
        value = m_nbi->InRadians(value);
        OrderedSymScalarSet variables;
        value.VarList(&variables);
        if (variables.Count() == 0) {
            const double v = value.RealValue().AsDouble();
            if (value.RealValue().IsFinite() && IsUsable(v)) return v;
            ok = false;
            AddError(new UnusableValueError(text));
            return 0.0;
        }
    }
    // Reached without an engine, when parsing fails, or when variables remain.
    ok = false;
    AddError(new ParseError(1, text));
    return 0.0;
}

// Here text serves only for the error message; the values were computed elsewhere. One error is
// added at most.
bool CFModel::checkUsableNumbers(const CEString& text, std::initializer_list<double> values) {
    for (const double value : values) {
        if (!IsUsable(value)) {
            AddError(new UnusableValueError(text));
            return false;
        }
    }
    return true;
}

double CFModel::parseAsDouble(const CEString& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const double value = std::wcstod(begin, &end);
    if (end == begin || errno == ERANGE) {
        AddError(new ParseError(1, text));
        return 0.0;
    }
    return value;
}

std::int32_t CFModel::parseAsInt(const CEString& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long value = std::wcstol(begin, &end, 10);
    // long can be wider than 32 bits, so ERANGE alone would let 2147483648 through to the cast.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        AddError(new ParseError(2, text));
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

// Takes an optional minus, digits and at most one point: -3.5 and .5 pass, while +3, 1e5 and an
// empty text fail. On failure value is left untouched and no error is added.
bool CFModel::isPlainNumber(const CEString& text, double& value) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == L'-') ++i;
    int digits = 0, points = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            ++digits;
        } else if (c == L'.') {
            if (++points > 1) return false;
        } else {
            return false;
        }
    }
    // Turns away a lone minus or point, which the scan above lets through.
    if (digits == 0) return false;
    errno = 0;
    const double v = std::wcstod(text.c_str(), nullptr);
    // A value outside the range of a double is not taken as plain.
    if (errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

SymScalar CFModel::checkScalarParsing(const CEString& text) {
    // Comes first so that an oversized plain number gets a single error and never reaches the
    // engine.
    if (!checkUsableValueText(text)) return SymScalar(0);
    SymScalar value;
    if (m_nbi && m_nbi->ParseScalar(text, value)) {
        // An expression without variables comes to one number: one that no double holds, or
        // beyond the values the solver can meet, is said here rather than as a constraint
        // the figure cannot hold.
        OrderedSymScalarSet variables;
        value.VarList(&variables);
        if (variables.Count() == 0) {
            // The radian form serves only for the range test; the caller receives the value as
            // parsed.
            const SymScalar radians = m_nbi->InRadians(value);
            const double v = radians.RealValue().AsDouble();
            if (!radians.RealValue().IsFinite() || !IsUsable(v)) {
                AddError(new UnusableValueError(text));
                return SymScalar(0);
            }
        }
        return value;
    }
    // Text that may name a polygon yields 0 without an error, so a 0 from here does not prove that
    // a scalar was read.
    if (!MayNamePolygon(text)) AddError(new ParseError(0, text));
    return SymScalar(0);
}

// Tests only whether the text parses; the vector is discarded. Having no engine counts as a
// failure.
void CFModel::checkVectorParsing(const CEString& text) {
    SymVector value(SymScalar(0), SymScalar(0), false);
    if (m_nbi && m_nbi->ParseVector(text, value)) return;
    AddError(new ParseError(3, text));
}
