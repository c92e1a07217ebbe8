// Fractions, square roots, superscripts and subscripts.
#include "mathlayout/MathUIObject.h"

#include "base/Downcast.h"
#include "mathlayout/MathUIObjectDisplaySystem.h"

namespace {

// The literals around and between two children, per notation.
struct TwoChildForm {
    wchar_t const* open;
    wchar_t const* middle;
    wchar_t const* close;
};

struct TwoChildForms {
    TwoChildForm text;
    TwoChildForm mathml;
    TwoChildForm tex;

    // A notation without a case of its own gets the text form.
    TwoChildForm const& For(MUINotation notation) const {
        switch (notation) {
        case MUINotation::MathML: return mathml;
        case MUINotation::Tex: return tex;
        case MUINotation::Text: break;
        }
        return text;
    }
};

// The text form brackets both operands, so a+b over c gives "(a+b)/(c)" and keeps its grouping
// when read back. MathML needs no middle literal: texts and rows wrap themselves in one <mrow>, so
// <mfrac> sees two child elements.
constexpr TwoChildForms kDivideForms{{L"(", L")/(", L")"}, {L"<mfrac>", L"", L"</mfrac>"}, {L"\\dfrac{", L"}{", L"}"}};
constexpr TwoChildForms kSuperscriptForms{{L"", L"^(", L")"}, {L"<msup> ", L"", L"</msup>"}, {L"", L"^{", L"}"}};
constexpr TwoChildForms kSubscriptForms{{L"", L"[", L"]"}, {L"<msub> ", L"", L"</msub>"}, {L"", L"_{", L"}"}};
// The middle literal stays unused, as MUISqrt::Print writes only the opening and closing ones
// around its single child.
constexpr TwoChildForms kSqrtForms{{L"sqrt(", L"", L")"}, {L"<msqrt>", L"", L"</msqrt>"}, {L"\\sqrt{", L"", L"}"}};

void PrintTwoChildren(CEString& out, MUINotation notation, TwoChildForms const& forms, MUIObject& a, MUIObject& b) {
    TwoChildForm const& form = forms.For(notation);
    out += form.open;
    a.Print(out, notation);
    out += form.middle;
    b.Print(out, notation);
    out += form.close;
}

// Whether the TeX of an object ends in a script of the given kind (4 or 5),
// so that one more script of that kind would be a double script.
bool EndsWithScript(MUIObject& object, int kind) {
    switch (object.Type()) {
    case 4:
    case 5: return object.Type() == kind;
    case 8: {
        // In a row the last element decides, since a script written after the row would attach to
        // it. An empty row has no tail and cannot end in a script.
        SCMUIObject* last = As<MUILinearObject>(&object)->children.tail();
        return last != nullptr && EndsWithScript(**last, kind);
    }
    case 10:
    case 11: return EndsWithScript(*As<MUISummation>(&object)->third, kind);
    case 12: return EndsWithScript(*As<MUIIndefiniteIntegration>(&object)->first, kind);
    // Among these are fractions, roots and delimiters. Their TeX ends in a closing brace or a
    // \right, so a script after them starts on a fresh base.
    default: return false;
    }
}

// Only a script of the same kind clashes. The base x_{1} with exponent 2 prints as x_{1}^{2},
// while the base x^{2} with exponent 3 prints as {x^{2}}^{3}.
void PrintScript(CEString& out, MUINotation notation, TwoChildForms const& forms, int kind, MUIObject& base,
                 MUIObject& script) {
    if (notation == MUINotation::Tex && EndsWithScript(base, kind)) {
        // x^{2}^{3} is an error in TeX; the braces make the base one group.
        out += L"{";
        base.Print(out, notation);
        out += L"}";
        // The opening TeX literal is skipped on this path. It is empty in both script tables; one
        // that is not would have to be printed here too.
        out += forms.tex.middle;
        script.Print(out, notation);
        out += forms.tex.close;
        return;
    }
    PrintTwoChildren(out, notation, forms, base, script);
}

} // namespace

// ------------------------------------------------------------------ MUIDivide

MUIDivide::MUIDivide(SCMUIObject const& numerator, SCMUIObject const& denominator)
    : MUIBinaryObject(numerator, denominator) {}

MUIDivide::~MUIDivide() = default;

int MUIDivide::Type() const { return 3; }

void MUIDivide::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    first->ComputeLocation(level);
    second->ComputeLocation(level);
    MUILocation& numerator = first->location;
    MUILocation& denominator = second->location;
    // The two aligners share the result: this one sets x and width, the next one y, height and the
    // centre line.
    VerticalCenteredAligner().Align(numerator, denominator, location);
    ColumnAligner(DisplaySystem().DivideGap(level)).Align(numerator, denominator, location);
    const int overlap = DisplaySystem().DivideOverlap(level);
    // Shifting both children makes the bar stick out on either side. With widths 40 and 20 and an
    // overlap of 3, the children end up at 3 and 13 and the fraction is 46 wide. This must follow
    // the centring, which overwrites the x of the narrower child.
    numerator.x += overlap;
    denominator.x += overlap;
    location.width += 2 * overlap;
}

void MUIDivide::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->Display(level, ax, ay);
    second->Display(level, ax, ay);
    DisplaySystem().DisplayDivide(level, ax, ax + location.width, ay + location.centerline);
    this->level = level;
}

void MUIDivide::Print(CEString& out, MUINotation notation) {
    PrintTwoChildren(out, notation, kDivideForms, *first, *second);
}

// -------------------------------------------------------------------- MUISqrt

MUISqrt::MUISqrt(SCMUIObject const& radicand) : MUIUnaryObject(radicand) {}

MUISqrt::~MUISqrt() = default;

int MUISqrt::Type() const { return 2; }

void MUISqrt::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    first->ComputeLocation(level);
    MUILocation& radicand = first->location;
    DisplaySystem().SqrtSize(level, radicand.width, radicand.height, childX, childY, location.width, location.height);
    radicand.x = childX;
    radicand.y = childY;
    // The root takes over the axis of its radicand, moved down by the radicand's offset, so that
    // the content lines up with its neighbours in a row.
    location.centerline = childY + radicand.centerline;
}

void MUISqrt::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    DisplaySystem().DrawSqrt(level, ax, ay, location.width, location.height);
    first->Display(level, ax, ay);
}

void MUISqrt::Print(CEString& out, MUINotation notation) {
    TwoChildForm const& form = kSqrtForms.For(notation);
    out += form.open;
    first->Print(out, notation);
    out += form.close;
}

// ------------------------------------------------------------- MUISuperscript

MUISuperscript::MUISuperscript(SCMUIObject const& base, SCMUIObject const& script) : MUIBinaryObject(base, script) {}

MUISuperscript::~MUISuperscript() = default;

int MUISuperscript::Type() const { return 4; }

void MUISuperscript::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    first->ComputeLocation(level);
    // The script is measured one level deeper. ComputeDisplayedLocation and Display must pass the
    // same level + 1, or the text drawn would not fit the box measured here.
    second->ComputeLocation(level + 1);
    RowAligner(0).Align(first->location, second->location, location);
    SuperscriptAligner(DisplaySystem().SuperscriptOverlap(level)).Align(first->location, second->location, location);
}

// Replaces the version of MUIBinaryObject, which would hand the same level to both children.
void MUISuperscript::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->ComputeDisplayedLocation(level, ax, ay);
    second->ComputeDisplayedLocation(level + 1, ax, ay);
    this->level = level;
}

void MUISuperscript::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    first->Display(level, ax, ay);
    second->Display(level + 1, ax, ay);
}

void MUISuperscript::Print(CEString& out, MUINotation notation) {
    // The kind must equal this class's Type(), because EndsWithScript compares it with the type of
    // the base. The same goes for the 5 in MUISubscript.
    PrintScript(out, notation, kSuperscriptForms, 4, *first, *second);
}

// --------------------------------------------------------------- MUISubscript

MUISubscript::MUISubscript(SCMUIObject const& base, SCMUIObject const& index) : MUISuperscript(base, index) {}

MUISubscript::~MUISubscript() = default;

int MUISubscript::Type() const { return 5; }

// Differs from the superscript in the vertical aligner alone and uses the same overlap length.
// Display and ComputeDisplayedLocation come from MUISuperscript, so the index is drawn at level +
// 1 as well.
void MUISubscript::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    first->ComputeLocation(level);
    second->ComputeLocation(level + 1);
    RowAligner(0).Align(first->location, second->location, location);
    SubscriptAligner(DisplaySystem().SuperscriptOverlap(level)).Align(first->location, second->location, location);
}

void MUISubscript::Print(CEString& out, MUINotation notation) {
    PrintScript(out, notation, kSubscriptForms, 5, *first, *second);
}
