#pragma once

// The length unit of the figure being solved. Where a tolerance or a step of the engine needs a
// floor that its inputs do not give (a box of no extent, a test near the origin), the floor is
// this unit rather than an absolute length, so that a figure a thousand times smaller is solved
// as its copy at unit size is. 1 unless the model gives another.
double figure_unit();
void set_figure_unit(double unit);
