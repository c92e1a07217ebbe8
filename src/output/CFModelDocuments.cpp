#include "model/CFModel.h"

// The drawing writers are not built yet: each document is empty text.
CEString CFModel::CreateXML(GeometryEngineNameBasedInterface& /*nbi*/) { return CEString(); }

CEString CFModel::CreateSVG(GeometryEngineNameBasedInterface& /*nbi*/) { return CEString(); }
