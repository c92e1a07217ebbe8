/*
 * Assembles the text of a page's controls and displayed values by asking the elements in turn for
 * their share of a section. The element base supplies defaults that mostly write nothing, so a
 * concrete control overrides just the sections it takes part in. The list methods walk the
 * elements in list order and append to one code fragment, carrying commas, control indexes and
 * state indexes from one element to the next. Ids are built in the element constructors and may be
 * changed by MakeElementStemsDistinct, which therefore has to run before any text containing those
 * ids is written.
 */
#include "app/UIElement.h"

#include <set>
#include <string>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/PageScript.h"
#include "codegen/CodeGenerator.h"

// ---- UIElement: the base writes nothing ----

UIElement::~UIElement() = default;
bool UIElement::NeedTimer() { return false; }
void UIElement::AddDeclaration(codefragment&) {}
void UIElement::AddInitialization(CEString const&, CEString const&, codefragment&) {}
void UIElement::AddOnUpdateInputs(CEString const&, codefragment&) {}
void UIElement::AddOnUpdateOutputs(CEString const&, codefragment&) {}
void UIElement::AddDoIncrementCode(CEString const&, codefragment&) {}
// False means that no parameter was written; the list uses the result to decide whether a later
// element follows another one.
bool UIElement::AddParametersToMathematicaModule(codefragment&, bool) { return false; }
void UIElement::AddToMathematicaModule(codefragment&, bool) {}
void UIElement::AddGeometryComputationToMathematicaModule(codefragment&) {}
void UIElement::AddToMathematicaGraphics(codefragment&) {}
void UIElement::AddJavaScriptDec(codefragment&) {}
bool UIElement::AddJavaScriptDragHandleDec(codefragment&) { return false; }
void UIElement::AddJavaScriptInput(codefragment&) {}
void UIElement::AddJavaScriptInput(codefragment&, int&) {}
void UIElement::AddJavaScriptUpdateTimers(codefragment&) {}
void UIElement::AddJavaScriptOutput(codefragment&) {}
void UIElement::AddJavaScriptOutput(codefragment&, int&) {}
void UIElement::AddJavaScriptInit(codefragment&) {}
void UIElement::AddJavaScriptOnChange(codefragment&, bool) {}
void UIElement::AddHTML(codefragment&) {}
void UIElement::AddToCodeGenerator(CodeGenerator&) {}
void UIElement::PreprocessMechanicalElement(UIElementList const&) {}
// The result of a pass is the number of state entries the element takes, not the next index. Zero
// leaves the indexes of the following elements unchanged.
int UIElement::AddMechanicsPass1(codefragment&, int, bool) { return 0; }
int UIElement::AddMechanicsPass2(codefragment&, int, bool) { return 0; }
int UIElement::AddMechanicsPass3(codefragment&, int, bool) { return 0; }
int UIElement::AddMechanicsPass4(codefragment&, int, bool) { return 0; }
void UIElement::GetMechanicalVars(SymScalarList&) {}
// The TypeScript forms fall back on the JavaScript ones through virtual calls, so an element that
// overrides just the JavaScript form writes the same text for both targets. Where the class form
// needs different text, the TypeScript function must be overridden as well.
bool UIElement::AddTypeScriptDragHandleDec(codefragment& fragment) { return AddJavaScriptDragHandleDec(fragment); }
void UIElement::AddTypeScriptInput(codefragment& fragment, int& counter) { AddJavaScriptInput(fragment, counter); }
void UIElement::AddTypeScriptOutput(codefragment& fragment, int& counter) { AddJavaScriptOutput(fragment, counter); }
void UIElement::AddTypeScriptInput(codefragment& fragment) { AddJavaScriptInput(fragment); }
void UIElement::AddTypeScriptOutput(codefragment& fragment) { AddJavaScriptOutput(fragment); }
void UIElement::AddTypeScriptDrawCode(codefragment& fragment) { AddJavaScriptDrawCode(fragment); }
void UIElement::AddTypeScriptDraw3DCode(codefragment&) {}
void UIElement::AddResetSimulation(codefragment&, bool) {}
void UIElement::AddClearDataSets(codefragment&) {}
void UIElement::AddJavaScriptDrawCode(codefragment&) {}
void UIElement::AddExtraOutputs(SymScalarList&) {}
void UIElement::AddLuaDec(codefragment&) {}
void UIElement::AddLuaInput(codefragment&, int&) {}
// This default is not empty: it counts one control entry although it writes nothing. An element
// without an entry of its own must override it and leave the counter alone, or the later outputs
// address the wrong entries.
void UIElement::AddLuaOutput(codefragment&, int& counter) { ++counter; }
void UIElement::AddLuaInit(codefragment&) {}
void UIElement::AddLuaOnChange(codefragment&, bool) {}
// Returning the flag unchanged tells the list that nothing was written, so the comma state carries
// on to the next control.
bool UIElement::AddLuaControl(codefragment&, bool flag) { return flag; }
gpoint const* UIElement::DragHandlePointBackPtr() const { return nullptr; }
void UIElement::CopyToModel(AppletModel*) {}
CEString UIElement::HtmlId() { return m_id; }
int UIElement::LinesOfUI() { return 1; }
void UIElement::setUseThis(bool) {}

// The mask keeps the digits within 0 to 31 and drops the fixed-point bit. The formats 5 and 37 (32
// + 5) both give "5".
CEString UIElement::DecimalDigitsString() const { return CEString(std::to_string(m_number_format & 31)); }

// Format 34 is 32 + 2, so it gives "toFixed(2)"; the default 5 gives "toPrecision(5)".
CEString UIElement::ToFixedString() const {
    return CEString((m_number_format & 0x20) ? "toFixed(" : "toPrecision(") + DecimalDigitsString() + CEString(")");
}

// Uses the same bit as ToFixedString, so that the two notations agree: 34 gives "%.2f" and 5 gives
// "%.5g".
CEString UIElement::PrintfFormatString() const {
    return CEString("%.") + DecimalDigitsString() + CEString((m_number_format & 0x20) ? "f" : "g");
}

// Infinite and undefined values have no digits to round, so they are written by PageScriptNumber
// and the number format is ignored.
CEString UIElement::FormatValue(SCReal const& value) const {
    if (!value.IsFinite()) return PageScriptNumber(value);
    return PageScriptFormatted(value.AsDouble(), m_number_format & 31, (m_number_format & 0x20) != 0);
}

// ---- scalar and vector elements ----

ScalarUIElement::ScalarUIElement(SymScalar const& scalar) : UIElement(ScalarElement), m_scalar(scalar) {
    m_label = m_scalar->AsString(15);
    // The call is qualified because a constructor cannot reach an override in a derived class. A
    // class that overrides VariableName still starts with an id made from the plain scalar.
    m_id = CEString("UI") + ScalarUIElement::VariableName();
}

ScalarUIElement::~ScalarUIElement() = default;

CEString ScalarUIElement::VariableName() { return PageScriptName(m_scalar); }

VectorUIElement::VectorUIElement(SymVector const& vector) : UIElement(VectorElement), m_vector(vector) {
    m_label = m_vector.x()->AsString(15) + CEString(", ") + m_vector.y()->AsString(15);
    // The id uses the expressions without the "this." mark, since it serves as a name. Components
    // a and b give "UIveca_b".
    m_id = CEString("UIvec") + XExpression(false) + CEString("_") + YExpression(false);
}

VectorUIElement::~VectorUIElement() = default;

namespace {

CEString ComponentText(SymScalar component, bool use_this) {
    if (use_this) {
        // A fully private copy: the mark must not reach variables that other
        // expressions share.
        component.DeepOwnContents();
        // The mark is applied to the whole expression tree, so variables nested inside a compound
        // component are marked too, not just a component that is itself a variable.
        SetUseThisFunctional mark(true);
        mark.ApplyRecursive(component);
    }
    return PageScriptName(component);
}

} // namespace

CEString VectorUIElement::XExpression(bool use_this) { return ComponentText(m_vector.x(), use_this); }
CEString VectorUIElement::YExpression(bool use_this) { return ComponentText(m_vector.y(), use_this); }

int InputScalarUIElement::LinesOfUI() { return 1; }
int OutputScalarUIElement::LinesOfUI() { return 1; }

// ---- distinct stems ----

namespace {

// The stems taken so far. Two stems meet when their names are equal, or when one is the other and
// a word that begins with an upper-case letter. Each question looks at the stem's own prefixes and
// at one range of the ordered set, so that a page of many controls costs n log n, not n².
class TakenStems {
public:
    void Add(CEString const& stem) { m_taken.insert(stem); }

    // Tests both directions, because either the new stem or the taken one may be the longer. With
    // "UIr" taken, "UIrButton" meets it and "UIrate" does not, as a lower-case letter follows the
    // common part.
    bool Meets(CEString const& stem) const {
        // A taken stem that is this one or its prefix, followed here by an upper-case letter.
        for (size_t length = 0; length <= stem.size(); ++length)
            if ((length == stem.size() || IsUpper(stem[length])) && m_taken.count(stem.substr(0, length))) return true;
        // A taken stem that begins with this one and goes on with an upper-case letter: the names
        // from stem + "A" up to (not including) stem + "[", the character after "Z".
        auto const from = m_taken.lower_bound(stem + L'A');
        // One lookup is enough: if the first name at or after the lower end is already past the
        // upper end, no taken name lies between. For "UIr", a taken "UIrButton" falls between
        // "UIrA" and "UIr[", while "UIrx" sorts after "UIr[".
        return from != m_taken.end() && *from < stem + L'[';
    }

private:
    // Covers A to Z alone, the same letters as the range search in Meets. The two must change
    // together, or the answer would depend on which stem was added first.
    static bool IsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }

    // Ordered by character code, not by a language's sorting rules; the range search in Meets
    // relies on this order.
    std::set<std::wstring, std::less<>> m_taken;
};

} // namespace

// Inputs are handled before outputs and share one set of taken stems with them, so on a clash the
// earlier element keeps its id and the later one is renamed.
void MakeElementStemsDistinct(UIElementList& inputs, UIElementList& outputs) {
    TakenStems taken;
    taken.Add(CEString("UIrndButton"));
    // A control's ids begin with its stem or with "UIIN" and its stem (the value field beside a
    // slider): both are its stems, so that the stem of a variable named like another's field
    // ("INUIr" beside "r") is made distinct too.
    auto stems = [](CEString const& id) { return std::vector<CEString>{id, CEString("UIIN") + id}; };
    auto meets = [&taken, &stems](CEString const& id) {
        // Both stems are tested, so an id is also refused when just its value field's name would
        // clash.
        for (CEString const& stem : stems(id))
            if (taken.Meets(stem)) return true;
        return false;
    };
    // Counted through both lists without a restart, and also for elements that keep their ids, so
    // no input and output can be given the same number.
    int place = 0;
    for (UIElementList* list : {&inputs, &outputs}) {
        UIElementListIterator it(*list);
        for (UIElement* e = it.Head(); e; e = it.Next()) {
            ++place;
            // A digit after "UI" begins no stem of a variable (no name begins with a digit), and
            // the place, ended by "_", is no prefix of another place; a renamed stem that still
            // meets one (a field's "UIIN" before it) takes a further number.
            if (e->m_id.compare(0, 2, L"UI") == 0) {
                // Taken once, before the loop, so that a further attempt builds on the original
                // name and does not pile up prefixes. An id that does not begin with "UI" is never
                // renamed, but its stems are still recorded below.
                CEString const rest = CEString(e->m_id.substr(2));
                // If the second element is "UIrButton" and "UIr" is taken, the first attempt gives
                // "UI2_rButton". Should that still meet a stem, the next one gives
                // "UI2_1_rButton", then "UI2_2_rButton", until a free one is found.
                for (int k = 0; meets(e->m_id); ++k)
                    e->m_id = CEString("UI") + CEString(std::to_string(place)) + CEString("_") +
                              (k > 0 ? CEString(std::to_string(k)) + CEString("_") : CEString()) + rest;
            }
            // Recorded after the renaming, so later elements are compared with the final id.
            // Adding the stems earlier would make the element meet itself.
            for (CEString const& stem : stems(e->m_id)) taken.Add(stem);
        }
    }
}

// ---- UIElementList ----

UIElementList::~UIElementList() { RemoveAll(); }

// Relies on Get taking the item off the list and giving null once the list is empty. The list owns
// its elements, so pointers to them kept elsewhere dangle after this call.
void UIElementList::RemoveAll() {
    while (void* item = Get()) delete static_cast<UIElement*>(item);
}

// Expands to a declaration and a loop header, and the statement after it is the loop body. Two
// uses in one scope would declare it_ twice, so a function that walks the list twice puts the
// first walk in braces. It also cannot be the unbraced body of an if.
#define LUMBRA_EACH_ELEMENT(e)        \
    UIElementListIterator it_(*this); \
    for (UIElement* e = it_.Head(); e; e = it_.Next())

bool UIElementList::NeedTimer() {
    LUMBRA_EACH_ELEMENT(e) if (e->NeedTimer()) return true;
    return false;
}

void UIElementList::AddDeclaration(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddDeclaration(f); }
void UIElementList::AddInitialization(CEString const& a, CEString const& b, codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddInitialization(a, b, f);
}
void UIElementList::AddOnUpdateInputs(CEString const& n, codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddOnUpdateInputs(n, f);
}
void UIElementList::AddOnUpdateOutputs(CEString const& n, codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddOnUpdateOutputs(n, f);
}
void UIElementList::AddDoIncrementCode(CEString const& n, codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddDoIncrementCode(n, f);
}
// "Last" goes to the last element that writes a row, so that a control
// writing nothing after it leaves no comma behind.
void UIElementList::AddToMathematicaModule(codefragment& f) {
    // Stays null when no element writes a row; the second walk then passes false to all of them.
    UIElement* last = nullptr;
    {
        // A trial run into a throwaway fragment finds which elements write anything.
        // AddToMathematicaModule is thus called twice per element and must not change the
        // element's state or count calls.
        LUMBRA_EACH_ELEMENT(e) {
            codefragment probe;
            e->AddToMathematicaModule(probe, true);
            if (!probe.text.empty()) last = e;
        }
    }
    LUMBRA_EACH_ELEMENT(e) e->AddToMathematicaModule(f, e == last);
}
void UIElementList::AddGeometryComputationToMathematicaModule(codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddGeometryComputationToMathematicaModule(f);
}
bool UIElementList::AddParametersToMathematicaModule(codefragment& f) {
    bool any = false;
    // The call stands to the left of the "or" on purpose: the other way round, the elements after
    // the first one that wrote would be skipped. The flag passed in tells an element whether
    // parameters already precede it, so that it can place its separator.
    LUMBRA_EACH_ELEMENT(e) any = e->AddParametersToMathematicaModule(f, any) || any;
    return any;
}
void UIElementList::AddToMathematicaGraphics(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddToMathematicaGraphics(f); }

// Elements without a handle return null and are left out, so positions in this vector count
// handles, not list elements.
void UIElementList::AddDragHandle(std::vector<gpoint const*>& points) {
    LUMBRA_EACH_ELEMENT(e) if (gpoint const* p = e->DragHandlePointBackPtr()) points.push_back(p);
}

namespace {

// Each declaration on its own lines, every one after the first led by ", ".
template <class Declare>
void JoinDeclarations(UIElementList const& list, codefragment& fragment, Declare declare) {
    bool first = true;
    UIElementListIterator it(list);
    for (UIElement* e = it.Head(); e; e = it.Next()) {
        codefragment one;
        if (!declare(e, one)) continue;
        if (!first) fragment.text += CEString(", ");
        fragment.text += one.text;
        first = false;
    }
}

} // namespace

void UIElementList::AddJSDragHandleDec(codefragment& f) {
    JoinDeclarations(*this, f, [](UIElement* e, codefragment& one) { return e->AddJavaScriptDragHandleDec(one); });
}
// Runs the handle declaration only for its yes-or-no result and discards the text. Using the same
// test as AddJSDragHandleDec keeps the two sequences in step. A free point at x, y followed by a
// handle that moves a parameter gives "[x, y], null".
CEString UIElementList::JSFreeHandlePlaces() const {
    CEString places;
    UIElementListIterator it(*this);
    for (UIElement* e = it.Head(); e; e = it.Next()) {
        codefragment one;
        if (!e->AddJavaScriptDragHandleDec(one)) continue;
        auto* free = dynamic_cast<DragHandleInputUIElement*>(e);
        places +=
            (places.empty() ? CEString() : CEString(", ")) +
            (free ? CEString("[") + free->XExpression(false) + CEString(", ") + free->YExpression(false) + CEString("]")
                  : CEString("null"));
    }
    return places;
}
void UIElementList::AddTSDragHandleDec(codefragment& f) {
    JoinDeclarations(*this, f, [](UIElement* e, codefragment& one) { return e->AddTypeScriptDragHandleDec(one); });
}
// Selects by m_element_type, where the JavaScript form goes by the declaration's result.
// AddLuaNumericIODeclaration takes exactly the other elements, so one AddLuaDec serves both
// sections and no element appears in both.
void UIElementList::AddLuaDragHandleDec(codefragment& f) {
    bool first = true;
    LUMBRA_EACH_ELEMENT(e) {
        if (e->m_element_type != UIElement::DragHandleElement) continue;
        if (!first) f.Add(CEString(", "));
        first = false;
        e->AddLuaDec(f);
    }
}

void UIElementList::AddJSNumericIODeclaration(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptDec(f); }
void UIElementList::AddJavaScriptUpdateTimers(codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptUpdateTimers(f);
}

void UIElementList::AddJavaScriptUpdateInputs(codefragment& f) {
    // Defined velocities derive from the other inputs, so they are read last.
    { LUMBRA_EACH_ELEMENT(e) if (!dynamic_cast<MechanicsDefinedVelocityScalarUIElement*>(e)) e->AddJavaScriptInput(f); }
    LUMBRA_EACH_ELEMENT(e) if (dynamic_cast<MechanicsDefinedVelocityScalarUIElement*>(e)) e->AddJavaScriptInput(f);
}

// Calls just the overload with a counter, so inputs read by the plain overload are not read again
// during a drag. The counter is shared by reference, and an element that uses up an index must
// advance it for the next one.
void UIElementList::AddJavaScriptUpdateInputsOnMove(codefragment& f) {
    int counter = 0;
    LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptInput(f, counter);
}

void UIElementList::AddJavaScriptUpdateOutputs(codefragment& f) {
    int counter = 0;
    // Both overloads are called because an element may write its output through either. Their base
    // versions are empty, so overriding one does not write the output twice.
    LUMBRA_EACH_ELEMENT(e) {
        e->AddJavaScriptOutput(f, counter);
        e->AddJavaScriptOutput(f);
    }
}

// Goes through the TypeScript functions, which fall back on the JavaScript ones, so an element
// without a form of its own is still read. The order matters as it does in
// AddJavaScriptUpdateInputs.
void UIElementList::AddTypeScriptUpdateInputs(codefragment& f) {
    // Defined velocities derive from the other inputs, so they are read last.
    { LUMBRA_EACH_ELEMENT(e) if (!dynamic_cast<MechanicsDefinedVelocityScalarUIElement*>(e)) e->AddTypeScriptInput(f); }
    LUMBRA_EACH_ELEMENT(e) if (dynamic_cast<MechanicsDefinedVelocityScalarUIElement*>(e)) e->AddTypeScriptInput(f);
}
void UIElementList::AddTypeScriptUpdateInputsOnMove(codefragment& f) {
    int counter = 0;
    LUMBRA_EACH_ELEMENT(e) e->AddTypeScriptInput(f, counter);
}
void UIElementList::AddTypeScriptUpdateOutputs(codefragment& f) {
    int counter = 0;
    LUMBRA_EACH_ELEMENT(e) {
        e->AddTypeScriptOutput(f, counter);
        e->AddTypeScriptOutput(f);
    }
}
void UIElementList::AddTypeScriptDrawCode(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddTypeScriptDrawCode(f); }
void UIElementList::AddTypeScriptDraw3DCode(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddTypeScriptDraw3DCode(f); }
void UIElementList::AddJavaScriptInit(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptInit(f); }
void UIElementList::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptOnChange(f, full_update);
}
void UIElementList::AddHTML(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddHTML(f); }
void UIElementList::AddToCodeGenerator(CodeGenerator& g) { LUMBRA_EACH_ELEMENT(e) e->AddToCodeGenerator(g); }
void UIElementList::PreprocessMechanicalElements(UIElementList const& others) {
    LUMBRA_EACH_ELEMENT(e) e->PreprocessMechanicalElement(others);
}

// Turns the elements' entry counts into running indexes. Starting at 0 with elements that take 2,
// 0 and 2 entries, they receive the indexes 0, 2 and 2, and the list returns 4, the start for
// whatever follows. An element must return the same count in the different passes, or its index
// and those after it shift between them.
#define LUMBRA_MECHANICS_PASS(Pass)                                  \
    int UIElementList::Pass(codefragment& f, int index, bool flag) { \
        LUMBRA_EACH_ELEMENT(e) index += e->Pass(f, index, flag);     \
        return index;                                                \
    }
LUMBRA_MECHANICS_PASS(AddMechanicsPass1)
LUMBRA_MECHANICS_PASS(AddMechanicsPass2)
LUMBRA_MECHANICS_PASS(AddMechanicsPass3)
LUMBRA_MECHANICS_PASS(AddMechanicsPass4)
#undef LUMBRA_MECHANICS_PASS

void UIElementList::AddResetSimulation(codefragment& f, bool flag) {
    LUMBRA_EACH_ELEMENT(e) e->AddResetSimulation(f, flag);
}
void UIElementList::AddClearDataSets(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddClearDataSets(f); }
void UIElementList::AddJavaScriptDrawCode(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddJavaScriptDrawCode(f); }
void UIElementList::AddLuaNumericIODeclaration(codefragment& f) {
    LUMBRA_EACH_ELEMENT(e) if (e->m_element_type != UIElement::DragHandleElement) e->AddLuaDec(f);
}
// The one random button, when there is one, is entry 1 of the control table.
int UIElementList::AddLuaUpdateInputs(codefragment& f) {
    int counter = HaveRandom() ? 1 : 0;
    LUMBRA_EACH_ELEMENT(e) e->AddLuaInput(f, counter);
    return counter;
}
// Continues from the index it is given, which is how outputs can be numbered after the inputs.
// From 3, two outputs that keep the base AddLuaOutput bring the result to 5.
int UIElementList::AddLuaUpdateOutputs(codefragment& f, int counter) {
    LUMBRA_EACH_ELEMENT(e) e->AddLuaOutput(f, counter);
    return counter;
}
void UIElementList::AddLuaInit(codefragment& f) { LUMBRA_EACH_ELEMENT(e) e->AddLuaInit(f); }
void UIElementList::AddLuaOnChange(codefragment& f, bool flag) { LUMBRA_EACH_ELEMENT(e) e->AddLuaOnChange(f, flag); }
// The flag is both input and result: each element receives the state left by the one before and
// replaces it. Because it is a reference, the caller can carry the comma state over to another
// list.
void UIElementList::AddLuaControls(codefragment& f, bool& flag) {
    LUMBRA_EACH_ELEMENT(e) flag = e->AddLuaControl(f, flag);
}
void UIElementList::CopyToModel(AppletModel* model) { LUMBRA_EACH_ELEMENT(e) e->CopyToModel(model); }

// One random input is enough for a true result and further ones change nothing, which matches the
// single button shared by them all.
bool UIElementList::HaveRandom() const {
    LUMBRA_EACH_ELEMENT(e) if (dynamic_cast<RandomInputScalarUIElement*>(e)) return true;
    return false;
}

// The sum of what the elements report, so an empty list gives 0. An element that does not override
// LinesOfUI counts as one line, even if it shows nothing.
int UIElementList::LinesOfUI() const {
    int lines = 0;
    LUMBRA_EACH_ELEMENT(e) lines += e->LinesOfUI();
    return lines;
}

void UIElementList::GetMechanicalVars(SymScalarList& list) { LUMBRA_EACH_ELEMENT(e) e->GetMechanicalVars(list); }

#undef LUMBRA_EACH_ELEMENT
