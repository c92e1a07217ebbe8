// Copies of a figure held by constraints alone, side by side, each on its own: a square of free
// side given by congruent sides, a right angle in degrees, a perpendicular and a slope; a point at
// a distance and direction from a corner, a line through it parallel to a side, a circle of
// radius 2 about a corner and a tangent to that circle through the point. Each copy alone is
// built at every seed; among many, every copy must still be. For 1, 8 and 32 copies, plain and
// with "nooptimize", at seeds 1 to 3: the diagnostics the runs raise and the CPU seconds of
// each run. The bound: no diagnostic at 32 copies.
//
//   taskset -c 2 build-rel/bench/bench_constraint_copies

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

std::string Copy(int k) {
    std::string s(1, '_');
    s += std::to_string(k);
    std::ostringstream p;
    p << "polygon A" << s << " B" << s << " C" << s << " D" << s << "\n";
    p << "distance A" << s << " B" << s << " s" << s << "\n";
    p << "congruent A" << s << "B" << s << " B" << s << "C" << s << "\n";
    p << "perpendicular A" << s << "B" << s << " B" << s << "C" << s << "\n";
    p << "congruent A" << s << "B" << s << " C" << s << "D" << s << "\n";
    p << "angle B" << s << " C" << s << " D" << s << " 90\n";
    p << "slope A" << s << "B" << s << " 0\n";
    p << "point E" << s << "\n";
    p << "distance A" << s << " E" << s << " 3\n";
    p << "direction A" << s << "E" << s << " 30\n";
    p << "line n" << s << "\nincident n" << s << " E" << s << "\nparallel n" << s << " C" << s << "D" << s << "\n";
    p << "circle k" << s << " C" << s << "\nradius k" << s << " 2\n";
    p << "line t" << s << "\nincident E" << s << " t" << s << "\ntangent t" << s << " k" << s << "\n";
    return p.str();
}

std::string Program(int n) {
    std::string program = "anglemode degrees\n";
    for (int k = 1; k <= n; ++k) program += Copy(k);
    return program;
}

using benchsupport::CpuSeconds;

// The diagnostics of one run (a count of their "line" members), -1 when the run failed.
int Diagnostics(const std::string& program, const std::vector<std::string>& args, double& seconds) {
    std::istringstream in(program);
    std::ostringstream out, err;
    const double start = CpuSeconds();
    const int status = RunLumbra(args, in, out, err);
    seconds = CpuSeconds() - start;
    const std::string json = out.str();
    if (status != 0 || json.find("\"seed\"") == std::string::npos) return -1;
    int count = 0;
    for (std::size_t at = json.find("\"line\": "); at != std::string::npos; at = json.find("\"line\": ", at + 1))
        ++count;
    return count;
}

} // namespace

int main() {
    benchsupport::Bounds bounds;
    int at_32 = 0;
    for (int n : {1, 8, 32}) {
        const std::string program = Program(n);
        for (const char* fitting : {"", "nooptimize"}) {
            for (int seed = 1; seed <= 3; ++seed) {
                std::string seed_arg = "seed=";
                seed_arg += std::to_string(seed);
                std::vector<std::string> args = {seed_arg};
                if (*fitting) args.emplace_back(fitting);
                double seconds = 0;
                const int diagnostics = Diagnostics(program, args, seconds);
                std::printf("%2d copies %-10s seed=%d: %3d diagnostics, %7.2f s\n", n, *fitting ? fitting : "plain",
                            seed, diagnostics, seconds);
                if (n == 32) at_32 += diagnostics < 0 ? 1000 : diagnostics;
            }
        }
    }
    bounds.AtMost("diagnostics of the runs of 32 copies", at_32, 0);
    return bounds.ExitStatus();
}
