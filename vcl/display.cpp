#include "display.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace vcl {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The state of one opening; Qt's message handler is a plain function. The lock: the preloading
// thread may have something to say meanwhile.
struct Opening {
    std::string line;  // the refusal without its reason
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
std::mutex openingLock;
Opening* opening = nullptr;

bool FromPlatform(const char* category) {
    return category && std::strncmp(category, "qt.qpa", 6) == 0;
}

void Pass(QtMessageHandler handler, QtMsgType type, const char* category, const QString& text) {
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    if (handler)
        handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

[[noreturn]] void Refuse(const std::string& line, const QString& why) {
    std::fprintf(stderr, "%s (%s)\n", line.c_str(), qPrintable(why.trimmed()));
    std::fflush(stderr);
    // Qt is half made and a second thread may be reading fonts: nothing is left to tidy.
    std::_Exit(1);
}

void HoldWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> lock(openingLock);
    if (!opening) {
        Pass(nullptr, type, context.category, text);
        return;
    }
    if (type == QtFatalMsg) {
        // The first thing the platform said names the cause ("could not connect to display :7").
        const QString why =
            opening->held.empty() ? text.section(QLatin1Char('\n'), 0, 0) : opening->held.front().text;
        Refuse(opening->line, why);
    }
    if (FromPlatform(context.category))
        opening->held.push_back({type, context.category, text});
    else
        Pass(opening->previous, type, context.category, text);
}

}  // namespace

std::string MissingDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    return "DISPLAY and WAYLAND_DISPLAY are not set";
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, const std::string& program,
                                          const std::string& shown) {
    Opening state;
    state.line = program + ": no display to show " + shown + " on";
    if (const std::string missing = MissingDisplay(); !missing.empty())
        Refuse(state.line, QString::fromStdString(missing));
    {
        const std::lock_guard<std::mutex> lock(openingLock);
        opening = &state;
        state.previous = qInstallMessageHandler(HoldWhileOpening);
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    {
        const std::lock_guard<std::mutex> lock(openingLock);
        qInstallMessageHandler(state.previous);
        opening = nullptr;
    }
    for (const HeldMessage& m : state.held) Pass(state.previous, m.type, m.category.constData(), m.text);
    return app;
}

}  // namespace vcl
