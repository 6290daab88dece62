#include "foundation/BoundedLock.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vostrell {
namespace boundedlock {

namespace {

std::atomic<long long> g_limitMilliseconds{2000};

// Between the caller and the thread that makes the call: whichever leaves
// last frees it.
struct Attempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int result = -1;
    int error = 0;
};

// How long the thread waits between two calls that found the lock held.
constexpr std::chrono::milliseconds kRetry(20);
// What the caller grants the last call beyond the limit.
constexpr std::chrono::milliseconds kGrace(250);

}  // namespace

int Take(int fd, int how, std::chrono::milliseconds limit, const std::function<int(int, int)>& call) {
    // The thread's own descriptor of the same open file: the lock it takes
    // is the caller's, and a caller that gave up may close its own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return -1;
    auto attempt = std::make_shared<Attempt>();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    try {
        std::thread([attempt, own, how, call, deadline] {
            int result = -1;
            int error = 0;
            for (;;) {
                result = call ? call(own, how | LOCK_NB) : ::flock(own, how | LOCK_NB);
                error = errno;
                if (result == 0 || (error != EINTR && error != EWOULDBLOCK)) break;
                std::unique_lock<std::mutex> guard(attempt->mutex);
                if (attempt->abandoned || std::chrono::steady_clock::now() >= deadline) break;
                attempt->done.wait_for(guard, kRetry, [&] { return attempt->abandoned; });
            }
            std::lock_guard<std::mutex> guard(attempt->mutex);
            // Got after the caller went on without it: let go at once.
            if (attempt->abandoned && result == 0) ::flock(own, LOCK_UN);
            ::close(own);
            attempt->finished = true;
            attempt->result = result;
            attempt->error = error;
            attempt->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        ::close(own);
        errno = EAGAIN;
        return -1;
    }
    std::unique_lock<std::mutex> guard(attempt->mutex);
    if (!attempt->done.wait_until(guard, deadline + kGrace, [&] { return attempt->finished; })) {
        attempt->abandoned = true;
        attempt->done.notify_all();
        errno = ETIMEDOUT;
        return -1;
    }
    errno = attempt->error;
    return attempt->result;
}

int Take(int fd, int how, const std::function<int(int, int)>& call) { return Take(fd, how, Limit(), call); }

bool NotInTime(int error) { return error == EWOULDBLOCK || error == ETIMEDOUT || error == EINTR; }

std::chrono::milliseconds Limit() { return std::chrono::milliseconds(g_limitMilliseconds.load()); }

void SetLimitForTests(std::chrono::milliseconds limit) { g_limitMilliseconds.store(limit.count()); }

}  // namespace boundedlock
}  // namespace vostrell
