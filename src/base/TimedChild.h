#pragma once

// Runs one piece of work in a forked child under a wall-clock limit and brings
// its text back through a pipe, one 32-bit code unit per character.

#include <functional>

#include "base/CEString.h"

struct TimedChildResult {
    // True only for a child that wrote whole units, closed the pipe and exited with code 0 in time.
    bool ok = false;
    CEString text;
    // Monotonic seconds the parent spent waiting (0 when no child was started).
    double seconds = 0.0;
};

// work runs only in the child; whatever it throws ends the child with exit code 1.
// A limit of 0 or less starts no child. The child is always killed (if still
// running) and reaped before this returns or unwinds.
TimedChildResult RunTimedChild(int limitSeconds, const std::function<CEString()>& work);
