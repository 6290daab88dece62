#include "project/PictureLinks.h"

#include "foundation/FileCopy.h"

#include <wx/filename.h>

#include <cerrno>

namespace vostrell {

PictureLinker::PictureLinker() : m_thread([this] { Run(); }) {}

PictureLinker::~PictureLinker() {
    wxString failed;
    std::vector<std::pair<wxString, FileIdentity>> given;
    Finish(failed, given);
}

namespace {
const size_t kHandedTogether = 64;

// A string of its own, sharing nothing with the caller's.
wxString Own(const wxString& text) { return wxString(text.wc_str(), text.length()); }
}  // namespace

void PictureLinker::Add(const wxString& from, const wxString& to, bool syncSource) {
    m_gathered.push_back(Job{Own(from), Own(to), syncSource});
    if (m_gathered.size() >= kHandedTogether) Hand();
}

void PictureLinker::Hand() {
    if (m_gathered.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Job& job : m_gathered) m_jobs.push_back(std::move(job));
    }
    m_gathered.clear();
    m_wake.notify_one();
}

bool PictureLinker::Finish(wxString& failed, std::vector<std::pair<wxString, FileIdentity>>& given) {
    Hand();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
    failed = m_failed;
    given.swap(m_given);
    m_given.clear();
    return m_failed.empty();
}

void PictureLinker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // After a failure the rest is not worth the work: the copy fails.
            if (!m_failed.empty()) continue;
        }
        bool linked = false;
        errno = 0;
        bool given = LinkOrCopyFile(job.from, job.to, &linked);
        // Nothing there to name: no picture, and no failure.
        if (!given && errno == ENOENT && !wxFileName::FileExists(job.from)) continue;
        if (given && linked && job.syncSource) given = SyncFile(job.from);
        FileIdentity identity;
        given = given && IdentityOf(job.from, identity);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!given && m_failed.empty()) m_failed = job.from;
        if (given) m_given.emplace_back(job.to, identity);
    }
}

}  // namespace vostrell
