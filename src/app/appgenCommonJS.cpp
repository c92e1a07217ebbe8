#include <string>

#include "app/AppCreationVisitor.h"

namespace {

// kCommonJSPieces: the text of common.js, in pieces, written by the build.
#include "appgenCommonJSText.inc"

std::string JoinPieces() {
    std::string text;
    for (const char* piece : kCommonJSPieces) text += piece;
    return text;
}

} // namespace

const CEString AppCreationVisitor::CommonJS(JoinPieces());
