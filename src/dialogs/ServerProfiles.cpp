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
        const ServerTextCheck address = CheckServerText(record.Url);
        if (!address.valid) {
            message = address.refusal;
            return Fault::BAD_ADDRESS;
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

// The port typed after a host ("host:2121"): its digits' value, 0 when they
// are no port.
int PortOf(const wxString& digits) {
    if (digits.empty() || digits.length() > 5) return 0;
    long value = 0;
    for (wxUniChar c : digits) {
        if (c < wxT('0') || c > wxT('9')) return 0;
        value = value * 10 + (c.GetValue() - wxT('0'));
    }
    return value >= 1 && value <= 65535 ? static_cast<int>(value) : 0;
}

}  // namespace

// The accepted form is [scheme "://"] host [":" port], with blanks around
// it: a scheme of word characters, a host of word characters and
// "%#$@&+=/*.-" (a path may follow the name).
ServerTextCheck CheckServerText(const wxString& text) {
    ServerTextCheck check;
    wxString inner = TrimAsciiSpace(text);
    check.host = inner;
    wxString scheme, host = inner;
    const int separator = inner.Find(wxT("://"));
    if (separator != wxNOT_FOUND && AllOf(inner.Left(separator), IsWordChar)) {
        scheme = inner.Left(separator);
        host = inner.Mid(separator + 3);
    }
    // A port follows the host's name after a colon, before any path: the
    // last colon of the part up to the first "/", after any "user@".
    const int slash = host.Find(wxT('/'));
    const wxString authority = slash == wxNOT_FOUND ? host : host.Left(slash);
    const int colon = authority.Find(wxT(':'), true);
    const int at = authority.Find(wxT('@'), true);
    bool badPort = false;
    if (colon != wxNOT_FOUND && colon > at + 1) {
        check.port = PortOf(authority.Mid(colon + 1));
        if (check.port == 0) {
            check.port = -1;
            badPort = true;
        } else {
            host = authority.Left(colon) + (slash == wxNOT_FOUND ? wxString() : host.Mid(slash));
        }
    }
    if (badPort || !AllOf(host, IsHostChar)) {
        check.port = -1;
        if (inner.find_first_of(wxT(" \t\u00A0\u202F")) != wxString::npos)
            check.refusal = _("A server address has no spaces: type the server's name or number, such as "
                              "ftp.example.com or 192.168.1.10 (the nickname names the profile)");
        else if (badPort)
            check.refusal = _("A port after the server's name is a number from 1 to 65535, such as "
                              "ftp.example.com:2121");
        else
            check.refusal = _("This is no server address: type the server's name or number, such as "
                              "ftp.example.com or ftp://192.168.1.10:2121");
        return check;
    }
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
