// Button strips: three frames side by side, highlighted, normal and pressed.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace skingen {

QImage ButtonStrip(const QString& word, QSize frame, std::uint32_t seed);

}  // namespace skingen
