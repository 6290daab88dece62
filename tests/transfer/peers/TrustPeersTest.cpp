// Whom a transfer reaches: a server whose certificate the system does not
// vouch for, or whose host key was never accepted, is refused before the
// login travels, and the refusal names what it showed; once accepted it is
// reached, and a changed certificate or key is refused again, naming the one
// accepted before.
#include "PeerServers.h"

#include "support/TestEnv.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace vostrell {
namespace test {
namespace {

std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The first line a command prints.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        if (fgets(line, sizeof(line), pipe)) out = line;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// What OpenSSL's and OpenSSH's own tools call the fingerprints.
wxString CertificateFingerprintByOpenssl(const wxString& certificate) {
    const std::string line = CommandOutput("openssl x509 -noout -fingerprint -sha256 -in '" + U8(certificate) + "'");
    const size_t equals = line.find('=');
    return equals == std::string::npos ? wxString() : wxString::FromUTF8(line.substr(equals + 1).c_str());
}

wxString HostKeyFingerprintBySshKeygen(const wxString& publicKey) {
    // "256 SHA256:... comment (ED25519)"
    const std::string line = CommandOutput("ssh-keygen -E sha256 -lf '" + U8(publicKey) + "'");
    const size_t from = line.find(' ');
    const size_t to = from == std::string::npos ? from : line.find(' ', from + 1);
    return from == std::string::npos ? wxString() : wxString::FromUTF8(line.substr(from + 1, to - from - 1).c_str());
}

struct TrustCase {
    const char* name;
    PeerServers::Kind kind;
    int protocol;
};

const TrustCase kTrustCases[] = {
    {"FTPS_explicit", PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT},
    {"FTPS_implicit", PeerServers::FTPS_IMPLICIT, PROTOCOL_FTPS_IMPLICIT},
    {"HTTPS", PeerServers::HTTPS, PROTOCOL_HTTPS},
    {"SFTP", PeerServers::SFTP, PROTOCOL_SFTP},
};

class TrustPeersTest : public ::testing::TestWithParam<TrustCase> {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(GetParam().kind);
        if (!why.empty()) GTEST_SKIP() << U8(why);
        // No authority that vouches for the test certificate, no key known.
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
        ServerTrust::Get().SetFile(m_dir.File(wxT("trust.txt")));
    }
    void TearDown() override {
        ServerTrust::Get().SetFile(wxString());
        ftpWorkerCmdBase::SetCertificateAuthorityFile(wxString());
    }
    // Lists the server's top folder on a fresh handle; the job's end state.
    int List(ftpWorkerMsg& job) {
        FtpCurlInfo curl;
        job.taskType = TASK_DIR_LISTING;
        job.protocol = GetParam().protocol;
        job.remoteUrl = PeerServers::Get().FolderUrl(GetParam().kind);
        ftpWorkerCmdRdir command(&curl);
        command.Run(&job);
        return job.GetState();
    }
    bool IsSftp() const { return GetParam().protocol == PROTOCOL_SFTP; }
    wxString Fingerprint() const {
        return IsSftp() ? HostKeyFingerprintBySshKeygen(PeerServers::Get().HostKeyFile())
                        : CertificateFingerprintByOpenssl(PeerServers::Get().CertificateFile());
    }

    TempDir m_dir;
};

TEST_P(TrustPeersTest, RefusedUntilAcceptedAndRefusedAgainWhenItChanges) {
    PeerServers& peers = PeerServers::Get();
    const int loginsBefore = peers.CountLogins(GetParam().kind);
    const wxString expected = Fingerprint();
    ASSERT_FALSE(expected.empty());

    ftpWorkerMsg first(1, nullptr, false);
    ASSERT_EQ(List(first), STATE_FAILED);
    ASSERT_TRUE(first.refusedPeer) << U8(first.message);
    const PeerIdentity shown = *first.refusedPeer;
    EXPECT_EQ(shown.fingerprint, expected);
    EXPECT_EQ(shown.hostKey, IsSftp());
    EXPECT_FALSE(shown.Changed());
    EXPECT_EQ(shown.host, wxT("127.0.0.1"));
    EXPECT_EQ(shown.service, ServerTrust::ServiceOf(GetParam().protocol));
    if (IsSftp()) {
        EXPECT_EQ(shown.keyType, wxT("ssh-ed25519"));
    } else {
        EXPECT_NE(shown.subject.Find(wxT("127.0.0.1")), wxNOT_FOUND) << U8(shown.subject);
        EXPECT_NE(shown.reason.Find(wxT("self")), wxNOT_FOUND) << U8(shown.reason);
    }
    EXPECT_EQ(first.message, RefusedPeerText(shown));
    // The login never travelled.
    if (loginsBefore >= 0) {
        EXPECT_EQ(peers.CountLogins(GetParam().kind), loginsBefore);
    }

    // Accepted: the server is reached, and the answer is in the file.
    ASSERT_TRUE(ServerTrust::Get().Accept(shown));
    ftpWorkerMsg accepted(2, nullptr, false);
    EXPECT_EQ(List(accepted), STATE_FINISHED) << U8(accepted.message);
    EXPECT_FALSE(accepted.refusedPeer);
    EXPECT_EQ(ServerTrust(m_dir.File(wxT("trust.txt"))).Accepted(shown.service, shown.host, shown.port), expected);

    // Another certificate or key than the accepted one.
    wxString before = expected;
    if (IsSftp()) {
        ASSERT_TRUE(peers.RestartSftpWithNewHostKey());
    } else {
        PeerIdentity earlier = shown;
        earlier.fingerprint = wxT("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
        ASSERT_TRUE(ServerTrust::Get().Accept(earlier));
        before = earlier.fingerprint;
    }
    ftpWorkerMsg changed(3, nullptr, false);
    ASSERT_EQ(List(changed), STATE_FAILED);
    ASSERT_TRUE(changed.refusedPeer) << U8(changed.message);
    EXPECT_TRUE(changed.refusedPeer->Changed());
    EXPECT_EQ(changed.refusedPeer->previous, before);
    EXPECT_EQ(changed.refusedPeer->fingerprint, Fingerprint());
    EXPECT_NE(changed.refusedPeer->fingerprint, before);

    if (!IsSftp()) {
        // A certificate that an authority of the system vouches for, made
        // out for the server's name, needs nobody's answer.
        ftpWorkerCmdBase::SetCertificateAuthorityFile(peers.CertificateFile());
        ftpWorkerMsg vouched(4, nullptr, false);
        EXPECT_EQ(List(vouched), STATE_FINISHED) << U8(vouched.message);
        EXPECT_FALSE(vouched.refusedPeer);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, TrustPeersTest, ::testing::ValuesIn(kTrustCases),
                         [](const ::testing::TestParamInfo<TrustCase>& info) { return info.param.name; });

}  // namespace
}  // namespace test
}  // namespace vostrell
