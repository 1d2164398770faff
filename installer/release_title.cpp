// The release title: the first line of "file_id.diz", blanks trimmed, centred over the window.
#include "ansi_text.h"
#include "file_search.h"
#include "label.h"
#include "text_file.h"
#include "unit1.h"

namespace {

const char kDescriptionFile[] = "file_id.diz";

// Only blanks are trimmed; tabs and other characters stay.
std::string TrimBlanks(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool DescriptionFileFound() {
    vcl::TSearchRec found;
    bool admitted = vcl::FindFirst(kDescriptionFile, vcl::faArchive, found) == 0;
    vcl::FindClose(found);
    return admitted && vcl::FileExists(kDescriptionFile);
}

}  // namespace

void TForm1::ReadReleaseTitle() {
    if (!DescriptionFileFound()) {
        Header->SetCaption("Cant locate file_id.diz");
    } else {
        Header->SetCaption(vcl::AnsiText(TrimBlanks(vcl::ReadFirstLine(kDescriptionFile))));
    }
    Header->SetWidth(337);
}
