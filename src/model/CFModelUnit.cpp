// The figure's unit, in which its sketch is laid out.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/figure_unit.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"

namespace {

// The share of the figure's largest length at or below which a length is a hair.
constexpr double kHair = 1e-6;

// The number a length's text gives without solving, as the program gives it; false for any
// other text.
bool ReadLength(CFModel& model, const CEString& text, double& length) {
    double value = 0.0;
    if (!model.isGivenNumber(text, value)) return false;
    length = std::fabs(value);
    return length > 0.0 && std::isfinite(length);
}

} // namespace

// The equation reads "(a)*X+(b)*Y+(c)=0" with a term left out where it is 0, each number the text
// its parentheses hold.
bool CFModel::ReadLineCoefficients(std::wstring const& text, double& a, double& b, double& c, bool constants_only) {
    a = b = c = 0.0;
    std::size_t at = 0;
    while (at < text.size() && text[at] == L'(') {
        // The parenthesis that closes this one; end is one past it.
        std::size_t end = at + 1;
        int depth = 1;
        for (; end < text.size() && depth > 0; ++end) depth += text[end] == L'(' ? 1 : text[end] == L')' ? -1 : 0;
        double value = 0.0;
        if (depth != 0 || !isGivenNumber(CEString(text.substr(at + 1, end - at - 2)), value, constants_only))
            return false;
        at = end;
        double* into = &c;
        if (text.compare(at, 2, L"*X") == 0) into = &a;
        if (text.compare(at, 2, L"*Y") == 0) into = &b;
        if (into != &c) at += 2;
        *into = value;
        if (at < text.size() && text[at] == L'+') ++at;
    }
    return text.compare(at, std::wstring::npos, L"=0") == 0;
}

double CFModel::FigureUnit() {
    std::vector<double> lengths;
    auto take = [&](double length) {
        if (!(length > 0.0) || !std::isfinite(length)) return;
        lengths.push_back(length);
    };
    FigureBox places;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        double length = 0.0;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            if (ReadLength(*this, distance->m_value, length)) take(length);
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
            if (ReadLength(*this, radius->m_value, length)) take(length);
        } else if (auto* equation = dynamic_cast<CFConstrainEquation*>(element)) {
            // A line given by its coefficients, by its distance from the origin; a conic or a
            // circle by its own size.
            double a = 0.0, b = 0.0, c = 0.0;
            if (ReadLineCoefficients(equation->m_equation, a, b, c)) take(std::fabs(c) / std::hypot(a, b));
            else if (m_nbi && m_nbi->CurveOwnSize(CEString(L"equation"), equation->m_equation, 0.0, 0.0, length))
                take(length);
        } else if (auto* function = dynamic_cast<CFConstructFunction*>(element)) {
            // A graph over the range the program gave it, by the range's length; one without, a
            // polar and a parametric curve by their own numbers.
            if (function->m_kind == CEString(L"0") && function->m_domain_given)
                take(function->m_own_high - function->m_own_low);
            else if (m_nbi && m_nbi->CurveOwnSize(function->m_kind, function->m_expression, function->m_own_low,
                                                  function->m_own_high, length))
                take(length);
        } else if (auto* point = dynamic_cast<CFConstructPoint*>(element)) {
            if (point->m_coordinates_fixed || point->m_sketched) places.Extend(point->m_x, point->m_y);
        } else if (auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element)) {
            // The place of a point another object makes (an incircle's contact, a meeting), which
            // no point of its own records.
            double x = 0.0, y = 0.0;
            if (isGivenNumber(coordinates->m_x, x) && isGivenNumber(coordinates->m_y, y)) places.Extend(x, y);
        }
    }
    const FigureScale box = places.Scale();
    if (!places.Empty()) take(std::max(box.high_x - box.low_x, box.high_y - box.low_y));
    // A figure that gives no length but one place is as large as that place is far from the
    // origin: sketched at unit size there, its lengths would be lost in the place's digits.
    if (lengths.empty() && !places.Empty()) take(std::max({-box.low_x, box.high_x, -box.low_y, box.high_y}));
    // A length a millionth of the largest or less (two points a hair apart, a line a hair from a
    // circle) tells nothing of the figure's size, as a length of 0 tells nothing: beside a few
    // lengths of the figure's size it would pull their mean down a thousandfold or more.
    const double largest = lengths.empty() ? 0.0 : *std::max_element(lengths.begin(), lengths.end());
    double logs = 0.0;
    int count = 0;
    for (double length : lengths) {
        if (length <= kHair * largest) continue;
        logs += std::log10(length);
        ++count;
    }
    if (count == 0) return 1.0;
    // Powers of a thousand: a figure near unit size keeps its sketch as it always was.
    const double thousands = std::round(logs / count / 3.0);
    if (!std::isfinite(thousands) || thousands == 0.0) return 1.0;
    return std::pow(10.0, 3.0 * std::clamp(thousands, -30.0, 30.0));
}

void CFModel::TakeFigureUnit() {
    if (m_unit_taken) return;
    m_unit_taken = true;
    const double unit = FigureUnit();
    set_figure_unit(unit);
    if (unit == 1.0) return;
    m_scale *= unit;
    m_model_size *= unit;
    m_preferred_separation *= unit;
    m_quarter_separation *= unit;
    m_half_separation *= unit;
    // The free points, lines and crossings' starts were drawn at unit size; so were those of a
    // point held by coordinates and a line held by an equation, until the solve places them.
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* point = dynamic_cast<CFConstructPoint*>(element)) {
            if (point->m_sketched) continue;
            point->m_x *= unit;
            point->m_y *= unit;
            point->m_sketch_x *= unit;
            point->m_sketch_y *= unit;
        } else if (auto* line = dynamic_cast<CFConstructLine*>(element)) {
            if (!line->m_sketched) line->m_c *= unit;
        } else if (auto* crossing = dynamic_cast<CFConstructIntersection*>(element)) {
            crossing->m_sketch = s_point(crossing->m_sketch.x * SCReal(unit), crossing->m_sketch.y * SCReal(unit));
        }
    }
}
