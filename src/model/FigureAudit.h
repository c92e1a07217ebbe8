#pragma once

// What the solved figure is judged by: the figure's tolerance and the measure of an
// engine constraint on it.

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"

class CFConstruction;
class CFConstructionList;
class GeometryEngine;
class gobject;

// The engine's name of the constraint an element holds, empty for none.
CEString ConstraintObjectName(CFConstruction* element);
// The tolerance of the figure's checks.
SCReal FigureTolerance(CFConstructionList& constructions, GeometryEngine& engine);
// Whether the solved figure meets the engine constraint.
bool EngineConstraintHolds(gobject* object, SCReal const& tolerance);
