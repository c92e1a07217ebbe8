#pragma once

// The graph rewrite rules the planner tries when it stalls: a rule matches a
// small pattern graph around one edge, hides that edge and adds an
// equivalent one the planner can use. The engine owns its replacer and works
// without one.

#include <memory>
#include <vector>

#include "geometry/goblist.h"

class constraint_engine;
class edge;

class EdgeReplacer {
public:
    virtual ~EdgeReplacer() = default;
    // Tries the rules on the live, uneliminated edges; true once one replaced an edge.
    virtual bool ReplaceEdge(constraint_engine* engine) = 0;
};

// The real objects that matching linked, so that the next attempt clears
// just those links instead of walking the whole graph. Rules sharing one
// record may be applied to one engine in any order.
struct rewrite_link_record {
    std::vector<SCGObject> linked;
};

class edge_replacement_rule {
public:
    edge_replacement_rule();
    edge_replacement_rule(edge_replacement_rule const&) = delete;
    edge_replacement_rule& operator=(edge_replacement_rule const&) = delete;
    virtual ~edge_replacement_rule();

    // True when the edge was hidden and its replacement added; on false the
    // graph is as it was, only the link pointers keep the attempt's values.
    virtual bool ApplyRule(constraint_engine* engine, edge* e);
    // Hides the real edge to replace.
    virtual bool Transform(constraint_engine* engine);
    // Brings the hidden edge back and fixes again what the eliminability test relaxed.
    virtual bool Untransform(constraint_engine* engine);
    // Fills replacement_edge from the matched objects (empty: the rule only hides).
    virtual bool CreateReplacementEdge() = 0;
    virtual bool AddReplacementEdge(constraint_engine* engine);
    virtual bool CanAddReplacementEdge(constraint_engine* engine);
    virtual bool GraphOkToReplace();
    // Whether the match moves its edge one way only, so that a chain of such rewrites ends: false
    // unless a rule says so.
    virtual bool MakesProgress() { return false; }

    bool ApplyRuleToVertices(constraint_engine* engine, edge* e, gobject* pattern_end1, gobject* pattern_end2,
                             gobject* real_end1, gobject* real_end2);
    bool ApplyRuleToVertex(constraint_engine* engine, edge* e, gobject* pattern_end, gobject* real_end);
    bool VertexNowEliminable(gobject* pattern_end, bool& relaxed);
    bool VerticesNowEliminable();

    // Not owned; null clears every link of the engine before an attempt.
    void set_link_record(rewrite_link_record* record) { m_record = record; }
    // With it on, a rule also takes a rewrite that leaves no vertex eliminable yet but moves its
    // edge nearer to one (MakesProgress); the planner then rewrites again.
    void set_accept_progress(bool on) { m_accept_progress = on; }
    gob_list& pattern_members();
    edge* pattern_edge() const;
    // The edge the last successful CreateReplacementEdge made; null when none.
    edge* last_replacement() const;

protected:
    // Adds to the pattern in the order given; answers the object.
    template <class T>
    T* add_pattern(T* g) {
        add_to_pattern(g);
        return g;
    }
    void add_to_pattern(gobject* g);
    // The real object matched to a pattern object; null when unmatched.
    static gobject* real(SCGObject const& pattern_object);
    static gobject* real(gobject* pattern_object);

    std::unique_ptr<constraint_engine> pattern;
    SCGObject edge_to_replace;
    SCGObject replacement_edge;
    SCGObject replacement_end1;
    SCGObject replacement_end2;
    bool end1_relaxed = false;
    bool end2_relaxed = false;

private:
    void clear_links(constraint_engine* engine);
    void record_links();
    bool finish_match(constraint_engine* engine);

    rewrite_link_record* m_record = nullptr;
    bool m_accept_progress = false;
};

// ---- rules whose replacement carries no symbolic value ----

// The distance from a circle's centre to a point on it becomes the circle's radius.
class replace_dist_between_center_and_circumference_point : public edge_replacement_rule {
public:
    replace_dist_between_center_and_circumference_point();
    ~replace_dist_between_center_and_circumference_point() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

protected:
    SCGObject m_circle;
    SCGObject m_distance;
};

// A line through two adjacent vertices of a regular polygon is the side between them.
class l_through_two_ngon_points_rule : public edge_replacement_rule {
public:
    l_through_two_ngon_points_rule();
    ~l_through_two_ngon_points_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_line;
    SCGObject m_ngon;
    SCGObject m_tie_a;
    SCGObject m_tie_b;
};
