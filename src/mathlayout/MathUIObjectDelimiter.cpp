// Parentheses, absolute values and piecewise braces.
#include "mathlayout/MathUIObject.h"

#include "base/Downcast.h"
#include "mathlayout/MathUIObjectDisplaySystem.h"

namespace {

// One pair of literals per notation, used by PrintDelimited. The TeX pair has to match: TeX
// rejects a \left without a \right, so a construct without a closing sign still needs an entry in
// texClose.
struct DelimiterForms {
    wchar_t const* textOpen;
    wchar_t const* textClose;
    wchar_t const* mathmlOpen;
    wchar_t const* mathmlClose;
    wchar_t const* texOpen;
    wchar_t const* texClose;
};

// A plain <mfenced> draws round parentheses by default in MathML, so no open or close attribute is
// given here.
constexpr DelimiterForms kParenthesesForms{L"(", L")", L"<mfenced>", L"</mfenced>", L"\\left (", L"\\right )"};
constexpr DelimiterForms kAbsForms{L"abs(",       L")",        L"<mfenced open = '|' close = '|'>",
                                   L"</mfenced>", L"\\left |", L"\\right |"};
// "\\right." is TeX's empty delimiter: it closes the group begun by \left\{ and draws nothing.
constexpr DelimiterForms kPiecewiseForms{L"piecewise(", L")",         L"<mfenced open = '{'>",
                                         L"</mfenced>", L"\\left\\{", L"\\right."};

// Starts from the text pair and replaces it for MathML and TeX. With kParenthesesForms and the
// content x, the TeX result is "\left (x\right )".
void PrintDelimited(CEString& out, MUINotation notation, DelimiterForms const& forms, MUIObject& content) {
    wchar_t const* open = forms.textOpen;
    wchar_t const* close = forms.textClose;
    if (notation == MUINotation::MathML) {
        open = forms.mathmlOpen;
        close = forms.mathmlClose;
    } else if (notation == MUINotation::Tex) {
        open = forms.texOpen;
        close = forms.texClose;
    }
    out += open;
    content.Print(out, notation);
    out += close;
}

} // namespace

// ------------------------------------------------------------- MUIParentheses

MUIParentheses::MUIParentheses(SCMUIObject const& content) : MUIUnaryObject(content) {}

MUIParentheses::~MUIParentheses() = default;

int MUIParentheses::Type() const { return 6; }

// Works from the inside out: the content is measured first, the delimiter size is derived from it,
// then one vertical and one horizontal pass place the three boxes. MUIAbs and MUIPiecewise bring
// their own ParenthesisSize for the middle step.
void MUIParentheses::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    leftParenthesis.x = 0;
    leftParenthesis.y = 0;
    MUILocation scratch;
    first->ComputeLocation(level);
    MUILocation& content = first->location;
    ParenthesisSize(level, content.width, content.height, leftParenthesis.width, leftParenthesis.height);
    // Both delimiters share one size. The copy comes before the aligners run, because they give
    // the two boxes their own positions.
    rightParenthesis = leftParenthesis;

    // One vertical centre for the content and both delimiters.
    HorizontalCenteredAligner().Align(content, leftParenthesis, scratch);
    // Scratch already spans the content and the left delimiter. With content 20 high and
    // delimiters 30 high, the content moves to y 5, scratch is 30 high, and the right delimiter
    // lands at y 0 like the left one.
    HorizontalCenteredAligner().Align(scratch, rightParenthesis, location);

    // RowAligner writes only x and width, so the heights and centre lines from the vertical pass
    // survive. With delimiters 6 wide and content 40 wide, the content starts at 6, the right
    // delimiter at 46, and the whole is 52 wide.
    RowAligner(0).Align(leftParenthesis, content, scratch);
    if (HaveRightParenthesis()) {
        RowAligner(0).Align(scratch, rightParenthesis, location);
    } else {
        // Scratch covers the left delimiter and the content, so the width leaves no room for a
        // right one.
        location.x = scratch.x;
        location.y = scratch.y;
        location.width = scratch.width;
        location.height = scratch.height;
        location.centerline = scratch.centerline;
    }
}

// The delimiter boxes are relative to this object, hence the added ax and ay. The content gets ax
// and ay as its parent origin and adds its own offset itself. ComputeLocation must have run
// before.
void MUIParentheses::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    DrawLeftParenthesis(level, ax + leftParenthesis.x, ay + leftParenthesis.y, leftParenthesis.width,
                        leftParenthesis.height);
    first->Display(level, ax, ay);
    if (HaveRightParenthesis()) {
        DrawRightParenthesis(level, ax + rightParenthesis.x, ay + rightParenthesis.y, rightParenthesis.width,
                             rightParenthesis.height);
    }
}

void MUIParentheses::Print(CEString& out, MUINotation notation) {
    PrintDelimited(out, notation, kParenthesesForms, *first);
}

void MUIParentheses::ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) {
    DisplaySystem().ParenthesisSize(level, contentWidth, contentHeight, width, height);
}

void MUIParentheses::DrawLeftParenthesis(int level, int x, int y, int width, int height) {
    DisplaySystem().DrawLeftParenthesis(level, x, y, width, height);
}

void MUIParentheses::DrawRightParenthesis(int level, int x, int y, int width, int height) {
    DisplaySystem().DrawRightParenthesis(level, x, y, width, height);
}

// Asked by both ComputeLocation and Display, which must get the same answer: otherwise a delimiter
// would be drawn without room reserved for it, or room would stay blank.
bool MUIParentheses::HaveRightParenthesis() { return true; }

// --------------------------------------------------------------------- MUIAbs

MUIAbs::MUIAbs(SCMUIObject const& content) : MUIParentheses(content) {}

MUIAbs::~MUIAbs() = default;

int MUIAbs::Type() const { return 9; }

void MUIAbs::Print(CEString& out, MUINotation notation) { PrintDelimited(out, notation, kAbsForms, *first); }

void MUIAbs::ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) {
    DisplaySystem().AbsSize(level, contentWidth, contentHeight, width, height);
}

// Each bar is one stroke at the middle of its box.
void MUIAbs::DrawLeftParenthesis(int level, int x, int y, int width, int height) {
    DisplaySystem().DrawAbs(level, x + width / 2, y, height);
}

void MUIAbs::DrawRightParenthesis(int level, int x, int y, int width, int height) {
    // Subtracting the truncated half mirrors the left bar. In a box 7 wide the left bar stands at
    // x + 3 and the right one at x + 4, so both are 3 away from their outer edge.
    DisplaySystem().DrawAbs(level, x + width - width / 2, y, height);
}

// --------------------------------------------------------------- MUIPiecewise

MUIPiecewise::MUIPiecewise(SCMUIObject const& content) : MUIParentheses(content) {}

MUIPiecewise::~MUIPiecewise() = default;

int MUIPiecewise::Type() const { return 13; }

void MUIPiecewise::Print(CEString& out, MUINotation notation) {
    PrintDelimited(out, notation, kPiecewiseForms, *first);
}

void MUIPiecewise::ParenthesisSize(int level, int contentWidth, int contentHeight, int& width, int& height) {
    DisplaySystem().CurlyBracketSize(level, contentWidth, contentHeight, width, height);
}

void MUIPiecewise::DrawLeftParenthesis(int level, int x, int y, int width, int height) {
    DisplaySystem().DrawLeftCurlyBracket(level, x, y, width, height);
}

// The right box is still computed along with the left one, but it adds no width and is not drawn.
bool MUIPiecewise::HaveRightParenthesis() { return false; }

// Grows the array held as content by one row and keeps its column count. Content of another type
// is left as it is; the type test has to come before the downcast to MUIArray.
void MUIPiecewise::AddRow() {
    if (first->Type() != 7) {
        return;
    }
    auto* cases = As<MUIArray>(first.get());
    cases->ReSize(cases->rows + 1, cases->columns);
}
