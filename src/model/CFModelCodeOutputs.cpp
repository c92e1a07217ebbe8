#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"

bool CFModel::GetCodeOutputs(GeometryEngineNameBasedInterface& nbi, const std::vector<std::string>& formats,
                             bool allFormats, std::vector<std::string>& out) {
    // Every closed form is found before any notation is written: the simplifications run in a
    // child process, whose start copies the whole process, and the notations of many measures
    // would make every later start cost more than the simplification it makes.
    WithMeasureServer(nbi, [&] {
        for (CFConstruction* element : m_order)
            if (auto* measurement = dynamic_cast<CFConstructMeasurement*>(element))
                measurement->ComputeValue(*this, nbi);
    });
    bool encodable = true;
    bool first = true;
    for (CFConstruction* element : m_order) {
        auto* measurement = dynamic_cast<CFConstructMeasurement*>(element);
        if (!measurement) continue;
        out.emplace_back(first ? "[\n" : ",\n");
        first = false;
        encodable = measurement->toCodeJSON(nbi, *this, formats, allFormats, out) && encodable;
    }
    out.emplace_back(first ? "[]" : "\n]");
    return encodable;
}
