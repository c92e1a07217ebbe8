#include "model/CFModel.h"

#include <utility>

CFModel::CFModel(double scale, double separation, double quarterSeparation, double halfSeparation, double spare1,
                 double spare2, int timeBudget)
    : m_time_budget(timeBudget),
      m_scale(scale),
      m_model_size(scale),
      m_preferred_separation(separation),
      m_quarter_separation(quarterSeparation),
      m_spare1(spare1),
      m_half_separation(halfSeparation),
      m_pair_weight(10.0),
      m_spare2(spare2) {}

CFModel::~CFModel() = default;

void CFModel::AddError(CFErrorBase* error) {
    std::unique_ptr<CFErrorBase> owned(error);
    if (!owned) return;
    const CEString message = owned->Message();
    for (const auto& pending : m_current_errors) {
        if (pending->Message() == message) return;
    }
    m_current_errors.push_back(std::move(owned));
}

void CFModel::UpdateNewConstructions(int line, const CEString& text, const CEString& /*name*/) {
    for (auto& pending : m_current_errors)
        m_errors.push_back(std::make_unique<CFErrorWithContext>(std::move(pending), line, text));
    m_current_errors.clear();
}
