/*
 * Lists the path from the drive's root down to directory_, each part an open row, then
 * directory_'s sorted subdirectories as closed rows. Each row keeps its full path, depth and open
 * flag as item data, which the delegate and ItemLook read. A double click or Enter reaches
 * OpenItem through Dispatch. OpenItem changes the process current directory, then FollowCurrentDir
 * copies it into directory_ and rebuilds the rows with Update.
 */
#include "directory_list_box.h"

#include "application.h"
#include "current_dir.h"
#include "directory_item.h"
#include "drives.h"
#include "file_search.h"
#include "names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

namespace vcl {
namespace {

// Enter opens the highlighted item, as a double click does.
class DirectoryList : public QListWidget {
public:
    explicit DirectoryList(TDirectoryListBox& box) : box_(box) {}

protected:
    // Enter is consumed here even when no row is current, so the base class never sees it; other
    // keys keep the list's own navigation.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const int row = currentRow();
            // Through Dispatch, an EInOutError from entering the row ends in the error box instead
            // of leaving the event handler.
            if (row >= 0) Dispatch([this, row] { box_.OpenItem(row); });
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    TDirectoryListBox& box_;
};

// A lone "/" is kept: "/home/" becomes "/home", while "/" stays "/".
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// FindFirst is asked for directories only, so hidden and system ones are left out, and "." and
// ".." are dropped by name. Names that are equal when folded keep a fixed order by raw bytes, so
// "Doc" comes before "doc".
std::vector<std::string> Subdirectories(const std::string& dir) {
    std::vector<std::string> names;
    TSearchRec rec;
    for (int r = FindFirst(JoinPath(dir, "*"), faDirectory, rec); r == 0; r = FindNext(rec))
        if ((rec.Attr & faDirectory) && rec.Name != "." && rec.Name != "..") names.push_back(rec.Name);
    FindClose(rec);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int folded = QString::compare(FoldedName(a), FoldedName(b));
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TWinControl(AOwner), list_(new DirectoryList(*this)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new DirectoryItemDelegate(list_));
    SetWidget(list_);
    ReceiveMouseAt(list_->viewport());
    SetColor(clWindow);
    // 145 by 97 is the default size; the Update at the end fills the rows from the process current
    // directory.
    SetBounds(0, 0, 145, 97);
    // The widget is the context object, so the connection ends when the widget is destroyed.
    QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        Dispatch([this, row] { OpenItem(row); });
    });
    directory_ = WithoutTrailingSlash(GetCurrentDir());
    Update();
}

char TDirectoryListBox::Drive() const { return DriveOf(directory_); }

int TDirectoryListBox::ItemCount() const { return list_->count(); }

std::string TDirectoryListBox::ItemPath(int index) const {
    const QListWidgetItem* item = list_->item(index);
    return item ? item->data(kDirectoryPathRole).toString().toStdString() : std::string();
}

std::string TDirectoryListBox::ItemText(int index) const {
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text().toStdString() : std::string();
}

TDirectoryItemLook TDirectoryListBox::ItemLook(int index) const {
    const QListWidgetItem* item = list_->item(index);
    if (!item) return {};
    // Scrolling must come first: visualItemRect gives the row's place for the current scroll, so a
    // row out of view would get a place outside the viewport.
    list_->scrollToItem(item);
    // Places in the view port, moved into the control's own coordinates.
    const QPoint origin = list_->viewport()->mapTo(list_, QPoint(0, 0));
    const DirectoryItemPlaces places =
        PlaceDirectoryItem(list_->visualItemRect(item).translated(origin), item->data(kDirectoryLevelRole).toInt(),
                           item->text(), list_->fontMetrics());
    // QRect's right and bottom are inclusive, so one is added to each: a QRect at 0,0 with width
    // 10 and height 5 becomes Rect(0, 0, 10, 5).
    auto rect = [](const QRect& r) { return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); };
    return {rect(places.Glyph), rect(places.Text), places.Shown.toStdString(),
            item->data(kDirectoryOpenRole).toBool()};
}

int TDirectoryListBox::ItemIndex() const { return list_->currentRow(); }

void TDirectoryListBox::SetItemIndex(int index) { list_->setCurrentRow(index); }

// A zero width in the size hint leaves widths to the view, and uniform item sizes make every row
// take this height.
void TDirectoryListBox::SetItemHeight(int value) {
    if (value == itemHeight_) return;
    itemHeight_ = value;
    // Only the rows' height changes: no need to list the directory again.
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSizeHint(QSize(0, value));
}

// The rows are rebuilt from scratch, so any highlight the user moved goes back to directory_'s
// row.
void TDirectoryListBox::Update() {
    list_->clear();
    const char drive = DriveOf(directory_);
    const std::string root = drive ? DriveRoot(drive) : std::string("/");
    int level = 0;
    int current = 0;
    // level is captured by reference, so each item gets the depth the code has reached when add is
    // called.
    auto add = [&](const std::string& path, const std::string& text, bool open) {
        auto* item = new QListWidgetItem(QString::fromStdString(text));
        item->setData(kDirectoryPathRole, QString::fromStdString(path));
        item->setData(kDirectoryLevelRole, level);
        item->setData(kDirectoryOpenRole, open);
        item->setSizeHint(QSize(0, itemHeight_));
        list_->addItem(item);
    };
    // The path from the drive's root down: one item per level, the list's directory last.
    add(root, root, true);
    std::string path = root;
    // start is where the first name after the root begins. For root "/" and directory_ "/home/ann"
    // it is 1, giving "home" at level 1 and "ann" at level 2. For a root such as "/media/usb" it
    // also skips the slash after the root. When directory_ is the root itself, the loop is
    // skipped.
    std::size_t start = directory_.size() > root.size() ? (root == "/" ? 1 : root.size() + 1) : directory_.size();
    while (start < directory_.size()) {
        std::size_t end = directory_.find('/', start);
        if (end == std::string::npos) end = directory_.size();
        const std::string name = directory_.substr(start, end - start);
        path = JoinPath(path, name);
        ++level;
        add(path, name, true);
        start = end + 1;
    }
    // The last open row is directory_ itself; its subdirectories follow one level deeper, as
    // closed rows.
    current = list_->count() - 1;
    ++level;
    for (const std::string& name : Subdirectories(directory_)) add(JoinPath(directory_, name), name, false);
    list_->setCurrentRow(current);
}

void TDirectoryListBox::FollowCurrentDir() {
    directory_ = WithoutTrailingSlash(GetCurrentDir());
    Update();
}

void TDirectoryListBox::OpenItem(int index) {
    const std::string path = ItemPath(index);
    // An empty path means the index has no item; the row of directory_ itself changes nothing.
    if (path.empty() || path == directory_) return;
    SetCurrentDir(directory_);
    // If ChDir throws, FollowCurrentDir is never reached, so directory_ and the rows stay as they
    // were.
    ChDir(path);
    FollowCurrentDir();
}

void TDirectoryListBox::ChangeDrive(char letter) {
    // If ChDir throws, the list is left unchanged; on success the list rereads from whatever the
    // process current directory became.
    ChDir(std::string(1, letter) + ":");
    FollowCurrentDir();
}

}  // namespace vcl
