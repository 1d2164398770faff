/*
 * Defines the program-wide directory values and the main window's constructor. The constructor
 * registers every event handler and component field under the name the window description uses. It
 * then reads that description, so events and components named there can be tied to these members.
 * Form1 names the window most recently constructed.
 */
#include <QtCore/qglobal.h>

#include "unit1.h"

#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "edit.h"
#include "gbutton.h"
#include "image.h"
#include "label.h"
#include "open_dialog.h"
#include "progress_bar.h"

// FormCreate fills StartDir with the start directory; AimAtReleaseArchive returns there before
// INSTALL searches for the archive.
std::string StartDir;
// FormCreate gives DestDir a default; OK replaces it with the directory current at that moment.
std::string DestDir;
// main sets NamedArchive from the command line before the main window is made.
std::string NamedArchive;
// Null until a TForm1 is constructed.
TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* AOwner, const std::string& description) : TForm(AOwner) {
    // The description and its pictures live in this library's resources, which a static
    // library only brings along when named.
    Q_INIT_RESOURCE(installer);
    // Set first, so Form1 already names this window for the rest of the constructor, the
    // description's reading included.
    Form1 = this;
    // These strings must equal the event names in the window description; renaming one side
    // without the other leaves that event unbound.
    Handler("FormCreate", &TForm1::FormCreate);
    Handler("ccGraphicButton1Click", &TForm1::ccGraphicButton1Click);
    Handler("ccGraphicButton2Click", &TForm1::ccGraphicButton2Click);
    Handler("ccGraphicButton3Click", &TForm1::ccGraphicButton3Click);
    Handler("ccGraphicButton4Click", &TForm1::ccGraphicButton4Click);
    Handler("ccGraphicButton5Click", &TForm1::ccGraphicButton5Click);
    Handler("ccGraphicButton6Click", &TForm1::ccGraphicButton6Click);
    Handler("ccGraphicButton1MouseMove", &TForm1::ccGraphicButton1MouseMove);
    Handler("ccGraphicButton2MouseMove", &TForm1::ccGraphicButton2MouseMove);
    Handler("ccGraphicButton3MouseMove", &TForm1::ccGraphicButton3MouseMove);
    Handler("ccGraphicButton4MouseMove", &TForm1::ccGraphicButton4MouseMove);
    Handler("ccGraphicButton5MouseMove", &TForm1::ccGraphicButton5MouseMove);
    Handler("ccGraphicButton6MouseMove", &TForm1::ccGraphicButton6MouseMove);
    Handler("Image1MouseMove", &TForm1::Image1MouseMove);
    Handler("RARExtracting", &TForm1::RARExtracting);
    Handler("RARProcessData", &TForm1::RARProcessData);
    Handler("RARExtract", &TForm1::RARExtract);
    Handler("VolumeChange", &TForm1::VolumeChange);
    Handler("RARComment", &TForm1::RARComment);
    Handler("RARError", &TForm1::RARError);
    Handler("RARReqPassword", &TForm1::RARReqPassword);
    Handler("RARWrongPassword", &TForm1::RARWrongPassword);
    Handler("RARTested", &TForm1::RARTested);
    Handler("RARListFile", &TForm1::RARListFile);
    Handler("FormMouseMove", &TForm1::FormMouseMove);
    Handler("label1MouseMove", &TForm1::label1MouseMove);
    Handler("label1MouseDown", &TForm1::label1MouseDown);
    Handler("label1MouseUp", &TForm1::label1MouseUp);
    Handler("Button1Click", &TForm1::Button1Click);
    Handler("Button2Click", &TForm1::Button2Click);
    Handler("Button3Click", &TForm1::Button3Click);
    Handler("StopBClick", &TForm1::StopBClick);
    Handler("PicInstall1Click", &TForm1::PicInstall1Click);
    Handler("PicDir1Click", &TForm1::PicDir1Click);
    Handler("PicExit1Click", &TForm1::PicExit1Click);

    // The names must equal the component names in the description, and each member is handed over
    // by reference. This is what lets reading the description fill these pointers, which start
    // null.
    Field("RAR", RAR);
    Field("ProgressBar", ProgressBar);
    Field("label1", label1);
    Field("OpenDialog1", OpenDialog1);
    Field("Image1", Image1);
    Field("DirectoryListBox1", DirectoryListBox1);
    Field("DriveComboBox1", DriveComboBox1);
    Field("Header", Header);
    Field("but6", but6);
    Field("Edit1", Edit1);
    Field("ccGraphicButton1", ccGraphicButton1);
    Field("ccGraphicButton2", ccGraphicButton2);
    Field("ccGraphicButton3", ccGraphicButton3);
    Field("ccGraphicButton4", ccGraphicButton4);
    Field("ccGraphicButton5", ccGraphicButton5);
    Field("ccGraphicButton6", ccGraphicButton6);

    // Read last, once every name it may refer to has been registered above.
    ReadDescription(description);
}
