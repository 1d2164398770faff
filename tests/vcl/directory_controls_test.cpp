/*
 * Exercises the directory list box and the drive combo box against a temporary tree. SetDriveRoots
 * maps three drive roots onto folders: C and D exist, and E's is never made. The list shows its
 * directory's path, then that directory's visible subdirectories. Opening an item changes the
 * process's current directory, and failures arrive as EInOutError with the toolkit's codes. A
 * linked drive box moves the list to the directory last used on each drive. Each test starts in
 * c/work. TearDown restores the process directory and the drive table, since both are shared by
 * the whole process.
 */
#include "current_dir.h"
#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "drives.h"
#include "exceptions.h"
#include "io_error_codes.h"
#include "process_dir.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;
using Texts = std::vector<std::string>;

// Two drives over a fixture tree, and a third whose root does not exist (a drive not ready).
class DirectoryControls : public ::testing::Test {
protected:
    // canonicalPath resolves links in the temporary path, so the expected strings equal what the
    // controls report.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        base = QDir(tmp.path()).canonicalPath().toStdString();
        // work holds a hidden .hidden, a file and names of mixed case, so tests can see that
        // hidden entries and files are left out and that sorting ignores case.
        for (const char* d : {"c/work/alpha/inner", "c/work/Beta", "c/work/.hidden", "c/work/Gamma", "c/work/zeta",
                              "c/other", "d/deep"})
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(base + "/" + d)));
        QFile file(QString::fromStdString(base + "/c/work/file.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Saved before the first ChDir so TearDown can return there.
        saved = ProcessCurrentDir();
        // In this order the roots become drives C, D and E, the tests show, and only E's folder is
        // missing.
        SetDriveRoots({base + "/c", base + "/d", base + "/e"});
        ChDir(C("work"));
    }
    void TearDown() override {
        ASSERT_EQ(chdir(saved.c_str()), 0);
        ResetDrives();
    }
    // C() is the drive root itself, and C("work") is a folder below it.
    std::string C(const std::string& rel = "") const { return base + "/c" + (rel.empty() ? "" : "/" + rel); }
    std::string D(const std::string& rel = "") const { return base + "/d" + (rel.empty() ? "" : "/" + rel); }
    static Texts Items(const TDirectoryListBox& list) {
        Texts texts;
        for (int i = 0; i < list.ItemCount(); ++i) texts.push_back(list.ItemText(i));
        return texts;
    }
    static int IndexOf(const TDirectoryListBox& list, const std::string& text) {
        for (int i = 0; i < list.ItemCount(); ++i)
            if (list.ItemText(i) == text) return i;
        return -1;
    }

    QTemporaryDir tmp;
    std::string base, saved;
};

TEST_F(DirectoryControls, ListsThePathThenVisibleSubdirectoriesSortedCaseBlind) {
    TDirectoryListBox list(nullptr);
    EXPECT_EQ(list.Directory(), C("work"));
    // Item 0 is the whole root path and "work" is the next level of the path. The children follow
    // sorted without regard to case, with .hidden and file.txt absent.
    EXPECT_EQ(Items(list), (Texts{C(), "work", "alpha", "Beta", "Gamma", "zeta"}));
    EXPECT_EQ(list.ItemPath(0), C());
    EXPECT_EQ(list.ItemPath(3), C("work/Beta"));
    EXPECT_EQ(list.ItemIndex(), 1) << "the list's directory is highlighted";
}

TEST_F(DirectoryControls, OpeningAnItemEntersItAndOpeningTheListsOwnDoesNothing) {
    TDirectoryListBox list(nullptr);
    // Only the highlight moves, and the list keeps its directory.
    list.SetItemIndex(3);
    EXPECT_EQ(list.Directory(), C("work")) << "the highlight is not the directory";
    list.OpenItem(IndexOf(list, "alpha"));
    EXPECT_EQ(list.Directory(), C("work/alpha"));
    EXPECT_EQ(ProcessCurrentDir(), C("work/alpha"));
    // After entering alpha the list is rebuilt from the new path: root, work, alpha, then alpha's
    // one child, inner.
    EXPECT_EQ(Items(list), (Texts{C(), "work", "alpha", "inner"}));
    EXPECT_EQ(list.ItemIndex(), 2);

    ChDir(C("other"));
    // Index 2 is now alpha, the list's own directory.
    list.OpenItem(2);
    EXPECT_EQ(ProcessCurrentDir(), C("other")) << "the list's own directory: nothing happens";
    // Item 0 is an ancestor, so opening it goes up to the root.
    list.OpenItem(0);
    EXPECT_EQ(list.Directory(), C());
    EXPECT_EQ(ProcessCurrentDir(), C());
}

TEST_F(DirectoryControls, AnItemThatCannotBeEnteredRaisesAndTheListStays) {
    TDirectoryListBox list(nullptr);
    const Texts before = Items(list);
    // Gamma is removed after the list was filled, which leaves a stale item. Moving the process to
    // c/other shows that the list first returns to its own directory before trying Gamma.
    ASSERT_TRUE(QDir(QString::fromStdString(C("work/Gamma"))).removeRecursively());
    ChDir(C("other"));
    try {
        list.OpenItem(IndexOf(list, "Gamma"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, kFileNotFound);
    }
    EXPECT_EQ(list.Directory(), C("work"));
    EXPECT_EQ(Items(list), before);
    EXPECT_EQ(ProcessCurrentDir(), C("work")) << "the list went back to its own directory first";
}

TEST_F(DirectoryControls, UpdateRereadsWithoutChangingAnyDirectory) {
    TDirectoryListBox list(nullptr);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(C("work/delta"))));
    ChDir(C("other"));
    EXPECT_EQ(IndexOf(list, "delta"), -1);
    list.SetItemIndex(4);
    // Update rereads the entries. The new delta sorts between Beta and Gamma, and the highlight
    // goes back to the list's directory at index 1.
    list.Update();
    EXPECT_EQ(Items(list), (Texts{C(), "work", "alpha", "Beta", "delta", "Gamma", "zeta"}));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Directory(), C("work"));
    EXPECT_EQ(ProcessCurrentDir(), C("other"));
}

TEST_F(DirectoryControls, ChangingDrivesMovesTheLinkedListToEachDrivesOwnDirectory) {
    TDirectoryListBox list(nullptr);
    TDriveComboBox drives(nullptr);
    // Linking makes each drive change also move this list.
    drives.SetDirList(&list);
    EXPECT_EQ(drives.ItemCount(), 3);
    EXPECT_EQ(drives.Drive(), 'C');

    // D has not been visited yet, so the list goes to D's root.
    drives.SetDrive('D');
    EXPECT_EQ(list.Directory(), D());
    list.OpenItem(IndexOf(list, "deep"));
    ChDir(C("other"));
    drives.SetDrive('D');
    EXPECT_EQ(ProcessCurrentDir(), C("other")) << "the same drive again does nothing";
    EXPECT_EQ(list.Directory(), D("deep"));

    // The ChDir above made c/other C's current directory while the list was on D. Choosing C
    // therefore lands there, and choosing D returns to deep.
    drives.SetDrive('C');
    EXPECT_EQ(list.Directory(), C("other")) << "the drive's remembered directory, not the one shown before";
    drives.SetDrive('D');
    EXPECT_EQ(list.Directory(), D("deep"));
}

TEST_F(DirectoryControls, ADriveThatIsNotReadyRaisesOnceAndTheListKeepsItsDirectory) {
    TDirectoryListBox list(nullptr);
    TDriveComboBox drives(nullptr);
    drives.SetDirList(&list);
    try {
        // E's root does not exist, so the change fails with kDriveNotReady, whose message has no
        // text beyond its number.
        drives.SetDrive('E');
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, kDriveNotReady);
        EXPECT_EQ(e.Message, "I/O error 21");
    }
    // E stays chosen after the failure. Choosing it again is skipped as no change until another
    // drive has been chosen in between.
    EXPECT_EQ(drives.Drive(), 'E');
    EXPECT_EQ(list.Directory(), C("work"));
    EXPECT_EQ(ProcessCurrentDir(), C("work"));
    EXPECT_NO_THROW(drives.SetDrive('E')) << "already chosen: nothing happens";
    drives.SetDrive('C');
    EXPECT_THROW(drives.SetDrive('E'), EInOutError) << "another drive first makes it try again";
}

}  // namespace
