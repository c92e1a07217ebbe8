// Texts, rows and the arity bases.
#include "mathlayout/MathUIObject.h"

#include "base/Downcast.h"
#include "base/SCNameConverters.h"
#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// These characters end an identifier run in MUIString::Print and get an <mo> element of their own.
bool IsMathMLOperator(wchar_t c) {
    switch (c) {
    case L'&':
    case L'(':
    case L')':
    case L'*':
    case L'+':
    case L'-':
    case L'/':
    case L'<':
    case L'>':
    case L'|':
    case 0x00B7: return true;
    default: return false;
    }
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Appends one character as XML character data: markup characters become
// references, and characters XML cannot carry at all become U+FFFD.
void AppendXmlChar(CEString& out, wchar_t c) {
    // Where wchar_t is signed, a negative value turns into a large unsigned one and is caught by
    // the test against 0x10FFFF.
    const auto u = static_cast<uint32_t>(c);
    if (c == L'&') {
        out += L"&amp;";
    } else if (c == L'<') {
        out += L"&lt;";
    } else if (c == L'>') {
        out += L"&gt;";
    } else if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE ||
               u == 0xFFFF || u > 0x10FFFF) {
        out.push_back(static_cast<wchar_t>(0xFFFD));
    } else {
        out.push_back(c);
    }
}

// The TeX form of a Greek letter, or empty for any other character.
CEString TexGreek(wchar_t c) {
    TexUnicodeConverter converter;
    CEString form = converter.UnicodeToAlgebraSystem(c);
    // Getting the same character back is taken to mean that the converter has no TeX form for it.
    return form.size() == 1 && form[0] == c ? CEString() : form;
}

bool IsAsciiAlphanumeric(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Whether the scripts and groups of a text are TeX that compiles: braces
// balance, and every "_" or "^" has an argument (a group or one character
// other than a special) and is the first of its kind on its base. Layout
// texts may carry such markup ("x_{1}"); a name that holds specials in any
// other way is shown literally instead.
bool TexMarkupIsWellFormed(CEString const& text) {
    size_t const n = text.size();
    // Per group depth: whether the current base has a subscript, a superscript.
    std::vector<std::pair<bool, bool>> scripts(1);
    for (size_t i = 0; i < n; ++i) {
        wchar_t const c = text[i];
        if (c == L'{') {
            // A group that is not a script argument is itself a new base, so the flags of the
            // outer level are reset. The group gets its own entry, which makes scripts.size() - 1
            // the number of open groups.
            scripts.back() = {false, false};
            scripts.emplace_back(false, false);
        } else if (c == L'}') {
            // The bottom entry stands for the text outside of groups, so this brace closes
            // nothing.
            if (scripts.size() == 1) return false;
            scripts.pop_back();
        } else if (c == L'_' || c == L'^') {
            // A reference into the vector. It stays valid until it is set below because nothing in
            // this branch adds or removes entries; the recursive call works on a vector of its
            // own.
            bool& used = c == L'_' ? scripts.back().first : scripts.back().second;
            // Refuses a second script of the same kind, as in "x_1_2", and a "_" or "^" that ends
            // the text.
            if (used || i + 1 == n) return false;
            wchar_t const argument = text[i + 1];
            if (argument == L'{') {
                // The group is the argument: the base keeps its scripts.
                int depth = 0;
                size_t j = i + 1;
                for (; j < n; ++j) {
                    if (text[j] == L'{') ++depth;
                    else if (text[j] == L'}' && --depth == 0) break;
                }
                // The text ended before the argument's brace was closed.
                if (j == n) return false;
                // The inside of the braces is checked as a text of its own. In "x_{12}" i is 1 and
                // j is 5, so the part tested is the two characters from position 3, "12".
                if (!TexMarkupIsWellFormed(CEString(text.substr(i + 2, j - i - 2)))) return false;
                // Continues behind the closing brace without touching the flags, so "x_{1}^{2}"
                // passes while "x_{1}_{2}" does not.
                i = j;
            } else if (IsAsciiAlphanumeric(argument) || static_cast<uint32_t>(argument) > 127) {
                // Skips the argument. Visited by the loop, it would count as a new base and clear
                // the flags, and "x_1_2" would pass.
                ++i;
            } else {
                return false;
            }
            used = true;
        } else {
            // An ordinary character is a new base and may take one script of either kind.
            scripts.back() = {false, false};
        }
    }
    return scripts.size() == 1;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

} // namespace

// ------------------------------------------------------------------ MUIString

MUIString::MUIString(CEString text) : text(std::move(text)) {}

MUIString::~MUIString() = default;

int MUIString::Type() const { return 1; }

void MUIString::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    // Display makes the same distinction, so the placeholder is drawn in the box measured for it
    // here.
    if (text.empty()) {
        DisplaySystem().EmptySize(level, location.width, location.height);
    } else {
        DisplaySystem().ComputeTextSize(text.c_str(), level, location.width, location.height);
    }
    // Half the height serves as the axis on which rows line up their elements; 15 gives 7.
    location.centerline = location.height / 2;
}

void MUIString::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    this->level = level;
}

void MUIString::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    if (text.empty()) {
        DisplaySystem().DrawEmpty(ax, ay, location.width, location.height);
    } else {
        DisplaySystem().DisplayText(text.c_str(), level, ax, ay);
    }
}

// Builds a new text and leaves both operands as they were, so other holders of these nodes see no
// change. PrependString and Parenthesize do the same.
SCMUIObject MUIString::AppendString(MUIString* other) {
    CEString joined(text);
    joined += other->text;
    return SCMUIObject(new MUIString(std::move(joined)));
}

SCMUIObject MUIString::PrependString(MUIString* other) {
    CEString joined(other->text);
    joined += text;
    return SCMUIObject(new MUIString(std::move(joined)));
}

SCMUIObject MUIString::Parenthesize() {
    CEString wrapped(L"(");
    wrapped += text;
    wrapped += L")";
    return SCMUIObject(new MUIString(std::move(wrapped)));
}

int MUIString::Length() { return static_cast<int>(text.size()); }

// An empty text disappears in favour of the other operand, even if that one is null. An empty or
// null operand gives this very node back. Two texts become one text, and anything else becomes a
// row.
SCMUIObject MUIString::MergeObject(SCMUIObject const& other) {
    if (text.empty()) {
        return other;
    }
    if (other.IsNull() || other->IsEmpty()) {
        return SCMUIObject(this);
    }
    if (other->Type() == 1) {
        return AppendString(As<MUIString>(other.get()));
    }
    auto* row = new MUILinearObject();
    // The handle holds the temporary row during the call. MergeObject puts its answer into a new
    // row, so this one is not what gets returned.
    SCMUIObject rowHandle(row);
    row->Append(SCMUIObject(this));
    return row->MergeObject(other);
}

// Left and Mid split at the same place: for "abc" Left(2) is "ab" and Mid(2) is "c". A side with
// nothing in it is a null handle, not an empty text, and a side with the whole text is this node
// itself.
SCMUIObject MUIString::Left(int n) {
    if (n <= 0) {
        return SCMUIObject();
    }
    if (n >= Length()) {
        return SCMUIObject(this);
    }
    return SCMUIObject(new MUIString(CEString(text.substr(0, static_cast<size_t>(n)))));
}

SCMUIObject MUIString::Mid(int n) {
    if (n <= 0) {
        return SCMUIObject(this);
    }
    if (n >= Length()) {
        return SCMUIObject();
    }
    return SCMUIObject(new MUIString(CEString(text.substr(static_cast<size_t>(n)))));
}

bool MUIString::IsEmpty() { return Length() == 0; }

void MUIString::Print(CEString& out, MUINotation notation) {
    const wchar_t* p = text.c_str();
    const size_t n = text.size();
    switch (notation) {
    case MUINotation::Text: out += text; break;
    case MUINotation::MathML: {
        out += L"<mrow>";
        // The empty element keeps an empty text present as an operand.
        if (n == 0) {
            out += L"<mi></mi>";
        }
        size_t i = 0;
        // "2x+1" becomes <mn>2</mn>, <mi>x</mi>, <mo>+</mo> and <mn>1</mn>. The branches below
        // consume at least one character per pass, so the loop ends.
        while (i < n) {
            if (IsMathMLOperator(p[i])) {
                out += L"<mo>";
                AppendXmlChar(out, p[i]);
                out += L"</mo>";
                ++i;
            } else if (IsDigit(p[i])) {
                out += L"<mn>";
                while (i < n && (IsDigit(p[i]) || p[i] == L'.')) {
                    out.push_back(p[i++]);
                }
                out += L"</mn>";
            } else {
                out += L"<mi>";
                // Digits do not end an identifier, so "x2" stays in one <mi>; a run stops at an
                // operator or at the end of the text.
                while (i < n && !IsMathMLOperator(p[i])) {
                    AppendXmlChar(out, p[i++]);
                }
                out += L"</mi>";
            }
        }
        out += L"</mrow>";
        break;
    }
    case MUINotation::Tex: {
        // Decided once for the whole text: a single malformed script turns its braces, underscores
        // and carets into plain characters. "x_1" is printed as markup, while "x_1_2" becomes
        // "x\_1\_2".
        bool const literal = !TexMarkupIsWellFormed(text);
        for (size_t i = 0; i < n; ++i) {
            const wchar_t c = p[i];
            // Greek letters are tested first, so the escapes below see only characters without a
            // TeX form.
            if (CEString greek = TexGreek(c); !greek.empty()) {
                out += greek;
                // A letter right after a control word would become part of it.
                if (greek[0] == L'\\' && IsAsciiLetter(out.back()) && i + 1 < n && IsAsciiLetter(p[i + 1])) {
                    out.push_back(L' ');
                }
            } else if (c == L'%' || c == L'#' || c == L'$' || c == L'&' ||
                       (literal && (c == L'{' || c == L'}' || c == L'_'))) {
                // Comment, parameter, math shift and alignment characters,
                // and markup that does not compile, would end or break the
                // surrounding formula.
                out.push_back(L'\\');
                out.push_back(c);
            } else if (c == L'\\') {
                // No layout text holds a command: a backslash is a character.
                out += L"\\backslash ";
            } else if (literal && c == L'^') {
                // In TeX "\^" is an accent for text mode, so a hat over an empty group stands in
                // for the caret.
                out += L"\\hat{} ";
            } else {
                out.push_back(c);
            }
        }
        break;
    }
    }
}

// ------------------------------------------------------------ MUILinearObject

MUILinearObject::~MUILinearObject() = default;

int MUILinearObject::Type() const { return 8; }

void MUILinearObject::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->ComputeLocation(level);
    }
    SCMUIObjectListIterator place(children);
    SCMUIObject* first = place.Head();
    if (first == nullptr) {
        return;
    }
    // A copy, since this box grows along the row and must not change the first element's own box.
    MUILocation accumulated = (*first)->location;
    RowAligner row(0);
    ForwardHorizontalCenterlineAligner axis;
    for (SCMUIObject* h = place.Next(); h != nullptr; h = place.Next()) {
        MUILocation next;
        // The two aligners fill the new box together, first x and width, then the vertical fields.
        // With widths 10 and 8 the second element starts at 10 and the running width is 18, where
        // a third one would start.
        row.Align(accumulated, (*h)->location, next);
        axis.Align(accumulated, (*h)->location, next);
        accumulated = next;
    }
    // Elements rising above the first one have a negative y. With a minimum of -8, a height of 22
    // and an axis at 10, the row moves down by 8, its height becomes 30 and its axis 18.
    const int m = children.MinimumY0();
    children.Offset(0, -m);
    location.width = accumulated.width;
    location.height = accumulated.height - m;
    location.centerline = accumulated.centerline - m;
    // Recounted with every layout, because the stale flag records changes made through this row
    // and not changes deeper inside its elements.
    ComputeLength();
}

void MUILinearObject::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->ComputeDisplayedLocation(level, ax, ay);
    }
    this->level = level;
}

void MUILinearObject::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->Display(level, ax, ay);
    }
}

// Gives a new row that holds the same elements, with the text added at the end. If the last
// element is a text the two are joined: x² and "a" followed by "b" gives x² and "ab".
SCMUIObject MUILinearObject::AppendString(MUIString* text) {
    auto* row = new MUILinearObject();
    SCMUIObject result(row);
    SCMUIObjectListIterator it(children);
    SCMUIObject* h = it.Head();
    if (h == nullptr) {
        row->Append(SCMUIObject(text));
        return result;
    }
    // Runs one element behind the iterator, so that h is left on the last element, which needs
    // separate treatment.
    for (SCMUIObject* following = it.Next(); following != nullptr; following = it.Next()) {
        row->Append(*h);
        h = following;
    }
    if ((*h)->Type() == 1) {
        row->Append((*h)->AppendString(text));
    } else {
        row->Append(*h);
        row->Append(SCMUIObject(text));
    }
    return result;
}

// ---- the row builder: each step gives what the + of the two handles gives ----

void MUIRowBuilder::Append(SCMUIObject const& piece) {
    bool const nothing = piece.IsNull() || piece->IsEmpty();
    // The state moves forward only: Single to Text or Row, and Text to Row. The meaning of m_text
    // depends on it: in Text it is the whole value, in Row it is the last element, not yet in the
    // list.
    switch (m_state) {
    case State::Single: {
        SCMUIObject const& value = m_single;
        // No value yet, or an empty text: the piece itself.
        if (value.IsNull() || (value->Type() == 1 && As<MUIString>(value.get())->text.empty())) {
            // Also taken when the piece is null, which matches MUIString::MergeObject on an empty
            // text.
            m_single = piece;
            return;
        }
        if (nothing) return;
        if (value->Type() == 1 && piece->Type() == 1) {
            // Later texts are added to this string in place, where AppendString would build a new
            // node at each step.
            m_text = As<MUIString>(value.get())->text;
            m_text += As<MUIString>(piece.get())->text;
            m_state = State::Text;
            return;
        }
        StartRow(value);
        AppendToRow(piece);
        return;
    }
    case State::Text:
        if (nothing) return;
        if (piece->Type() == 1) {
            m_text += As<MUIString>(piece.get())->text;
            return;
        }
        // A text followed by anything else is a row that begins with the text.
        m_row = new MUILinearObject();
        m_row_handle = SCMUIObject(m_row);
        // The text collected so far is declared the pending tail, so that AppendToRow puts it into
        // the row ahead of the piece.
        m_has_tail = true;
        m_state = State::Row;
        AppendToRow(piece);
        return;
    case State::Row: AppendToRow(piece); return;
    }
}

void MUIRowBuilder::StartRow(SCMUIObject const& first) {
    m_row = new MUILinearObject();
    m_row_handle = SCMUIObject(m_row);
    m_state = State::Row;
    m_has_tail = false;
    if (first->Type() == 8) {
        // The elements move into a row owned by the builder, so the row passed in stays unchanged.
        // A text at its end becomes the tail, and the next text piece joins it.
        SCMUIObjectListIterator it(As<MUILinearObject>(first.get())->children);
        for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) AddChild(*h);
    } else {
        AddChild(first);
    }
}

void MUIRowBuilder::AppendToRow(SCMUIObject const& piece) {
    if (piece.IsNull() || piece->IsEmpty()) return;
    switch (piece->Type()) {
    case 1:
        // Joined to the row's last text, or the row's new last element.
        if (!m_has_tail) m_text.clear();
        m_text += As<MUIString>(piece.get())->text;
        m_has_tail = true;
        return;
    case 8: {
        // A row's elements follow as they are: a text at the seam is not joined.
        SCMUIObjectListIterator it(As<MUILinearObject>(piece.get())->children);
        for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) AddChild(*h);
        return;
    }
    default:
        // The pending text precedes the piece and has to enter the row first, or the two would
        // change places.
        FlushTail();
        m_row->Append(piece);
        return;
    }
}

// An element that ends the row for now: a text is held as the tail, which a text after it joins.
void MUIRowBuilder::AddChild(SCMUIObject const& child) {
    FlushTail();
    if (child->Type() == 1) {
        m_text = As<MUIString>(child.get())->text;
        m_has_tail = true;
    } else {
        m_row->Append(child);
    }
}

// Turns the pending text into an element. Without a pending text it does nothing, so it may be
// called before any addition to the row.
void MUIRowBuilder::FlushTail() {
    if (!m_has_tail) return;
    m_row->Append(SCMUIObject(m_text));
    m_text.clear();
    m_has_tail = false;
}

SCMUIObject MUIRowBuilder::Result() {
    switch (m_state) {
    case State::Single: return m_single;
    case State::Text: return SCMUIObject(m_text);
    // The row lacks its last text until the tail is flushed. A text appended after this call would
    // start a new element instead of joining that one.
    case State::Row: FlushTail(); return m_row_handle;
    }
    return m_single;
}

SCMUIObject MUILinearObject::PrependString(MUIString* text) {
    auto* row = new MUILinearObject();
    SCMUIObject result(row);
    SCMUIObjectListIterator it(children);
    SCMUIObject* h = it.Head();
    if (h == nullptr) {
        row->Append(SCMUIObject(text));
        return result;
    }
    // The mirror image of AppendString: "a" put before a row starting with "b" gives one element
    // "ab", while before another kind of element it becomes an element of its own.
    if ((*h)->Type() == 1) {
        row->Append((*h)->PrependString(text));
    } else {
        row->Append(SCMUIObject(text));
        row->Append(*h);
    }
    for (h = it.Next(); h != nullptr; h = it.Next()) {
        row->Append(*h);
    }
    return result;
}

// Adds to a clone, so this row keeps its elements. PrependObject works in the same way at the
// front.
SCMUIObject MUILinearObject::AppendObject(MUIObject* other) {
    MUILinearObject* row = shallow_clone();
    SCMUIObject result(row);
    row->Append(SCMUIObject(other));
    return result;
}

SCMUIObject MUILinearObject::PrependObject(MUIObject* other) {
    MUILinearObject* row = shallow_clone();
    SCMUIObject result(row);
    row->Insert(SCMUIObject(other));
    return result;
}

void MUILinearObject::ApplyFunctionalToChildren(MUIFunctional& functional) {
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        functional.ApplyRecursive(*h);
    }
    // The functional may have replaced elements.
    lengthIsStale = true;
}

int MUILinearObject::Length() {
    if (lengthIsStale) {
        ComputeLength();
    }
    return cachedLength;
}

// Picks the way to join by type: a text may melt into the last element, a row is spliced in
// element by element, and anything else becomes one more element.
SCMUIObject MUILinearObject::MergeObject(SCMUIObject const& other) {
    if (other.IsNull() || other->IsEmpty()) {
        return SCMUIObject(this);
    }
    switch (other->Type()) {
    case 1: return AppendString(As<MUIString>(other.get()));
    case 8: return AppendLinearObject(As<MUILinearObject>(other.get()));
    default: return AppendObject(other.get());
    }
}

SCMUIObject MUILinearObject::Left(int n) {
    if (n < 1) {
        return SCMUIObject();
    }
    if (n >= Length()) {
        return SCMUIObject(this);
    }
    SCMUIObject result;
    int p = 0;
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr && p < n; h = it.Next()) {
        const int length = (*h)->Length();
        // This element crosses the cut and is divided. With element lengths 3 and 4, Left(5) takes
        // the first whole and Left(2) of the second. The call h->Left goes to the handle, while
        // (*h)->Length goes to the object.
        if (p + length > n) {
            result += h->Left(n - p);
        } else {
            result += *h;
        }
        p += length;
    }
    return result;
}

SCMUIObject MUILinearObject::Mid(int n) {
    if (n < 1) {
        return SCMUIObject(this);
    }
    if (n >= Length()) {
        return SCMUIObject();
    }
    SCMUIObject result;
    int s = 0;
    SCMUIObjectListIterator it(children);
    SCMUIObject* h = it.Head();
    for (; h != nullptr; h = it.Next()) {
        s += (*h)->Length();
        // Stops at the element in which position n falls, with s being the length up to its end.
        // For lengths 3 and 4 and n = 5, s is 7 and the last 2 of the second element remain.
        if (s >= n) {
            break;
        }
    }
    if (h == nullptr) {
        return result;
    }
    // If s equals n the cut lies on a boundary: the element found belongs wholly to the left part
    // and is left out.
    if (s > n) {
        result += h->Right(s - n);
    }
    for (h = it.Next(); h != nullptr; h = it.Next()) {
        result += *h;
    }
    return result;
}

void MUILinearObject::Print(CEString& out, MUINotation notation) {
    SCMUIObjectListIterator it(children);
    switch (notation) {
    case MUINotation::Text: {
        SCMUIObject* h = it.Head();
        while (h != nullptr) {
            // Fetched ahead to look for a differential. The iterator then stands on the following
            // element, so the it.Next() below steps past a "dx" that went into the call.
            SCMUIObject* following = it.Next();
            // An integral followed by its differential "d<variable>" prints
            // as one call naming the variable.
            if ((*h)->Type() == 11 && following != nullptr && (*following)->Type() == 1) {
                CEString const& differential = As<MUIString>(following->get())->text;
                if (!differential.empty() && differential.c_str()[0] == L'd') {
                    As<MUIIntegration>(h->get())->PrintWithVariable(out, CEString(differential.substr(1)));
                    h = it.Next();
                    continue;
                }
            }
            (*h)->Print(out, notation);
            h = following;
        }
        break;
    }
    case MUINotation::MathML:
        out += L"<mrow> ";
        for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
            (*h)->Print(out, notation);
        }
        out += L"</mrow>";
        break;
    case MUINotation::Tex:
        for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
            (*h)->Print(out, notation);
        }
        break;
    }
}

// Changes to the list go together with the stale flag; without it Length() would keep returning
// the old count, and Left and Mid would rely on it.
void MUILinearObject::Append(SCMUIObject const& element) {
    children.AppendHandle(element);
    lengthIsStale = true;
}

void MUILinearObject::Insert(SCMUIObject const& element) {
    children.InsertHandle(element);
    lengthIsStale = true;
}

// Clones the list and not the elements. The result is a bare pointer, which the callers here put
// into a handle at once.
MUILinearObject* MUILinearObject::shallow_clone() {
    auto* row = new MUILinearObject();
    row->children += children;
    return row;
}

// Texts meeting at the seam stay separate elements: "a" followed by a row starting with "b" is not
// turned into "ab". flattened_version joins such neighbours.
SCMUIObject MUILinearObject::AppendLinearObject(MUILinearObject* other) {
    MUILinearObject* row = shallow_clone();
    SCMUIObject result(row);
    row->children += other->children;
    return result;
}

void MUILinearObject::ComputeLength() {
    // A row counts one more than its elements together, so element lengths 3 and 4 give 8. Left(7)
    // thus still runs through the element loop instead of returning the row itself.
    int length = 1;
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        length += (*h)->Length();
    }
    cachedLength = length;
    lengthIsStale = false;
}

// Merges the elements again from left to right, which joins neighbouring texts and splices in rows
// found after the first element. "a", "b", x² becomes "ab", x². A row without elements gives a
// null handle.
SCMUIObject MUILinearObject::flattened_version() {
    SCMUIObjectListIterator it(children);
    SCMUIObject* h = it.Head();
    if (h == nullptr) {
        return SCMUIObject();
    }
    auto* row = new MUILinearObject();
    SCMUIObject result(row);
    row->Append(*h);
    for (h = it.Next(); h != nullptr; h = it.Next()) {
        // From here on result may refer to a newer row, so the pointer row must not be used after
        // this loop.
        result = result->MergeObject(*h);
    }
    if (result->Type() == 8) {
        auto* flat = As<MUILinearObject>(result.get());
        // A single remaining element is returned without the row around it, so "a", "b" comes back
        // as the plain text "ab".
        if (flat->children.Count() == 1) {
            return *flat->children.tail();
        }
    }
    return result;
}

// -------------------------------------------------------------- arity bases

MUIUnaryObject::MUIUnaryObject(SCMUIObject const& a) : first(a) {}

// Notes positions without drawing. The child is given this object's own level, so a class that
// sets a child at another level, as MUISuperscript does, needs its own version.
void MUIUnaryObject::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->ComputeDisplayedLocation(level, ax, ay);
    this->level = level;
}

// The stored handle itself is passed, so that the functional can put another object in its place.
void MUIUnaryObject::ApplyFunctionalToChildren(MUIFunctional& functional) { functional.ApplyRecursive(first); }

MUIBinaryObject::MUIBinaryObject(SCMUIObject const& a, SCMUIObject const& b) : first(a), second(b) {}

void MUIBinaryObject::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    // The origin passed on is this object's, not the parent's. With parentX and parentY the
    // children would lose this object's own offset.
    first->ComputeDisplayedLocation(level, ax, ay);
    second->ComputeDisplayedLocation(level, ax, ay);
    this->level = level;
}

void MUIBinaryObject::ApplyFunctionalToChildren(MUIFunctional& functional) {
    functional.ApplyRecursive(first);
    functional.ApplyRecursive(second);
}

MUITernaryObject::MUITernaryObject(SCMUIObject const& a, SCMUIObject const& b, SCMUIObject const& c)
    : first(a), second(b), third(c) {}

// Follows the same pattern for three children. It relies on the relative offsets that
// ComputeLocation has left in them.
void MUITernaryObject::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->ComputeDisplayedLocation(level, ax, ay);
    second->ComputeDisplayedLocation(level, ax, ay);
    third->ComputeDisplayedLocation(level, ax, ay);
    this->level = level;
}

// The children are visited in stored order, which matters to a functional that carries state from
// one to the next.
void MUITernaryObject::ApplyFunctionalToChildren(MUIFunctional& functional) {
    functional.ApplyRecursive(first);
    functional.ApplyRecursive(second);
    functional.ApplyRecursive(third);
}

MUIQuaternaryObject::MUIQuaternaryObject(SCMUIObject const& a, SCMUIObject const& b, SCMUIObject const& c,
                                         SCMUIObject const& d)
    : first(a), second(b), third(c), fourth(d) {}

void MUIQuaternaryObject::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->ComputeDisplayedLocation(level, ax, ay);
    second->ComputeDisplayedLocation(level, ax, ay);
    third->ComputeDisplayedLocation(level, ax, ay);
    fourth->ComputeDisplayedLocation(level, ax, ay);
    // The level is noted on the object itself after the children have received it as an argument,
    // so they do not depend on this field.
    this->level = level;
}

// Unlike the version in MUILinearObject, this one has no length to mark as stale after a
// replacement.
void MUIQuaternaryObject::ApplyFunctionalToChildren(MUIFunctional& functional) {
    functional.ApplyRecursive(first);
    functional.ApplyRecursive(second);
    functional.ApplyRecursive(third);
    functional.ApplyRecursive(fourth);
}
