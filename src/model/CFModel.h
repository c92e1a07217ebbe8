#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/CEString.h"
#include "base/CFError.h"

// The construction model of one run, built command by command.
class CFModel {
public:
    CFModel(double scale, double separation, double quarterSeparation, double halfSeparation, double spare1,
            double spare2, int timeBudget);
    ~CFModel();

    CFModel(const CFModel&) = delete;
    CFModel& operator=(const CFModel&) = delete;

    // Takes ownership. A diagnostic whose message equals one already pending for the
    // current line is dropped.
    void AddError(CFErrorBase* error);

    // Ends one input line: wraps the line's pending diagnostics, in the order raised, with
    // the line number and text and moves them to the error list.
    void UpdateNewConstructions(int line, const CEString& text, const CEString& name);

    // Diagnostics raised by the line being handled, not yet wrapped.
    bool HasCurrentErrors() const { return !m_current_errors.empty(); }
    const std::vector<std::unique_ptr<CFErrorWithContext>>& GetErrors() const { return m_errors; }

    int GetTimeBudget() const { return m_time_budget; }
    void SetTimeBudget(int seconds) { m_time_budget = seconds; }
    double GetScale() const { return m_scale; }

private:
    int m_time_budget;
    double m_scale;
    // Tuning values of the layout fitting, kept for it; nothing reads them yet.
    [[maybe_unused]] double m_model_size;
    [[maybe_unused]] double m_preferred_separation;
    [[maybe_unused]] double m_quarter_separation;
    [[maybe_unused]] double m_spare1;
    [[maybe_unused]] double m_half_separation;
    [[maybe_unused]] double m_pair_weight;
    [[maybe_unused]] double m_spare2;

    std::vector<std::unique_ptr<CFErrorBase>> m_current_errors;
    std::vector<std::unique_ptr<CFErrorWithContext>> m_errors;
};
