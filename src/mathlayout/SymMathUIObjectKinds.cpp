// The symbolic layout kinds, and the mirrors the numeric kinds make of
// themselves.
#include "mathlayout/MathUIObject.h"
#include "mathlayout/SymMathUIObject.h"

#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "mathlayout/SymMathDisplaySystem.h"

#include <algorithm>

namespace {

// Mirrors a numeric layout tree into symbolic nodes, then sizes, places and draws those nodes.
// ComputeLocation works from the children up: it measures them, joins their boxes by aligners in
// the parent's frame and names the resulting box. ComputeDisplayedLocation works downward and adds
// each offset to the corner above. Display derives that corner again from its arguments, draws
// through the shared display system and collects the quantities a drawing depends on. It needs the
// sizes and offsets from ComputeLocation, so that pass has to come first and with the same level.
SymScalar Half(SymScalar const& value) { return value / SymScalar(2); }

void Record(SymMUIObject& object, SymScalar const& x, SymScalar const& y) {
    object.location.displayedX = x;
    object.location.displayedY = y;
}

void Append(SymScalarList& quantities, std::initializer_list<SymScalar> values) {
    for (SymScalar const& value : values) quantities.add(value);
}

} // namespace

// ------------------------------------------------------------ mirrors

SymSCMUIObject MUIObject::CreateSymSCMUIObject() { return SymSCMUIObject(new SymMUIString(CEString())); }

SymSCMUIObject MUIString::CreateSymSCMUIObject() { return SymSCMUIObject(new SymMUIString(text)); }

// Builds a new symbolic node for each child handle, so a numeric object used in two places gets
// two mirrors with positions of their own.
SymSCMUIObject MUILinearObject::CreateSymSCMUIObject() {
    auto* row = new SymMUILinearObject();
    // The handle takes the row at once, so it is owned while the children are still being built
    // and is released if one of them throws.
    SymSCMUIObject result(row);
    SCMUIObjectListIterator it(children);
    for (SCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) row->Append((*h)->CreateSymSCMUIObject());
    return result;
}

// The new grid starts with an empty text in every cell; each assignment below releases that text
// and puts the mirror in its place.
SymSCMUIObject MUIArray::CreateSymSCMUIObject() {
    auto* grid = new SymMUIArray(rows, columns);
    SymSCMUIObject result(grid);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) grid->Cell(i, j) = Cell(i, j)->CreateSymSCMUIObject();
    }
    return result;
}

SymSCMUIObject MUIDivide::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUIDivide(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject()));
}

SymSCMUIObject MUISqrt::CreateSymSCMUIObject() { return SymSCMUIObject(new SymMUISqrt(first->CreateSymSCMUIObject())); }

SymSCMUIObject MUISuperscript::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUISuperscript(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject()));
}

SymSCMUIObject MUISubscript::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUISubscript(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject()));
}

SymSCMUIObject MUIParentheses::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUIParentheses(first->CreateSymSCMUIObject()));
}

SymSCMUIObject MUIAbs::CreateSymSCMUIObject() { return SymSCMUIObject(new SymMUIAbs(first->CreateSymSCMUIObject())); }

SymSCMUIObject MUIPiecewise::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUIPiecewise(first->CreateSymSCMUIObject()));
}

SymSCMUIObject MUISummation::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUISummation(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject(),
                                              third->CreateSymSCMUIObject()));
}

SymSCMUIObject MUIIntegration::CreateSymSCMUIObject() {
    return SymSCMUIObject(new SymMUIIntegration(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject(),
                                                third->CreateSymSCMUIObject()));
}

SymSCMUIObject MUIIndefiniteIntegration::CreateSymSCMUIObject() {
    return SymSCMUIObject(
        new SymMUIIndefiniteIntegration(first->CreateSymSCMUIObject(), second->CreateSymSCMUIObject()));
}

// ------------------------------------------------------------ arity bases

namespace {

// Common body of the displayed pass. A child comes with its own level, because scripts and limits
// stand one level deeper than their parent. The child handles must not be null.
void DisplayedLocation(SymMUIObject& self, int level, SymScalar const& x, SymScalar const& y,
                       std::initializer_list<std::pair<SymSCMUIObject*, int>> children) {
    // Named before the children receive it: passed on unnamed, the corner of
    // an object n levels down would repeat the offsets of all n levels.
    Record(self, x + self.location.x, y + self.location.y);
    self.level = level;
    self.location.MakeDisplayedIV(SymMUIObject::m_display_system->Names());
    for (auto const& [child, childLevel] : children) {
        (*child)->ComputeDisplayedLocation(childLevel, self.location.displayedX, self.location.displayedY);
    }
}

} // namespace

void SymMUIUnaryObject::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    DisplayedLocation(*this, level, x, y, {{&first, level}});
}

void SymMUIBinaryObject::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    DisplayedLocation(*this, level, x, y, {{&first, level}, {&second, level}});
}

void SymMUITernaryObject::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    DisplayedLocation(*this, level, x, y, {{&first, level}, {&second, level}, {&third, level}});
}

void SymMUIQuaternaryObject::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    DisplayedLocation(*this, level, x, y, {{&first, level}, {&second, level}, {&third, level}, {&fourth, level}});
}

// ------------------------------------------------------------ text

int SymMUIString::Type() const { return 1; }

int SymMUIString::Length() { return static_cast<int>(text.size()); }

// The text goes to the canvas as it stands: the canvas writes it into its
// code through the script's string-literal escaper.
void SymMUIString::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    if (IsEmpty()) {
        D().EmptySize(level, location.width, location.height);
    } else {
        D().ComputeTextSize(text.c_str(), level, location.width, location.height);
    }
    // A text is aligned by the middle of its height.
    location.centerline = Half(location.height);
    location.MakeIV(Names());
}

void SymMUIString::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    // The empty list makes this record and name the corner and stop, since a text has no children.
    DisplayedLocation(*this, level, x, y, {});
}

void SymMUIString::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    if (IsEmpty()) {
        D().DrawEmpty(ax, ay, location.width, location.height);
        Append(quantities, {location.width, location.height, ax, ay});
    } else {
        D().DisplayText(text.c_str(), level, ax, ay);
        Append(quantities, {ax, ay});
    }
    // Replaces the corner left by the displayed pass with the one actually used for drawing.
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ row

int SymMUILinearObject::Type() const { return 8; }

void SymMUILinearObject::Append(SymSCMUIObject const& handle) {
    children.AppendHandle(handle);
    lengthIsStale = true;
}

void SymMUILinearObject::Insert(SymSCMUIObject const& handle) {
    children.InsertHandle(handle);
    lengthIsStale = true;
}

// A row counts 1 for itself plus its children: texts of 3 and 4 characters give 8. A nested row
// adds its own 1 as well.
void SymMUILinearObject::ComputeLength() {
    int length = 1;
    SymSCMUIObjectListIterator it(children);
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) length += (*h)->Length();
    cachedLength = length;
    lengthIsStale = false;
}

int SymMUILinearObject::Length() {
    // A change inside a child does not mark this row as stale; ComputeLocation recounts in any
    // case.
    if (lengthIsStale) ComputeLength();
    return cachedLength;
}

// Copies the handles and not the children, so the clone can be extended without changing this
// row's list. Its length is counted on first use, because a new row starts out stale.
SymSCMUIObject SymMUILinearObject::shallow_clone() {
    auto* row = new SymMUILinearObject();
    SymSCMUIObject result(row);
    row->children += children;
    return result;
}

// Works on a clone, so neither this row nor other gets a changed list, and appending a row to
// itself doubles the children in the result.
SymSCMUIObject SymMUILinearObject::AppendLinearObject(SymMUILinearObject* other) {
    SymSCMUIObject result = shallow_clone();
    auto* row = As<SymMUILinearObject>(result.get());
    row->children += other->children;
    return result;
}

SymSCMUIObject SymMUILinearObject::AppendObject(SymMUIObject* object) {
    SymSCMUIObject result = shallow_clone();
    // The handle counts itself as an owner: a newly created object then belongs to the new row,
    // and one that is already held elsewhere is shared with it.
    As<SymMUILinearObject>(result.get())->Append(SymSCMUIObject(object));
    return result;
}

SymSCMUIObject SymMUILinearObject::PrependObject(SymMUIObject* object) {
    SymSCMUIObject result = shallow_clone();
    As<SymMUILinearObject>(result.get())->Insert(SymSCMUIObject(object));
    return result;
}

void SymMUILinearObject::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    SymSCMUIObjectListIterator it(children);
    // Children are measured in a walk of their own, since the joining below reads finished widths,
    // heights and center lines.
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) (*h)->ComputeLocation(level);
    SymSCMUIObjectListIterator place(children);
    SymSCMUIObject* first = place.Head();
    if (first != nullptr) {
        // A copy, because the running result is reassigned in the loop and must not overwrite the
        // first child's own box.
        SymMUILocation accumulated = (*first)->location;
        SymMUILocation joined;
        SymRowAligner row(SymScalar(0));
        SymForwardHorizontalCenterlineAligner axis;
        for (SymSCMUIObject* h = place.Next(); h != nullptr; h = place.Next()) {
            // The two aligners complement each other: this one fills x and width, the next one y,
            // height and centerline. Widths 20 and 30 place the second child at 20 and give 50.
            row.Align(accumulated, (*h)->location, joined);
            axis.Align(accumulated, (*h)->location, joined);
            // Named, so that the offset of the next element refers to it
            // instead of repeating the widths of all elements before.
            SymMUILocation::MakeIV(Names(), joined.width);
            accumulated = joined;
        }
        const SymScalar m = children.MinimumY0();
        children.Offset(SymScalar(0), SymScalar(0) - m);
        // Takes the whole box, displayed corner included, so the displayed pass must follow a new
        // layout.
        location = accumulated;
        // The line and the bottom edge move down with the children: for m = -7 the line goes from
        // 5 to 12 and the height from 13 to 20.
        location.centerline = location.centerline - m;
        location.height = location.height - m;
    }
    ComputeLength();
    location.MakeIV(Names());
}

void SymMUILinearObject::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    Record(*this, x + location.x, y + location.y);
    // The parameter hides the member, hence the explicit this.
    this->level = level;
    location.MakeDisplayedIV(Names());
    SymSCMUIObjectListIterator it(children);
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->ComputeDisplayedLocation(level, location.displayedX, location.displayedY);
    }
}

void SymMUILinearObject::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    SymSCMUIObjectListIterator it(children);
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) (*h)->Display(level, ax, ay, quantities);
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ grid

SymMUIArray::SymMUIArray(int rows, int columns)
    : rows(std::max(rows, 0)),
      columns(std::max(columns, 0)),
      cells(static_cast<size_t>(this->rows) * static_cast<size_t>(this->columns)) {}

int SymMUIArray::Type() const { return 7; }

void SymMUIArray::ReSize(int newRows, int newColumns) {
    // Taking the larger value means that existing cells are kept.
    newRows = std::max(newRows, rows);
    newColumns = std::max(newColumns, columns);
    std::vector<SymSCMUIObject> resized(static_cast<size_t>(newRows) * static_cast<size_t>(newColumns));
    for (int i = 0; i < rows; ++i) {
        // The target index uses the new column count and Cell() the old one, so rows and columns
        // must not change before the copy is done.
        for (int j = 0; j < columns; ++j) resized[static_cast<size_t>(i) * newColumns + j] = Cell(i, j);
    }
    cells.swap(resized);
    rows = newRows;
    columns = newColumns;
}

// Adds to the current offsets, which lets AlignRows settle y and AlignColumns settle x without
// undoing each other.
void SymMUIArray::OffsetRow(int row, SymScalar const& dx, SymScalar const& dy) {
    for (int j = 0; j < columns; ++j) {
        Cell(row, j)->location.x = Cell(row, j)->location.x + dx;
        Cell(row, j)->location.y = Cell(row, j)->location.y + dy;
    }
}

void SymMUIArray::OffsetColumn(int column, SymScalar const& dx, SymScalar const& dy) {
    for (int i = 0; i < rows; ++i) {
        Cell(i, column)->location.x = Cell(i, column)->location.x + dx;
        Cell(i, column)->location.y = Cell(i, column)->location.y + dy;
    }
}

// Needs at least one column, since cell 0 is read without a check.
SymScalar SymMUIArray::MinimumY0InRow(int row) {
    SymScalar result = Cell(row, 0)->location.y;
    for (int j = 1; j < columns; ++j) {
        // The running value is named before it is used twice again.
        if (j > 1) SymMUILocation::MakeIV(Names(), result);
        SymScalar const& y = Cell(row, j)->location.y;
        result = ifcondition(y, result, y, result, condition_less);
    }
    // AlignRows uses the value for each cell of the row and again for line and height, so it is
    // named before it is handed out.
    SymMUILocation::MakeIV(Names(), result);
    return result;
}

// Needs at least one row. Widths 20, 35 and 30 give 35, and the result is named because every
// later column position includes it.
SymScalar SymMUIArray::MaximumWidthInColumn(int column) {
    SymScalar result = Cell(0, column)->location.width;
    for (int i = 1; i < rows; ++i) {
        if (i > 1) SymMUILocation::MakeIV(Names(), result);
        SymScalar const& w = Cell(i, column)->location.width;
        result = ifcondition(w, result, w, result, condition_greater);
    }
    SymMUILocation::MakeIV(Names(), result);
    return result;
}

// Stacks the rows from the top, where top is the y at which the next row starts. Both counts must
// be above 0, which ComputeLocation checks.
void SymMUIArray::AlignRows(int level) {
    SymScalar top(0);
    SymMUILocation joined;
    SymForwardHorizontalCenterlineAligner axis;
    for (int i = 0; i < rows; ++i) {
        SymMUILocation accumulated = Cell(i, 0)->location;
        // Gives joined a valid box when there is a single column and the inner loop does not run.
        joined = accumulated;
        for (int j = 1; j < columns; ++j) {
            axis.Align(accumulated, Cell(i, j)->location, joined);
            accumulated = joined;
        }
        const SymScalar m = MinimumY0InRow(i);
        // Removes the part that rises above the row and then moves the row to its place: with m =
        // -7 and top = 30, each cell moves down by 37.
        OffsetRow(i, SymScalar(0), (SymScalar(0) - m) + top);
        joined.centerline = joined.centerline - m;
        joined.height = joined.height - m;
        // Row heights 10 and 14 with a gap of 3 start at 0 and 13 and leave top at 30.
        top = top + (joined.height + D().ArrayVerticalGap(level));
        // The grid takes the line of its first row. That row starts at 0, so its line needs no
        // further offset.
        if (i == 0) location.centerline = joined.centerline;
    }
    // The loop adds a gap after the last row too, which is taken off here: 30 - 3 = 27.
    location.height = top - D().ArrayVerticalGap(level);
}

void SymMUIArray::AlignColumns(int level) {
    const SymScalar gap = D().ArrayHorizontalGap(level);
    // Column 0 stays at x 0, so the loop starts with column 1. Widths 20 and 30 with a gap of 5
    // place it at 25 and leave position at 60.
    SymScalar position = MaximumWidthInColumn(0) + gap;
    for (int j = 1; j < columns; ++j) {
        const SymScalar width = MaximumWidthInColumn(j);
        // Cells of a column share their left edge; narrower ones are not centered.
        OffsetColumn(j, position, SymScalar(0));
        position = position + (width + gap);
    }
    // Drops the gap after the last column: 60 - 5 = 55, which is 20 + 5 + 30.
    location.width = position - gap;
}

void SymMUIArray::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    for (SymSCMUIObject& cell : cells) cell->ComputeLocation(level);
    // Without cells there is nothing to align, and the row and column helpers would read a cell
    // that does not exist. The size then stays as it was, which is 0 in a new grid.
    if (rows > 0 && columns > 0) {
        AlignRows(level);
        AlignColumns(level);
    }
    location.MakeIV(Names());
}

void SymMUIArray::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    Record(*this, x + location.x, y + location.y);
    this->level = level;
    location.MakeDisplayedIV(Names());
    for (SymSCMUIObject& cell : cells) cell->ComputeDisplayedLocation(level, location.displayedX, location.displayedY);
}

void SymMUIArray::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    for (SymSCMUIObject& cell : cells) cell->Display(level, ax, ay, quantities);
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ fraction

int SymMUIDivide::Type() const { return 3; }

void SymMUIDivide::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    first->ComputeLocation(level);
    second->ComputeLocation(level);
    // Sets x and width; the column aligner on the next line sets y, height and centerline. Neither
    // disturbs the other's fields.
    SymVerticalCenteredAligner().Align(first->location, second->location, location);
    SymColumnAligner(D().DivideGap(level)).Align(first->location, second->location, location);
    const SymScalar overlap = D().DivideOverlap(level);
    // Both parts move right by the overlap and the box gains it on both sides, so the bar sticks
    // out. Widths 30 and 20 with an overlap of 2 give x of 2 and 7 and a total width of 34.
    first->location.x = first->location.x + overlap;
    second->location.x = second->location.x + overlap;
    location.width = location.width + SymScalar(2) * overlap;
    location.MakeIV(Names());
}

void SymMUIDivide::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    first->Display(level, ax, ay, quantities);
    second->Display(level, ax, ay, quantities);
    // The bar spans the full box, overlap included, at the center line, which the column aligner
    // put in the middle of the gap.
    D().DisplayDivide(level, ax, ax + location.width, ay + location.centerline);
    Record(*this, ax, ay);
    this->level = level;
    Append(quantities, {location.width, location.centerline, ax, ay});
}

// ------------------------------------------------------------ root

int SymMUISqrt::Type() const { return 2; }

void SymMUISqrt::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    first->ComputeLocation(level);
    // Needs the size of the radicand and hands back both its offset inside the root and the size
    // of the whole, so the child must be measured before and placed after.
    D().SqrtSize(level, first->location.width, first->location.height, childX, childY, location.width, location.height);
    first->location.x = childX;
    first->location.y = childY;
    // The root aligns by its radicand, whose line is lowered by the room above it.
    location.centerline = first->location.centerline + childY;
    location.MakeIV(Names());
}

void SymMUISqrt::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    // Passes the quantity list on to the drawing call; this method adds no entry of its own.
    D().DrawSqrt(level, ax, ay, location.width, location.height, quantities);
    first->Display(level, ax, ay, quantities);
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ scripts

int SymMUISuperscript::Type() const { return 4; }

int SymMUISubscript::Type() const { return 5; }

void SymMUISuperscript::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    first->ComputeLocation(level);
    // The script is measured one level deeper. The displayed pass and Display use the same level +
    // 1; otherwise the text would be measured for one level and drawn for another.
    second->ComputeLocation(level + 1);
    // Puts the script directly after the base. The aligner on the next line then fills in the
    // vertical fields.
    SymRowAligner(SymScalar(0)).Align(first->location, second->location, location);
    SymSuperscriptAligner(D().SuperscriptOverlap(level)).Align(first->location, second->location, location);
    location.MakeIV(Names());
}

void SymMUISubscript::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    first->ComputeLocation(level);
    second->ComputeLocation(level + 1);
    SymRowAligner(SymScalar(0)).Align(first->location, second->location, location);
    // Uses the same overlap as a superscript, here for the part by which the script reaches up
    // into the base.
    SymSubscriptAligner(D().SuperscriptOverlap(level)).Align(first->location, second->location, location);
    location.MakeIV(Names());
}

void SymMUISuperscript::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    DisplayedLocation(*this, level, x, y, {{&first, level}, {&second, level + 1}});
}

void SymMUISuperscript::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    first->Display(level, ax, ay, quantities);
    second->Display(level + 1, ax, ay, quantities);
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ delimiters

int SymMUIParentheses::Type() const { return 6; }
int SymMUIAbs::Type() const { return 9; }
int SymMUIPiecewise::Type() const { return 13; }

void SymMUIParentheses::ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                        SymScalar& height) {
    D().ParenthesisSize(level, contentWidth, contentHeight, width, height);
}

void SymMUIParentheses::DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    D().DrawLeftParenthesis(level, x, y, width, height);
}

void SymMUIParentheses::DrawRightParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    D().DrawRightParenthesis(level, x, y, width, height);
}

bool SymMUIParentheses::HaveRightParenthesis() { return true; }

void SymMUIAbs::ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                SymScalar& height) {
    D().AbsSize(level, contentWidth, contentHeight, width, height);
}

void SymMUIAbs::DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    // An absolute value bar is a line, so it is drawn in the middle of the room reserved for it: x
    // 10 and width 4 give 12.
    D().DrawAbs(level, x + Half(width), y, height);
}

void SymMUIAbs::DrawRightParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    D().DrawAbs(level, (x + width) - Half(width), y, height);
}

void SymMUIPiecewise::ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                      SymScalar& height) {
    D().CurlyBracketSize(level, contentWidth, contentHeight, width, height);
}

void SymMUIPiecewise::DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) {
    D().DrawLeftCurlyBracket(level, x, y, width, height);
}

bool SymMUIPiecewise::HaveRightParenthesis() { return false; }

void SymMUIParentheses::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    SymMUILocation joined;
    first->ComputeLocation(level);
    // The sign is sized from its content, so the content has to be laid out first.
    ParenthesisSize(level, first->location.width, first->location.height, leftParenthesis.width,
                    leftParenthesis.height);
    // Both signs have the same size; the copy is made before the left one is placed, and the right
    // one then gets its own position.
    rightParenthesis = leftParenthesis;
    // Centers content and left sign on each other; joined receives the larger height and the line
    // of the content.
    SymHorizontalCenteredAligner().Align(first->location, leftParenthesis, joined);
    // Joined is already at least as high as the sign, so it stays in place and the right sign is
    // centered beside it. This also gives location its height and line.
    SymHorizontalCenteredAligner().Align(joined, rightParenthesis, location);
    // Now the horizontal part: a sign 6 wide and content 40 wide put the content at 6 and give
    // joined a width of 46.
    SymRowAligner(SymScalar(0)).Align(leftParenthesis, first->location, joined);
    if (HaveRightParenthesis()) {
        // The right sign starts at 46 and the total is 52. Height and line from the centering
        // above stay untouched.
        SymRowAligner(SymScalar(0)).Align(joined, rightParenthesis, location);
    } else {
        // Without a right sign the width ends with the content, 46 in the same example.
        location = joined;
    }
    location.MakeIV(Names());
}

void SymMUIParentheses::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    SymMUILocation const& left = leftParenthesis;
    // The sign's box is relative to this object, so the corner is added here; a child gets the
    // bare corner and adds its own offset.
    DrawLeftParenthesis(level, ax + left.x, ay + left.y, left.width, left.height);
    first->Display(level, ax, ay, quantities);
    Append(quantities, {ax, ay, left.x, left.y, left.width, left.height});
    // Layout asks the same question, so the drawing agrees with the width. Six quantities are
    // added without a right sign and ten with one.
    if (HaveRightParenthesis()) {
        SymMUILocation const& right = rightParenthesis;
        DrawRightParenthesis(level, ax + right.x, ay + right.y, right.width, right.height);
        Append(quantities, {right.x, right.y, right.width, right.height});
    }
    Record(*this, ax, ay);
}

// ------------------------------------------------------------ big operators

int SymMUISummation::Type() const { return 10; }
int SymMUIIntegration::Type() const { return 11; }
int SymMUIIndefiniteIntegration::Type() const { return 12; }

SymScalar SymMUISummation::SymbolGap(int level) { return D().SummationGap(level); }

void SymMUISummation::DisplaySymbol(int level, SymScalar x, SymScalar y) {
    D().DisplaySummationSymbol(SymScalar(level), x, y);
}

SymScalar SymMUIIntegration::SymbolGap(int level) { return D().IntegrationGap(level); }

void SymMUIIntegration::DisplaySymbol(int level, SymScalar x, SymScalar y) {
    D().DisplayIntegrationSymbol(SymScalar(level), x, y);
}

SymScalar SymMUIIndefiniteIntegration::SymbolGap(int level) { return D().IntegrationGap(level); }

void SymMUIIndefiniteIntegration::DisplaySymbol(int level, SymScalar x, SymScalar y) {
    D().DisplayIntegrationSymbol(SymScalar(level), x, y);
}

void SymMUIIndefiniteIntegration::ComputeLocation(int) {}

void SymMUIIndefiniteIntegration::Display(int, SymScalar, SymScalar, SymScalarList&) {}

void SymMUISummation::ComputeLocation(int level) {
    location.x = SymScalar(0);
    location.y = SymScalar(0);
    SymMUILocation& upper = first->location;
    SymMUILocation& lower = second->location;
    SymMUILocation& body = third->location;
    // Both limits are measured one level deeper than the body, and the two later passes do the
    // same.
    first->ComputeLocation(level + 1);
    second->ComputeLocation(level + 1);
    third->ComputeLocation(level);
    D().SummationSize(level, symbol.width, symbol.height);
    // A layout run again starts the sign from the corner, as the first did.
    symbol.x = SymScalar(0);
    symbol.y = SymScalar(0);
    // Centers the upper limit and the sign on each other. Widths 10 and 16 give the limit an x of
    // 3 and the pair a width of 16.
    SymVerticalCenteredAligner().Align(upper, symbol, location);
    SymColumnAligner(SymScalar(0)).Align(upper, symbol, location);
    // The pair is treated as one box while the lower limit is centered against it. A lower limit
    // 24 wide moves this copy to x 4.
    SymMUILocation stack = location;
    SymVerticalCenteredAligner().Align(stack, lower, location);
    // The shift reached the copy alone, so it is passed on by hand to the limit and the sign: x 3
    // and 0 become 7 and 4.
    upper.x = upper.x + stack.x;
    symbol.x = symbol.x + stack.x;
    SymColumnAligner(SymScalar(0)).Align(stack, lower, location);
    // Replaces the line left by the column aligner: the body is aligned with the middle of the
    // sign. An upper limit of height 8 and a sign of 20 put it at 18.
    location.centerline = upper.height + Half(symbol.height);
    SymMUILocation joined = location;
    SymRowAligner(SymScalar(0)).Align(joined, body, location);
    // Takes the box that now includes the body's width. The next aligner sets vertical fields
    // alone, so that width stays in location.
    joined = location;
    SymForwardHorizontalCenterlineAligner().Align(joined, body, location);
    // Decided here, from the current values, not by the generated code.
    const SymScalar m = body.y.RealValue().AsDouble() < upper.y.RealValue().AsDouble() ? body.y : upper.y;
    // Brings the higher of body and upper limit to 0. A body with its line at 25 beside one at 18
    // starts at -7, so it moves to 0 and the upper limit to 7. The four parts must move together,
    // or the stack would come apart.
    symbol.y = symbol.y - m;
    upper.y = upper.y - m;
    lower.y = lower.y - m;
    body.y = body.y - m;
    location.centerline = location.centerline - m;
    // With m = -7, a lower edge at 43 becomes a height of 50.
    location.height = location.height - m;
    location.MakeIV(Names());
}

void SymMUISummation::ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) {
    // Overrides the ternary version, which would give the limits the same level as the body.
    DisplayedLocation(*this, level, x, y, {{&first, level + 1}, {&second, level + 1}, {&third, level}});
}

void SymMUISummation::Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) {
    // Named like every other kind's corner, so that nested operators do not
    // repeat the offsets of the levels above.
    SymScalar ax, ay;
    PlaceAndName(x, y, ax, ay);
    first->Display(level + 1, ax, ay, quantities);
    second->Display(level + 1, ax, ay, quantities);
    // Goes through the virtual method, so an integral draws its own sign from the same box.
    DisplaySymbol(level, symbol.x + ax, symbol.y + ay);
    third->Display(level, ax, ay, quantities);
    Record(*this, ax, ay);
    this->level = level;
    Append(quantities, {symbol.x, symbol.y, ax, ay});
}
