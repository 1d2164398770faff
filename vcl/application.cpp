#include "application.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "builtin_pictures.h"
#include "classic_look.h"
#include "display.h"
#include "foreign_close.h"
#include "preload.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {
const QEvent::Type quitRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

QString RunningProgramPath() {
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

// Qt needs argc and argv to outlive its application object.
int qtArgc = 1;
char qtArgv0[] = "Setup";
char* qtArgv[] = {qtArgv0, nullptr};
}  // namespace

// Takes the quit request out of the queue: it marks the application as ending instead of being handled.
class TApplication::QuitReceiver : public QObject {
public:
    explicit QuitReceiver(TApplication& app) : app_(app) {}
    bool event(QEvent* e) override {
        if (e->type() != quitRequest) return QObject::event(e);
        app_.terminated_ = true;
        if (app_.runLoop_) app_.runLoop_->exit();
        return true;
    }

private:
    TApplication& app_;
};

TApplication::TApplication(const std::string& pictureFolder, const std::string& shown) {
    Title = TitleFromPath(RunningProgramPath().toStdString());
    if (!qApp) {
        // The font configuration and the pictures are read beside the display's opening; the fonts
        // are needed only after it.
        StartPreloading(QString::fromStdString(pictureFolder));
        ownedQt_ = OpenDisplay(qtArgc, qtArgv, Title, shown);
        WaitForFontConfiguration();
    }
    // Only the quit request ends the loop, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    UseClassicLook();
    FillFontListBeside();
    quitReceiver_ = std::make_unique<QuitReceiver>(*this);
    foreignClose_ = WatchForeignClose();
    QApplication::setApplicationName(QString::fromStdString(Title));
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
    // The windows owned as components go before the Qt application that they live in.
    DestroyComponents();
    quitReceiver_.reset();
    foreignClose_.reset();
    if (ownedQt_) FinishPreloading();
    ownedQt_.reset();
}

void TApplication::SetIcon(const std::string& picture) {
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(ReadBuiltinPicture(QString::fromStdString(picture)))));
}

void TApplication::Run() {
    if (terminated_) return;
    QEventLoop loop;
    runLoop_ = &loop;
    loop.exec();
    runLoop_ = nullptr;
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
    QCoreApplication::postEvent(quitReceiver_.get(), new QEvent(quitRequest));
}

std::string TitleFromPath(const std::string& programPath) {
    QString name = QFileInfo(QString::fromUtf8(programPath)).fileName();
    name = name.left(name.indexOf(QLatin1Char('.')));  // indexOf -1 keeps the whole name
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}

std::string ApplicationTitle() {
    return Application ? Application->Title : TitleFromPath(RunningProgramPath().toStdString());
}

}  // namespace vcl
