/*
 * Wraps temporary directories, whole-file reads and writes, tree listing, and the unrar C API for
 * tests. runArchive opens an archive, sets the password and data callback, then alternates
 * RARReadHeader and RARProcessFile until the header loop ends or a failure beyond one entry stops
 * it, recording the open state, each entry's code, message and scope, and what ended the run.
 */
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>

namespace rartest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "unrar-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the directory, so pattern becomes the path;
    // on failure a std::runtime_error is thrown.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors go to ec and are ignored, so the destructor does not throw on a missing or partly
    // removed tree.
    std::error_code ec;
    // Entries restored read-only must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

bool exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::vector<std::string> listTree(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = it->path().lexically_relative(root).string();
        // Only directories that are not links get the trailing slash; sorting makes the order
        // independent of the file system's.
        if (it->is_directory() && !it->is_symlink()) rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

HANDLE openArchive(const std::string& archive, unsigned mode) {
    std::string name = archive;
    RAROpenArchiveData open{};
    // ArcName is a non-const char pointer, hence the local copy.
    open.ArcName = name.data();
    open.OpenMode = mode;
    return RAROpenArchive(&open);
}

RunResult runArchive(const std::string& archive, int operation, const std::string& dest, const char* password,
                     PROCESSDATAPROC onData) {
    RunResult r;
    std::vector<char> comment(65536);
    std::string name = archive;
    RAROpenArchiveData open{};
    open.ArcName = name.data();
    open.OpenMode = operation == RAR_SKIP ? RAR_OM_LIST : RAR_OM_EXTRACT;
    open.CmtBuf = comment.data();
    open.CmtBufSize = 65535;
    HANDLE h = RAROpenArchive(&open);
    r.openResult = static_cast<int>(open.OpenResult);
    r.archiveFlags = open.Flags;
    r.commentState = open.CmtState;
    if (open.CmtState == 1) r.comment.assign(comment.data(), open.CmtSize);
    if (!h) return r;
    // Before the first header, so that archives with encrypted headers open too.
    if (password) RARSetPassword(h, const_cast<char*>(password));
    if (onData) RARSetProcessDataProc(h, onData);
    RARHeaderData header{};
    header.CmtBuf = comment.data();
    header.CmtBufSize = 65535;
    std::string destCopy = dest;
    for (;;) {
        // Any result other than success ends the loop, normally ERAR_END_ARCHIVE after the last
        // header; the last message and scope are kept with it.
        int rc = RARReadHeader(h, &header);
        if (rc != ERAR_SUCCESS) {
            r.endCode = rc;
            r.endMessage = RARLastMessage(h);
            r.endScope = RARLastFailureScope(h);
            break;
        }
        EntryResult e;
        e.name = header.FileName;
        e.flags = header.Flags;
        e.method = header.Method;
        e.unpackVersion = header.UnpVer;
        // An empty dest passes null for the destination; destCopy supplies the mutable char
        // pointer the API takes.
        e.code = RARProcessFile(h, operation, dest.empty() ? nullptr : destCopy.data(), nullptr);
        e.message = RARLastMessage(h);
        e.scope = RARLastFailureScope(h);
        r.entries.push_back(e);
        // A run ends after any failure that concerns more than its entry.
        if (e.code != 0 && e.scope != RAR_SCOPE_ENTRY) {
            r.endCode = e.code;
            r.endMessage = e.message;
            r.endScope = e.scope;
            break;
        }
    }
    RARCloseArchive(h);
    return r;
}

}  // namespace rartest
