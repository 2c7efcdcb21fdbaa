// Craters of every size at made-up places over the ground of map a (the hills), the same ones on
// every run: a warm re-carve is checked and timed on craters it has not seen, not on one repeated.
//
//   for (const Crater& c : craterSequence(100, 1)) { /* paint the disc, invalidate its box */ }
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace testsupport {

struct Crater {
    double x, y, radius;
};

// `count` craters from generator seed `seed`: centres across the map's width and between the
// hill tops and the rock below them (y 300 to 680), radii from 30 to 70.
inline std::vector<Crater> craterSequence(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(20, 1260), y(300, 680), radius(30, 70);
    std::vector<Crater> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double cx = x(rng), cy = y(rng);
        out.push_back({cx, cy, radius(rng)});
    }
    return out;
}

}  // namespace testsupport
