#pragma once

// Steps that place an ellipse from a centre relation (c) and axis relations
// (ax), each tying one point to the ellipse. Whatever the relations leave
// free keeps the value of the previous run.

#include "geometry/conobjConic.h"

// The common frame: a failed step moves the output's existence into the
// recorded previous existence.
class ellipse_relation_construction : public central_conic_construction {
public:
    void make_outputs_non_existant() override;
    void do_construction() override;

protected:
    ellipse_relation_construction(gellipse* conic, std::initializer_list<edge*> edges)
        : central_conic_construction(conic, edges, true, ellipse_type) {}
    bool always_constructible() const override { return true; }
};

// Centred on the point, shape and orientation kept.
class construct_ellipse_c : public ellipse_relation_construction {
public:
    construct_ellipse_c(gellipse* conic, edge* centre);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// Translated so that one semi-axis end lands on the point: the first when the
// selector is non-zero, the second otherwise.
class construct_ellipse_ax : public ellipse_relation_construction {
public:
    construct_ellipse_ax(gellipse* conic, edge* axis);
    int find_constructed_ellipse(s_ellipse& result) override;

    std::int32_t axis_selector = 1;
};

// Centre and the end of the first semi-axis given; the other semi-axis keeps
// the length of the old semi-axis lying further from the new axis.
class construct_ellipse_c_ax : public ellipse_relation_construction {
public:
    construct_ellipse_c_ax(gellipse* conic, edge* centre, edge* axis);
    bool is_constructible() override;
    int find_constructed_ellipse(s_ellipse& result) override;
};

// The two semi-axis ends given; the centre sees them at a right angle, on the
// side of the old centre.
class construct_ellipse_ax_ax : public ellipse_relation_construction {
public:
    construct_ellipse_ax_ax(gellipse* conic, edge* first_axis, edge* second_axis);
    int find_constructed_ellipse(s_ellipse& result) override;
};

// Centre and both semi-axis ends given.
class construct_ellipse_c_ax_ax : public ellipse_relation_construction {
public:
    construct_ellipse_c_ax_ax(gellipse* conic, edge* centre, edge* first_axis, edge* second_axis);
    bool is_constructible() override;
    int find_constructed_ellipse(s_ellipse& result) override;
};
