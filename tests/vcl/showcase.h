// The test window read from its embedded description.
#pragma once

#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "edit.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "memo.h"
#include "open_dialog.h"
#include "progress_bar.h"

#include <string>
#include <vector>

// A form whose controls, properties and event bindings come from the embedded description; its
// handlers only append to log so tests can see which ran.
class TShowcase : public vcl::TForm {
public:
    // Handlers and fields are registered by name before ReadDescription, the last step, so the
    // description's event names and component names can be bound while it is read.
    explicit TShowcase(vcl::TComponent* owner) : TForm(owner) {
        Handler("FormCreate", &TShowcase::FormCreate);
        Handler("FormMouseMove", &TShowcase::FormMouseMove);
        Handler("Image1MouseMove", &TShowcase::Image1MouseMove);
        Handler("label1Click", &TShowcase::label1Click);
        Field("Image1", Image1);
        Field("Header", Header);
        Field("label1", label1);
        Field("Memo1", Memo1);
        Field("ProgressBar", ProgressBar);
        Field("Edit1", Edit1);
        Field("OpenDialog1", OpenDialog1);
        Field("DirectoryListBox1", DirectoryListBox1);
        Field("DriveComboBox1", DriveComboBox1);
        ReadDescription(":/showcase/showcase.form");
    }

    // Null until the description is read and sets it.
    vcl::TImage* Image1 = nullptr;
    vcl::TLabel* Header = nullptr;
    vcl::TLabel* label1 = nullptr;
    vcl::TMemo* Memo1 = nullptr;
    vcl::TProgressBar* ProgressBar = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    vcl::TDirectoryListBox* DirectoryListBox1 = nullptr;
    vcl::TDriveComboBox* DriveComboBox1 = nullptr;
    std::vector<std::string> log;

    // Records whether the window was already visible when OnCreate ran; the test expects hidden.
    void FormCreate(vcl::TObject*) { log.push_back(Window()->isVisible() ? "create:shown" : "create:hidden"); }
    void FormMouseMove(vcl::TObject*, vcl::TShiftState, int, int) { log.push_back("form"); }
    void Image1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { log.push_back("image"); }
    void label1Click(vcl::TObject*) { log.push_back("label1"); }
};
