#pragma once

// The length unit of the figure being solved. Where a tolerance or a step of the engine needs a
// floor that its inputs do not give (a box of no extent, a test near the origin), the floor is
// this unit rather than an absolute length, so that a figure a thousand times smaller is solved
// as its copy at unit size is. 1 unless the model gives another.
double figure_unit();
void set_figure_unit(double unit);

// While it lives, the figure's unit as a solve that works in another unit of length reads it: a
// solver given its lengths divided by that unit tells them from zero at the figure's unit
// measured in it, not at the figure's unit a second time.
class FigureUnitIn {
public:
    explicit FigureUnitIn(double unit);
    ~FigureUnitIn();
    FigureUnitIn(FigureUnitIn const&) = delete;
    FigureUnitIn& operator=(FigureUnitIn const&) = delete;

private:
    double m_held;
};
