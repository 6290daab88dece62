#include "foundation/ForeignLinks.h"

#include <wx/filefn.h>
#include <wx/intl.h>

#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {

namespace {

std::string Bytes(const wxString& path) {
    const wxCharBuffer buffer = path.fn_str();
    return buffer.data() ? std::string(buffer.data()) : std::string();
}

wxString Text(const std::string& bytes) { return wxString(bytes.c_str(), *wxConvFileName); }

std::string LinkTarget(const std::string& link) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), size_t(length)) : std::string();
}

wxString UserName(uid_t uid) {
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    return ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
               ? wxString(found->pw_name, *wxConvFileName)
               : wxString::Format(wxT("%lu"), static_cast<unsigned long>(uid));
}

bool IsForeign(const struct stat& info) { return S_ISLNK(info.st_mode) && info.st_uid != ::geteuid() && info.st_uid != 0; }

// A link this user followed may lead through one of another user's: its
// target is walked too, a few links deep (a loop ends there).
const int kLinkDepth = 8;

bool WalkPath(std::string path, int depth, std::string& found, uid_t& owner) {
    if (path.empty()) return false;
    if (path[0] != '/') {
        std::vector<char> cwd(4096);
        if (!::getcwd(cwd.data(), cwd.size())) return false;
        path = std::string(cwd.data()) + "/" + path;
    }
    std::string prefix;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        prefix += "/" + part;
        if (part == "..") continue;
        struct stat info;
        if (::lstat(prefix.c_str(), &info) != 0) return false;  // nothing further to follow
        if (!S_ISLNK(info.st_mode)) continue;
        if (IsForeign(info)) {
            found = prefix;
            owner = info.st_uid;
            return true;
        }
        if (depth >= kLinkDepth) continue;
        std::string target = LinkTarget(prefix);
        if (target.empty()) continue;
        if (target[0] != '/') target = prefix.substr(0, prefix.rfind('/') + 1) + target;
        if (WalkPath(target, depth + 1, found, owner)) return true;
    }
    return false;
}

}  // namespace

bool IsLinkOfAnotherUser(const wxString& path, wxString* owner, wxString* target) {
    wxString plain = path;
    while (plain.length() > 1 && plain.EndsWith(wxFILE_SEP_PATH)) plain.RemoveLast();
    const std::string bytes = Bytes(plain);
    struct stat info;
    if (bytes.empty() || ::lstat(bytes.c_str(), &info) != 0 || !IsForeign(info)) return false;
    if (owner) *owner = UserName(info.st_uid);
    if (target) *target = Text(LinkTarget(bytes));
    return true;
}

wxString LinkOfAnotherUserOnPath(const wxString& path, wxString* owner, wxString* target) {
    std::string found;
    uid_t uid = 0;
    if (path.empty() || !WalkPath(Bytes(path), 0, found, uid)) return wxString();
    if (owner) *owner = UserName(uid);
    if (target) *target = Text(LinkTarget(found));
    return Text(found);
}

wxString LinkOfAnotherUserText(const wxString& link, const wxString& owner, const wxString& target) {
    return wxString::Format(_("\"%s\" is a link that another user (%s) put there, leading to \"%s\": "
                              "Vostrell neither reads nor writes the shop's files through it. Put the shop's "
                              "own folder back in its place."),
                            link, owner, target);
}

wxString WhyNotReadThroughLinks(const wxString& path) {
    wxString owner, target;
    const wxString link = LinkOfAnotherUserOnPath(path, &owner, &target);
    return link.empty() ? wxString() : LinkOfAnotherUserText(link, owner, target);
}

}  // namespace vostrell
