#include "numeric/LayoutWork.h"

void LayoutBudget::Start(int seconds) {
    m_start = LayoutWorkDone();
    m_end = m_start + (seconds > 0 ? static_cast<uint64_t>(seconds) * kLayoutWorkPerSecond : 0);
    m_guard = std::chrono::steady_clock::now() + GuardFor(seconds);
    m_counted_ran_out = false;
    m_clock_ran_out = false;
}

void LayoutBudget::Unlimited() {
    m_start = LayoutWorkDone();
    m_end = UINT64_MAX;
    m_guard = std::chrono::steady_clock::time_point::max();
    m_counted_ran_out = false;
    m_clock_ran_out = false;
}

std::chrono::steady_clock::duration LayoutBudget::GuardFor(int seconds) {
    // Four times the allowance and ten seconds more: a machine busy enough to slow the counted
    // work that much is told so, never silently given another figure.
    const int positive = seconds > 0 ? seconds : 0;
    return std::chrono::seconds(4 * static_cast<int64_t>(positive) + 10);
}

bool LayoutBudget::Spent() const {
    if (m_counted_ran_out || m_clock_ran_out) return true;
    if (LayoutWorkDone() >= m_end) {
        m_counted_ran_out = true;
        return true;
    }
    if (std::chrono::steady_clock::now() >= m_guard) {
        m_clock_ran_out = true;
        return true;
    }
    return false;
}

int LayoutBudget::SecondsUsed() const {
    const uint64_t used = LayoutWorkDone() - m_start;
    return static_cast<int>(used / kLayoutWorkPerSecond);
}
