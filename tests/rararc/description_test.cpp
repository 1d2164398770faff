// TRAR read from a window description: its published properties and its events bound by name.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "description_reader.h"
#include "form.h"
#include "rararc.h"
#include "rararc_class.h"

using rararc::TRAR;

namespace {

// Writes the text to form1.form in the temporary folder, truncating any earlier file, and returns
// its path. A failed open is recorded as a test failure, but the path is still returned.
std::string WriteDescription(const QTemporaryDir& dir, const std::string& text) {
    const QString path = dir.filePath("form1.form");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
}

// Strings are single-quoted with backslashes kept literally, the file list is in parentheses, and
// the events name handlers instead of defining them.
const char* const description = R"(object Form1: TForm1
  object RAR: TRAR
    ArchiveName = 'C:\!\A.RAR'
    FilesToExtract = ('b.txt' 'A.TXT')
    TargetDir = 'C:\!\A'
    Stop = True
    OnError = RARError
    OnProcessData = RARProcessData
  end
end
)";

TEST(TRARDescription, SetsPropertiesAndBindsHandlersByName) {
    rararc::RegisterClasses();
    QTemporaryDir dir;
    vcl::TForm form(nullptr);
    std::vector<std::string> seen;
    // Handlers are registered on the form under the names the description uses; each appends what
    // it received to seen, so the calls can be checked in order.
    form.Handlers().Add("RARError", rararc::TErrorProc([&](vcl::TObject*, int code) {
                            seen.push_back("error " + std::to_string(code));
                        }));
    form.Handlers().Add("RARProcessData",
                        rararc::TProcessDataProcN([&](vcl::TObject*, unsigned char*, int, std::int64_t position) {
                            seen.push_back("data " + std::to_string(position));
                            return 1;
                        }));

    vcl::ReadWindowDescription(form, WriteDescription(dir, description));

    auto* rar = dynamic_cast<TRAR*>(form.FindComponent("RAR"));
    ASSERT_NE(rar, nullptr);
    EXPECT_EQ(rar->Owner(), &form);
    EXPECT_EQ(rar->ArchiveName, "C:\\!\\A.RAR");
    EXPECT_EQ(rar->TargetDir, "C:\\!\\A");
    EXPECT_TRUE(rar->Stop);
    int index = -1;
    // Find succeeds for lower-case a.txt at index 0 although the description lists b.txt then
    // A.TXT; the list is matched without case and holds A.TXT first.
    EXPECT_EQ(rar->FilesToExtract().Count(), 2);
    EXPECT_TRUE(rar->FilesToExtract().Find("a.txt", index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(rar->OnError && rar->OnProcessData);
    // OnComment is not named in the description, so it stays empty.
    EXPECT_FALSE(rar->OnComment);
    // Calling the bound events directly shows that each one reaches the lambda registered under
    // its name.
    rar->OnError(rar, 12);
    rar->OnProcessData(rar, nullptr, 5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"error 12", "data 5"}));
}

// A TNotifyEvent registered under the name OnError uses has the wrong signature, so reading must
// throw EDescriptionError rather than bind it.
TEST(TRARDescription, HandlerOfAnotherTypeIsRefused) {
    rararc::RegisterClasses();
    QTemporaryDir dir;
    vcl::TForm form(nullptr);
    form.Handlers().Add("RARError", vcl::TNotifyEvent([](vcl::TObject*) {}));
    EXPECT_THROW(vcl::ReadWindowDescription(form, WriteDescription(dir, "object Form1: TForm1\n  object RAR: TRAR\n"
                                                                        "    OnError = RARError\n  end\nend\n")),
                 vcl::EDescriptionError);
}

}  // namespace
