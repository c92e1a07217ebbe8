/*
 * Merges drawing fragments by joining their text layer by layer and growing the pixel box to cover
 * both.
 */
#include "model/SvgFragment.h"

#include <algorithm>

void SvgBounds::Include(double x, double y) {
    if (!valid) {
        minX = maxX = x;
        minY = maxY = y;
        valid = true;
        return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

SvgBounds& SvgBounds::operator+=(const SvgBounds& other) {
    // An unset box still holds zeros; including its corners would stretch this box to the origin.
    if (!other.valid) return *this;
    Include(other.minX, other.minY);
    Include(other.maxX, other.maxY);
    return *this;
}

SvgFragment& SvgFragment::operator+=(const SvgFragment& other) {
    for (int i = 0; i < 4; ++i) layers[i] += other.layers[i];
    bounds += other.bounds;
    return *this;
}

// Looks at text only, whatever the bounds hold.
bool SvgFragment::empty() const {
    for (const CEString& layer : layers) {
        if (!layer.empty()) return false;
    }
    return true;
}
