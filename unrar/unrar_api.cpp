// The C functions of unrar.h over the archive session. A failure inside (no memory, or libcrypto
// that cannot be loaded) becomes an error code: an exception never crosses into the caller.
#include <exception>
#include <new>

#include "session.h"
#include "unrar.h"

using unrar::Session;

namespace {

Session* sessionOf(HANDLE h) { return static_cast<Session*>(h); }

}  // namespace

extern "C" {

HANDLE RAROpenArchive(struct RAROpenArchiveData* data) {
    if (!data) return nullptr;
    data->CmtState = 0;
    data->CmtSize = 0;
    data->Flags = 0;
    auto* session = new (std::nothrow) Session(data->OpenMode);
    if (!session) {
        data->OpenResult = ERAR_NO_MEMORY;
        return nullptr;
    }
    int rc;
    try {
        rc = session->open(*data);
    } catch (const std::bad_alloc&) {
        rc = ERAR_NO_MEMORY;
    } catch (const std::exception&) {
        rc = ERAR_UNKNOWN;
    }
    data->OpenResult = static_cast<unsigned>(rc);
    if (rc != ERAR_SUCCESS) {
        delete session;
        return nullptr;
    }
    return session;
}

int RARCloseArchive(HANDLE h) {
    if (!h) return ERAR_ECLOSE;
    delete sessionOf(h);
    return ERAR_SUCCESS;
}

int RARReadHeader(HANDLE h, struct RARHeaderData* data) {
    if (!h || !data) return ERAR_UNKNOWN;
    try {
        return sessionOf(h)->readHeader(*data);
    } catch (const std::bad_alloc&) {
        return ERAR_NO_MEMORY;
    } catch (const std::exception&) {
        return ERAR_UNKNOWN;
    }
}

int RARProcessFile(HANDLE h, int operation, char* destPath, char* destName) {
    if (!h) return ERAR_UNKNOWN;
    try {
        return sessionOf(h)->processFile(operation, destPath, destName);
    } catch (const std::bad_alloc&) {
        return ERAR_NO_MEMORY;
    } catch (const std::exception&) {
        return ERAR_UNKNOWN;
    }
}

void RARSetChangeVolProc(HANDLE h, CHANGEVOLPROC proc) {
    if (h) sessionOf(h)->setChangeVolProc(proc);
}

void RARSetProcessDataProc(HANDLE h, PROCESSDATAPROC proc) {
    if (h) sessionOf(h)->setProcessDataProc(proc);
}

void RARSetPassword(HANDLE h, char* password) {
    if (h) sessionOf(h)->setPassword(password);
}

int RAROpenFirstVolume(HANDLE h, struct RAROpenArchiveData* data) {
    if (!h || !data) return ERAR_UNKNOWN;
    int rc;
    try {
        rc = sessionOf(h)->openFirstVolume(*data);
    } catch (const std::bad_alloc&) {
        rc = ERAR_NO_MEMORY;
    } catch (const std::exception&) {
        rc = ERAR_UNKNOWN;
    }
    data->OpenResult = static_cast<unsigned>(rc);
    return rc;
}

}  // extern "C"
