#pragma once

#include <cstdint>
#include <vector>

// Program-wide generator (MT19937). Seeded once at start-up; every random choice of a run
// derives from it, so the reported seed reproduces the run.
void seedRand(unsigned int seed);
// Next 32-bit output of the program-wide generator, low 15 bits: 0 to 32767.
int randEquivalent();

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
