#include "exceptions.h"
#include "progress_bar.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.SetMax(INT32_MAX);
    bar.SetPosition(INT32_MAX - 1);
    EXPECT_EQ(bar.Position(), INT32_MAX - 1);
    bar.SetPosition(-7);
    EXPECT_EQ(bar.Position(), 0) << "kept within the range";
}

TEST(ProgressBar, SixteenBitBarRefusesValuesOutsideItsRange) {
    struct Case { std::function<void(TProgressBar&)> write; std::string error; };
    const std::string outside = "Value must be between 0 and 65535";
    const Case cases[] = {
        {[](TProgressBar& b) { b.SetMax(65536); }, outside},
        {[](TProgressBar& b) { b.SetMin(-1); }, outside},
        {[](TProgressBar& b) { b.SetPosition(70000); }, outside},
        {[](TProgressBar& b) { b.SetMax(65535); }, ""},
        {[](TProgressBar& b) { b.SetParams(50, 40); }, "TProgressBar property out of range"},
    };
    for (const Case& c : cases) {
        TProgressBar bar(nullptr);
        bar.SetLimited16Bit(true);
        EXPECT_EQ(ErrorOf([&] { c.write(bar); }), c.error);
    }
}

}  // namespace
