// The look-up of the rated pairs whose separation term can differ from 0.
//
// A pair is left out only when its distance, measured in exact arithmetic, exceeds kZeroWidths
// widths or the reach of a point's terms; every bound the look-up computes is widened by a relative and an absolute
// slack far above the rounding of the coordinates, so a pair left out has 2|x|/w of at least about 19.99 however the
// term's own arithmetic rounds. A figure whose coordinates dwarf the widths by more than kMaxScale gets no look-up.

#include "model/CFRatedNeighbours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/CFConstructionBasic.h"
#include "model/CFModelScoreParts.h"

namespace {

// This share of a length is added to the look-up's bounds. It lies far above the relative rounding
// of a double, about 1e-16, so rounding alone can't push a near pair outside a bound.
constexpr double kRelativeSlack = 1e-9;
// At this limit the slack is 1e-9 * 1e8 = 0.1 of the smallest radius, so the widened bounds stay
// close to the radii they stand for.
constexpr double kMaxScale = 1e8;
// A box over more cells than this is taken by every point query instead of being entered in each.
constexpr std::int64_t kMaxBoxCells = 64;
// Two points closer than this make the placement infeasible, whatever their term.
constexpr double kFeasibilityDistance = 2e-6;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The width a separation term divides by, as the term takes it.
double Width(double w) { return std::max(w, 1e-12); }

// One non-finite number among these seven puts an indexed segment into m_odd, and makes Near
// return false for a queried one.
bool FiniteSegment(const CFRatedValue& v) {
    return Finite(v.x1, v.y1) && Finite(v.x2, v.y2) && Finite(v.nx, v.ny) && std::isfinite(v.length);
}

} // namespace

double CFRatedNeighbours::Slack(double magnitude) const { return kRelativeSlack * magnitude; }

// Clamps to the border cells, so a place outside the grid still has a cell. With origin 0, cells
// of 2 and a count of 5, -3 gives 0, 7 gives 3 and 100 gives 4. The clamp comes before the cast
// because a double too large for the integer type has no defined conversion. A greater v never
// gives a smaller cell, and the queries rely on that order.
std::int64_t CFRatedNeighbours::Cell(double v, double origin, std::int64_t count) const {
    const double c = std::floor((v - origin) / m_cell);
    if (!(c > 0.0)) return 0;
    if (c >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<std::int64_t>(c);
}

bool CFRatedNeighbours::Cells(double x0, double y0, double x1, double y1, std::int64_t& cx0, std::int64_t& cy0,
                              std::int64_t& cx1, std::int64_t& cy1) const {
    cx0 = Cell(x0, m_origin_x, m_count_x);
    cx1 = Cell(x1, m_origin_x, m_count_x);
    cy0 = Cell(y0, m_origin_y, m_count_y);
    cy1 = Cell(y1, m_origin_y, m_count_y);
    return cx0 <= cx1 && cy0 <= cy1;
}

void CFRatedNeighbours::Build(const std::vector<CFRatedValue>& values, double separation, double half_separation,
                              double reach) {
    // Stays false until the last line, so each early return below leaves an index for which Near
    // returns false and the caller takes every position.
    m_usable = false;
    // Only the address is kept. The vector must outlive the index and stay unchanged until the
    // next Build, as queries read the coordinates through it.
    m_values = &values;
    m_point_entries.clear();
    m_box_entries.clear();
    m_points.clear();
    m_lines.clear();
    m_circles.clear();
    m_wide.clear();
    m_odd.clear();
    m_boxes.assign(values.size(), Box{0.0, 0.0, 0.0, 0.0});
    m_flags.assign(values.size(), 0);
    // A term of a point is 0 beyond the reach too; the feasibility flag looks closer still.
    const double within = reach > 0.0 ? reach : std::numeric_limits<double>::infinity();
    // The feasibility distance is applied last, so that a short reach can't cut the radius below
    // it. With a separation of 1, a half separation of 0.5 and no reach, the three radii are 10, 5
    // and 5.
    m_point_radius = std::max(std::min(kZeroWidths * Width(separation), within), kFeasibilityDistance);
    m_segment_radius = std::min(kZeroWidths * Width(0.5 * separation), within);
    m_circle_radius = std::min(kZeroWidths * Width(half_separation), within);
    const double smallest = std::min({m_point_radius, m_segment_radius, m_circle_radius});
    const double largest = std::max({m_point_radius, m_segment_radius, m_circle_radius});
    // An infinite radius would leave no pair out, so there is nothing to index.
    if (!std::isfinite(largest) || !(smallest > 0.0)) return;

    double magnitude = 0.0;
    auto extend = [&](double a) { magnitude = std::max(magnitude, std::fabs(a)); };
    for (std::size_t j = 0; j < values.size(); ++j) {
        const CFRatedValue& v = values[j];
        if (v.type == kPointGeometryType) {
            if (Finite(v.x, v.y)) {
                m_points.push_back(j);
                extend(v.x);
                extend(v.y);
            } else {
                m_odd.push_back(j);
            }
        } else if (v.type == kSegmentGeometryType) {
            // Without two ends apart the segment's terms are 0.
            if (!v.ends || !v.apart) continue;
            if (!FiniteSegment(v)) {
                // A box can't be made from such values, so point and segment queries take them
                // without a distance test.
                m_odd.push_back(j);
                continue;
            }
            extend(v.x1);
            extend(v.y1);
            extend(v.x2);
            extend(v.y2);
        } else if (v.type == kCircleGeometryType) {
            // Entered before the finite test, so m_circles holds every circle, those in m_odd too.
            // A circle query takes this whole list and skips the circles in m_odd, or they would
            // appear twice.
            m_circles.push_back(j);
            if (!Finite(v.x, v.y) || !std::isfinite(v.r)) {
                m_odd.push_back(j);
                continue;
            }
            // The circle's box reaches this far from the origin, so the slack must be measured
            // against centre and radius together.
            extend(std::fabs(v.x) + std::fabs(v.r));
            extend(std::fabs(v.y) + std::fabs(v.r));
        } else if (v.type == kLineGeometryType) {
            m_lines.push_back(j);
        }
    }
    // The sums above can overflow to infinity even for finite values, hence the finite test. With
    // a smallest radius of 5 the figure may reach out to 5e8, where the slack is 0.5.
    if (!std::isfinite(magnitude) || magnitude > kMaxScale * smallest) return;
    m_magnitude = magnitude;
    const double slack = Slack(magnitude);
    const double point_reach = m_point_radius * (1.0 + kRelativeSlack) + slack;
    const double segment_reach = m_segment_radius * (1.0 + kRelativeSlack) + slack;
    const double circle_reach = m_circle_radius * (1.0 + kRelativeSlack) + slack;
    // With cells as wide as the widest reach, the square a point query searches spans about three
    // columns and three rows.
    m_cell = std::max({point_reach, segment_reach, circle_reach});

    // The boxes, then the grid's extent over them and the points.
    std::vector<std::size_t> boxed;
    for (std::size_t j = 0; j < values.size(); ++j) {
        const CFRatedValue& v = values[j];
        if (v.type == kSegmentGeometryType && v.ends && v.apart && FiniteSegment(v)) {
            // The radius is built into the box here, so a queried point needs no widening of its
            // own against boxes: it lies in the box or the pair is left out.
            m_boxes[j] = Box{std::min(v.x1, v.x2) - segment_reach, std::min(v.y1, v.y2) - segment_reach,
                             std::max(v.x1, v.x2) + segment_reach, std::max(v.y1, v.y2) + segment_reach};
            boxed.push_back(j);
        } else if (v.type == kCircleGeometryType && Finite(v.x, v.y) && std::isfinite(v.r)) {
            const double reach = std::fabs(v.r) + circle_reach;
            m_boxes[j] = Box{v.x - reach, v.y - reach, v.x + reach, v.y + reach};
            boxed.push_back(j);
        }
    }
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool any = false;
    // The first call sets the extent instead of widening it, or the origin would be drawn into the
    // grid of a figure lying far from it.
    auto cover = [&](double ax, double ay, double bx, double by) {
        if (!any) {
            x0 = ax, y0 = ay, x1 = bx, y1 = by;
            any = true;
            return;
        }
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    };
    for (std::size_t j : m_points) cover(values[j].x, values[j].y, values[j].x, values[j].y);
    for (std::size_t j : boxed) cover(m_boxes[j].x0, m_boxes[j].y0, m_boxes[j].x1, m_boxes[j].y1);
    m_origin_x = x0;
    m_origin_y = y0;
    const double span_x = std::floor((x1 - x0) / m_cell) + 1.0, span_y = std::floor((y1 - y0) / m_cell) + 1.0;
    // Keeps cell keys within 64 bits: a billion columns times a billion rows is 1e18, below the
    // limit of about 9.2e18. The negated test also turns away a NaN.
    if (!(span_x <= 1e9 && span_y <= 1e9)) return;
    m_count_x = static_cast<std::int64_t>(span_x);
    m_count_y = static_cast<std::int64_t>(span_y);

    m_point_entries.reserve(m_points.size());
    for (std::size_t j : m_points) {
        const std::int64_t cx = Cell(values[j].x, m_origin_x, m_count_x), cy = Cell(values[j].y, m_origin_y, m_count_y);
        m_point_entries.emplace_back(cx * m_count_y + cy, j);
    }
    for (std::size_t j : boxed) {
        std::int64_t cx0, cy0, cx1, cy1;
        Cells(m_boxes[j].x0, m_boxes[j].y0, m_boxes[j].x1, m_boxes[j].y1, cx0, cy0, cx1, cy1);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxBoxCells) {
            m_wide.push_back(j);
            continue;
        }
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) m_box_entries.emplace_back(cx * m_count_y + cy, j);
        }
    }
    // Range searches by bisection and needs this order.
    std::sort(m_point_entries.begin(), m_point_entries.end());
    std::sort(m_box_entries.begin(), m_box_entries.end());
    m_usable = true;
}

// Position 0 is the smallest second member, so each search lands on the first entry of its key.
// For entries (3,1), (5,0), (5,4), (6,2) and first = last = 5, the result is 1 to 3, the end not
// included.
std::pair<std::size_t, std::size_t> CFRatedNeighbours::Range(
    const std::vector<std::pair<std::int64_t, std::size_t>>& entries, std::int64_t first, std::int64_t last) {
    const auto begin = std::lower_bound(entries.begin(), entries.end(), std::make_pair(first, std::size_t{0}));
    const auto end = std::lower_bound(begin, entries.end(), std::make_pair(last + 1, std::size_t{0}));
    return {static_cast<std::size_t>(begin - entries.begin()), static_cast<std::size_t>(end - entries.begin())};
}

// Both ways below apply the same exact test and find the same points, though maybe in another
// order. The cells only narrow the candidates, which matters at the border, where clamping gathers
// places from outside the grid.
void CFRatedNeighbours::PointsIn(const Box& box, std::vector<std::size_t>& out) const {
    const std::vector<CFRatedValue>& values = *m_values;
    auto inside = [&](const CFRatedValue& p) {
        return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1;
    };
    std::int64_t cx0, cy0, cx1, cy1;
    Cells(box.x0, box.y0, box.x1, box.y1, cx0, cy0, cx1, cy1);
    const double cells = static_cast<double>(cx1 - cx0 + 1) * static_cast<double>(cy1 - cy0 + 1);
    // With more cells than points, walking the points costs less than searching the columns. The
    // product is taken in double.
    if (cells > static_cast<double>(m_points.size())) {
        for (std::size_t j : m_points) {
            if (inside(values[j])) out.push_back(j);
        }
        return;
    }
    for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
        // Rows of one column have consecutive keys, so one search covers them. With 10 rows,
        // column 3 and rows 2 to 4 are keys 32 to 34.
        const auto [begin, end] = Range(m_point_entries, cx * m_count_y + cy0, cx * m_count_y + cy1);
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = m_point_entries[k].second;
            if (inside(values[j])) out.push_back(j);
        }
    }
}

// An empty out with true means that no pair counts; with false it means that nothing was looked
// up. A sorted query may write the shared m_flags although the method is const, so two of them
// must not run on one index at the same time.
bool CFRatedNeighbours::Near(const CFRatedValue& value, std::vector<std::size_t>& out, bool sorted) const {
    out.clear();
    if (!m_usable) return false;
    const std::vector<CFRatedValue>& values = *m_values;
    const double smallest = std::min({m_point_radius, m_segment_radius, m_circle_radius});
    auto reach = [&](double radius, double magnitude) {
        // The queried value need not be an indexed one and may lie farther out, so the larger
        // magnitude sets the slack.
        return radius * (1.0 + kRelativeSlack) + Slack(std::max(m_magnitude, magnitude));
    };
    // Every position appears once: a point has one cell, a box is read from the one cell of the
    // queried point, and the lists below hold none of the grid's entries.
    if (value.type == kPointGeometryType) {
        if (!Finite(value.x, value.y)) return false;
        const double magnitude = std::max(std::fabs(value.x), std::fabs(value.y));
        if (magnitude > kMaxScale * smallest) return false;
        const double r = reach(m_point_radius, magnitude);
        PointsIn(Box{value.x - r, value.y - r, value.x + r, value.y + r}, out);
        auto contains = [&](const Box& b) {
            return value.x >= b.x0 && value.x <= b.x1 && value.y >= b.y0 && value.y <= b.y1;
        };
        // One cell is enough: a box holding the point was entered in every cell between its
        // corners, and the point's cell lies between them. Boxes that merely share the cell fail
        // the test below.
        const std::int64_t cell =
            Cell(value.x, m_origin_x, m_count_x) * m_count_y + Cell(value.y, m_origin_y, m_count_y);
        const auto [begin, end] = Range(m_box_entries, cell, cell);
        for (std::size_t k = begin; k < end; ++k) {
            if (contains(m_boxes[m_box_entries[k].second])) out.push_back(m_box_entries[k].second);
        }
        for (std::size_t j : m_wide) {
            if (contains(m_boxes[j])) out.push_back(j);
        }
        out.insert(out.end(), m_lines.begin(), m_lines.end());
        out.insert(out.end(), m_odd.begin(), m_odd.end());
    } else if (value.type == kCircleGeometryType) {
        if (!Finite(value.x, value.y) || !std::isfinite(value.r)) return false;
        const double magnitude = std::max(std::fabs(value.x), std::fabs(value.y)) + std::fabs(value.r);
        if (magnitude > kMaxScale * smallest) return false;
        // The square covers the circle's inside as well, so a point at its centre is returned too.
        // That costs a term but loses none.
        const double r = std::fabs(value.r) + reach(m_circle_radius, magnitude);
        PointsIn(Box{value.x - r, value.y - r, value.x + r, value.y + r}, out);
        out.insert(out.end(), m_circles.begin(), m_circles.end());
        for (std::size_t j : m_odd) {
            if (values[j].type != kCircleGeometryType) out.push_back(j);
        }
    } else if (value.type == kSegmentGeometryType) {
        // True with nothing in out: such a segment has no terms, so the caller must not fall back
        // to all positions.
        if (!value.ends || !value.apart) return true;
        if (!FiniteSegment(value)) return false;
        const double magnitude =
            std::max({std::fabs(value.x1), std::fabs(value.y1), std::fabs(value.x2), std::fabs(value.y2)});
        if (magnitude > kMaxScale * smallest) return false;
        const double r = reach(m_segment_radius, magnitude);
        PointsIn(Box{std::min(value.x1, value.x2) - r, std::min(value.y1, value.y2) - r,
                     std::max(value.x1, value.x2) + r, std::max(value.y1, value.y2) + r},
                 out);
        out.insert(out.end(), m_odd.begin(), m_odd.end());
    } else if (value.type == kLineGeometryType) {
        // A line has no ends to put a box around, so every position is taken.
        return false;
    } else {
        // Other kinds, and names the engine does not hold, have no pair terms.
        return true;
    }
    if (sorted) Sort(out);
    return true;
}

// With 1000 positions indexed, up to 62 are sorted by comparison and 63 or more go through the
// flags.
void CFRatedNeighbours::Sort(std::vector<std::size_t>& out) const {
    // Many positions are put in order faster by flags over all of them than by comparisons.
    if (out.size() * 16 < m_flags.size()) {
        std::sort(out.begin(), out.end());
        return;
    }
    for (std::size_t j : out) m_flags[j] = 1;
    out.clear();
    for (std::size_t j = 0; j < m_flags.size(); ++j) {
        if (m_flags[j]) {
            out.push_back(j);
            // Cleared while reading, so that the next query starts with clean flags and no second
            // pass is needed.
            m_flags[j] = 0;
        }
    }
}
