// Tracing helpers of the settings store: its classes return true or false,
// and a traced operation's exit record carries 1 or 0.
#pragma once

#include "foundation/Trace.h"

#define STRACE_RETURN(ok)                                              \
    do {                                                               \
        const bool vstrace_ok_ = (ok);                                 \
        vtrace_.Return(vstrace_ok_ ? 1L : 0L, __LINE__);               \
        return vstrace_ok_;                                            \
    } while (0)
// One error line of a traced operation, then false.
#define STRACE_FAIL(msg)                                               \
    do {                                                               \
        VTRACE_WRITE(TS_ERROR, (msg));                                 \
        vtrace_.Return(0L, __LINE__);                                  \
        return false;                                                  \
    } while (0)
