#include "exceptions.h"
#include "fake_frame_clock.h"
#include "progress_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace vcl;

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    return "";
}

TEST(ProgressBar, RefusesMaxBelowMinAndKeepsItsRange) {
    TProgressBar bar(nullptr);
    EXPECT_EQ(ErrorOf([&] { bar.SetMax(-5); }), "TProgressBar property out of range");
    EXPECT_EQ(ErrorOf([&] { bar.SetMin(101); }), "TProgressBar property out of range");
    EXPECT_EQ(ErrorOf([&] { bar.SetParams(50, 40); }), "TProgressBar property out of range");
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.SetMax(INT32_MAX);
    bar.SetPosition(INT32_MAX - 1);
    EXPECT_EQ(bar.Position(), INT32_MAX - 1);
    bar.SetPosition(-7);
    EXPECT_EQ(bar.Position(), 0) << "kept within the range";
}

// A run sets the position for every data block; the bar on the screen changes only by whole pixels
// and ends full, drawn as a bar set straight to its end.
TEST(ProgressBar, TheShownBarFollowsThePositionByWholePixels) {
    vcltest::FakeFrameClock clock;
    QWidget window;
    window.resize(200, 40);
    TProgressBar bar(nullptr);
    auto* shown = qobject_cast<QProgressBar*>(bar.Widget());
    ASSERT_NE(shown, nullptr);
    shown->setParent(&window);
    shown->setGeometry(0, 0, 150, 16);
    shown->show();
    window.show();
    int changes = 0;
    QObject::connect(shown, &QProgressBar::valueChanged, [&] { ++changes; });

    constexpr std::int32_t kBlocks = 4096, kBlock = 262144 / 256;
    bar.SetParams(0, kBlocks * kBlock);
    for (std::int32_t block = 1; block <= kBlocks; ++block) {
        clock.PassFrame();
        bar.SetPosition(block * kBlock);
        ASSERT_EQ(bar.Position(), block * kBlock);
        // Never a pixel behind.
        ASSERT_LT(std::int64_t{bar.Position() - shown->value()} * 150, std::int64_t{bar.Max()});
    }
    EXPECT_LE(changes, 150 + 1);
    EXPECT_EQ(shown->value(), bar.Max());
    QProgressBar reference(&window);
    reference.setTextVisible(false);
    reference.setGeometry(0, 20, 150, 16);
    reference.setRange(0, bar.Max());
    reference.setValue(bar.Max());
    EXPECT_EQ(shown->grab().toImage(), reference.grab().toImage());
}

// Small entries empty and fill the bar thousands of times a second: the bar on the screen takes
// the values once a frame, and the last ones always reach it.
TEST(ProgressBar, ValuesSetWithinAFrameReachTheShownBarWhenTheFrameIsDue) {
    vcltest::FakeFrameClock clock;
    TProgressBar bar(nullptr);
    auto* shown = qobject_cast<QProgressBar*>(bar.Widget());
    ASSERT_NE(shown, nullptr);
    bar.SetParams(0, 10);
    EXPECT_EQ(shown->maximum(), 10) << "the first values of a frame are shown at once";
    int changes = 0;
    QObject::connect(shown, &QProgressBar::valueChanged, [&] { ++changes; });

    for (std::int32_t entry = 1; entry <= 1000; ++entry) {
        bar.SetMin(0);
        bar.SetPosition(0);
        bar.SetMax(entry);
        bar.SetPosition(entry / 2);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0) << "nothing within the frame";
    EXPECT_EQ(shown->maximum(), 10);

    clock.PassFrame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->maximum() == 1000; }));
    EXPECT_EQ(shown->value(), 500);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.Position(), 500);
}

}  // namespace
