// The default presenter: a real modal message box on the primary screen.
#include <QGuiApplication>
#include <QScreen>

#include "dialogs.h"
#include "message_dialog.h"

namespace vcl {

namespace {

class QtPresenter : public DialogPresenter {
public:
    int Present(const DialogRequest& request) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        MessageDialog box(request, screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
        box.exec();
        return box.Answer();
    }
};

}  // namespace

DialogPresenter& QtDialogPresenter() {
    static QtPresenter presenter;
    return presenter;
}

}  // namespace vcl
