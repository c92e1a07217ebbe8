#pragma once

// The engine's variable engine as its next use needs it: a change to a
// constraint's value only marks it, and the rebuild waits for a use.

#include "engine/GeometryEngine.h"

inline VariableEngine& FreshVariableEngine(GeometryEngine& engine) {
    if (engine.RegenerateVariables()) engine.RegenerateVariableEngine();
    return engine.GetVariableEngine();
}
