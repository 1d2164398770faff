// Program entry: the start directory from the command line, the application object, the three
// windows (the info viewer and the About window hidden), then the message loop until a quit request.
#include <cstdio>
#include <filesystem>

#include "application.h"
#include "command_line.h"
#include "gbutton_class.h"
#include "rararc_class.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

int main(int argc, char** argv) {
    const StartPlace start =
        EnterStartDirectory(std::filesystem::path(argv[0]).filename().string(), {argv + 1, argv + argc});
    if (start.ExitCode != 0) {
        std::fprintf(stderr, "%s\n", start.Message.c_str());
        return start.ExitCode;
    }
    vcl::TApplication app;
    app.SetIcon(":/installer/icon.png");
    gbutton::RegisterClasses();
    rararc::RegisterClasses();
    app.Make<TForm1>();
    app.Make<TForm2>();
    app.Make<TForm3>();
    Form1->Show();
    app.Run();
    return 0;
}
