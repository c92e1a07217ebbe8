// The symbolic mirror of the layout tree: every position and size is an
// expression, so that a generated page can finish the layout once it has
// measured its texts. Every decision between two sizes is a conditional
// expression, and every quantity later steps refer to is named as an
// intermediate variable.
#pragma once

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/SCList.h"

#include <cstdint>
#include <vector>

// Declares a tree of layout nodes held by counted handles, the aligners that join two boxes, and
// the node kinds built from both. A tree goes through three passes: ComputeLocation sizes the
// children and places them relative to their parent, ComputeDisplayedLocation adds up the corners
// from the root down, and Display draws and collects the quantities it used. The level passed
// along grows by one for scripts and limits, and the passes must agree on it for a given child.
// Positions are stored in the nodes, so two parents sharing a child also share its position.
class NameGenerator;
class SymMathDisplaySystem;
class SymScalarList;

// The box of one symbolic object, fields as in MUILocation.
struct SymMUILocation {
    // Counted from the parent's corner; the displayed pair below holds the same corner counted
    // from the origin given to the root.
    SymScalar x = SymScalar(0);
    SymScalar y = SymScalar(0);
    SymScalar displayedX = SymScalar(0);
    SymScalar displayedY = SymScalar(0);
    SymScalar height = SymScalar(0);
    SymScalar width = SymScalar(0);
    // Distance from the top of the box down to the line on which neighbors in a row are aligned.
    SymScalar centerline = SymScalar(0);

    // Names x, y, width, height and centerline, in that order.
    void MakeIV(NameGenerator* names);
    // Names displayedX, then displayedY.
    void MakeDisplayedIV(NameGenerator* names);
    // Names one quantity: an expression of numbers only is evaluated, a number
    // stays as it is, anything else becomes a new intermediate variable.
    static void MakeIV(NameGenerator* names, SymScalar& quantity);
};

class SymSCMUIObject;

// Nodes cannot be copied, because a copied reference count would not match the handles that refer
// to the copy.
class SymMUIObject {
public:
    SymMUIObject() = default;
    SymMUIObject(SymMUIObject const&) = delete;
    SymMUIObject& operator=(SymMUIObject const&) = delete;
    virtual ~SymMUIObject();

    virtual int Type() const;
    // Must set width, height and centerline of this node and the x and y of its children. A parent
    // overwrites or shifts this node's own x and y afterwards, so they are reset to 0 at the start
    // of a run.
    virtual void ComputeLocation(int level) = 0;
    virtual void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y);
    // Takes the parent's corner and works out its own from it, so it depends on the results of
    // ComputeLocation but not on the displayed corner recorded earlier.
    virtual void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) = 0;
    // Counts 1 for a node unless the kind overrides it, as texts and rows do.
    virtual int Length();
    virtual bool IsEmpty();

    // Stays 0 until the first handle takes the object; from then on it equals the number of
    // handles, and the last one deletes it.
    int32_t referenceCount = 0;
    int32_t level = 0;
    SymMUILocation location;

    // Not owned; set by the caller for the three passes.
    static SymMathDisplaySystem* m_display_system;

protected:
    static SymMathDisplaySystem& D();
    static NameGenerator* Names();
    // Records the displayed corner (parent corner + own offset) and names it.
    void PlaceAndName(SymScalar const& x, SymScalar const& y, SymScalar& ax, SymScalar& ay);
};

// Counted handle on a symbolic object; may be null.
class SymSCMUIObject {
public:
    // Creates a new object with empty text, so a default handle is not null and the cells of a new
    // grid can be used at once.
    SymSCMUIObject();
    SymSCMUIObject(CEString const& text);
    SymSCMUIObject(SymMUIObject* object);
    SymSCMUIObject(SymSCMUIObject const& other);
    SymSCMUIObject& operator=(SymSCMUIObject const& other);
    ~SymSCMUIObject();

    void DeleteObject();

    // Neither this nor the star operator checks for null; a handle that may be null has to be
    // asked with IsNull() first.
    SymMUIObject* operator->() const { return m_object; }
    SymMUIObject& operator*() const { return *m_object; }
    SymMUIObject* get() const { return m_object; }
    bool IsNull() const { return m_object == nullptr; }

private:
    SymMUIObject* m_object;
};

class SymSCMUIObjectListIterator;

// Owns heap copies of handles, not the objects as such. Copying a list copies the handles, so both
// lists then refer to the same objects and Offset on one moves the items of the other.
class SymSCMUIObjectList : public SCList {
public:
    SymSCMUIObjectList() = default;
    SymSCMUIObjectList(SymSCMUIObjectList const& other);
    SymSCMUIObjectList& operator=(SymSCMUIObjectList const& other);
    ~SymSCMUIObjectList() override;

    void AppendHandle(SymSCMUIObject const& handle);
    void InsertHandle(SymSCMUIObject const& handle);

    // Restarts the single cursor of this list, so a nested loop over the same list would disturb
    // the outer one; use a separate iterator there.
    SymSCMUIObject* head();
    SymSCMUIObject* next();
    SymSCMUIObject* tail();
    // Removes the first item.
    bool pop(SymSCMUIObject& out);
    void clear();
    SymSCMUIObjectList& operator+=(SymSCMUIObjectList const& other);

    // Gives a row the amount by which it must be shifted for its highest child to start at 0.
    SymScalar MinimumY0();
    void Offset(SymScalar const& dx, SymScalar const& dy);

private:
    // Created by head() and owned by the list. It is not copied with the list, so a copy starts
    // without one.
    SymSCMUIObjectListIterator* m_cursor = nullptr;
};

class SymSCMUIObjectListIterator : public SCListIterator {
public:
    explicit SymSCMUIObjectListIterator(SymSCMUIObjectList const& list);
    virtual SymSCMUIObject* Next();
    virtual SymSCMUIObject* Head();
    virtual ~SymSCMUIObjectListIterator() = default;
};

// ---------------------------------------------------------------- aligners

class SymMUIAligner {
public:
    // Moves first and second as needed and writes the joined box to result. An implementation
    // fills one direction, either x and width or y, height and centerline, so a complete box takes
    // two aligners.
    virtual void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) = 0;
    virtual ~SymMUIAligner() = default;
};

// Moves the box with the higher center line down, so that neither gets a negative y.
class SymHorizontalCenterlineAligner : public SymMUIAligner {
public:
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
};

// Leaves first in place and lets second rise above it. This suits a chain in which first is the
// result so far: boxes already placed stay valid, and one shift at the end brings the smallest y
// to 0.
class SymForwardHorizontalCenterlineAligner : public SymMUIAligner {
public:
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
};

// Centers the shorter box beside the taller one without regard to second's center line; the result
// takes over first's line.
class SymHorizontalCenteredAligner : public SymMUIAligner {
public:
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
};

// Centers the narrower of two stacked boxes; the vertical placing is left to SymColumnAligner.
class SymVerticalCenteredAligner : public SymMUIAligner {
public:
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
};

// Expects the base as first and the script as second. The script takes the top and the base goes
// down, taking the center line with it.
class SymSuperscriptAligner : public SymMUIAligner {
public:
    explicit SymSuperscriptAligner(SymScalar overlap) : overlap(std::move(overlap)) {}
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
    SymScalar overlap;
};

// Expects the base as first; the base stays at the top, so the center line remains that of the
// base.
class SymSubscriptAligner : public SymMUIAligner {
public:
    explicit SymSubscriptAligner(SymScalar overlap) : overlap(std::move(overlap)) {}
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
    SymScalar overlap;
};

// Places second to the right of first. Sets no vertical field.
class SymRowAligner : public SymMUIAligner {
public:
    explicit SymRowAligner(SymScalar gap) : gap(std::move(gap)) {}
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
    SymScalar gap;
};

// Places second below first and puts the center line in the middle of the gap. Sets no horizontal
// field.
class SymColumnAligner : public SymMUIAligner {
public:
    explicit SymColumnAligner(SymScalar gap) : gap(std::move(gap)) {}
    void Align(SymMUILocation& first, SymMUILocation& second, SymMUILocation& result) override;
    SymScalar gap;
};

// ------------------------------------------------------------ arity bases

class SymMUIUnaryObject : public SymMUIObject {
public:
    explicit SymMUIUnaryObject(SymSCMUIObject const& a) : first(a) {}
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    SymSCMUIObject first;
};

// Its displayed pass gives both children the parent's own level. A kind that lays a child out at
// level + 1 must override that pass, as SymMUISuperscript does.
class SymMUIBinaryObject : public SymMUIObject {
public:
    SymMUIBinaryObject(SymSCMUIObject const& a, SymSCMUIObject const& b) : first(a), second(b) {}
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    SymSCMUIObject first;
    SymSCMUIObject second;
};

class SymMUITernaryObject : public SymMUIObject {
public:
    SymMUITernaryObject(SymSCMUIObject const& a, SymSCMUIObject const& b, SymSCMUIObject const& c)
        : first(a), second(b), third(c) {}
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    SymSCMUIObject first;
    SymSCMUIObject second;
    SymSCMUIObject third;
};

class SymMUIQuaternaryObject : public SymMUIObject {
public:
    SymMUIQuaternaryObject(SymSCMUIObject const& a, SymSCMUIObject const& b, SymSCMUIObject const& c,
                           SymSCMUIObject const& d)
        : first(a), second(b), third(c), fourth(d) {}
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    SymSCMUIObject first;
    SymSCMUIObject second;
    SymSCMUIObject third;
    SymSCMUIObject fourth;
};

// ------------------------------------------------------------------ kinds

class SymMUIString : public SymMUIObject {
public:
    explicit SymMUIString(CEString text) : text(std::move(text)) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
    int Length() override;

    CEString text;
};

// A row of any number of children on a common center line, with a cached length that the two
// adding methods mark as stale.
class SymMUILinearObject : public SymMUIObject {
public:
    SymMUILinearObject() = default;
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
    int Length() override;
    // Leaves this row as it is and returns a new one with the same children plus the object. The
    // children are shared, so laying out either row moves them for both.
    virtual SymSCMUIObject AppendObject(SymMUIObject* object);
    virtual SymSCMUIObject PrependObject(SymMUIObject* object);

    void Append(SymSCMUIObject const& handle);
    void Insert(SymSCMUIObject const& handle);
    void ComputeLength();
    SymSCMUIObject shallow_clone();
    SymSCMUIObject AppendLinearObject(SymMUILinearObject* other);

    SymSCMUIObjectList children;
    int32_t cachedLength = 1;
    // True in a new row, which is why a fresh clone may fill its children directly. Other direct
    // changes to children must set it, or Length() keeps returning the old value.
    bool lengthIsStale = true;
};

class SymMUIArray : public SymMUIObject {
public:
    SymMUIArray(int rows, int columns);
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;

    // Cells are stored row by row: with 3 columns, row 1 and column 2 is index 5. The indexes are
    // not checked.
    SymSCMUIObject& Cell(int row, int column) { return cells[static_cast<size_t>(row) * columns + column]; }
    // Grows the grid but does not shrink it; a smaller argument keeps the present size in that
    // direction.
    void ReSize(int newRows, int newColumns);
    void OffsetRow(int row, SymScalar const& dx, SymScalar const& dy);
    void OffsetColumn(int column, SymScalar const& dx, SymScalar const& dy);
    SymScalar MinimumY0InRow(int row);
    SymScalar MaximumWidthInColumn(int column);
    void AlignRows(int level);
    void AlignColumns(int level);

    // The constructor computes the number of cells from rows and columns, and members are
    // initialized in the order of declaration, so both must stay above cells.
    int32_t rows;
    int32_t columns;
    std::vector<SymSCMUIObject> cells;
};

class SymMUIDivide : public SymMUIBinaryObject {
public:
    SymMUIDivide(SymSCMUIObject const& numerator, SymSCMUIObject const& denominator)
        : SymMUIBinaryObject(numerator, denominator) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
};

class SymMUISqrt : public SymMUIUnaryObject {
public:
    explicit SymMUISqrt(SymSCMUIObject const& radicand) : SymMUIUnaryObject(radicand) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;

    // Offset of the radicand inside the root, filled in by SqrtSize on each layout and then copied
    // to the child.
    SymScalar childX = SymScalar(0);
    SymScalar childY = SymScalar(0);
};

class SymMUISuperscript : public SymMUIBinaryObject {
public:
    SymMUISuperscript(SymSCMUIObject const& base, SymSCMUIObject const& script) : SymMUIBinaryObject(base, script) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
};

// Replaces the vertical placing alone; drawing and the displayed pass, with the script at level +
// 1, are inherited.
class SymMUISubscript : public SymMUISuperscript {
public:
    SymMUISubscript(SymSCMUIObject const& base, SymSCMUIObject const& index) : SymMUISuperscript(base, index) {}
    int Type() const override;
    void ComputeLocation(int level) override;
};

// Layout and display are written once here and call the virtual methods for size, drawing and the
// presence of a right sign, so a new delimiter overrides those.
class SymMUIParentheses : public SymMUIUnaryObject {
public:
    explicit SymMUIParentheses(SymSCMUIObject const& content) : SymMUIUnaryObject(content) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
    virtual void ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                                 SymScalar& height);
    virtual void DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual void DrawRightParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height);
    virtual bool HaveRightParenthesis();

    // Both boxes are relative to this object's corner, like the box of a child.
    SymMUILocation leftParenthesis;
    SymMUILocation rightParenthesis;
};

class SymMUIAbs : public SymMUIParentheses {
public:
    explicit SymMUIAbs(SymSCMUIObject const& content) : SymMUIParentheses(content) {}
    int Type() const override;
    void ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                         SymScalar& height) override;
    void DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    void DrawRightParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
};

// Has a sign on the left alone: HaveRightParenthesis() returns false, which drops the right one
// from both the width and the drawing.
class SymMUIPiecewise : public SymMUIParentheses {
public:
    explicit SymMUIPiecewise(SymSCMUIObject const& content) : SymMUIParentheses(content) {}
    int Type() const override;
    void ParenthesisSize(int level, SymScalar contentWidth, SymScalar contentHeight, SymScalar& width,
                         SymScalar& height) override;
    void DrawLeftParenthesis(int level, SymScalar x, SymScalar y, SymScalar width, SymScalar height) override;
    bool HaveRightParenthesis() override;
};

// Children: upper limit, lower limit, body.
class SymMUISummation : public SymMUITernaryObject {
public:
    SymMUISummation(SymSCMUIObject const& upper, SymSCMUIObject const& lower, SymSCMUIObject const& body)
        : SymMUITernaryObject(upper, lower, body) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, SymScalar x, SymScalar y) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
    virtual SymScalar SymbolGap(int level);
    virtual void DisplaySymbol(int level, SymScalar x, SymScalar y);

    // The sign is not a node of its own, so its box is kept here and moved by hand together with
    // the children.
    SymMUILocation symbol;
};

// Shares the whole layout of the summation and differs in the gap and the sign it draws.
class SymMUIIntegration : public SymMUISummation {
public:
    using SymMUISummation::SymMUISummation;
    int Type() const override;
    SymScalar SymbolGap(int level) override;
    void DisplaySymbol(int level, SymScalar x, SymScalar y) override;
};

// Takes no room and draws nothing.
class SymMUIIndefiniteIntegration : public SymMUIBinaryObject {
public:
    SymMUIIndefiniteIntegration(SymSCMUIObject const& integrand, SymSCMUIObject const& other)
        : SymMUIBinaryObject(integrand, other) {}
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, SymScalar x, SymScalar y, SymScalarList& quantities) override;
    virtual SymScalar SymbolGap(int level);
    virtual void DisplaySymbol(int level, SymScalar x, SymScalar y);
};
