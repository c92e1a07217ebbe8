#pragma once

// Line-like vertices besides the segment: the vector (a segment whose
// endpoint order is its meaning) and the ray (a half line from a point).

#include "geometry/vertex.h"

class gvector : public gsegment {
public:
    // The vector mark is set.
    gvector(gpoint* p1, gpoint* p2);
    int type() const override { return kTypeVector; }
    SCGObject create_same_type(gpoint* p1, gpoint* p2) override;
    using gsegment::create_same_type;
};

// The start S and the points S + s (b, -a), s >= 0, of its carrier line.
class gray : public gline {
public:
    gray(gpoint* start, s_vector const& direction);
    int type() const override { return kTypeRay; }
    bool exists() const override;
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    // A ray has no image.
    gobject* add_transformed_object(constraint_engine*, gtransform*, TransformedObjectCreationHandler*) override {
        return nullptr;
    }
    bool has_bounding_box(s_region& box) override;
    bool intersects_region(s_region const& region) override;
    void set_implied_selections() override;
    bool requires_incidence_with(gpoint* p) override;
    s_point seed_point() const override;

    gpoint* start() const;
    s_region bounding_box() const;
    // Moves e to the corner's foot on the carrier line when that lies farther along the ray.
    void extend_extreme_point(s_point& e, s_point corner) const;

private:
    SCGObject m_start;
    SCGObject m_start_incidence;
};
