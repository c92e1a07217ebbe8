#pragma once

// A triple of equally spaced points x0 < x1 < x2 moved along an interval,
// its spacing halved or doubled on what a subclass sees at the triple.

#include "algebra/SCPrimitiveReal.h"

class SCFunction;
class SWInterval;

class VariableStepWalker {
public:
    VariableStepWalker(SWInterval const& interval, SCReal step, bool whole_triples);
    VariableStepWalker(VariableStepWalker const&) = default;
    VariableStepWalker& operator=(VariableStepWalker const&) = default;

    // -1 halve, 0 keep, +1 double.
    virtual int ScaleChangeDirection() = 0;
    // Point to takes the data of point from; here its position.
    virtual void MoveValues(int from, int to);
    // Point i moves to x.
    virtual void SetValues(int i, SCReal x);
    virtual void SaveState();
    virtual void RestoreState();

    // One step with step control; true while the walk is not finished.
    bool Advance();
    bool AdvanceSameScale();
    bool HalfScale();
    bool DoubleScale();
    bool Finished() const;

    SCReal m_step;
    SCReal m_saved_step;
    // 2: the next step starts a fresh triple at x2; 1: it shifts by one point.
    int m_mode = 2;
    int m_saved_mode = 2;
    SCReal m_minimum_step;
    SCReal m_maximum_step;
    bool m_whole_triples;
    SCReal m_saved_points[3];
    SCReal m_low;
    SCReal m_high;
    SCReal m_points[3];

    virtual ~VariableStepWalker() = default;
};

// A step walker that also holds the values of a function at its points.
class FunctionWalker : public VariableStepWalker {
public:
    FunctionWalker(SCFunction* f, SWInterval const& interval, SCReal step, bool whole_triples);

    // A plain function walker never changes its step.
    int ScaleChangeDirection() override { return 0; }
    void MoveValues(int from, int to) override;
    void SetValues(int i, SCReal x) override;

    SCFunction* m_function;
    SCReal m_values[3];
};

// The deviation of the middle value from the chord relative to the middle
// value: +1 below doubling, -1 above halving, else 0.
int FunctionWalkerCurvatureDirection(FunctionWalker const& walker, SCReal const& doubling, SCReal const& halving);

// Every walk over a finite interval ends; this bounds one whose steps no
// longer move x0 (a step below the spacing of doubles there).
constexpr int kFunctionWalkerMaxSteps = 100000;
