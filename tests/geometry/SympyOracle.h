#pragma once

// Random rational cases sent to a sympy oracle script of this folder (one
// case a line: kind, id, rational parameters) and its answers read back by id.

#include <unistd.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../frontend/ProcessRunner.h"

namespace oracletest {

inline char const* const kPython = "/usr/bin/python3";

struct Rat {
    long num;
    long den;
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
    std::string text() const { return std::to_string(num) + "/" + std::to_string(den); }
};

class CaseMaker {
public:
    explicit CaseMaker(unsigned seed) : m_random(seed) {}

    Rat Any(int range = 12) {
        long den = std::uniform_int_distribution<long>(1, 6)(m_random);
        long num = std::uniform_int_distribution<long>(-range * den, range * den)(m_random);
        return {num, den};
    }
    Rat Positive(int range = 8) {
        long den = std::uniform_int_distribution<long>(1, 4)(m_random);
        long num = std::uniform_int_distribution<long>(1, range * den)(m_random);
        return {num, den};
    }
    // A rational unit normal (1 - t^2, 2t) / (1 + t^2).
    void UnitNormal(Rat& a, Rat& b) {
        long p = std::uniform_int_distribution<long>(-9, 9)(m_random);
        long q = std::uniform_int_distribution<long>(1, 5)(m_random);
        if (std::uniform_int_distribution<int>(0, 5)(m_random) == 0) {
            a = {-1, 1}; // t at infinity
            b = {0, 1};
            return;
        }
        a = {q * q - p * p, q * q + p * p};
        b = {2 * p * q, q * q + p * p};
    }
    int Side() { return std::uniform_int_distribution<int>(0, 1)(m_random) ? 1 : -1; }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

// One line for the oracle: a kind and its parameters as they are written.
struct OracleCase {
    std::string kind;
    std::vector<Rat> args;
    std::string text; // written before args when not empty
};

using OracleAnswers = std::map<size_t, std::vector<std::string>>;

// Runs tests/geometry/<script> over the cases (ids are their indices). False,
// with the reason in skip, when python3 or sympy is missing; a failing script
// is a test failure.
inline bool RunOracle(std::string const& script, std::vector<OracleCase> const& cases, OracleAnswers& answers,
                      std::string& skip) {
    if (access(kPython, X_OK) != 0) {
        skip = "python3 not installed";
        return false;
    }
    std::ostringstream input;
    for (size_t k = 0; k < cases.size(); ++k) {
        input << cases[k].kind << " " << k;
        if (!cases[k].text.empty()) input << " " << cases[k].text;
        for (Rat const& r : cases[k].args) input << " " << r.text();
        input << "\n";
    }
    // A loaded machine can stretch sympy past the default minute.
    ProcessResult result =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/geometry/" + script}, input.str(), false, 600);
    if (result.exitStatus == 3) {
        skip = "sympy not installed";
        return false;
    }
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        size_t id = 0;
        fields >> id;
        std::string field;
        while (fields >> field) answers[id].push_back(field);
    }
    return true;
}

} // namespace oracletest
