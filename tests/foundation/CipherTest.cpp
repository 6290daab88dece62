#include "foundation/AnsiCodePage.h"
#include "foundation/Base64.h"
#include "foundation/BlowFish.h"
#include "foundation/StringCipher.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vostrell;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((unsigned char)std::stoul(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string ToHex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

Bytes Random(std::mt19937& gen, size_t n) {
    Bytes out(n);
    for (auto& b : out) b = (unsigned char)gen();
    return out;
}

const unsigned char kZero[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// OpenSSL's Blowfish over the same key, as the reference for each mode.
struct Oracle {
    BF_KEY key;
    Oracle(const Bytes& k) { BF_set_key(&key, (int)k.size(), k.data()); }
    Bytes Run(int mode, const Bytes& in, const unsigned char iv[8], bool encrypt) {
        Bytes out(in.size());
        unsigned char chain[8];
        std::memcpy(chain, iv, 8);
        const int enc = encrypt ? BF_ENCRYPT : BF_DECRYPT;
        if (mode == BLOWFISH_ECB) {
            for (size_t i = 0; i < in.size(); i += 8) BF_ecb_encrypt(&in[i], &out[i], &key, enc);
        } else if (mode == BLOWFISH_CBC) {
            BF_cbc_encrypt(in.data(), out.data(), (long)in.size(), &key, chain, enc);
        } else {
            int num = 0;
            BF_cfb64_encrypt(in.data(), out.data(), (long)in.size(), &key, chain, &num, enc);
        }
        return out;
    }
};

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new test::ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Cipher test"), wxString());
        m_log->Log().Clear();
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    std::unique_ptr<test::ScopedRecordingLog> m_log;
};

TEST_F(CipherTest, BlowFishPublishedKnownAnswers) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        // Keys of other lengths.
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const Case& c : cases) {
        const Bytes key = FromHex(c.key);
        CBlowFish fish(key.data(), (int)key.size(), kZero);
        Bytes block = FromHex(c.plain);
        fish.Encrypt(BLOWFISH_ECB, block.data(), block.data(), 8);
        EXPECT_EQ(c.cipher, ToHex(block)) << c.key;
        fish.Decrypt(BLOWFISH_ECB, block.data(), block.data(), 8);
        EXPECT_EQ(c.plain, ToHex(block)) << c.key;

        BlowFishBlock b = UnpackBlowFishBlock(FromHex(c.plain).data());
        fish.EncipherBlock(b);
        unsigned char packed[8];
        PackBlowFishBlock(b, packed);
        EXPECT_EQ(c.cipher, ToHex(packed, 8)) << c.key;
    }
}

TEST_F(CipherTest, BlowFishChainedModesPublishedVector) {
    // "7654321 Now is the time for " with its terminating zero, whole blocks only.
    const Bytes key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    const Bytes iv = FromHex("FEDCBA9876543210");
    const std::string text("7654321 Now is the time for ", 29);
    Bytes plain(text.begin(), text.begin() + 24);
    CBlowFish fish(key.data(), (int)key.size(), iv.data());
    Bytes out(24);
    fish.Encrypt(BLOWFISH_CBC, out.data(), plain.data(), 24);
    EXPECT_EQ("6B77B4D63006DEE605B156E27403979358DEB9E7154616D9", ToHex(out));
    fish.Encrypt(BLOWFISH_CFB, out.data(), plain.data(), 24);
    EXPECT_EQ("E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200", ToHex(out));
}

TEST_F(CipherTest, BlowFishAgreesWithOpenSslInEveryModeAndKeyLength) {
    std::mt19937 gen(20240611);
    for (int keyLength = 1; keyLength <= CBlowFish::kMaxKeyLength; keyLength += 5) {
        const Bytes key = Random(gen, keyLength);
        const Bytes iv = Random(gen, 8);
        const Bytes plain = Random(gen, 64);
        CBlowFish fish(key.data(), keyLength, iv.data());
        Oracle oracle(key);
        for (int mode : {BLOWFISH_ECB, BLOWFISH_CBC, BLOWFISH_CFB}) {
            SCOPED_TRACE(testing::Message() << "key length " << keyLength << " mode " << mode);
            Bytes cipher(plain.size());
            fish.Encrypt(mode, cipher.data(), plain.data(), plain.size());
            EXPECT_EQ(ToHex(oracle.Run(mode, plain, iv.data(), true)), ToHex(cipher));

            // Decrypting in place gives the plain text back.
            Bytes back = cipher;
            fish.Decrypt(mode, back.data(), back.data(), back.size());
            EXPECT_EQ(ToHex(plain), ToHex(back));

            // Each call starts from the initial chain block again.
            Bytes again(plain.size());
            fish.Encrypt(mode, again.data(), plain.data(), plain.size());
            EXPECT_EQ(ToHex(cipher), ToHex(again));
        }
        Bytes inPlace = plain;
        fish.EncryptInPlace(inPlace.data(), inPlace.size());
        EXPECT_EQ(ToHex(oracle.Run(BLOWFISH_CFB, plain, iv.data(), true)), ToHex(inPlace));
    }
}

TEST_F(CipherTest, BlowFishKeyIsCutAt56Bytes) {
    std::mt19937 gen(7);
    const Bytes key = Random(gen, 60);
    const Bytes plain = Random(gen, 16);
    CBlowFish longKey(key.data(), 60, kZero);
    CBlowFish cutKey(key.data(), 56, kZero);
    CBlowFish shorterKey(key.data(), 55, kZero);
    Bytes a(16), b(16), c(16);
    longKey.Encrypt(BLOWFISH_ECB, a.data(), plain.data(), 16);
    cutKey.Encrypt(BLOWFISH_ECB, b.data(), plain.data(), 16);
    shorterKey.Encrypt(BLOWFISH_ECB, c.data(), plain.data(), 16);
    EXPECT_EQ(ToHex(b), ToHex(a));
    EXPECT_NE(ToHex(c), ToHex(a));
}

TEST_F(CipherTest, BlowFishBadLengthsAreReportedAndOnlyWholeBlocksTouched) {
    const Bytes key = FromHex("0123456789ABCDEF");
    CBlowFish fish(key.data(), 8, kZero);
    Bytes data(12, 0xAA);
    testing::internal::CaptureStdout();
    fish.Encrypt(BLOWFISH_CFB, data.data(), data.data(), data.size());
    EXPECT_EQ("Incorrect buffer length\n", testing::internal::GetCapturedStdout());
    EXPECT_NE(0xAA, data[0]);
    EXPECT_EQ("AAAAAAAA", ToHex(&data[8], 4));

    Bytes small(5, 0x55);
    testing::internal::CaptureStdout();
    fish.EncryptInPlace(small.data(), small.size());
    fish.Decrypt(BLOWFISH_ECB, small.data(), small.data(), 0);
    EXPECT_EQ("Incorrect buffer length\nIncorrect buffer length\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ("5555555555", ToHex(small));

    // No key at all: logged, and the cipher still works on the bare tables.
    const unsigned char none = 0;
    CBlowFish unkeyed(&none, 0, kZero);
    wxLog::FlushActive();
    EXPECT_TRUE(m_log->Log().Contains(wxT(":BlowFish:CBlowFish::CBlowFish:")));
    EXPECT_TRUE(m_log->Log().Contains(wxT("Incorrect key length")));
    Bytes block(8, 1), copy = block;
    unkeyed.Encrypt(BLOWFISH_ECB, block.data(), block.data(), 8);
    unkeyed.Decrypt(BLOWFISH_ECB, block.data(), block.data(), 8);
    EXPECT_EQ(ToHex(copy), ToHex(block));
}

TEST_F(CipherTest, Base64Rfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Base64Encode(c.first)) << c.first;
        EXPECT_EQ(c.first, Base64Decode(c.second)) << c.second;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back((char)i);
    const std::string encoded = Base64Encode(all);
    EXPECT_EQ(std::string::npos, encoded.find_first_of("\r\n"));
    EXPECT_EQ(all, Base64Decode(encoded));
    EXPECT_EQ("+/8=", Base64Encode(std::string("\xfb\xff", 2)));
}

TEST_F(CipherTest, Base64DecodeSkipsForeignCharactersAndStopsAfterPadding) {
    EXPECT_EQ("foobar", Base64Decode("Zm9v\r\nYmFy"));
    EXPECT_EQ("foobar", Base64Decode(" Zm9v YmFy\n"));
    EXPECT_EQ("f", Base64Decode("Zg==Zm9v"));
    EXPECT_EQ("fo", Base64Decode("Zm8=Zm9v"));
    EXPECT_EQ("", Base64Decode("Zm"));  // an incomplete group gives nothing
}

TEST_F(CipherTest, Base64BufferSizes) {
    const unsigned char data[5] = {1, 2, 3, 4, 5};
    bool error = true;
    EXPECT_EQ(8u, Base64Encode(data, 5, nullptr, 0, &error));
    EXPECT_FALSE(error);
    char out[8];
    EXPECT_EQ(0u, Base64Encode(data, 5, out, 7, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(8u, Base64Encode(data, 5, out, 8, &error));
    EXPECT_FALSE(error);

    // The decode bound counts a started group as whole.
    EXPECT_EQ(9u, Base64Decode(out, 9, nullptr, 0, &error));
    EXPECT_EQ(6u, Base64Decode(out, 8, nullptr, 0, &error));
    unsigned char back[6];
    EXPECT_EQ(0u, Base64Decode(out, 8, back, 5, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(5u, Base64Decode(out, 8, back, 6, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(0, std::memcmp(data, back, 5));
}

TEST_F(CipherTest, AnsiCodePageIsWindows1252) {
    std::string bytes;
    ASSERT_TRUE(TextToAnsi(wxString::FromUTF8("A\xC3\xA9\xE2\x82\xAC\xC5\x93\xE2\x80\x9D\xC3\xBF"), bytes));
    EXPECT_EQ("41E9809C94FF", ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    std::string every;
    for (int i = 0; i < 256; ++i) every.push_back((char)i);
    const wxString text = AnsiToText(every);
    EXPECT_EQ(256u, text.length());
    ASSERT_TRUE(TextToAnsi(text, bytes));
    EXPECT_EQ(every, bytes);

    wxString error;
    bytes = "left over";
    EXPECT_FALSE(TextToAnsi(wxString::FromUTF8("\xC5\x81\xC3\xB3""d\xC5\xBA"), bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(error.Contains(wxT("U+0141"))) << error;
    EXPECT_FALSE(TextToAnsi(wxString::FromUTF8("\xF0\x9F\x98\x80"), bytes, &error));  // outside the BMP
}

// The stored form rebuilt independently: Windows-1252 bytes, 0x03 padding,
// OpenSSL's CFB from a zero chain, base64.
std::string ReferenceStoredForm(const std::string& keyBytes, std::string plainBytes) {
    const size_t padded = (plainBytes.size() / 8 + 1) * 8;
    plainBytes.resize(padded, '\x03');
    Oracle oracle(Bytes(keyBytes.begin(), keyBytes.end()));
    Bytes cipher = oracle.Run(BLOWFISH_CFB, Bytes(plainBytes.begin(), plainBytes.end()), kZero, true);
    std::string out(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), cipher.data(), (int)cipher.size());
    out.resize(n);
    return out;
}

TEST_F(CipherTest, StringCipherStoredFormMatchesReference) {
    const struct {
        const char* key;  // UTF-8
        const char* plain;
        size_t storedLength;
    } cases[] = {
        {"FieldKey", "secret1", 12},   // 7 letters: 8 bytes
        {"FieldKey", "secret12", 24},  // 8 letters: 16 bytes, 8 of them padding
        {"FieldKey", "a", 12},
        {"Clave\xE2\x82\xAC", "Caf\xC3\xA9 5\xE2\x82\xAC", 12},
        {"0123456789012345678901234567890123456789012345678901234567890123456789", "long key", 24},
    };
    for (const auto& c : cases) {
        const wxString key = wxString::FromUTF8(c.key), plain = wxString::FromUTF8(c.plain);
        CStringCipher cipher(key);
        ASSERT_TRUE(cipher.IsOk());
        const wxString stored = cipher.Encrypt(plain);
        std::string keyBytes, plainBytes;
        ASSERT_TRUE(TextToAnsi(key, keyBytes));
        ASSERT_TRUE(TextToAnsi(plain, plainBytes));
        if (keyBytes.size() > 56) keyBytes.resize(56);
        EXPECT_EQ(ReferenceStoredForm(keyBytes, plainBytes), std::string(stored.ToAscii())) << c.plain;
        EXPECT_EQ(c.storedLength, stored.length()) << c.plain;
        EXPECT_EQ(plain, cipher.Decrypt(stored)) << c.plain;
        EXPECT_EQ(stored, cipher.Encrypt(plain));  // the chain restarts each time
    }
}

TEST_F(CipherTest, StringCipherKeysAndRefusals) {
    const wxString plain = wxString::FromUTF8("Jos\xC3\xA9 pays 10\xE2\x82\xAC");
    CStringCipher right(wxT("the right key"));
    CStringCipher wrong(wxT("the wrong key"));
    const wxString stored = right.Encrypt(plain);
    EXPECT_EQ(plain, right.Decrypt(stored));
    EXPECT_NE(plain, wrong.Decrypt(stored));
    EXPECT_EQ(wxString(), right.Encrypt(wxString()));
    EXPECT_EQ(wxString(), right.Decrypt(wxString()));
    EXPECT_EQ(wxT("ab"), right.Decrypt(right.Encrypt(wxT("ab")) + wxT("\n")));

    // No key: everything is the empty text.
    CStringCipher none{wxString()};
    EXPECT_FALSE(none.IsOk());
    EXPECT_EQ(wxString(), none.Encrypt(plain));
    EXPECT_EQ(wxString(), none.Decrypt(stored));

    // Texts Windows-1252 cannot hold are refused, never stored altered.
    wxString out = wxT("old"), error;
    EXPECT_FALSE(right.Encrypt(wxString::FromUTF8("Gda\xC5\x84sk"), out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(wxString(), right.Encrypt(wxString::FromUTF8("Gda\xC5\x84sk")));
    error.clear();
    EXPECT_FALSE(right.Encrypt(wxT("ab\x03" "cd"), out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(right.Encrypt(plain, out, &error));
    EXPECT_EQ(stored, out);

    CStringCipher badKey(wxString::FromUTF8("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"));
    EXPECT_FALSE(badKey.IsOk());
    EXPECT_FALSE(badKey.GetKeyError().empty());
    error.clear();
    EXPECT_FALSE(badKey.Encrypt(plain, out, &error));
    EXPECT_EQ(badKey.GetKeyError(), error);

    // Malformed stored texts give something, never a crash.
    right.Decrypt(wxT("%%%"));
    right.Decrypt(wxT("QQ=="));
    right.Decrypt(wxString::FromUTF8("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"));
}

}  // namespace
