#pragma once

// What one element contributes to the "svg" drawing: a text per layer and the
// pixel box of what it drew. Fragments join layer by layer.

#include <array>

#include "base/CEString.h"

enum class SvgLayer : int { Marks = 0, Curves = 1, Points = 2, Labels = 3 };

struct SvgBounds {
    bool valid = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Include(double x, double y);
    SvgBounds& operator+=(const SvgBounds& other);
};

struct SvgFragment {
    SvgFragment() = default;
    SvgFragment(SvgLayer layer, const CEString& text) { layers[static_cast<int>(layer)] = text; }

    SvgFragment& operator+=(const SvgFragment& other);
    bool empty() const;

    std::array<CEString, 4> layers;
    SvgBounds bounds;
};
