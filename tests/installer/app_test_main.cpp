// The application's window tests share one application object and the registered component classes.
#include <QByteArray>
#include <QtCore/qglobal.h>

#include <gtest/gtest.h>

#include "application.h"
#include "gbutton_class.h"
#include "rararc_class.h"

int main(int argc, char** argv) {
    // ctest lists the tests by running this program before its environment applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vcl::TApplication application;
    gbutton::RegisterClasses();
    rararc::RegisterTRAR();
    return RUN_ALL_TESTS();
}
