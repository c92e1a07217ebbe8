/*
 * Builds the DXF text of the model by joining the generator's introduction, the output of each
 * enabled element in list order and the end matter.
 */
#include <cmath>

#include "model/CFModel.h"
#include "output/EngineDXFGenerator.h"

CEString CFModel::CreateDXF(GeometryEngineNameBasedInterface& nbi) {
    double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
    GetBounds(nbi, min_x, min_y, max_x, max_y);
    // A header value that is not a number would make the whole file unreadable.
    if (!std::isfinite(min_x) || !std::isfinite(min_y) || !std::isfinite(max_x) || !std::isfinite(max_y))
        min_x = min_y = max_x = max_y = 0.0;

    EngineDXFGenerator generator;
    // Filled in before Introduction runs; a single bad bound has already set all four to zero.
    generator.minX = min_x;
    generator.maxX = max_x;
    generator.minY = min_y;
    generator.maxY = max_y;
    CEString document = generator.Introduction();
    for (CFConstruction* construction : m_constructions)
        if (!construction->IsDisabled()) document += construction->DXF(nbi, generator);
    document += generator.EndMatter();
    return document;
}
