/*
 * Supplies the fallback behaviour of a display system and the arithmetic that places two boxes
 * against each other. Several defaults do nothing, while a few forward to a related operation, so
 * that a concrete system overriding the basic one gets the derived one as well. An aligner works
 * in one direction: it writes either x and width, or y, height and centre line. A layout method
 * can therefore run a horizontal and a vertical aligner over the same boxes and the same result in
 * either order.
 */
#include "mathlayout/MathUIObjectDisplaySystem.h"

#include "mathlayout/MathUIObject.h"

#include <algorithm>
#include <cwchar>
#include <string>

void MathDisplaySystem::ComputeTextSize(wchar_t const*, int, int&, int&) {}

// Measures the first count characters through a copy, as the other overload takes no count. For
// "abc" a count of 2 measures "ab" and a count of 9 the whole text; null text or a count below 1
// measures the empty text. The text must be zero-terminated even when count is smaller than its
// length.
void MathDisplaySystem::ComputeTextSize(wchar_t const* text, int count, int level, int& width, int& height) {
    std::wstring prefix;
    if (text != nullptr && count > 0) {
        size_t length = std::wcslen(text);
        prefix.assign(text, std::min(length, static_cast<size_t>(count)));
    }
    ComputeTextSize(prefix.c_str(), level, width, height);
}

// The default lengths ignore the script level.
int MathDisplaySystem::DivideGap(int) { return 3; }
int MathDisplaySystem::DivideOverlap(int) { return 3; }
int MathDisplaySystem::DivideXGap(int) { return 2; }
int MathDisplaySystem::SuperscriptOverlap(int) { return 5; }
int MathDisplaySystem::ArrayVerticalGap(int) { return 10; }
int MathDisplaySystem::ArrayHorizontalGap(int) { return 10; }
int MathDisplaySystem::SummationGap(int) { return 15; }
int MathDisplaySystem::IntegrationGap(int) { return 15; }
void MathDisplaySystem::SummationSize(int, int&, int&) {}
void MathDisplaySystem::SqrtSize(int, int, int, int&, int&, int&, int&) {}
void MathDisplaySystem::ParenthesisSize(int, int, int, int&, int&) {}

// A system without a curly bracket measure of its own gets the parenthesis size;
// DrawLeftCurlyBracket falls back in the same way, so size and drawing stay matched.
void MathDisplaySystem::CurlyBracketSize(int level, int contentWidth, int contentHeight, int& width, int& height) {
    ParenthesisSize(level, contentWidth, contentHeight, width, height);
}

void MathDisplaySystem::AbsSize(int, int, int, int&, int&) {}

// An empty text takes the room of one letter, so that its place in the formula stays visible.
void MathDisplaySystem::EmptySize(int level, int& width, int& height) { ComputeTextSize(L"a", level, width, height); }

void MathDisplaySystem::DisplayText(wchar_t const*, int, int, int) {}
void MathDisplaySystem::DisplayDivide(int, int, int, int) {}
void MathDisplaySystem::DrawLeftParenthesis(int, int, int, int, int) {}
void MathDisplaySystem::DrawRightParenthesis(int, int, int, int, int) {}

void MathDisplaySystem::DrawLeftCurlyBracket(int level, int x, int y, int width, int height) {
    DrawLeftParenthesis(level, x, y, width, height);
}

void MathDisplaySystem::DrawAbs(int, int, int, int) {}
void MathDisplaySystem::DrawSqrt(int, int, int, int, int) {}
void MathDisplaySystem::DrawEmpty(int, int, int, int) {}
void MathDisplaySystem::DisplaySummationSymbol(int, int, int) {}
void MathDisplaySystem::DisplayIntegrationSymbol(int, int, int) {}

// The old cursor goes first: in the reverse order, erasing it could wipe out part of a new one
// that overlaps it.
void MathDisplaySystem::MoveCursor(int oldX, int oldTop, int oldBottom, int newX, int newTop, int newBottom) {
    UndisplayCursor(oldX, oldTop, oldBottom);
    DisplayCursor(newX, newTop, newBottom);
}

void MathDisplaySystem::MoveSelection(int oldLeft, int oldTop, int oldRight, int oldBottom, int newLeft, int newTop,
                                      int newRight, int newBottom) {
    UndisplaySelection(oldLeft, oldTop, oldRight, oldBottom);
    DisplaySelection(newLeft, newTop, newRight, newBottom);
}

// The aligners read every input before writing, so that the result may be
// one of the two boxes.

void HorizontalCenterlineAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    const int32_t depth = std::max(first.height - first.centerline, second.height - second.centerline);
    int32_t centerline;
    if (second.centerline >= first.centerline) {
        centerline = second.centerline;
        first.y = second.centerline - first.centerline;
        second.y = 0;
    } else {
        centerline = first.centerline;
        second.y = first.centerline - second.centerline;
        first.y = 0;
    }
    result.y = 0;
    result.centerline = centerline;
    result.height = centerline + depth;
}

void ForwardHorizontalCenterlineAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    const int32_t firstY = first.y;
    const int32_t firstCenterline = first.centerline;
    const int32_t firstBottom = first.y + first.height;
    // May be negative when the second box reaches higher than the first. The result then does not
    // cover that upper part; MUILinearObject::ComputeLocation corrects for it once the row is
    // complete.
    second.y = firstCenterline - second.centerline;
    const int32_t secondBottom = second.y + second.height;
    result.y = firstY;
    result.centerline = firstCenterline;
    result.height = std::max(firstBottom, secondBottom);
}

// Moves the lower of the two boxes and leaves the y of the higher one alone, so that y has to be 0
// beforehand. The result's axis is that of the first box, wherever it ends up.
void HorizontalCenteredAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    if (first.height < second.height) {
        const int32_t height = second.height;
        first.y = (second.height - first.height) / 2;
        const int32_t centerline = first.centerline + first.y;
        result.y = 0;
        result.height = height;
        result.centerline = centerline;
    } else {
        const int32_t height = first.height;
        const int32_t centerline = first.centerline;
        second.y = (first.height - second.height) / 2;
        result.y = 0;
        result.height = height;
        result.centerline = centerline;
    }
}

// Moves the narrower box and leaves the x of the wider one alone, which is expected to be 0
// already.
void VerticalCenteredAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    if (first.width > second.width) {
        const int32_t width = first.width;
        second.x = (first.width - second.width) / 2;
        result.x = 0;
        result.width = width;
    } else {
        const int32_t width = second.width;
        first.x = (second.width - first.width) / 2;
        result.x = 0;
        result.width = width;
    }
}

void SuperscriptAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    second.y = 0;
    // The overlap is how far the exponent's box reaches down beside the base. With an exponent 12
    // high, overlap 5 and a base 20 high, the base starts at 7 and the result is 27 high.
    first.y = second.height - overlap;
    const int32_t centerline = first.centerline + first.y;
    const int32_t height = first.height + first.y;
    result.y = 0;
    result.centerline = centerline;
    result.height = height;
}

void SubscriptAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    first.y = 0;
    second.y = first.height - overlap;
    // The axis stays that of the base, so an index does not shift the base within its row.
    const int32_t centerline = first.centerline;
    const int32_t height = first.height + second.height - overlap;
    result.y = 0;
    result.centerline = centerline;
    result.height = height;
}

// The result starts at 0 and its width leaves out first.x, so the first box is expected to start
// at 0 too.
void RowAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    const int32_t width = first.width + second.width + gap;
    second.x = first.x + first.width + gap;
    result.x = 0;
    result.width = width;
}

void ColumnAligner::Align(MUILocation& first, MUILocation& second, MUILocation& result) {
    const int32_t height = first.height + second.height + gap;
    // The axis runs through the middle of the gap, which is where MUIDivide draws its bar. With a
    // first box 20 high and a gap of 3, the axis is at 21 and the second box starts at 23.
    const int32_t centerline = first.height + gap / 2;
    second.y = first.y + first.height + gap;
    result.y = 0;
    result.height = height;
    result.centerline = centerline;
}
