#include "preload.h"

#include <QDir>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "bmp_format.h"
#include "builtin_pictures.h"

namespace vcl {
namespace {

struct Preloading {
    std::mutex mutex;
    std::condition_variable_any progressed;
    bool started = false;
    bool fontsRead = false;
    bool picturesDecoded = false;
    bool fontsRegistered = false;
    QString folder;
    std::map<QString, QImage> pictures;
    std::jthread worker;
};

Preloading& State() {
    static Preloading state;
    return state;
}

// Only the files the platform layer decodes itself: Qt's readers and their plugins stay on the
// main thread.
std::map<QString, QImage> DecodeFolder(const QString& folder) {
    std::map<QString, QImage> pictures;
    if (folder.isEmpty()) return pictures;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
        const QString path = folder + QLatin1Char('/') + name;
        const std::optional<QByteArray> bytes = PictureFileBytes(path);
        if (bytes && IsBmp24(*bytes)) pictures.emplace(path, DecodeBmp(*bytes));
    }
    return pictures;
}

void Work(const std::stop_token& stop, Preloading& state) {
    FcInit();
    {
        const std::lock_guard lock(state.mutex);
        state.fontsRead = true;
    }
    state.progressed.notify_all();
    // The folder is set before the thread starts and never changes.
    std::map<QString, QImage> pictures = DecodeFolder(state.folder);
    {
        const std::lock_guard lock(state.mutex);
        state.pictures = std::move(pictures);
        state.picturesDecoded = true;
    }
    state.progressed.notify_all();
    // Qt's font list is filled once, at its first use, and filled again after every font file
    // registered; the application registers its own first.
    std::unique_lock lock(state.mutex);
    if (!state.progressed.wait(lock, stop, [&state] { return state.fontsRegistered; })) return;
    lock.unlock();
    QFontDatabase::families();
}

}  // namespace

void StartPreloading(const QString& pictureFolder) {
    Preloading& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.started) return;
    state.started = true;
    state.folder = pictureFolder;
    state.worker = std::jthread([&state](const std::stop_token& stop) { Work(stop, state); });
}

void WaitForFontConfiguration() {
    Preloading& state = State();
    std::unique_lock lock(state.mutex);
    state.progressed.wait(lock, [&state] { return !state.started || state.fontsRead; });
}

void FillFontListBeside() {
    Preloading& state = State();
    {
        const std::lock_guard lock(state.mutex);
        state.fontsRegistered = true;
    }
    state.progressed.notify_all();
}

void FinishPreloading() {
    Preloading& state = State();
    std::jthread worker;
    {
        const std::lock_guard lock(state.mutex);
        worker = std::move(state.worker);
    }
    // The moved thread is asked to stop and joined here.
}

std::optional<QImage> PreloadedPicture(const QString& path) {
    Preloading& state = State();
    std::unique_lock lock(state.mutex);
    if (!state.started || state.folder.isEmpty() || !path.startsWith(state.folder + QLatin1Char('/'))) return {};
    state.progressed.wait(lock, [&state] { return state.picturesDecoded; });
    const auto found = state.pictures.find(path);
    if (found == state.pictures.end()) return {};
    return found->second;
}

}  // namespace vcl
