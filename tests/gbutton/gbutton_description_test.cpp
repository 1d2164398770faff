// A button read from a window description: the stored bounds stand, the stored picture is placed
// as it is, and NumberOfButtons 3 and CurrentButton 2 then apply their write rules.
#include "bitmap.h"
#include "bmp_file.h"
#include "form.h"
#include "gbutton.h"
#include "gbutton_class.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using gbutton::TccGraphicButton;

class ButtonForm : public vcl::TForm {
public:
    explicit ButtonForm(const std::string& path) : TForm(nullptr) {
        Handler("ccGraphicButton1Click", &ButtonForm::ccGraphicButton1Click);
        Handler("ccGraphicButton1MouseMove", &ButtonForm::ccGraphicButton1MouseMove);
        Field("ccGraphicButton1", ccGraphicButton1);
        ReadDescription(path);
    }
    void ccGraphicButton1Click(vcl::TObject*) { ++clicks; }
    void ccGraphicButton1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { ++moves; }

    TccGraphicButton* ccGraphicButton1 = nullptr;
    int clicks = 0;
    int moves = 0;
};

class Description : public testing::Test {
protected:
    void SetUp() override {
        gbutton::RegisterClasses();
        ASSERT_TRUE(dir.isValid());
        QImage strip(402, 21, QImage::Format_RGB32);
        for (int x = 0; x < 402; ++x)
            for (int y = 0; y < 21; ++y)
                strip.setPixel(x, y, qRgb(x & 0xff, x >> 8, y));
        ASSERT_TRUE(WriteBmpFile(strip, dir.filePath("install.bmp")));
    }
    std::string Write(const char* text) {
        const QString path = dir.filePath("form.dfm");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(Description, RestoresTheButtonAsStored) {
    // Stored bounds that differ from the frame's on purpose: placing the picture keeps them,
    // then NumberOfButtons sets the width and nothing sets the height.
    ButtonForm form(Write(R"(
object Form1: TForm1
  object ccGraphicButton1: TccGraphicButton
    Left = 32
    Top = 187
    Width = 30
    Height = 25
    ButtonPicture = 'install.bmp'
    NumberOfButtons = 3
    CurrentButton = 2
    Transparent = False
    PaletteBitmap = 'install.bmp'
    OnClick = ccGraphicButton1Click
    OnMouseMove = ccGraphicButton1MouseMove
  end
end
)"));
    TccGraphicButton* b = form.ccGraphicButton1;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Left(), 32);
    EXPECT_EQ(b->Top(), 187);
    EXPECT_EQ(b->Width(), 134);
    EXPECT_EQ(b->Height(), 25);
    EXPECT_EQ(b->NumberOfButtons(), 3);
    EXPECT_EQ(b->CurrentButton(), 2);
    EXPECT_FALSE(b->Transparent());
    EXPECT_EQ(b->ButtonPicture()->Width(), 402);
    EXPECT_EQ(b->ButtonPicture()->Pixel(300, 20), b->PaletteBitmap()->Pixel(300, 20));
    EXPECT_TRUE(b->ButtonMask()->Empty());
    b->Click();
    b->MouseMove(0, 1, 1);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.moves, 1);
}

}  // namespace
