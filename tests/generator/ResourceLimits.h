// Limits of the process that stand for a machine in trouble: a disk that is
// full, memory that runs out, threads that cannot be started. Each holds
// while its object lives and puts the earlier limit back.
#pragma once

#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <fstream>
#include <string>

// Sanitizers map terabytes of shadow memory: no address-space limit fits
// them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VOSTRELL_TEST_ADDRESS_LIMIT 1
#endif

namespace vostrell {
namespace test {

// No file of the process can grow beyond limit bytes: a write past it fails
// as on a full disk (the signal that would end the process is ignored
// meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit now = m_before;
        now.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_before;
    void (*m_signal)(int);
};

// The address space of the process: what it uses now and room more, so that
// a larger allocation finds no memory.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t room) {
        getrlimit(RLIMIT_AS, &m_before);
        size_t used = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, 7, "VmSize:") == 0) used = std::stoul(line.substr(7)) * 1024;
        struct rlimit now = m_before;
        now.rlim_cur = used + room;
        m_set = used > 0 && setrlimit(RLIMIT_AS, &now) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool IsSet() const { return m_set; }

private:
    struct rlimit m_before;
    bool m_set = false;
};

// No new thread can be started: each would want a stack of 1 GB, and the
// address space has room for less (but enough for the work itself).
class NoNewThreads {
public:
    NoNewThreads() : m_room(512u * 1024 * 1024) {
        pthread_getattr_default_np(&m_before);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 30);
        m_set = pthread_setattr_default_np(&huge) == 0 && m_room.IsSet();
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads() {
        pthread_setattr_default_np(&m_before);
        pthread_attr_destroy(&m_before);
    }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;
    bool IsSet() const { return m_set; }

private:
    pthread_attr_t m_before;
    AddressSpaceLimit m_room;
    bool m_set = false;
};

}  // namespace test
}  // namespace vostrell
