#include "transfer/ftpWorkerCmd_PUT.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ftpWorkerCmd_REMOTE.h"

#include <wx/dir.h>
#include <wx/filename.h>

namespace vostrell {

namespace {

void Log(const wchar_t* name, int level, const wxString& text) {
    VTRACE_LOG(L"ftpWorkerCmd_PUT", name, level, text);
}

}  // namespace

// ---------------------------------------------------------------------------
// A folder tree

bool ftpWorkerCmdPutFolder::Exec() {
    listAfter = job->message == wxT("RDIR");
    {
        ftpWorkerCmdMkd mkd(curlInfo);
        mkd.Setup(job, mustEndCallback, mustEndData);
        mkd.Exec();
        result = mkd.GetResult();
    }
    if (result != CURLE_OK) return false;
    job->SetRemoteFolderUrl(job->remoteUrl.empty() ? job->remoteName : job->remoteUrl + job->remoteName);
    Walk(wxString());
    return result == CURLE_OK;
}

bool ftpWorkerCmdPutFolder::Walk(const wxString& relative) {
    wxString local = job->localPath;
    if (!relative.empty()) local = local + wxFILE_SEP_PATH + relative;
    if (!wxDirExists(local)) return false;
    wxDir dir(local);
    if (!dir.IsOpened()) return false;
    const int hidden = job->listHidden ? wxDIR_HIDDEN : 0;
    const wxString folderUrl = relative.empty() ? job->remoteUrl : job->remoteUrl + relative;

    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | hidden); more; more = dir.GetNext(&name)) {
        job->transferSize += 1;
        if (!ProgressUpdateNotifier()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            return false;
        }
        ftpWorkerMsg* copy = job->MakeWorkingCopy();
        copy->handler = nullptr;  // lives for this step only
        copy->SetRemoteFolderUrl(folderUrl);
        copy->remoteName = name;
        {
            ftpWorkerCmdMkd mkd(curlInfo);
            mkd.Setup(copy);
            mkd.Exec();
        }
        delete copy;
        if (!Walk(relative.empty() ? name : relative + wxT("/") + name)) return false;
    }
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | hidden); more; more = dir.GetNext(&name)) {
        job->doneBytes += 1;
        if (!ProgressUpdateNotifier()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            return false;
        }
        if (!facade) {
            Log(L"ftpWorkerCmdPutFolder::Walk", TS_ERROR, wxT("No job facade to queue the files of a folder."));
            result = CURLE_FAILED_INIT;
            return false;
        }
        facade->SetNextJobServer(job->serverId, false);
        wxString folder = folderUrl;
        if (!folder.EndsWith(wxT("/"))) folder += wxT("/");
        facade->putFile(local + wxFILE_SEP_PATH + name, job->protocol, folder, name, job->proxy,
                        job->handler, job->passive, nullptr, false, job->clientId, job->transferMode,
                        listAfter);
    }
    return true;
}

}  // namespace vostrell
