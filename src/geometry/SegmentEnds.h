#pragma once

class gpoint;
class gsegment;

// The end points of a segment in the order of its name (their names in code point order). The
// engine swaps a segment's point1 and point2 to follow its carrier line, but a direction of the
// segment runs from the first of these to the second. A vector keeps its own order.
gpoint* segment_named_first(gsegment const* segment);
gpoint* segment_named_second(gsegment const* segment);

class gobject;

// A segment or a vector: the line-like kinds with two ends, whose direction runs from the first
// end to the second.
bool has_two_ends(gobject const* g);
