#include "transfer/ftpWorkerCmd_POST.h"

#include "foundation/Trace.h"
#include "transfer/FtpWorkerMessages.h"

namespace vostrell {

void PostFieldList::Add(const PostField& field) {
    std::map<wxString, PostField>::iterator it = fields.find(field.GetName());
    if (it == fields.end())
        fields.insert(std::make_pair(field.GetName(), field));
    else
        it->second = field;  // keeps the name, takes the value
}

const char* PostFieldList::BuildBody() {
    body.clear();
    for (std::map<wxString, PostField>::const_iterator it = fields.begin(); it != fields.end(); ++it) {
        body += ToSystemCodePage(it->first);
        body += '=';
        body += it->second.HasData() ? it->second.GetData() : ToSystemCodePage(it->second.GetText());
        body += '&';
    }
    return body.c_str();
}

bool ftpWorkerCmdPost::Exec() {
    if (!ftpWorkerCmdBase::Exec()) return false;
    CURL* h = Handle();
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    const char* body = job->formFields ? job->formFields->BuildBody() : "";
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &ftpWorkerCmdBase::bufferWrite);
    optionText = job->message;
    long auth;
    if (httpAuthMode == 1)
        auth = CURLAUTH_BASIC;
    else if (httpAuthMode == 2)
        auth = CURLAUTH_DIGEST;
    else if (HasOption(optionText, wxT("digest")))
        auth = CURLAUTH_DIGEST;
    else if (HasOption(optionText, wxT("basic")))
        auth = CURLAUTH_BASIC;
    else
        auth = static_cast<long>(CURLAUTH_ANY);
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, auth);
    if (HasOption(optionText, wxT("head"))) curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    if (HasOption(optionText, wxT("insecure"))) {
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
    }
    job->message.clear();
    curl_easy_setopt(h, CURLOPT_WRITEDATA, NewJobBuffer(job));
    Perform();
    if (result != CURLE_OK) {
        VTRACE_LOG(L"ftpWorkerCmd_POST", L"ftpWorkerCmdPost::Exec", TS_WARNING,
                   wxString::Format(wxT("Curl returned error code %d for job %u."), result, job->jobId));
        HeaderLogDump();
        return false;
    }
    TakeText(job->buffer, job->message);
    return true;
}

}  // namespace vostrell
