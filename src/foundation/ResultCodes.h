// Result codes and trace levels shared by every subsystem.
#pragma once

namespace vostrell {

// Operations return a signed integer: zero or positive is success (or the
// value asked for), one of these negative codes is a failure.
enum ResultCode : long {
    RESULT_VOID = -15000,            // an operation that returns nothing
    RESULT_FAILED = -14999,
    RESULT_NOT_INITIALIZED = -14998,
    RESULT_BAD_PARAMS = -14997,
    RESULT_EMPTY_OR_NOT_FOUND = -14996,
    RESULT_ALREADY_EXISTS = -14992,
    RESULT_REMOVE_FAILED = -14981,
    RESULT_TAX_RATE_EXISTS = -14978,
};

inline bool Succeeded(long result) { return result >= 0; }
inline bool Failed(long result) { return result < 0; }

// Standard exit messages.
#define VOSTRELL_MSG_NOT_INITIALIZED wxT("The Object is not initialized")
#define VOSTRELL_MSG_BAD_PARAMS wxT("Bad Params")

}  // namespace vostrell

// Trace levels, written as plain integers in stored and logged data.
enum TraceLevel : int {
    TS_FATALERROR = 0,
    TS_ERROR = 1,
    TS_WARNING = 2,
    TS_MESSAGE = 3,
    TS_VERBOSE = 5,
    TS_TRACE = 7,
};
