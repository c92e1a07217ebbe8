#pragma once

// Graph objects (the vertices and edges of the constraint graph), their
// counted handle, the visitor over them, and the lists that hold them.

#include <cstdint>
#include <memory>

#include "base/RefCountObject.h"
#include "base/SCList.h"
#include "base/SCName.h"
#include "geometry/coregeom.h"
#include "geometry/geometry_type.h"

class edge;
class gimage;
class gob_list;
class gob_list_iterator;
class SCGObject;
class sorted_by_ce_type_gob_list;
class constraint_engine;
class construction;
class gtransform;
class gpoint;
class TransformedObjectCreationHandler;
class gobjectVisitor;
class SCWorldWindow;
class SymTransform;
class VariableEngine;
class VariableValueStore;
class SymScalarFunctional;
class SymScalar;
enum numeric_result : int;

// What a step wrote into an object beside the value a point, line or circle holds (a conic's
// equation, a transformation, a curve's equations), kept with a figure and written back with it.
class kept_object_value {
public:
    virtual ~kept_object_value() = default;
    virtual void put_back() const = 0;
};

class gobject : public RefCountObject {
public:
    // State word bits and fields.
    static constexpr int kBitValueExists = 0;
    static constexpr int kBitEliminated = 1;
    static constexpr int kWeightShift = 2;
    static constexpr int kBitQueued = 8;
    static constexpr int kBitMarkedForDeletion = 10;
    static constexpr int kBitTentativelyMarked = 11;
    static constexpr int kBitArbitraryPoint = 12;
    static constexpr int kBitConstructed = 13;
    static constexpr int kEditStateShift = 16;
    static constexpr int kBitReportedAsSegment = 33;
    static constexpr int kBitExists = 34;
    static constexpr int kBitSpecialHighlight = 35;
    static constexpr int kBitDisplayMark = 37;
    static constexpr int kBitRadiusFixed = 38;
    static constexpr int kBitSelected = 42;
    static constexpr int kBitSelectedInConsequence = 43;
    static constexpr int kDisplayCodeShift = 44;
    static constexpr int kBitVisible = 47;
    static constexpr int kBitPinned = 48;
    static constexpr int kBitTemporarilyFixed = 49;
    static constexpr int kBitMayBeTemporarilyFixed = 50;

    // Edit states.
    static constexpr int kUnchanged = 0;
    static constexpr int kDeleted = 1;
    static constexpr int kAdded = 2;

    gobject();
    gobject(gobject const&) = delete;
    gobject& operator=(gobject const&) = delete;
    ~gobject() override;

    // ---- virtual operations, in slot order ----
    virtual int actual_type() const;
    virtual int type() const;
    virtual bool exists() const;
    virtual int relaxation_score();
    virtual bool MatchesType(gobject* other);
    virtual void move(s_point v);
    virtual bool ok_to_add();
    virtual bool selected() const;
    virtual int ce_type() const;
    virtual int ce_basic_type() const;
    virtual bool is_scalar() const;
    virtual bool perhaps_mark_for_deletion();
    virtual void perhaps_select();
    virtual bool mark_tentative_deletions();
    virtual void unmark_used_tentative_deletions();
    virtual void save_state_for_undo();
    virtual void set_scalar(SCReal value);
    virtual int undo();
    virtual void clean_for_deletion();
    virtual void on_mark_constraints_for_deletion();
    virtual void unmark_used_constraints();
    virtual void prepare_contents(gobject* other);
    virtual void on_made_old(constraint_engine* engine);
    virtual bool numerically_fixed_distance();
    virtual bool is_numerically_satisfied(SCReal tolerance);
    virtual gobject* copy_to_list(gob_list* list);
    virtual void on_added_to_constraint_engine(constraint_engine* engine);
    virtual void on_restored_from_file();
    virtual bool match_construction(construction*& step, bool make);
    virtual void on_eliminated_adjacent_edge(gobject* e, constraint_engine* engine, int how);
    virtual bool is_line() const;
    virtual bool IsMechanicsObject() const;
    virtual bool delete_if_image();
    virtual void reset_for_constraint_solution();
    virtual bool perhaps_modify_graph(constraint_engine* engine, int pass);
    virtual SCReal radius() const;
    virtual bool can_return_scalar() const;
    virtual bool can_add_animation(gpoint* p);
    virtual bool can_return_arc() const;
    virtual SCReal as_scalar() const;
    virtual bool can_return_vector() const;
    virtual gobject* defining_gpoint();
    virtual s_vector as_vector() const;
    virtual bool can_return_point() const;
    virtual s_point as_point() const;
    virtual bool can_return_line() const;
    virtual s_line as_line() const;
    virtual bool can_return_circle() const;
    virtual s_circle as_circle() const;
    virtual void apply_transform(transform const& t);
    virtual void ApplyTransform(SymTransform const& t);
    virtual void on_geometry_transformed(transform const& t);
    // The image, owned by the engine; null when the class makes none.
    virtual gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                            TransformedObjectCreationHandler* handler);
    virtual void update_transformed_object(gobject* image, transform const& t, int inverse, int orientation);
    // A new image not yet in any engine; empty when the class makes none.
    virtual SCGObject create_transformed_object(gtransform* t);
    virtual bool has_bounding_box(s_region& box);
    virtual void draw(SCWorldWindow* window);
    virtual void draw_highlights(SCWorldWindow* window);
    virtual bool intersects_region(s_region const& region);
    virtual bool is_edge() const;
    virtual bool is_vertex() const;
    virtual void set_implied_selections();
    virtual bool can_copy();
    virtual void highlight(SCWorldWindow* window, bool on);
    virtual void special_highlight(SCWorldWindow* window, int how);
    virtual CEString StringInfo();
    virtual CEString SnapToString();
    virtual bool same_data(gobject* other);
    virtual void copy_data(gobject* other);
    // A copy of what a step writes into the object beyond a basic value, which a figure kept
    // puts back; null where there is none.
    virtual std::shared_ptr<kept_object_value const> keep_value();
    virtual bool accepts_data(gobject* other);
    virtual bool requires_incidence_with(gpoint* p);
    virtual gobject* get_linkable_object();
    virtual void clear_index_pointers();
    virtual s_point evaluate(SCReal t);
    virtual s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result);
    virtual s_point project_point_on_curve(gobject* p, SCReal& t);
    virtual bool is_rigidly_attached(gobject* other);
    virtual void AddToVariableEnginePass0(VariableEngine& engine);
    virtual void AddToVariableEngine(VariableEngine& engine);
    virtual void RefreshFromVariableEngine(VariableEngine& engine);
    virtual void RefreshVariableEngine(VariableEngine& engine);
    virtual void AgeAssociatedExpressions(VariableEngine& engine);
    virtual void RegisterVariableValues(VariableValueStore& store);
    virtual bool HaveVariable();
    virtual void ApplyFunctional(SymScalarFunctional& functional);
    virtual void ResetRealValues();
    virtual void SetVisibility(SymScalar& visibility);
    virtual void ClearVisibility();
    virtual bool IsVisible();
    virtual void Accept(gobjectVisitor& visitor);

    // ---- state word ----
    std::uint64_t state() const { return m_state; }
    void set_state(std::uint64_t word) { m_state = word; }
    bool state_bit(int bit) const { return (m_state >> bit) & 1u; }
    void set_state_bit(int bit, bool on) {
        if (on) m_state |= std::uint64_t(1) << bit;
        else m_state &= ~(std::uint64_t(1) << bit);
    }
    int dof_weight() const { return int((m_state >> kWeightShift) & 0xFu); }
    void set_dof_weight(int weight) {
        m_state = (m_state & ~(std::uint64_t(0xF) << kWeightShift)) | (std::uint64_t(weight & 0xF) << kWeightShift);
    }
    int edit_state() const { return int((m_state >> kEditStateShift) & 0x7u); }
    void set_edit_state(int edit) {
        m_state = (m_state & ~(std::uint64_t(0x7) << kEditStateShift)) | (std::uint64_t(edit & 0x7) << kEditStateShift);
    }
    int display_code() const { return int((m_state >> kDisplayCodeShift) & 0x7u); }
    void set_display_code(int code) {
        m_state =
            (m_state & ~(std::uint64_t(0x7) << kDisplayCodeShift)) | (std::uint64_t(code & 0x7) << kDisplayCodeShift);
    }
    // Not in edit state deleted.
    bool is_live() const { return edit_state() != kDeleted; }
    bool eliminated() const { return state_bit(kBitEliminated); }
    bool value_exists() const { return state_bit(kBitValueExists); }
    bool marked_for_deletion() const { return state_bit(kBitMarkedForDeletion); }
    bool tentatively_marked() const { return state_bit(kBitTentativelyMarked); }
    bool pinned() const { return state_bit(kBitPinned); }
    bool temporarily_fixed() const { return state_bit(kBitTemporarilyFixed); }
    // Value exists and exists together, as a construction places its output.
    void set_exists_bits(bool on) {
        set_state_bit(kBitValueExists, on);
        set_state_bit(kBitExists, on);
    }

    // ---- fields with plain access ----
    int graph_degree() const { return m_graph_degree; }
    void set_graph_degree_value(int degree) { m_graph_degree = degree; }
    void add_graph_degree(int delta) { m_graph_degree += delta; }
    // Objects that were never named share one empty name.
    SCName const& get_name() const { return m_name ? *m_name : NoName(); }
    void name(SCName const& n);
    void name(char const* text);
    gobject* index_pointer() const { return m_index_pointer; }
    void set_index_pointer(gobject* copy) { m_index_pointer = copy; }
    int index() const { return m_index; }
    void set_index(int i) { m_index = i; }
    gobject* link() const { return m_link; }
    void set_link(gobject* partner) { m_link = partner; }
    bool temporary() const { return m_temporary; }
    void set_temporary(bool on) { m_temporary = on; }
    std::uint32_t old_ui_properties() const { return m_old_ui; }

    // ---- non-virtual operations ----
    void copy_properties(gobject* other);
    void set_old_ui_properties();
    void swap_old_and_new_ui_properties();

    void create_adjacent_edges();
    void add_adjacent_edge(edge* e);
    void remove_from_adjacent_list(edge* e);
    // Null while no edge was ever added.
    sorted_by_ce_type_gob_list* adjacent_list() const { return m_adjacent.get(); }
    edge* adjacent_head();
    edge* adjacent_next();
    edge* unelim_adjacent_head();
    edge* unelim_adjacent_next();

    edge* get_adjacent_object(int code);
    bool has_equation();
    bool has_direction();
    edge* get_connecting_edge(gobject* other);
    bool shares_edge(gobject* other);
    bool is_adjacent_to(gobject* other);
    edge* is_constrained_to(gobject* other, int type_code);
    bool is_incident_to(gobject* other);
    bool is_tangent_to(gobject* other);
    bool explicit_or_implicit_incidence(gobject* other);
    gobject* get_adjacent_vertex_of_type(int type_code);
    gobject* shares_incident_constructed_point(gobject* other);
    bool is_parallel_to(gobject* other);
    bool is_transformation_image();
    gtransform* get_transform(gobject* other);

    void set_graph_degree();
    int unelim_graph_degree();
    bool degrees_coherent() const { return true; }

protected:
    static SCName const& NoName();
    // Sum of the weights of the live edges (uneliminated ones only when asked),
    // plus 2 when pinned or temporarily fixed.
    int degree_sum(bool uneliminated_only);

private:
    std::int32_t m_graph_degree = 0;
    std::unique_ptr<sorted_by_ce_type_gob_list> m_adjacent;
    std::uint64_t m_state;
    std::uint32_t m_old_ui = 0;
    std::int32_t m_index = -1;
    // Made when the object is first named: most objects never are.
    std::unique_ptr<SCName> m_name;
    gobject* m_index_pointer = nullptr;
    gobject* m_link = nullptr;
    bool m_temporary = false;
};

// Counted handle to a graph object.
class SCGObject : public PRefCountObject {
public:
    SCGObject() = default;
    SCGObject(gobject* object) : PRefCountObject(object) {}

    gobject* get() const;
    gobject* operator->() const { return get(); }
    gobject& operator*() const { return *get(); }
    bool operator==(SCGObject const& other) const { return m_object == other.m_object; }
    // Releases the object and leaves the handle empty.
    void reset() {
        DeleteRefCountObject();
        m_object = nullptr;
    }
};

// Selected, directly or in consequence of other selections.
inline bool chosen(gobject const* g) {
    return g && (g->selected() || g->state_bit(gobject::kBitSelectedInConsequence));
}
inline bool chosen(SCGObject const& g) { return chosen(g.get()); }
inline bool is_marked(SCGObject const& g) { return g && g->marked_for_deletion(); }

// Orders edges by hardness: 1 when the first is harder, 2 when softer, 0 on a tie.
class EdgeHardnessComparison : public EntityComparison {
public:
    int Compare(void* a, void* b) override;
};

// The visitor over graph objects; every operation does nothing by default.
class gobjectVisitor {
public:
    virtual ~gobjectVisitor() = default;

    virtual void VisitOtherObject(gobject* object);
    virtual void VisitSymGPoint(gobject& object);
    virtual void VisitSymGLine(gobject& object);
    virtual void VisitSymGCircle(gobject& object);
    virtual void VisitSymGBasicCircle(gobject& object);
    virtual void VisitSymGSegment(gobject& object);
    virtual void VisitSymGVector(gobject& object);
    virtual void VisitSymGPolygon(gobject& object);
    virtual void VisitSymGParametricCurve(gobject& object);
    virtual void VisitSymGFunction(gobject& object);
    virtual void VisitSymGLocus(gobject& object);
    virtual void VisitSymGEnvelope(gobject& object);
    virtual void VisitSymGCurveTangent(gobject& object);
    virtual void VisitSymGMidpoint(gobject& object);
    virtual void VisitSymGPerpendicularBisector(gobject& object);
    virtual void VisitSymGAngleBisector(gobject& object);
    virtual void VisitSymGEllipse(gobject& object);
    virtual void VisitSymGEllipse3Points(gobject& object);
    virtual void VisitSymGCentralConic(gobject& object);
    virtual void VisitSymIncidence(gobject& object);
    virtual void VisitSymTangency(gobject& object);
    virtual void VisitSymDistance(gobject& object);
    virtual void VisitSymAngle(gobject& object);
    virtual void VisitSymDirectionBetweenPoints(gobject& object);
    virtual void VisitSymDirection(gobject& object);
    virtual void VisitSymVectorDifference(gobject& object);
    virtual void VisitSymAnimation(gobject& object);
    virtual void VisitSymProportionalpoint(gobject& object);
    virtual void VisitSymCoordinates(gobject& object);
    virtual void VisitSymRadius(gobject& object);
    virtual void VisitGEllipseTangency(gobject& object);
    virtual void VisitSymGReflection(gobject& object);
    virtual void VisitSymGRotation(gobject& object);
    virtual void VisitSymGDilatation(gobject& object);
    virtual void VisitSymGTranslation(gobject& object);
    virtual void VisitGImage(gimage& image);
    virtual void VisitMassObject(gobject& object);
    virtual void VisitMotor(gobject& object);
    virtual void VisitFreeConstraint(gobject& object);
    virtual void VisitAppliedVelocity(gobject& object);
    virtual void VisitSpringDamperActuator(gobject& object);
    virtual void VisitRotationalSpringDamperActuatorForceObject(gobject& object);
    virtual void VisitSpringDamperActuatorForceObject(gobject& object);
};

// A walk position. The list moves every registered position off an entry it
// unlinks, so a walk survives the removal of its current entry.
class gob_list_position {
public:
    gob_list_position() = default;
    explicit gob_list_position(gob_list const* list);
    gob_list_position(gob_list_position const& other);
    gob_list_position& operator=(gob_list_position const& other);
    ~gob_list_position();

protected:
    friend class gob_list;

    void attach(gob_list const* list);
    void detach();
    // The entry after the current one, or null at the end; advances.
    gobject* step(bool include_deleted, bool uneliminated_only);

    // Last entry yielded; null before the first step.
    slink* m_current = nullptr;
    gob_list const* m_list = nullptr;
    gob_list_position* m_prev_position = nullptr;
    gob_list_position* m_next_position = nullptr;
};

// List of counted handles to graph objects, in insertion order.
class gob_list : protected SCList {
public:
    gob_list();
    gob_list(gob_list const&) = delete;
    gob_list& operator=(gob_list const&) = delete;
    ~gob_list() override;

    virtual void add(gobject* g);
    virtual void add_to_head(gobject* g);

    // Entries, deleted ones included.
    int count() const { return Count(); }
    void remove(gobject* g);
    bool pop(SCGObject& out);
    void clear();
    bool contains(gobject* g) const;
    gobject* first_common_element(gob_list& other);
    // The entry holding old gets replacement; the old entry's handle is answered.
    SCGObject ReplaceObject(gobject* old, gobject* replacement);
    void shallow_copy_to_list(gob_list& target);
    // Target ends with this list's entries in their order, as a shallow copy
    // followed by clear() would leave both, without copying a handle. For
    // plain lists: the target's own insertion order is not applied.
    void move_entries_to(gob_list& target);
    int get_object_index(gobject* g);
    void set_object_index(gobject* g, int position);
    int count_live() const;

    // Walks with the list's own cursor; each head restarts it.
    gobject* head_including_deleted_items();
    gobject* next_including_deleted_items();
    gobject* head();
    gobject* next();
    gobject* unelim_head();
    gobject* unelim_next();

    // Bulk passes over the live entries.
    bool mark_dependents_for_deletion();
    bool mark_tentative_deletions();
    void unmark_used_tentative_deletions();
    void mark_constraints_for_deletion();
    void unmark_used_constraints();
    void clean_for_deletion();
    void select_dependents();
    void set_implied_selections();
    void set_selected_in_consequence(int on);
    void select_all(unsigned on);
    void unmark_all();
    void clear_index_pointers();
    void clear_index();
    void make_tentative_deletions_permanent();
    void apply_transform(transform const& t);
    void on_geometry_transformed(transform const& t);
    // All entries, deleted ones included.
    void save_state_for_undo();
    bool undo();
    bool do_permanent_deletions(constraint_engine* engine);
    void Accept(gobjectVisitor& visitor);
    void AcceptGeneric(gobjectVisitor& visitor);
    bool has_bounding_box(s_region& box, bool selected_only);

    // Subgraph matching against a pattern whose objects link to their hosts.
    void zero_links();
    edge* most_linked_edge();
    bool contains_isomorphic_graph(gob_list& pattern);

    // Selection and snapping for an interactive editor. A region with a
    // non-finite bound selects and snaps to nothing.
    bool type_selectable(gobject* g) const;
    gobject* select_object(s_region const& region);
    // A point always wins; a segment or vector wins when its midpoint lies in the region.
    static bool prefer_to_select(gobject* candidate, gobject* current, s_region const& region);
    int get_selected(gobject*& first, gobject*& second);
    // 0 nothing, 1 a point, 3 one linear object, 5 one curve, 4 two straight
    // objects, 5 two objects of which one is round.
    int get_snap_objects(s_region const& region, gobject*& first, gobject*& second);
    int perhaps_get_linear_snap_object(s_region const& region, gobject*& first, gobject*& second);
    void copy_selected_entities(gob_list* target);
    void draw(SCWorldWindow* window);
    void draw_highlights(SCWorldWindow* window);
    // Over the existing visible polygons; a non-finite measure is skipped.
    int number_of_polygons();
    SCReal total_polygon_area();
    SCReal total_polygon_perimeter();
    void eliminated(gobject* v, unsigned on);

    unsigned selectable_kinds() const { return m_selectable; }
    void set_selectable_kinds(unsigned kinds) { m_selectable = kinds; }
    // Changes whenever an entry is added, removed, replaced or moved: a copy of
    // the entries taken at one version holds exactly the list's entries while
    // the version stays.
    std::uint64_t version() const { return m_version; }

protected:
    friend class gob_list_position;

    static gobject* object_of(slink const* link);
    slink* first_link() const { return FirstLink(); }
    slink* tail_link() const { return TailLink(); }
    // New entry after prev (at the front when prev is null).
    void insert_after(slink* prev, gobject* g);
    // Unlinks the entry after prev and answers its handle; positions on it move back.
    SCGObject* unlink_after(slink* prev);

private:
    void register_position(gob_list_position* position) const;
    void unregister_position(gob_list_position* position) const;
    void index_add(gobject* g) const;
    void index_remove(gobject* g) const;

    gob_list_position m_cursor;
    unsigned m_selectable = 2055;
    std::uint64_t m_version = 0;
    // Positions walking this list, the own cursor among them.
    mutable gob_list_position* m_positions = nullptr;
    // Entry counts by object, built on the first lookup of a long list.
    struct lookup_table;
    mutable std::unique_ptr<lookup_table> m_lookup;
};

class sorted_gob_list : public gob_list {
public:
    // Before the first entry e with le(g, e); appended when there is none.
    void add(gobject* g) override;
    virtual bool le(gobject* a, gobject* b);
};

// Ascending ce_type; among equal codes the newest entry first.
class sorted_by_ce_type_gob_list : public sorted_gob_list {
public:
    bool le(gobject* a, gobject* b) override;
};

// A walk independent of the list's own cursor.
class gob_list_iterator : public gob_list_position {
public:
    explicit gob_list_iterator(gob_list const& list) : gob_list_position(&list) {}

    gobject* next_including_deleted_items() { return step(true, false); }
    gobject* next() { return step(false, false); }
    gobject* unelim_next() { return step(false, true); }
};

// Calls f on every live item in list order, holding a reference across each
// call, so that f may remove the item from the list.
template <class F>
void for_each_live(gob_list const& list, F f) {
    gob_list_iterator it(list);
    while (gobject* g = it.next()) {
        SCGObject hold(g);
        f(g);
    }
}
