// Exceptions of the platform layer: Exception (a message) and EInOutError (a system I/O code with its
// text), and the mapping of POSIX error numbers onto the I/O codes.
#pragma once

#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    int ErrorCode;
};

// The message of an I/O error code (io_error_codes.h): "File not found" for kFileNotFound, and
// "I/O error 21" for a code without a text of its own.
std::string InOutErrorText(int errorCode);

// The I/O error code that a failed POSIX call's errno stands for.
int InOutCodeFromErrno(int errnoValue);

// Raises EInOutError for a failed POSIX call's errno.
[[noreturn]] void RaiseInOutError(int errnoValue);

}  // namespace vcl
