/*
 * Installs an X event filter. When the server reports that one of the application's top-level
 * windows was destroyed, the filter schedules a close of that widget, as if its close box had been
 * pressed. WatchForeignClose returns the filter, and the filter acts only while its owner keeps
 * it.
 */
#include "foreign_close.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>

namespace vcl {
namespace {

class ForeignCloseFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks events sent by another client; masking it treats those like the
        // server's own.
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
        const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // The destroyed X window is matched against each top-level widget's native id.
            if (top->internalWinId() != gone) continue;
            // Closed from the loop, as the close box's request would be, not inside X's event.
            QTimer::singleShot(0, top, [top] { top->close(); });
        }
        // Always false, so Qt goes on to handle the event itself.
        return false;
    }
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> WatchForeignClose() {
    // On any other platform the result is null.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto filter = std::make_unique<ForeignCloseFilter>();
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    return filter;
}

}  // namespace vcl
