/*
 * Tests ReadDescription, which reads a text form description into a live form. It creates each
 * nested object by its registered class name, sets its properties, binds On events to handlers and
 * binds named components to fields the form registered beforehand. TSmall registers three handlers
 * in its constructor and, on request, a field for Caption1, while Files writes each description to
 * a temporary file. Errors are expected as EDescriptionError, with a message that starts with the
 * file path and line.
 */
#include "class_registry.h"
#include "description_reader.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "memo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vcl;

class TSmall : public TForm {
public:
    // Handlers are registered by name before any description is read, so an On property can name
    // them. The names in a description must match these strings.
    explicit TSmall(TComponent* owner) : TForm(owner) {
        Handler("FormCreate", &TSmall::FormCreate);
        Handler("Caption1Click", &TSmall::Caption1Click);
        Handler("Caption1MouseMove", &TSmall::Caption1MouseMove);
    }
    // Field must be registered before ReadDescription so the reader can store the created label in
    // Caption1. A registered field with no matching object is an error.
    void Read(const std::string& path, bool withField = false) {
        if (withField) Field("Caption1", Caption1);
        ReadDescription(path);
    }
    TLabel* Caption1 = nullptr;
    int created = 0, clicked = 0;
    void FormCreate(TObject*) { ++created; }
    void Caption1Click(TObject*) { ++clicked; }
    // Its signature differs from a click handler's, which lets a test bind it to OnClick and
    // expect a mismatch.
    void Caption1MouseMove(TObject*, TShiftState, int, int) {}
};

struct Files {
    QTemporaryDir dir;
    // Each call rewrites the same file, small.form, and returns its path.
    std::string Write(const std::string& text) {
        const QString path = dir.filePath("small.form");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }
};

TEST(DescriptionReader, CreatesControlsSetsPropertiesAndBindsHandlers) {
    Files files;
    // ok.bmp is copied next to the description so that the relative name in Picture = 'ok.bmp' can
    // be found.
    QFile::copy(QStringLiteral(ZANDRI_SOURCE_DIR "/skin/ok.bmp"), files.dir.filePath("ok.bmp"));
    const std::string path = files.Write(R"(# small
object Small: TSmall
  Caption = 'It''s small'
  ClientWidth = 120
  ClientHeight = 80
  Color = $0000FF
  OnCreate = FormCreate
  object Caption1: TLabel
    Left = 5
    Top = 6
    AutoSize = False
    Width = 50
    Height = 13
    Caption = 'Hi'
    Font.Style = [fsBold, fsItalic]
    OnClick = Caption1Click
  end
  object Picture1: TImage
    Left = 0
    Top = 20
    Picture = 'ok.bmp'
  end
  object Memo1: TMemo
    Lines = (
      'one'
      ''
      'three')
  end
end
)");
    TSmall form(nullptr);
    form.Read(path, true);
    EXPECT_EQ(form.Name, "Small");
    EXPECT_EQ(form.Caption(), "It's small");
    EXPECT_EQ(form.ClientWidth(), 120);
    // The literal $0000FF compares equal to clRed.
    EXPECT_EQ(form.Color(), clRed);
    EXPECT_EQ(form.created, 1);
    ASSERT_NE(form.Caption1, nullptr);
    EXPECT_EQ(form.Caption1->Parent(), &form);
    // BoundsRect adds Width and Height to Left and Top: 5 + 50 = 55 and 6 + 13 = 19. AutoSize =
    // False keeps the given size.
    EXPECT_EQ(form.Caption1->BoundsRect(), Rect(5, 6, 55, 19));
    EXPECT_EQ(form.Caption1->Font().Style, fsBold | fsItalic);
    // Click runs the handler bound by OnClick = Caption1Click.
    form.Caption1->Click();
    EXPECT_EQ(form.clicked, 1);
    auto* picture = dynamic_cast<TImage*>(form.FindComponent("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture().Width(), 195);
    auto* memo = dynamic_cast<TMemo*>(form.FindComponent("Memo1"));
    ASSERT_NE(memo, nullptr);
    // The parenthesised list keeps its empty string as an empty line.
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"one", "", "three"}));
}

TEST(DescriptionReader, FailsLoudlyNamingFileAndLine) {
    struct Case { std::string body; int line; std::string says; };
    const Case cases[] = {
        {"  object A: TNope\n  end\nend\n", 2, "unknown class 'TNope'"},
        {"  object A: TLabel\n    Captoin = 'x'\n  end\nend\n", 3, "TLabel has no property 'Captoin'"},
        {"  OnCreate = Nothing\nend\n", 2, "no handler 'Nothing'"},
        {"  object A: TLabel\n    OnClick = Caption1MouseMove\n  end\nend\n", 3, "does not fit OnClick"},
        {"  Left = 'x'\nend\n", 2, "expected a number"},
        {"  object A: TLabel\n    Alignment = taMiddle\n  end\nend\n", 3, "unknown value 'taMiddle'"},
        {"  object A: TImage\n    Picture = 'missing.bmp'\n  end\nend\n", 3, "Cannot open file"},
        {"  object A: TLabel\n  end\n  object A: TLabel\n  end\nend\n", 4, "a second component named 'A'"},
        {"  Caption = 'open\nend\n", 2, "unterminated string"},
        {"  object A: TLabel\n", 3, "missing 'end' of A"},
        {"  Left = 5 6\nend\n", 2, "expected a property name"},
    };
    for (const Case& c : cases) {
        Files files;
        const std::string path = files.Write("object Small: TSmall\n" + c.body);
        TSmall form(nullptr);
        try {
            form.Read(path);
            ADD_FAILURE() << "no error for: " << c.body;
        } catch (const EDescriptionError& e) {
            const std::string where = path + ":" + std::to_string(c.line) + ": ";
            // The message must begin with "path:line: " and contain the expected phrase somewhere.
            EXPECT_EQ(e.Message.substr(0, where.size()), where) << e.Message;
            EXPECT_NE(e.Message.find(c.says), std::string::npos) << e.Message;
        }
    }
}

TEST(DescriptionReader, AFieldWithoutItsComponentFails) {
    Files files;
    const std::string path = files.Write("object Small: TSmall\nend\n");
    TSmall form(nullptr);
    // Caption1 is registered as a field, but the description has no such object, so reading
    // throws.
    EXPECT_THROW(form.Read(path, true), EDescriptionError);
}

TEST(DescriptionReader, ARegisteredClassDecidesHowItsPropertiesApply) {
    // A class of another folder: its setter places the stored value without the write rule.
    struct TCounter : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        int stored = 0;
    };
    TClassInfo info = ClassInfoOf<TCounter>("TCounterForTest", "TGraphicControl");
    // The setter given through Property decides what is stored, so 21 becomes 42. Left, which
    // TCounter does not declare, still applies through the class named as its parent.
    Property<TCounter>(info, "Stored", [](TCounter& c, const TPropertyValue& v) { c.stored = v.Int() * 2; });
    // The registration stays for the rest of the process, so later reads can also create this
    // class.
    RegisterClass(std::move(info));
    Files files;
    const std::string path = files.Write("object Small: TSmall\n  object C: TCounterForTest\n    Stored = 21\n    Left = 3\n  end\nend\n");
    TSmall form(nullptr);
    form.Read(path);
    auto* c = dynamic_cast<TCounter*>(form.FindComponent("C"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->stored, 42);
    EXPECT_EQ(c->Left(), 3);
}

// A label that sizes itself takes the size of the caption and font that the description ends with,
// whatever the order of the properties, as a label given them in code does.
TEST(DescriptionReader, SelfSizingLabelsSettleOnTheirFinalCaptionAndFont) {
    struct Case {
        const char* name;
        const char* windowFont;
        const char* label;
    };
    // The cases set the font after the caption, give an explicit size after it, or set only the
    // window's font.
    const Case cases[] = {
        {"font after caption", "",
         "    Caption = 'A wider caption'\n    Font.Height = -16\n    Font.Style = [fsBold]\n"},
        {"width after caption", "", "    Caption = 'A wider caption'\n    Width = 7\n    Height = 3\n"},
        {"window's font", "  Font.Height = -19\n", "    Caption = 'A wider caption'\n"},
    };
    for (const Case& c : cases) {
        Files files;
        const std::string path =
            files.Write(std::string("object Small: TSmall\n") + c.windowFont +
                        "  object Caption1: TLabel\n    Left = 4\n" + c.label + "  end\nend\n");
        TSmall form(nullptr);
        form.Read(path, true);
        // The expected size comes from a label given the same font and caption in code, so the
        // test does not depend on font metrics. A width above 40 shows that the caption, not the
        // given Width = 7, settled the size.
        TLabel measured(&form);
        measured.SetParent(&form);
        measured.SetFont(form.Caption1->Font());
        measured.SetCaption(form.Caption1->Caption());
        EXPECT_EQ(form.Caption1->Left(), 4) << c.name;
        EXPECT_EQ(form.Caption1->Width(), measured.Width()) << c.name;
        EXPECT_EQ(form.Caption1->Height(), measured.Height()) << c.name;
        EXPECT_GT(form.Caption1->Width(), 40) << c.name;
    }
}

}  // namespace
