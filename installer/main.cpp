// Program entry: the application object, the three windows (the info viewer and the About window
// hidden), then the message loop until a quit request.
#include "application.h"
#include "gbutton_class.h"
#include "rararc_class.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

int main() {
    vcl::TApplication app;
    app.SetIcon(":/installer/icon.png");
    gbutton::RegisterClasses();
    rararc::RegisterTRAR();
    app.Make<TForm1>();
    app.Make<TForm2>();
    app.Make<TForm3>();
    Form1->Show();
    app.Run();
    return 0;
}
