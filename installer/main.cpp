// Program entry: the start directory from the command line, the application object, the main
// window (the hidden info viewer and About window follow its first paint), then the message loop
// until a quit request.
#include <cstdio>
#include <filesystem>

#include <QtCore/qglobal.h>

#include "application.h"
#include "command_line.h"
#include "gbutton_class.h"
#include "rararc_class.h"
#include "side_windows.h"
#include "unit1.h"
#include "unrar.h"

int main(int argc, char** argv) {
    const StartPlace start =
        EnterStartDirectory(std::filesystem::path(argv[0]).filename().string(), {argv + 1, argv + argc});
    if (!start.Proceed) {
        std::fprintf(start.ExitCode == 0 ? stdout : stderr, "%s\n", start.Message.c_str());
        return start.ExitCode;
    }
    NamedArchive = start.Archive;
    // A logout, a closed terminal or Ctrl-C during an install leave no partial file behind.
    RARRemovePartialFilesOnSignals();
    // The main window's pictures are decoded while the display is opened.
    Q_INIT_RESOURCE(installer);
    vcl::TApplication app(":/installer", "the installer");
    app.SetIcon(":/installer/icon.png");
    gbutton::RegisterClasses();
    rararc::RegisterClasses();
    app.Make<TForm1>();
    MakeViewerIfItsBoxIsDue(app);
    Form1->Show();
    MakeSideWindowsAfterFirstPaint(*Form1, app);
    app.Run();
    return 0;
}
