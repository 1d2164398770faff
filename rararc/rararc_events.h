// The records and event types that TRAR hands to its handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "component.h"
#include "unrar.h"

namespace rararc {

// The comment buffer is one character longer than the library is told, so a full comment stays
// zero-terminated.
inline constexpr unsigned int CommentBufferSize = 65535;

struct TComment {
    std::int32_t Size;
    char Text[CommentBufferSize + 1];
};

// Position counts the entry's bytes so far; 64-bit, as entries may exceed 2 GiB.
using TProcessDataProcN =
    std::function<int(vcl::TObject* Sender, unsigned char* Addr, int BlockSize, std::int64_t Position)>;
using TChangeVolProcN = std::function<int(vcl::TObject* Sender, char* ArcName, int Mode)>;
using TErrorProc = std::function<void(vcl::TObject* Sender, int Error)>;
using TCommentProc = std::function<void(vcl::TObject* Sender, const TComment& Comment)>;
using TListFileProc = std::function<void(vcl::TObject* Sender, const RARHeaderData& ListedFile)>;
using TFileBeingExtracted = std::function<void(vcl::TObject* Sender, const RARHeaderData& eFile)>;
using TFileExtracted = std::function<void(vcl::TObject* Sender, const RARHeaderData& eFile, bool Result)>;
using TFileBeingTested = std::function<void(vcl::TObject* Sender, const RARHeaderData& eFile)>;
using TFileTested = std::function<void(vcl::TObject* Sender, const RARHeaderData& eFile, bool Result)>;
using TReqPassword =
    std::function<void(vcl::TObject* Sender, const RARHeaderData& eFile, std::string& Password)>;
// The library refused Password for eFile (the archive itself when its headers are encrypted), or
// none was set. True with another text in Password: that one is tried, and kept for the run.
using TWrongPassword =
    std::function<bool(vcl::TObject* Sender, const RARHeaderData& eFile, std::string& Password)>;

}  // namespace rararc
