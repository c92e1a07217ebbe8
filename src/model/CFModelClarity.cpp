#include <ctime>

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "numeric/random_number_generator.h"

// Until the location engine and the model fitter exist nothing is movable: every element
// keeps the placement it was read with. The draws from the program-wide generator stay in
// their places (the location engine's seed, then the weights), so that a seeded run keeps
// its order of draws when the search arrives.

std::int32_t CFModel::EstablishInitialFeasibility(GeometryEngineNameBasedInterface& nbi, bool resolve,
                                                  bool /*new_geometry*/, bool* movable) {
    randEquivalent(); // the location engine's seed
    if (movable) *movable = false;
    std::int32_t status = 0;
    if (resolve) {
        status = nbi.NumericalResolveConstraints();
        if (RestoreSketchedPoints(nbi)) status = nbi.NumericalResolveConstraints();
    }
    return status;
}

void CFModel::CreateWeights(double low, double high) {
    const std::size_t count = m_inputs.size() + m_outputs.size();
    m_weights.clear();
    m_weights.reserve(count);
    for (std::size_t k = 0; k < count; ++k) m_weights.push_back(low + (high - low) * (randEquivalent() / 32767.0));
}

void CFModel::OptimizeClarity(GeometryEngineNameBasedInterface& nbi) {
    const std::time_t start = std::time(nullptr);
    // One pass: with no movable object and no free parameter the driver stops after it.
    bool movable = true;
    EstablishInitialFeasibility(nbi, true, false, &movable);
    CreateWeights(0.85, 1.15);
    nbi.NumericalResolveConstraints();
    const double elapsed = std::difftime(std::time(nullptr), start);
    m_time_budget = static_cast<int>(m_time_budget - elapsed);
}
