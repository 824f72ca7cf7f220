/*
 * Turns errno values into the runtime's I/O codes and those codes into message texts, then raises
 * the matching exceptions. An OS failure passes through InOutCodeFromErrno first and
 * InOutErrorText second.
 */
#include "errors.h"

#include <cerrno>
#include <cstdio>

std::string InOutErrorText(int code) {
    switch (code) {
    case ioerr::FileNotFound: return "File not found";
    case ioerr::PathNotFound: return "Path not found";
    case ioerr::TooManyOpenFiles: return "Too many open files";
    case ioerr::AccessDenied: return "File access denied";
    case ioerr::ReadBeyondEnd: return "Read beyond end of file";
    case ioerr::DiskFull: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

int InOutCodeFromErrno(int err) {
    switch (err) {
    case ENOENT: return ioerr::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ioerr::PathNotFound;
    case EMFILE:
    case ENFILE: return ioerr::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return ioerr::AccessDenied;
    // An exhausted quota and a file grown past its size limit are reported as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ioerr::DiskFull;
    case EIO: return 1117;  // device I/O error, as the original system numbers it
    // Other values pass through unchanged and get the "I/O error" text with their number.
    default: return err;
    }
}

EInOutError::EInOutError(int code) : Exception(InOutErrorText(code)), ErrorCode(code) {}

void RaiseInOutError(int code) { throw EInOutError(code); }

// errno must still be that of the failed call, so callers make no other library call in between.
void RaiseLastOSError() { throw EInOutError(InOutCodeFromErrno(errno)); }

EJPEG::EJPEG(int code) : Exception("JPEG error #" + std::to_string(code)), ErrorCode(code) {}
