// Shows the test window until it is closed, for looking at it on a real display.
#include "application.h"
#include "showcase.h"

int main() {
    vcl::TApplication app;
    TShowcase& window = app.Make<TShowcase>();
    window.Show();
    app.Run();
    return 0;
}
