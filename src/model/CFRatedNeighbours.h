#pragma once

// The pairs of rated elements whose separation term can differ from 0. The term of a pair is
// 1 - tanh(2|x|/w), which is exactly 0 once tanh rounds to 1; a pair that lies farther apart than
// that is skipped without changing one bit of an exact sum, or of a sum in column order whose terms
// are never -0. Points, segments and circles are kept in a uniform grid of cells; lines, values
// that are not finite, and boxes too wide for a few cells are taken with every query.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

struct CFRatedValue;

class CFRatedNeighbours {
public:
    // From this many rated elements the score looks the pairs up instead of walking all of them;
    // either way gives the same bits. A test lowers it to reach the look-up with a small figure.
    static inline std::size_t s_near_elements = 48;
    static bool WorthLooking(std::size_t rated) { return rated >= s_near_elements; }

    // Indexes the values for the separation widths of the pair terms: the point-point, point-line
    // and point-segment widths follow from `separation`, the point-circle width is `half_separation`;
    // no term of a point reaches past `reach` (infinite when the widths alone bound them).
    void Build(const std::vector<CFRatedValue>& values, double separation, double half_separation,
               double reach = std::numeric_limits<double>::infinity());
    // False when the widths or the figure's scale leave no pair provably 0: every pair is taken.
    bool Usable() const { return m_usable; }
    // Into `out`, each once and ascending when `sorted`, the positions of the indexed values whose
    // pair term with `value`, in either order, may not be 0 or may reach the feasibility flag; false
    // when every position must be taken.
    bool Near(const CFRatedValue& value, std::vector<std::size_t>& out, bool sorted) const;

    // Beyond this many widths a separation term is 0: tanh rounds to 1 from about 19.06 on, and
    // the distance here gives 2|x|/w = 20.
    static constexpr double kZeroWidths = 10.0;

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    bool Cells(double x0, double y0, double x1, double y1, std::int64_t& cx0, std::int64_t& cy0, std::int64_t& cx1,
               std::int64_t& cy1) const;
    std::int64_t Cell(double v, double origin, std::int64_t count) const;
    double Slack(double magnitude) const;
    // Points of the grid within the box, by the box test, into out.
    void PointsIn(const Box& box, std::vector<std::size_t>& out) const;
    // The range of entries of one column of cells, rows cy0 to cy1.
    static std::pair<std::size_t, std::size_t> Range(const std::vector<std::pair<std::int64_t, std::size_t>>& entries,
                                                     std::int64_t first, std::int64_t last);

    // Puts the positions of a query, each once, in ascending order.
    void Sort(std::vector<std::size_t>& out) const;

    bool m_usable = false;
    const std::vector<CFRatedValue>* m_values = nullptr;
    double m_point_radius = 0.0, m_segment_radius = 0.0, m_circle_radius = 0.0;
    double m_magnitude = 0.0; // the largest finite coordinate held, for the rounding slack
    double m_cell = 0.0, m_origin_x = 0.0, m_origin_y = 0.0;
    std::int64_t m_count_x = 0, m_count_y = 0;
    // Cell entries sorted by cell key (column * m_count_y + row), then position: the points, each
    // in its cell, and the boxes, each in every cell it covers.
    std::vector<std::pair<std::int64_t, std::size_t>> m_point_entries, m_box_entries;
    std::vector<Box> m_boxes; // per position: a segment's or circle's box, grown by its radius
    std::vector<std::size_t> m_points, m_lines, m_circles, m_wide, m_odd;
    mutable std::vector<char> m_flags; // all clear between queries
};
