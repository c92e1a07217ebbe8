#pragma once

// A point of the graph that carries a symbolic value: the numeric point
// joined with its point-or-circle symbolic part, bound to the construction
// solver. The components' cached values follow the numeric point.

#include <vector>

#include "geometry/vertex.h"
#include "symgeometry/SymGCirc.h"

class SymGPoint : public gpoint, public SymGCirc {
public:
    SymGPoint(SymGeometryConstructor* constructor, s_point const& position);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    // Moves the numeric point by v and drags the variables behind the components.
    void move(s_point v) override;
    void NumericValuesChanged() override;
    // The symbolic value's image, then the numeric value's.
    void ApplyTransform(SymTransform const& t) override;
    SCGObject create_transformed_point(gtransform* t) override;
    // A free point at this point's value, carrying a copy of its symbolic point.
    SCGObject create_same_type() override;
    // Pinned, and both coordinates plain numbers.
    bool is_numerically_fixed_point() override;
    SymPoint SymEvaluate(SymScalar) const override { return AsPoint(); }
    // True when both coordinates are finite at variable = value; out is written either way.
    bool EvaluatePointAt(SymScalar const& variable, SCReal value, s_point& out);

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGPoint(*this); }

    // Where the point was made, before any solve moved it: the place a step that keeps a branch
    // reads its first branch from. Whether that place tells the branch a solve of other values
    // takes: a meeting's random start does, where a search placed it by the figure it does not.
    s_point const& start() const { return m_start; }
    bool start_tells_branch() const { return m_start_tells_branch; }
    void set_start_tells_branch(bool tells) { m_start_tells_branch = tells; }
    void set_start(s_point const& start) { m_start = start; }
    // Where a search placed the start, which then tells no branch, the place that still tells the
    // side a run at another value takes where the curves touch as solved (their one meeting tells
    // none). Set only where the figure is written as a page.
    void set_contact_start(s_point const& at) {
        m_contact_start = at;
        m_contact_told = true;
    }
    s_point const* contact_start() const { return m_contact_told ? &m_contact_start : nullptr; }

    // Where the two circles the point meets coincide at a value, the place a solve there puts the
    // point on them: towards a fixed start, or the mirror of a known meeting in the line of the
    // centres as they stood before the solve (the upright through the centre where they stood on
    // one place). Set only where the figure is written as a page, which builds every value.
    void set_coincident_start(s_point const& at) {
        m_coincident = kTowardsStart;
        m_coincident_start = at;
    }
    void set_coincident_mirror(SCGObject const& known, s_point const& first_centre, s_point const& second_centre) {
        m_coincident = kMirrorOfKnown;
        m_coincident_known = known;
        m_coincident_centres[0] = first_centre;
        m_coincident_centres[1] = second_centre;
    }
    // The centres of the circles as they stood when the point was sketched, before the solve.
    s_point const& coincident_centre(int k) const { return m_coincident_centres[k]; }
    bool coincident_towards_start() const { return m_coincident == kTowardsStart; }
    s_point const& coincident_start() const { return m_coincident_start; }
    // The known meeting whose mirror the point takes; none unless so set.
    gobject* coincident_known() const { return m_coincident == kMirrorOfKnown ? m_coincident_known.get() : nullptr; }

    // Set where the page places the point, a meeting of a curve with a circle, a line or another
    // curve found as a number, on the curve at a parameter of its own, moved to meet the other
    // again; the range the run searches the parameter over (none, infinite, on a curve without
    // ends), and the line, circle or curve it meets, or the point whose distance it keeps; round
    // where the curve is an ellipse, whose parameter goes once round it over 0 to 2 pi; searched
    // where the page's gap changes sign at every meeting the run finds and nowhere else (a
    // distance from a point, a point on a circle or a line; not a distance from a line, of
    // which the run meets one side, unless sided); sided where it is a distance from a line, of
    // which the run meets the side its start is on, the page searching by a gap of that side
    // alone; spanned where the curve is a graph without ends that meets a circle, searched across
    // the circle's width about its centre, as the run searches it; branched where the curve is a
    // hyperbola, whose parameter runs along one branch over -pi/2 to pi/2 and along the other on
    // to 3 pi/2; parabolic where the curve is a parabola that meets a circle, searched where its
    // offset across the axis lies within the circle's width about its centre's.
    bool meets_by_parameter() const { return m_meets_by_parameter; }
    void set_meets_by_parameter(double from, double to, SCGObject const& other = SCGObject(), bool round = false,
                                bool searched = false, bool spanned = false, bool sided = false, bool branched = false,
                                bool parabolic = false) {
        m_meets_by_parameter = true;
        m_meeting_from = from;
        m_meeting_to = to;
        m_meeting_other = other;
        m_meeting_round = round;
        m_meeting_searched = searched;
        m_meeting_spanned = spanned;
        m_meeting_sided = sided;
        m_meeting_branched = branched;
        m_meeting_parabolic = parabolic;
    }
    bool meeting_sided() const { return m_meets_by_parameter && m_meeting_sided; }
    bool meeting_spanned() const { return m_meets_by_parameter && m_meeting_spanned; }
    bool meets_round() const { return m_meets_by_parameter && m_meeting_round; }
    bool meets_branched() const { return m_meets_by_parameter && m_meeting_branched; }
    bool meets_parabolic() const { return m_meets_by_parameter && m_meeting_parabolic; }
    bool meeting_searched() const { return m_meets_by_parameter && m_meeting_searched; }
    // Where the run's first search for the meeting started from: a run at another value starts
    // there too, and takes the meeting nearest it. Kept from the first search on.
    void keep_meeting_start(s_point const& at) {
        if (m_meeting_start_kept) return;
        m_meeting_start = at;
        m_meeting_start_kept = true;
    }
    s_point const* meeting_start() const { return m_meeting_start_kept ? &m_meeting_start : nullptr; }
    // Where the program sketches the point: a run with the figure's values moved starts the point
    // there, and a step that meets two circles, or a line and a circle, takes the meeting nearer
    // it. Set at each placing; only where the figure is written as a page.
    void set_sketched_start(s_point const& at) {
        m_sketched_start = at;
        m_sketched_start_kept = true;
    }
    s_point const* sketched_start() const { return m_sketched_start_kept ? &m_sketched_start : nullptr; }
    // The starts of every placement of the run that searched the meeting, in order: the first is
    // the start, where a run at another value first searches from; the later ones, where a run
    // whose first figure is refused searches from next.
    // A placement is refused where two of its points are closer than clearance.
    void hold_meeting_starts(std::vector<s_point> const& starts, double clearance) {
        if (starts.empty()) return;
        m_meeting_start = starts.front();
        m_meeting_start_kept = true;
        m_meeting_later_starts.assign(starts.begin() + 1, starts.end());
        m_meeting_clearance = clearance;
    }
    std::vector<s_point> const& meeting_later_starts() const { return m_meeting_later_starts; }
    double meeting_clearance() const { return m_meeting_clearance; }
    double meeting_from() const { return m_meeting_from; }
    double meeting_to() const { return m_meeting_to; }
    gobject* meeting_other() const { return m_meets_by_parameter ? m_meeting_other.get() : nullptr; }

private:
    enum Coincident { kNone, kTowardsStart, kMirrorOfKnown };
    s_point m_start;
    bool m_start_tells_branch = false;
    s_point m_contact_start;
    bool m_contact_told = false;
    bool m_meets_by_parameter = false;
    double m_meeting_from = 0, m_meeting_to = 0;
    SCGObject m_meeting_other;
    bool m_meeting_round = false;
    bool m_meeting_searched = false;
    bool m_meeting_spanned = false;
    bool m_meeting_sided = false;
    bool m_meeting_branched = false;
    bool m_meeting_parabolic = false;
    s_point m_meeting_start;
    bool m_meeting_start_kept = false;
    s_point m_sketched_start;
    bool m_sketched_start_kept = false;
    std::vector<s_point> m_meeting_later_starts;
    double m_meeting_clearance = 0;
    Coincident m_coincident = kNone;
    s_point m_coincident_start;
    SCGObject m_coincident_known;
    s_point m_coincident_centres[2];
};

// The numeric value, then the symbolic value of the same kind of object.
void SymCopyData(gbasic_geomobj* self, SymBasicGeomObj* part, gobject* other);
