// Summations and integrals.
#include "mathlayout/MathUIObject.h"

#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <algorithm>

namespace {

// Text: name body "," lower "," upper ")". MathML and TeX:
// open lower middle upper close body end.
struct BigOperatorForms {
    wchar_t const* textOpen;
    wchar_t const* mathmlOpen;
    wchar_t const* mathmlMiddle;
    wchar_t const* mathmlClose;
    wchar_t const* mathmlEnd;
    wchar_t const* texOpen;
    wchar_t const* texMiddle;
    wchar_t const* texClose;
    wchar_t const* texEnd;
};

constexpr BigOperatorForms kSummationForms{
    L"sum(", L"<mrow><munderover><mo>&#8721;</mo> ", L"", L"</munderover> ", L"</mrow>", L"\\sum_{", L"}^{", L"}", L""};
constexpr BigOperatorForms kIntegrationForms{L"integrate(",
                                             L"<mrow><munderover><mo>&#8747;</mo>",
                                             L"",
                                             L" </munderover> ",
                                             L"</mrow>",
                                             L"\\int\\limits_{",
                                             L"}^{",
                                             L"}",
                                             L""};

void PrintBigOperator(CEString& out, MUINotation notation, BigOperatorForms const& forms, MUIObject& upper,
                      MUIObject& lower, MUIObject& body) {
    switch (notation) {
    case MUINotation::Text:
        out += forms.textOpen;
        body.Print(out, notation);
        out += L",";
        lower.Print(out, notation);
        out += L",";
        upper.Print(out, notation);
        out += L")";
        return;
    case MUINotation::MathML:
        out += forms.mathmlOpen;
        lower.Print(out, notation);
        out += forms.mathmlMiddle;
        upper.Print(out, notation);
        out += forms.mathmlClose;
        body.Print(out, notation);
        out += forms.mathmlEnd;
        return;
    case MUINotation::Tex:
        out += forms.texOpen;
        lower.Print(out, notation);
        out += forms.texMiddle;
        upper.Print(out, notation);
        out += forms.texClose;
        body.Print(out, notation);
        out += forms.texEnd;
        return;
    }
}

} // namespace

// --------------------------------------------------------------- MUISummation

MUISummation::MUISummation(SCMUIObject const& upper, SCMUIObject const& lower, SCMUIObject const& body)
    : MUITernaryObject(upper, lower, body) {}

MUISummation::~MUISummation() = default;

int MUISummation::Type() const { return 10; }

void MUISummation::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    first->ComputeLocation(level + 1);
    second->ComputeLocation(level + 1);
    third->ComputeLocation(level);
    MUILocation& upper = first->location;
    MUILocation& lower = second->location;
    MUILocation& body = third->location;

    // The integral sign deliberately takes the summation sign's size.
    DisplaySystem().SummationSize(level, symbol.width, symbol.height);
    symbol.x = 0;
    symbol.y = 0;

    // Operator column: upper limit over the sign over the lower limit,
    // centred on each other.
    VerticalCenteredAligner().Align(upper, symbol, location);
    ColumnAligner(0).Align(upper, symbol, location);
    if (lower.width < location.width) {
        lower.x = (location.width - lower.width) / 2;
    } else if (lower.width > location.width) {
        const int shift = (lower.width - location.width) / 2;
        upper.x += shift;
        symbol.x += shift;
        location.width = lower.width;
    }
    lower.y = upper.height + symbol.height;
    location.height = upper.height + symbol.height + lower.height;
    location.centerline = upper.height + symbol.height / 2;

    // The body follows the sign without a gap, on the sign's axis.
    RowAligner(0).Align(location, body, location);
    ForwardHorizontalCenterlineAligner().Align(location, body, location);

    const int m = std::min(upper.y, body.y);
    symbol.y -= m;
    upper.y -= m;
    lower.y -= m;
    body.y -= m;
    location.centerline -= m;
    location.height -= m;
}

void MUISummation::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->ComputeDisplayedLocation(level + 1, ax, ay);
    second->ComputeDisplayedLocation(level + 1, ax, ay);
    third->ComputeDisplayedLocation(level, ax, ay);
    this->level = level;
}

void MUISummation::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->Display(level + 1, ax, ay);
    second->Display(level + 1, ax, ay);
    DisplaySymbol(level, ax + symbol.x, ay + symbol.y);
    third->Display(level, ax, ay);
    this->level = level;
}

void MUISummation::Print(CEString& out, MUINotation notation) {
    PrintBigOperator(out, notation, kSummationForms, *first, *second, *third);
}

int MUISummation::SymbolGap(int level) { return DisplaySystem().SummationGap(level); }

void MUISummation::DisplaySymbol(int level, int x, int y) { DisplaySystem().DisplaySummationSymbol(level, x, y); }

// ------------------------------------------------------------- MUIIntegration

MUIIntegration::MUIIntegration(SCMUIObject const& upper, SCMUIObject const& lower, SCMUIObject const& body)
    : MUISummation(upper, lower, body) {}

MUIIntegration::~MUIIntegration() = default;

int MUIIntegration::Type() const { return 11; }

void MUIIntegration::Print(CEString& out, MUINotation notation) {
    PrintBigOperator(out, notation, kIntegrationForms, *first, *second, *third);
}

int MUIIntegration::SymbolGap(int level) { return DisplaySystem().IntegrationGap(level); }

void MUIIntegration::DisplaySymbol(int level, int x, int y) { DisplaySystem().DisplayIntegrationSymbol(level, x, y); }

CEString MUIIntegration::AsString(CEString const& variable) {
    CEString out;
    PrintWithVariable(out, variable);
    return out;
}

void MUIIntegration::PrintWithVariable(CEString& out, CEString const& variable) {
    out += L"integrate(";
    third->Print(out, MUINotation::Text);
    out += L",";
    out += variable;
    out += L",";
    second->Print(out, MUINotation::Text);
    out += L",";
    first->Print(out, MUINotation::Text);
    out += L")";
}

// --------------------------------------------------- MUIIndefiniteIntegration

MUIIndefiniteIntegration::MUIIndefiniteIntegration(SCMUIObject const& integrand, SCMUIObject const& other)
    : MUIBinaryObject(integrand, other) {}

MUIIndefiniteIntegration::~MUIIndefiniteIntegration() = default;

int MUIIndefiniteIntegration::Type() const { return 12; }

void MUIIndefiniteIntegration::ComputeLocation(int) {}

void MUIIndefiniteIntegration::Display(int, int, int) {}

void MUIIndefiniteIntegration::Print(CEString& out, MUINotation notation) {
    switch (notation) {
    case MUINotation::Text:
        out += L"integrate(";
        first->Print(out, notation);
        second->Print(out, notation);
        out += L")";
        return;
    case MUINotation::MathML:
        out += L"<mrow><mo>&#8747;</mo>";
        first->Print(out, notation);
        out += L"</mrow>";
        return;
    case MUINotation::Tex:
        // The blank ends the control word before an integrand starting with a letter.
        out += L"\\int ";
        first->Print(out, notation);
        return;
    }
}

int MUIIndefiniteIntegration::SymbolGap(int level) { return DisplaySystem().IntegrationGap(level); }

void MUIIndefiniteIntegration::DisplaySymbol(int level, int x, int y) {
    DisplaySystem().DisplayIntegrationSymbol(level, x, y);
}

CEString MUIIndefiniteIntegration::AsString(CEString const& variable) {
    CEString out(L"integrate(");
    first->Print(out, MUINotation::Text);
    out += L",";
    out += variable;
    out += L")";
    return out;
}
