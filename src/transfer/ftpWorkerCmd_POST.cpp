#include "transfer/ftpWorkerCmd_POST.h"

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
    SetUrl(BuildEscapedUrl(job->remoteUrl));
    const char* body = job->formFields ? job->formFields->BuildBody() : "";
    Curl().easy_setopt(Handle(), CURLOPT_POSTFIELDS, body);
    return PerformRequest(wxString(), L"ftpWorkerCmd_POST", L"ftpWorkerCmdPost::Exec");
}

}  // namespace vostrell
