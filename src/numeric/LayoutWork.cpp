/*
 * Limits a run by counted steps and, as a second limit, by a clock. The step count belongs to the
 * calling thread, so a budget must be started and queried on the same one. Once a limit is noted
 * as passed, it stays so until that limit is set again.
 */
#include "numeric/LayoutWork.h"

namespace {

WallClock g_wall_clock = nullptr;

} // namespace

void SetWallClock(WallClock clock) { g_wall_clock = clock; }

std::chrono::steady_clock::time_point WallClockNow() {
    return g_wall_clock ? g_wall_clock() : std::chrono::steady_clock::now();
}

void LayoutBudget::StartGuard(int seconds) {
    m_guard = WallClockNow() + GuardFor(seconds);
    m_guard_started = true;
    m_clock_ran_out = false;
}

void LayoutBudget::Start(int seconds) {
    m_start = LayoutWorkDone();
    m_end = m_start + (seconds > 0 ? static_cast<uint64_t>(seconds) * kLayoutWorkPerSecond : 0);
    m_counted_ran_out = false;
    // A guard already running is kept, along with its passed mark, so a later Start renews only
    // the counted steps.
    if (!m_guard_started) StartGuard(seconds);
}

void LayoutBudget::Unlimited() {
    m_start = LayoutWorkDone();
    m_end = UINT64_MAX;
    m_guard = std::chrono::steady_clock::time_point::max();
    m_guard_started = false;
    m_counted_ran_out = false;
    m_clock_ran_out = false;
}

std::chrono::steady_clock::duration LayoutBudget::GuardFor(int seconds) {
    // Four times the allowance and ten seconds more: a machine busy enough to slow the counted
    // work that much is told so, never silently given another figure.
    const int positive = seconds > 0 ? seconds : 0;
    // An allowance of 30 seconds gives 130, and 0 or less gives 10; the 64-bit product cannot
    // overflow.
    return std::chrono::seconds(4 * static_cast<int64_t>(positive) + 10);
}

bool LayoutBudget::ClockPassed() const {
    if (m_clock_ran_out) return true;
    if (m_guard != std::chrono::steady_clock::time_point::max() && WallClockNow() >= m_guard) m_clock_ran_out = true;
    return m_clock_ran_out;
}

double LayoutBudget::GuardSecondsLeft() const {
    if (m_guard == std::chrono::steady_clock::time_point::max()) return 1e18;
    if (ClockPassed()) return 0;
    return std::chrono::duration<double>(m_guard - WallClockNow()).count();
}

bool LayoutBudget::Spent() const {
    if (m_counted_ran_out || m_clock_ran_out) return true;
    // With 0 seconds m_end equals m_start, so the first query already finds the budget spent.
    if (LayoutWorkDone() >= m_end) {
        m_counted_ran_out = true;
        return true;
    }
    return ClockPassed();
}

int LayoutBudget::SecondsUsed() const {
    const uint64_t used = LayoutWorkDone() - m_start;
    return static_cast<int>(used / kLayoutWorkPerSecond);
}
