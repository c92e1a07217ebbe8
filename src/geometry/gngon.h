#pragma once

// Regular n-gons: the vertex defined by a centre point, a vertex-0 point and
// a side count; the edges that join it to its centre, its indexed vertex
// points and its side lines; and the steps that place it.

#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

class gngon : public vertex {
public:
    gngon(gpoint* centre, gpoint* first_vertex, int side_count);
    int type() const override { return kTypeNgon; }
    int ce_type() const override { return kCeNgon; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    void set_implied_selections() override {}
    void copy_data(gobject* other) override;
    virtual bool IndexInRange(int) { return true; }

    gpoint* center() const;
    gpoint* first_vertex() const;
    int side_count() const { return m_side_count; }
    void set_side_count(int n) { m_side_count = n; }
    // Fewer than three sides make no polygon: the steps place nothing then.
    bool has_valid_side_count() const { return m_side_count >= 3; }
    int rectify_index(int k) const { return k < 0 ? k + m_side_count : k; }
    SCReal radius() const override;
    SCReal perimeter() const;
    SCReal area() const;
    // V0 rotated about the centre by -2*pi*k/n.
    s_point vertex_position(int k) const;

private:
    SCGObject m_center;
    SCGObject m_first_vertex;
    std::int32_t m_side_count;
};

// Centre point (first) to n-gon (second).
class gngon_center : public edge {
public:
    gngon_center(gobject* centre, gobject* ngon);
    int type() const override { return kTypeNgonCenter; }
    int ce_type() const override { return kCeNgonCenter; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    // Structural: stays when the engine clears its constraints.
    void on_mark_constraints_for_deletion() override {}
};

// Vertex point (first) to n-gon (second), with the vertex index.
class gngon_point : public edge {
public:
    gngon_point(gobject* point, gobject* ngon, int index);
    int type() const override { return kTypeNgonPoint; }
    int ce_type() const override { return kCeNgonPoint; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    // Structural: stays when the engine clears its constraints.
    void on_mark_constraints_for_deletion() override {}
    int vertex_index() const { return m_index; }
    void set_vertex_index(int index) { m_index = index; }

private:
    std::int32_t m_index;
};

// Side line (first) to n-gon (second), with the side's two vertex indices.
class gngon_side : public edge {
public:
    gngon_side(gobject* side, gobject* ngon, int first_index, int second_index);
    int type() const override { return kTypeNgonSide; }
    int ce_type() const override { return kCeNgonSide; }
    SCGObject copy_edge(gobject* first, gobject* second) override;
    // Structural: stays when the engine clears its constraints.
    void on_mark_constraints_for_deletion() override {}
    int first_index() const { return m_first_index; }
    int second_index() const { return m_second_index; }

private:
    std::int32_t m_first_index;
    std::int32_t m_second_index;
};

// Common part of the steps whose output is an n-gon.
class ngon_construction : public construction {
public:
    explicit ngon_construction(gngon* ngon) : m_ngon(ngon) {}
    void make_outputs_non_existant() override;
    void set_output_dof() override;
    SCGObject output() override { return m_ngon; }

protected:
    gngon* ngon() const;
    // False, with the n-gon made non-existent, for a side count below 3.
    bool usable_side_count();
    void place(s_point centre, s_point first_vertex);

    SCGObject m_ngon;
};

class construct_ngon_p : public ngon_construction {
public:
    construct_ngon_p(gngon* ngon, edge* point_edge);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    SCGObject m_edge;
    SCGObject m_point;
    std::int32_t m_index = 0;
};

class construct_ngon_p_p : public ngon_construction {
public:
    construct_ngon_p_p(gngon* ngon, edge* first, edge* second);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    SCGObject m_first_edge;
    SCGObject m_second_edge;
    SCGObject m_first_point;
    SCGObject m_second_point;
    std::int32_t m_first_index = 0;
    std::int32_t m_second_index = 0;
};

class construct_ngon_center : public ngon_construction {
public:
    construct_ngon_center(gngon* ngon, edge* centre_edge);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    SCGObject m_edge;
    SCGObject m_centre;
};

class construct_ngon_center_p : public ngon_construction {
public:
    construct_ngon_center_p(gngon* ngon, edge* centre_edge, edge* point_edge);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    SCGObject m_centre_edge;
    SCGObject m_point_edge;
    SCGObject m_centre;
    SCGObject m_point;
    std::int32_t m_index = 0;
};

class construct_ngon_center_side : public ngon_construction {
public:
    construct_ngon_center_side(gngon* ngon, edge* centre_edge, edge* side_edge);
    bool inputs_exist() override;
    void do_construction() override;
    void prepare_construction() override;

protected:
    SCGObject m_centre_edge;
    SCGObject m_side_edge;
    SCGObject m_centre;
    SCGObject m_side;
    std::int32_t m_first_index = 0;
    std::int32_t m_second_index = 0;
};

// Places an indexed vertex point from its n-gon.
class construct_c_ngon_special_point : public construction {
public:
    construct_c_ngon_special_point(gbasic_geomobj* point, edge* point_edge, bool skip);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_point; }

protected:
    bool m_skip;
    SCGObject m_edge;
    SCGObject m_ngon;
    SCGObject m_point;
};
