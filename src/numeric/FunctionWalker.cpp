/*
 * Moves a triple of points along an interval and adapts their spacing. Advance steps once, asks
 * ScaleChangeDirection, and halves or doubles while the answer stays the same and the step limits
 * permit. Points move through MoveValues and SetValues, so a subclass that overrides both can keep
 * function values beside them and reuse those of points it already has.
 */
#include "numeric/FunctionWalker.h"

#include "mathlayout/SWInterval.h"
#include "numeric/SCFunction.h"

VariableStepWalker::VariableStepWalker(SWInterval const& interval, SCReal step, bool whole_triples)
    : m_step(step), m_whole_triples(whole_triples), m_low(interval.Low()), m_high(interval.High()) {
    m_points[2] = m_low;
    if (whole_triples) {
        m_mode = 2;
    } else {
        // One step here leaves x1 at the low end, so the first Advance puts x0 there.
        m_mode = 1;
        // Virtual calls reach this class's own position-only operations here.
        AdvanceSameScale();
    }
    // These bound the step before a change, not after it: halving runs 1, 0.5, 0.25, 0.125 and
    // ends at 0.0625 of the given step, while doubling can reach 8 times it.
    m_maximum_step = SCReal(5.0) * step;
    m_minimum_step = SCReal(0.1) * step;
}

void VariableStepWalker::MoveValues(int from, int to) { m_points[to] = m_points[from]; }

void VariableStepWalker::SetValues(int i, SCReal x) { m_points[i] = x; }

void VariableStepWalker::SaveState() {
    for (int i = 0; i < 3; ++i) m_saved_points[i] = m_points[i];
    m_saved_step = m_step;
    m_saved_mode = m_mode;
}

void VariableStepWalker::RestoreState() {
    for (int i = 0; i < 3; ++i) m_points[i] = m_saved_points[i];
    m_step = m_saved_step;
    m_mode = m_saved_mode;
}

bool VariableStepWalker::AdvanceSameScale() {
    if (m_mode == 2) {
        MoveValues(2, 0);
        SetValues(1, m_points[0] + m_step);
        SetValues(2, m_points[1] + m_step);
    } else {
        MoveValues(1, 0);
        MoveValues(2, 1);
        SetValues(2, m_points[1] + m_step);
        if (m_whole_triples) m_mode = 2;
    }
    return true;
}

bool VariableStepWalker::HalfScale() {
    // The triple 0, 1, 2 becomes 0, 0.5, 1, with only the middle point computed anew.
    MoveValues(1, 2);
    m_step = m_step * SCReal(0.5);
    SetValues(1, m_points[0] + m_step);
    return true;
}

bool VariableStepWalker::DoubleScale() {
    // Copies x0 to x1 because the mode 1 shift moves it straight back: 0, 1, 2 becomes 0, 2, 4.
    MoveValues(0, 1);
    m_step = m_step * SCReal(2.0);
    m_mode = 1;
    AdvanceSameScale();
    return true;
}

// Only x0 is tested, so x1 and x2 of a triple still in the walk may lie past the high end.
bool VariableStepWalker::Finished() const { return m_points[0] > m_high - SCReal(1e-8); }

bool VariableStepWalker::Advance() {
    AdvanceSameScale();
    int d = ScaleChangeDirection();
    if (d == 0) return !Finished();
    for (;;) {
        if (d < 0) {
            if (!(m_step > m_minimum_step)) break;
            SaveState();
            HalfScale();
        } else {
            if (!(m_step < m_maximum_step) || !(m_points[0] < m_high - SCReal(2.0) * m_step)) break;
            SaveState();
            DoubleScale();
        }
        int e = ScaleChangeDirection();
        if (e == 0) return !Finished();
        if (e == d) continue;
        // Reversed: a doubling is undone, a halving stays.
        if (d > 0) RestoreState();
        break;
    }
    ScaleChangeDirection();
    return !Finished();
}

FunctionWalker::FunctionWalker(SCFunction* f, SWInterval const& interval, SCReal step, bool whole_triples)
    : VariableStepWalker(interval, step, whole_triples), m_function(f) {
    m_points[2] = m_low;
    // The base constructor ran its own versions of the point operations, which store no values, so
    // the first value is computed here.
    m_values[2] = (*m_function)(m_low);
}

void FunctionWalker::MoveValues(int from, int to) {
    m_points[to] = m_points[from];
    m_values[to] = m_values[from];
}

void FunctionWalker::SetValues(int i, SCReal x) {
    m_points[i] = x;
    m_values[i] = (*m_function)(x);
}

int FunctionWalkerCurvatureDirection(FunctionWalker const& walker, SCReal const& doubling, SCReal const& halving) {
    SCReal const* y = walker.m_values;
    SCReal r = fabs(y[1] - SCReal(0.5) * (y[0] + y[2])) * fabs(y[1]).inverse();
    if (r < doubling) return 1;
    if (r > halving) return -1;
    return 0;
}
