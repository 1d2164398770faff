// Whether the environment names a display for the windows. (A display that is named but cannot be
// opened is found by opening it: the end-to-end test runs the program so.)
#include "display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets one environment variable for a scope.
class Setting {
public:
    Setting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Setting() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Display, NamedByDisplayOrWaylandOrAPlatformChoice) {
    const struct {
        const char* display;
        const char* wayland;
        const char* platform;
        bool missing;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},      {"", "", "", true},
        {":0", nullptr, nullptr, false},        {nullptr, "wayland-0", nullptr, false},
        {nullptr, nullptr, "offscreen", false},
    };
    for (const auto& c : cases) {
        Setting display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            platform("QT_QPA_PLATFORM", c.platform);
        const std::string why = vcl::MissingDisplay();
        EXPECT_EQ(!why.empty(), c.missing)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
        if (c.missing) {
            EXPECT_EQ(why, "DISPLAY and WAYLAND_DISPLAY are not set");
        }
    }
}

}  // namespace
