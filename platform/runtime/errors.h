// Exceptions with the runtime's own texts. Messages are code page 1250 bytes.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

// Text to number conversions.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// File errors; ErrorCode is the runtime's I/O code (2 file not found, 5 access denied, 100 end of file ...).
class EInOutError : public Exception {
public:
    EInOutError(int code, std::string message) : Exception(std::move(message)), ErrorCode(code) {}
    explicit EInOutError(int code);  // message from the code
    int ErrorCode;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Errors of list-like controls ("Failed to retrieve tab at index %d").
class EListError : public Exception {
public:
    using Exception::Exception;
};

// JPEG decoding: "JPEG error #%d".
class EJPEG : public Exception {
public:
    explicit EJPEG(int code);
    int ErrorCode;
};

// The runtime's I/O codes.
namespace ioerr {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;
}  // namespace ioerr

// Text of an I/O code: "File not found", ..., "I/O error %d" for codes without their own text.
std::string InOutErrorText(int code);
// The I/O code for an errno value.
int InOutCodeFromErrno(int err);
[[noreturn]] void RaiseInOutError(int code);
[[noreturn]] void RaiseLastOSError();  // from errno
