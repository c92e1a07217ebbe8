#pragma once

// The constraint graph and its membership: adding (with the duplicate test),
// deletion through marks, one level of undo, congruence numbering and the
// bookkeeping of transformations and their images.

#include <climits>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/goblist.h"

class construction_list;
class edge;
class basic_geomobj;
class gsegment;
class gcongruence3;
class gcongruence;
class gline;
class vertex;
class NameGenerator;
class SymGeomModel;
class SymGeometryConstructor;
class EdgeReplacer;
class ConstraintManagerList;
class LayoutBudget;
class s_ellipse;
class s_line;

// How far a line is from touching a conic, as a length that vanishes only where it touches: to
// first order, how far the line is from the nearer tangent of its direction. Not a number when it
// cannot be measured.
double line_conic_tangency_residual(s_line const& line, s_ellipse const& conic);

// Told about every image the engine creates.
class TransformedObjectCreationHandler {
public:
    virtual ~TransformedObjectCreationHandler() = default;
    virtual void Notify(SCGObject source, SCGObject image, bool created);
    // The engine making the images, set only for the duration of its call.
    void SetEngine(void* engine) { m_data = engine; }
    void* Engine() const { return m_data; }

protected:
    void* m_data = nullptr;
};

// Told the transform applied to the whole figure.
class TransformEventHandler {
public:
    virtual ~TransformEventHandler() = default;
    virtual void Notify(transform const& t) = 0;
};

// The engine's calls into its symbolic model, which lives in a higher layer
// that installs them. With none installed the engine makes no such call.
class SymbolicModelHooks {
public:
    virtual ~SymbolicModelHooks() = default;
    // After planning: the model forgets the variables it listed as new.
    virtual void ClearAddedVariables(SymGeomModel& model) = 0;
    virtual void Clear(SymGeomModel& model) = 0;
    // Before a run: the free point after the origin's claims the arbitrary direction.
    virtual void ClaimDirection(SymGeomModel& model) = 0;
    // What runs have drawn from the model so far (names, random numbers), and drawing what a run
    // drew once more, for a run that is known to repeat that one and is left out.
    // Without them no run is left out.
    virtual std::vector<std::int64_t> RunTally(SymGeomModel&) { return {}; }
    virtual void DrawAsRun(SymGeomModel&, std::vector<std::int64_t> const&) {}

    static SymbolicModelHooks* Installed();
    // Not owned; null removes them.
    static void Install(SymbolicModelHooks* hooks);
};

// Vertices ready to be eliminated: those seeking early resolution first
// (newest first), then by ascending ce_type, newest first within a code.
class elimination_queue {
public:
    void clear();
    void push_early(gobject* v);
    void push(gobject* v);
    bool pop(SCGObject& out);
    bool empty() const { return m_size == 0; }
    int count() const { return m_size; }

private:
    static constexpr int kBuckets = 64;
    std::vector<SCGObject> m_early;
    std::vector<SCGObject> m_bucket[kBuckets];
    // No bucket below this one holds an entry.
    int m_lowest = kBuckets;
    int m_size = 0;
};

// A set of small indices in ascending order, as two levels of bit words: the
// words keep their storage from one planning run to the next, so that filling,
// walking and emptying it allocate nothing once it has grown.
class relax_index_set {
public:
    // Empty, for indices below n.
    void reset(std::size_t n);
    void insert(std::size_t i);
    void erase(std::size_t i);
    // The least member at or above i; npos when there is none.
    std::size_t first_from(std::size_t i) const;
    static constexpr std::size_t npos = ~std::size_t(0);

private:
    std::vector<std::uint64_t> m_bits;
    // Bit k of word w: m_bits[64 * w + k] is not zero.
    std::vector<std::uint64_t> m_summary;
};

// Numbers outside the graph that the plan reads as given, which the search that meets the held
// constraints may move as it moves the free points: the free variables that two or more of the
// figure's values read. Installed by the engine that keeps those variables.
class held_numbers {
public:
    virtual ~held_numbers() = default;
    // Their values now, in a fixed order.
    virtual std::vector<double> values() = 0;
    // Gives them the values, in the order values() last gave them, and the figure's values that
    // read them their new values; the plan's steps are not run.
    virtual void set_values(std::vector<double> const& values) = 0;
};

class constraint_engine {
public:
    static constexpr int kNothingSaved = 0;
    static constexpr int kStateSaved = 1;
    static constexpr int kUndone = 2;

    constraint_engine();
    constraint_engine(constraint_engine const&) = delete;
    constraint_engine& operator=(constraint_engine const&) = delete;
    virtual ~constraint_engine();

    void clear();
    int count() const;
    // false for null, a duplicate or an object that refuses to be added.
    bool add(gobject* g, bool at_head);
    void add_no_display(gobject* g, bool at_head, bool changed);
    bool is_duplicate(gobject* g);
    void set_draggable(gobject* g, int pinned);
    void unmark_all();
    void clear_constraints();

    void delete_object(gobject* g);
    bool delete_selected_objects();
    void delete_marked_objects();
    void delete_marked_objects_only();
    void delete_object_only(gobject* g);
    void totally_delete_object(gobject* g);
    void totally_delete_object_only(gobject* g);
    void reconcile_deleted_congruences();

    void save_state_for_undo();
    void undo();

    // With extra, the classes its congruence and the members' make, extra counted last.
    void compute_congruence_classes(gobject* extra = nullptr);
    void set_congruence_numbers(gobject* extra = nullptr);
    void merge_congruence_numbers(gobject* extra = nullptr);
    void compress_congruence_numbers();
    int highest_congruence_number();
    gobject* get_congruence(gsegment* a, gsegment* b);
    // A gcongruence3 through a shared endpoint, else a gcongruence4; null when refused.
    gcongruence* add_congruence(gsegment* a, gsegment* b);

    gobject* find_transformed_object(gtransform* t, gobject* g);
    gobject* create_or_get_transformed_object(gtransform* t, gobject* g, TransformedObjectCreationHandler* h,
                                              bool image_edges);
    void add_transformation_image(gtransform* t, gobject* source, gobject* image, int mode);
    void update_images(gtransform* t);
    void transform_selected_objects(gtransform* t, TransformedObjectCreationHandler* h);
    gtransform* add_rotation(gpoint* centre, SCReal angle);
    gtransform* add_dilatation(gpoint* centre, SCReal factor);
    gtransform* add_reflection(gline* mirror);
    bool incident_by_reflection(gobject* p, gobject* line);
    gobject* incident_line(gobject* a, gobject* b);

    // Lookups over the live members.
    edge* HaveConstraint(gobject* a, gobject* b, int code);
    edge* HaveConstraint(edge* e);
    gobject* HaveDuplicateCircleOrConic(vertex* v);
    bool HaveDistanceOrAngle();
    // The member list's handle to old, empty when it held none.
    SCGObject ReplaceEdge(edge* old, edge* replacement);

    // Value changes: a changed fixed length rescales the figure when nothing else fixes its size.
    void changed_constraint_value(gobject* c, bool adding);
    // The walk stops once anchors exceeds anchor_limit or fixed_lengths
    // exceeds length_limit: the counts are then partial.
    gobject* get_scaling_information(int& anchors, int& fixed_lengths, int anchor_limit = INT_MAX,
                                     int length_limit = INT_MAX);
    // An added length rescales only the part that constraint joins, when it is given.
    void perhaps_transform_geometry(SCReal new_value, SCReal measured, bool adding, gobject* constraint = nullptr);
    // An added place moves only the part that constraint joins, when it is given, as a length
    // scales only its own.
    void perhaps_translate_geometry(s_vector target, s_vector current, bool adding, gobject* constraint = nullptr);
    // The members that share an object with the constraint; empty where that is every member, or
    // where the figure holds a kind whose links are not known.
    std::vector<gobject*> part_joined_by(gobject* constraint);
    void translate_if_possible(s_vector d);

    // ---- planning: 0 planned, 1 failed (the previous plan stays) ----
    int create_construction_sequence(bool lenient);
    int test_or_create_construction_sequence(int build, bool lenient);
    void reset_for_constraint_solution(int build);
    void reset_after_adding_fixed_vertex(int build);
    void create_elim_list(bool lenient);
    bool perhaps_add_to_elim_list(gobject* v, bool lenient);
    void eliminate_vertex(gobject* v, int build);
    void add_construction(gobject* v);
    void eliminate_object(gobject* g, int build);
    void eliminate_object_without_touching_elim_list(gobject* g);
    void on_eliminated_adjacent_edge(gobject* v, gobject* e, int build, bool queue);
    gobject* relax_eliminable_point(bool lenient, bool high_value_only);
    // With meeting, a point the step would place numerically where a curve meets another object
    // is not relaxed, and *meeting is set.
    gobject* relax_this_point(gobject* p, bool lenient, bool* meeting = nullptr);
    bool high_value_relax_point(gobject* p);
    gobject* relax_managed_constraints(bool lenient);
    gobject* relax_managed_constraints(gobject* v, bool lenient);
    virtual gobject* try_graph_rewrite();
    void reset_temporary_fixed_points(int value);
    void remove_tfp();
    void make_vertex_old(gobject* v);
    void save_uneliminated();
    void restore_uneliminated();

    // ---- running and trial solves ----
    int resolve_constraints();
    // Vertices the last run of the plan left non-existent (a step whose inputs were
    // missing, or a locus that did not meet); 0 before any run.
    int missing_outputs() const { return m_missing_outputs; }
    void do_constructions(bool clear_model);
    void clear_constructed_flags();
    void post_construction_step();
    void keep_through_points_on_circles();
    bool has_newly_inconstructible_member();
    // A trial is open from a successful save to the next restore; trials do not nest.
    bool SaveMemberList();
    bool RestoreMemberList();
    bool ok_to_add(gobject* g, bool trial);
    // Whether the whole graph plans as it stands, tried as a trial: the plan in force and
    // the members are left as they were.
    bool plans_as_a_whole();
    // Holds outside the graph the constraint the last trial of ok_to_add refused:
    // the plan cannot construct it, yet it may only take up a freedom the plan
    // leaves. Every run of the plan then moves the points the plan leaves free
    // until the held constraints are met, or puts them back where they were.
    // Answers the held object; null when nothing was refused or its kind has no
    // measure here.
    SCGObject hold_last_refused();
    // Takes a constraint the graph holds out of it and holds it instead, as a refused one is
    // held; null, leaving the graph as it was, where held_residual has no measure for its kinds.
    SCGObject hold_instead(SCGObject const& constraint);
    void forget_last_refused() { m_last_refused = held_constraint(); }
    // The constraints held outside the graph, each with the two objects it joins, in the order
    // they were held: the numeric solve meets them, the symbolic values of the figure do not.
    struct held_view {
        gobject* object;
        gobject* first;
        gobject* second;
    };
    std::vector<held_view> held_constraints() const;
    // Whether the figure meets a held constraint within the tolerance.
    bool held_constraint_met(gobject* held, SCReal const& tolerance);
    // Whether the last run met the held constraints only by putting two points that stood apart
    // at one place: the figure then shows less than was drawn.
    bool held_met_by_doubling() const { return m_held_doubled; }
    // Every live member's numeric value and the one before it, as a run left them. Given back,
    // the next run reads the same branches from them and makes the same figure again.
    struct placement {
        std::vector<SCGObject> objects;
        std::vector<basic_geomobj> values;
        std::vector<basic_geomobj> previous;
    };
    placement save_placement();
    void restore_placement(placement const& kept);
    // Scales every object's value and the one before it by factor about the middle of the points
    // a search may move, pinned points kept: where no given length holds the figure, the next run
    // makes from them its copy at that size. False where no point may move.
    bool scale_free_figure(double factor);
    // The width of the box about the points a search may move, at least the figure's unit.
    double free_points_extent();
    // The points a search may move that the given objects reach through the links a trial's part
    // follows (edges, adjacency, segments' ends, circles' points), in member order.
    std::vector<gpoint*> free_points_linked(std::vector<gobject*> const& from);
    // Moves the points the plan leaves free until the steps that place a point where two loci
    // meet find them meeting, the first missing one in plan order at a time; true when the run
    // it ends with leaves no output missing. Where that is not reached the points go back.
    bool meet_missing_loci();
    bool ok_to_fix(gobject* g);
    // Whether the graph plans with every one of the points pinned; true while a trial is open.
    // Points of one part that is not the whole graph are tried on that part alone.
    bool ok_to_fix_all(std::vector<gobject*> const& points);
    bool trial_open() const { return m_trial_open; }
    // While a layout fit moves the sketch, the held constraints' search is made once from each
    // sketch the fit tries, not again from other starts: the fit needs only whether its step
    // keeps the figure, and the figure it ends with is solved anew with every start.
    void set_layout_fit(bool on) { m_layout_fit = on; }
    // Whether the last run's held search, made during a layout fit, stopped short of its other
    // starts without meeting the held constraints.
    bool held_search_cut_short() const { return m_held_cut_short; }
    // The run's budget, which bounds the searches that move the free points to meet the held
    // constraints and the missing meetings, as it bounds the layout's: once it is spent they end
    // with the best figure found. Null for none.
    void set_budget(LayoutBudget const* budget) { m_budget = budget; }
    // Not owned; null for none.
    void set_held_numbers(held_numbers* numbers) { m_held_numbers = numbers; }
    // The next search that meets the held constraints first draws the point toward the place, then
    // meets them from where that left the figure: where they hold at several places, the search
    // ends at the one there rather than at the one nearest the figure as it stands.
    void pull_held_point(gobject* point, s_point const& place) {
        m_pulled = point;
        m_pulled_to = place;
    }
    LayoutBudget const* budget() const { return m_budget; }
    // The members a trial of the candidate g plans: the live members g reaches through edges,
    // adjacency, segments' ends, circles' points and congruences' segments, in member order.
    // Empty when the whole graph plans: that is every live member, the graph did not plan, or g
    // is of a kind whose links are not followed.
    std::vector<gobject*> trial_part(gobject* g);
    // The members a trial that pins the point g plans: the part trial_part gives for an edge at
    // g, or empty when the whole graph plans.
    std::vector<gobject*> fix_trial_part(gobject* g);
    // The objects added, or noted as changed, from now on, in that order (a
    // deleted or removed one may remain: check membership before use).
    // Cleared and stopped by clear().
    void start_change_log(std::vector<gobject*> kept = {});
    void stop_change_log();
    bool logging_changes() const { return m_logging_changes; }
    void note_change(gobject* g) {
        if (m_logging_changes) m_change_log.push_back(g);
    }
    // The log so far, which starts again empty.
    std::vector<gobject*> take_change_log() { return std::exchange(m_change_log, {}); }

    gob_list& members() { return m_members; }
    gob_list& working_list() { return m_working; }
    elimination_queue& elimination_list() { return m_elimination; }
    construction_list* current_plan() { return m_plan.get(); }
    int undo_state() const { return m_undo_state; }
    int planning_result() const { return m_planning_result; }
    bool replan() const { return m_replan != 0; }
    void set_replan(bool on) { m_replan = on ? 1 : 0; }
    bool temporary_fix_default() const { return m_temporary_fix_default; }
    transform const& figure_transform() const { return m_figure_transform; }
    bool geometry_transformed() const { return m_geometry_transformed != 0; }

    NameGenerator* name_generator() const { return m_name_generator; }
    void set_name_generator(NameGenerator* generator) { m_name_generator = generator; }
    SymGeomModel* symbolic_model() const { return m_symbolic_model; }
    void set_symbolic_model(SymGeomModel* model) { m_symbolic_model = model; }
    SymGeometryConstructor* symbolic_constructor() const { return m_symbolic_constructor; }
    void set_symbolic_constructor(SymGeometryConstructor* constructor) { m_symbolic_constructor = constructor; }
    EdgeReplacer* edge_replacer() const { return m_edge_replacer.get(); }
    void set_edge_replacer(EdgeReplacer* replacer);
    TransformEventHandler* transform_event_handler() const { return m_transform_handler.get(); }
    void set_transform_event_handler(TransformEventHandler* handler);
    ConstraintManagerList& constraint_managers() { return *m_managers; }

    // Whether meeting the held constraints leaves out the runs of the points their steps place
    // from their inputs alone; a test turns it off to compare with every run made.
    static inline bool s_leave_out_still_runs = true;
    // Runs of the plan made while meeting the held constraints, since the engine was made.
    std::int64_t m_held_runs = 0;

private:
    void notify_transform(transform const& t);
    bool fixed_length_hint_holds();
    // Temporarily fixed, unpinned, uneliminated vertices in member order, for remedy 1.
    void collect_relax_candidates();
    gobject* relax_from(relax_index_set& pending, bool lenient, gobject*& deferred);
    // A candidate whose edges changed may relax now: it is walked again.
    void requeue_relax_candidate(gobject* v);
    bool any_uneliminated();
    // A trial's plan of the graph with its candidate g just added: only g's own part plans when
    // the rest is known to plan, since parts that share no object plan, or fail, apart.
    int plan_trial(gobject* g);
    // Runs the trial on a member list of the part alone, in member order: the rest of the graph
    // is neither planned nor touched, and the whole list comes back as it was.
    template <class Trial>
    int plan_part_trial(std::vector<gobject*> const& part, Trial trial);
    // No member was added or removed since the last reset, which left no
    // temporary member, found no congruence class, and no constraint is managed:
    // another reset would change nothing the temporary fixes read.
    bool reset_is_current() const;
    // The member list's entries, deleted ones included, as a plain array for
    // the passes of every run: walking it needs no link or handle per entry.
    std::vector<gobject*> const& member_array();
    // What the passes that look at a few kinds of member, or at the members' order, need from the
    // member array without a walk of it: its segments and pair congruences in its order, and a key
    // per entry that orders the entries as the array does. Kept up as members are added at either
    // end; built again from the array after any other change of the list.
    struct member_index {
        std::vector<gsegment*> segments;
        std::vector<gcongruence*> congruences;
        std::unordered_map<gobject const*, std::int64_t> order;
        std::int64_t low = 0;
        std::int64_t high = -1;
        // Some entry stands in the array twice: it has no one place to key.
        bool repeats = false;
        // Valid while the member list's version is this.
        std::uint64_t version = ~std::uint64_t(0);
        void note(gobject* g, bool at_head);
    };
    member_index const& members_indexed();

    std::int32_t m_undo_state = kNothingSaved;
    std::int32_t m_planning_result = 0;
    std::int32_t m_missing_outputs = 0;
    std::int32_t m_replan = 0;
    gob_list m_members;
    gob_list m_working;
    gob_list m_saved_members;
    elimination_queue m_elimination;
    std::int32_t m_saved_planning_result = 0;
    bool m_trial_open = false;
    bool m_layout_fit = false;
    bool m_held_cut_short = false;
    LayoutBudget const* m_budget = nullptr;
    held_numbers* m_held_numbers = nullptr;
    // Not held: read by the next search of the held constraints only, which clears it.
    gobject* m_pulled = nullptr;
    s_point m_pulled_to;
    bool m_logging_changes = false;
    // Not held: an entry is used only while the member list still holds it.
    std::vector<gobject*> m_change_log;
    // Remedy 1's candidates in member order. A walk visits only the pending
    // ones, by position: a plain point that failed to relax stays out until
    // one of its edges is eliminated, since nothing else changes its answer
    // during planning. Indexed [high value only][lenient].
    std::vector<SCGObject> m_relax_candidates;
    std::vector<bool> m_relax_high_value;
    // (candidate, position) sorted by address, for lookups only: never walked in that order.
    std::vector<std::pair<gobject const*, std::size_t>> m_relax_position;
    relax_index_set m_relax_pending[2][2];
    bool m_relax_candidates_valid = false;
    // Live members not yet eliminated, counted down as they are; never above the truth.
    std::int64_t m_uneliminated = 0;
    // The member list's version at the end of the last reset; all ones after
    // one that found a congruence class.
    std::uint64_t m_reset_version = ~std::uint64_t(0);
    // Edit states at the save, so that a trial's deletions do not outlive it.
    std::vector<std::pair<gobject*, int>> m_saved_edit_states;
    std::unique_ptr<construction_list> m_plan;
    std::unique_ptr<construction_list> m_saved_plan;
    bool m_temporary_fix_default = true;
    SymGeometryConstructor* m_symbolic_constructor = nullptr;
    transform m_figure_transform;
    std::int32_t m_geometry_transformed = 1;
    std::unique_ptr<TransformEventHandler> m_transform_handler;
    SymGeomModel* m_symbolic_model = nullptr;
    NameGenerator* m_name_generator = nullptr;
    std::unique_ptr<EdgeReplacer> m_edge_replacer;
    // A live member known to fix a length: while it does, an added length never rescales.
    SCGObject m_fixed_length_hint;
    // A rewrite added temporary edges since the last reset of the whole member list.
    bool m_temporaries_possible = false;
    // A trial's plan runs on a part of the member list.
    bool m_part_trial_open = false;
    // A constraint and the two objects it joins, as they were before a trial unhooked it.
    struct held_constraint {
        SCGObject object;
        SCGObject first;
        SCGObject second;
    };
    held_constraint m_last_refused;
    std::vector<held_constraint> m_held;
    bool m_held_doubled = false;
    double held_residual(held_constraint const& held);
    // Whether the held constraint puts two points at one place (a distance of nothing between
    // them); the offset from the second to the first where both are made.
    static bool held_coincidence(held_constraint const& held, double& dx, double& dy);
    static bool held_kinds_measured(held_constraint const& held);
    void meet_held_constraints();
    std::unique_ptr<ConstraintManagerList> m_managers;
    // Valid while the member list's version is m_member_array_version.
    std::vector<gobject*> m_member_array;
    std::uint64_t m_member_array_version = ~std::uint64_t(0);
    member_index m_member_index;
};

// What a solve reads of the figure it starts from: each object's value and the one before
// (a conic's, a transformation's and a curve's too), whether it exists, the order of each segment's ends and each
// angle's turning sense. Put back, it makes the next solve give the figure it was taken from, and the writers the
// figure as it stood.
class figure_state {
public:
    explicit figure_state(constraint_engine& graph);
    ~figure_state();
    figure_state(figure_state const& other);
    figure_state& operator=(figure_state const& other);

    void restore() const;
    // The sum of the squared moves of the points from where they stand in this state.
    double moved() const;
    // Whether the other state, taken of the same engine, places every object where this one does,
    // each length within the one given: the same values and the same objects existing.
    bool same_places(figure_state const& other, double length) const;

private:
    struct object_state;
    struct kept_state;
    std::vector<object_state> m_objects;
    // The objects whose value is more than a basic one: conics, transformations, curves.
    std::vector<kept_state> m_kept;
    std::vector<std::pair<SCGObject, SCGObject>> m_segments;
    std::vector<std::pair<SCGObject, unsigned>> m_angles;
    // The signs of each bisector of two lines, which choose one of its two bisectors.
    std::vector<std::pair<SCGObject, std::pair<int, int>>> m_bisectors;
};
