// Procedural marble: a cloudy ground between two colours crossed by turbulent veins.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>

namespace skingen {

struct MarbleStyle {
    QColor dark;            // the ground's dark end
    QColor light;           // the ground's light end
    QColor vein;            // colour the veins blend towards
    double cloudScale;      // pixels per lattice cell of the ground's clouds
    double veinPeriod;      // pixels between veins along the vein direction
    double veinAngle;       // direction across the veins, in degrees
    double veinStrength;    // 0: no veins, 1: veins in full vein colour
    double veinSharpness;   // higher gives thinner veins
    double warp;            // how far turbulence bends the veins, in periods
    double grain;           // per-pixel speckle, in colour steps either way
    std::uint32_t seed;
};

QImage Marble(QSize size, const MarbleStyle& style);

// a + (b - a) * t per channel.
QColor Blend(const QColor& a, const QColor& b, double t);

}  // namespace skingen
