#include "side_windows.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <exception>

#include "application.h"
#include "form.h"
#include "unit2.h"
#include "unit3.h"

namespace {

// Waits for the first expose of the main window; its paint is done within that event, so the
// windows are made in the next round of the message loop.
class AfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                MakeSideWindows();
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void MakeViewerIfItsBoxIsDue(vcl::TApplication& app) {
    try {
        ReadInfoFile();
    } catch (const std::exception&) {
        app.Make<TForm2>();
    }
}

void MakeSideWindowsAfterFirstPaint(vcl::TForm& mainWindow) {
    QWindow* window = mainWindow.Window()->windowHandle();
    if (!window) {
        MakeSideWindows();
        return;
    }
    window->installEventFilter(new AfterFirstPaint);
}

void MakeSideWindows() {
    if (!vcl::Application) return;
    if (!Form2) vcl::Application->Make<TForm2>();
    if (!Form3) vcl::Application->Make<TForm3>();
}
