#pragma once

// The writers of one named engine object each, shared by the drawings of the
// construction classes. Each returns an empty fragment when the engine holds
// no such object or it does not exist.

#include "base/CEString.h"
#include "model/SvgFragment.h"

class CFStyle;
class EngineSVGGenerator;
class GeometryEngineNameBasedInterface;

// The point with its name label when label is set.
SvgFragment GetPointSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                        const CFStyle& style, bool label);
// The infinite line across the view window.
SvgFragment GetLineSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                       const CFStyle& style);
// The segment (or vector: the arrow comes from the style) when both ends exist.
SvgFragment GetSegmentSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                          const CFStyle& style);
SvgFragment GetVectorSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                         const CFStyle& style);
SvgFragment GetCircleSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                         const CFStyle& style);
// Records the midpoint of the segment between two named points under both
// names; nothing unless both are points of the engine.
void AddSegmentNeighbors(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& first,
                         const CEString& second);
