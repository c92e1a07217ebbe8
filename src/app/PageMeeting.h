#pragma once

// A point the page places where a curve meets a circle, a line or another curve, found by the
// run as a number: the page puts it on the curve at a parameter of its own and moves the
// parameter to meet the other again after each move.

#include "algebra/SymScalar.h"
#include "base/CEString.h"

class GeometryEngine;

// The parameter along its curve of the named point so placed, as the engine holds the point
// now; false for any other point. With gap (the point's gap from the other, as the
// page draws it), the gap wrapped so that it is not a number where the parameter leaves the
// piece of the curve the run searches, as the run finds no meeting beyond it.
bool PageMeetingParameter(GeometryEngine* engine, CEString const& name, SymScalar& parameter, CEString* gap = nullptr);

// Whether the named point so placed meets the named line, circle or curve: the one whose gap
// from the point the page closes by the parameter.
bool PageMeetsCurve(GeometryEngine* engine, CEString const& name, CEString const& curve);
