#pragma once

// The work of the layout's searches (placement, fitting, location, simulation) counted in
// steps, and the allowance of work the time budget gives them. Counted, not timed: a search
// that outgrows its allowance stops at the same step on every machine and under any load,
// where a clock would stop it at a different step each time. A step is about what one test
// of two polygon sides costs; larger pieces of work count as many steps as they take.

#include <chrono>
#include <cstdint>

inline thread_local uint64_t t_layout_work = 0;
inline void CountLayoutWork(uint64_t steps) { t_layout_work += steps; }
inline uint64_t LayoutWorkDone() { return t_layout_work; }

// The steps one second of the time budget allows the layout.
inline constexpr uint64_t kLayoutWorkPerSecond = 50000000;
// What the work of a figure's whole rebuild, score or survey costs per element, in steps.
inline constexpr uint64_t kLayoutStepsPerRebuiltElement = 400;
inline constexpr uint64_t kLayoutStepsPerScoredElement = 100;
inline constexpr uint64_t kLayoutStepsPerRule = 10;
// A separation term of two elements of the score, with the look-up and the sum that take it.
inline constexpr uint64_t kLayoutStepsPerPairTerm = 5;
// The whole test of two sides whose boxes meet: their lines and the crossing of the two, in
// the engine's exact numbers, which cost far more than the sweep's step over a side.
inline constexpr uint64_t kLayoutStepsPerCrossingTest = 25;
inline constexpr uint64_t kLayoutStepsPerParsedCharacter = 20;
// An expression node the algebra makes or compares while a run of the figure builds its
// symbolic model (the equations of a free line, a point's closed form): a run of a few steps
// may simplify expressions of thousands of nodes.
inline constexpr uint64_t kLayoutStepsPerAlgebraStep = 8;
// An expression node evaluated to a number in a run of the figure (a curve's samples where a
// point on it meets a line or a circle).
inline constexpr uint64_t kLayoutStepsPerEvaluatedNode = 1;
// A page's re-solve of the figure for one draggable point, per element: the symbolic solve, the
// copy of the figure and the walk over every value it computes, which cost tens of times a
// numeric rebuild; and a character of the function written for the point, with the passes of
// the code writer over its expressions.
inline constexpr uint64_t kLayoutStepsPerReSolvedElement = 10000;
inline constexpr uint64_t kLayoutStepsPerWrittenCharacter = 100;

// The wall clock the guards read: the steady clock, or one a test sets in its place (null puts
// the steady clock back).
using WallClock = std::chrono::steady_clock::time_point (*)();
void SetWallClock(WallClock clock);
std::chrono::steady_clock::time_point WallClockNow();

// The layout's allowance of one run: counted steps, and a wall clock as the last guard for
// work that is not counted. The clock's limit lies far beyond the time the counted allowance
// takes on a loaded machine, so that ordinary input never reaches it.
class LayoutBudget {
public:
    // The clock's guard of a run, from now: the run starts it before it reads its program, so
    // that it bounds every step of the run, not only the layout.
    void StartGuard(int seconds);
    // The allowance of the given seconds, from the work done so far; none left for 0 or less.
    // The guard starts here too unless the run started it already.
    void Start(int seconds);
    // No limit at all: the budget of a model no run has set.
    void Unlimited();
    // True once the counted allowance or the clock has run out; notes which did.
    bool Spent() const;
    // True once the guard's time has passed, whatever the counted allowance says; notes it.
    bool ClockPassed() const;
    // The wall seconds left before the guard, 0 once it has passed.
    double GuardSecondsLeft() const;
    // The counted seconds the layout has used since Start, rounded down.
    int SecondsUsed() const;
    bool CountedRanOut() const { return m_counted_ran_out; }
    bool ClockRanOut() const { return m_clock_ran_out; }

    // The clock's limit for an allowance of the given seconds.
    static std::chrono::steady_clock::duration GuardFor(int seconds);

private:
    uint64_t m_start = 0;
    uint64_t m_end = UINT64_MAX;
    std::chrono::steady_clock::time_point m_guard = std::chrono::steady_clock::time_point::max();
    bool m_guard_started = false;
    mutable bool m_counted_ran_out = false;
    mutable bool m_clock_ran_out = false;
};

// The page's share of the layout's allowance. Writing a page re-solves the whole figure once for
// each point the reader may drag, which is layout work like any search's and grows with the
// square of the figure; it is counted on the same budget. cut is set when the budget ran out
// before every point that could be dragged was re-solved.
struct PageSolveAllowance {
    const LayoutBudget* budget = nullptr;
    bool cut = false;
    // The budget was spent before the free coordinates' accelerations were derived: the page
    // integrates none of them.
    bool motion_cut = false;
    bool Spent() const { return budget && budget->Spent(); }
};
