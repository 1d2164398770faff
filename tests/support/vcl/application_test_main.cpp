// Tests of whole windows share one application object of the platform layer; each fixture
// registers the component classes its windows name.
#include <QByteArray>
#include <QtCore/qglobal.h>

#include <gtest/gtest.h>

#include "application.h"

int main(int argc, char** argv) {
    // ctest lists the tests by running this program before its environment applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vcl::TApplication application;
    return RUN_ALL_TESTS();
}
