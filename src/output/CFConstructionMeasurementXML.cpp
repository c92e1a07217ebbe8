// The query line a measurement adds to the history after the "xml" document.

#include "model/CFConstructionMeasurement.h"
#include "output/EngineXMLGenerator.h"

// The value texts are computed once; a later document reuses them.
CEString CFConstructMeasurement::QueryXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator&, CFModel& model) {
    ComputeValue(model, nbi);
    return QueryLineText(m_expression_tex, m_value_tex);
}
