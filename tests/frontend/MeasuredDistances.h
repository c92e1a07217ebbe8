#pragma once

#include <string>

// Blocks of a point at (k, 0) and a point at distance 1 from it, with the measure of the distance.
inline std::string MeasuredDistances(int count) {
    std::string out;
    for (int k = 1; k <= count; ++k) {
        const std::string p = "P_" + std::to_string(k), q = "Q_" + std::to_string(k);
        out += "coordinates " + p + " " + std::to_string(k) + " 0\npoint " + q + "\ndistance " + p + " " + q +
               " 1\nmeasure distance(" + p + "," + q + ")\n";
    }
    return out;
}
