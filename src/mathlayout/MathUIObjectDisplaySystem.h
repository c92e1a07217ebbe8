// The measuring and drawing interface of the layout tree, and the aligners
// that place two boxes relative to each other.
#pragma once

#include <cstdint>

struct MUILocation;

// Lengths are in the concrete system's units; the level is the script depth.
// Operations returning sizes through references leave them unchanged by
// default; a concrete system supplies the measuring and drawing.
class MathDisplaySystem {
public:
    virtual ~MathDisplaySystem() = default;

    virtual void ComputeTextSize(wchar_t const* text, int level, int& width, int& height);
    virtual void ComputeTextSize(wchar_t const* text, int count, int level, int& width, int& height);
    virtual int DivideGap(int level);
    virtual int DivideOverlap(int level);
    virtual int DivideXGap(int level);
    virtual int SuperscriptOverlap(int level);
    virtual int ArrayVerticalGap(int level);
    virtual int ArrayHorizontalGap(int level);
    virtual int SummationGap(int level);
    virtual int IntegrationGap(int level);
    virtual void SummationSize(int level, int& width, int& height);
    virtual void IntegrationSize(int level, int& width, int& height) = 0;
    virtual void SqrtSize(int level, int contentWidth, int contentHeight, int& contentX, int& contentY, int& width,
                          int& height);
    virtual void ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height);
    virtual void CurlyBracketSize(int level, int contentWidth, int contentHeight, int& width, int& height);
    virtual void AbsSize(int level, int contentWidth, int contentHeight, int& width, int& height);
    virtual void EmptySize(int level, int& width, int& height);
    virtual void DisplayText(wchar_t const* text, int level, int x, int y);
    virtual void DisplayDivide(int level, int x1, int x2, int y);
    virtual void DrawLeftParenthesis(int level, int x, int y, int width, int height);
    virtual void DrawRightParenthesis(int level, int x, int y, int width, int height);
    virtual void DrawLeftCurlyBracket(int level, int x, int y, int width, int height);
    virtual void DrawRightCurlyBracket(int level, int x, int y, int width, int height) = 0;
    virtual void DrawAbs(int level, int x, int y, int height);
    virtual void DrawSqrt(int level, int x, int y, int width, int height);
    virtual void DrawEmpty(int x, int y, int width, int height);
    virtual void DisplaySummationSymbol(int level, int x, int y);
    virtual void DisplayIntegrationSymbol(int level, int x, int y);
    virtual void DisplayCursor(int x, int top, int bottom) = 0;
    virtual void DisplaySelection(int left, int top, int right, int bottom) = 0;
    virtual void UndisplayCursor(int x, int top, int bottom) = 0;
    virtual void UndisplaySelection(int left, int top, int right, int bottom) = 0;
    virtual void MoveCursor(int oldX, int oldTop, int oldBottom, int newX, int newTop, int newBottom);
    virtual void MoveSelection(int oldLeft, int oldTop, int oldRight, int oldBottom, int newLeft, int newTop,
                               int newRight, int newBottom);
};

// Places a first and a second box and writes the box holding both into the
// result. Each aligner writes only the fields it names; the three boxes may
// be the same object.
class MUIAligner {
public:
    virtual void Align(MUILocation& first, MUILocation& second, MUILocation& result) = 0;
    virtual ~MUIAligner() = default;
};

// Puts both axes on one line.
class HorizontalCenterlineAligner : public MUIAligner {
public:
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
};

// Puts the second box's axis on the first box's axis, leaving the first box.
class ForwardHorizontalCenterlineAligner : public MUIAligner {
public:
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
};

// Centres the two boxes on each other vertically.
class HorizontalCenteredAligner : public MUIAligner {
public:
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
};

// Centres two stacked boxes horizontally.
class VerticalCenteredAligner : public MUIAligner {
public:
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
};

// First box a base, second its exponent above it.
class SuperscriptAligner : public MUIAligner {
public:
    explicit SuperscriptAligner(int32_t overlap) : overlap(overlap) {}
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
    int32_t overlap;
};

// First box a base, second its index below it.
class SubscriptAligner : public MUIAligner {
public:
    explicit SubscriptAligner(int32_t overlap) : overlap(overlap) {}
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
    int32_t overlap;
};

// Second box to the right of the first.
class RowAligner : public MUIAligner {
public:
    explicit RowAligner(int32_t gap) : gap(gap) {}
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
    int32_t gap;
};

// Second box below the first.
class ColumnAligner : public MUIAligner {
public:
    explicit ColumnAligner(int32_t gap) : gap(gap) {}
    void Align(MUILocation& first, MUILocation& second, MUILocation& result) override;
    int32_t gap;
};
