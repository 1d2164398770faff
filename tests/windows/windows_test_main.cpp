// The windows need the application object and the registered component classes for the whole run.
#include <QByteArray>
#include <QtCore/qglobal.h>

#include <gtest/gtest.h>

#include "application.h"
#include "gbutton_class.h"
#include "rararc_class.h"

int main(int argc, char** argv) {
    // ctest lists the tests by running this program before its environment applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication app;
    gbutton::RegisterClasses();
    rararc::RegisterTRAR();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
