// Second names for picture files, given on a thread of their own while the
// caller goes on: the first auto-saved copy of a run names every picture of
// the shop in its folder, and those thousands of links need not wait for
// the copy's documents, nor the documents for them.
#pragma once

#include "foundation/FileCopy.h"

#include <wx/string.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vostrell {

class PictureLinker {
public:
    // Starts the thread; throws std::system_error when none can be started.
    PictureLinker();
    // Waits for what was asked.
    ~PictureLinker();
    PictureLinker(const PictureLinker&) = delete;
    PictureLinker& operator=(const PictureLinker&) = delete;

    // `to` becomes a name of `from` (LinkOrCopyFile); with `syncSource`,
    // `from` is synced when it was linked (a file no save of this run
    // wrote). `to` must be free.
    void Add(const wxString& from, const wxString& to, bool syncSource);
    // Waits until every name asked for is there; false when one could not
    // be given (`failed` then names it). `given`: each name given (`to`)
    // and which file it is; a `from` that is not there gives no name and
    // no failure (the copy then lacks that picture, as the shop does).
    bool Finish(wxString& failed, std::vector<std::pair<wxString, FileIdentity>>& given);

private:
    struct Job {
        wxString from, to;
        bool syncSource;
    };
    void Run();
    // Hands the jobs gathered so far to the thread.
    void Hand();

    // Gathered on the caller's thread, handed over some at a time: one
    // wake-up of the thread for many names.
    std::vector<Job> m_gathered;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<std::pair<wxString, FileIdentity>> m_given;
    bool m_closed = false;
    wxString m_failed;
    std::thread m_thread;
};

}  // namespace vostrell
