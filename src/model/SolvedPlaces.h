#pragma once

#include <vector>

#include "base/CEString.h"
#include "geometry/vertex.h"

class GeometryEngineNameBasedInterface;

// The solved place of every named object of the figure. A placement rebuilds the figure and
// solves it from the sketch, which may land on another of its solutions than the one solved
// before; these places put each object back where that solve left it.
struct SolvedPlaces {
    std::vector<CEString> names;
    std::vector<basic_geomobj> values, previous;
};

SolvedPlaces SolvedPlacesOf(GeometryEngineNameBasedInterface& nbi);
// Puts the figure's objects where the places hold them, each found by its name and of the same
// kind; false where the figure has not every one of them.
bool TakeSolvedPlaces(GeometryEngineNameBasedInterface& nbi, SolvedPlaces const& places);
