// The I/O error codes that EInOutError carries, numbered as the toolkit's system numbers them. A
// system error without a number of its own here keeps its errno number.
#pragma once

namespace vcl {

constexpr int kFileNotFound = 2;
constexpr int kInvalidFileName = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kFileAccessDenied = 5;
constexpr int kInvalidDrive = 15;
constexpr int kDriveNotReady = 21;
constexpr int kReadBeyondEndOfFile = 100;
constexpr int kDiskFull = 101;
constexpr int kInvalidNumericInput = 106;

}  // namespace vcl
