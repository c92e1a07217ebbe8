/*
 * Supplies the default behaviour of a figure's objects and the list that holds them, for output in
 * Java, JavaScript, TypeScript, Lua and Mathematica. A caller asks the list for a section, and the
 * list calls the matching method of its objects in list order, each appending to one shared code
 * fragment. An object overrides the sections it has code for; the defaults write nothing or fall
 * back on a related section. The list owns its objects and names them on entry.
 */
#include "app/AppletGeometryObject.h"

#include <unordered_set>

#include "app/PageScript.h"
#include "codegen/CodeGenerator.h"
#include "geometry/coregeom.h"

namespace {

// Lower-case hexadecimal, at least two digits (as "%.02x").
CEString Hex(int32_t value) {
    static wchar_t const kDigits[] = L"0123456789abcdef";
    // Unsigned, because shifting a negative value right would never reach 0. Nothing is clamped:
    // 256 gives 100 and -1 gives ffffffff, so colour components must lie in 0 to 255 to keep two
    // digits.
    auto v = static_cast<uint32_t>(value);
    CEString out;
    // Digits come out lowest first and are put in front. The body runs once even for 0, which with
    // the padding below gives 00; 10 gives 0a.
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    if (out.size() < 2) out.insert(out.begin(), L'0');
    return out;
}

CEString Dec(long value) { return CEString(std::to_string(value)); }

void LowerLevel(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
}

} // namespace

// ---- AppletGeometryObject ----

AppletGeometryObject::~AppletGeometryObject() = default;

void AppletGeometryObject::AddSetColorCode(CEString const& graphics, codefragment& fragment) {
    fragment.Add(graphics + CEString(".setColor(new Color(") + Dec(RedColorValue()) + CEString(",") +
                 Dec(GreenColorValue()) + CEString(",") + Dec(BlueColorValue()) + CEString("));"));
}

// The components are written as fractions of 255, as RGBColor takes values from 0 to 1. The
// closing comma makes this a list element that another must follow.
void AppletGeometryObject::AddMathematicaSetColorCode(codefragment& fragment) {
    fragment.Add(CEString("RGBColor[") + Dec(RedColorValue()) + CEString("/255,") + Dec(GreenColorValue()) +
                 CEString("/255,") + Dec(BlueColorValue()) + CEString("/255],"));
}

// Empty defaults: a derived class overrides just the sections its object takes part in, and the
// list can call them without asking its kind.
void AppletGeometryObject::AddJavaBoundsCode(CEString const&, codefragment&) {}
void AppletGeometryObject::AddJavaDrawCode(CEString const&, codefragment&) {}
void AppletGeometryObject::AddJavaDeclarationCode(codefragment&) {}
void AppletGeometryObject::AddComputeGeometryCode(codefragment&) {}
void AppletGeometryObject::AddDoIncrementCode(CEString const&, codefragment&) {}
void AppletGeometryObject::GetGeometryOutputs(SymScalarList&) {}
void AppletGeometryObject::AddJavaScriptDeclarationCode(codefragment&, CCodeGenerator*) {}
void AppletGeometryObject::AddJavaScriptComputeCode(codefragment&) {}
void AppletGeometryObject::AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptDrawCode(fragment, context);
}
void AppletGeometryObject::AddJavaScriptBoundsCode(codefragment&) {}
void AppletGeometryObject::AddJavaScriptiLineBoundsCode(codefragment&) {}
void AppletGeometryObject::PerhapsMakeInert(SymScalarList&) {}
// TypeScript drawing falls back on the JavaScript text, so a class needs its own version only
// where the two differ.
void AppletGeometryObject::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptDrawCode(fragment, context);
}
void AppletGeometryObject::AddTypeScriptDraw3DCode(codefragment&) {}
void AppletGeometryObject::AddLuaDeclarationCode(codefragment&, CCodeGenerator*) {}
void AppletGeometryObject::AddLuaComputeCode(codefragment&) {}
void AppletGeometryObject::AddLuaDrawTraceCode(codefragment& fragment, CEString const& context) {
    AddLuaDrawCode(fragment, context);
}
void AppletGeometryObject::AddLuaBoundsCode(codefragment&) {}
void AppletGeometryObject::AddLuaiLineBoundsCode(codefragment&) {}
void AppletGeometryObject::AddMathematicaDrawCode(codefragment&, bool) {}
void AppletGeometryObject::AddToMathematicaShow(codefragment&) {}
void AppletGeometryObject::AddMathematicaFunctions(codefragment&) {}
void AppletGeometryObject::AddMathematicaLocalDeclarations(codefragment&) {}
int32_t AppletGeometryObject::RedColorValue() const { return m_red; }
int32_t AppletGeometryObject::GreenColorValue() const { return m_green; }
int32_t AppletGeometryObject::BlueColorValue() const { return m_blue; }
// Fill style 106 alone means unfilled; every other value counts as filled.
bool AppletGeometryObject::IsFilled() const { return m_fill_style != 106; }
int32_t AppletGeometryObject::RedFillValue() const { return m_fill_red; }
int32_t AppletGeometryObject::GreenFillValue() const { return m_fill_green; }
int32_t AppletGeometryObject::BlueFillValue() const { return m_fill_blue; }
bool AppletGeometryObject::HasVisibility() { return false; }

// Opens a block that AddJavaScriptVisibilityTestEndCode closes. Both ask HasVisibility for
// themselves, so its answer must not change between the two calls, or the braces and the level
// would no longer match.
void AppletGeometryObject::AddJavaScriptVisibilityTestStartCode(codefragment& fragment) {
    if (!HasVisibility()) return;
    fragment.Add(CEString("if (") + m_name + CEString("Vis>0) "));
    fragment.Add(CEString("{"));
    ++fragment.level;
}

void AppletGeometryObject::AddJavaScriptVisibilityTestEndCode(codefragment& fragment) {
    if (!HasVisibility()) return;
    LowerLevel(fragment);
    fragment.Add(CEString("}"));
}

void AppletGeometryObject::AddTypeScriptVisibilityTestStartCode(codefragment& fragment) {
    if (!HasVisibility()) return;
    fragment.Add(CEString("if (this.") + m_name + CEString("Vis>0) "));
    fragment.Add(CEString("{"));
    ++fragment.level;
}

void AppletGeometryObject::AddTypeScriptVisibilityTestEndCode(codefragment& fragment) {
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletGeometryObject::AddLuaVisibilityTestStartCode(codefragment& fragment) {
    if (!HasVisibility()) return;
    fragment.Add(CEString("if (") + m_name + CEString("Vis>0) then"));
    ++fragment.level;
}

void AppletGeometryObject::AddLuaVisibilityTestEndCode(codefragment& fragment) {
    if (!HasVisibility()) return;
    LowerLevel(fragment);
    fragment.Add(CEString("end"));
}

void AppletGeometryObject::AddJavaScriptABCDeclarations(codefragment&, s_line, bool) {}
void AppletGeometryObject::AfterGeometryObjectsAdded(GeometryAppletModel*) {}
void AppletGeometryObject::CopyToModel(GeometryAppletModel*) {}

CEString AppletGeometryObject::MakeJavaScriptColor(int32_t red, int32_t green, int32_t blue) {
    return CEString("#") + Hex(red) + Hex(green) + Hex(blue);
}

CEString AppletGeometryObject::MakeTypeScriptColor(int32_t red, int32_t green, int32_t blue) {
    return CEString("0x") + Hex(red) + Hex(green) + Hex(blue);
}

// Transparency is a percentage and the reverse of alpha: 30 gives (100 - 30) / 100 = 0.7, and 0
// gives an opaque 1. The result holds just the four values, without a surrounding rgba call.
CEString AppletGeometryObject::MakeJavaScriptRGBA(int32_t red, int32_t green, int32_t blue, int32_t transparency) {
    double alpha = (100.0 - transparency) / 100.0;
    return Dec(red) + CEString(", ") + Dec(green) + CEString(", ") + Dec(blue) + CEString(", ") +
           PageScriptFormatted(alpha, 2, true);
}

CEString AppletGeometryObject::MakeLuaColor(int32_t red, int32_t green, int32_t blue) {
    return CEString("{") + Dec(red) + CEString(", ") + Dec(green) + CEString(", ") + Dec(blue) + CEString("}");
}

// The quotes belong to the result, which is a Lua string literal. Style 101 is dotted, 102 to 105
// share dashed, and any other value falls to smooth.
CEString AppletGeometryObject::GetLuaStyle() const {
    if (m_line_style == 101) return CEString("\"dotted\"");
    if (m_line_style >= 102 && m_line_style <= 105) return CEString("\"dashed\"");
    return CEString("\"smooth\"");
}

AppletAttachedItem::~AppletAttachedItem() = default;

// ---- point traces ----

void AppletGeometryPointTrace::AddJavaScriptDrawCode(codefragment&, CEString const&) {}
void AppletGeometryPointTrace::AddLuaDrawCode(codefragment&, CEString const&) {}

// Writes one entry of the page's trace array. Position and visibility are passed as functions and
// not as values, so the page can read the current ones at each call. Without a point both
// coordinates are the constant 0; without a visibility variable the test is the constant 1.
void AppletGeometryPointTrace::AddInteractiveTrace(codefragment& fragment, int index) {
    CEString x = m_point ? m_point->XString(false) : CEString("0");
    CEString y = m_point ? m_point->YString(false) : CEString("0");
    CEString visible = HasVisibility() ? m_name + CEString("Vis") : CEString("1");
    fragment.Add(CEString("interactiveTraces[") + Dec(index) +
                 CEString("] = new interactiveTrace(InteractiveTraceArrayMax,function() { return ") + x +
                 CEString(";}, function() {return ") + y + CEString("},\"") +
                 MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue()) + CEString("\" , ") +
                 Dec(m_line_thickness) + CEString(", function() {return ") + visible + CEString(";}") + CEString(");"));
}

// ---- AppletGeometryObjectList ----

AppletGeometryObjectList::~AppletGeometryObjectList() { clear(); }

// The number is the count before the object goes in, so the first gets 0. Numbers follow the order
// of adding, not the place in the list: an object inserted into a list of two gets 2.
void AppletGeometryObjectList::Name(AppletGeometryObject* object) const {
    object->m_name = m_name_prefix + Dec(Count());
}

// Takes ownership: clear deletes the object, so it must come from new and have no other owner.
// Null is ignored.
void AppletGeometryObjectList::add(AppletGeometryObject* object) {
    if (!object) return;
    Name(object);
    Append(object);
}

void AppletGeometryObjectList::insert(AppletGeometryObject* object) {
    if (!object) return;
    Name(object);
    Insert(object);
}

// Get takes items off the list until it returns null. The cast from void pointer relies on add and
// insert having stored AppletGeometryObject pointers.
void AppletGeometryObjectList::clear() {
    while (void* item = Get()) delete static_cast<AppletGeometryObject*>(item);
}

// Each call puts the prefix on again, so a second one would give names that start with this.this.
void AppletGeometryObjectList::AddThisToNames() {
    AppletGeometryObjectListIterator it(*this);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) o->m_name = CEString("this.") + o->m_name;
}

// The first match in list order wins, and null is the answer for none. A null argument finds the
// first object that has no back pointer.
AppletGeometryObject* AppletGeometryObjectList::GetObjectWithBackPointer(void const* back_pointer) const {
    AppletGeometryObjectListIterator it(*this);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next())
        if (o->m_back_pointer == back_pointer) return o;
    return nullptr;
}

// Points with no object in the list, or one of another type, are passed over: dynamic_cast of null
// gives null, so one test covers both.
void AppletGeometryObjectList::MarkDragHandles(std::vector<gpoint const*> const& points) {
    for (gpoint const* point : points) {
        if (auto* applet_point = dynamic_cast<AppletGeometryPoint*>(GetObjectWithBackPointer(point)))
            applet_point->m_drag_handle = true;
    }
}

bool AppletGeometryObjectList::HavePointTrace() const { return NPointTraces() > 0; }

int AppletGeometryObjectList::NPointTraces() const {
    int n = 0;
    AppletGeometryObjectListIterator it(*this);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next())
        if (dynamic_cast<AppletGeometryPointTrace*>(o)) ++n;
    return n;
}

void AppletGeometryObjectList::AddInteractiveTraces(codefragment& fragment) {
    // Counts traces and not objects: a point, a trace, a line and a trace give the indices 0 and
    // 1, leaving no gap in the array.
    int index = 0;
    AppletGeometryObjectListIterator it(*this);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next())
        if (auto* trace = dynamic_cast<AppletGeometryPointTrace*>(o)) trace->AddInteractiveTrace(fragment, index++);
}

// The forwarding operations: one call per object, in list order, with the
// comment line before it where the section has one.
#define LUMBRA_FORWARD(call)                    \
    AppletGeometryObjectListIterator it(*this); \
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) o->call

// The macro expands to an iterator and a loop, so it can be used once in a block. These forwards
// reach inert objects too, which the commented sections further down may skip.
void AppletGeometryObjectList::AddJavaBoundsCode(CEString const& graphics, codefragment& fragment) {
    LUMBRA_FORWARD(AddJavaBoundsCode(graphics, fragment));
}
void AppletGeometryObjectList::AddJavaDrawCode(CEString const& graphics, codefragment& fragment) {
    LUMBRA_FORWARD(AddJavaDrawCode(graphics, fragment));
}
void AppletGeometryObjectList::AddJavaDeclarationCode(codefragment& fragment) {
    LUMBRA_FORWARD(AddJavaDeclarationCode(fragment));
}
void AppletGeometryObjectList::AddComputeGeometryCode(codefragment& fragment) {
    LUMBRA_FORWARD(AddComputeGeometryCode(fragment));
}
void AppletGeometryObjectList::AddDoIncrementCode(CEString const& name, codefragment& fragment) {
    LUMBRA_FORWARD(AddDoIncrementCode(name, fragment));
}
void AppletGeometryObjectList::GetGeometryOutputs(SymScalarList& outputs) {
    LUMBRA_FORWARD(GetGeometryOutputs(outputs));
}
void AppletGeometryObjectList::PerhapsMakeInert(SymScalarList& computed) { LUMBRA_FORWARD(PerhapsMakeInert(computed)); }
void AppletGeometryObjectList::AddToMathematicaShow(codefragment& fragment) {
    LUMBRA_FORWARD(AddToMathematicaShow(fragment));
}
void AppletGeometryObjectList::AddMathematicaFunctions(codefragment& fragment) {
    LUMBRA_FORWARD(AddMathematicaFunctions(fragment));
}
void AppletGeometryObjectList::AddMathematicaLocalDeclarations(codefragment& fragment) {
    LUMBRA_FORWARD(AddMathematicaLocalDeclarations(fragment));
}
void AppletGeometryObjectList::AfterGeometryObjectsAdded(GeometryAppletModel* model) {
    LUMBRA_FORWARD(AfterGeometryObjectsAdded(model));
}
void AppletGeometryObjectList::CopyToModel(GeometryAppletModel* model) { LUMBRA_FORWARD(CopyToModel(model)); }

#undef LUMBRA_FORWARD

namespace {

// Each object's comment line, then its section; inert objects are skipped
// when skip_inert is set.
template <class Section>
void ForEachWithComment(AppletGeometryObjectList const& list, codefragment& fragment, char const* comment,
                        bool skip_inert, Section section) {
    // The comment line is written even if the object's section turns out empty; an inert object
    // that is skipped loses both.
    CEString words(comment);
    AppletGeometryObjectListIterator it(list);
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) {
        if (skip_inert && o->m_inert) continue;
        fragment.Add(words + o->m_name);
        section(o);
    }
}

} // namespace

// Inert objects are declared as well, though their compute and bounds sections are left out.
void AppletGeometryObjectList::AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    ForEachWithComment(*this, fragment, "// Declare ", false,
                       [&](AppletGeometryObject* o) { o->AddJavaScriptDeclarationCode(fragment, generator); });
}

void AppletGeometryObjectList::AddJavaScriptComputeCode(codefragment& fragment) {
    ForEachWithComment(*this, fragment, "// Compute ", true,
                       [&](AppletGeometryObject* o) { o->AddJavaScriptComputeCode(fragment); });
}

// A null drawn means that no object is filtered out. An object that isn't drawn still gets its
// comment line, but no bounds code.
void AppletGeometryObjectList::AddJavaScriptBoundsCode(codefragment& fragment, SCList const* drawn) {
    // The drawn objects as a set, asked once an object: a search of the list for each object
    // made the bounds quadratic in the figure. Identity only, never iterated.
    std::unordered_set<void const*> in_drawing;
    SCListIterator it(drawn);
    // Addresses are compared as void pointers, so drawn must hold the same AppletGeometryObject
    // pointers as this list, not pointers to the engine's objects.
    for (void* item = it.Head(); item; item = it.Next()) in_drawing.insert(item);
    auto is_drawn = [&](AppletGeometryObject* o) { return !drawn || in_drawing.count(o) > 0; };
    ForEachWithComment(*this, fragment, "// Bounds ", true, [&](AppletGeometryObject* o) {
        if (is_drawn(o)) o->AddJavaScriptBoundsCode(fragment);
    });
    // A second pass, so that this code stands after the ordinary bounds of the whole list.
    ForEachWithComment(*this, fragment, "// ILine Bounds ", true, [&](AppletGeometryObject* o) {
        if (is_drawn(o)) o->AddJavaScriptiLineBoundsCode(fragment);
    });
}

void AppletGeometryObjectList::AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    ForEachWithComment(*this, fragment, "-- Declare ", false,
                       [&](AppletGeometryObject* o) { o->AddLuaDeclarationCode(fragment, generator); });
}

void AppletGeometryObjectList::AddLuaComputeCode(codefragment& fragment) {
    ForEachWithComment(*this, fragment, "-- Compute ", true,
                       [&](AppletGeometryObject* o) { o->AddLuaComputeCode(fragment); });
}

void AppletGeometryObjectList::AddLuaBoundsCode(codefragment& fragment) {
    ForEachWithComment(*this, fragment, "-- Bounds ", true,
                       [&](AppletGeometryObject* o) { o->AddLuaBoundsCode(fragment); });
    ForEachWithComment(*this, fragment, "-- ILine Bounds ", true,
                       [&](AppletGeometryObject* o) { o->AddLuaiLineBoundsCode(fragment); });
}

void AppletGeometryObjectList::AddMathematicaDrawCode(codefragment& fragment) {
    AppletGeometryObjectListIterator it(*this);
    // Counts down to tell the last object: with three objects the flag is false, false, true. It
    // goes by place in the list, whether or not the last object writes something.
    int remaining = Count();
    for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) o->AddMathematicaDrawCode(fragment, --remaining == 0);
}
