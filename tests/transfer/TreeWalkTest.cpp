// The tree walks, the zip thread and the thread registry, driven by
// synthetic job events: the facade here has no worker threads, so every
// job a walk queues stays in the jobs map until the test gives it an answer
// (a listing, a downloaded body) and an end state, whose event the walker
// then receives through the event loop like any other.
#include "EngineTestSupport.h"
#include "support/TestEnv.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"
#include "transfer/streamObject.h"
#include "transfer/tbFtpWalkTree.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>

namespace vostrell {
namespace {

using test::EventRecorder;
using test::PumpFor;
using test::PumpUntil;
using test::TempDir;

class WalkFacade : public FtpWorkerBase {
public:
    WalkFacade() : FtpWorkerBase(nullptr, 1) {
        DeleteThreadPool();  // jobs wait for the test's answers
        manager = new tbTreeWalkManager(this);
        SetTreeWalkManager(manager);
    }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }

    // Every job in the map, by number.
    std::map<uint32_t, ftpWorkerMsg*> Jobs() {
        std::map<uint32_t, ftpWorkerMsg*> jobs;
        for (uint32_t id = 0; id < 200; ++id)
            if (ftpWorkerMsg* job = getJob(id)) jobs[id] = job;
        return jobs;
    }
    ftpWorkerMsg* FindJob(int taskType, const wxString& url, const wxString& name = wxString()) {
        for (auto& entry : Jobs())
            if (entry.second->taskType == taskType && entry.second->remoteUrl == url &&
                entry.second->remoteName == name)
                return entry.second;
        return nullptr;
    }

    tbTreeWalkManager* manager;
};

// Records the zip tree events next to the job events.
class ZipClient : public EventRecorder {
public:
    ZipClient() { Bind(wxEVT_FTPJOB_ZIPTREE, &ZipClient::OnZip, this); }
    struct Zip {
        int walk;
        wxString path;
        long failed;
    };
    std::vector<Zip> zips;

private:
    void OnZip(wxCommandEvent& event) {
        zips.push_back({event.GetInt(), event.GetString(), event.GetExtraLong()});
    }
};

// Gives a job its answer and end state; the event reaches the handler
// through the event loop.
void Finish(ftpWorkerMsg* job, const wxString& message, int state = STATE_FINISHED,
            int curlResult = 0) {
    ASSERT_NE(nullptr, job);
    job->message = message;
    job->curlResult = curlResult;
    job->SetState(state);
}

class TreeWalks : public test::TraceLogFixture {
protected:
    void SetUp() override {
        TraceLogFixture::SetUp();
        facade.reset(new WalkFacade);
        if (FolderHelper* helper = FolderHelper::GetInstance()) helper->showHidden = false;
    }
    void TearDown() override {
        facade.reset();
        TraceLogFixture::TearDown();
    }
    bool Gone(uint32_t job) { return facade->getJob(job) == nullptr; }

    std::unique_ptr<WalkFacade> facade;
};

TEST_F(TreeWalks, DeleteWalkRemovesTheTreeBottomUp) {
    ZipClient client;
    const uint32_t walk = facade->delFolder(wxT("ftp://h/pub"), PROTOCOL_FTP, wxT("site"), wxString(),
                                            &client, false, false, nullptr);
    EXPECT_EQ(1u, walk);  // walk ids start at 1
    ftpWorkerMsg* top = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/pub/site/"));
    ASSERT_NE(nullptr, top);
    EXPECT_TRUE(top->passive);
    const uint32_t topId = top->jobId;

    Finish(top, wxT("total 5\r\n")
                wxT("-rw-r--r-- 1 o g 5 Jan 1 2010 a.txt\r\n")
                wxT("-rw-r--r-- 1 o g 5 Jan 1 2010 name with blanks.txt\r\n")
                wxT("drwxr-xr-x 2 o g 4096 Jan 1 2010 sub\r\n")
                wxT("lrwxrwxrwx 1 o g 5 Jan 1 2010 ln -> ../elsewhere\r\n")
                wxT("-rw-r--r-- 1 o g 5 Jan 1 2010 /etc/passwd\r\n")
                wxT("01-15-09  10:30AM       <DIR>          ..\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return Gone(topId); }));

    // One deletion per file, the link by its own name, a listing per
    // folder; the hostile names give nothing at all.
    ftpWorkerMsg* a = facade->FindJob(TASK_DELETE_FILE, wxT("ftp://h/pub/site/"), wxT("a.txt"));
    ftpWorkerMsg* blanks =
        facade->FindJob(TASK_DELETE_FILE, wxT("ftp://h/pub/site/"), wxT("name with blanks.txt"));
    ftpWorkerMsg* link = facade->FindJob(TASK_DELETE_FILE, wxT("ftp://h/pub/site/"), wxT("ln"));
    ftpWorkerMsg* sub = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/pub/site/sub/"));
    ASSERT_TRUE(a && blanks && link && sub);
    EXPECT_EQ(4u, facade->Jobs().size());
    EXPECT_TRUE(Logged(wxT("Skipped the entry \"/etc/passwd\"")));
    EXPECT_TRUE(Logged(wxT("Skipped the entry \"..\"")));

    // The sub-folder is empty: it is removed inside its parent, by the walker.
    const uint32_t subId = sub->jobId;
    Finish(sub, wxString());
    ASSERT_TRUE(PumpUntil([&] { return Gone(subId); }));
    ftpWorkerMsg* rmSub = facade->FindJob(TASK_DEL_FOLDER, wxT("ftp://h/pub/site/"), wxT("sub"));
    ASSERT_NE(nullptr, rmSub);
    EXPECT_NE(static_cast<wxEvtHandler*>(&client), rmSub->handler);

    // A deletion whose refreshed listing still shows entries tries nothing.
    const uint32_t aId = a->jobId;
    Finish(a, wxT("-rw-r--r-- 1 o g 5 Jan 1 2010 name with blanks.txt\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return Gone(aId); }));
    EXPECT_EQ(nullptr, facade->FindJob(TASK_DEL_FOLDER, wxT("ftp://h/pub/"), wxT("site")));

    // A failed deletion goes to the caller and the walk stops there.
    const uint32_t linkId = link->jobId;
    Finish(link, wxT("[550] No such file"), STATE_FAILED, CURLE_QUOTE_ERROR);
    ASSERT_TRUE(PumpUntil([&] { return client.HasState(static_cast<int>(linkId), STATE_FAILED); }));

    // The last deletion empties the folder: the top folder's removal is the
    // caller's.
    const uint32_t blanksId = blanks->jobId;
    Finish(blanks, wxString());
    ASSERT_TRUE(PumpUntil([&] { return Gone(blanksId); }));
    ftpWorkerMsg* rmTop = facade->FindJob(TASK_DEL_FOLDER, wxT("ftp://h/pub/"), wxT("site"));
    ASSERT_NE(nullptr, rmTop);
    EXPECT_EQ(static_cast<wxEvtHandler*>(&client), rmTop->handler);
    EXPECT_EQ(1u, facade->manager->GetWalkCount());  // a delete walk has no end of its own
}

TEST_F(TreeWalks, DeleteWalkOfAnEmptyFolderAndAFailedListing) {
    EventRecorder client;
    facade->delFolder(wxT("ftp://h/"), PROTOCOL_FTP, wxT("empty"), wxString(), &client, true, false,
                      nullptr);
    ftpWorkerMsg* listing = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/empty/"));
    const uint32_t id = listing->jobId;
    Finish(listing, wxString());
    ASSERT_TRUE(PumpUntil([&] { return Gone(id); }));
    ftpWorkerMsg* rm = facade->FindJob(TASK_DEL_FOLDER, wxT("ftp://h/"), wxT("empty"));
    ASSERT_NE(nullptr, rm);
    EXPECT_EQ(static_cast<wxEvtHandler*>(&client), rm->handler);

    EventRecorder other;
    EXPECT_EQ(2u, facade->delFolder(wxT("ftp://h/"), PROTOCOL_FTP, wxT("locked"), wxString(), &other,
                                    true, false, nullptr));
    ftpWorkerMsg* failed = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/locked/"));
    const uint32_t failedId = failed->jobId;
    const size_t before = facade->Jobs().size();
    Finish(failed, wxT("Access denied"), STATE_FAILED, CURLE_REMOTE_ACCESS_DENIED);
    ASSERT_TRUE(PumpUntil([&] { return other.HasState(static_cast<int>(failedId), STATE_FAILED); }));
    EXPECT_EQ(before, facade->Jobs().size());  // nothing further in that branch
}

// The entries of a zip file, names to contents ("/" at the end of folders).
std::map<wxString, std::string> ReadZip(const wxString& path) {
    std::map<wxString, std::string> entries;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        std::string bytes;
        char buffer[256];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        wxString name = entry->GetName(wxPATH_UNIX);
        if (entry->IsDir() && !name.EndsWith(wxT("/"))) name += wxT("/");
        entries[name] = bytes;
    }
    return entries;
}

TEST_F(TreeWalks, ZipWalkDownloadsTheTreeIntoOneArchive) {
    TempDir dir;
    const wxString zipPath = dir.File(wxT("site.zip"));
    ZipClient client;
    wxString listing;
    ListingText writer(&listing);
    const wxDateTime when(1, wxDateTime::Jan, 2010);
    writer.AddEntry(wxT("ftp://h/pub/site/index.html"), wxT("-rw-r--r--"), 5, when);
    writer.AddEntry(wxT("ftp://h/pub/site/img"), wxT("drwxr-xr-x"), 0, when);
    writer.AddEntry(wxT("ftp://h/pub/site/ln -> index.html"), wxT("lrwxrwxrwx"), 10, when);
    writer.AddEntry(wxT("ftp://h/pub/site/../../etc/passwd"), wxT("-rw-r--r--"), 5, when);
    writer.AddEntry(wxT("ftp://elsewhere/x"), wxT("-rw-r--r--"), 5, when);

    const uint32_t walk = facade->ZipRemoteFolder(listing, PROTOCOL_FTP, zipPath, wxString(), &client,
                                                  nullptr, TRANSFER_BINARY, true);
    ASSERT_EQ(1u, walk);
    ASSERT_TRUE(PumpUntil([&] { return !client.zips.empty(); }));
    EXPECT_EQ(-1, client.zips[0].walk);  // the archive was started
    EXPECT_EQ(zipPath, client.zips[0].path);

    ftpWorkerMsg* index = facade->FindJob(TASK_GET_ZIP_STREAM, wxT("ftp://h/pub/site/index.html"));
    ftpWorkerMsg* img = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/pub/site/img/"));
    ASSERT_TRUE(index && img);
    EXPECT_EQ(2u, facade->Jobs().size());  // no link, nothing outside the folder
    EXPECT_EQ(1, index->clientId);
    EXPECT_EQ(5u, index->fileSize);

    // The download writes its bytes through the sink as the stream command
    // does on the worker thread.
    ASSERT_TRUE(WriteToJobStream(index, "hello", 5));
    const uint32_t indexId = index->jobId;
    Finish(index, wxString());
    ASSERT_TRUE(PumpUntil([&] { return Gone(indexId); }));
    EXPECT_EQ(1u, client.zips.size());  // the listing of img is still out

    // The folder's listing goes to the zip thread, which queues its files.
    const uint32_t imgId = img->jobId;
    Finish(img, wxT("-rw-r--r-- 1 o g 3 Jan 1 2010 a.png\r\n")
                wxT("-rw-r--r-- 1 o g 3 Jan 1 2010 /etc/shadow\r\n")
                wxT("drwxr-xr-x 2 o g 4096 Jan 1 2010 ..\r\n"));
    ftpWorkerMsg* png = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        png = facade->FindJob(TASK_GET_ZIP_STREAM, wxT("ftp://h/pub/site/img/a.png"));
        return png && Gone(imgId);
    }));
    EXPECT_EQ(1u, facade->Jobs().size());

    ASSERT_TRUE(WriteToJobStream(png, "PNG", 3));
    Finish(png, wxString());
    ASSERT_TRUE(PumpUntil([&] { return client.zips.size() == 2; }));
    EXPECT_EQ(1, client.zips[1].walk);
    EXPECT_EQ(0, client.zips[1].failed);
    EXPECT_TRUE(Logged(wxT("Closing ZIP archive, batch 1 ends with job")));
    ASSERT_TRUE(PumpUntil([&] { return facade->manager->GetWalkCount() == 0; }));

    const std::map<wxString, std::string> entries = ReadZip(zipPath);
    const std::map<wxString, std::string> expected = {
        {wxT("img/"), ""}, {wxT("index.html"), "hello"}, {wxT("img/a.png"), "PNG"}};
    EXPECT_EQ(expected, entries);
}

TEST_F(TreeWalks, ZipWalkEndsWhenAListingIsEmptyOrAJobFails) {
    TempDir dir;
    ZipClient client;
    wxString listing;
    ListingText writer(&listing);
    writer.AddEntry(wxT("ftp://h/top/empty"), wxT("drwxr-xr-x"), 0, wxDateTime::Now());
    writer.AddEntry(wxT("ftp://h/top/gone.txt"), wxT("-rw-r--r--"), 0, wxDateTime::Now());
    facade->ZipRemoteFolder(listing, PROTOCOL_FTP, dir.File(wxT("t.zip")), wxString(), &client,
                            nullptr, TRANSFER_BINARY, true);
    ftpWorkerMsg* empty = facade->FindJob(TASK_DIR_LISTING, wxT("ftp://h/top/empty/"));
    ftpWorkerMsg* gone = facade->FindJob(TASK_GET_ZIP_STREAM, wxT("ftp://h/top/gone.txt"));
    ASSERT_TRUE(empty && gone);

    // An empty listing while a download is still out does not close the
    // archive under it.
    const uint32_t emptyId = empty->jobId;
    Finish(empty, wxString());
    ASSERT_TRUE(PumpUntil([&] { return Gone(emptyId); }));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(1u, client.zips.size());

    // The failed download reaches the caller, and the walk ends with it.
    const uint32_t goneId = gone->jobId;
    Finish(gone, wxString(), STATE_FAILED, CURLE_REMOTE_FILE_NOT_FOUND);
    ASSERT_TRUE(PumpUntil([&] { return client.zips.size() == 2; }));
    EXPECT_TRUE(client.HasState(static_cast<int>(goneId), STATE_FAILED));
    const std::map<wxString, std::string> expected = {{wxT("empty/"), ""}};
    EXPECT_EQ(expected, ReadZip(dir.File(wxT("t.zip"))));

    // A listing text without anything to fetch gives a complete, empty
    // archive at once; an archive that cannot be written is reported so.
    ZipClient quick;
    facade->ZipRemoteFolder(wxString(), PROTOCOL_FTP, dir.File(wxT("none.zip")), wxString(), &quick,
                            nullptr, TRANSFER_BINARY, true);
    ASSERT_TRUE(PumpUntil([&] { return quick.zips.size() == 2; }));
    EXPECT_EQ(0, quick.zips[1].failed);
    EXPECT_TRUE(ReadZip(dir.File(wxT("none.zip"))).empty());
    ZipClient broken;
    facade->ZipRemoteFolder(listing, PROTOCOL_FTP, dir.File(wxT("no/such/folder.zip")), wxString(),
                            &broken, nullptr, TRANSFER_BINARY, true);
    ASSERT_TRUE(PumpUntil([&] { return broken.zips.size() == 2; }));
    EXPECT_EQ(1, broken.zips[1].failed);
    ASSERT_TRUE(PumpUntil([&] { return facade->manager->GetWalkCount() == 0; }));
}

struct EndNotes {
    std::mutex lock;
    std::vector<std::pair<int, uint32_t>> calls;
    static void Record(void* data, int code, uint32_t job) {
        EndNotes* notes = static_cast<EndNotes*>(data);
        std::lock_guard<std::mutex> guard(notes->lock);
        notes->calls.emplace_back(code, job);
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(lock);
        return calls.size();
    }
};

TEST_F(TreeWalks, ZipThreadQueueAndRegistry) {
    ZipItemQueue queue;
    ZipItem item;
    item.jobId = 7;
    EXPECT_TRUE(queue.Push(item));
    EXPECT_TRUE(queue.Close());
    EXPECT_FALSE(queue.Push(item));
    EXPECT_EQ(1u, queue.Count());

    ThreadRegistry* registry = ThreadRegistry::GetInstance();
    int id = -1;
    EXPECT_FALSE(registry->Register(nullptr, &id));

    // An idle thread woken to an empty queue ends and says so with code 1.
    EndNotes notes;
    wxSemaphore* wakeUp = new wxSemaphore(0, 0);
    CZipThread* thread = new CZipThread(new ZipItemQueue, wakeUp, facade.get(), nullptr,
                                        &EndNotes::Record, &notes);
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Create());
    std::shared_ptr<ThreadEndSignal> ended = thread->EndSignal();
    ASSERT_TRUE(registry->Register(thread, &id));
    int second = -1;
    CZipThread* other = new CZipThread(new ZipItemQueue, new wxSemaphore(0, 0), facade.get(), nullptr,
                                       &EndNotes::Record, &notes);
    ASSERT_EQ(wxTHREAD_NO_ERROR, other->Create());
    std::shared_ptr<ThreadEndSignal> otherEnded = other->EndSignal();
    ASSERT_TRUE(registry->Register(other, &second));
    EXPECT_EQ(id + 1, second);
    CBaseThread* found = nullptr;
    EXPECT_TRUE(registry->Find(second, &found));
    EXPECT_EQ(other, found);
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Run());
    ASSERT_EQ(wxTHREAD_NO_ERROR, other->Run());

    thread->Wake();
    ASSERT_TRUE(ended->WaitFor(60000));
    ASSERT_TRUE(PumpUntil([&] { return notes.Count() == 1; }));
    EXPECT_EQ(1, notes.calls[0].first);
    EXPECT_FALSE(registry->Find(id, &found));  // it took itself out

    // A cancel-all stops the idle one that is left, through the facade's hook.
    EXPECT_TRUE(registry->Attach(facade.get()));
    facade->cancelJob(-1, false);
    ASSERT_TRUE(otherEnded->WaitFor(60000));
    EXPECT_EQ(0u, registry->Count());
    EXPECT_FALSE(registry->Unregister(12345));
    facade->SetCancelAllHook(nullptr, nullptr);
}

TEST_F(TreeWalks, ListingWithoutEntriesIsReportedByTheThread) {
    EndNotes notes;
    ZipItemQueue* queue = new ZipItemQueue;
    wxSemaphore* wakeUp = new wxSemaphore(0, 0);
    CZipThread* thread =
        new CZipThread(queue, wakeUp, facade.get(), nullptr, &EndNotes::Record, &notes);
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Create());
    std::shared_ptr<ThreadEndSignal> ended = thread->EndSignal();
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Run());
    ZipItem item;
    item.jobId = 42;
    item.listing = wxT("total 0\r\n");
    queue->Push(item);
    thread->Wake();
    ASSERT_TRUE(PumpUntil([&] { return notes.Count() == 1; }));
    thread->Wake();  // now empty: it ends
    ASSERT_TRUE(ended->WaitFor(60000));
    ASSERT_EQ(2u, notes.Count());
    EXPECT_EQ(std::make_pair(0, 42u), notes.calls[0]);
    EXPECT_EQ(1, notes.calls[1].first);
}

}  // namespace
}  // namespace vostrell
