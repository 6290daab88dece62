// The zip sink: the one archive into which a zip tree walk writes every
// downloaded file and every folder. Downloads run on the worker thread,
// folder entries come from the GUI thread and the zip thread; the sink lock
// keeps the entries from interleaving.
//
// A job carries the sink in its `stream` field as the sink's job stream
// (JobStream); the stream download writes its bytes with WriteToJobStream,
// which starts the zip entry for the job, writes and releases the sink.
#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vostrell {

class ftpWorkerMsg;

class streamObject {
public:
    streamObject();
    virtual ~streamObject();
    streamObject(const streamObject&) = delete;
    streamObject& operator=(const streamObject&) = delete;

    // Starts the zip entry for the job's file and returns with the sink
    // locked; false (and the sink not locked) when there is no such job,
    // its name would leave the archive's folder, or the archive is closed.
    virtual bool BeginEntry(uint32_t jobId) = 0;
    // Where the bytes of the entry go.
    virtual wxOutputStream* GetOutputStream() = 0;
    // Releases the sink after BeginEntry.
    void EndEntry();
    // A folder entry with the current time, under the sink lock; false when
    // nothing can be written any more.
    virtual bool WriteFolderEntry(const wxString& entryName) = 0;

    // The sink lock.
    std::recursive_mutex& SinkLock() { return m_sinkLock; }
    // The face of the sink that a job's `stream` field carries.
    wxOutputStream* JobStream() { return m_jobStream.get(); }
    // The sink behind a job's stream, or null for any other stream.
    static streamObject* FromJobStream(wxOutputStream* stream);

private:
    class SinkStream;
    std::recursive_mutex m_sinkLock;
    std::unique_ptr<wxOutputStream> m_jobStream;
};

// Writes the downloaded bytes of a stream job: into a new zip entry when the
// job's stream is a zip sink, else straight into the stream. False when
// nothing could be written.
bool WriteToJobStream(ftpWorkerMsg* job, const void* data, size_t size);

}  // namespace vostrell
