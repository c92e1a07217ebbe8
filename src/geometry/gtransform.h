#pragma once

// Transformation vertices and the image edge that pairs an object with its image.

#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

class gtransform : public vertex {
public:
    gtransform() = default;
    int type() const override { return kTypeTransform; }
    bool perhaps_mark_for_deletion() override;
    void save_state_for_undo() override;
    int undo() override;
    void on_mark_constraints_for_deletion() override;
    void apply_transform(transform const& t) override;
    bool match_construction(construction*& step, bool make) override;

    virtual bool is_similarity() { return m_similarity; }
    virtual void recompute_transform() {}
    virtual gobject* fixed_gpoint() { return nullptr; }
    virtual gobject* fixed_gobject() { return definition_object(); }

    // The transformation as it stands and stood, which a figure kept puts back.
    std::shared_ptr<kept_object_value const> keep_value() override;

    // Sets exists; value exists only for a finite determinant.
    void set_transform(transform const& t);
    transform const& get_transform() const { return m_transform; }
    gobject* definition_object();

protected:
    virtual void swap_old_and_new_values();
    // The numbers that say where the transformation stands and stood: the transform, and the
    // kind's own (a centre and scalar, a mirror, a vector).
    struct kept_values {
        transform now, previous;
        s_point centre, previous_centre;
        SCReal scalar, previous_scalar;
        s_line mirror, previous_mirror;
        s_vector vector, previous_vector;
    };
    // Copies the numbers into kept, or back from it into the transformation.
    virtual void carry_values(kept_values& kept, bool back);
    template <class T>
    static void carry(T& value, T& kept, bool back) {
        if (back) value = kept;
        else kept = value;
    }

    transform m_transform;
    transform m_previous;
    bool m_similarity = false;

private:
    static constexpr std::uint32_t kNoStamp = ~std::uint32_t(0);
    // The first live definition edge as of the adjacency stamp; held by the
    // adjacency list, which changes the stamp when it lets the edge go.
    edge* m_definition = nullptr;
    std::uint32_t m_definition_stamp = kNoStamp;
};

class gcentral_transform : public gtransform {
public:
    gcentral_transform(s_point centre, SCReal scalar) : m_centre(centre), m_scalar(scalar) {}
    void save_state_for_undo() override;
    bool match_construction(construction*& step, bool make) override;
    gobject* fixed_gpoint() override { return definition_object(); }
    // The scalar that maps the source onto the image; ok false when the pair says nothing.
    virtual SCReal measure_value(gobject* source, gobject* image, bool& ok) = 0;

    // The mean of measure_value over the source-image pairs; the stored scalar without one.
    SCReal measured_value();
    s_point centre() const { return m_centre; }
    SCReal scalar() const { return m_scalar; }
    void set_centre(s_point centre) { m_centre = centre; }

protected:
    void swap_old_and_new_values() override;
    void carry_values(kept_values& kept, bool back) override;

    s_point m_centre;
    s_point m_previous_centre;
    SCReal m_scalar;
    SCReal m_previous_scalar;
};

class grotation : public gcentral_transform {
public:
    grotation(s_point centre, SCReal angle);
    int type() const override { return kTypeRotation; }
    int ce_type() const override { return kCeRotation; }
    bool is_similarity() override { return true; }
    void recompute_transform() override;
    // The anticlockwise angle in [0, 2pi) from source to image about the centre.
    SCReal measure_value(gobject* source, gobject* image, bool& ok) override;
};

class gdilatation : public gcentral_transform {
public:
    gdilatation(s_point centre, SCReal factor);
    int type() const override { return kTypeDilatation; }
    int ce_type() const override { return kCeDilatation; }
    bool is_similarity() override { return true; }
    void recompute_transform() override;
    SCReal measure_value(gobject* source, gobject* image, bool& ok) override;
};

class greflection : public gtransform {
public:
    greflection() = default;
    explicit greflection(s_line mirror);
    int type() const override { return kTypeReflection; }
    void save_state_for_undo() override;
    bool match_construction(construction*& step, bool make) override;
    bool is_similarity() override { return true; }
    void recompute_transform() override;
    s_line mirror() const { return m_mirror; }
    void set_mirror(s_line mirror) { m_mirror = mirror; }

protected:
    void swap_old_and_new_values() override;
    void carry_values(kept_values& kept, bool back) override;

private:
    s_line m_mirror;
    s_line m_previous_mirror;
};

class gtranslation : public gtransform {
public:
    explicit gtranslation(s_vector v);
    int type() const override { return kTypeTranslation; }
    void save_state_for_undo() override;
    bool match_construction(construction*& step, bool make) override;
    s_vector as_vector() const override { return m_vector; }
    bool is_similarity() override { return true; }
    void recompute_transform() override;
    void set_vector(s_vector v) { m_vector = v; }

protected:
    void swap_old_and_new_values() override;
    void carry_values(kept_values& kept, bool back) override;

private:
    s_vector m_vector;
    s_vector m_previous_vector;
};

// Joins a transformation (first end) to a source or an image (second end).
class gimage : public edge {
public:
    gimage(gtransform* t, gobject* object, int source, int weight);
    int type() const override { return kTypeImage; }
    int ce_type() const override { return kCeImage; }
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override {}
    void clean_for_deletion() override;
    void Accept(gobjectVisitor& visitor) override;

    // Pairs with the other edge, which becomes adjacent to this one.
    void set_image(gimage* partner);
    gimage* partner() const { return m_partner; }
    bool is_source() const { return m_source != 0; }

private:
    // Not counted; cleared by cleaning either edge.
    gimage* m_partner = nullptr;
    std::int32_t m_source;
};

// A transform definition edge: transformation first, defining object second.
class gtransform_definition : public edge {
public:
    gtransform_definition(gtransform* t, gobject* definer) : edge(t, definer) {}
    int type() const override { return kTypeTransformDefinition; }
    int ce_type() const override { return kCeTransformDefinition; }
};
