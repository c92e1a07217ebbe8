#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Program-wide generator (MT19937). Seeded once at start-up; every random choice of a run
// derives from it, so the reported seed reproduces the run.
void seedRand(unsigned int seed);
// Next 32-bit output of the program-wide generator, low 15 bits: 0 to 32767.
int randEquivalent();
// The program-wide generator's state: a trial that is taken back restores it, so that
// the draws after it are those the run would have made without it.
using ProgramRandomState = std::mt19937;
ProgramRandomState SaveProgramRandomState();
void RestoreProgramRandomState(ProgramRandomState const& state);

// Small linear congruential generator owned by one user at a time.
class random_number_generator {
public:
    random_number_generator() = default;

    int rand();
    double random_double();
    int random(int a, int b);
    bool throw_dice(int percent);
    int random_forbidden_number(int a, int b, int forbidden);
    std::vector<int> random_distinct(int count, int first, int last);

    // Public so that a user can seed the instance directly.
    std::int64_t state = 30000;
};
