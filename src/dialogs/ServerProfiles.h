// What the "My Servers" dialog does with server profiles, without its
// window: the set of pending changes that only OK writes to the settings
// store, the check of a typed server address and the standard port of each
// protocol. The dialog keeps one ServerProfileSet per run.
#pragma once

#include "settings/ConfigRecords.h"

#include <wx/string.h>

#include <map>
#include <vector>

namespace vostrell {

enum ProfileState {
    PROFILE_UNCHANGED = 0,  // as loaded from the store
    PROFILE_MODIFIED = 1,
    PROFILE_NEW = 2,      // not in the store yet; its id is a temporary negative one
    PROFILE_DELETED = 3,  // still in the store until the set is committed
};

struct ServerProfileEntry {
    ServerRecord record;
    ProfileState state = PROFILE_UNCHANGED;
};

// Where committed profiles go; the program's is the settings store.
class IServerProfileStore {
public:
    virtual ~IServerProfileStore() = default;
    // The stored id (a new one for a profile not stored yet), -1 on failure.
    virtual int SaveServer(ServerRecord& server) = 0;
    // Removes the profile and the remote favourites that name it; false
    // when the profile is still stored afterwards.
    virtual bool DeleteServer(int id) = 0;
};

// The settings store as the place of the profiles.
class ConfigServerProfileStore : public IServerProfileStore {
public:
    int SaveServer(ServerRecord& server) override;
    bool DeleteServer(int id) override;
};

class ServerProfileSet {
public:
    // Every stored profile, unchanged; new profiles count again from -1.
    void Load(const ServerRecordList& stored);
    // A temporary id for a new profile: -1, -2, -3 ...
    int TakeNewId() { return m_nextNewId--; }

    // Merges a profile built from the dialog's fields: an unknown id comes
    // in as new; an unchanged one becomes modified; a modified or new one
    // keeps its state; a deleted one is left as it is.
    void Merge(const ServerRecord& record);
    // Drops a new profile, marks a stored one deleted; false when the set
    // has no live profile of that id.
    bool Remove(int id);

    const ServerProfileEntry* Find(int id) const;
    // The profiles that are not deleted, ordered by name with a
    // case-sensitive comparison (equal names by id).
    std::vector<ServerRecord> Listed() const;
    bool IsEmpty() const { return m_entries.empty(); }
    const std::map<int, ServerProfileEntry>& Entries() const { return m_entries; }

    // What keeps the pending profiles from being stored, checked before
    // any is written: a new or changed profile without a nickname, with a
    // nickname another listed profile has too (the store keeps nicknames
    // unique), without a server address or with a text that is no server
    // address. NONE when every one can be stored; else the fault of the
    // first such profile in list order (it tells which field to correct),
    // its id and the owner's message.
    enum class Fault { NONE, NO_ADDRESS, NICKNAME_TAKEN, NO_NICKNAME, BAD_ADDRESS };
    Fault CheckPending(int& id, wxString& message) const;

    // Writes every pending change in ascending id order. Each change that
    // reaches the store is settled at once (a new profile takes its stored
    // id, a deleted one leaves the set), so committing again after a
    // failure repeats nothing. When the shown profile is stored, shownId
    // becomes its stored id. False at the first change the store refuses;
    // failedName is that profile's name.
    bool Commit(IServerProfileStore& store, int& shownId, wxString& failedName);

private:
    std::map<int, ServerProfileEntry> m_entries;
    int m_nextNewId = -1;
};

// The server field's text, checked when it loses the focus.
struct ServerTextCheck {
    bool valid = false;        // false: shown in red and kept as typed (trimmed)
    wxString host;             // the text to put in the field
    int protocol = -1;         // the protocol the scheme names; -1 to keep the chosen one
    bool unknownScheme = false;  // a scheme that no protocol of the list has
    int port = -1;             // the port typed after the host; -1 to keep the profile's
    wxString refusal;          // why an invalid text is no server address (translated)
};
ServerTextCheck CheckServerText(const wxString& text);

// The port a protocol of the dialog's list starts with.
int StandardPort(int protocol);

// Leading and trailing blanks, tabs and line breaks of the ASCII range
// removed (other white space is part of the text).
wxString TrimAsciiSpace(const wxString& text);

}  // namespace vostrell
