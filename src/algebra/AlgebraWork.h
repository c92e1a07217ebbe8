#pragma once

// The algebra's work counted in expression nodes made and compared, and the
// allowance of work of one simplification trial. Counted, not timed: a trial that outgrows
// its allowance stops at the same point on every machine and under any load,
// where a clock would stop it at a different point each time.

#include <cstdint>

// The expression nodes the calling thread has made and compared so far: the
// two steps every rewrite, expansion and normal form repeats.
inline thread_local uint64_t t_algebra_work = 0;
inline uint64_t AlgebraWorkDone() { return t_algebra_work; }

// The expression nodes the calling thread has evaluated to numbers so far: a curve sampled a
// thousand times walks its whole expression at each sample. Kept apart from the work above, which
// bounds a simplification's trials, so that evaluating numbers never cuts a trial short.
inline thread_local uint64_t t_evaluation_work = 0;
inline uint64_t EvaluationWorkDone() { return t_evaluation_work; }

// The code of the AlgebraException (RValueArithmetic.h) thrown by
// AlgebraCancel::Check once the work done passes the end of the innermost
// AlgebraWorkScope.
inline constexpr int kAlgebraWorkLimit = 2;

// The work one trial of a simplification pass may do, in work done. A trial
// that needs more is abandoned and its input kept, as for an expansion past
// its term limit.
inline constexpr uint64_t kTrialWorkAllowance = 500000;

// The work all trials of one simplification may do together. Past it every
// further trial is abandoned at its first cancellation point, so a hard input
// ends in a bounded, counted amount of work with the forms found so far.
inline constexpr uint64_t kSimplificationWorkAllowance = 4000000;

// The work one second of a measurement's share of the time budget allows: the share decides,
// in work done, how far the measurement's simplification may go, and what it did is taken off
// the budget, so that every measurement gets the same share on an idle and on a busy machine.
inline constexpr uint64_t kAlgebraWorkPerSecond = 2000000;
// What starting a measurement's child process and reading back its answer cost, in work done.
inline constexpr uint64_t kAlgebraWorkPerChild = 4000;

// The code of the AlgebraException thrown by AlgebraCancel::Check, trial or no trial, once the
// work or the memory of an AlgebraWorkBound is passed.
inline constexpr int kAlgebraBoundReached = 3;

// The memory one second of a measurement's share allows its simplification, in the bytes of the
// expression nodes it holds beyond those held when it starts, and the least and the most any
// share allows: a few hundred megabytes at most, whatever the budget.
inline constexpr uint64_t kAlgebraBytesPerSecond = uint64_t(4) << 20;
inline constexpr uint64_t kLeastAlgebraBytes = uint64_t(96) << 20;
inline constexpr uint64_t kMostAlgebraBytes = uint64_t(256) << 20;

// The bound of one whole simplification of the calling thread, in work and in memory, outside
// its trials as well as inside them: the trials end at their allowances and keep what they
// found, but the steps between them (a common denominator, an elimination, an expansion) are no
// trial, and an input that makes them grow would grow past any budget. Past either bound every
// cancellation point throws, so that the simplification ends with nothing; which bound ended it
// is kept till the next bound starts.
class AlgebraWorkBound {
public:
    AlgebraWorkBound(uint64_t work, uint64_t node_bytes);
    ~AlgebraWorkBound();
    AlgebraWorkBound(AlgebraWorkBound const&) = delete;
    AlgebraWorkBound& operator=(AlgebraWorkBound const&) = delete;
    static bool WorkReached();
    static bool MemoryReached();
};

// An allowance of work for one trial of the calling thread. Scopes nest, and
// an inner one ends no later than the one around it, the share around both
// or the total around all.
class AlgebraWorkScope {
public:
    explicit AlgebraWorkScope(uint64_t allowance);
    ~AlgebraWorkScope();
    AlgebraWorkScope(AlgebraWorkScope const&) = delete;
    AlgebraWorkScope& operator=(AlgebraWorkScope const&) = delete;
    // Whether this scope's own allowance ends it, not an allowance around it:
    // then work that passes its end passes it wherever the same work starts
    // with the same allowance.
    bool OwnAllowanceEndsIt() const { return m_own_ends_it; }

private:
    uint64_t m_outer_end;
    bool m_own_ends_it;
};

// An allowance of work shared by the trials made while it lives, as the
// trials at the nodes of one walk over an expression share one. It cuts
// short none of the work between the trials: each trial's scope ends no
// later than it, so a walk whose allowance runs out keeps what its earlier
// trials found, and makes no further trial once AlgebraWorkLeft is 0.
class AlgebraWorkShare {
public:
    explicit AlgebraWorkShare(uint64_t allowance);
    ~AlgebraWorkShare();
    AlgebraWorkShare(AlgebraWorkShare const&) = delete;
    AlgebraWorkShare& operator=(AlgebraWorkShare const&) = delete;

private:
    uint64_t m_outer_end;
};

// The work left before the end of the innermost scope, share or total, 0
// past it; the largest count outside them.
uint64_t AlgebraWorkLeft();
// Counts the work done to just past that end without doing it: for work
// known to pass it, so that the scope ends as it would have.
void AlgebraWorkPassEnd();

// The total allowance of the trials run while it lives; outside any trial the
// work is not cancelled.
class AlgebraWorkTotal {
public:
    explicit AlgebraWorkTotal(uint64_t allowance);
    ~AlgebraWorkTotal();
    AlgebraWorkTotal(AlgebraWorkTotal const&) = delete;
    AlgebraWorkTotal& operator=(AlgebraWorkTotal const&) = delete;

private:
    uint64_t m_outer_end;
};
