// Shows the test window until it is closed, for looking at it on a real display.
#include <cstdio>
#include <cstring>

#include "application.h"
#include "showcase.h"

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(
            "usage: vcl_showcase\n"
            "Shows the platform layer's test window, read from its embedded description, until it is "
            "closed.\n",
            stdout);
        return 0;
    }
    vcl::TApplication app;
    TShowcase& window = app.Make<TShowcase>();
    window.Show();
    app.Run();
    return 0;
}
