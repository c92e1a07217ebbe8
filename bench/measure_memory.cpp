// The memory of a measure that outgrows any budget: a lemniscate traced as the feet of a centre's
// perpendiculars on the bisectors of a hyperbola's focal radii, its implicit equation measured,
// over a range of the parameter and at one value of it, at the default budget. Each run is made
// in a process of its own, so that its peak resident memory, and that of the child in which its
// measure is simplified, is its own; printed beside its bound (500 MB), and the benchmark exits 1
// past it. The CPU seconds of the run and its children are printed too.
//
//   taskset -c 2 build-rel/bench/bench_measure_memory

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

struct Reading {
    bool ok = false;
    bool cut = false; // the run said the budget ended a measure
    double megabytes = 0, seconds = 0;
};

double Seconds(timeval const& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// Runs the program in a child process and reads back the peak resident memory of the run and of
// the children it made, and their processor time.
Reading RunApart(std::string const& program, std::vector<std::string> const& args) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    // What is printed so far is not printed again by the processes the run starts.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(pipe_ends[0]);
        std::istringstream in(program);
        std::ostringstream out, err;
        const int status = RunLumbra(args, in, out, err);
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const double peak = static_cast<double>(std::max(self.ru_maxrss, children.ru_maxrss)) / 1024.0;
        const double cpu =
            Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) + Seconds(children.ru_stime);
        const bool cut = out.str().find("\"budget_error\"") != std::string::npos;
        char line[128];
        const int n =
            std::snprintf(line, sizeof line, "%d %d %.3f %.3f\n", status == 0 ? 1 : 0, cut ? 1 : 0, peak, cpu);
        if (n > 0 && write(pipe_ends[1], line, static_cast<std::size_t>(n)) != n) _exit(2);
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Reading reading;
    int ok = 0, cut = 0;
    if (std::sscanf(text.c_str(), "%d %d %lf %lf", &ok, &cut, &reading.megabytes, &reading.seconds) == 4) {
        reading.ok = ok == 1;
        reading.cut = cut == 1;
    }
    return reading;
}

} // namespace

int main() {
    const std::string curve = "hyperbola h F1 F2 V\nparametric P h t\nanglebisector b F1 P F2\nproject N O b\n";
    const struct {
        const char* name;
        std::string program;
    } cases[] = {
        {"the locus over a range of t", curve + "locus L N t 0.1 1.3\nmeasure equation(L)\n"},
        {"the locus at one value of t", curve + "value t 0.5\nlocus L N t\nmeasure equation(L)\n"},
    };
    benchsupport::Bounds bounds;
    for (const auto& c : cases) {
        const Reading r = RunApart(c.program, {"seed=1", "equationformats=string"});
        std::printf("%s: %s, %.1f CPU seconds%s\n", c.name, r.ok ? "ran" : "FAILED", r.seconds,
                    r.cut ? ", the budget ended its measure" : "");
        const std::string what = std::string(c.name) + ", peak MB";
        bounds.AtMost(what.c_str(), r.ok ? r.megabytes : 1e9, 500);
    }
    return bounds.ExitStatus();
}
