/*
 * Holds one process-wide length unit, kept finite and positive by falling back to 1; a scope
 * object rescales it, then restores it.
 */
#include "base/figure_unit.h"

#include <cmath>

namespace {
double g_figure_unit = 1.0;
} // namespace

double figure_unit() { return g_figure_unit; }

void set_figure_unit(double unit) { g_figure_unit = unit > 0.0 && std::isfinite(unit) ? unit : 1.0; }

FigureUnitIn::FigureUnitIn(double unit) : m_held(g_figure_unit) {
    if (unit > 0.0 && std::isfinite(unit)) set_figure_unit(m_held / unit);
}

FigureUnitIn::~FigureUnitIn() { g_figure_unit = m_held; }
