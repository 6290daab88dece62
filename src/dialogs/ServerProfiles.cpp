#include "dialogs/ServerProfiles.h"

#include "settings/ConfigVLO.h"
#include "transfer/Protocol.h"

#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

int ConfigServerProfileStore::SaveServer(ServerRecord& server) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return config ? config->SaveServer(server) : -1;
}

bool ConfigServerProfileStore::DeleteServer(int id) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!config) return false;
    config->DeleteServer(id);
    if (config->GetServerById(id).IDServer == id) return false;
    config->DeleteServerFavorites(id);
    return true;
}

void ServerProfileSet::Load(const ServerRecordList& stored) {
    m_entries.clear();
    m_nextNewId = -1;
    for (const ServerRecord& record : stored) m_entries[record.IDServer] = {record, PROFILE_UNCHANGED};
}

void ServerProfileSet::Merge(const ServerRecord& record) {
    auto found = m_entries.find(record.IDServer);
    if (found == m_entries.end()) {
        m_entries[record.IDServer] = {record, PROFILE_NEW};
        return;
    }
    ServerProfileEntry& entry = found->second;
    if (entry.state == PROFILE_DELETED) return;
    entry.record = record;
    if (entry.state == PROFILE_UNCHANGED) entry.state = PROFILE_MODIFIED;
}

bool ServerProfileSet::Remove(int id) {
    auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.state == PROFILE_DELETED) return false;
    if (found->second.state == PROFILE_NEW)
        m_entries.erase(found);
    else
        found->second.state = PROFILE_DELETED;
    return true;
}

const ServerProfileEntry* ServerProfileSet::Find(int id) const {
    auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::vector<ServerRecord> ServerProfileSet::Listed() const {
    std::vector<ServerRecord> listed;
    for (const auto& item : m_entries) {
        if (item.second.state != PROFILE_DELETED) listed.push_back(item.second.record);
    }
    // The map is walked in id order, so a stable sort leaves equal names in id order.
    std::stable_sort(listed.begin(), listed.end(), [](const ServerRecord& a, const ServerRecord& b) {
        return a.ServerName.compare(b.ServerName) < 0;
    });
    return listed;
}

ServerProfileSet::Fault ServerProfileSet::CheckPending(int& id, wxString& message) const {
    const std::vector<ServerRecord> listed = Listed();
    for (const ServerRecord& record : listed) {
        const ServerProfileEntry* entry = Find(record.IDServer);
        if (!entry || entry->state == PROFILE_UNCHANGED) continue;
        id = record.IDServer;
        if (TrimAsciiSpace(record.ServerName).empty()) {
            message = _("Please enter a nickname for the server profile.");
            return Fault::NO_NICKNAME;
        }
        const bool taken = std::any_of(listed.begin(), listed.end(), [&](const ServerRecord& other) {
            return other.IDServer != record.IDServer && other.ServerName == record.ServerName;
        });
        if (taken) {
            message = wxString::Format(_("Another server profile is already called \"%s\". Please give this "
                                         "profile a nickname of its own."),
                                       record.ServerName);
            return Fault::NICKNAME_TAKEN;
        }
        if (TrimAsciiSpace(record.Url).empty()) {
            message = wxString::Format(_("The server profile \"%s\" has no server address. Please enter the "
                                         "address your hosting provider gave you."),
                                       record.ServerName);
            return Fault::NO_ADDRESS;
        }
    }
    return Fault::NONE;
}

bool ServerProfileSet::Commit(IServerProfileStore& store, int& shownId, wxString& failedName) {
    // The ids first: settled entries move to their stored id while the walk goes on.
    std::vector<int> ids;
    for (const auto& item : m_entries) ids.push_back(item.first);
    for (int id : ids) {
        auto found = m_entries.find(id);
        if (found == m_entries.end()) continue;
        ServerProfileEntry entry = found->second;
        switch (entry.state) {
        case PROFILE_UNCHANGED:
            break;
        case PROFILE_MODIFIED:
        case PROFILE_NEW: {
            ServerRecord record = entry.record;
            const int stored = store.SaveServer(record);
            if (stored < 1) {
                failedName = entry.record.ServerName;
                return false;
            }
            m_entries.erase(found);
            record.IDServer = stored;
            m_entries[stored] = {record, PROFILE_UNCHANGED};
            if (id == shownId) shownId = stored;
            break;
        }
        case PROFILE_DELETED:
            if (!store.DeleteServer(id)) {
                failedName = entry.record.ServerName;
                return false;
            }
            m_entries.erase(found);
            break;
        }
    }
    return true;
}

namespace {

// A letter, digit or "_" (a word character of the address pattern).
bool IsWordChar(wxUniChar c) { return c == wxT('_') || wxIsalnum(c); }

bool IsHostChar(wxUniChar c) { return IsWordChar(c) || wxString(wxT("%#$@&+=/*.-")).Find(c) != wxNOT_FOUND; }

bool AllOf(const wxString& text, bool (*test)(wxUniChar)) {
    if (text.empty()) return false;
    for (wxUniChar c : text) {
        if (!test(c)) return false;
    }
    return true;
}

}  // namespace

// The accepted form is [scheme "://"] host, with blanks around it: a
// scheme of word characters, a host of word characters and "%#$@&+=/*.-".
// A colon has no place in the host, so "host:2121" is refused.
ServerTextCheck CheckServerText(const wxString& text) {
    ServerTextCheck check;
    wxString inner = text;
    inner.Trim(false).Trim(true);
    check.host = TrimAsciiSpace(text);
    wxString scheme, host = inner;
    const int separator = inner.Find(wxT("://"));
    if (separator != wxNOT_FOUND && AllOf(inner.Left(separator), IsWordChar)) {
        scheme = inner.Left(separator);
        host = inner.Mid(separator + 3);
    }
    if (!AllOf(host, IsHostChar)) return check;
    check.valid = true;
    check.host = host;
    if (!scheme.empty()) {
        scheme.MakeUpper();
        if (scheme == wxT("SFTP"))
            check.protocol = PROTOCOL_SFTP;
        else if (scheme == wxT("HTTPS"))
            check.protocol = PROTOCOL_HTTPS;
        else if (scheme == wxT("HTTP"))
            check.protocol = PROTOCOL_HTTP;
        else if (scheme == wxT("FTP"))
            check.protocol = PROTOCOL_FTP;
        else
            check.unknownScheme = true;
    }
    return check;
}

int StandardPort(int protocol) {
    switch (protocol) {
    case PROTOCOL_SFTP:
        return 22;
    case PROTOCOL_FTPS_IMPLICIT:
        return 990;
    case PROTOCOL_HTTP:
        return 80;
    case PROTOCOL_HTTPS:
        return 443;
    default:
        return 21;
    }
}

wxString TrimAsciiSpace(const wxString& text) {
    static const wxString kSpace = wxT(" \t\r\n\v\f");
    const size_t first = text.find_first_not_of(kSpace);
    if (first == wxString::npos) return wxString();
    const size_t last = text.find_last_not_of(kSpace);
    return text.Mid(first, last - first + 1);
}

}  // namespace vostrell
