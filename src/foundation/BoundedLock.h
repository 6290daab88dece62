// A file lock waited for a short while only. Anyone who may read a file (or
// a folder) may hold its lock for as long as they like, and a network file
// system whose lock service hangs leaves the lock call itself hanging, even
// a call that should not wait: the window of the program must never wait
// for either without end. The call runs on a thread of its own, retried
// without waiting until the limit; past the limit the caller goes on
// without the lock, and a call still hanging then lets go of whatever it
// gets in the end.
#pragma once

#include <chrono>
#include <functional>

namespace vostrell {
namespace boundedlock {

// flock(fd, how) (LOCK_SH or LOCK_EX) within the limit: 0 once locked;
// -1 otherwise, with errno EWOULDBLOCK (held elsewhere all the while),
// ETIMEDOUT (the call did not come back in time) or the call's own error
// (ENOLCK: the file system refuses locks). `call` stands for flock (tests);
// it is given `how` with LOCK_NB. The lock belongs to the open file of `fd`,
// as flock's does.
int Take(int fd, int how, std::chrono::milliseconds limit, const std::function<int(int fd, int how)>& call = nullptr);
// Take with the limit the program waits for a lock on the window thread.
int Take(int fd, int how, const std::function<int(int fd, int how)>& call = nullptr);
// Whether a failed Take's errno says that the lock could not be had in time
// (held elsewhere, or a call that hangs) rather than refused.
bool NotInTime(int error);

// The limit (two seconds); tests may shorten it.
std::chrono::milliseconds Limit();
void SetLimitForTests(std::chrono::milliseconds limit);

}  // namespace boundedlock
}  // namespace vostrell
