// The cursor and editing model: moving a cursor through a layout, hit-testing
// a point, selections, and the edits that rebuild the objects they touch.
#include "mathlayout/MathUIObject.h"

#include "base/Downcast.h"
#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Compares identity, so a location inside a child is not on its parent. Methods here use this to
// tell an object's own positions from those further down.
bool IsOn(MUICursorLocation const& location, MUIObject const* object) { return location.object.get() == object; }

// An index an object can hold: 0 to its Length().
bool IndexInside(MUIObject* object, int index) { return index >= 0 && index <= object->Length(); }

// The children of an arity base, in order.
using Children = std::vector<SCMUIObject*>;

// Each child answers for its own subtree, so the search reaches any depth. Self counts as
// containing a location on itself.
bool ChildrenContain(Children const& children, MUIObject* self, MUICursorLocation const& location) {
    if (IsOn(location, self)) return true;
    for (SCMUIObject* child : children) {
        if ((*child)->ContainsCursorLocation(location)) return true;
    }
    return false;
}

// Lifts a location out of whichever child holds it onto self. CursorLeft gives position 0 and each
// other direction gives 1; a location held by no child stays as it was.
void FlattenIntoParent(Children const& children, MUIObject* self, MUICursorLocation& location,
                       CursorDirection direction) {
    if (IsOn(location, self)) return;
    for (SCMUIObject* child : children) {
        if ((*child)->ContainsCursorLocation(location)) {
            location = MUICursorLocation(self, direction == CursorLeft ? 0 : 1);
            return;
        }
    }
}

// Narrows the selection as far as both ends allow. If one child holds both, that child decides; if
// they lie in different children, or one is on self and the other below, the whole object is
// selected as 0 to 1.
MUICursorSelection FlattenChildren(Children const& children, MUIObject* self, MUICursorLocation const& a,
                                   MUICursorLocation const& b) {
    if (IsOn(a, self) && IsOn(b, self)) return MUICursorSelection(self, a.index, b.index);
    for (SCMUIObject* child : children) {
        if ((*child)->ContainsCursorLocation(a)) {
            if ((*child)->ContainsCursorLocation(b)) return (*child)->FlattenSelection(a, b);
            break;
        }
    }
    return MUICursorSelection(self, 0, 1);
}

// Relies on the children standing left to right. Only right edges are tested, so a point in a gap
// goes to the child after it: with boxes 10 to 20 and 30 to 40, x = 25 asks the second child, x =
// 5 gives position 0 and x = 45 gives position 1.
MUICursorLocation ClosestInChildren(Children const& children, MUIObject* self, int x, int y) {
    if (children.empty() || x < (*children.front())->location.displayedX) return MUICursorLocation(self, 0);
    for (SCMUIObject* child : children) {
        MUILocation const& box = (*child)->location;
        if (box.displayedX + box.width > x) return (*child)->ClosestCursorLocation(x, y);
    }
    return MUICursorLocation(self, 1);
}

// Movement on an object of length 1 from its own positions 0 and 1 into the
// child entered from the left (right) or from the right (left).
int MoveIntoChildren(MUICursorLocation& location, CursorDirection direction, SCMUIObject const& enteredFromLeft,
                     SCMUIObject const& enteredFromRight) {
    // Position 0 lies before the object and 1 after it, so only a move towards the inside enters a
    // child. Left from 0, right from 1, and up or down from either answer CursorAtEdge, which
    // leaves the step to the enclosing object.
    if (location.index == 0 || location.index == 1) {
        if (location.index == 0 && direction == CursorRight) {
            location = MUICursorLocation(enteredFromLeft, 0);
            return CursorMoved;
        }
        if (location.index == 1 && direction == CursorLeft) {
            // Entering from the right lands after the child's last position, so that further left
            // moves walk through the whole child.
            location = MUICursorLocation(enteredFromRight, enteredFromRight.Length());
            return CursorMoved;
        }
        return CursorAtEdge;
    }
    return CursorNotHere;
}

// Equal widths choose b, so callers that pass first and second get second on a tie.
SCMUIObject const& Wider(SCMUIObject const& a, SCMUIObject const& b) {
    return a->location.width > b->location.width ? a : b;
}

// The offset of every element of a row.
std::vector<std::pair<SCMUIObject*, int>> RowElements(MUILinearObject* row) {
    // Offsets are running sums of the lengths: elements of length 2, 1 and 3 get offsets 0, 2 and
    // 3. An index on the row minus an element's offset is the index within that element.
    std::vector<std::pair<SCMUIObject*, int>> elements;
    int offset = 0;
    SCMUIObjectListIterator it(row->children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        elements.emplace_back(h, offset);
        offset += (*h)->Length();
    }
    return elements;
}

// Turns a location on a direct element into the same place on the row: index 1 on an element at
// offset 2 becomes row index 3. Locations deeper inside the element are left alone, since the row
// has no index for them.
void Promote(MUICursorLocation& location, MUILinearObject* row, SCMUIObject const& element, int offset) {
    if (location.object.get() == element.get()) location = MUICursorLocation(row, offset + location.index);
}

} // namespace

// ------------------------------------------------------------ records

MUICursorLocation::MUICursorLocation(MUIObject* object, int index) : object(object), index(index) {}

// The line spans the full height of the object that holds the cursor, so only x depends on the
// index; the y from CursorIndexToLocation is dropped.
void MUICursorLocation::CursorLine(int& x, int& top, int& bottom) const {
    int y = 0;
    object->CursorIndexToLocation(index, x, y);
    top = object->location.displayedY;
    bottom = object->location.displayedY + object->location.height;
}

// The ends may come in either order, so dragging backwards from 5 to 2 still gives start 2 and end
// 5. SelectionBox and DeleteSelection rely on start not exceeding end.
MUICursorSelection::MUICursorSelection(SCMUIObject const& object, int a, int b)
    : object(object), start(std::min(a, b)), end(std::max(a, b)) {}

// Wraps the raw pointer in a handle and delegates, which keeps the ordering of the two ends in one
// constructor.
MUICursorSelection::MUICursorSelection(MUIObject* object, int a, int b)
    : MUICursorSelection(SCMUIObject(object), a, b) {}

void MUICursorSelection::SelectionBox(int& left, int& top, int& right, int& bottom) const {
    int y = 0;
    object->CursorIndexToLocation(start, left, y);
    object->CursorIndexToLocation(end, right, y);
    top = object->location.displayedY;
    bottom = object->location.displayedY + object->location.height;
}

SCMUIObject MUICursorSelection::CopySelection() const { return object.Mid(start, end); }

// ------------------------------------------------------------ base

int MUIObject::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool) {
    // CursorNotHere tells a container to try its next child, while CursorAtEdge means the location
    // was found but cannot go further here. An index outside the object counts as not here.
    if (!IsOn(location, this) || !IndexInside(this, location.index)) return CursorNotHere;
    switch (direction) {
    case CursorLeft:
        if (location.index > 0) {
            --location.index;
            return CursorMoved;
        }
        return CursorAtEdge;
    case CursorRight:
        if (location.index < Length()) {
            ++location.index;
            return CursorMoved;
        }
        return CursorAtEdge;
    // A plain object has nothing above or below its positions, so a container such as a fraction
    // or a grid gets the chance to handle the move.
    case CursorUp:
    case CursorDown: return CursorAtEdge;
    }
    return CursorNotHere;
}

// Without children to search, a location on another object cannot be mapped here, and the answer
// is the empty selection 0 to 0.
MUICursorSelection MUIObject::FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) {
    if (IsOn(a, this) && IsOn(b, this)) return MUICursorSelection(this, a.index, b.index);
    return MUICursorSelection(this, 0, 0);
}

// An object without children has nothing to lift a location out of; containers override this.
void MUIObject::FlattenCursorLocation(MUICursorLocation&, CursorDirection) {}

bool MUIObject::ContainsCursorLocation(MUICursorLocation const& location) { return IsOn(location, this); }

MUICursorLocation MUIObject::ClosestCursorLocation(int, int) { return MUICursorLocation(this, 0); }

// Only positions 0 and 1 have a place here, the left and right edges of the box. For another index
// x keeps the value the caller passed in, while y is still set to the vertical middle.
void MUIObject::CursorIndexToLocation(int index, int& x, int& y) {
    y = (2 * location.displayedY + location.height) / 2;
    if (index == 0) x = location.displayedX;
    else if (index == 1) x = location.displayedX + location.width;
}

// ------------------------------------------------------------ texts

void MUIString::CursorIndexToLocation(int index, int& x, int& y) {
    y = (2 * location.displayedY + location.height) / 2;
    // Indices outside the text clamp to the edges of its box. Those from 1 to Length() are placed
    // by measuring the first index characters at the text's level, so differing character widths
    // are respected.
    if (index > Length()) {
        x = location.displayedX + location.width;
    } else if (index < 1) {
        x = location.displayedX;
    } else {
        int width = 0;
        int height = 0;
        DisplaySystem().ComputeTextSize(text.c_str(), index, level, width, height);
        x = location.displayedX + width;
    }
}

// Guesses an index from the average character width, then walks from there with measured positions
// until x is passed. The guess keeps the number of text measurements small.
MUICursorLocation MUIString::ClosestCursorLocation(int x, int y) {
    const int n = Length();
    if (n == 0) return MUICursorLocation(this, 0);
    const int step = location.width / n;
    // A text narrower than its number of characters gives no estimate: the
    // nearer end answers.
    if (step == 0) return MUICursorLocation(this, 2 * (x - location.displayedX) < location.width ? 0 : n);
    // With a width of 50 and 5 characters the step is 10, so a point 23 from the left edge starts
    // the search at index 2.
    int i = (x - location.displayedX) / step;
    if (i < 0) return MUICursorLocation(this, 0);
    // The step is rounded down, so the guess can pass the end even inside the box: width 59 with
    // 10 characters gives step 5, and a point 56 from the left guesses 11.
    if (i > n) return MUICursorLocation(this, n);
    auto xOf = [this, y](int index) {
        int px = 0;
        int py = y;
        CursorIndexToLocation(index, px, py);
        return px;
    };
    const int p0 = xOf(i);
    if (p0 == x) return MUICursorLocation(this, i);
    if (p0 < x) {
        while (xOf(i) < x) {
            // The limit ends the walk when x lies beyond the measured end of the text.
            if (++i > n) return MUICursorLocation(this, n);
        }
        const int p = xOf(i);
        // The halfway point decides between neighbours: with index 2 at 20 and index 3 at 32 it is
        // 26, so x = 23 answers 2 and x = 28 answers 3.
        return MUICursorLocation(this, x < (p + p0) / 2 ? i - 1 : i);
    }
    // Division truncates toward zero, so a point slightly left of the text still guesses 0: 3 left
    // of the edge with step 10 gives -3 / 10 = 0. There is no smaller index to walk to.
    if (i == 0) return MUICursorLocation(this, 0);
    do {
        if (--i == 0) return MUICursorLocation(this, 0);
    } while (xOf(i) >= x);
    const int p = xOf(i);
    return MUICursorLocation(this, x < (p + p0) / 2 ? i : i + 1);
}

// ------------------------------------------------------------ rows

bool MUILinearObject::ContainsCursorLocation(MUICursorLocation const& location) {
    if (IsOn(location, this)) return true;
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        if ((*h)->ContainsCursorLocation(location)) return true;
    }
    return false;
}

// Hands the index to the element that covers it, whose answer replaces the row's own y. An index
// at or past the row's length gives the right edge, and so does any index on an empty row.
void MUILinearObject::CursorIndexToLocation(int index, int& x, int& y) {
    y = (2 * location.displayedY + location.height) / 2;
    for (auto const& [element, offset] : RowElements(this)) {
        // The strict comparison gives a shared boundary to the later element: with lengths 2 and
        // 3, index 2 is the start of the second element, not the end of the first. It also passes
        // over elements of length 0.
        if (offset + (*element)->Length() > index) {
            (*element)->CursorIndexToLocation(index - offset, x, y);
            return;
        }
    }
    x = location.displayedX + location.width;
}

void MUILinearObject::FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) {
    if (IsOn(location, this)) return;
    for (auto const& [element, offset] : RowElements(this)) {
        if ((*element)->ContainsCursorLocation(location)) {
            // CursorRight lands after the element and other directions before it: for an element
            // at offset 2 with length 1, that is row index 3 or 2.
            location = MUICursorLocation(this, direction == CursorRight ? offset + (*element)->Length() : offset);
            return;
        }
    }
}

// A point before an element's box gives the row index in front of it; a point within its
// horizontal extent is passed down. A point right of everything gives the row's total length,
// which is 0 for an empty row.
MUICursorLocation MUILinearObject::ClosestCursorLocation(int x, int y) {
    int total = 0;
    for (auto const& [element, offset] : RowElements(this)) {
        MUILocation const& box = (*element)->location;
        if (x < box.displayedX) return MUICursorLocation(this, offset);
        if (x < box.displayedX + box.width) {
            MUICursorLocation found = (*element)->ClosestCursorLocation(x, y);
            // Positions on a direct element are reported on the row, so one place in the row is
            // not described by two different locations.
            Promote(found, this, *element, offset);
            return found;
        }
        total = offset + (*element)->Length();
    }
    return MUICursorLocation(this, total);
}

// Without the flag, a cursor on the row steps one index at a time and passes over a fraction as a
// single unit. With the flag, it is first moved down onto an element, so the same step can enter
// that fraction.
int MUILinearObject::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    if (!flag && IsOn(location, this)) return MUIObject::MoveCursorLocation(location, direction, flag);
    auto elements = RowElements(this);
    if (elements.empty()) return CursorNotHere;
    if (IsOn(location, this)) {
        if (!IndexInside(this, location.index)) return CursorNotHere;
        // Demotion: the first element whose running end exceeds the index.
        bool demoted = false;
        for (auto const& [element, offset] : elements) {
            if (offset + (*element)->Length() > location.index) {
                location = MUICursorLocation(*element, location.index - offset);
                demoted = true;
                break;
            }
        }
        // Only the index at the row's very end finds no element beyond it, and it becomes the end
        // of the last element.
        if (!demoted) location = MUICursorLocation(*elements.back().first, (*elements.back().first)->Length());
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        auto const& [element, offset] = elements[k];
        const int answer = (*element)->MoveCursorLocation(location, direction, flag);
        if (answer == CursorNotHere) continue;
        if (answer == CursorMoved) {
            Promote(location, this, *element, offset);
            return CursorMoved;
        }
        // The end of one element and the start of the next are the same row index, so changing
        // elements alone would not move the cursor. The extra step does: with lengths 2 and 3,
        // left from index 2 goes to the end of the first element and then to row index 1.
        if (direction == CursorLeft && k > 0) {
            auto const& [previous, previousOffset] = elements[k - 1];
            location = MUICursorLocation(*previous, (*previous)->Length());
            (*previous)->MoveCursorLocation(location, CursorLeft, flag);
            Promote(location, this, *previous, previousOffset);
            return CursorMoved;
        }
        // Mirrors the left case: the step taken from the start of the following element makes the
        // cursor visibly advance, and enters that element if it has children.
        if (direction == CursorRight && k + 1 < elements.size()) {
            auto const& [following, followingOffset] = elements[k + 1];
            location = MUICursorLocation(*following, 0);
            (*following)->MoveCursorLocation(location, CursorRight, flag);
            Promote(location, this, *following, followingOffset);
            return CursorMoved;
        }
        // At the row's edge the location goes back onto the row unchanged.
        Promote(location, this, *element, offset);
        return CursorAtEdge;
    }
    return CursorNotHere;
}

// Finds the element holding each end. If one element holds both, it narrows the selection further;
// otherwise the result covers a span of whole row indices.
MUICursorSelection MUILinearObject::FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) {
    if (IsOn(a, this) && IsOn(b, this)) return MUICursorSelection(this, a.index, b.index);
    bool haveA = false;
    bool haveB = false;
    int ia = 0;
    int ib = 0;
    int extraA = 0;
    int extraB = 0;
    for (auto const& [element, offset] : RowElements(this)) {
        const bool containsA = (*element)->ContainsCursorLocation(a);
        const bool containsB = (*element)->ContainsCursorLocation(b);
        if (containsA && containsB) {
            MUICursorSelection inner = (*element)->FlattenSelection(a, b);
            // A selection on the element itself is shifted to row indices; one on something deeper
            // is already as narrow as it can be and is returned as it is.
            if (inner.object.get() == element->get()) {
                return MUICursorSelection(this, inner.start + offset, inner.end + offset);
            }
            return inner;
        }
        if (containsA) {
            haveA = true;
            if (IsOn(a, element->get())) {
                ia = offset + a.index;
            } else {
                // An end buried inside an element cannot be cut there, so the element is taken
                // whole: its offset serves as the start and its length is added for the end.
                ia = offset;
                extraA = (*element)->Length();
            }
        } else if (containsB) {
            haveB = true;
            if (IsOn(b, element->get())) {
                ib = offset + b.index;
            } else {
                ib = offset;
                extraB = (*element)->Length();
            }
        }
    }
    if (IsOn(a, this)) {
        haveA = true;
        ia = a.index;
    }
    if (IsOn(b, this)) {
        haveB = true;
        ib = b.index;
    }
    // An end found neither on the row nor in an element leaves nothing to span, so the selection
    // is empty.
    if (!haveA || !haveB) return MUICursorSelection(this, 0, 0);
    // For lengths 2, 1 and 3, with a deep inside the second element and b at index 2 on the third,
    // ia = 2, extraA = 1 and ib = 5. The selection is min(2, 5) = 2 to max(3, 5) = 5.
    return MUICursorSelection(this, std::min(ia, ib), std::max(ia + extraA, ib + extraB));
}

// ------------------------------------------------------------ arity bases

#define LUMBRA_ARITY_CURSOR(Class, ...)                                                                  \
    bool Class::ContainsCursorLocation(MUICursorLocation const& location) {                              \
        return ChildrenContain({__VA_ARGS__}, this, location);                                           \
    }                                                                                                    \
    void Class::FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) {          \
        FlattenIntoParent({__VA_ARGS__}, this, location, direction);                                     \
    }                                                                                                    \
    MUICursorSelection Class::FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) { \
        return FlattenChildren({__VA_ARGS__}, this, a, b);                                               \
    }                                                                                                    \
    MUICursorLocation Class::ClosestCursorLocation(int x, int y) {                                       \
        return ClosestInChildren({__VA_ARGS__}, this, x, y);                                             \
    }

// Each use generates four methods that pass the class's children to the helpers above. The order
// given matters, because ClosestInChildren scans it from left to right. Classes whose children are
// stacked, such as MUIDivide, replace the hit test with their own.
LUMBRA_ARITY_CURSOR(MUIUnaryObject, &first)
LUMBRA_ARITY_CURSOR(MUIBinaryObject, &first, &second)
LUMBRA_ARITY_CURSOR(MUITernaryObject, &first, &second, &third)
LUMBRA_ARITY_CURSOR(MUIQuaternaryObject, &first, &second, &third, &fourth)
#undef LUMBRA_ARITY_CURSOR

int MUIUnaryObject::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    // The single child is entered from both sides: right from 0 goes to its start and left from 1
    // to its end.
    if (IsOn(location, this)) return MoveIntoChildren(location, direction, first, first);
    const int answer = first->MoveCursorLocation(location, direction, flag);
    if (answer != CursorAtEdge) return answer;
    // Leaving the child sideways puts the cursor on this object, before or after it. Up and down
    // stay unresolved and go on to the container.
    if (direction == CursorLeft || direction == CursorRight) {
        location = MUICursorLocation(this, direction == CursorLeft ? 0 : 1);
        return CursorMoved;
    }
    return CursorAtEdge;
}

// Moving right visits position 0, first, second and then position 1; moving left runs the same
// path backwards. Up and down out of either child are left to the container.
int MUIBinaryObject::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    if (IsOn(location, this)) return MoveIntoChildren(location, direction, first, second);
    int answer = first->MoveCursorLocation(location, direction, flag);
    if (answer == CursorMoved) return answer;
    if (answer == CursorAtEdge) {
        if (direction == CursorLeft) location = MUICursorLocation(this, 0);
        else if (direction == CursorRight) location = MUICursorLocation(second, 0);
        else return CursorAtEdge;
        return CursorMoved;
    }
    // Reached only when first does not hold the location, so an edge answer below belongs to
    // second.
    answer = second->MoveCursorLocation(location, direction, flag);
    if (answer != CursorAtEdge) return answer;
    if (direction == CursorLeft) location = MUICursorLocation(first, first.Length());
    else if (direction == CursorRight) location = MUICursorLocation(this, 1);
    else return CursorAtEdge;
    return CursorMoved;
}

// Children are not consulted, so a type with three children needs its own movement, as
// MUISummation has.
int MUITernaryObject::MoveCursorLocation(MUICursorLocation&, CursorDirection, bool) { return CursorNotHere; }

int MUIQuaternaryObject::MoveCursorLocation(MUICursorLocation&, CursorDirection, bool) { return CursorNotHere; }

// ------------------------------------------------------------ fractions

MUICursorLocation MUIDivide::ClosestCursorLocation(int x, int y) {
    const int gap = DisplaySystem().DivideXGap(level);
    if (x < location.displayedX + gap) return MUICursorLocation(this, 0);
    if (x > location.displayedX + location.width - gap) return MUICursorLocation(this, 1);
    // Halfway between the bottom of the numerator and the top of the denominator: a numerator at
    // 10 with height 20 and a denominator at 40 give (10 + 20 + 40) / 2 = 35, so y = 34 goes up
    // and y = 35 goes down.
    const int mid = (first->location.displayedY + first->location.height + second->location.displayedY) / 2;
    return y < mid ? first->ClosestCursorLocation(x, y) : second->ClosestCursorLocation(x, y);
}

int MUIDivide::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    if (IsOn(location, this)) {
        SCMUIObject const& wider = Wider(first, second);
        // Both sides enter the same child, the wider one, so position 0 moving right and position
        // 1 moving left lead into the same line.
        return MoveIntoChildren(location, direction, wider, wider);
    }
    int x = 0;
    int top = 0;
    int bottom = 0;
    int answer = first->MoveCursorLocation(location, direction, flag);
    bool inNumerator = true;
    // The denominator is asked only if the numerator does not hold the location, and inNumerator
    // records which of them gave the edge answer for the vertical cases.
    if (answer == CursorNotHere) {
        answer = second->MoveCursorLocation(location, direction, flag);
        inNumerator = false;
    }
    if (answer != CursorAtEdge) return answer;
    switch (direction) {
    case CursorLeft: location = MUICursorLocation(this, 0); return CursorMoved;
    case CursorRight: location = MUICursorLocation(this, 1); return CursorMoved;
    case CursorDown:
        if (!inNumerator) return CursorAtEdge;
        // The cursor's x must be read before the location is overwritten. Using it in the other
        // child keeps the cursor in about the same horizontal place.
        location.CursorLine(x, top, bottom);
        location = second->ClosestCursorLocation(x, bottom);
        return CursorMoved;
    case CursorUp:
        if (inNumerator) return CursorAtEdge;
        location.CursorLine(x, top, bottom);
        location = first->ClosestCursorLocation(x, top);
        return CursorMoved;
    }
    return CursorNotHere;
}

// ------------------------------------------------------------ big operators

MUICursorLocation MUISummation::ClosestCursorLocation(int x, int y) {
    // The point must be left of both first and second to count as before the operator, since
    // either may stick out further.
    if (x < first->location.displayedX && x < second->location.displayedX) return MUICursorLocation(this, 0);
    if (x > third->location.displayedX + third->location.width) return MUICursorLocation(this, 1);
    if (x >= third->location.displayedX) return third->ClosestCursorLocation(x, y);
    // Left of third, the height chooses between first and second, split halfway between the bottom
    // of first and the top of second.
    const int mid = (first->location.displayedY + first->location.height + second->location.displayedY) / 2;
    return y >= mid ? second->ClosestCursorLocation(x, y) : first->ClosestCursorLocation(x, y);
}

int MUISummation::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    // From the left the cursor enters the wider of first and second; from the right it enters
    // third.
    if (IsOn(location, this)) return MoveIntoChildren(location, direction, Wider(first, second), third);
    int x = 0;
    int top = 0;
    int bottom = 0;
    int part = 0;
    int answer = first->MoveCursorLocation(location, direction, flag);
    if (answer == CursorNotHere) {
        part = 1;
        answer = second->MoveCursorLocation(location, direction, flag);
    }
    if (answer == CursorNotHere) {
        part = 2;
        answer = third->MoveCursorLocation(location, direction, flag);
    }
    if (answer != CursorAtEdge) return answer;
    // From third every direction leads somewhere, so an edge answer always becomes a move: up and
    // down go to the ends of first and second, left to the end of the wider one, and right to
    // position 1.
    if (part == 2) {
        switch (direction) {
        case CursorUp: location = MUICursorLocation(first, first.Length()); break;
        case CursorDown: location = MUICursorLocation(second, second.Length()); break;
        case CursorLeft: {
            SCMUIObject const& wider = Wider(first, second);
            location = MUICursorLocation(wider, wider.Length());
            break;
        }
        case CursorRight: location = MUICursorLocation(this, 1); break;
        }
        return CursorMoved;
    }
    switch (direction) {
    case CursorLeft: location = MUICursorLocation(this, 0); return CursorMoved;
    case CursorRight: location = MUICursorLocation(third, 0); return CursorMoved;
    case CursorDown:
        // Down works only from first and up only from second; otherwise the edge answer lets an
        // enclosing object try the move.
        if (part != 0) return CursorAtEdge;
        location.CursorLine(x, top, bottom);
        location = second->ClosestCursorLocation(x, bottom);
        return CursorMoved;
    case CursorUp:
        if (part != 1) return CursorAtEdge;
        location.CursorLine(x, top, bottom);
        location = first->ClosestCursorLocation(x, top);
        return CursorMoved;
    }
    return CursorNotHere;
}

// ------------------------------------------------------------ grids

bool MUIArray::ContainsCursorLocationAt(MUICursorLocation const& location, int& row, int& column) {
    // Row and column -1 mean the location is on the grid itself. When the answer is false, both
    // outputs keep their earlier values.
    if (IsOn(location, this)) {
        row = -1;
        column = -1;
        return true;
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            if (Cell(i, j)->ContainsCursorLocation(location)) {
                row = i;
                column = j;
                return true;
            }
        }
    }
    return false;
}

bool MUIArray::ContainsCursorLocation(MUICursorLocation const& location) {
    int row = 0;
    int column = 0;
    return ContainsCursorLocationAt(location, row, column);
}

void MUIArray::FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) {
    int row = 0;
    int column = 0;
    if (!IsOn(location, this) && ContainsCursorLocationAt(location, row, column)) {
        location = MUICursorLocation(this, direction == CursorLeft ? 0 : 1);
    }
}

MUICursorSelection MUIArray::FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) {
    if (IsOn(a, this) && IsOn(b, this)) return MUICursorSelection(this, a.index, b.index);
    int ra = 0, ca = 0, rb = 0, cb = 0;
    // Only two locations in the same cell can narrow the selection. The check for ra >= 0 keeps
    // the -1 of a location on the grid from being used as a cell index.
    if (ContainsCursorLocationAt(a, ra, ca) && ContainsCursorLocationAt(b, rb, cb) && ra >= 0 && ra == rb && ca == cb) {
        return Cell(ra, ca)->FlattenSelection(a, b);
    }
    return MUICursorSelection(this, 0, 1);
}

// The comparisons are strict, so a point exactly on a cell's border belongs to no cell. Such
// points, and those in gaps, go to the nearer side: a grid at 100 with width 50 splits at 125.
MUICursorLocation MUIArray::ClosestCursorLocation(int x, int y) {
    for (SCMUIObject& cell : cells) {
        MUILocation const& box = cell->location;
        if (box.displayedX < x && x < box.displayedX + box.width && box.displayedY < y &&
            y < box.displayedY + box.height) {
            return cell->ClosestCursorLocation(x, y);
        }
    }
    return MUICursorLocation(this, x < (2 * location.displayedX + location.width) / 2 ? 0 : 1);
}

int MUIArray::MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) {
    // A grid without cells has nothing to enter, and the line below would ask for a cell that does
    // not exist. CursorAtEdge lets the container carry the cursor past it.
    if (rows < 1 || columns < 1) return IsOn(location, this) ? CursorAtEdge : CursorNotHere;
    if (IsOn(location, this)) return MoveIntoChildren(location, direction, Cell(0, 0), Cell(0, columns - 1));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const int answer = Cell(i, j)->MoveCursorLocation(location, direction, flag);
            if (answer == CursorNotHere) continue;
            if (answer == CursorMoved) return CursorMoved;
            int x = 0;
            int top = 0;
            int bottom = 0;
            switch (direction) {
            // Sideways moves stay within the row: leaving the first column gives position 0 and
            // leaving the last gives position 1, without wrapping to a neighbouring row.
            case CursorLeft:
                location =
                    j == 0 ? MUICursorLocation(this, 0) : MUICursorLocation(Cell(i, j - 1), Cell(i, j - 1).Length());
                return CursorMoved;
            case CursorRight:
                location = j == columns - 1 ? MUICursorLocation(this, 1) : MUICursorLocation(Cell(i, j + 1), 0);
                return CursorMoved;
            case CursorUp:
                if (i == 0) continue;
                location.CursorLine(x, top, bottom);
                location = Cell(i - 1, j)->ClosestCursorLocation(x, bottom);
                return CursorMoved;
            case CursorDown:
                if (i == rows - 1) continue;
                location.CursorLine(x, top, bottom);
                // Keeps the column and looks for the position nearest the cursor's old x in the
                // cell below.
                location = Cell(i + 1, j)->ClosestCursorLocation(x, bottom);
                return CursorMoved;
            }
        }
    }
    return CursorNotHere;
}

// ------------------------------------------------------------ functionals

void RecurseFirstMUIFunctional::ApplyRecursive(SCMUIObject& handle) {
    // Children come before the handle because Apply may replace the object; in this order the
    // replacement is not walked again.
    handle->ApplyFunctionalToChildren(*this);
    Apply(handle);
}

void InsertObjectFunctional::Apply(SCMUIObject& handle) {
    // The handle, not the object, is changed, so whatever owns the handle sees the rebuilt object.
    // On success the location moves to the new object.
    if (handle.get() != location->object.get()) return;
    int done = CursorNotHere;
    handle = handle.InsertObjectAtIndex(location->index, object, *location, &done);
    if (done == CursorMoved) status = CursorMoved;
}

void DeleteSelectionFunctional::Apply(SCMUIObject& handle) {
    // The selection still names the old object after a deletion, so the status check is what stops
    // a second one if another handle shares that object.
    if (status == CursorMoved || handle.get() != selection->object.get()) return;
    int done = CursorNotHere;
    handle = handle.DeleteSelection(selection->start, selection->end, *location, &done);
    if (done == CursorMoved) status = CursorMoved;
}

void FlattenLinearMathObjectsFunctional::Apply(SCMUIObject& handle) {
    if (handle->Type() == 8) handle = As<MUILinearObject>(handle.get())->flattened_version();
}

void CursorInTypeFunctional::ApplyRecursive(SCMUIObject& handle) {
    // Once a match is recorded, the rest of the walk does nothing.
    if (found != nullptr) return;
    // Descends only through objects of other types, so the outermost match is found. An object of
    // the wanted type that does not contain the location is not searched further.
    if (handle->Type() != type) {
        handle->ApplyFunctionalToChildren(*this);
    } else if (handle->ContainsCursorLocation(*location)) {
        // A raw pointer that holds no ownership: it is valid only while the tree keeps the object
        // alive.
        found = handle.get();
    }
}

// Empty because ApplyRecursive makes the whole decision itself.
void CursorInTypeFunctional::Apply(SCMUIObject&) {}

// ------------------------------------------------------------ editing

SCMUIObject SCMUIObject::InsertObjectAtIndex(int index, SCMUIObject& object, MUICursorLocation& location, int* status) {
    const int length = Length();
    // A rejected index returns the object unchanged and leaves the location untouched. Index
    // length is allowed, as it means appending.
    if (m_object == nullptr || index < 0 || index > length) {
        if (status != nullptr) *status = CursorNotHere;
        return *this;
    }
    SCMUIObject result;
    if (index == 0) {
        result = object + *this;
        location = MUICursorLocation(result, object.Length());
    } else if (index == length) {
        result = *this + object;
        location = MUICursorLocation(result, index + object.Length());
    } else {
        // Inserting 2 positions at index 3 of an object of length 5 joins Left(3), the new object
        // and Mid(3), and puts the cursor at 5, just after what was inserted.
        result = Left(index) + object;
        result += Mid(index);
        location = MUICursorLocation(result, index + object.Length());
    }
    if (status != nullptr) *status = CursorMoved;
    return result;
}

SCMUIObject SCMUIObject::DeleteSelection(int start, int end, MUICursorLocation& location, int* status) {
    const int length = Length();
    // An empty selection, with start equal to end, passes this check and reports CursorMoved
    // although nothing is removed.
    if (m_object == nullptr || start < 0 || end < start || end > length) {
        if (status != nullptr) *status = CursorNotHere;
        return *this;
    }
    SCMUIObject result;
    if (start != 0) {
        // Removing 1 to 3 from length 5 joins Left(1) and Mid(3), leaving the cursor at 1 where
        // the gap closed. When end equals length, Left(start) alone is the result.
        result = Left(start);
        if (end < length) result += Mid(end);
        location = MUICursorLocation(result, start);
    } else {
        // When the selection covers everything, neither side remains and result stays a default
        // handle.
        if (end != length) result = Mid(end);
        location = MUICursorLocation(result, 0);
    }
    if (status != nullptr) *status = CursorMoved;
    return result;
}

SCMUIObject SCMUIObject::InsertObjectAtLocation(SCMUIObject const& object, MUICursorLocation& location, int* status) {
    InsertObjectFunctional insert(&location, object);
    // The walk begins at this handle itself, so the root can be replaced too. The tree is edited
    // in place and the returned handle is the same edited root.
    insert.ApplyRecursive(*this);
    if (status != nullptr) *status = insert.status;
    return *this;
}

// The selection says what to remove; the location is written only by a successful deletion and
// receives the cursor's new place.
SCMUIObject SCMUIObject::DeleteSelection(MUICursorSelection& selection, MUICursorLocation& location, int* status) {
    DeleteSelectionFunctional erase(&selection, &location);
    erase.ApplyRecursive(*this);
    if (status != nullptr) *status = erase.status;
    return *this;
}
