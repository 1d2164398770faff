/* libzandri-unrar: reads RAR archives (formats 1.5 to 5.0: volumes, solid and encrypted archives,
   comments) through the classic RAR extraction C API, plus the extensions marked below.

   A session, from open to close:

     struct RAROpenArchiveData open = {0};
     open.ArcName = "release.rar";
     open.OpenMode = RAR_OM_EXTRACT;
     HANDLE h = RAROpenArchive(&open);          (null: open.OpenResult says why)
     struct RARHeaderData header = {0};
     while (RARReadHeader(h, &header) == ERAR_SUCCESS)
         RARProcessFile(h, RAR_EXTRACT, "target", NULL);
     RARCloseArchive(h);

   Build with `pkg-config --cflags --libs zandri-unrar` or CMake's find_package(ZandriUnrar) and
   the target Zandri::unrar (Zandri::unrar-static for the static library).

   Buffers: every buffer and record is the caller's; the library writes into it during the call it
   is passed to (the comment buffer: during RAROpenArchive, RAROpenFirstVolume and RARReadHeader)
   and keeps no pointer to it afterwards. Texts the library hands out (RARLastMessage,
   RAREntryInfo's names) are its own and stay valid as each says. Names are UTF-8.

   Threads: a handle belongs to one thread at a time; calls on one handle must not overlap. Handles
   share nothing, so different threads may each work on their own handles at once, and a callback
   may open, read and close other archives. Callbacks run on the thread that made the call that
   needs them, before that call returns. The library may decode on a second thread of its own
   (RAR 5.0 entries of 1 MiB and more; the environment variable ZANDRI_UNRAR_THREADS sets the
   number, 1 for none); callbacks never run there. */
#ifndef ZANDRI_UNRAR_H
#define ZANDRI_UNRAR_H

#include <stddef.h>

#if defined(__GNUC__)
#define ZANDRI_UNRAR_API __attribute__((visibility("default")))
#else
#define ZANDRI_UNRAR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. RAROpenArchive's OpenResult, and the results of the other calls:
   ERAR_SUCCESS        done.
   ERAR_END_ARCHIVE    RARReadHeader: no more entries. Normal end of a session.
   ERAR_NO_MEMORY      memory for the archive's dictionary or a header could not be had.
   ERAR_BAD_DATA       a header or an entry's data is damaged: checksum mismatch, corrupt
                       compressed data, an entry cut short, an encrypted entry without password
                       or with a wrong one (RAR 1.5-4 cannot tell the two apart). From
                       RARProcessFile the session goes on with the next header; from RARReadHeader
                       the headers after the damage cannot be found and the session is over.
   ERAR_BAD_ARCHIVE    RAROpenArchive: not a RAR archive (no signature, no main header);
                       RAROpenFirstVolume, RARReadHeader: a volume that is not one of this set.
   ERAR_UNKNOWN_FORMAT a format this library does not read: RAR 1.4 archives, an unknown
                       compression method or version, an unknown encryption. From
                       RARProcessFile the session goes on with the next header.
   ERAR_EOPEN          a file could not be opened: the archive, or a volume that is missing when
                       the change-volume callback gave up (or none is set).
   ERAR_ECREATE        RAR_EXTRACT: the entry could not be made: the target directory, a file or a
                       directory could not be created, or the name was refused (a ".." component,
                       a link that would lead out of DestPath). The session goes on.
   ERAR_ECLOSE         RARCloseArchive: the handle was null.
   ERAR_EREAD          reading an archive file failed.
   ERAR_EWRITE         RAR_EXTRACT: writing or closing the output file failed (a full disk).
   ERAR_SMALL_BUF      CmtState only: the comment did not fit its buffer, which holds its beginning.
   ERAR_UNKNOWN        any other failure: a null handle or record, a call out of order (processing
                       with no header read), the process-data callback asking to stop.
   ERAR_WRONG_PASSWORD the password is not the archive's: RAR 5.0 stores a check value that tells
                       (RAR 1.5-4 cannot tell, so a wrong password there gives ERAR_BAD_DATA). From
                       RARProcessFile the session goes on; from RAROpenFirstVolume and
                       RARReadHeader (encrypted headers) it is over.
   RARLastMessage says what failed and where. */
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
#define ERAR_WRONG_PASSWORD 22

/* RAROpenArchiveData.OpenMode. RAR_OM_LIST is for reading headers: entries are skipped without
   decoding, so in a solid archive an entry after a skipped one cannot be tested or extracted.
   RAR_OM_EXTRACT decodes what a solid archive's later entries need. */
#define RAR_OM_LIST 0
#define RAR_OM_EXTRACT 1

/* RARProcessFile's Operation. RAR_SKIP passes the entry by (in a solid archive opened with
   RAR_OM_EXTRACT it is decoded without output, as the entries after it need). RAR_TEST decodes
   and checks the entry; its data goes to the process-data callback and nowhere else. RAR_EXTRACT
   decodes and checks it, hands the data to the callback and writes it below DestPath. */
#define RAR_SKIP 0
#define RAR_TEST 1
#define RAR_EXTRACT 2

/* The change-volume callback's Mode. */
#define RAR_VOL_ASK 0
#define RAR_VOL_NOTIFY 1

/* RARHeaderData.Flags. */
#define RHDF_SPLITBEFORE 0x01 /* the entry began in an earlier volume */
#define RHDF_SPLITAFTER 0x02  /* the entry goes on in the next volume */
#define RHDF_ENCRYPTED 0x04   /* its data needs a password (RARSetPassword) */
#define RHDF_SOLID 0x10       /* decoding goes on from the entries before it */
#define RHDF_DIRECTORY 0x20

typedef void* HANDLE;

/* One entry, filled by RARReadHeader. Set CmtBuf and CmtBufSize before the call for the entry's
   comment (RAR 1.5-3.x keep entry comments); CmtState and CmtSize then say what came of it, as in
   RAROpenArchiveData. */
struct RARHeaderData {
    char ArcName[260];  /* the volume that holds the entry's header, cut to fit */
    char FileName[260]; /* UTF-8, '/' between components, cut at a character boundary to fit:
                           RARGetEntryInfo gives the whole name */
    unsigned int Flags; /* RHDF_... */
    unsigned int PackSize;     /* packed bytes in this volume: low 32 bits */
    unsigned int PackSizeHigh; /* ... and high 32 bits */
    unsigned int UnpSize;      /* unpacked size: low 32 bits (all bits set: unknown) */
    unsigned int UnpSizeHigh;
    unsigned int HostOS;   /* 0 MS-DOS, 1 OS/2, 2 Windows, 3 Unix, 4 Mac OS, 5 BeOS */
    unsigned int FileCRC;  /* the CRC-32 stored in this header (see RARGetEntryInfo) */
    unsigned int FileTime; /* MS-DOS date and time, local time */
    unsigned int UnpVer;   /* 15, 20, 26, 29, 36 ...; 50 for RAR 5.0 */
    unsigned int Method;   /* 0x30 stored ... 0x35 best */
    unsigned int FileAttr; /* Unix mode for HostOS 3, else MS-DOS attributes */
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

/* In: ArcName, OpenMode, CmtBuf and CmtBufSize (CmtBuf null: no comment is read). Out:
   OpenResult (ERAR_...), the comment and Flags.
   CmtState: 0 no comment (or no buffer); 1 the comment is in CmtBuf, CmtSize bytes, followed by a
   zero byte when there is room; ERAR_SMALL_BUF the buffer holds the comment's first CmtSize bytes;
   ERAR_BAD_DATA the comment is damaged; ERAR_UNKNOWN_FORMAT it is packed in a way this library
   does not read; ERAR_NO_MEMORY. A comment is 64 KiB at most. */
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

/* The change-volume callback. ArcName: the volume's name, zero-terminated, in a buffer of
   RAR_VOLNAME_SIZE bytes that the callback may overwrite. Mode RAR_VOL_ASK: the volume is missing;
   return a positive value to look again, under the name now in ArcName (unchanged: the same
   name), 0 or a negative value to give up: the call that needed the volume returns ERAR_EOPEN.
   Mode RAR_VOL_NOTIFY: the volume was opened; a negative value gives up (ERAR_EOPEN). */
#define RAR_VOLNAME_SIZE 4096
typedef int (*CHANGEVOLPROC)(char* ArcName, int Mode);
/* The process-data callback: Size bytes just unpacked at Addr (at most 4 MiB at a time); an
   entry's blocks come in order and add up to its unpacked size. With RAR_TEST and RAR_EXTRACT
   every file entry's data comes here (directories and links have none). The bytes stay valid only
   during the call and must not be written. Return 0 or more to go on; a negative value stops the
   entry: RARProcessFile returns ERAR_UNKNOWN, and an extracted file is removed. */
typedef int (*PROCESSDATAPROC)(unsigned char* Addr, int Size);

/* Opens the archive named by ArchiveData->ArcName (any volume of a set). Returns the handle, or
   null with OpenResult set (RARLastMessage(NULL) then says why). */
ZANDRI_UNRAR_API HANDLE RAROpenArchive(struct RAROpenArchiveData* ArchiveData);
/* Ends the session and frees the handle: ERAR_SUCCESS, or ERAR_ECLOSE for a null handle. The
   folders the session made get their stored times here, once every file is written into them. */
ZANDRI_UNRAR_API int RARCloseArchive(HANDLE hArcData);
/* The next entry into HeaderData: ERAR_SUCCESS, ERAR_END_ARCHIVE after the last, or a failure
   that ends the session (every later call answers the same). An entry not processed is skipped. */
ZANDRI_UNRAR_API int RARReadHeader(HANDLE hArcData, struct RARHeaderData* HeaderData);
/* Skips, tests or extracts the entry that RARReadHeader gave, once. DestPath: the directory to
   extract into (null: the current one; made when missing); the entry's own name decides where
   below it, and nothing is ever written outside it. DestName: when not null, the exact file to
   write instead. Neither is kept after the call. */
ZANDRI_UNRAR_API int RARProcessFile(HANDLE hArcData, int Operation, char* DestPath, char* DestName);
/* Installs a callback (null removes it); it replaces one installed by RARSetCallbacks. */
ZANDRI_UNRAR_API void RARSetChangeVolProc(HANDLE hArcData, CHANGEVOLPROC ChangeVolProc);
ZANDRI_UNRAR_API void RARSetProcessDataProc(HANDLE hArcData, PROCESSDATAPROC ProcessDataProc);
/* The password for encrypted headers and the entries after the call; the text is copied. */
ZANDRI_UNRAR_API void RARSetPassword(HANDLE hArcData, char* Password);

/* ----- Extensions of this library ----------------------------------------------------------- */

/* Before the first RARReadHeader: moves the handle to the first volume of its set and describes it
   in ArchiveData as RAROpenArchive does (OpenResult, the comment into CmtBuf, CmtSize, CmtState,
   Flags); ArcName and OpenMode are not read. For when RAROpenArchive gave a later volume, or
   encrypted headers (set the password first). The first volume is named by the volume naming
   (name.part1.rar, name.rar) and found whatever its letter case; while it is missing, the
   change-volume callback is asked with RAR_VOL_ASK as for any volume, and giving up gives
   ERAR_EOPEN. A handle on a single archive or on its first volume stays where it is. Returns
   OpenResult; after an error only RARCloseArchive is left to call. */
ZANDRI_UNRAR_API int RAROpenFirstVolume(HANDLE hArcData, struct RAROpenArchiveData* ArchiveData);

/* What the handle's last call said, in a line of UTF-8 for people: what failed and where, such as
   "a.txt: data at offset 1234: bad Huffman table", "header at offset 20: header checksum
   mismatch" or "cannot open a.rar: No such file or directory"; "" after a call that succeeded.
   With a null handle: why the calling thread's last RAROpenArchive failed ("" when it succeeded).
   The text stays valid until the next call on the handle (for null: the thread's next
   RAROpenArchive). */
ZANDRI_UNRAR_API const char* RARLastMessage(HANDLE hArcData);

/* ----- Extensions: the library's version ---------------------------------------------------- */

#define ZANDRI_UNRAR_VERSION_MAJOR 1
#define ZANDRI_UNRAR_VERSION_MINOR 0
#define ZANDRI_UNRAR_VERSION_PATCH 0
/* The version of the library the program runs with, "MAJOR.MINOR.PATCH"; the macros above give
   the header's. A program built with one MAJOR works with every library of that MAJOR whose
   MINOR is the same or later. */
ZANDRI_UNRAR_API const char* RARLibraryVersion(void);

/* ----- Extensions: callbacks with the caller's own pointer ---------------------------------- */

/* As CHANGEVOLPROC, with UserData as given to RARSetCallbacks and the buffer's size. */
typedef int (*RARVolumeCallback)(void* UserData, char* ArcName, size_t ArcNameSize, int Mode);
/* As PROCESSDATAPROC, with UserData as given to RARSetCallbacks. */
typedef int (*RARDataCallback)(void* UserData, const unsigned char* Data, size_t Size);
/* Installs both callbacks (either may be null: none) with the pointer handed to each call. They
   replace the ones of RARSetChangeVolProc and RARSetProcessDataProc. */
ZANDRI_UNRAR_API void RARSetCallbacks(HANDLE hArcData, RARVolumeCallback VolumeProc, RARDataCallback DataProc,
                                      void* UserData);

/* ----- Extensions: the whole entry ---------------------------------------------------------- */

/* RAREntryInfo.HashKind: the checksum the archive stores for the whole entry. */
#define RAR_HASH_NONE 0   /* none, or not known yet: a split entry before RARProcessFile */
#define RAR_HASH_CRC32 1  /* in FileCRC */
#define RAR_HASH_BLAKE2 2 /* BLAKE2sp, in Hash */
/* ORed into HashKind: the stored value is keyed with the password (RAR 5.0 encrypted entries)
   and is no checksum of the data; FileCRC and Hash are then 0. */
#define RAR_HASH_KEYED 0x100

/* RAREntryInfo.LinkKind. */
#define RAR_LINK_NONE 0
#define RAR_LINK_UNIX_SYMLINK 1
#define RAR_LINK_WINDOWS_SYMLINK 2
#define RAR_LINK_JUNCTION 3
#define RAR_LINK_HARD 4 /* LinkTarget: another entry of the archive */
#define RAR_LINK_COPY 5 /* RAR 5.0 file copy: LinkTarget is the entry it copies */

/* RAREntryInfo.Format. */
#define RAR_FORMAT_RAR15 15 /* RAR 1.5 to 4.x headers */
#define RAR_FORMAT_RAR50 50 /* RAR 5.0 headers (also written by RAR 7) */

/* A time as the archive keeps it. */
struct RARTime {
    long long Seconds;        /* since 1970-01-01 00:00:00 UTC */
    unsigned int Nanoseconds; /* 0 to 999,999,999; the archive's precision (100 ns, 1 s, 2 s) */
    unsigned int Present;     /* 0: the archive has no such time (the others are then 0) */
};

struct RAREntryInfo {
    unsigned int StructSize; /* In: sizeof(struct RAREntryInfo); a smaller record is filled as far
                                as it goes */
    unsigned int Format;     /* RAR_FORMAT_... */
    const char* FileName;    /* the whole name: UTF-8, '/' between components, never cut */
    const char* ArcName;     /* the volume that holds the entry's first header */
    unsigned long long UnpSize;  /* unpacked size; meaningless when UnpSizeUnknown */
    unsigned int UnpSizeUnknown; /* 1: the archive does not say (the data ends the entry) */
    unsigned int Flags;          /* RHDF_... */
    unsigned long long PackSize; /* packed bytes; a split entry's in all its volumes once
                                    RARProcessFile has passed them, before that in the first */
    unsigned int HostOS;         /* as in RARHeaderData */
    unsigned int FileAttr;
    unsigned int UnpVer;
    unsigned int Method;
    unsigned long long DictSize; /* the dictionary the entry needs, in bytes (0: stored) */
    struct RARTime MTime;        /* modification */
    struct RARTime CTime;        /* creation (RAR 5.0) or change (RAR 1.5-4) */
    struct RARTime ATime;        /* last access */
    unsigned int HashKind;       /* RAR_HASH_...; a split entry's only once RARProcessFile has read
                                    its last part (never the checksum of one part) */
    unsigned int FileCRC;        /* RAR_HASH_CRC32: the whole entry's CRC-32 */
    unsigned char Hash[32];      /* RAR_HASH_BLAKE2: its BLAKE2sp */
    unsigned int LinkKind;       /* RAR_LINK_... */
    const char* LinkTarget;      /* the target as stored, for RAR 5.0 links; "" for RAR 1.5-4
                                    links, whose target is their data, and for other entries */
};

/* Describes the entry that the last RARReadHeader gave: before and after its RARProcessFile, until
   the next RARReadHeader. The texts stay valid until then too. ERAR_SUCCESS, or ERAR_UNKNOWN when
   there is no entry (or Info is null). RARLastMessage keeps what the call before said. */
ZANDRI_UNRAR_API int RARGetEntryInfo(HANDLE hArcData, struct RAREntryInfo* Info);

/* ----- Extensions: files that exist already ------------------------------------------------- */

/* RARSetOverwriteMode's Mode: what RAR_EXTRACT does when the entry's name exists below DestPath.
   Directories are always used as they are. */
#define RAR_OVERWRITE_ALL 0   /* replace it once the entry is whole and verified (the default) */
#define RAR_OVERWRITE_NONE 1  /* keep it: RARProcessFile returns ERAR_EXISTS */
#define RAR_OVERWRITE_OLDER 2 /* replace it only when the entry is newer (modification time);
                                 else keep it with ERAR_EXISTS */
/* RARProcessFile: the entry was not extracted because something of its name was kept. Not a
   failure of the archive: the session goes on. */
#define ERAR_EXISTS 23
/* For the handle's later RAR_EXTRACT calls. An unknown Mode is taken as RAR_OVERWRITE_ALL. */
ZANDRI_UNRAR_API void RARSetOverwriteMode(HANDLE hArcData, int Mode);

/* ----- Extensions: failure scope and password check ---------------------------------------

   How far the failure of the handle's last call reaches, for a caller that wants to go on after a
   failed entry. One rule for every caller:
   RAR_SCOPE_NONE     the last call succeeded (also for a null handle).
   RAR_SCOPE_ENTRY    only the entry that RARProcessFile was given failed: damaged data
                      (ERAR_BAD_DATA), a wrong password (ERAR_WRONG_PASSWORD), a packing method or
                      feature this library does not know (ERAR_UNKNOWN_FORMAT), a name that cannot
                      be made below DestPath (ERAR_ECREATE), a file kept as it was (ERAR_EXISTS).
                      The next RARReadHeader may go on.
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
ZANDRI_UNRAR_API int RARLastFailureScope(HANDLE hArcData);

/* Whether the password set with RARSetPassword opens what comes next, asked before it is read:
   after RARReadHeader, the encrypted entry it gave (before RARProcessFile); before the first
   RARReadHeader of an archive whose open record has RAR_ARCHIVE_ENCRYPTED_HEADERS, its headers
   (before RAROpenFirstVolume). Returns ERAR_WRONG_PASSWORD when RAR 5.0's check value refuses the
   password or no password is set: set another and ask again, nothing has moved. Returns 0 when it
   is accepted, when nothing there is encrypted, and for RAR 1.5-4, which keep no check value (a
   wrong password then shows as ERAR_BAD_DATA when the entry is processed, or from
   RAROpenFirstVolume). ERAR_BAD_DATA: an encryption record this library will not use (a key
   derivation count above 2^24). The key derived for the check serves the reading that follows. */
ZANDRI_UNRAR_API int RARCheckPassword(HANDLE hArcData);

/* For programs that extract: from this call on, SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGXFSZ (a
   file grown past the process's size limit), while their action is still the default one, first
   remove the file that any handle of the process is writing (a file
   being replaced keeps its old content), then end the program as they would have. A signal that
   the program ignores or handles itself stays as it is. Nothing can do this for SIGKILL or a
   power loss, which may leave a partial file. Once per process, before the first
   RARProcessFile. */
ZANDRI_UNRAR_API void RARRemovePartialFilesOnSignals(void);

/* The threads the handle may decode RAR 5.0 data with, from its next entry on: 1 keeps to the
   calling thread, more lets large entries read their symbols on a second one (the library uses
   at most 2). 0 or less: the default, the environment variable ZANDRI_UNRAR_THREADS when it holds
   a number of 1 or more, else 2 on a machine of more than one core. Callbacks, output and codes
   are the same whatever the number; every callback is made on the calling thread. */
ZANDRI_UNRAR_API void RARSetThreads(HANDLE hArcData, int Threads);

#ifdef __cplusplus
}
#endif

#endif
