#pragma once

// The graph rewrite rules the planner tries when it stalls. The engine owns
// its replacer and works without one.

class constraint_engine;

class SymbolicEdgeReplacer {
public:
    virtual ~SymbolicEdgeReplacer() = default;
    // Tries the rules on the live, uneliminated edges; true once one replaced an edge.
    virtual bool ReplaceEdge(constraint_engine* engine) = 0;
};
