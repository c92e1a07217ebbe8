#pragma once

// The rules of the location engine: relations among a few of the engine's
// objects that either hold or not, measure how badly they fail and propose
// moves that would repair them.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/coregeom.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"

using LocationObjects = std::vector<basic_geomobj>;

// The dead zone of LocationRule::CW: the sine of a turn of five degrees or less
// counts as no turn.
extern double radian_clearance;
// The dead zone a search takes where no placement clears the usual one: a point on a curve near
// a line through two other points of it (a parabola's chord near its vertex) turns only a little.
constexpr double kNarrowRadianClearance = 1e-3;

// A vector's length, nought under 1e-6 of the figure's unit, as a vector's length is at unit size.
// The number type's root takes a value under 1e-12 as nought, so that its lengths under 1e-6 are
// nought at unit size and above; the search's vectors are all sides and moves of the figure, and
// a move of a large figure would be judged as a move where the same move of its copy at unit size
// is none.
inline double FigureLength(s_vector const& v) {
    const double x = v.x.AsDouble(), y = v.y.AsDouble(), floor = 1e-6 * figure_unit();
    const double squared = x * x + y * y;
    return squared > floor * floor ? std::sqrt(squared) : 0.0;
}

// The unit direction from a to b; (1, 0) when the two are less than 1e-8 of the figure's unit apart.
void dbl_dir(s_point a, s_point b, double& dx, double& dy);

// One move of several objects: the pairs are stored in list order.
// Sorts `order`, the members of `wanted` (flags by index), by the strict total order `less`,
// starting from `kept`, the order of an earlier call: a few members out of place are put right
// by insertion in about one pass, and a placement changed throughout is sorted afresh.
template <class Less>
void SortFromKept(std::vector<int>& kept, const std::vector<char>& wanted, Less less) {
    const int n = static_cast<int>(wanted.size());
    std::vector<char> seen(wanted.size(), 0);
    std::size_t out = 0;
    for (int index : kept) {
        if (index < 0 || index >= n || !wanted[index] || seen[index]) continue;
        seen[index] = 1;
        kept[out++] = index;
    }
    kept.resize(out);
    for (int index = 0; index < n; ++index) {
        if (wanted[index] && !seen[index]) kept.push_back(index);
    }
    std::size_t budget = 4 * kept.size() + 64;
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const int x = kept[i];
        std::size_t j = i;
        while (j > 0 && less(x, kept[j - 1])) {
            if (budget == 0) {
                kept[j] = x;
                std::sort(kept.begin(), kept.end(), less);
                return;
            }
            --budget;
            kept[j] = kept[j - 1];
            --j;
        }
        kept[j] = x;
    }
}

class LocationTransform {
public:
    void Add(int index, basic_geomobj const& value) { moves.emplace_back(index, value); }
    void AddPoint(int index, s_point p);
    void AddLine(int index, s_line l);
    // An index outside the objects is skipped.
    void Apply(LocationObjects& objects) const;
    bool empty() const { return moves.empty(); }

    std::vector<std::pair<int, basic_geomobj>> moves;
    // Where the move asked points to go that it cannot place itself (a followed point the
    // construction places, taken out of the move): the re-solve after it answers for them.
    std::vector<std::pair<int, basic_geomobj>> asked;
    // The point whose asked move the rest of its group follows, shifted by that move divided by
    // the point's factor; -1 where the move shifts no group after a point.
    int led = -1;
};

// The parameters between from and to at which a value read along a way changes sign, from
// samples evenly spread over it: between two samples of unlike sign the change is closed in on by
// halving, and where a sample stands lowest (highest) of its neighbours while positive (negative)
// the lowest (highest) value between them is sought first, so that a narrow dip across zero
// between samples, as a curve's brush with a small circle, is found too. Values not finite are
// passed over.
std::vector<double> SignChanges(std::function<double(double)> const& value, double from, double to, int samples);

class LocationRule {
public:
    explicit LocationRule(std::vector<int> indexes) : m_indexes(std::move(indexes)) {}
    virtual ~LocationRule() = default;

    virtual bool Active(int phase) const { return phase >= m_phase; }
    virtual void OnGeometryChanged() {}
    virtual int CountAtomicRules(LocationObjects const&) { return EstimateAtomicRules(); }
    virtual int EstimateAtomicRules() const { return 0; }
    virtual double Energy(LocationObjects const&) { return 0.0; }
    virtual std::vector<LocationTransform> Flips(LocationObjects const&, int, double) { return {}; }
    virtual bool Holds(LocationObjects const&) { return true; }
    // Whether Energy reads nothing but the objects at the rule's indexes and the rule's own
    // settings, and keeps no state: the engine may then keep its energy until one of those
    // objects changes.
    virtual bool Local() const { return false; }
    // The shares of the way from one place to another at which the object at the index, put
    // there with the rule's other objects where they stand, best meets the rule; none where the
    // rule cannot tell. A point on a segment whose far end the search moves is put there, and a
    // point slid along its segment is slid there first.
    virtual std::vector<double> SegmentShares(LocationObjects const&, int /*index*/, s_point const& /*from*/,
                                              s_point const& /*to*/) const {
        return {};
    }
    // The lines across which the point at the index, moved alone with the rule's other objects
    // where they stand, goes from where the rule holds to where it fails; none where the rule
    // cannot tell. A point held to a curve meets the rule on the stretches of the curve between
    // the places where these lines cross it.
    virtual std::vector<s_line> Borders(LocationObjects const&, int /*index*/) const { return {}; }
    // A rule whose border is curved (a circle's, a conic's): how far the point at the index, put
    // at the place with the rule's other objects where they stand, lies from the border, as a
    // value whose sign changes where the rule's hold does; false where the rule has no such
    // border or cannot tell. A point held to a curve meets the rule on the stretches of the curve
    // between the places where the value changes sign along it.
    virtual bool BorderGap(LocationObjects const&, int /*index*/, s_point const& /*place*/, double& /*gap*/) const {
        return false;
    }
    // A place at which the object at the index meets the rule, with the rule's other objects
    // where they stand; false where the rule gives none.
    virtual bool Aim(LocationObjects const&, int /*index*/, s_point& /*place*/) const { return false; }

    // From this call on, every change of an object at the rule's indexes is told with ObjectMoved
    // or AllObjectsMoved, whether the rule is active, stale or neither, and also the trial moves
    // and their undoing: a rule that keeps a survey may then test again only what moved.
    virtual void TrackMoves() {}
    virtual void ObjectMoved(int /*index*/) {}
    virtual void AllObjectsMoved() {}

    // Object k as a point; an index outside the objects reads as (0, 0).
    s_point Point(LocationObjects const& objects, int k) const;
    // Objects 0, 1, ... as points into the given places, in order.
    void ReadPoints(LocationObjects const& objects, std::initializer_list<s_point*> places) const;
    // Object k as the unnormalised line a*x + b*y + c = 0.
    s_line Line(LocationObjects const& objects, int k) const;
    // Objects 0 ... count - 1 as points into xy (x0, y0, x1, y1, ...), when every coordinate is a
    // finite number of at most 1e100 in size. On such numbers the geometry helpers do plain
    // arithmetic: no special value arises, no square overflows, and the time derivatives do not
    // reach the values, so the same operations on doubles give the same numbers bit for bit.
    bool PlainPoints(LocationObjects const& objects, double* xy, int count) const;

    // +1 for a left turn at b, -1 for a right turn, 0 within the dead zone.
    static int CW(s_point a, s_point b, s_point c);
    // CW on coordinates that PlainPoints gave.
    static int PlainCW(double ax, double ay, double bx, double by, double cx, double cy);
    // line_tp_tp(p1, p2) with the fallback line x = 0, on such coordinates: a, b, c of the line.
    static void PlainLine(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
    static bool PositiveSide(s_point p, s_line l);
    // The move that reverses the chain of objects a + 1 ... j, which uncrosses the sides that
    // start at a and at j.
    LocationTransform ReversedChain(LocationObjects const& objects, int a, int j) const;

    // One flag per index from the engine's flags; an index outside them is not fixed.
    void SetFixedFlags(std::vector<bool> const& engine_fixed);
    bool IsFixed(int k) const { return k >= 0 && k < static_cast<int>(m_fixed.size()) && m_fixed[k]; }
    // Likewise for the objects that stand where the program put them: fixed, and not read again
    // from the solve. No solve moves them, so their relations are what the figure will have.
    void SetExactFlags(std::vector<bool> const& engine_exact);
    bool IsExact(int k) const { return k >= 0 && k < static_cast<int>(m_exact.size()) && m_exact[k]; }
    // CW of the rule's objects a, b and c. The dead zone keeps a sense that the solve could undo
    // out of reach; three exact points keep theirs, however slight, and the turn reads as the
    // figure's check reads it.
    int Turn(LocationObjects const& objects, int a, int b, int c) const;
    // Whether the rule holds with every object read as exact, as the figure's check reads it:
    // a placement that misses only the dead zone still draws the figure the line asks for.
    bool HoldsInFigure(LocationObjects const& objects);
    // The figure's check takes a sine or cosine within this of zero as zero.
    static constexpr double kExactClearance = 1e-9;
    // Whether b lies between a and c on one line as the figure's check sees it: so a point on a
    // segment between its ends, or a midpoint, stands, wherever the solve puts the rest. A corner
    // there runs straight on, which a polygon of either sense may have.
    bool Flat(LocationObjects const& objects, int a, int b, int c) const;
    // Counts the calls of SetFixedFlags, so that a kept survey knows when the flags were set again.
    unsigned FixedFlagsVersion() const { return m_fixed_version; }

    std::vector<int> const& Indexes() const { return m_indexes; }
    int Size() const { return static_cast<int>(m_indexes.size()); }
    int Index(int k) const { return m_indexes[k]; }
    int GetPhase() const { return m_phase; }
    void SetPhase(int phase) { m_phase = phase; }

    // Set for the rules of the program's location lines: where the model is re-solved after each
    // move, a move of one point also comes as a move of its whole group (LocationEngine::group).
    bool moves_groups = false;

    // The engine's budget, which a survey too long to finish within what is left reads; none
    // when null.
    LayoutBudget const* const* budget = nullptr;
    bool BudgetSpent() const { return budget && *budget && (*budget)->Spent(); }

private:
    std::vector<int> m_indexes;
    std::vector<bool> m_fixed;
    std::vector<bool> m_exact;
    unsigned m_fixed_version = 0;
    int m_phase = 3;
};

// ---- shape rules: they survey the whole group once per change of the geometry ----

class SimplePolygonLocationRule : public LocationRule {
public:
    explicit SimplePolygonLocationRule(std::vector<int> indexes);

    void OnGeometryChanged() override { m_stale = true; }
    // The survey answers for the placement it was taken on: a trial move, or its undoing, of
    // one of the rule's points makes it stale, so that each candidate is judged as it would leave
    // the polygon.
    void ObjectMoved(int) override { m_stale = true; }
    void AllObjectsMoved() override { m_stale = true; }
    int CountAtomicRules(LocationObjects const& objects) override;
    int EstimateAtomicRules() const override { return Size(); }
    double Energy(LocationObjects const& objects) override;
    std::vector<LocationTransform> Flips(LocationObjects const& objects, int k, double T) override;
    bool Holds(LocationObjects const& objects) override;

    // Pairs of sides (s joins objects s and s + 1) that cross.
    std::vector<std::pair<int, int>> const& Crossings(LocationObjects const& objects);

private:
    void Survey(LocationObjects const& objects);

    std::vector<std::pair<int, int>> m_crossings;
    // The last survey stopped at the deadline: its crossings are some of them, and the rule
    // does not hold even when it found none.
    bool m_cut_short = false;
    bool m_stale = true;
};

class ConvexPolygonLocationRule : public LocationRule {
public:
    ConvexPolygonLocationRule(std::vector<int> indexes, bool convex);

    void OnGeometryChanged() override { m_stale = true; }
    // The survey answers for the placement it was taken on: a trial move, or its undoing, of
    // one of the rule's points makes it stale, so that each candidate is judged as it would leave
    // the polygon.
    void ObjectMoved(int) override { m_stale = true; }
    void AllObjectsMoved() override { m_stale = true; }
    int CountAtomicRules(LocationObjects const& objects) override;
    int EstimateAtomicRules() const override { return Size() / 2; }
    double Energy(LocationObjects const& objects) override;
    std::vector<LocationTransform> Flips(LocationObjects const& objects, int k, double T) override;
    bool Holds(LocationObjects const& objects) override;

    bool convex;

private:
    void Survey(LocationObjects const& objects);

    // The concave sense on a polygon with no corner against the others.
    bool WantsReflexCorner() const;

    // Positions j whose turn at object j + 1 has the minority sign.
    std::vector<int> m_changes;
    // Positions j whose corner at object j + 1 runs straight on.
    std::vector<int> m_straight;
    int m_majority = 1;
    bool m_degenerate = false;
    // Every corner turns the same way, yet the sides go round twice or more: a star, which is
    // not convex. Only a polygon of five corners or more can.
    bool m_wound = false;
    bool m_stale = true;
};

class DistinctPoints : public LocationRule {
public:
    explicit DistinctPoints(std::vector<int> indexes);

    bool Active(int phase) const override { return phase <= 3; }
    void OnGeometryChanged() override { m_stale = true; }
    void TrackMoves() override;
    void ObjectMoved(int index) override;
    void AllObjectsMoved() override;
    int CountAtomicRules(LocationObjects const& objects) override;
    int EstimateAtomicRules() const override { return Size(); }
    double Energy(LocationObjects const& objects) override;
    std::vector<LocationTransform> Flips(LocationObjects const& objects, int k, double T) override;
    bool Holds(LocationObjects const& objects) override;

    // The larger side of the points' bounding box; 10 for fewer than two points.
    double diameter(LocationObjects const& objects) const;

    // Closer than this in either coordinate is too close: a share of the figure's unit, so that a
    // figure a thousandth across keeps its points as far apart as its copy at unit size.
    double min_distance = 1e-5 * figure_unit();

private:
    struct CellHash {
        std::size_t operator()(std::pair<long long, long long> const& cell) const {
            return std::hash<long long>()(cell.first * 0x9E3779B97F4A7C15LL ^ cell.second);
        }
    };
    using Cell = std::pair<long long, long long>;

    void Survey(LocationObjects const& objects);
    // Tests again only the pairs of the points that moved since the last survey, when few did
    // and every point is finite; false, nothing changed, when the whole survey must be made.
    // Untracked, every point is compared with where the last survey saw it; tracked, only the
    // points told moved.
    bool SurveyMoved(LocationObjects const& objects);
    // The points and settings the whole survey saw, and the grid of the points by cells of
    // side 2 * min_distance: a pair too close lies in the same or neighbouring cells.
    void KeepSurvey(LocationObjects const& objects);
    bool CellOf(double x, double y, Cell& cell) const;

    std::vector<std::pair<int, int>> m_too_close;
    std::vector<int> m_order; // the sweep order of the last survey
    bool m_stale = true;
    bool m_kept = false;
    std::vector<double> m_xs, m_ys;
    std::vector<char> m_moved;
    unsigned m_kept_fixed_version = 0;
    double m_kept_distance = 0.0;
    // Tracked moves: the position of each engine index (-1 for none), the positions told moved
    // since the last survey, and whether more moved than they tell.
    bool m_tracked = false;
    bool m_all_moved = true;
    std::vector<int> m_position_of;
    std::vector<int> m_told_moved;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};

class NondegeneratePolygon : public LocationRule {
public:
    NondegeneratePolygon(std::vector<int> indexes, double min_sine_value)
        : LocationRule(std::move(indexes)), min_sine(min_sine_value) {}

    bool Active(int phase) const override { return phase == GetPhase(); }
    int CountAtomicRules(LocationObjects const&) override { return 1; }
    int EstimateAtomicRules() const override { return 1; }
    double Energy(LocationObjects const& objects) override { return Holds(objects) ? 0.0 : 1.0; }
    std::vector<LocationTransform> Flips(LocationObjects const& objects, int k, double T) override;
    bool Holds(LocationObjects const& objects) override;
    bool Local() const override { return true; }

    double min_sine;
};

// ---- relation rules: a constant number of atomic rules, energy 0 when the rule holds, else 1 ----

// The virtual operations every relation rule declares; each derives from LocationRule itself.
#define LOCATION_RELATION_RULE(atomic_rules)                                                      \
    int CountAtomicRules(LocationObjects const&) override { return atomic_rules; }                \
    int EstimateAtomicRules() const override { return atomic_rules; }                             \
    double Energy(LocationObjects const& objects) override { return Holds(objects) ? 0.0 : 1.0; } \
    bool Holds(LocationObjects const& objects) override;                                          \
    bool Local() const override { return true; }                                                  \
    std::vector<LocationTransform> Flips(LocationObjects const& objects, int k, double T) override;

class SidednessPoints : public LocationRule {
public:
    SidednessPoints(std::vector<int> indexes, bool same_side_value)
        : LocationRule(std::move(indexes)), same_side(same_side_value) {}

    LOCATION_RELATION_RULE(2)

    void GetPoints(LocationObjects const& objects, s_point& p, s_point& q, s_point& a, s_point& b) const;
    // p mirrored in the line ab and a hair beyond it (t = 1).
    static s_point ReflectFirstPoint(s_point p, s_point a, s_point b, double t);
    // Where on the way the point best stands: for a point of the line, the line through its
    // other point and the bisector of the turn between the two sided points (the largest
    // clearance from both), else the middle of the stretch where the rule holds; for a sided
    // point, the middle of the stretch on the side the rule asks.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;
    // For a sided point, the line ab.
    std::vector<s_line> Borders(LocationObjects const& objects, int index) const override;

    bool same_side;
};

class SidednessPointsLine : public LocationRule {
public:
    SidednessPointsLine(std::vector<int> indexes, bool same_side_value)
        : LocationRule(std::move(indexes)), same_side(same_side_value) {}

    LOCATION_RELATION_RULE(1)

    void GetPointsAndLine(LocationObjects const& objects, s_point& p, s_point& q, s_line& l) const;
    static s_point ReflectPoint(s_point p, s_line l);
    // The line turned a half-turn about p, normalised.
    static s_line ReflectLine(s_point p, s_line l);
    // The middle of the stretch of the way on the side of the line the rule asks.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;
    // For a sided point, the line.
    std::vector<s_line> Borders(LocationObjects const& objects, int index) const override;

    bool same_side;
};

class BetweenPoints : public LocationRule {
public:
    explicit BetweenPoints(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& p, s_point& a, s_point& b) const;
    // p moved onto the perpendicular bisector of ab, its offset from the line ab changed by h^2 / s.
    static s_point ReflectFirstPoint(s_point p, s_point a, s_point b, double t);
    // For p, the middle of the stretch of the way between the lines through a and b across ab.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;
};

class InsideTriangle : public LocationRule {
public:
    explicit InsideTriangle(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& p, s_point& a, s_point& b, s_point& c) const;
    static void GetLines(s_point const& a, s_point const& b, s_point const& c, s_line& l1, s_line& l2, s_line& l3);
    // Where the segment from the centroid to p leaves the triangle (see the rule's notes).
    static s_point PerimeterPoint(s_point p, s_point a, s_point b, s_point c);
    // p inverted in the circle about the centroid through its perimeter point.
    static s_point ReflectPoint(s_point p, s_point a, s_point b, s_point c, double t);
    // The middle of the stretch of the segment inside the triangle, where the segment enters it.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;
    // The centroid, for the point inside.
    bool Aim(LocationObjects const& objects, int index, s_point& place) const override;
    // For the point inside, the lines of the three sides.
    std::vector<s_line> Borders(LocationObjects const& objects, int index) const override;
};

class InsideCircleLocationRule : public LocationRule {
public:
    InsideCircleLocationRule(std::vector<int> indexes, bool inside_value)
        : LocationRule(std::move(indexes)), inside(inside_value) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& p, s_point& c, s_point& x) const;
    // p moved along its ray from c to the other side of the circle about c through x.
    static s_point InvertFirstPoint(s_point p, s_point c, s_point x, double t);
    // How far from the circle a point on it may lie by rounding: a ten-billionth of the radius or
    // of the figure's unit, whichever is larger, so that the same figure is judged alike at every
    // size. It stays below the hundred-millionth of the unit by which InvertFirstPoint clears the
    // circle, for every radius up to a hundred units.
    static double OnCircleHair(double radius);
    // For the point, the middle of each stretch of the way on the side of the circle the rule
    // asks, between the places where the way crosses the circle.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;
    // For the point, its distance from the centre less the radius.
    bool BorderGap(LocationObjects const& objects, int index, s_point const& place, double& gap) const override;

    bool inside;
    // Whether a point on the circle, to within OnCircleHair, meets the rule: a point of a tangent
    // lies outside the circle or where the line touches it. Otherwise such a point meets neither
    // sense, whichever side its rounding puts it.
    bool on_meets = false;
};

// A point inside or outside a conic drawn from points: an ellipse or hyperbola by its foci and a
// point on it (objects 1, 2 and 3), or a parabola by its focus and vertex (objects 1 and 2). The
// point is object 0. Inside is the side of the conic's centre, or of the parabola's focus, as the
// figure's check reads the sign of the conic's equation.
class InsideConicLocationRule : public LocationRule {
public:
    InsideConicLocationRule(std::vector<int> indexes, conic_type type_value, bool inside_value)
        : LocationRule(std::move(indexes)), type(type_value), inside(inside_value) {}

    LOCATION_RELATION_RULE(1)

    // How far out the point lies, as a length: the sum of its distances from the foci less the
    // ellipse's, the difference of them less the hyperbola's, or its distance from the focus
    // less that from the directrix; negative inside. False where the points draw no conic of
    // the type.
    bool Gap(LocationObjects const& objects, double& gap) const;
    // The gap of the point were it at the place.
    bool GapAt(LocationObjects const& objects, s_point const& place, double& gap) const;
    // For the point, its gap at the place.
    bool BorderGap(LocationObjects const& objects, int index, s_point const& place, double& gap) const override;
    // For the point, the middle of each stretch of the way on the side of the conic the rule
    // asks, between the places where the way crosses the conic.
    std::vector<double> SegmentShares(LocationObjects const& objects, int index, s_point const& from,
                                      s_point const& to) const override;

    conic_type type;
    bool inside;
    // Whether a point on the conic, to within a hair, meets the rule, as a tangent's point of
    // contact meets the side the tangent's other points lie on.
    bool on_meets = false;
};

class CircleInsideCircleLocationRule : public LocationRule {
public:
    explicit CircleInsideCircleLocationRule(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)
};

// Two circles that cross: the distance of their centres within the band from the difference of
// the radii to their sum, as the figure's check reads it.
class CircleCrossesCircleLocationRule : public LocationRule {
public:
    explicit CircleCrossesCircleLocationRule(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)
};

// Two circles a meeting of the program is drawn on, with the points that draw them (objects 0 to
// 3, as for two that cross): they meet, or touch to within the solve's tolerance. Where the search
// places what they are drawn from, a placement that leaves them apart has no meeting for the plan
// to make, and no rule judged on the points it places would move them together.
class CirclesMeetLocationRule : public CircleCrossesCircleLocationRule {
public:
    explicit CirclesMeetLocationRule(std::vector<int> indexes) : CircleCrossesCircleLocationRule(std::move(indexes)) {}
    bool Holds(LocationObjects const& objects) override;
};

// A line through two points (objects 0 and 1) that a meeting of the program puts on a circle
// drawn from its centre and a point of it (objects 2 and 3): the line runs no further from the
// centre than the radius, to within the solve's tolerance.
class LineMeetsCircleLocationRule : public LocationRule {
public:
    explicit LineMeetsCircleLocationRule(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)
};

// A segment at least as long as the distance a point on it is given from one of its ends (the
// ends are objects 0 and 1): on a shorter one no place is that far from the end.
class SegmentLengthLocationRule : public LocationRule {
public:
    SegmentLengthLocationRule(std::vector<int> indexes, double least_value)
        : LocationRule(std::move(indexes)), least(least_value) {}

    LOCATION_RELATION_RULE(1)

    // The given length, or with four points the length of the segment of the last two.
    double Least(LocationObjects const& objects) const;

    double least;
};

class CircleOutsideCircleLocationRule : public LocationRule {
public:
    explicit CircleOutsideCircleLocationRule(std::vector<int> indexes) : LocationRule(std::move(indexes)) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& c1, s_point& x1, s_point& c2, s_point& x2) const;
    // The first circle translated along the ray from c2 through c1, radius kept.
    static void InsideToOutside(s_point c1, s_point x1, s_point c2, s_point x2, s_point& c1_out, s_point& x1_out,
                                double t);
};

class ClockwiseLocationRule : public LocationRule {
public:
    ClockwiseLocationRule(std::vector<int> indexes, bool clockwise_value)
        : LocationRule(std::move(indexes)), clockwise(clockwise_value) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& p0, s_point& p1, s_point& p2) const;
    // The exact mirror image of p in the line ab.
    static s_point ReflectFirstPoint(s_point p, s_point a, s_point b);

    bool clockwise;
};

// The arms of an angle constraint on the sides its value asks: the angle at the vertex (object 1)
// between the arms to objects 0 and 2 is nearer the value than its supplement. The solve puts an
// arm's point on its line as near the sketch as it can, so a sketch with the point behind the
// vertex gives the supplement.
class AngleSidesLocationRule : public LocationRule {
public:
    AngleSidesLocationRule(std::vector<int> indexes, double wanted_value)
        : LocationRule(std::move(indexes)), wanted(wanted_value) {}

    LOCATION_RELATION_RULE(1)

    // The angle asked, between 0 and pi.
    double wanted;
};

// The angle at the vertex (object 1) between the arms to objects 0 and 2 is obtuse, or acute;
// within five degrees of a right angle it is neither, so that the solved figure keeps the sense.
class ObtuseAngleLocationRule : public LocationRule {
public:
    ObtuseAngleLocationRule(std::vector<int> indexes, bool obtuse_value)
        : LocationRule(std::move(indexes)), obtuse(obtuse_value) {}

    LOCATION_RELATION_RULE(1)

    void GetPoints(LocationObjects const& objects, s_point& a, s_point& v, s_point& b) const;
    // a turned about v, its distance kept, to make the wanted kind of angle with the arm to b.
    s_point TurnArm(s_point a, s_point v, s_point b) const;
    // v moved along its ray from the midpoint of ab to the wanted side of the circle on the diameter ab.
    s_point MoveVertex(s_point a, s_point v, s_point b) const;

    bool obtuse;
};
