#include "transfer/streamObject.h"

#include "transfer/FtpWorkerMessages.h"

namespace vostrell {

// The job's face of a sink: it only carries the sink to the download; bytes
// written to it directly (by a writer that does not know the sink) are
// refused.
class streamObject::SinkStream : public wxOutputStream {
public:
    explicit SinkStream(streamObject* owner) : m_owner(owner) {}
    streamObject* Owner() const { return m_owner; }

protected:
    size_t OnSysWrite(const void*, size_t) override {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }

private:
    streamObject* m_owner;
};

streamObject::streamObject() : m_jobStream(new SinkStream(this)) {}

streamObject::~streamObject() = default;

void streamObject::EndEntry() { m_sinkLock.unlock(); }

streamObject* streamObject::FromJobStream(wxOutputStream* stream) {
    SinkStream* sink = dynamic_cast<SinkStream*>(stream);
    return sink ? sink->Owner() : nullptr;
}

bool WriteToJobStream(ftpWorkerMsg* job, const void* data, size_t size) {
    if (!job || !job->stream) return false;
    if (streamObject* sink = streamObject::FromJobStream(job->stream)) {
        if (!sink->BeginEntry(job->jobId)) return false;
        wxOutputStream* out = sink->GetOutputStream();
        bool ok = out != nullptr;
        if (ok && size) ok = out->Write(data, size).LastWrite() == size;
        sink->EndEntry();
        return ok;
    }
    if (!size) return true;
    return job->stream->Write(data, size).LastWrite() == size;
}

}  // namespace vostrell
