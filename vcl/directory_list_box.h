// A list of directories: the path from the drive's root down to the list's own directory, then
// that directory's subdirectories (sorted case-blind; no ".", "..", hidden or system ones).
// The list keeps its own directory apart from the process current directory, and the highlight
// apart from both.
#pragma once

#include "rect.h"
#include "win_control.h"

#include <string>
#include <vector>

class QListWidget;

namespace vcl {

// Where an item is drawn, in the list's own coordinates, and the text drawn for its name.
struct TDirectoryItemLook {
    TRect Glyph;
    TRect Text;
    std::string Shown;
    bool Open = false;
};

class TDirectoryListBox : public TWinControl {
public:
    // Takes the process current directory.
    explicit TDirectoryListBox(TComponent* AOwner);

    // The list's own directory, a full native path.
    const std::string& Directory() const { return directory_; }
    char Drive() const;

    int ItemCount() const;
    // The item's full path, and the text shown for it.
    std::string ItemPath(int index) const;
    std::string ItemText(int index) const;
    // Scrolls the item into view.
    TDirectoryItemLook ItemLook(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Opening an item, as a double click or Enter does: nothing for the list's own directory;
    // otherwise back to the list's directory (a failure ignored), then into the item (a failure
    // raises EInOutError and the list stays as it was), then the list follows the process
    // current directory.
    void OpenItem(int index);
    // Changes the process current directory to the drive's own (raising EInOutError when it
    // cannot be entered) and follows it.
    void ChangeDrive(char letter);
    // Reads the subdirectories anew and highlights the list's directory; changes no directory.
    void Update();

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);

private:
    void FollowCurrentDir();

    QListWidget* list_;
    std::string directory_;
    int itemHeight_ = 16;
};

}  // namespace vcl
