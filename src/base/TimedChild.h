#pragma once

// Runs one piece of work in a forked child under a wall-clock limit and brings
// its text back through a pipe, one 32-bit code unit per character; or many
// pieces, one after another, in one child that answers each under a limit of
// its own.

#include <sys/types.h>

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

// A forked child that answers requests one after another, each under a wall-clock limit of its
// own: many short pieces of work pay for one start of a child, whose copy of the process costs
// in proportion to the process, instead of one start each. The child starts on the first request
// with the process as it is then, and lives until the server ends it or goes, a request overruns
// its limit or fails, or an answer asks for the child's end; the next request starts a new one.
class TimedChildServer {
public:
    // Runs only in the child, once per request. Setting last ends the child once its answer is
    // back; whatever it throws ends the child with exit code 1, and the request fails.
    using Serve = std::function<CEString(const CEString& request, bool& last)>;

    explicit TimedChildServer(Serve serve);
    TimedChildServer(const TimedChildServer&) = delete;
    TimedChildServer& operator=(const TimedChildServer&) = delete;
    // Ends the child, if one runs.
    ~TimedChildServer();

    // As RunTimedChild, for one request: ok with the answer, or no text on any failure; seconds
    // from the request to its answer or to the end of the limit. A limit of 0 or less asks nothing.
    TimedChildResult Ask(int limitSeconds, const CEString& request);
    // Kills and reaps the child, if one runs.
    void End();
    // The children started so far.
    int Started() const { return m_started; }

private:
    bool Start();

    Serve m_serve;
    pid_t m_pid = 0;
    int m_fd = -1;
    int m_started = 0;
};
