/*
 * Generates marble pixel by pixel. A fractal cloud value picks a colour between the style's dark
 * and light ends. A sine wave across the vein direction, bent by turbulence, then blends towards
 * the vein colour, and a per-pixel grain adds speckle.
 */
#include "marble.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skingen {

QColor Blend(const QColor& a, const QColor& b, double t) {
    // Each channel is rounded and alpha is not carried over: mixing (10,10,13) with (40,38,45) at
    // 0.5 gives (25,24,29).
    auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QImage Marble(QSize size, const MarbleStyle& s) {
    QImage image(size, QImage::Format_RGB32);
    const Noise clouds(s.seed);
    const Noise warp(s.seed * 2654435761u + 1);
    const double angle = s.veinAngle * std::numbers::pi / 180;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double cloud = clouds.Fbm(x / s.cloudScale, y / s.cloudScale, 5);
            // Cloud values from 0.25 to 0.75 span the ground; anything outside that range clamps
            // to pure dark or pure light.
            const double ground = std::clamp((cloud - 0.25) / 0.5, 0.0, 1.0);
            QColor c = Blend(s.dark, s.light, ground);

            const double across = (x * ca + y * sa) / s.veinPeriod;
            const double bend = warp.Turbulence(x / s.cloudScale, y / s.cloudScale, 5);
            const double wave = std::sin((across + s.warp * bend) * 2 * std::numbers::pi);
            // The power thins the veins: with sharpness 9, a point where |wave| is 0.2 keeps only
            // about 0.13 of the vein.
            const double vein = std::pow(1 - std::fabs(wave), s.veinSharpness);
            c = Blend(c, s.vein, vein * s.veinStrength);

            const int speckle = static_cast<int>(std::lround((clouds.Grain(x, y) - 0.5) * 2 * s.grain));
            line[x] = qRgb(std::clamp(c.red() + speckle, 0, 255), std::clamp(c.green() + speckle, 0, 255),
                           std::clamp(c.blue() + speckle, 0, 255));
        }
    }
    return image;
}

}  // namespace skingen
