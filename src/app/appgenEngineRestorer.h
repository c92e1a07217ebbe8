#pragma once

// The variable values and the record of added variables, put back on destruction: the page
// writer's temporary constraints and re-solves must leave no trace.

#include "algebra/SCVariableInformation.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymGeomModel.h"

class EngineRestorer {
public:
    explicit EngineRestorer(GeometryEngine* engine) : m_engine(engine) {
        if (!m_engine) return;
        FreshVariableEngine(*m_engine).GetVariableInformation(m_values);
        m_store = new StoreAddedVariablesNotifier;
        m_engine->GetAddedVariableNotifications(*m_store);
    }
    ~EngineRestorer() {
        if (!m_engine) return;
        m_engine->SetVariableValues(m_values);
        m_engine->SymbolicModel().SetAddedVariableNotifier(m_store);
    }
    EngineRestorer(EngineRestorer const&) = delete;
    EngineRestorer& operator=(EngineRestorer const&) = delete;

private:
    GeometryEngine* m_engine;
    SCVariableInformation m_values;
    StoreAddedVariablesNotifier* m_store = nullptr;
};
