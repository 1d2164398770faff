// The message dialog wraps its text at half the screen's width and not before.
#include "message_dialog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

namespace {

using namespace vcl;

// A fixed screen makes the wrap limit half of 1024, that is 512 pixels, whatever display runs the
// tests.
const QRect kScreen(0, 0, 1024, 768);

struct WrapCase {
    const char* name;
    std::string text;
    int lines;  // 0: as many as wrapping at the limit gives, more than one
    // Lets gtest print a case by its name instead of its raw bytes.
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class MessageDialogWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MessageDialogWrap, TextIsAsWideAsItNeedsUpToHalfTheScreen) {
    DialogRequest request;
    request.Icon = TDialogIcon::Stop;
    request.Caption = "Error";
    request.Text = GetParam().text;
    MessageDialog box(request, kScreen);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    const QLabel* label = box.Text();
    const QFontMetrics metrics = label->fontMetrics();
    // The line count is the height the label needs at its own width divided by the font's line
    // spacing.
    const int lines = label->heightForWidth(label->width()) / metrics.lineSpacing();
    if (GetParam().lines) {
        EXPECT_EQ(lines, GetParam().lines);
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // Each explicit line break gives one line here, so the widest line must set the label's
        // width exactly.
        EXPECT_EQ(label->width(), widest) << "as wide as the text, no wider";
    } else {
        EXPECT_GT(lines, 1);
        EXPECT_LE(label->width(), kScreen.width() / 2);
        // The label must come within the advance of "consequat. " of the limit, the slack allowed
        // for the word that did not fit on a line.
        EXPECT_GT(label->width(),
                  kScreen.width() / 2 - metrics.horizontalAdvance(QStringLiteral("consequat. ")))
            << "wrapped at the limit, not before";
    }
    // With a 512-pixel limit the box may be at most 611 pixels wide, under 100 beyond the text's
    // limit.
    EXPECT_LT(box.width(), kScreen.width() / 2 + 100) << "the box grows with the text only";
}

// The last argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageDialogWrap,
    ::testing::Values(
        WrapCase{"ThreeWords", "CRC error, data damaged", 1},
        WrapCase{"TwoShortLines", "Insert disk with\nzandri.r01", 2},
        WrapCase{"Long",
                 "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                 "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
                 "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure "
                 "dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur.",
                 0}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// A password request: a masked edit box that has the keyboard; Enter takes OK with what was
// typed, Cancel leaves the answer untouched.
TEST(MessageDialogPassword, TypedTextGoesBackOnlyWithOk) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // A value the dialog must leave alone unless OK is taken.
        std::string typed = "untouched";
        DialogRequest request;
        request.Caption = "Password";
        request.Text = "Enter password for a.txt";
        request.Buttons = mbOK | mbCancel;
        request.DefaultButton = mbOK;
        request.CancelButton = mbCancel;
        // Giving a target string is what asks the dialog for a password entry; the plain message
        // below has none.
        request.PasswordEntry = &typed;
        MessageDialog box(request, kScreen);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QLineEdit* entry = box.Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(entry->text().isEmpty());
        EXPECT_EQ(box.focusWidget(), entry);
        QTest::keyClicks(entry, "s3cret");
        if (ok) {
            // Return in the entry selects the default button, OK.
            QTest::keyClick(entry, Qt::Key_Return);
        } else {
            // Cancel is found by its caption and clicked directly.
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text() == "Cancel") b->click();
        }
        EXPECT_EQ(box.Answer(), ok ? int{mrOk} : int{mrCancel});
        EXPECT_EQ(typed, ok ? "s3cret" : "untouched");
    }
}

TEST(MessageDialogPassword, PlainMessageHasNoEntry) {
    DialogRequest request;
    request.Text = "Comment present";
    MessageDialog box(request, kScreen);
    // Entry is null when no PasswordEntry is set, even before the box is shown.
    EXPECT_EQ(box.Entry(), nullptr);
}

}  // namespace
