/* The RAR extraction library's C API: the published names, records, modes, codes and callbacks. */
#ifndef ZANDRI_UNRAR_H
#define ZANDRI_UNRAR_H

#ifdef __cplusplus
extern "C" {
#endif

#define ERAR_SUCCESS 0
#define ERAR_END_ARCHIVE 10
#define ERAR_NO_MEMORY 11
#define ERAR_BAD_DATA 12
#define ERAR_BAD_ARCHIVE 13
#define ERAR_UNKNOWN_FORMAT 14
#define ERAR_EOPEN 15
#define ERAR_ECREATE 16
#define ERAR_ECLOSE 17
#define ERAR_EREAD 18
#define ERAR_EWRITE 19
#define ERAR_SMALL_BUF 20
#define ERAR_UNKNOWN 21
/* The password is not the archive's: RAR 5.0 stores a check value that tells. RAR 1.5-4 cannot
   tell, so a wrong password there gives ERAR_BAD_DATA. */
#define ERAR_WRONG_PASSWORD 22

#define RAR_OM_LIST 0
#define RAR_OM_EXTRACT 1

#define RAR_SKIP 0
#define RAR_TEST 1
#define RAR_EXTRACT 2

#define RAR_VOL_ASK 0
#define RAR_VOL_NOTIFY 1

#define RHDF_SPLITBEFORE 0x01
#define RHDF_SPLITAFTER 0x02
#define RHDF_ENCRYPTED 0x04
#define RHDF_SOLID 0x10
#define RHDF_DIRECTORY 0x20

typedef void* HANDLE;

struct RARHeaderData {
    char ArcName[260];
    char FileName[260]; /* UTF-8, cut at a character boundary */
    unsigned int Flags;
    unsigned int PackSize;
    unsigned int PackSizeHigh;
    unsigned int UnpSize;
    unsigned int UnpSizeHigh;
    unsigned int HostOS;
    unsigned int FileCRC;
    unsigned int FileTime; /* MS-DOS date and time */
    unsigned int UnpVer;
    unsigned int Method;
    unsigned int FileAttr;
    char* CmtBuf;
    unsigned int CmtBufSize;
    unsigned int CmtSize;
    unsigned int CmtState;
};

/* RAROpenArchiveData.Flags: what the open volume's headers say of the archive. */
#define RAR_ARCHIVE_VOLUME 0x01            /* one volume of a set */
#define RAR_ARCHIVE_FIRST_VOLUME 0x02      /* ... and the set's first one */
#define RAR_ARCHIVE_ENCRYPTED_HEADERS 0x04 /* headers need the password (RARSetPassword) */
#define RAR_ARCHIVE_SOLID 0x08
#define RAR_ARCHIVE_COMMENT 0x10           /* an archive comment was found */

struct RAROpenArchiveData {
    char* ArcName;
    unsigned int OpenMode;
    unsigned int OpenResult;
    char* CmtBuf;
    unsigned int CmtBufSize;
    unsigned int CmtSize;
    unsigned int CmtState;
    /* Out: RAR_ARCHIVE_... bits. RAR_ARCHIVE_VOLUME without RAR_ARCHIVE_FIRST_VOLUME: a later
       volume, whose entries begin in the volumes before it. With RAR 5.0 encrypted headers the
       volume and solid bits and the comment are known only with the password: see
       RAROpenFirstVolume. */
    unsigned int Flags;
};

typedef int (*CHANGEVOLPROC)(char* ArcName, int Mode);
typedef int (*PROCESSDATAPROC)(unsigned char* Addr, int Size);

HANDLE RAROpenArchive(struct RAROpenArchiveData* ArchiveData);
int RARCloseArchive(HANDLE hArcData);
int RARReadHeader(HANDLE hArcData, struct RARHeaderData* HeaderData);
int RARProcessFile(HANDLE hArcData, int Operation, char* DestPath, char* DestName);
void RARSetChangeVolProc(HANDLE hArcData, CHANGEVOLPROC ChangeVolProc);
void RARSetProcessDataProc(HANDLE hArcData, PROCESSDATAPROC ProcessDataProc);
void RARSetPassword(HANDLE hArcData, char* Password);

/* Before the first RARReadHeader: moves the handle to the first volume of its set and describes it
   in ArchiveData as RAROpenArchive does (OpenResult, the comment into CmtBuf, CmtSize, CmtState,
   Flags); ArcName and OpenMode are not read. For when RAROpenArchive gave a later volume, or
   encrypted headers (set the password first). The first volume is named by the volume naming
   (name.part1.rar, name.rar) and found whatever its letter case; while it is missing, the
   change-volume callback is asked with RAR_VOL_ASK as for any volume, and giving up gives
   ERAR_EOPEN. A handle on a single archive or on its first volume stays where it is. Returns
   OpenResult; after an error only RARCloseArchive is left to call. */
int RAROpenFirstVolume(HANDLE hArcData, struct RAROpenArchiveData* ArchiveData);

/* What the handle's last call said, in a line of UTF-8 for people: what failed and where, such as
   "a.txt: data at offset 1234: bad Huffman table" or "header at offset 20: header checksum
   mismatch"; "" after a call that succeeded, and for a null handle. RAROpenArchive has no handle
   to keep it: its OpenResult is all it says. The text stays valid until the next call on the
   handle. */
const char* RARLastMessage(HANDLE hArcData);

/* ---- Failure scope and password check ----
   How far the failure of the handle's last call reaches, for a caller that wants to go on after a
   failed entry. One rule for every caller:
   RAR_SCOPE_NONE     the last call succeeded (also for a null handle).
   RAR_SCOPE_ENTRY    only the entry that RARProcessFile was given failed: damaged data
                      (ERAR_BAD_DATA), a wrong password (ERAR_WRONG_PASSWORD), a packing method or
                      feature this library does not know (ERAR_UNKNOWN_FORMAT), a name that cannot
                      be made below DestPath (ERAR_ECREATE). The next RARReadHeader may go on.
   RAR_SCOPE_TARGET   the destination cannot take more, so every further entry would fail alike: a
                      read-only file system, no space left, no permission to create in the DestPath
                      directory itself, a DestPath that cannot be opened or made (ERAR_ECREATE), a
                      write that failed (ERAR_EWRITE).
   RAR_SCOPE_ARCHIVE  the archive cannot be read on: every failure of RARReadHeader (ERAR_END_ARCHIVE
                      included) and RAROpenFirstVolume, and of RARProcessFile a volume that cannot be
                      opened or is not one (ERAR_EOPEN, ERAR_BAD_ARCHIVE), a read error, too little
                      memory, or a stop asked for by the process-data callback. */
#define RAR_SCOPE_NONE 0
#define RAR_SCOPE_ENTRY 1
#define RAR_SCOPE_TARGET 2
#define RAR_SCOPE_ARCHIVE 3
int RARLastFailureScope(HANDLE hArcData);

/* Whether the password set with RARSetPassword opens what comes next, asked before it is read:
   after RARReadHeader, the encrypted entry it gave (before RARProcessFile); before the first
   RARReadHeader of an archive whose open record has RAR_ARCHIVE_ENCRYPTED_HEADERS, its headers
   (before RAROpenFirstVolume). Returns ERAR_WRONG_PASSWORD when RAR 5.0's check value refuses the
   password or no password is set: set another and ask again, nothing has moved. Returns 0 when it
   is accepted, when nothing there is encrypted, and for RAR 1.5-4, which keep no check value (a
   wrong password then shows as ERAR_BAD_DATA when the entry is processed, or from
   RAROpenFirstVolume). ERAR_BAD_DATA: an encryption record this library will not use (a key
   derivation count above 2^24). The key derived for the check serves the reading that follows. */
int RARCheckPassword(HANDLE hArcData);

/* For programs that extract: from this call on, SIGHUP, SIGINT and SIGTERM, while their action is
   still the default one, first remove the file that any handle of the process is writing (a file
   being replaced keeps its old content), then end the program as they would have. A signal that
   the program ignores or handles itself stays as it is. Nothing can do this for SIGKILL or a
   power loss, which may leave a partial file. Once per process, before the first
   RARProcessFile. */
void RARRemovePartialFilesOnSignals(void);

#ifdef __cplusplus
}
#endif

#endif
