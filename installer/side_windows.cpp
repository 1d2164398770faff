#include "side_windows.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <exception>

#include "component.h"
#include "form.h"
#include "unit2.h"
#include "unit3.h"

namespace {

// Waits for the first expose of the main window; its paint is done within that event, so the
// windows are made in the next round of the message loop.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(vcl::TComponent& owner) : owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                MakeSideWindows(&owner_);
                deleteLater();
            });
        }
        return false;
    }

private:
    vcl::TComponent& owner_;
};

}  // namespace

void MakeViewerIfItsBoxIsDue(vcl::TComponent& owner) {
    try {
        ReadInfoFile();
    } catch (const std::exception&) {
        owner.Make<TForm2>();
    }
}

void MakeSideWindowsAfterFirstPaint(vcl::TForm& mainWindow, vcl::TComponent& owner) {
    QWindow* window = mainWindow.Window()->windowHandle();
    if (!window) {
        MakeSideWindows(&owner);
        return;
    }
    window->installEventFilter(new AfterFirstPaint(owner));
}

void MakeSideWindows(vcl::TComponent* owner) {
    if (!owner) return;
    if (!Form2) owner->Make<TForm2>();
    if (!Form3) owner->Make<TForm3>();
}
