// Notifications to plain callbacks, the per-object property maps with their
// callback, and the small callbacks of the self-tests.

#include <cstdio>
#include <cwchar>
#include <string>

#include "algebra/SCVariableInformation.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"

namespace {

// Hands the engine's objects, variables and functions to plain callbacks, and keeps a colour text
// and a visibility text per object name. The object walks build a handler on the stack and let the
// engine call its Notify; variables and functions are read into an information record and looped
// over here. SetProperty fills the two maps, which NBIObjectPropertyCallback reads back as three
// numbers and a flag. Texts passed to a callback belong to strings local to the caller, so a
// callback that wants to keep one must copy it.
constexpr int kPlainFormat = 15;

double D(SCReal const& x) { return x.AsDouble(); }

bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

// Expects a character that IsHexDigit accepts. The tests rely on the code order digits, capitals,
// small letters: L'B' passes neither test and gives 66 - 65 + 10 = 11.
int HexValue(wchar_t c) {
    if (c <= L'9') return c - L'0';
    if (c >= L'a') return c - L'a' + 10;
    return c - L'A' + 10;
}

// Reads a hexadecimal number as strtol with base 16 would: leading blanks, a
// sign and a 0x prefix are accepted, reading stops at the first non-digit.
// False when no digit is read.
bool ReadHex(CEString const& text, long long& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // The prefix is skipped only when a digit follows it; "0x" alone is read as the number 0,
    // stopping at the x.
    if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
        IsHexDigit(text[i + 2]))
        i += 2;
    if (i >= text.size() || !IsHexDigit(text[i])) return false;
    long long v = 0;
    // At most six digits reach here; the bound only guards the arithmetic.
    for (; i < text.size() && IsHexDigit(text[i]) && v < (1LL << 40); ++i) v = v * 16 + HexValue(text[i]);
    value = negative ? -v : v;
    return true;
}

// A null text counts as the empty one.
CEString Text(wchar_t const* text) { return text ? CEString(text) : CEString(); }

} // namespace

// ---- the property map and its callback ----

CEString NBIObjectPropertyMap::GetProperty(CEString const& name) const {
    auto found = m_properties.find(name);
    return found == m_properties.end() ? CEString() : found->second;
}

bool NBIObjectPropertyMap::AddProperty(CEString const& name, CEString const& text) {
    auto found = m_properties.find(name);
    if (found != m_properties.end()) {
        found->second = text;
        return true;
    }
    --m_orphan_countdown;
    m_properties.emplace(name, text);
    return true;
}

bool NBIObjectPropertyMap::Drop(CEString const& name) { return m_properties.erase(name) > 0; }

// An entry is an orphan when the engine finds no object under its name. erase returns the iterator
// after the removed entry, so the loop steps forward itself only when it keeps one.
void NBIObjectPropertyMap::RemoveOrphans(GeometryEngine* engine) {
    if (!engine) return;
    for (auto it = m_properties.begin(); it != m_properties.end();) {
        if (engine->LookupObject(it->first)) ++it;
        else it = m_properties.erase(it);
    }
}

// Spares most calls the walk over the whole map. AddProperty lowers the same counter for a new
// name, so starting from 5, SetProperty leaves 3 for a new name and 4 for a known one. A call that
// finds it at zero or below resets it and walks the map.
void NBIObjectPropertyMap::PerhapsRemoveOrphans(GeometryEngine* engine) {
    if (m_orphan_countdown <= 0) {
        m_orphan_countdown = kOrphanCountdown;
        RemoveOrphans(engine);
    } else {
        --m_orphan_countdown;
    }
}

// Takes the last six characters as red, green and blue pairs, so a leading # is ignored: "#FF8000"
// gives "FF8000" and then 255, 128, 0. A name without a stored colour yields the empty text and
// fails the length test, as does any text under six characters; the three outputs are then left
// unchanged.
bool NBIObjectPropertyCallback::GetColor(CEString const& name, int& red, int& green, int& blue) {
    if (!m_colors) return false;
    CEString const text = m_colors->GetProperty(name);
    if (text.size() <= 5) return false;
    long long value = 0;
    if (!ReadHex(CEString(text.substr(text.size() - 6)), value)) return false;
    red = static_cast<int>((value >> 16) & 0xff);
    green = static_cast<int>((value >> 8) & 0xff);
    blue = static_cast<int>(value & 0xff);
    return true;
}

// Objects are visible by default: with no map, no entry or any text but exactly "false" the answer
// is true.
bool NBIObjectPropertyCallback::GetVisible(CEString const& name) {
    return !m_visibility || m_visibility->GetProperty(name) != CEString("false");
}

// Both colour keys write to the same map, so for one name the later text replaces the earlier.
// Other keys, and names the engine does not know, are ignored without a sign to the caller.
void GeometryEngineNameBasedInterface::SetProperty(CEString const& name, CEString const& key, CEString const& value) {
    if (!m_engine || !m_engine->LookupObject(name)) return;
    if (key == CEString("lineColor") || key == CEString("pointColor")) {
        m_color_map.AddProperty(name, value);
        m_color_map.PerhapsRemoveOrphans(m_engine);
    } else if (key == CEString("visible")) {
        m_visibility_map.AddProperty(name, value);
        m_visibility_map.PerhapsRemoveOrphans(m_engine);
    }
}

// ---- the notification handlers ----

void NBIObjectNotificationHandler::Notify(SCGObject object) {
    CEString const name = nbi::NameOf(object);
    if (!name.empty() && m_callback) m_callback(name.c_str());
}

// Points and lines are reported even without a name, other kinds only with one. Coordinates go out
// whatever the existence flag says, so the receiver must test it before using them.
void PointAndLineCoordinateHandler::Notify(SCGObject object) {
    if (!object) return;
    CEString const name = nbi::NameOf(object);
    bool const exists = object->exists();
    switch (object->type()) {
    case kTypePoint: {
        s_point const p = object->as_point();
        if (m_point) m_point(name.c_str(), D(p.x), D(p.y), exists);
        break;
    }
    case kTypeLine: {
        s_line const l = object->as_line();
        if (m_line) m_line(name.c_str(), D(l.normal.x), D(l.normal.y), D(l.c), exists);
        break;
    }
    default:
        if (!name.empty() && m_other) m_other(name.c_str(), exists);
        break;
    }
}

// Only central conics are reported. The six numbers hold the two lines of a line pair, normal then
// constant for each, and stay zero for other types, so the receiver must look at the type first.
void ConicTypeNotificationHandler::Notify(SCGObject object) {
    if (!object || object->type() != kTypeCentralConic || !m_conic) return;
    s_ellipse const& conic = As<gcentral_conic>(object.get())->ellipse();
    double v[6] = {0, 0, 0, 0, 0, 0};
    if (conic.type == line_pair_type) {
        v[0] = D(conic.line1.normal.x);
        v[1] = D(conic.line1.normal.y);
        v[2] = D(conic.line1.c);
        v[3] = D(conic.line2.normal.x);
        v[4] = D(conic.line2.normal.y);
        v[5] = D(conic.line2.c);
    }
    CEString const name = nbi::NameOf(object);
    m_conic(name.c_str(), static_cast<int>(conic.type), v[0], v[1], v[2], v[3], v[4], v[5]);
}

// ---- the walks ----

void GeometryEngineNameBasedInterface::NotifyPointsAndLines(NBIPointCallBack point, NBILineCallBack line,
                                                            NBIObjectExistenceCallBack other) {
    if (!m_engine) return;
    PointAndLineCoordinateHandler handler(point, line, other);
    m_engine->NotifyObjects(handler);
}

void GeometryEngineNameBasedInterface::NotifyConics(NBIConicCallBack conic) {
    if (!m_engine) return;
    ConicTypeNotificationHandler handler(conic);
    m_engine->NotifyObjects(handler);
}

bool GeometryEngineNameBasedInterface::GetConicTransform(CEString const& name, double matrix[6]) {
    SCGObject object;
    if (!nbi::Lookup(m_engine, name, object) || object->type() != kTypeCentralConic || !matrix) return false;
    s_ellipse const& conic = As<gcentral_conic>(object.get())->ellipse();
    // These two types are refused before the transform is asked for; matrix is written only on
    // success.
    if (conic.type == line_pair_type || conic.type == undefined_type) return false;
    transform const t = conic.get_transform();
    // Column by column, as a canvas or SVG transform matrix.
    matrix[0] = D(t.matrix[0][0]);
    matrix[1] = D(t.matrix[1][0]);
    matrix[2] = D(t.matrix[0][1]);
    matrix[3] = D(t.matrix[1][1]);
    matrix[4] = D(t.matrix[0][2]);
    matrix[5] = D(t.matrix[1][2]);
    return true;
}

void GeometryEngineNameBasedInterface::NotifyVariables(NBIVariableCallBack callback) {
    if (!m_engine || !callback) return;
    SCVariableInformation information;
    FreshVariableEngine(*m_engine).GetVariableInformation(information);
    for (int i = 0; i < information.Count(); ++i) {
        CEString const name = information.Variable(i).AsString(kPlainFormat);
        double const value = D(information.Value(i));
        SCReal low, high;
        double lo, hi;
        // A variable without a range of its own gets one from half to twice its value, with the
        // ends swapped for negative values so that the low end stays below the high one: 4 gives 2
        // to 8, -4 gives -8 to -2, and 0 gives 0 to 0.
        if (information.GetRange(i, low, high)) {
            lo = D(low);
            hi = D(high);
        } else if (value > 0) {
            lo = value / 2;
            hi = 2 * value;
        } else {
            lo = 2 * value;
            hi = value / 2;
        }
        callback(name.c_str(), value, lo, hi, information.Locked(i));
    }
}

void GeometryEngineNameBasedInterface::NotifyFunctions(NBIFunctionCallBack callback) {
    if (!m_engine || !callback) return;
    SCFunctionInformation information;
    FreshVariableEngine(*m_engine).GetFunctionInformation(information);
    for (int i = 0; i < information.Count(); ++i) {
        SymFunction& function = information.Function(i);
        CEString definition;
        switch (function.type()) {
        case sym_function_interpolate:
            definition = CEString("interpolate(") + function->ParameterString() + CEString("X)");
            break;
        case sym_function_body: {
            auto* body = As<SymFunctionBody>(function.Get());
            SymScalar s = body->Body();
            // The scalar is a handle taken from the stored function. It gets contents of its own
            // before the replacement, which could otherwise reach the function still in use.
            s.DeepOwnContents();
            SCReplaceVariablesExceptFunctional replace(body->Parameter());
            s.ApplyFunctional(replace);
            definition = s.AsString(kPlainFormat);
            break;
        }
        default:
            // A null function has an empty definition but is still reported under its name.
            if (function) definition = function->AsString();
            break;
        }
        CEString const name = information.Name(i).AsString();
        callback(name.c_str(), definition.c_str());
    }
}

// ---- the small callbacks ----

void NullObjectNotificationCallBack(wchar_t const*) {}

void TestObjectNotificationCallBack(wchar_t const* name) { CEString const text = Text(name); }

void TestObjectExistenceCallBack(wchar_t const* name, bool) { CEString const text = Text(name); }

void TestPointCallBack(wchar_t const* name, double, double, bool) { CEString const text = Text(name); }

void TestLineCallBack(wchar_t const* name, double, double, double, bool) { CEString const text = Text(name); }

void TestVariableCallBack(wchar_t const* name, double, double, double, bool) { CEString const text = Text(name); }

void TestFunctionValueCallBack(wchar_t const* name, wchar_t const* definition) {
    CEString const text = Text(name) + Text(definition);
}

void TestTransformCallBack(wchar_t const* name, wchar_t const* transform_text, bool) {
    CEString const text = Text(name) + Text(transform_text);
}

void TestFunctionCallBack(double x1, double y1, double x2, double y2, double, double) {
    char buffer[160];
    // Each %g takes at most 13 characters, as in -1.23457e+308, so the four numbers and the fixed
    // text fit the buffer. The last two arguments are not printed.
    std::snprintf(buffer, sizeof buffer, "( %g , %g )  -  ( %g , %g )", x1, y1, x2, y2);
    CEString const text(buffer);
}
