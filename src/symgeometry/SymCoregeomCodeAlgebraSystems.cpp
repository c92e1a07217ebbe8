// The vector lists that the algebra-system generators write in their vector
// function footers.

#include "algebra/RValuePrint.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

CEString AlgebraSystemVectorText(SymVector& vector, Notation notation) {
    switch (notation) {
    case Notation::Mathematica: return vector.AsMathematicaString(false);
    case Notation::Mupad: return vector.AsMupadString(false);
    case Notation::Derive: return vector.AsDeriveString(false);
    case Notation::Maxima: return vector.AsMaximaString(false);
    case Notation::NSpire: return vector.AsNSpireString(false);
    default: return vector.AsMapleString(false);
    }
}
