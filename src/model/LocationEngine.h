#pragma once

// The location engine's store: a flat copy of the free points and lines, one
// fixed flag per object, and the rules that must hold among them. Objects are
// known only by index; CEStringIntMap numbers the object names.

#include <chrono>
#include <complex>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/CEString.h"
#include "model/LocationRule.h"
#include "numeric/annealer.h"

class CFConstruction;
class CFModel;
struct FigureScale;
class GeometryEngineNameBasedInterface;
class random_number_generator;

// Object names to indexes and back; ordered, so walks are deterministic.
class CEStringIntMap {
public:
    // Sets the index of the name and the name of the index, replacing earlier ones.
    void add(const CEString& name, int index);
    // -1 when the name is not in the map.
    int lookup(const CEString& name) const;
    // Empty when the index is not in the map.
    CEString name(int index) const;
    std::size_t size() const { return m_index.size(); }

private:
    std::map<std::wstring, int> m_index;
    std::map<int, CEString> m_name;
};

class LocationEngine {
public:
    LocationEngine() = default;
    LocationEngine(const LocationEngine&) = delete;
    LocationEngine& operator=(const LocationEngine&) = delete;

    // Appends an object; its index is the number of objects before it.
    int AddObject(const basic_geomobj& value, bool fixed);
    // Takes ownership; the rule's fixed flags are read from the engine's.
    void AddRule(LocationRule* rule);
    // One DistinctPoints rule over every point object, phase 1.
    void AddDistinctPointsRule();
    // The rules first ... last - 1 whose objects are all fixed, once the groups are known. One
    // that names a followed point whose group holds a point the search moves is judged from the
    // first phase that re-solves: there the point is read again after each move, and it moves
    // with its group. The others, with nothing to move, are dropped, and the figure's own checks
    // judge them.
    void SettleFollowedRules(std::size_t first, std::size_t last);

    int CountActiveRules() const;
    int CountAtomicRules();
    int EstimateAtomicRules() const;
    bool HasViolatedRule();
    std::vector<LocationRule*> ViolatedRules();
    // The active rules the placement misses with every point read as the figure's check reads
    // it, without the margins that keep a search's turn clear of a flat one, and, where the
    // phase re-solves the whole model, the objects the plan could not make. A rule that only
    // such a margin misses is met in the figure: some figures hold a turn no placement widens
    // past the margin (a point on a line that runs nearly through the others).
    int FigureMisses();
    bool HaveFixedObjects() const;
    bool HaveMovableObjects() const;
    // Pairs of objects whose values coincide: their lengths within CloseLength, a line's normal
    // within 1e-8.
    double IdenticalGeometryEnergy() const;
    // The same count over the objects at the indexes alone.
    double PartIdenticalEnergy(const std::vector<int>& members) const;
    // A hundred-millionth of the figure's unit: the search takes two places closer than this
    // for one, at every size of figure.
    static double CloseLength();
    // The width in first slots within which IdenticalGeometryEnergy looks for a close pair.
    static double CloseSweep();
    // The sum of the pairs of identical objects and the energies of the active rules. Every
    // change of the objects is told with OnChangedGeometry (or ForgetLocalEnergies) before the
    // next call: the energies of local rules are kept until then.
    double Energy();
    void OnChangedGeometry();
    // A change of the objects at the move's indexes only.
    void OnChangedGeometry(const LocationTransform& move);
    // The objects were written back without telling the rules: local energies are taken again.
    void ForgetLocalEnergies();
    // Writes back the values a move replaced, saved before it (an index moved twice last), and
    // tells the change; right after that move's OnChangedGeometry the local energies it forgot
    // are the ones kept before it.
    void UndoMove(const LocationTransform& saved);

    const std::vector<std::unique_ptr<LocationRule>>& Rules() const { return rules; }

    // Over the fixed points only: the box centre and the larger side; false, both
    // untouched, when no point is fixed.
    bool FixedPointBounds(s_point& centre, double& extent) const;
    LocationTransform RemoveFixedObjects(const LocationTransform& t) const;
    // The flips of the k-th atomic rule among the given rules; empty when none qualifies.
    std::vector<LocationTransform> GetAtomicTransform(const std::vector<LocationRule*>& rules, int k, double T);
    // The candidate repair of one violated atomic rule that lowers the energy most.
    LocationTransform GetRandomTransform(double T);
    // Under a trial move of energy e, which Energy has just given: whether every rule with energy
    // is one the move reaches, local, and holding as the figure reads it.
    bool MetInFigure(double e);
    // Whether the last move drawn is one after which MetInFigure held in its trial.
    bool m_drawn_met = false;
    // Where the phases that re-solve may take points: a square about the placement they start
    // from, kReachFactor times its larger side (a figure unit at least). A rule's move of points
    // the re-solve holds (a conic shifted off a point its fixed lines place) is partly undone and
    // asks again, further each time, at no cost in energy; unbounded, that walk takes the free
    // points to where the figure's tolerance is below the rounding of their coordinates, and the
    // rules are judged on noise.
    void SetReach();
    bool WithinReach(const LocationTransform& move) const;
    static constexpr double kReachFactor = 1e4;
    // Movable points into a square of side scale (wider around fixed points), random lines.
    void CreateNewGeometry(double scale);
    // The random placements made so far.
    int m_placements = 0;

    // The search from the layout driver: up to kAttempts attempts through every phase.
    bool FindValidGeometry(CFModel* model, GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map, int first_level,
                           int last_level);
    bool FindValidGeometry(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map);
    bool FindValidGeometryAllPhases(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map);
    // The search of the layout driver, one independent part at a time: each part's rules are
    // searched, met or refused on their own, with a whole share of the re-solves and attempts,
    // while the other parts stand where they are and its re-solves build that part alone.
    bool FindValidGeometryByParts(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map);
    bool FindValidGeometryOneShot(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map);
    // The engine-only search; with resolve its steps re-solve the stored model.
    bool FindValidGeometry(bool resolve);
    bool FindValidGeometryOnePass();
    bool FindValidGeometryOneShot(int level);

    static constexpr int kAttempts = 10;
    // The attempts of a search that re-solves the model, while its re-solves last.
    static constexpr int kResolvedAttempts = 30;
    // The side of the random square a failed attempt starts again from: one figure unit, so
    // that a figure a thousandth across is not searched among placements a thousand times wider.
    double retry_scale = 1.0;
    // The square of SetReach, its centre and half side; none while the half side is 0.
    s_point reach_centre;
    double reach = 0.0;
    // The larger side of the placement the first phase that re-solves starts its walk from, once
    // solved (a figure unit at least); none while 0. A group shift is taken at most kShiftBound
    // times that far: a rule that asks a move in proportion to the figure, followed by a shift
    // the re-solve answers with less than it was asked, widens the figure some times over at
    // every move, and in a few moves the copies of one figure at different sizes round apart.
    // The bound is wide enough to leave the walk's ordinary moves alone, and stops the runaway.
    double walk_extent = 0.0;
    static constexpr double kShiftBound = 32.0;
    // The centre and larger side of the box of the active points; false, both untouched, where
    // there are none.
    bool ActivePointBounds(s_point& centre, double& extent) const;

    // The searches stop once the budget is spent, at the best placement found; none when null.
    const LayoutBudget* budget = nullptr;
    bool OutOfTime() const { return budget && budget->Spent(); }

    // Whether the rules that a segment be as long as the distance a point on it is given from an
    // end are added: only where a placement without them left such a segment too short.
    bool segment_lengths = false;
    random_number_generator* generator = nullptr;
    int phase = 0;
    int plain_phases = 3;
    int first_resolve_level = 2;
    int last_resolve_level = 3;
    bool resolve_with_model = false;
    // The level the model was last re-solved at for the engine; 0 before any re-solve.
    int resolved_level = 0;
    // The objects the plan could not make in the figure of the last re-solve (a meeting of loci
    // that stand apart there).
    int unmade = 0;
    // Re-solves of the whole model made for one model search. Each rebuilds the geometry, so
    // each fresh placement proposes at most kAttemptResolveSteps re-solved moves, and the search
    // as a whole at most kResolveStepLimit. Past that an attempt's placement is still re-solved
    // once at each level and judged, so that one that meets every rule is taken.
    int resolve_steps = 0;
    static constexpr int kResolveStepLimit = 1000;
    static constexpr int kAttemptResolveSteps = 100;
    // The re-solves of a level that judges again what a lower level missed.
    static constexpr int kSecondChanceResolveSteps = 30;
    // Where the present attempt's re-solves end, and those of its present phase.
    int attempt_step_end = kResolveStepLimit;
    int resolve_step_end = kResolveStepLimit;
    bool ResolveBudgetSpent() const { return resolve_steps >= kResolveStepLimit || resolve_steps >= resolve_step_end; }
    // Whether the search as a whole has spent its re-solves.
    bool ResolvesSpent() const { return resolve_steps >= kResolveStepLimit; }
    CFModel* model = nullptr;
    GeometryEngineNameBasedInterface* interface = nullptr;
    CEStringIntMap* name_map = nullptr;
    int atomic_rules = 0;
    LocationObjects objects;
    std::vector<bool> fixed;
    // Points the construction places (an incentre, an intersection) that a location rule
    // names: fixed objects whose positions are read again after every re-solve, so that the
    // rule judges them and moves what they hang on. They do not widen a random placement.
    std::vector<std::pair<CEString, int>> followed;
    bool IsFollowed(int index) const;
    // Whether the object is followed and its group holds a point the search moves: only a re-solve
    // takes it where those points put it.
    bool FollowsMovable(int index) const;
    // Whether every rule the placement misses names such a point: the phases without re-solves
    // leave it where it stood, and cannot tell whether a move of what it hangs on meets the rule.
    bool MissesOnlyFollowing();
    // For each object, the group of the points that the program's constraints tie together
    // without a fixed point between them, or -1. The solve holds a point of a group where the
    // others put it, so moving it alone is undone by the next re-solve; moved together by the
    // same shift, the group keeps its shape and the re-solve leaves the point near where the rule
    // wanted it.
    std::vector<int> group;
    // Points that the last re-solve after a move of theirs put back from where the move had put
    // them: only their moves also come as moves of their groups.
    std::vector<bool> held;
    // Marks the points of the move held where the re-solve after it took them more than half the
    // way back, and not held where it left them nearer where the move put them.
    void MarkHeld(const LocationTransform& move, const LocationObjects& before);
    // How the re-solve moves a point when its group is shifted, as a complex factor of the shift
    // (1 where unknown): a point's mirror in a fixed one, or its translation by a vector ending at
    // it, goes the other way (-1); a midpoint of a moved point and a fixed one half as far (1/2); an
    // image under a rotation or a dilation about a fixed centre turned and scaled by the map. A
    // group's move shifts the others by the shift asked of the point divided by its factor.
    std::vector<std::complex<double>> response;
    // Takes each point's factor again where the re-solve after a group's move took the point
    // clearly elsewhere than the move asked: the factor times where it went over where it was asked.
    void MarkResponse(const LocationTransform& move, const LocationObjects& before);
    // Points that the re-solve put back where they stood, to the last bit, after each of their
    // last kPinnedAfter moves: the figure holds them there (a point at a given distance and
    // direction from fixed ones), whatever the search does. A rule reads their turns and angles
    // as it reads those of fixed points, as the figure's check will: its dead zone, which keeps
    // a sense the solve could undo, would refuse a slight turn that no move can widen. Learnt at
    // one re-solve level, and used only in the phases that re-solve.
    std::vector<int> pinned_moves;
    int pinned_level = -1;
    static constexpr int kPinnedAfter = 3;
    bool IsPinned(int index) const;
    // Counts the moves of each point that the re-solve at the level undid to the last bit; where
    // a point becomes pinned or stops being so, the rules take their flags again.
    void MarkPinned(const LocationTransform& move, const LocationObjects& before, int level);
    // A rule's exact points: the fixed ones the solve does not place, and where pins is set the
    // pinned ones.
    std::vector<bool> ExactFlags(bool pins) const;
    // Every rule's exact flags afresh, with or without the pins.
    void SetRuleExactFlags(bool pins);
    bool pins_used = false;
    // The corners of each polygon of the program, by index; a corner the engine does not hold
    // is left out.
    std::vector<std::vector<int>> polygon_corners;
    // Whether two corners of one polygon stand at one place: the polygon is folded onto itself
    // and draws fewer corners than it names, which the figure's check refuses. Other points at
    // one place (two given on one corner, two midpoints of one side) are the program's own.
    // So is one whose corners all stand on one line: it encloses nothing, its sides folded back
    // over one another. Both are judged as the figure's check judges them, with its bands at the
    // scale of the placement, so that the search refuses the polygons the check would.
    bool FoldedPolygon() const;
    // The scale of the placement's points and circles, as the figure's check measures the solved
    // figure.
    FigureScale PlacementScale() const;
    // Whether the re-solve after the move took every point it moved more than half the way back,
    // and every line it turned with them; false for a move of anything else, or of lines alone.
    bool PutBack(const LocationTransform& move, const LocationObjects& before) const;
    // Moves that the re-solve after them undid without lowering the energy. The candidates are
    // worked out again from the placement as it was, and would draw the same move and the same
    // re-solve over and over: while no move lowers the energy, a candidate that moves the same
    // points to the same places is left out.
    std::vector<LocationTransform> futile;
    static constexpr std::size_t kFutileKept = 64;
    // Whether every point of the move is asked to stay exactly where it stands.
    bool MovesNothing(const LocationTransform& move) const;
    bool IsFutile(const LocationTransform& move) const;

    // The points the program puts on a circle given by its centre and a point on it: a move of
    // the centre or of that point moves them too, by the same scaling about the centre, so that
    // a rule that shrinks or shifts the circle does not leave them off it for the re-solve to
    // take the circle back to them.
    struct CircleRiders {
        int centre = -1, point = -1;
        std::vector<int> riders;
    };
    std::vector<CircleRiders> circle_riders;
    // The move, with the points on each circle it changes carried along where the move leaves
    // them.
    void CarryCircleRiders(LocationTransform& move) const;
    // Beside each candidate that moves a point on such a circle, and not the circle, the same move
    // with that point taken to the circle's point nearest where the move put it: the re-solve
    // keeps it on its circle, and the trial judges it where it will be.
    void AddCircleTurns(std::vector<LocationTransform>& candidates) const;
    // Each point of the rule that rides a circle, or is the point a circle is drawn through, moved
    // alone round the circle to kCircleSweep - 1 further places spaced evenly from where it
    // stands: the re-solve keeps such a point where it is on its circle, and the trial finds the
    // arc where the rule holds, which the rule's own moves, made without the circle, rarely reach.
    // Drawn in the phases that re-solve after each move.
    void AddCircleSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const;
    static constexpr int kCircleSweep = 24;
    // The points the program puts on a conic or a traced curve (a graph, a parametric or polar
    // curve, a locus, an image of one). The re-solve puts such a point at the curve's place
    // nearest where the search left it, so a rule's own moves, made without the curve, leave it
    // by the bend it stands at: a point on a parabola moved across a line near the vertex comes
    // back to the vertex. The sweep takes it along the curve instead.
    struct CurveRiders {
        // The curve's points at kCurveSweep parameters spread evenly over its span, as the last
        // solve placed it; reach bounds a span without ends. Empty where the curve is not drawn.
        std::function<std::vector<s_point>(double reach)> samples;
        std::vector<int> riders;
        // The samples the first sweep drew, over the reach it had, and whether a later solve moved
        // the curve from them: a curve drawn from points the search moves is left to their moves,
        // since a rider taken to where the curve stood would be left off it.
        mutable std::vector<s_point> first;
        mutable double first_reach = 0.0;
        mutable bool moves = false;
        // Where a rider at the place goes when a move asks it to go by the shift: along the curve
        // as the last solve placed it, from the curve's place nearest where it stands, as far as
        // the shift is long, the way the shift leans along the curve there or else the other way.
        // False where the curve gives no such place.
        std::function<bool(s_point const& at, s_vector const& shift, bool leaning, s_point& to)> along;
        // Whether the curve as the last solve placed it runs through the place, to within the
        // length in which the engine takes two places for one: a rider the placement holds there
        // stands on the curve of the placement as it is, wherever the search has moved the curve.
        std::function<bool(s_point const& at)> through;
        // Where a line meets the curve as the last solve placed it; nothing where the curve is
        // traced or the line misses it.
        std::function<std::vector<s_point>(s_line const& line)> meets;
        // The middle of each stretch of the curve, as the last solve placed it, between the places
        // where the lines cross it, by the curve's parameter; reach bounds a span without ends.
        // The places where each gap changes sign along the curve cut the stretches too.
        std::function<std::vector<s_point>(double reach, std::vector<s_line> const& lines,
                                           std::vector<std::function<double(s_point const&)>> const& gaps)>
            stretches;
    };
    std::vector<CurveRiders> curve_riders;
    // Each point of the rule that rides such a curve, moved alone to each of the curve's samples:
    // the trial finds the stretch where the rule holds. Drawn in the phases that re-solve after
    // each move, where the curve stands as the first sweep found it or runs through the rider
    // where the placement holds it.
    void AddCurveSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const;
    // How far the sweeps sample a curve without ends: as far as the placement reaches and as far
    // again.
    double CurveReach() const;
    // The places of the curve the point rides, as the sweep samples them; empty where it rides
    // none the search may take it along (a curve the search moves, a point placed by others).
    std::vector<s_point> RiderCurvePlaces(int index) const;
    // Where the line from the place through another meets the curve the point rides, on the far
    // side of the other place, when the sweep may take the point along it.
    std::vector<s_point> RiderCurveAims(int index, s_point const& from, s_point const& through) const;
    static constexpr int kCurveSweep = 32;
    // The lines across which the point at the index changes whether an active rule that names it
    // holds (LocationRule::Borders), over every such rule.
    std::vector<s_line> BordersOf(int index) const;
    // The curved borders of the active rules that name the point at the index, each as the gap
    // of the point put at a place (LocationRule::BorderGap), the objects as they stand when it is
    // read.
    std::vector<std::function<double(s_point const&)>> BorderGapsOf(int index) const;
    // Each point of the rule that rides a circle or a curve, moved alone to the middle of each
    // stretch of its carrier between the places where the borders of its rules, straight or
    // curved, cross it: a
    // stretch where every rule on the point holds may be far narrower than the sweeps' spacing.
    // Drawn in the phases that re-solve after each move.
    void AddStretchMiddles(const LocationRule& rule, std::vector<LocationTransform>& candidates) const;
    // The samples round a circle at which a curved border's gap is read.
    static constexpr int kCircleGapSamples = 128;
    // The points the search places on a line the program draws, with the line as the last solve
    // placed it (false where it is not drawn). The re-solve puts such a point at the line's place
    // nearest where a move left it, so a stretch of the line where a rule holds, narrower than the
    // reach of the rule's own moves, is found only by a move along the line to it.
    struct LineRiders {
        std::function<bool(s_line& line)> line;
        std::vector<int> riders;
    };
    std::vector<LineRiders> line_riders;
    // The samples along a line, as far as CurveReach either way from its place nearest the
    // origin, at which a curved border's gap is read.
    static constexpr int kLineGapSamples = 128;
    // The points the program holds to a line through another point, the slope of the segment
    // between them given, each with that point. Turned half round it, such a point keeps the slope
    // and its distance from it, and reverses every turn it makes with points off that line: a
    // rule's own moves of it, taken back to its line by the re-solve, stay on the half they left.
    struct LinePivot {
        int rider = -1, pivot = -1;
    };
    std::vector<LinePivot> line_pivots;
    // Each point of the rule that is such a rider, turned half round its point together with each
    // of the rule's own moves (its k-th atomic rule's), made from there, that moves only points
    // the re-solve places itself (held or followed ones). Drawn in the phases that re-solve after
    // each move.
    void AddHalfTurns(LocationRule& rule, int k, double T, std::vector<LocationTransform>& candidates) const;
    // The points the program puts on a segment, each with the segment's ends. The re-solve puts
    // such a point at its share of the way along the segment as it stands, so a move of the point
    // off the segment's line only slides it along: where the rule wants it on the other side of
    // that line, no move of the point alone gets it there.
    struct SegmentRider {
        int rider = -1, first = -1, second = -1;
    };
    std::vector<SegmentRider> segment_riders;
    // Each point of the rule that rides such a segment, the segment turned about one end to
    // kCircleSweep - 1 further places spaced evenly round it, its length kept, and the point at its
    // share of the way with its group shifted alike: the trial finds the turn where the rule holds,
    // which the rule's own moves, sliding the point along the segment, never reach. Drawn in the
    // phases that re-solve after each move.
    void AddSegmentSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const;
    // The shares of the way along its segment the point itself is also slid to, after the shares
    // the rule itself asks (LocationRule::SegmentShares).
    static constexpr int kSegmentShares = 64;
    // A line the search places that the program draws through one point, its direction left to the
    // search, with the points the plan makes where it meets other curves. The re-solve keeps the
    // line's direction and its point, so a rule on a meeting moves the meeting only to the line's
    // other meeting with that curve: where the rule asks for a place no line of that direction
    // reaches, no move of the meeting gets there, and the line keeps its first direction.
    struct LineTurn {
        int line = -1, pivot = -1;
        struct Meeting {
            int point = -1;
            // Where a line meets the curve the line meets there (a circle, a conic, a line); null for
            // any other curve, whose places as the sweep samples them, out to reach where it has no
            // ends, are given instead.
            std::function<std::vector<s_point>(s_line const& line)> meets;
            std::function<std::vector<s_point>(double reach)> samples;
            // The meeting the point is drawn other than, on the same curve; -1 where none.
            int other = -1;
            // The curve's name: meetings with one curve are told apart by it.
            std::wstring curve;
        };
        std::vector<Meeting> meetings;
    };
    std::vector<LineTurn> line_turns;
    // Each meeting of such a line that the rule names, with the line turned about its point to each
    // of kLineTurnSweep directions and a few slight turns of its own, the meeting at each place the
    // turned line meets its curve (or the line turned through each sample of a curve it cannot be
    // worked out on) and the line's other meetings where the turned line makes them: the trial
    // finds the directions where the rule holds. Drawn in the phases that re-solve after each move.
    void AddLineTurns(const LocationRule& rule, std::vector<LocationTransform>& candidates) const;
    // The directions of such a sweep in half a turn: a window of directions a few degrees wide,
    // where a point inside a small triangle meets a turn, is never stepped over.
    static constexpr int kLineTurnSweep = 96;
    // The circle's centre and radius as the placement has them; false where it has no radius.
    bool CircleStands(const CircleRiders& circle, s_point& centre, double& radius) const;
    // Whether the search itself places the object at the index: neither fixed nor followed.
    bool PlacesItself(int index) const;
    // The candidate moves of one point, each also as a move of the point's whole group, those first.
    // A point of the group that rides a curve also goes along it as far as the shift is long:
    // shifted across it, the re-solve would put it back where it stood.
    void AddGroupMoves(std::vector<LocationTransform>& candidates) const;
    // Where the point at the index goes when a move shifts it: along its curve or its circle, the
    // way the shift leans there or the other way, or by the shift where it rides none.
    s_point Shifted(int index, s_vector const& shift, bool leaning) const;
    std::vector<std::unique_ptr<LocationRule>> rules;

    // The independent parts of the figure, per object (-1 for none): objects that a rule, a
    // construction or a constraint of the program reads together fall in one part, through
    // fixed points too, so that no placement of one part changes what another must meet. With
    // more than one part the layout driver's search takes them one at a time.
    std::vector<int> part;
    // The part of each named object of the model, for the objects the plan cannot make: where a
    // part is searched only its own count. An unnamed object counts in every part.
    std::map<std::wstring, int> part_of_name;
    // Per part its objects in order, and the elements of the program it builds: those that name
    // or read one of its objects, and those of no part (a mode, a style), in the order of
    // insertion (part_built) and of the program (part_listed). A part's re-solves build its own
    // elements alone, so that a part costs what it would alone and moves no other part.
    std::vector<std::vector<int>> part_members;
    std::vector<std::vector<CFConstruction*>> part_built, part_listed;
    // Calls visit(index) for each object of the active part, or of the whole figure, in order.
    template <class Visit>
    void ForActiveObjects(Visit visit) const {
        if (active_part >= 0 && active_part < static_cast<int>(part_members.size())) {
            for (int index : part_members[static_cast<std::size_t>(active_part)]) visit(index);
            return;
        }
        for (int index = 0; index < static_cast<int>(objects.size()); ++index) visit(index);
    }
    // Whether a re-solve built one part alone: the geometry then lacks the others.
    bool resolved_part = false;
    // The part the search works on, -1 for the whole figure. The objects of the other parts are
    // neither placed afresh nor compared with its own, and none of their rules is judged.
    int active_part = -1;
    bool InActivePart(int index) const {
        return active_part < 0 || (index >= 0 && index < static_cast<int>(part.size()) && part[index] == active_part);
    }
    int CountParts() const;

private:
    double RuleEnergy(std::size_t r);
    // The rules of every object, rebuilt when rules or objects were added.
    void IndexRules();
    // Marks the local rules a trial move reaches, whose kept energy does not answer for it.
    void MarkTrial(const LocationTransform& move, char value);

    // The sum of the kept energies of the active local rules: every rule energy is a whole
    // number, so the sum taken in any order is the sum over the rules in their order.
    double LocalEnergySum();
    // Forgets the kept energy of local rule r.
    void ForgetLocalEnergy(std::size_t r);

    std::vector<double> m_local_energy;
    std::vector<char> m_local_known;
    std::vector<char> m_trial;
    std::vector<std::vector<std::size_t>> m_rules_of;
    std::vector<int> m_indexed_objects_named; // the objects with a rule in m_rules_of or m_trackers_of
    std::vector<std::size_t> m_nonlocal_rules;
    // The local rules whose energy is not kept, and the rules a trial move reaches.
    std::vector<std::size_t> m_unknown_rules, m_trial_rules;
    double m_known_sum = 0.0;
    int m_sum_phase = -1;
    std::size_t m_indexed_rules = 0, m_indexed_objects = 0;
    mutable std::vector<int> m_identical_order; // the sweep order of the last IdenticalGeometryEnergy

    // Tells the rules that track moves that the object at index changed.
    void TellMoved(int index);
    void TellAllMoved();
    // The indexes of the objects a move reaches, once each and in order.
    void MovedIndexes(const LocationTransform& move, std::vector<int>& moved) const;
    std::vector<int> m_moved_indexes;
    std::vector<std::vector<std::size_t>> m_trackers_of; // the non-local rules of every object

    // The count of identical pairs is kept between changes: the values it was counted on, and
    // the comparable ones in cells of their kind and first slot 4e-8 wide. Not kept while an
    // object's first slot cannot be placed in a cell; the count is then taken afresh.
    double IdenticalEnergyNow();
    bool KeepIdentical();
    // The count with the objects at the indexes where they now stand and every other object
    // where it was counted; false when a value cannot be placed in a cell.
    bool IdenticalCountWith(const std::vector<int>& moved, double& count);
    void CommitIdentical(const std::vector<int>& moved);
    // The kept values' neighbours of a value, by kind and cell: a close pair lies in neighbouring cells.
    template <class Visit>
    void VisitIdenticalNeighbours(const basic_geomobj& value, Visit visit) const;
    struct IdenticalCellHash {
        std::size_t operator()(std::pair<int, long long> const& key) const {
            return std::hash<long long>()(key.second * 0x9E3779B97F4A7C15LL ^ key.first);
        }
    };
    bool m_identical_kept = false;
    double m_identical_count = 0.0;
    LocationObjects m_identical_values;
    std::unordered_map<std::pair<int, long long>, std::vector<int>, IdenticalCellHash> m_identical_cells;
    std::vector<char> m_in_move;
    std::vector<int> m_trial_indexes; // the objects a trial move reaches, once each
    LocationTransform m_trial_undo;   // the values a trial move replaced

    // The energies of the local rules a trial reached, taken by Energy under the trial; those of
    // the best candidate drawn, with its move, answer for the rules when that move is made.
    // The energies a made move forgot answer again when UndoMove undoes it.
    void KeepEnergies(const std::vector<std::pair<std::size_t, double>>& energies);
    std::vector<std::pair<std::size_t, double>> m_trial_energies, m_drawn_energies, m_undo_energies;
    LocationTransform m_drawn_move;
    bool m_drawn_kept = false;
    // Counts the changes told, so that UndoMove knows it follows its move at once.
    unsigned long long m_changes = 0, m_undo_change = 0;

    // The placement's version: every change told makes a new one, and a move undone right after
    // it gives back the one before it, so that one version is one placement of the objects.
    void NewVersion() { m_version = ++m_versions; }
    unsigned long long m_version = 0, m_versions = 0, m_version_before_move = 0;
    // The moves GetRandomTransform drew at the present version. An atomic rule drawn again at the
    // same placement, phase and temperature has the same candidates with the same trial
    // energies, so its move is taken from here: an annealing step that is rejected undoes its
    // move and draws again at the placement it left.
    struct Draw {
        int phase;
        std::size_t rule;
        long long offset;
        double T;
        LocationTransform move;
        std::vector<std::pair<std::size_t, double>> energies;
        bool kept;
    };
    const Draw* KeptDraw(std::size_t rule, long long offset, double T);
    void KeepDraw(std::size_t rule, long long offset, double T, const LocationTransform& move);
    std::vector<Draw> m_draws;
    unsigned long long m_draws_version = 0;
    static constexpr std::size_t kDrawsKept = 32;

    // The atomic rules of the violated rules, kept by rule in a Fenwick tree so that a step
    // draws its rule without a walk of every rule. A local rule's count changes only when its
    // kept energy is forgotten; the non-local rules are counted again at every draw.
    int ViolatedCount(std::size_t r);
    void SetViolatedCount(std::size_t r, int count);
    void RefreshViolatedCounts();
    // The rule of the k-th atomic rule, and k's place among that rule's atomic rules.
    std::size_t FindAtomicRule(long long k, long long& offset) const;
    std::vector<int> m_violated_count;
    std::vector<long long> m_violated_tree;
    long long m_violated_total = 0;
    std::vector<std::size_t> m_violated_dirty;
    bool m_violated_kept = false;
    int m_violated_phase = -1;
};

// One annealing move over the engine's objects alone.
class LocationEngineAnnealStep : public anneal_step, public numeric_progress_checker {
public:
    explicit LocationEngineAnnealStep(LocationEngine* engine_value) : engine(engine_value) {}

    double attempt_rearrangement() override { return attempt_rearrangement(start_T()); }
    double attempt_rearrangement(double T) override;
    bool should_quit(double cost) override { return cost <= 0.0; }
    void commit_rearrangement() override {}
    void reject_rearrangement() override;
    double current_cost() override { return engine->Energy(); }
    double start_T() override { return 0.7; }
    void get_limits(int& attempts, int& accepted) override;
    bool should_continue() override { return true; }
    bool out_of_time() override { return engine->OutOfTime(); }

    LocationEngine* engine;
    // The values before the last attempt of every object it moved.
    LocationTransform saved_moves;
};

// A move followed by a re-solve of the whole model at a level, judged on the solved figure.
class AnnealStepWithConstraintReolution : public LocationEngineAnnealStep {
public:
    AnnealStepWithConstraintReolution(LocationEngine* engine_value, CFModel* model_value,
                                      GeometryEngineNameBasedInterface* nbi, CEStringIntMap* map, int level_value)
        : LocationEngineAnnealStep(engine_value),
          model(model_value),
          interface(nbi),
          name_map(map),
          level(level_value) {}

    double attempt_rearrangement() override { return attempt_rearrangement(start_T()); }
    double attempt_rearrangement(double T) override;
    void reject_rearrangement() override {
        engine->objects = saved_objects;
        engine->unmade = saved_unmade;
        settled = saved_settled;
        engine->ForgetLocalEnergies();
    }
    bool should_continue() override { return !engine->ResolveBudgetSpent(); }
    // Also once a move the trials took for one after which every rule holds as the figure reads
    // it has led to such a figure: the search's margins, which such a figure misses, would only
    // take the walk away from it.
    bool should_quit(double cost) override;
    double current_cost() override { return Cost(); }
    double initialize();
    // Whether the placement as it stands is a figure in which every rule holds, some of them only
    // as the figure reads them, and every object is made.
    bool MetInFigure();
    bool figure_met = false;
    // The objects the plan could not make, counted where the step re-solves the whole model: a
    // figure that lacks one is none the final solve can keep.
    int Unmade() const;
    // The rules' energy and the objects unmade.
    double Cost() const;

    CFModel* model;
    GeometryEngineNameBasedInterface* interface;
    CEStringIntMap* name_map;
    int level;
    LocationObjects saved_objects;
    int saved_unmade = 0;
    // Re-solves the model for the placement as it stands.
    void Resolve();
    // Whether the last re-solve left every object where it found it: solved again, the placement
    // gives the same figure.
    bool settled = false, saved_settled = false;
    LocationObjects solved_from;
};
