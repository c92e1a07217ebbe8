#pragma once

// The figure's length unit lives with the number type, so that the numeric solvers below the
// geometry read it too.
#include "base/figure_unit.h"
