#pragma once

#include "base/CEString.h"

// Builds the applet model of a run and joins the "app" page. The script library
// that every page carries is a class-wide text made at program start.
class AppCreationVisitor {
public:
    // The common page library: mathematics, view, drawing and page runtime.
    static const CEString CommonJS;
};
