#pragma once

// Constraint edges of the graph: the edge base and the geometric relations
// (incidence, tangency, concentricity, distance, distance along a line,
// angle, radius, direction).

#include "geometry/goblist.h"

// A finite length of magnitude at most 1e150: squared and summed with a
// figure's coordinates it stays finite. A larger one is no usable value.
bool is_usable_length(SCReal const& value);

// The least length that sets the figure's size, 1e-8 of the figure's unit: a distance or a radius
// given below it is none to the scaling, alike at every size of the figure.
SCReal least_scaling_length();

class edge : public gobject {
public:
    edge();
    // second may be null for a one-ended edge.
    edge(gobject* first, gobject* second);
    ~edge() override;

    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override;
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    void on_restored_from_file() override;
    bool is_edge() const override { return true; }
    bool is_vertex() const override { return false; }

    // A new edge of the same kind and data joining the given objects; empty
    // for kinds that are not copied.
    virtual SCGObject copy_edge(gobject* first, gobject* second);
    virtual void get_first_candidates(SCReal value, s_point& a, s_point& b);
    virtual void get_second_candidates(SCReal value, s_point& a, s_point& b);
    virtual bool has_two_points();
    virtual SCReal value() const;

    // The ends are held: an edge keeps its objects readable while it lives.
    gobject* first() const { return m_first.get(); }
    gobject* second() const { return m_second.get(); }
    void set_ends(gobject* first, gobject* second);
    gobject* other_vertex(gobject* object) const;
    int hardness() const { return m_hardness; }
    void set_hardness(int hardness) { m_hardness = hardness; }
    void add_to_adjacent_lists();

    int number_of_linked_vertices() const;
    bool similar(edge* other);
    bool link_vertex(gobject* object, gob_list& list);
    bool link_to_similar(edge* other, gob_list& list);
    bool unlink_to_similar(edge* other, gob_list& list);

    static void offset_perpendicular(s_point p1, s_point p2, SCReal d, s_point& out1, s_point& out2);

private:
    SCGObject m_first;
    SCGObject m_second;
    std::int32_t m_hardness = 0;
};

// An edge's basic constraint code; -1 for no edge.
inline int code_of(edge const* e) { return e ? e->ce_basic_type() : -1; }

// The first three uneliminated edges adjacent to v, null where there are fewer;
// walked without the list's own cursor.
void first_edges(gobject* v, edge* (&e)[3]);

class gincidence : public edge {
public:
    gincidence(gobject* first, gobject* second);
    int type() const override { return kTypeIncidence; }
    int ce_type() const override { return kCeDistance; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool is_numerically_satisfied(SCReal tolerance) override;

    // A point on a segment that stays between its ends: the share of the way from the segment's
    // first named end to its second where it is put when its place would fall beyond an end.
    // Negative for an incidence with the carrier line, which is anywhere on it.
    bool between_ends() const { return m_share >= 0; }
    double share() const { return m_share; }
    void set_share(double share) { m_share = share; }

protected:
    double m_share = -1;
};

class gtangency : public edge {
public:
    gtangency(gobject* first, gobject* second);
    int type() const override { return kTypeTangency; }
    int ce_type() const override { return kCeDistance; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCReal measured_distance() const;

    // Where a circle touching three lines lies from this one: +1 on the side of the
    // triangle the three lines make, -1 beyond it, 0 wherever it stands (read from
    // its position, as for any tangency).
    std::int32_t triangle_side() const { return m_triangle_side; }
    void set_triangle_side(std::int32_t side) { m_triangle_side = side; }

protected:
    std::int32_t m_triangle_side = 0;
};

class gconcentric : public edge {
public:
    gconcentric(gobject* first, gobject* second);
    int type() const override { return kTypeConcentric; }
    int ce_type() const override { return kCeConcentric; }
    // Never takes a tentative mark.
    void on_mark_constraints_for_deletion() override {}
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool is_numerically_satisfied(SCReal tolerance) override;
};

class gdistance : public edge {
public:
    gdistance(gobject* first, gobject* second, SCReal value);
    int type() const override { return kTypeDistance; }
    int ce_type() const override { return kCeDistance; }
    bool exists() const override;
    bool ok_to_add() override;
    bool is_scalar() const override { return true; }
    void set_scalar(SCReal value) override;
    bool numerically_fixed_distance() override;
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    bool has_two_points() override { return true; }
    SCReal value() const override { return m_value; }
    virtual SCReal measured_distance() const;

    bool flag() const { return m_flag; }
    void set_flag(bool on) { m_flag = on; }

private:
    bool m_flag = false;
    SCReal m_value;
};

class gdistance_along_line : public edge {
public:
    // The value is not kept; the symbolic subclass holds the quantity.
    gdistance_along_line(gobject* first, gobject* second, gobject* line, SCReal value);
    int type() const override { return kTypeDistanceAlongLine; }
    int ce_type() const override { return kCeDistanceAlongLine; }
    gobject* line() const { return m_line.get(); }

private:
    SCGObject m_line;
};

class gangle : public edge {
public:
    static constexpr unsigned kSameDirection = 1;
    static constexpr unsigned kTurningSense = 2;

    gangle();
    // compute: flags from the lines' seed points, else the default flags.
    gangle(gobject* first, gobject* second, SCReal value, bool reverse, bool compute);
    gangle(gobject* first, gobject* second, SCReal value, int s1, int s2, bool reverse);
    int type() const override { return kTypeAngle; }
    int ce_type() const override { return kCeAngle; }
    bool exists() const override;
    bool is_scalar() const override { return true; }
    void set_scalar(SCReal value) override;
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    SCReal value() const override { return m_value; }
    virtual bool is_exact_parallelism() { return false; }

    SCReal measured_angle() const;
    // The same on the given lines in place of the edge's own: the angle the edge would
    // read were its lines these.
    SCReal measured_angle(s_line const& first_line, s_line const& second_line) const;
    // The same on the edge's sides, a segment read as running from the end it ran from when the
    // angle was made, whichever way its line runs now: the angle its points show.
    SCReal measured_angle_on_sides() const;
    // Whether those lines would meet the angle, as is_numerically_satisfied asks of the edge's own.
    bool is_met_by(s_line const& first_line, s_line const& second_line, SCReal tolerance) const;
    unsigned flags() const { return m_flags; }
    void set_flag_bits(unsigned flags) { m_flags = flags & 3u; }
    // A parallel or a right angle holds whichever way round its lines stand: the sense its flags
    // read from the lines as they were made is one of two, met alike, and a figure whose other
    // parts allow only the other is met there.
    bool either_way() const { return m_either_way; }
    void set_either_way(bool either) { m_either_way = either; }
    // How far the measure is from the value, the way round that is shorter; where either way
    // meets the angle, from the nearer of the value and the value a half turn on.
    SCReal off_value(SCReal const& measured) const;
    bool reverse() const { return m_reverse; }
    static void compute_flags(gobject* l1, gobject* l2, int s1, int s2, bool& same, bool& turn, bool reverse);
    static void compute_flags(gobject* l1, gobject* l2, bool& same, bool& turn, bool reverse);
    void set_flags();
    void set_flags(int s1, int s2);
    void set_default_flags() { m_flags = kTurningSense; }
    // The end a side that is a segment ran from when the angle was made: the flags read its
    // line as running from that end, and the run may since have swapped the segment's ends to
    // follow its line. Null for a side that is no segment of this angle.
    gpoint* first_end_when_made(gobject const* side) const;

private:
    void note_first_ends();

    SCReal m_value;
    unsigned m_flags = 0;
    bool m_reverse = false;
    bool m_either_way = false;
    // Whether each side's first end was the first of its name when the angle was made.
    bool m_first_side_named_order = true;
    bool m_second_side_named_order = true;
};

class gradius : public edge {
public:
    gradius(gobject* circle, SCReal value);
    int type() const override { return kTypeRadius; }
    int ce_type() const override { return kCeRadius; }
    bool exists() const override;
    bool is_scalar() const override { return true; }
    SCReal as_scalar() const override { return m_value; }
    void set_scalar(SCReal value) override;
    bool numerically_fixed_distance() override;
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCReal value() const override { return m_value; }
    SCReal measured_radius() const;

private:
    SCReal m_value;
};

class gdirection : public edge {
public:
    gdirection(gobject* line, s_vector direction, bool reverse);
    int type() const override { return kTypeDirection; }
    int ce_type() const override { return kCeDirection; }
    bool exists() const override;
    bool is_scalar() const override { return true; }
    bool is_numerically_satisfied(SCReal tolerance) override;
    SCGObject copy_edge(gobject* first, gobject* second) override;
    virtual bool HaveSlope() { return false; }
    s_vector as_vector() const override { return m_direction; }

    SCReal measured_angle() const;
    SCReal measured_slope() const;
    s_vector direction() const { return m_direction; }
    void set_direction(s_vector direction) { m_direction = direction; }
    bool reverse() const { return m_reverse; }

private:
    s_vector m_direction;
    bool m_reverse = false;
};
