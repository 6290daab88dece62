// The server profiles' rules without a window: the check of a typed server
// address, the protocols' standard ports and the pending set that only OK
// writes to the store.
#include "dialogs/ServerProfiles.h"
#include "support/TestEnv.h"
#include "transfer/Protocol.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vostrell {
namespace test {
namespace {

TEST(ServerText, TableOfTypedAddresses) {
    enum Why { NONE, SPACES, PORT, OTHER };
    struct Case {
        const wchar_t* typed;
        bool valid;
        const wchar_t* host;
        int protocol;  // -1: the chosen protocol stays
        bool unknownScheme;
        int port;  // -1: the profile's port stays
        Why why;
    };
    const Case cases[] = {
        {L" ftp://127.0.0.1 ", true, L"127.0.0.1", PROTOCOL_FTP, false, -1, NONE},
        {L"ftp://example", true, L"example", PROTOCOL_FTP, false, -1, NONE},
        {L"  host  ", true, L"host", -1, false, -1, NONE},
        {L"https://x", true, L"x", PROTOCOL_HTTPS, false, -1, NONE},
        {L"HTTP://shop.example.com/dir", true, L"shop.example.com/dir", PROTOCOL_HTTP, false, -1, NONE},
        {L"sftp://user@host", true, L"user@host", PROTOCOL_SFTP, false, -1, NONE},
        {L"gopher://host", true, L"host", -1, true, -1, NONE},
        // A port typed with the host goes to the port field.
        {L"ftp://127.0.0.1:2121", true, L"127.0.0.1", PROTOCOL_FTP, false, 2121, NONE},
        {L"host:2121", true, L"host", -1, false, 2121, NONE},
        {L" ftp://host:21 ", true, L"host", PROTOCOL_FTP, false, 21, NONE},
        {L"https://shop.example.com:8443/dir", true, L"shop.example.com/dir", PROTOCOL_HTTPS, false, 8443, NONE},
        {L"sftp://user@host:2222", true, L"user@host", PROTOCOL_SFTP, false, 2222, NONE},
        // Refused, each with its reason.
        {L"my host", false, L"my host", -1, false, -1, SPACES},
        {L"My shop", false, L"My shop", -1, false, -1, SPACES},
        {L"host:0", false, L"host:0", -1, false, -1, PORT},
        {L"host:65536", false, L"host:65536", -1, false, -1, PORT},
        {L"ftp://host:", false, L"ftp://host:", -1, false, -1, PORT},
        {L"host:ftp", false, L"host:ftp", -1, false, -1, PORT},
        {L"://host", false, L"://host", -1, false, -1, OTHER},
        {L"ftp://", false, L"ftp://", -1, false, -1, OTHER},
        {L"host!", false, L"host!", -1, false, -1, OTHER},
    };
    for (const Case& c : cases) {
        const ServerTextCheck check = CheckServerText(c.typed);
        EXPECT_EQ(c.valid, check.valid) << c.typed;
        EXPECT_EQ(wxString(c.host), check.host) << c.typed;
        EXPECT_EQ(c.protocol, check.protocol) << c.typed;
        EXPECT_EQ(c.unknownScheme, check.unknownScheme) << c.typed;
        EXPECT_EQ(c.port, check.port) << c.typed;
        const wxString why = check.refusal;
        switch (c.why) {
            case NONE:
                EXPECT_EQ(wxString(), why) << c.typed;
                break;
            case SPACES:
                EXPECT_TRUE(why.StartsWith(wxT("A server address has no spaces"))) << c.typed;
                break;
            case PORT:
                EXPECT_TRUE(why.StartsWith(wxT("A port after the server's name is a number from 1 to 65535")))
                    << c.typed;
                break;
            case OTHER:
                EXPECT_TRUE(why.StartsWith(wxT("This is no server address"))) << c.typed;
                break;
        }
    }
}

TEST(ServerText, StandardPortOfEveryProtocol) {
    const int ports[] = {21, 22, 990, 21, 21, 80, 443};
    for (int protocol = 0; protocol < FtpWorkerProtocols::GetProtocolCount(); ++protocol)
        EXPECT_EQ(ports[protocol], StandardPort(protocol)) << protocol;
}

ServerRecord Profile(int id, const wxString& name) {
    ServerRecord record;
    record.IDServer = id;
    record.ServerName = name;
    record.Url = name + wxT(".example");
    return record;
}

std::vector<wxString> Names(const ServerProfileSet& set) {
    std::vector<wxString> names;
    for (const ServerRecord& record : set.Listed()) names.push_back(record.ServerName);
    return names;
}

TEST(ServerProfileSet, MergeFollowsTheEntryState) {
    ServerProfileSet set;
    set.Load({Profile(1, wxT("one")), Profile(2, wxT("two")), Profile(3, wxT("three"))});
    ASSERT_TRUE(set.Remove(3));
    const int fresh = set.TakeNewId();
    EXPECT_EQ(-1, fresh);
    EXPECT_EQ(-2, set.TakeNewId());

    struct Case {
        int id;
        bool known;           // the set holds the id before the merge
        ProfileState before;  // its state then
        ProfileState after;
        bool replaced;
    };
    const Case cases[] = {
        {fresh, false, PROFILE_NEW, PROFILE_NEW, true},  // unknown id: comes in as new
        {fresh, true, PROFILE_NEW, PROFILE_NEW, true},
        {1, true, PROFILE_UNCHANGED, PROFILE_MODIFIED, true},
        {1, true, PROFILE_MODIFIED, PROFILE_MODIFIED, true},
        {3, true, PROFILE_DELETED, PROFILE_DELETED, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.known, set.Find(c.id) != nullptr) << c.id;
        if (c.known) {
            EXPECT_EQ(c.before, set.Find(c.id)->state) << c.id;
        }
        set.Merge(Profile(c.id, wxT("edited")));
        ASSERT_NE(nullptr, set.Find(c.id));
        EXPECT_EQ(c.after, set.Find(c.id)->state) << c.id;
        EXPECT_EQ(c.replaced, set.Find(c.id)->record.ServerName == wxT("edited")) << c.id;
    }
    EXPECT_EQ(PROFILE_UNCHANGED, set.Find(2)->state);
}

TEST(ServerProfileSet, ListedByCaseSensitiveNameWithoutDeleted) {
    ServerProfileSet set;
    set.Load({Profile(1, wxT("b")), Profile(2, wxT("A"))});
    EXPECT_EQ((std::vector<wxString>{wxT("A"), wxT("b")}), Names(set));
    set.Load({Profile(1, wxT("a")), Profile(2, wxT("B")), Profile(3, wxT("gone"))});
    set.Remove(3);
    EXPECT_EQ((std::vector<wxString>{wxT("B"), wxT("a")}), Names(set));
}

TEST(ServerProfileSet, CheckPendingNamesWhatKeepsAProfileFromBeingStored) {
    using Fault = ServerProfileSet::Fault;
    struct Case {
        const char* what;
        const wxChar* name;
        const wxChar* url;
        Fault fault;
    };
    const Case cases[] = {
        {"a complete profile", wxT("third"), wxT("third.example"), Fault::NONE},
        {"another's nickname", wxT("one"), wxT("x.example"), Fault::NICKNAME_TAKEN},
        {"a deleted profile's nickname is free", wxT("gone"), wxT("x.example"), Fault::NONE},
        {"names differing in case are two names, as the store keeps them", wxT("ONE"), wxT("x.example"), Fault::NONE},
        {"no server address", wxT("third"), wxT(""), Fault::NO_ADDRESS},
        {"blanks for a server address", wxT("third"), wxT("  "), Fault::NO_ADDRESS},
        {"no nickname", wxT(""), wxT("x.example"), Fault::NO_NICKNAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerProfileSet set;
        set.Load({Profile(1, wxT("one")), Profile(2, wxT("two")), Profile(3, wxT("gone"))});
        set.Remove(3);
        ServerRecord added = Profile(set.TakeNewId(), c.name);
        added.Url = c.url;
        set.Merge(added);
        int id = 0;
        wxString message;
        EXPECT_EQ(c.fault, set.CheckPending(id, message));
        if (c.fault == Fault::NONE) continue;
        EXPECT_EQ(added.IDServer, id);
        EXPECT_FALSE(message.empty());
        if (c.fault != Fault::NO_NICKNAME) {
            EXPECT_NE(wxNOT_FOUND, message.Find(wxString(wxT("\"")) + c.name + wxT("\"")));
        }
    }
    // Profiles as they were stored are not held against the owner's edits.
    ServerProfileSet stored;
    ServerRecord noAddress = Profile(3, wxT("old"));
    noAddress.Url.clear();
    stored.Load({Profile(1, wxT("same")), Profile(2, wxT("same")), noAddress});
    int id = 0;
    wxString message;
    EXPECT_EQ(Fault::NONE, stored.CheckPending(id, message));
}

TEST(ServerProfileSet, RemoveDropsNewMarksStored) {
    ServerProfileSet set;
    set.Load({Profile(5, wxT("stored"))});
    const int id = set.TakeNewId();
    set.Merge(Profile(id, wxT("new")));
    EXPECT_TRUE(set.Remove(id));
    EXPECT_EQ(nullptr, set.Find(id));
    EXPECT_TRUE(set.Remove(5));
    ASSERT_NE(nullptr, set.Find(5));
    EXPECT_EQ(PROFILE_DELETED, set.Find(5)->state);
    EXPECT_FALSE(set.Remove(5));
    EXPECT_FALSE(set.Remove(42));
}

// A store that records its calls and refuses the ids it is told to.
class RecordingStore : public IServerProfileStore {
public:
    int SaveServer(ServerRecord& server) override {
        calls.push_back(wxString::Format(wxT("save %d %s"), server.IDServer, server.ServerName));
        if (refuse.count(server.ServerName)) return -1;
        if (server.IDServer < 1) server.IDServer = nextId++;
        return server.IDServer;
    }
    bool DeleteServer(int id) override {
        calls.push_back(wxString::Format(wxT("delete %d"), id));
        return !refuseDelete.count(id);
    }
    std::vector<wxString> calls;
    std::set<wxString> refuse;
    std::set<int> refuseDelete;
    int nextId = 100;
};

TEST(ServerProfileSet, CommitWritesChangesInIdOrderAndSettlesThem) {
    ServerProfileSet set;
    set.Load({Profile(1, wxT("kept")), Profile(2, wxT("edited")), Profile(3, wxT("deleted"))});
    set.Merge(Profile(2, wxT("edited")));
    set.Remove(3);
    const int first = set.TakeNewId(), second = set.TakeNewId();
    set.Merge(Profile(first, wxT("first new")));
    set.Merge(Profile(second, wxT("second new")));

    RecordingStore store;
    int shown = first;
    wxString failed;
    ASSERT_TRUE(set.Commit(store, shown, failed));
    EXPECT_EQ((std::vector<wxString>{wxT("save -2 second new"), wxT("save -1 first new"), wxT("save 2 edited"),
                                     wxT("delete 3")}),
              store.calls);
    EXPECT_EQ(101, shown);  // the shown profile now has its stored id
    EXPECT_EQ(nullptr, set.Find(3));
    EXPECT_EQ(nullptr, set.Find(first));
    for (int id : {1, 2, 100, 101}) {
        ASSERT_NE(nullptr, set.Find(id)) << id;
        EXPECT_EQ(PROFILE_UNCHANGED, set.Find(id)->state) << id;
        EXPECT_EQ(id, set.Find(id)->record.IDServer) << id;
    }
    // Nothing is pending any more.
    store.calls.clear();
    EXPECT_TRUE(set.Commit(store, shown, failed));
    EXPECT_TRUE(store.calls.empty());
}

TEST(ServerProfileSet, RefusedCommitNamesTheProfileAndRepeatsNothing) {
    ServerProfileSet set;
    set.Load({Profile(1, wxT("stored")), Profile(2, wxT("refused")), Profile(3, wxT("deleted"))});
    const int fresh = set.TakeNewId();
    set.Merge(Profile(fresh, wxT("new")));
    set.Merge(Profile(2, wxT("refused")));
    set.Remove(3);

    RecordingStore store;
    store.refuse.insert(wxT("refused"));
    int shown = 2;
    wxString failed;
    EXPECT_FALSE(set.Commit(store, shown, failed));
    EXPECT_EQ(wxT("refused"), failed);
    EXPECT_EQ(2, shown);
    // The new profile reached the store and is settled; the deletion waits.
    EXPECT_EQ(PROFILE_UNCHANGED, set.Find(100)->state);
    EXPECT_EQ(PROFILE_DELETED, set.Find(3)->state);

    store.refuse.clear();
    store.calls.clear();
    EXPECT_TRUE(set.Commit(store, shown, failed));
    EXPECT_EQ((std::vector<wxString>{wxT("save 2 refused"), wxT("delete 3")}), store.calls);

    // A deletion the store refuses stays pending as well.
    set.Remove(1);
    store.refuseDelete.insert(1);
    EXPECT_FALSE(set.Commit(store, shown, failed));
    EXPECT_EQ(wxT("stored"), failed);
    EXPECT_EQ(PROFILE_DELETED, set.Find(1)->state);
}

TEST(ServerText, TrimTakesOnlyAsciiSpace) {
    EXPECT_EQ(wxT("a b"), TrimAsciiSpace(wxT(" \t\r\na b\n\v\f ")));
    EXPECT_EQ(wxString(), TrimAsciiSpace(wxT(" \t ")));
    // A no-break space is part of the text.
    EXPECT_EQ(wxString(L"\u00a0x\u00a0"), TrimAsciiSpace(wxString(L" \u00a0x\u00a0 ")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell
