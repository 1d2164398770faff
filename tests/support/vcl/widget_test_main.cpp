// The widget tests need one application object for the whole run, with the program's look.
#include <QApplication>

#include <gtest/gtest.h>

#include "classic_look.h"

int main(int argc, char** argv) {
    // ctest lists the tests by running this program before its environment applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::UseClassicLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
