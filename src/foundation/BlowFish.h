// The Blowfish block cipher (64-bit blocks, keys of up to 448 bits) with the
// ECB, CBC and CFB (64-bit feedback) modes. The enciphered values it makes
// are stored in files shared with the maker's other programs, so the byte
// layout (big-endian halves, whole blocks only) must not change.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vostrell {

enum BlowFishMode : int {
    BLOWFISH_ECB = 0,
    BLOWFISH_CBC = 1,
    BLOWFISH_CFB = 2,
};

// One 64-bit block as two 32-bit halves.
struct BlowFishBlock {
    uint32_t left = 0;
    uint32_t right = 0;
};

// Reads a block from 8 bytes: byte 0 is the most significant byte of the left half.
BlowFishBlock UnpackBlowFishBlock(const unsigned char* bytes);
// Writes a block back into 8 bytes in the same order.
void PackBlowFishBlock(const BlowFishBlock& block, unsigned char* bytes);

class CBlowFish {
public:
    static const int kMaxKeyLength = 56;
    static const size_t kBlockSize = 8;

    // Schedules the key (cut to 56 bytes). Every Encrypt and Decrypt call
    // starts its chain from initialChain, so calls are independent of each other.
    CBlowFish(const unsigned char* key, int keyLength, const unsigned char initialChain[8]);

    void EncipherBlock(BlowFishBlock& block) const;
    void DecipherBlock(BlowFishBlock& block) const;

    // mode: BLOWFISH_ECB, BLOWFISH_CBC or BLOWFISH_CFB. Only whole 8-byte
    // blocks are processed; a trailing partial block is left untouched in
    // the output. out may be the same buffer as in.
    void Encrypt(int mode, unsigned char* out, const unsigned char* in, size_t length) const;
    void Decrypt(int mode, unsigned char* out, const unsigned char* in, size_t length) const;
    // CFB encryption of the whole blocks of the buffer, in place.
    void EncryptInPlace(unsigned char* data, size_t length) const;

private:
    uint32_t F(uint32_t x) const;
    void EncryptBlocks(int mode, unsigned char* out, const unsigned char* in, size_t blocks) const;
    static bool CheckLength(size_t length);

    unsigned char m_initialChain[8];
    unsigned char m_chain[8];
    uint32_t m_p[18];
    uint32_t m_s[4][256];
};

}  // namespace vostrell
