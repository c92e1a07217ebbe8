#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"

CEString CFModel::GetCodeOutputs(GeometryEngineNameBasedInterface& nbi, const std::vector<std::string>& formats,
                                 bool allFormats) {
    // Every closed form is found before any notation is written: the simplifications run in a
    // child process, whose start copies the whole process, and the notations of many measures
    // would make every later start cost more than the simplification it makes.
    WithMeasureServer(nbi, [&] {
        for (CFConstruction* element : m_order)
            if (auto* measurement = dynamic_cast<CFConstructMeasurement*>(element))
                measurement->ComputeValue(*this, nbi);
    });
    std::vector<CEString> objects;
    for (CFConstruction* element : m_order) {
        if (auto* measurement = dynamic_cast<CFConstructMeasurement*>(element))
            objects.push_back(measurement->toCodeJSON(nbi, *this, formats, allFormats));
    }
    if (objects.empty()) return CEString(L"[]");
    CEString out(L"[\n");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) out += L",\n";
        out += objects[i];
    }
    out += L"\n]";
    return out;
}
