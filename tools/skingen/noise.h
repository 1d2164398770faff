// Seeded value noise, so that the skin comes out the same on every run and every machine.
#pragma once

#include <cstdint>

namespace skingen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    // Smoothly interpolated lattice noise in [0, 1].
    double Value(double x, double y) const;
    // Sum of octaves of Value, normalised back to [0, 1].
    double Fbm(double x, double y, int octaves) const;
    // Sum of octaves of |Value - 0.5|: the folded noise that bends marble veins.
    double Turbulence(double x, double y, int octaves) const;
    // A hash of one pixel in [0, 1], for grain that should not be smooth.
    double Grain(int x, int y) const { return Lattice(x, y, 0x5bd1e995u); }

private:
    double Lattice(int x, int y, std::uint32_t salt) const;
    std::uint32_t seed_;
};

}  // namespace skingen
