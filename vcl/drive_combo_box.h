// A box of the machine's drives; choosing another drive moves the linked directory list there.
#pragma once

#include "win_control.h"

class QComboBox;

namespace vcl {

class TDirectoryListBox;

class TDriveComboBox : public TWinControl {
public:
    // Lists the drive table; the drive chosen is that of the process current directory.
    explicit TDriveComboBox(TComponent* AOwner);

    char Drive() const { return drive_; }
    // Choosing a drive: nothing when it is the drive already chosen; otherwise the box shows it
    // and tells the list, whose failure to enter it (EInOutError) comes out of this call.
    void SetDrive(char letter);

    TDirectoryListBox* DirList() const { return dirList_; }
    void SetDirList(TDirectoryListBox* list) { dirList_ = list; }

    int ItemCount() const;
    std::string ItemText(int index) const;

private:
    void ShowDrive(char letter);

    QComboBox* combo_;
    char drive_ = 0;
    TDirectoryListBox* dirList_ = nullptr;
    bool showing_ = false;
};

}  // namespace vcl
