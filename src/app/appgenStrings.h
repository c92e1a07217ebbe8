#pragma once

// The fixed texts of the page around the generated script. Each is added to
// a fragment as one line, so a newline follows each.

#include "base/CEString.h"

extern CEString const HTML_PRESCRIPT_1;
extern CEString const HTML_PRESCRIPT_2;
extern CEString const HTML_PRESCRIPT_3;
extern CEString const HTML_PRESCRIPT_4;
extern CEString const HTML_POSTSCRIPT_1;
extern CEString const HTML_POSTSCRIPT_2;
extern CEString const HTML_POSTSCRIPT_3;
extern CEString const HTML_POSTSCRIPT_4;
extern CEString const HTML_POSTSCRIPT_5;
extern CEString const HTML_POSTSCRIPT_6;
extern CEString const HTML_POSTSCRIPT_7;
extern CEString const HTML_POSTSCRIPT_8;
extern CEString const HTML_POSTSCRIPT_9;
extern CEString const HTML_POSTSCRIPT_10;
