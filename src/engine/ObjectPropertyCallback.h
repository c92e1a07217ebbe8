#pragma once

// How the caller colours and hides objects by name for the drawing and app
// outputs. The base answers no colour and visible.

#include "base/CEString.h"

class ObjectPropertyCallback {
public:
    virtual ~ObjectPropertyCallback() = default;
    // False, leaving the three components unchanged, when there is no colour.
    virtual bool GetColor(CEString const& /*name*/, int& /*red*/, int& /*green*/, int& /*blue*/) { return false; }
    virtual bool GetVisible(CEString const& /*name*/) { return true; }
};
