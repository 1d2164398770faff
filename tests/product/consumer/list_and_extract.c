/* Another program's use of the installed library: lists an archive's entries (whole names,
   64-bit sizes) and extracts them below a folder. */
#include <stdio.h>
#include <string.h>

#include <unrar.h>

/* Exits 2 on a wrong argument count, and with the open result when the archive will not open.
   Otherwise it exits 0 once the headers reach the archive's end, or else with the failing header
   code. */
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s ARCHIVE DIR\n", argv[0]);
        return 2;
    }
    printf("library %s\n", RARLibraryVersion());
    struct RAROpenArchiveData open;
    memset(&open, 0, sizeof open);
    open.ArcName = argv[1];
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    if (!h) {
        fprintf(stderr, "%s\n", RARLastMessage(NULL));
        return (int)open.OpenResult;
    }
    struct RARHeaderData header;
    memset(&header, 0, sizeof header);
    int rc;
    while ((rc = RARReadHeader(h, &header)) == ERAR_SUCCESS) {
        struct RAREntryInfo info;
        memset(&info, 0, sizeof info);
        /* StructSize is set after the memset, which would otherwise clear it. */
        info.StructSize = sizeof info;
        if (RARGetEntryInfo(h, &info) != ERAR_SUCCESS) break;
        /* With a NULL name, the entry keeps its own path below DIR; the test finds the long nested
           name under the output folder. */
        int done = RARProcessFile(h, RAR_EXTRACT, argv[2], NULL);
        printf("%s %llu %d\n", info.FileName, info.UnpSize, done);
    }
    RARCloseArchive(h);
    return rc == ERAR_END_ARCHIVE ? 0 : rc;
}
