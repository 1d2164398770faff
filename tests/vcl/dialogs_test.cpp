/*
 * Checks the message and password boxes through a RecordingPresenter, which records each box
 * request (caption, icon, text, buttons, default and cancel button, password entry) and answers it
 * from the queued Answers and Passwords. MessageDlg picks caption and icon from the dialog type
 * and returns the answer taken. PasswordQuery writes the typed text back only on OK. MessageBeep
 * is checked through a BeepRecorder that collects the values passed to it.
 */
#include "dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_presenter.h"

namespace {

TEST(MessageDlg, CaptionIconAndButtonsFollowTheType) {
    vcltest::RecordingPresenter boxes;
    const struct {
        vcl::TMsgDlgType type;
        const char* caption;
        vcl::TDialogIcon icon;
    } cases[] = {{vcl::mtInformation, "Information", vcl::TDialogIcon::Information},
                 {vcl::mtWarning, "Warning", vcl::TDialogIcon::Warning},
                 {vcl::mtError, "Error", vcl::TDialogIcon::Stop}};
    for (const auto& c : cases) {
        // Cleared each round, so index 0 is this case's box and the size check proves one box per
        // call.
        boxes.Requests.clear();
        EXPECT_EQ(vcl::MessageDlg("Cannot create directory", c.type, vcl::mbOK), vcl::mrOk);
        ASSERT_EQ(boxes.Requests.size(), 1u);
        const auto& r = boxes.Requests[0];
        EXPECT_EQ(r.Caption, c.caption);
        EXPECT_EQ(r.Icon, c.icon);
        EXPECT_EQ(r.Text, "Cannot create directory");
        EXPECT_EQ(r.Buttons, unsigned{vcl::mbOK});
        // With OK as the only button, Enter and Escape both land on it.
        EXPECT_EQ(r.DefaultButton, vcl::mbOK);
        EXPECT_EQ(r.CancelButton, vcl::mbOK);
    }
}

TEST(MessageDlg, OkCancelAnswersTheButtonTaken) {
    vcltest::RecordingPresenter boxes;
    // Answers are taken in call order: the first box gets mrCancel and the second mrOk. The two
    // results therefore follow the answer, not the buttons offered.
    boxes.Answers = {vcl::mrCancel, vcl::mrOk};
    EXPECT_EQ(
        vcl::MessageDlg("Insert disk with x.r00", vcl::mtWarning, vcl::mbOK | vcl::mbCancel),
        vcl::mrCancel);
    EXPECT_EQ(vcl::MessageDlg("again", vcl::mtWarning, vcl::mbOK | vcl::mbCancel), vcl::mrOk);
    ASSERT_EQ(boxes.Requests.size(), 2u);
    EXPECT_EQ(boxes.Requests[0].Buttons, unsigned{vcl::mbOK | vcl::mbCancel});
    EXPECT_EQ(boxes.Requests[0].DefaultButton, vcl::mbOK);
    // With OK and Cancel offered, OK stays the default and Cancel becomes the escape button.
    EXPECT_EQ(boxes.Requests[0].CancelButton, vcl::mbCancel);
}

TEST(PasswordQuery, OkGivesWhatWasTypedCancelKeepsTheValue) {
    vcltest::RecordingPresenter boxes;
    boxes.Answers = {vcl::mrOk, vcl::mrCancel};
    // "unused" belongs to the cancelled second box, so value must still read "s3cret" after it.
    boxes.Passwords = {"s3cret", "unused"};
    std::string value = "before";
    EXPECT_TRUE(vcl::PasswordQuery("Password", "Enter password for a.txt", value));
    EXPECT_EQ(value, "s3cret");
    EXPECT_FALSE(vcl::PasswordQuery("Password", "Enter password for b.txt", value));
    EXPECT_EQ(value, "s3cret");
    ASSERT_EQ(boxes.Requests.size(), 2u);
    const auto& r = boxes.Requests[0];
    EXPECT_EQ(r.Caption, "Password");
    EXPECT_EQ(r.Text, "Enter password for a.txt");
    EXPECT_EQ(r.Icon, vcl::TDialogIcon::None);
    // A password box carries an entry field for the typed text.
    EXPECT_NE(r.PasswordEntry, nullptr);
    EXPECT_EQ(r.Buttons, unsigned{vcl::mbOK | vcl::mbCancel});
    EXPECT_EQ(r.DefaultButton, vcl::mbOK);
    EXPECT_EQ(r.CancelButton, vcl::mbCancel);
}

TEST(MessageBeep, GoesThroughTheHook) {
    vcltest::BeepRecorder recorder;
    // The all-ones value and zero both reach the hook unchanged, in call order.
    vcl::MessageBeep(0xFFFFFFFFu);
    vcl::MessageBeep(0);
    EXPECT_EQ(recorder.Beeps, (std::vector<unsigned>{0xFFFFFFFFu, 0}));
}

}  // namespace
