#pragma once

class SymGeomModel;

// Lets every run of a constraint graph clear its symbolic model first, so that
// no distance or angle recorded by an earlier run reaches an exact result.
// Hooks installed already (a test's own) are kept.
void InstallSymbolicModelHooks();

// The model's Clear, keeping the program's choice of polar or Cartesian free points.
void ClearSymbolicModel(SymGeomModel& model);
