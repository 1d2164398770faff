/*
 * Value noise on an integer lattice. Lattice hashes a cell corner, a salt and the seed into a
 * number in [0, 1). Value blends the four corners of the cell around a point with a smoothed
 * weight. Fbm and Turbulence add octaves of Value at doubling frequency and halving weight.
 */
#include "noise.h"

#include <cmath>

namespace skingen {
namespace {

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

double Noise::Lattice(int x, int y, std::uint32_t salt) const {
    const std::uint32_t h = Mix(seed_ ^ Mix(static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                                            static_cast<std::uint32_t>(y) * 0xd8163841u ^ salt));
    // Dividing by 2^32 maps the 32-bit hash into [0, 1).
    return h / 4294967296.0;
}

double Noise::Value(double x, double y) const {
    const double fx = std::floor(x);
    // floor, unlike truncation, keeps negative coordinates in the right cell: x = -0.3 lies in
    // cell -1 at fraction 0.7.
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double top = Lerp(Lattice(ix, iy, 0), Lattice(ix + 1, iy, 0), tx);
    const double bottom = Lerp(Lattice(ix, iy + 1, 0), Lattice(ix + 1, iy + 1, 0), tx);
    return Lerp(top, bottom, ty);
}

double Noise::Fbm(double x, double y, int octaves) const {
    double sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattice corners of the octaves do not line up.
        sum += amplitude * Value(x + i * 17.31, y + i * 9.77);
        total += amplitude;
        amplitude *= 0.5;
        x *= 2;
        y *= 2;
    }
    // Dividing by the summed weights (1.9375 for five octaves) keeps the result in Value's range.
    return sum / total;
}

double Noise::Turbulence(double x, double y, int octaves) const {
    double sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Folding each octave around 0.5 and doubling it maps it to 0..1, with creases where Value
        // crosses 0.5.
        sum += amplitude * std::fabs(Value(x + i * 17.31, y + i * 9.77) - 0.5) * 2;
        total += amplitude;
        amplitude *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / total;
}

}  // namespace skingen
