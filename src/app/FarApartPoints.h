#pragma once

// Points of a figure far enough apart that what one reaches within two constraint steps meets
// nothing another reaches: the engine can fix or solve such points together in one pass over the
// figure instead of one pass each.

#include <cstddef>
#include <vector>

class gobject;

// The points split, in their order, into groups whose neighbourhoods do not meet: each group takes
// every point left over from the groups before it whose neighbourhood meets none of those taken in
// it. A point with more than a handful of objects near it joins no group and is listed in crowded.
// Indices are into points.
std::vector<std::vector<std::size_t>> FarApartGroups(std::vector<gobject*> const& points,
                                                     std::vector<std::size_t>& crowded);
