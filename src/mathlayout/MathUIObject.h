// Two-dimensional layout of formulas: a tree of boxes (texts, rows, fractions,
// roots, scripts, big operators, delimiters, grids) shared through counted
// handles. Every object prints itself as plain text, presentation MathML and
// TeX, and lays itself out on the display system installed in
// MUIObject::m_display_system.
#pragma once

#include "base/CEString.h"
#include "base/SCList.h"

#include <cstdint>
#include <vector>

class MathDisplaySystem;
class MUICursorLocation;
class MUICursorSelection;
class MUIFunctional;
class MUIString;
class SCMUIObject;
class SCMUIObjectListIterator;
class SymExpression;
class SymSCMUIObject;

// Cursor movement: the direction of a key, and the answers of an object.
enum CursorDirection { CursorUp = 0, CursorDown = 1, CursorLeft = 2, CursorRight = 3 };
// CursorMoved: the object moved the cursor; CursorAtEdge: the cursor is in
// the object but cannot move further inside it; CursorNotHere: it is not.
enum { CursorMoved = 0, CursorAtEdge = 1, CursorNotHere = 2 };

// Box of one object; y grows downwards, all lengths in display units.
struct MUILocation {
    int32_t x = 0;
    int32_t y = 0;
    int32_t displayedX = 0;
    int32_t displayedY = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t centerline = 0;
};

// The three text forms every layout object prints.
enum class MUINotation { Text, MathML, Tex };

class MUIObject {
public:
    MUIObject() = default;
    MUIObject(MUIObject const&) = delete;
    MUIObject& operator=(MUIObject const&) = delete;
    virtual ~MUIObject();

    virtual int Type() const;
    virtual void ComputeLocation(int level);
    virtual void ComputeDisplayedLocation(int level, int parentX, int parentY);
    virtual void Display(int level, int parentX, int parentY) = 0;
    virtual SCMUIObject AppendString(MUIString* text);
    virtual SCMUIObject PrependString(MUIString* text);
    virtual SCMUIObject AppendObject(MUIObject* other);
    virtual SCMUIObject PrependObject(MUIObject* other);
    virtual SCMUIObject Parenthesize();
    virtual int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag);
    virtual MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b);
    virtual void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction);
    virtual bool ContainsCursorLocation(MUICursorLocation const& location);
    virtual MUICursorLocation ClosestCursorLocation(int x, int y);
    virtual void CursorIndexToLocation(int index, int& x, int& y);
    // The symbolic mirror of the subtree; objects without a mirror of their
    // own (test leaves) mirror as an empty text.
    virtual SymSCMUIObject CreateSymSCMUIObject();
    virtual void ApplyFunctionalToChildren(MUIFunctional& functional);
    virtual int Length();
    virtual SCMUIObject MergeObject(SCMUIObject const& other);
    virtual SCMUIObject Left(int n);
    virtual SCMUIObject Mid(int n);
    virtual bool IsEmpty();

    // The printers append to one buffer; AsString, AsMathML and AsTex are
    // convenience wrappers around Print.
    virtual void Print(CEString& out, MUINotation notation);
    CEString AsString();
    CEString AsMathML();
    CEString AsTex();

    // Stores the displayed corner (parent corner + own offset) and returns it.
    void PlaceDisplayed(int parentX, int parentY, int& ax, int& ay);

    // Number of handles on the object. Kept at 32 bits so that heavily shared
    // objects cannot wrap the count and be freed while still in use.
    int32_t referenceCount = 0;
    int32_t level = 0;
    MUILocation location;

    static MathDisplaySystem* m_display_system;

protected:
    // The installed display system, or a fallback with the default metrics
    // that measures and draws nothing when none is installed.
    static MathDisplaySystem& DisplaySystem();
};

// Counted handle on a layout object; may be null.
class SCMUIObject {
public:
    SCMUIObject();
    SCMUIObject(CEString const& text);
    SCMUIObject(MUIObject* object);
    SCMUIObject(SCMUIObject const& other);
    SCMUIObject& operator=(SCMUIObject const& other);
    ~SCMUIObject();

    void DeleteObject();

    MUIObject* operator->() const { return m_object; }
    MUIObject& operator*() const { return *m_object; }
    MUIObject* get() const { return m_object; }
    bool IsNull() const { return m_object == nullptr; }

    SCMUIObject operator+(SCMUIObject const& other) const;
    SCMUIObject& operator+=(SCMUIObject const& other);
    SCMUIObject Left(int n) const;
    SCMUIObject Mid(int n) const;
    SCMUIObject Mid(int start, int end) const;
    SCMUIObject Right(int n) const;
    int Length() const;

    // Editing. Each returns the edited object (this one unchanged, with the
    // location untouched, when the positions lie outside it); status, when
    // given, receives CursorMoved or CursorNotHere.
    SCMUIObject InsertObjectAtIndex(int index, SCMUIObject& object, MUICursorLocation& location, int* status = nullptr);
    SCMUIObject DeleteSelection(int start, int end, MUICursorLocation& location, int* status = nullptr);
    // Tree-wide: reassign the handle of the located object wherever the tree
    // holds it; CursorNotHere when the tree does not hold it.
    SCMUIObject InsertObjectAtLocation(SCMUIObject const& object, MUICursorLocation& location, int* status = nullptr);
    SCMUIObject DeleteSelection(MUICursorSelection& selection, MUICursorLocation& location, int* status = nullptr);

    // The text form parsed back into an expression (an evaluated copy goes
    // to out); false, and out unchanged, when the text does not parse. With
    // coordinates the text is read as a pair "(x,y)".
    bool GetSymExpression(SymExpression& out, bool evaluate, bool coordinates) const;
    // The same for the first two rows of a grid's first column; for any
    // other object, first as GetSymExpression and second the scalar 0.
    bool GetSymExpressions(SymExpression& first, SymExpression& second, bool evaluate, bool coordinates) const;

    static void StripOverallParentheses(CEString& text);
    static void EnforceOverallParentheses(CEString& text);
    static void BalanceParentheses(CEString& text);
    static void CleanupCoordinates(CEString& text);

private:
    MUIObject* m_object;
};

// Parses a text of the expression language as the layout tree reads its
// texts back: true with the parsed expression in out, false (out unchanged)
// on any error. Defined by the expression parser, a layer above.
bool ParseLayoutText(CEString const& text, bool evaluate, SymExpression& out);

// Visitor over handles; receiving handles lets a functional replace the
// object its parent holds.
class MUIFunctional {
public:
    virtual void ApplyRecursive(SCMUIObject& handle) = 0;
    virtual void Apply(SCMUIObject& handle) = 0;
    virtual ~MUIFunctional() = default;
};

// A position inside a layout object.
class MUICursorLocation {
public:
    MUICursorLocation(SCMUIObject const& object, int index) : object(object), index(index) {}
    MUICursorLocation(MUIObject* object, int index);
    // x from the object's CursorIndexToLocation, top and bottom of its box.
    void CursorLine(int& x, int& top, int& bottom) const;

    SCMUIObject object;
    int32_t index;
};

// The positions from start to end of one object; start <= end.
class MUICursorSelection {
public:
    MUICursorSelection(SCMUIObject const& object, int a, int b);
    MUICursorSelection(MUIObject* object, int a, int b);
    void SelectionBox(int& left, int& top, int& right, int& bottom) const;
    SCMUIObject CopySelection() const;

    SCMUIObject object;
    int32_t start;
    int32_t end;
};

// Children before parents.
class RecurseFirstMUIFunctional : public MUIFunctional {
public:
    void ApplyRecursive(SCMUIObject& handle) override;
};

class InsertObjectFunctional : public RecurseFirstMUIFunctional {
public:
    InsertObjectFunctional(MUICursorLocation* location, SCMUIObject const& object)
        : location(location), object(object) {}
    void Apply(SCMUIObject& handle) override;

    MUICursorLocation* location;
    SCMUIObject object;
    int status = CursorNotHere;
};

class DeleteSelectionFunctional : public RecurseFirstMUIFunctional {
public:
    DeleteSelectionFunctional(MUICursorSelection* selection, MUICursorLocation* location)
        : selection(selection), location(location) {}
    void Apply(SCMUIObject& handle) override;

    MUICursorSelection* selection;
    MUICursorLocation* location;
    int status = CursorNotHere;
};

// Replaces every row by its flattened version.
class FlattenLinearMathObjectsFunctional : public RecurseFirstMUIFunctional {
public:
    void Apply(SCMUIObject& handle) override;
};

// Finds the outermost object of a type that holds the cursor; never looks
// inside an object of that type.
class CursorInTypeFunctional : public MUIFunctional {
public:
    CursorInTypeFunctional(MUICursorLocation* location, int type) : location(location), type(type) {}
    void ApplyRecursive(SCMUIObject& handle) override;
    void Apply(SCMUIObject& handle) override;

    MUICursorLocation* location;
    int32_t type;
    MUIObject* found = nullptr;
};

// A list of owned handles.
class SCMUIObjectList : public SCList {
public:
    SCMUIObjectList() = default;
    SCMUIObjectList(SCMUIObjectList const& other);
    SCMUIObjectList& operator=(SCMUIObjectList const& other);
    ~SCMUIObjectList() override;

    void AppendHandle(SCMUIObject const& handle);
    void InsertHandle(SCMUIObject const& handle);

    SCMUIObject* head();
    SCMUIObject* next();
    SCMUIObject* tail();
    bool pop(SCMUIObject& out);
    void clear();
    SCMUIObjectList& operator+=(SCMUIObjectList const& other);

    int MinimumY0();
    void Offset(int dx, int dy);

private:
    SCMUIObjectListIterator* m_cursor = nullptr;
};

class SCMUIObjectListIterator : public SCListIterator {
public:
    explicit SCMUIObjectListIterator(SCMUIObjectList const& list);
    virtual SCMUIObject* Next();
    virtual SCMUIObject* Head();
    virtual ~SCMUIObjectListIterator() = default;
};

// ---------------------------------------------------------------- texts, rows

class MUIString : public MUIObject {
public:
    explicit MUIString(CEString text);
    ~MUIString() override;

    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void Display(int level, int parentX, int parentY) override;
    SCMUIObject AppendString(MUIString* text) override;
    SCMUIObject PrependString(MUIString* text) override;
    SCMUIObject Parenthesize() override;
    int Length() override;
    SCMUIObject MergeObject(SCMUIObject const& other) override;
    SCMUIObject Left(int n) override;
    SCMUIObject Mid(int n) override;
    bool IsEmpty() override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    void CursorIndexToLocation(int index, int& x, int& y) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    void Print(CEString& out, MUINotation notation) override;

    CEString text;
};

class MUILinearObject : public MUIObject {
public:
    MUILinearObject() = default;
    ~MUILinearObject() override;

    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void Display(int level, int parentX, int parentY) override;
    SCMUIObject AppendString(MUIString* text) override;
    SCMUIObject PrependString(MUIString* text) override;
    SCMUIObject AppendObject(MUIObject* other) override;
    SCMUIObject PrependObject(MUIObject* other) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    int Length() override;
    SCMUIObject MergeObject(SCMUIObject const& other) override;
    SCMUIObject Left(int n) override;
    SCMUIObject Mid(int n) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    void CursorIndexToLocation(int index, int& x, int& y) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    void Print(CEString& out, MUINotation notation) override;

    void Append(SCMUIObject const& element);
    void Insert(SCMUIObject const& element);
    MUILinearObject* shallow_clone();
    SCMUIObject AppendLinearObject(MUILinearObject* other);
    void ComputeLength();
    SCMUIObject flattened_version();

    SCMUIObjectList children;
    int32_t cachedLength = 1;
    bool lengthIsStale = true;
};

// Joins layout objects one after another into what a + b + c ... of their handles gives, object
// for object, in time proportional to the pieces: each + copies the text or the row built so far,
// so that a sum of many terms laid out with + took time quadratic in its terms. The texts joined
// at the end are held as one growing text, and the row grows in place.
class MUIRowBuilder {
public:
    // The value so far, then this piece after it.
    void Append(SCMUIObject const& piece);
    // What the pieces joined give; the builder is spent.
    SCMUIObject Result();

private:
    enum class State { Single, Text, Row };
    // The row's elements from the value so far, its last text held as the tail.
    void StartRow(SCMUIObject const& first);
    void AppendToRow(SCMUIObject const& piece);
    void AddChild(SCMUIObject const& child);
    void FlushTail();

    State m_state = State::Single;
    // The value while it is a single object: none yet (null), a text, a row or another object.
    SCMUIObject m_single{static_cast<MUIObject*>(nullptr)};
    // The text while the value is a text joined here, or the row's last element when it is a text.
    CEString m_text;
    bool m_has_tail = false;
    MUILinearObject* m_row = nullptr;
    SCMUIObject m_row_handle{static_cast<MUIObject*>(nullptr)};
};

// Arity bases of the structured objects; a child not given is an empty text.
class MUIUnaryObject : public MUIObject {
public:
    explicit MUIUnaryObject(SCMUIObject const& a = SCMUIObject());
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SCMUIObject first;
};

class MUIBinaryObject : public MUIObject {
public:
    MUIBinaryObject(SCMUIObject const& a = SCMUIObject(), SCMUIObject const& b = SCMUIObject());
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SCMUIObject first;
    SCMUIObject second;
};

class MUITernaryObject : public MUIObject {
public:
    MUITernaryObject(SCMUIObject const& a = SCMUIObject(), SCMUIObject const& b = SCMUIObject(),
                     SCMUIObject const& c = SCMUIObject());
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SCMUIObject first;
    SCMUIObject second;
    SCMUIObject third;
};

class MUIQuaternaryObject : public MUIObject {
public:
    MUIQuaternaryObject(SCMUIObject const& a = SCMUIObject(), SCMUIObject const& b = SCMUIObject(),
                        SCMUIObject const& c = SCMUIObject(), SCMUIObject const& d = SCMUIObject());
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SCMUIObject first;
    SCMUIObject second;
    SCMUIObject third;
    SCMUIObject fourth;
};

// ------------------------------------------------- fractions, roots, scripts

class MUIDivide : public MUIBinaryObject {
public:
    MUIDivide(SCMUIObject const& numerator, SCMUIObject const& denominator);
    ~MUIDivide() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
};

class MUISqrt : public MUIUnaryObject {
public:
    explicit MUISqrt(SCMUIObject const& radicand);
    ~MUISqrt() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;

    // Offset of the radicand inside the radical, written by SqrtSize.
    int32_t childX = 0;
    int32_t childY = 0;
};

class MUISuperscript : public MUIBinaryObject {
public:
    MUISuperscript(SCMUIObject const& base, SCMUIObject const& script);
    ~MUISuperscript() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
};

class MUISubscript : public MUISuperscript {
public:
    MUISubscript(SCMUIObject const& base, SCMUIObject const& index);
    ~MUISubscript() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
};

// ------------------------------------------------------------ big operators

// Children: upper limit (first), lower limit (second), body (third).
class MUISummation : public MUITernaryObject {
public:
    MUISummation(SCMUIObject const& upper, SCMUIObject const& lower, SCMUIObject const& body);
    ~MUISummation() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    virtual int SymbolGap(int level);
    virtual void DisplaySymbol(int level, int x, int y);

    MUILocation symbol;
};

class MUIIntegration : public MUISummation {
public:
    MUIIntegration(SCMUIObject const& upper, SCMUIObject const& lower, SCMUIObject const& body);
    ~MUIIntegration() override;
    int Type() const override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    int SymbolGap(int level) override;
    void DisplaySymbol(int level, int x, int y) override;

    // The text form with the variable of integration.
    CEString AsString(CEString const& variable);
    void PrintWithVariable(CEString& out, CEString const& variable);
};

// Integrand (first) and a second operand; takes no room and draws nothing.
class MUIIndefiniteIntegration : public MUIBinaryObject {
public:
    MUIIndefiniteIntegration(SCMUIObject const& integrand, SCMUIObject const& other);
    ~MUIIndefiniteIntegration() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    virtual int SymbolGap(int level);
    virtual void DisplaySymbol(int level, int x, int y);

    CEString AsString(CEString const& variable);
};

// ------------------------------------------------------------------- grids

class MUIArray : public MUIObject {
public:
    MUIArray(int rows, int columns);
    ~MUIArray() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override;
    void Display(int level, int parentX, int parentY) override;
    void ApplyFunctionalToChildren(MUIFunctional& functional) override;
    void Print(CEString& out, MUINotation notation) override;
    int MoveCursorLocation(MUICursorLocation& location, CursorDirection direction, bool flag) override;
    MUICursorSelection FlattenSelection(MUICursorLocation const& a, MUICursorLocation const& b) override;
    void FlattenCursorLocation(MUICursorLocation& location, CursorDirection direction) override;
    bool ContainsCursorLocation(MUICursorLocation const& location) override;
    MUICursorLocation ClosestCursorLocation(int x, int y) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    // True when the location is the grid itself (row and column -1) or in a
    // cell (the first such cell in row order).
    bool ContainsCursorLocationAt(MUICursorLocation const& location, int& row, int& column);

    SCMUIObject& Cell(int row, int column) { return cells[static_cast<size_t>(row) * columns + column]; }
    void ReSize(int newRows, int newColumns);
    int MinimumY0InRow(int row);
    int MaximumWidthInColumn(int column);
    void OffsetRow(int row, int dx, int dy);
    void OffsetColumn(int column, int dx, int dy);
    void AlignRows(int level);
    void AlignColumns(int level);

    int32_t rows;
    int32_t columns;
    // Row order: cell (i, j) at i * columns + j.
    std::vector<SCMUIObject> cells;
};

// --------------------------------------------------------------- delimiters

class MUIParentheses : public MUIUnaryObject {
public:
    explicit MUIParentheses(SCMUIObject const& content);
    ~MUIParentheses() override;
    int Type() const override;
    void ComputeLocation(int level) override;
    void Display(int level, int parentX, int parentY) override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;

    virtual void ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height);
    virtual void DrawLeftParenthesis(int level, int x, int y, int width, int height);
    virtual void DrawRightParenthesis(int level, int x, int y, int width, int height);
    virtual bool HaveRightParenthesis();

    MUILocation leftParenthesis;
    MUILocation rightParenthesis;
};

class MUIAbs : public MUIParentheses {
public:
    explicit MUIAbs(SCMUIObject const& content);
    ~MUIAbs() override;
    int Type() const override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    void ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) override;
    void DrawLeftParenthesis(int level, int x, int y, int width, int height) override;
    void DrawRightParenthesis(int level, int x, int y, int width, int height) override;
};

class MUIPiecewise : public MUIParentheses {
public:
    explicit MUIPiecewise(SCMUIObject const& content);
    ~MUIPiecewise() override;
    int Type() const override;
    void Print(CEString& out, MUINotation notation) override;
    SymSCMUIObject CreateSymSCMUIObject() override;
    void ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) override;
    void DrawLeftParenthesis(int level, int x, int y, int width, int height) override;
    bool HaveRightParenthesis() override;

    void AddRow();
};
