#pragma once

// A point the page places where a curve meets a circle, a line or another curve, found by the
// run as a number: the page puts it on the curve at a parameter of its own and moves the
// parameter to meet the other again after each move.

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"

class GeometryEngine;

// The middle of the box of the points the program gives places to, as the page computes it (x, y
// expressions) and where it stands as the page is made: a run sketches its free points about
// that middle, so that a point's start moves with the given places at another value.
struct PageGivenCentre {
    CEString x, y;
    double x0 = 0, y0 = 0;
    // The given places themselves, each x and y in turn, as the page holds them.
    CEString places;
};

// Where a point's search starts from, as the page computes it: start, the place the run started
// from as the page is made, moved with the given places' middle; two expressions of the page.
CEString PageMeetingStart(s_point const& start, PageGivenCentre const& centre);

class SymGPoint;

// Where a point's search starts from in the move the page takes: of a drag, a sketched point's
// sketch, as a run with the dragged point put where the drag leaves it places the point at its
// sketch and searches from there, and a point without a sketch where the page had it (object its
// name on the page) before the drag's step, as a run with every point sketched where the page
// has it searches from there; of a slider's value start moved with centre (see
// PageMeetingStart). Elements of a list of the page, x then y.
CEString PageMeetingStartNow(SymGPoint const& point, CEString const& object, s_point const& start,
                             PageGivenCentre const& centre);

// The parameter along its curve of the named point so placed, as the engine holds the point
// now; false for any other point. With gap (the point's gap from the other, as the
// page draws it), the gap wrapped so that it is not a number where the parameter leaves the
// piece of the curve the run searches, as the run finds no meeting beyond it.
bool PageMeetingParameter(GeometryEngine* engine, CEString const& name, SymScalar& parameter, CEString* gap = nullptr);

// The page's search for every meeting of the named point so placed, by the parameter the page
// script names global, as the run finds every meeting and takes the one nearest where its first
// search started: an entry of the page's meeting searches, [place, get, set, gap, from, to, x,
// y, start, later, clear], start a function giving the start's place, later the places a run
// whose figure from the first start is refused starts from next, in turn (each x and y), clear
// the least distance a meeting the run takes keeps from every given place, then those places
// (each x and y), place the function that places the figure at the parameter, within its gap
// as the page holds it, object the point's name on the page. Empty where the page has no whole
// range of the parameter to search (a curve without ends) or the point no start. span, where not
// empty, is the range of a graph without ends that a circle spans, two expressions of the page;
// sided, where not empty, the gap of a point that meets one side of a line, in place of within;
// the start moved with centre.
CEString PageMeetingSearch(GeometryEngine* engine, CEString const& name, CEString const& object, CEString const& global,
                           CEString const& place, CEString const& within, CEString const& span = CEString(),
                           CEString const& sided = CEString(), PageGivenCentre const& centre = PageGivenCentre(),
                           CEString const& disc = CEString());

// The same entry for a point the solve places in closed form, on the root nearest its start, that
// the page places on the curve it lies on by a parameter of its own (global), held to meet the
// other line or circle by gap, searched over from to to: the start and the later starts the
// layout noted for the point.
CEString PageClosedMeetingSearch(SymGPoint const& point, CEString const& object, CEString const& global,
                                 CEString const& place, CEString const& gap, double from, double to,
                                 PageGivenCentre const& centre);

// Whether the named point so placed meets the named line, circle or curve: the one whose gap
// from the point the page closes by the parameter.
bool PageMeetsCurve(GeometryEngine* engine, CEString const& name, CEString const& curve);
