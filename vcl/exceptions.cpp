/*
 * Maps POSIX errno values onto I/O codes and maps codes onto message texts. RaiseInOutError chains
 * both into a thrown EInOutError.
 */
#include "exceptions.h"

#include <cerrno>

#include "io_error_codes.h"

namespace vcl {

EInOutError::EInOutError(int errorCode) : Exception(InOutErrorText(errorCode)), ErrorCode(errorCode) {}

std::string InOutErrorText(int errorCode) {
    switch (errorCode) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFileName:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kFileAccessDenied:
            return "File access denied";
        case kReadBeyondEndOfFile:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        case kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            // Codes without a text of their own here, kDriveNotReady among them, get this numeric
            // form.
            return "I/O error " + std::to_string(errorCode);
    }
}

// Several errno values share one code. An errno with no case passes through unchanged, so its
// message becomes "I/O error" followed by the errno's own number.
int InOutCodeFromErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return kInvalidFileName;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
            return kFileAccessDenied;
        case ENOSPC:
            return kDiskFull;
        case ENXIO:
        case ENOMEDIUM:
        case EIO:
            return kDriveNotReady;
        default:
            return errnoValue;
    }
}

void RaiseInOutError(int errnoValue) {
    throw EInOutError(InOutCodeFromErrno(errnoValue));
}

}  // namespace vcl
