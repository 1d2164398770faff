// Start-up work done on a second thread while the display is being opened: the system's font
// configuration read (any text needs it first), then the main window's pictures decoded; once the
// application has its fonts registered, Qt's list of the system's fonts is filled there too, while
// the main thread builds the window up to its first text.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace vcl {

// Starts the work, once per process. The pictures are the 24-bit BMP files of a folder (a
// resource folder, say); an empty name decodes none.
void StartPreloading(const QString& pictureFolder);
// Returns once the font configuration has been read (at once when preloading never started).
void WaitForFontConfiguration();
// Tells the second thread that the Qt application exists and its own font files are registered:
// it fills Qt's font list now instead of the first text that needs it.
void FillFontListBeside();
// Ends the second thread, skipping the font list when it has not begun; before the Qt application
// goes.
void FinishPreloading();
// The picture of that path when its folder was preloaded, waiting for its decoding if need be;
// nothing for a path that was not.
std::optional<QImage> PreloadedPicture(const QString& path);

}  // namespace vcl
