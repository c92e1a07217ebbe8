#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"

CFConstructMeasurement::CFConstructMeasurement(const CEString& expression)
    : CFConstruction(CEString()), m_expression(expression) {}

void CFModel::AddMeasurement(const CEString& expression) {
    // Counted even when the line already failed: the time budget is shared per command.
    ++m_measurement_count;
    AddConstruction(new CFConstructMeasurement(expression));
}
