// The memory of a measure that outgrows any budget: a lemniscate traced as the feet of a centre's
// perpendiculars on the bisectors of a hyperbola's focal radii, its implicit equation measured,
// over a range of the parameter and at one value of it, at the default budget. Each run is made
// in a process of its own, so that its peak resident memory, and that of the child in which its
// measure is simplified, is its own; printed beside its bound (500 MB), and the benchmark exits 1
// past it. The CPU seconds of the run and its children are printed too.
//
// Then the memory of long closed forms written in every notation: a figure in degrees at a
// thousand times the unit whose 27 measures come to some 300 MB of equations, run once with the
// "string" notation alone and once with every notation. Its output is written away as it would
// be to a file, not held. The run in every notation is bounded by twice the other: the notations
// are written one at a time, and what the run holds beyond the figure is its output.
//
//   taskset -c 2 build-rel/bench/bench_measure_memory

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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
// With keep false the output goes to /dev/null, and whether the budget cut a measure is not told.
Reading RunApart(std::string const& program, std::vector<std::string> const& args, bool keep = true) {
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
        std::ofstream away("/dev/null");
        const int status = RunLumbra(args, in, keep ? static_cast<std::ostream&>(out) : away, err);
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
    const char* const notations =
        "anglemode degrees\npoint V2\npoint A\nvalue s1 3000\npoint V6\npoint P4\ncongruent V6 A V2 P4\n"
        "direction V2P4 301/6\npoint X\ncongruent A V2 P4 X\ndirection P4X 0\ndilationtransform d2 P4 -1/2\n"
        "transformimage I d2 V2\naltitude Q4 A V6 X\nmidpoint W5 V6 Q4\ncircle k3 W5 V2\ncircle k4 X V2\n"
        "intersection T2 k3 k4 other=V2\nintersection P7 IT2 AQ4\npoint C\ndistance A C 5500\n"
        "distance C T2 4470\ncircle k5 W5\ndistance k4 k5 1750*sqrt(3)\npoint Q6\ndistance I Q6 3500\n"
        "distance Q6 V6 5000\ncoordinates V2 1238.88 3000\ncoordinates A -1250 3000\ncoordinates V6 s1 -1500\n"
        "measure distance(W5,Q4)\nmeasure distance(X,P4)\nmeasure distance(A,Q4)\nmeasure distance(I,X)\n"
        "measure angle(A,I,P4)\nmeasure angle(V6,P7,T2)\nmeasure angle(A,Q4,C)\nmeasure angle(P7,X,V6)\n"
        "measure area(V2,Q4,W5)\nmeasure perimeter(P4,C,A)\nmeasure direction(A,X)\nmeasure coordinates(C)\n"
        "measure distance(I,V2)/distance(P7,W5)\nmeasure radius(k3)\nmeasure area(k3)\nmeasure perimeter(k3)\n"
        "measure equation(k3)\nmeasure radius(k4)\nmeasure area(k4)\nmeasure perimeter(k4)\n"
        "measure equation(k4)\nmeasure centroid(Q6,T2,P7)\nmeasure Ix(Q6,T2,P7)\nmeasure Iy(Q6,T2,P7)\n"
        "measure Ixy(Q6,T2,P7)\nmeasure distance(Q6,k3)\nmeasure distance(A,k4)\n";
    const Reading one = RunApart(notations, {"seed=1", "equationformats=string"}, false);
    const Reading every = RunApart(notations, {"seed=1", "allformats"}, false);
    std::printf(
        "long closed forms: %s in one notation, %.0f MB, %.1f CPU seconds; %s in every one, %.0f MB, "
        "%.1f CPU seconds\n",
        one.ok ? "ran" : "FAILED", one.megabytes, one.seconds, every.ok ? "ran" : "FAILED", every.megabytes,
        every.seconds);
    bounds.AtMost("long closed forms in every notation, peak MB", one.ok && every.ok ? every.megabytes : 1e9,
                  2 * one.megabytes);
    return bounds.ExitStatus();
}
