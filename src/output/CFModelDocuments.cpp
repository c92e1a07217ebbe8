#include "model/CFModel.h"

// The drawing writers are not built yet: each document is empty text.
CEString CFModel::CreateSVG(GeometryEngineNameBasedInterface& /*nbi*/) { return CEString(); }
