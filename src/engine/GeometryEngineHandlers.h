#pragma once

// The optional observers of the geometry engine. Each base operation does
// nothing, so a subclass overrides only what it listens to. The engine owns
// the variable-change, regenerate-variables and object-creation handlers it
// holds; a notification handler belongs to whoever passes it in.

#include "geometry/goblist.h"

class VariableEngine;

// What a variable-change notification reports.
enum variable_change_type : int {
    // Variable values were solved again.
    vct_values = 1,
    // The variable engine was rebuilt from the objects.
    vct_regenerated = 2
};

class SCVariableChangeHandler {
public:
    virtual ~SCVariableChangeHandler() = default;
    virtual void Notify(variable_change_type) {}
};

// Told of each object the engine creates on its own, with the object it
// belongs to (an n-gon and its vertices and sides).
class SCObjectCreationHandler {
public:
    virtual ~SCObjectCreationHandler() = default;
    virtual void Notify(SCGObject, SCGObject) {}
};

// Takes part in every rebuild and refresh of the variable engine: its
// variables are added before the objects' own, its refreshes run after them.
class SCRegenerateVariablesHandler {
public:
    virtual void AddToVariableEngine(VariableEngine&) {}
    virtual void RefreshVariableEngine(VariableEngine&) {}
    virtual void RefreshFromVariableEngine(VariableEngine&) {}
    virtual void OnChanged() {}
    virtual ~SCRegenerateVariablesHandler() = default;
};

// Told of objects one at a time: those a deletion removes, or every object
// of a walk over the graph.
class SCGObjectNotificationHandler {
public:
    virtual ~SCGObjectNotificationHandler() = default;
    virtual void Notify(SCGObject) {}
};
