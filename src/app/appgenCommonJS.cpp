#include <string>

#include "app/AppCreationVisitor.h"

namespace {

// kCommonJSPieces and kMechanicsCommonJSPieces: the texts of common.js and
// mechanicscommon.js, in pieces, written by the build.
#include "appgenCommonJSText.inc"
#include "appgenMechanicsCommonJSText.inc"

template <std::size_t N>
std::string JoinPieces(const char* const (&pieces)[N]) {
    std::string text;
    for (const char* piece : pieces) text += piece;
    return text;
}

} // namespace

const CEString AppCreationVisitor::CommonJS(JoinPieces(kCommonJSPieces));
const CEString AppCreationVisitor::MechanicsCommonJS(JoinPieces(kMechanicsCommonJSPieces));
