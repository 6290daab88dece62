#include "project/PictureRecord.h"

#include "foundation/BoundedLock.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPictures.h"
#include "project/SafeFile.h"

#include <wx/file.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostrell {

namespace {

const char kHeader[] = "Tambrel Vostrell: pictures it placed here (size, time, name)";

// A name the record may hold: a file directly in the folder that the
// program names itself.
bool Recordable(const wxString& name) {
    if (name.empty() || name.find(wxFILE_SEP_PATH) != wxString::npos) return false;
    for (wxUniChar c : name)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F) return false;
    return IsProductPictureName(name) || IsLogoName(name);
}

}  // namespace

const wchar_t* const PictureRecord::kFileName = L".vostrell-pictures";

bool PictureRecord::IsIn(const wxString& folder) {
    struct stat info;
    return ::lstat(JoinPath(folder, kFileName).fn_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PictureRecord::IsLeftWrite(const wxString& name) {
    // The write beside: "." + the record's name + "." + six characters.
    const wxString prefix = wxT(".") + wxString(kFileName) + wxT(".");
    return name.length() == prefix.length() + 6 && name.StartsWith(prefix);
}

bool PictureRecord::StateOf(const wxString& path, State& state) {
    struct stat info;
    if (::lstat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    state.size = static_cast<int64_t>(info.st_size);
    state.seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    state.nanoseconds = static_cast<long>(info.st_mtim.tv_nsec);
    return true;
}

PictureRecord::PictureRecord(const wxString& folder) : m_folder(folder) {
    // The folder itself is locked: the record is replaced by a rename, so
    // a lock of its file would not hold past the first change. Whoever may
    // read the folder may hold that lock, for as long as they like: it is
    // waited for a short while only.
    m_lock = ::open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock >= 0) m_locked = boundedlock::Take(m_lock, LOCK_EX) == 0;
    const wxString path = JoinPath(folder, kFileName);
    // Never through a link, nor waiting on a pipe.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info;
    if (fd < 0 && errno == ELOOP) m_notPlain = true;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        m_notPlain = true;
        ::close(fd);
        return;
    }
    FILE* in = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!in) {
        if (fd >= 0) ::close(fd);
        return;
    }
    m_present = true;
    std::string text;
    char block[1 << 16];
    for (size_t read; (read = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, read);
    std::fclose(in);
    // After the heading, "<size> <seconds>.<nanoseconds> <name>" a line;
    // what does not read so is passed over.
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t start = at + 1;
        at = text.find('\n', start);
        const std::string line = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        char* end = nullptr;
        State state;
        state.size = std::strtoll(line.c_str(), &end, 10);
        if (!end || *end != ' ' || state.size < 0) continue;
        state.seconds = std::strtoll(end + 1, &end, 10);
        if (!end || *end != '.') continue;
        state.nanoseconds = std::strtol(end + 1, &end, 10);
        if (!end || *end != ' ') continue;
        const wxString name = wxString::FromUTF8(end + 1);
        if (Recordable(name)) m_entries[name] = state;
    }
}

PictureRecord::~PictureRecord() {
    if (m_lock >= 0) ::close(m_lock);  // which lets go of the lock
}

std::vector<wxString> PictureRecord::Names() const {
    std::vector<wxString> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries) names.push_back(entry.first);
    return names;
}

bool PictureRecord::StillPlaced(const wxString& name) const {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return false;
    State now;
    return StateOf(JoinPath(m_folder, name), now) && now == found->second;
}

bool PictureRecord::Note(const wxString& name) {
    State state;
    if (!Recordable(name) || !StateOf(JoinPath(m_folder, name), state)) return false;
    auto found = m_entries.find(name);
    if (found != m_entries.end() && found->second == state) return true;
    m_entries[name] = state;
    m_changed = true;
    return true;
}

void PictureRecord::Forget(const wxString& name) {
    if (m_entries.erase(name)) m_changed = true;
}

bool PictureRecord::Save() {
    if (m_notPlain) {
        errno = EEXIST;
        return false;
    }
    if (m_present && !m_changed) return true;
    std::string text(kHeader);
    text += '\n';
    char numbers[64];
    for (const auto& entry : m_entries) {
        std::snprintf(numbers, sizeof numbers, "%lld %lld.%09ld ", static_cast<long long>(entry.second.size),
                      static_cast<long long>(entry.second.seconds), entry.second.nanoseconds);
        text += numbers;
        text += entry.first.utf8_string();
        text += '\n';
    }
    const wxString path = JoinPath(m_folder, kFileName);
    wxLogNull quiet;
    wxFile file;
    const wxString temporary = safefile::CreateTemporaryBeside(path, file);
    if (temporary.empty() || !file.IsOpened()) return false;
    const bool written = safefile::CompleteTemporary(file, temporary, path, [&text](wxFile& out) {
        return out.Write(text.data(), text.size()) == text.size();
    });
    if (!written || std::rename(temporary.fn_str(), path.fn_str()) != 0) {
        const int why = errno;
        ::unlink(temporary.fn_str());
        errno = why;
        return false;
    }
    safefile::SyncFolderOf(path);
    m_present = true;
    m_changed = false;
    return true;
}

}  // namespace vostrell
