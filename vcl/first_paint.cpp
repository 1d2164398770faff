#include "first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "dispatch.h"
#include "form.h"

namespace vcl {
namespace {

// Waits for the window's first expose. Its paint is done within that event, so the action comes
// in the next round of the loop. Owned by the window: a window destroyed first takes it along.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWindow& window, std::function<void()> action)
        : QObject(&window), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            RunSoon();
        }
        return false;
    }

    void RunSoon() {
        QTimer::singleShot(0, this, [this] {
            // Nothing of the watch is touched after the action, which may end the window.
            const std::function<void()> action = std::move(action_);
            deleteLater();
            Dispatch(action);
        });
    }

private:
    std::function<void()> action_;
};

}  // namespace

void AfterFirstPaint(TForm& form, std::function<void()> action) {
    QWidget* widget = form.Window();
    // The system window is made now if the form has not been shown yet, so that its expose is seen.
    widget->winId();
    QWindow* window = widget->windowHandle();
    auto* watch = new FirstPaintWatch(*window, std::move(action));
    if (window->isExposed())
        watch->RunSoon();
    else
        window->installEventFilter(watch);
}

}  // namespace vcl
