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
struct RunState;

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
    // Raised at most once a run, the first time the library refuses the run's password before an
    // encrypted entry (or the archive's encrypted headers) is read; a user who does not know the
    // password is not asked at every entry.
    TWrongPassword OnWrongPassword;

    // True when no failure was met.
    bool Extract();
    bool Test();
    void List();

    static std::string GetErrorText(int Code);

private:
    enum class RunKind { Extract, Test };
    bool ExtractOrTest(RunKind Kind);
    // Opens ArchiveName in the mode and, from a later volume or with encrypted headers, moves to
    // the set's first volume (the headers' password asked first, the archive standing in for an
    // entry); then the archive comment and the volume callback. A failure closes the handle,
    // then is raised: false.
    bool OpenRun(RunState& Run, unsigned OpenMode);
    // The password for what the header record names: OnReqPassword's answer, and when the library
    // refuses it, OnWrongPassword's.
    void SetPassword(RunState& Run);
    // The code that ended the headers: anything but the end of the archive is raised. False then.
    bool EndOfEntries(int Code);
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
