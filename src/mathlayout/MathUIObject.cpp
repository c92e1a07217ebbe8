/*
 * Provides the default behaviour of layout objects, the counted handles that share them, and lists
 * owning such handles. The count lives in the object, so a handle can be made from a plain pointer
 * at any time, and the last handle deletes the object. Joining goes from a handle's + to
 * MergeObject, which by default starts a row. A separate group of static helpers repairs
 * parentheses in text, ending in CleanupCoordinates, which runs the others in a fixed order.
 */
#include "mathlayout/MathUIObject.h"

#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <algorithm>
#include <cwctype>

MathDisplaySystem* MUIObject::m_display_system = nullptr;

namespace {

// Default metrics, measuring and drawing nothing: what a layout pass sees
// when no display system is installed.
class NullDisplaySystem final : public MathDisplaySystem {
public:
    // Both output references keep the values the caller gave them.
    void IntegrationSize(int, int&, int&) override {}
    void DrawRightCurlyBracket(int, int, int, int, int) override {}
    void DisplayCursor(int, int, int) override {}
    void DisplaySelection(int, int, int, int) override {}
    void UndisplayCursor(int, int, int) override {}
    void UndisplaySelection(int, int, int, int) override {}
};

} // namespace

MathDisplaySystem& MUIObject::DisplaySystem() {
    static NullDisplaySystem fallback;
    // The pointer is looked up at each call, so a system installed later takes effect at once.
    return m_display_system != nullptr ? *m_display_system : fallback;
}

MUIObject::~MUIObject() = default;

int MUIObject::Type() const { return 0; }

void MUIObject::ComputeLocation(int) {}

void MUIObject::ComputeDisplayedLocation(int, int, int) {}

// With the parent at x = 10 and an own offset of 3, the displayed x is 13. The sums are stored as
// well as returned.
void MUIObject::PlaceDisplayed(int parentX, int parentY, int& ax, int& ay) {
    ax = parentX + location.x;
    ay = parentY + location.y;
    location.displayedX = ax;
    location.displayedY = ay;
}

SCMUIObject MUIObject::AppendString(MUIString* text) { return AppendObject(text); }

SCMUIObject MUIObject::PrependString(MUIString* text) { return PrependObject(text); }

SCMUIObject MUIObject::AppendObject(MUIObject* other) {
    // An object of type 8 takes this one in at its front instead of being wrapped together with it
    // in a new row.
    if (other->Type() == 8) {
        return other->PrependObject(this);
    }
    auto* row = new MUILinearObject();
    row->Append(SCMUIObject(this));
    row->Append(SCMUIObject(other));
    return SCMUIObject(row);
}

SCMUIObject MUIObject::PrependObject(MUIObject* other) {
    if (other->Type() == 8) {
        return other->AppendObject(this);
    }
    auto* row = new MUILinearObject();
    row->Append(SCMUIObject(other));
    row->Append(SCMUIObject(this));
    return SCMUIObject(row);
}

// Wraps this object in a handle, as the joins do. The object must live on the heap and already be
// held by a handle, otherwise the release of a temporary handle would delete it.
SCMUIObject MUIObject::Parenthesize() { return SCMUIObject(new MUIParentheses(SCMUIObject(this))); }

void MUIObject::ApplyFunctionalToChildren(MUIFunctional&) {}

int MUIObject::Length() { return 1; }

SCMUIObject MUIObject::MergeObject(SCMUIObject const& other) {
    if (other.IsNull() || other->IsEmpty()) {
        return SCMUIObject(this);
    }
    auto* row = new MUILinearObject();
    // Holds the new row during the merge. Without it, a temporary handle made on the row inside
    // MergeObject could be the last one and delete it.
    SCMUIObject rowHandle(row);
    row->Append(SCMUIObject(this));
    return row->MergeObject(other);
}

// The object counts as one indivisible position: Left gives all of it from n = 1 on, and Mid gives
// all of it up to n = 0. Cutting at one n thus never loses or doubles it.
SCMUIObject MUIObject::Left(int n) {
    if (n <= 0) {
        // A default handle holds an empty text and is not null, so the result can be used without
        // a null check.
        return SCMUIObject();
    }
    return SCMUIObject(this);
}

SCMUIObject MUIObject::Mid(int n) {
    if (n <= 0) {
        return SCMUIObject(this);
    }
    return SCMUIObject();
}

bool MUIObject::IsEmpty() { return false; }

// Types that do not override this print nothing, and the three wrappers below then return an empty
// string.
void MUIObject::Print(CEString&, MUINotation) {}

CEString MUIObject::AsString() {
    CEString out;
    Print(out, MUINotation::Text);
    return out;
}

CEString MUIObject::AsMathML() {
    CEString out;
    Print(out, MUINotation::MathML);
    return out;
}

CEString MUIObject::AsTex() {
    CEString out;
    Print(out, MUINotation::Tex);
    return out;
}

// ------------------------------------------------------------------ handle

SCMUIObject::SCMUIObject() : m_object(new MUIString(CEString())) { ++m_object->referenceCount; }

SCMUIObject::SCMUIObject(CEString const& text) : m_object(new MUIString(text)) { ++m_object->referenceCount; }

SCMUIObject::SCMUIObject(MUIObject* object) : m_object(object) {
    if (m_object != nullptr) {
        ++m_object->referenceCount;
    }
}

SCMUIObject::SCMUIObject(SCMUIObject const& other) : m_object(other.m_object) {
    if (m_object != nullptr) {
        ++m_object->referenceCount;
    }
}

SCMUIObject& SCMUIObject::operator=(SCMUIObject const& other) {
    // The other handle may live inside the object released below.
    MUIObject* incoming = other.m_object;
    if (incoming == m_object) {
        return *this;
    }
    if (incoming != nullptr) {
        // Counted before the release: when a parent is replaced by its only child, deleting the
        // parent would otherwise delete the child too.
        ++incoming->referenceCount;
    }
    DeleteObject();
    m_object = incoming;
    return *this;
}

SCMUIObject::~SCMUIObject() { DeleteObject(); }

// Gives up this handle's share but leaves m_object as it was, so the handle must be reassigned or
// ended right after, as the assignment and the destructor do.
void SCMUIObject::DeleteObject() {
    if (m_object == nullptr) {
        return;
    }
    if (m_object->referenceCount < 2) {
        delete m_object;
    } else {
        --m_object->referenceCount;
    }
}

SCMUIObject SCMUIObject::operator+(SCMUIObject const& other) const {
    if (m_object == nullptr) {
        return other;
    }
    return m_object->MergeObject(other);
}

SCMUIObject& SCMUIObject::operator+=(SCMUIObject const& other) {
    SCMUIObject joined = *this + other;
    *this = joined;
    return *this;
}

SCMUIObject SCMUIObject::Left(int n) const { return m_object != nullptr ? m_object->Left(n) : SCMUIObject(); }

SCMUIObject SCMUIObject::Mid(int n) const { return m_object != nullptr ? m_object->Mid(n) : SCMUIObject(); }

// Mid(2, 5) drops the first two positions and keeps the next three.
SCMUIObject SCMUIObject::Mid(int start, int end) const { return Mid(start).Left(end - start); }

// For length 7, Right(3) is Mid(4).
SCMUIObject SCMUIObject::Right(int n) const { return Mid(Length() - n); }

int SCMUIObject::Length() const { return m_object != nullptr ? m_object->Length() : 0; }

// ------------------------------------------------------------ text helpers

namespace {

// Characters above 0x7E, such as the no-break space, do not count as blank.
bool IsBlank(wchar_t c) { return c <= 0x7E && std::iswspace(static_cast<wint_t>(c)); }

} // namespace

// Compares only the numbers of both signs, not their order: "a)" becomes "(a)" and "((a" becomes
// "((a))", while ")(" stays unchanged.
void SCMUIObject::BalanceParentheses(CEString& text) {
    if (text.empty()) {
        return;
    }
    long depth = 0;
    for (wchar_t c : text) {
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            --depth;
        }
    }
    if (depth < 0) {
        text.insert(0, static_cast<size_t>(-depth), L'(');
    } else if (depth > 0) {
        text.append(static_cast<size_t>(depth), L')');
    }
}

void SCMUIObject::StripOverallParentheses(CEString& text) {
    const size_t n = text.size();
    const wchar_t* p = text.c_str();
    // Positions just after each "(" of the leading run.
    std::vector<size_t> opens;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == L'(') {
            opens.push_back(i + 1);
        } else if (!IsBlank(p[i])) {
            break;
        }
    }
    // Positions of each ")" of the trailing run, from the end.
    std::vector<size_t> closes;
    for (size_t i = n; i > 0; --i) {
        if (p[i - 1] == L')') {
            closes.push_back(i - 1);
        } else if (!IsBlank(p[i - 1])) {
            break;
        }
    }
    // Only as many layers go as both ends have. For "( (x,y) )" the opens are 1 and 3 and the
    // closes 8 and 6, so k is 2 and "x,y" remains.
    const size_t k = std::min(opens.size(), closes.size());
    if (k == 0) {
        return;
    }
    const size_t start = opens[k - 1];
    const size_t end = closes[k - 1];
    if (end < start) {
        return;
    }
    text = CEString(text.substr(start, end - start));
}

void SCMUIObject::EnforceOverallParentheses(CEString& text) {
    if (text.empty()) {
        text = CEString(L"()");
        return;
    }
    const wchar_t* p = text.c_str();
    size_t first = 0;
    while (first < text.size() && IsBlank(p[first])) {
        ++first;
    }
    if (first == text.size()) {
        // A text of blanks only is left alone, unlike the empty text, which becomes "()".
        return;
    }
    size_t last = text.size() - 1;
    // Needs no lower bound, since the character at first is not blank and stops the loop.
    while (IsBlank(p[last])) {
        --last;
    }
    if (p[first] == L'(' && p[last] == L')') {
        return;
    }
    text.insert(0, 1, L'(');
    text.push_back(L')');
}

// Brings a text to the form "(x,y)". For "(a),(b)" stripping leaves "a),(b". The comma splits this
// into "a)" and "(b", each half is balanced by itself, and the result is "((a),(b))".
void SCMUIObject::CleanupCoordinates(CEString& text) {
    BalanceParentheses(text);
    StripOverallParentheses(text);
    int depth = 0;
    int commas = 0;
    size_t commaAt = 0;
    // Taken only now because the two calls above may have replaced the text's buffer.
    const wchar_t* p = text.c_str();
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = p[i];
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            // Stripping can leave an unmatched ")" in front, as in "a),(b". The depth must not go
            // below zero there, or the comma after it would not be seen at depth 0.
            if (depth > 0) {
                --depth;
            }
        } else if (c == L',' && depth == 0) {
            ++commas;
            commaAt = i;
        }
    }
    // Only a single comma outside parentheses marks a pair. Otherwise the text is just enclosed as
    // a whole.
    if (commas == 1) {
        CEString left(text.substr(0, commaAt));
        CEString right(text.substr(commaAt + 1));
        BalanceParentheses(left);
        BalanceParentheses(right);
        CEString joined(L"(");
        joined += left;
        joined += L",";
        joined += right;
        joined += L")";
        text = joined;
    }
    EnforceOverallParentheses(text);
}

// -------------------------------------------------------------------- list

SCMUIObjectList::SCMUIObjectList(SCMUIObjectList const& other) : SCList() { *this += other; }

SCMUIObjectList& SCMUIObjectList::operator=(SCMUIObjectList const& other) {
    // Without this test, clearing the list would also empty the source.
    if (this == &other) {
        return *this;
    }
    // The cursor walks this list's items, so it goes before they do. Until head is called again,
    // next returns null.
    delete m_cursor;
    m_cursor = nullptr;
    clear();
    *this += other;
    return *this;
}

SCMUIObjectList::~SCMUIObjectList() {
    delete m_cursor;
    clear();
}

// Each entry is a handle of its own on the heap, owned by the list. The layout object behind it is
// shared, not copied.
void SCMUIObjectList::AppendHandle(SCMUIObject const& handle) { Append(new SCMUIObject(handle)); }

void SCMUIObjectList::InsertHandle(SCMUIObject const& handle) { SCList::Insert(new SCMUIObject(handle)); }

// Restarts the list's one built-in cursor. A nested walk over the same list needs its own
// SCMUIObjectListIterator, or it would move the outer walk.
SCMUIObject* SCMUIObjectList::head() {
    delete m_cursor;
    m_cursor = new SCMUIObjectListIterator(*this);
    return m_cursor->Head();
}

SCMUIObject* SCMUIObjectList::next() {
    if (m_cursor == nullptr) {
        return nullptr;
    }
    return m_cursor->Next();
}

SCMUIObject* SCMUIObjectList::tail() { return static_cast<SCMUIObject*>(Tail()); }

bool SCMUIObjectList::pop(SCMUIObject& out) {
    auto* last = static_cast<SCMUIObject*>(Pop());
    if (last == nullptr) {
        return false;
    }
    // Copied out before the entry is deleted, so the layout object keeps at least one handle. On
    // an empty list out stays unchanged.
    out = *last;
    delete last;
    return true;
}

void SCMUIObjectList::clear() {
    // Relies on Get taking the item off the list, as the loop ends only when it returns null.
    while (auto* item = static_cast<SCMUIObject*>(Get())) {
        delete item;
    }
}

SCMUIObjectList& SCMUIObjectList::operator+=(SCMUIObjectList const& other) {
    SCMUIObjectListIterator it(other);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        AppendHandle(*h);
    }
    return *this;
}

int SCMUIObjectList::MinimumY0() {
    SCMUIObjectListIterator it(*this);
    SCMUIObject* h = it.Head();
    if (h == nullptr) {
        return 0;
    }
    // Starts from the first entry rather than from 0, so that entries at 4 and 7 give 4.
    int minimum = (*h)->location.y;
    for (h = it.Next(); h != nullptr; h = it.Next()) {
        minimum = std::min(minimum, (*h)->location.y);
    }
    return minimum;
}

// The location belongs to the object, not to the handle, so the shift is seen through every handle
// on it, and an object listed twice moves twice.
void SCMUIObjectList::Offset(int dx, int dy) {
    SCMUIObjectListIterator it(*this);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->location.x += dx;
        (*h)->location.y += dy;
    }
}

SCMUIObjectListIterator::SCMUIObjectListIterator(SCMUIObjectList const& list) : SCListIterator(list) {}

// The cast requires that nothing but SCMUIObject pointers is ever put into the list.
SCMUIObject* SCMUIObjectListIterator::Next() { return static_cast<SCMUIObject*>(SCListIterator::Next()); }

SCMUIObject* SCMUIObjectListIterator::Head() { return static_cast<SCMUIObject*>(SCListIterator::Head()); }
