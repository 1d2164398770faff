#include "warm_up.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>

namespace vcl {

WarmUp::WarmUp(void (*work)()) : thread_(work) {}

WarmUp::~WarmUp() {
    thread_.join();
}

void ReadFontConfiguration() {
    FcInit();
}

void OpenSessionBus() {
    QDBusConnection::sessionBus();
}

}  // namespace vcl
