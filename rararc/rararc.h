// TRAR: extracts, tests and lists a RAR archive through the library's C API, reporting each step
// by its events.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "component.h"
#include "rararc_events.h"
#include "stringlist.h"
#include "unrar.h"

namespace rararc {

class TRAR;
struct RunRecords;

// The component whose run is in progress; the library's callbacks carry no user pointer and reach
// the component through it. Not owned.
extern TRAR* ActiveArchive;

// An entry's name from its header: the FileName field up to its zero byte.
inline std::string EntryName(const RARHeaderData& header) {
    return {header.FileName, strnlen(header.FileName, sizeof header.FileName)};
}

// The library's callbacks, installed by the runs.
int VolumeChangeCallback(char* ArcName, int Mode);
int ProcessDataCallback(unsigned char* Addr, int Size);

class TRAR : public vcl::TComponent {
public:
    explicit TRAR(vcl::TComponent* AOwner);

    std::string ArchiveName;

    // Reading gives the component's own sorted list; setting copies the given list's strings.
    vcl::TStringList& FilesToExtract() { return FFilesToExtract; }
    void SetFilesToExtract(const vcl::TStringList& Value) { FFilesToExtract.Assign(Value); }
    vcl::TStringList& FilesToTest() { return FFilesToTest; }
    void SetFilesToTest(const vcl::TStringList& Value) { FFilesToTest.Assign(Value); }

    std::string TargetDir;
    bool Stop = false;

    TProcessDataProcN OnProcessData;
    TChangeVolProcN OnVolumeChange;
    TErrorProc OnError;
    TCommentProc OnComment;
    TListFileProc OnListFile;
    TFileBeingExtracted OnExtracting;
    TFileExtracted OnExtract;
    TFileBeingTested OnTesting;
    TFileTested OnTested;
    TReqPassword OnReqPassword;

    // True when no failure was met.
    bool Extract();
    bool Test();
    void List();

    static std::string GetErrorText(int Code);

private:
    enum class RunKind { Extract, Test };
    bool ExtractOrTest(RunKind Kind);
    // The open's result; after a good open of a later volume or of encrypted headers, first asks
    // for the headers' password (the archive standing in for an entry), installs the volume
    // callback (Moved) and moves to the set's first volume, whose code is then the result.
    int OpenedAtFirstVolume(HANDLE Handle, RunRecords& Records, std::string& Password, bool& Moved);
    void RaiseError(int Code);
    // A handler's exception caught inside a library callback waits here until the library call
    // returns, so that it never unwinds through the library.
    void RethrowPending();

    vcl::TStringList FFilesToExtract;
    vcl::TStringList FFilesToTest;
    std::int64_t FPosition = 0;
    std::exception_ptr FPending;

    friend int VolumeChangeCallback(char* ArcName, int Mode);
    friend int ProcessDataCallback(unsigned char* Addr, int Size);
};

}  // namespace rararc
