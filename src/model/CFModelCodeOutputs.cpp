#include "model/CFModel.h"

// The "equations" array holds one object per measurement element; the model has no
// measurement element yet, so the array is always empty.
CEString CFModel::GetCodeOutputs(GeometryEngineNameBasedInterface& /*nbi*/, const std::vector<std::string>& /*formats*/,
                                 bool /*allFormats*/) {
    return CEString(L"[]");
}
