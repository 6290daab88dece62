#include "foundation/BlowFish.h"

#include "foundation/BlowFishTables.h"
#include "foundation/Trace.h"

#include <cstdio>
#include <cstring>

namespace vostrell {

BlowFishBlock UnpackBlowFishBlock(const unsigned char* b) {
    BlowFishBlock block;
    block.left = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    block.right = (uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7];
    return block;
}

void PackBlowFishBlock(const BlowFishBlock& block, unsigned char* b) {
    b[0] = (unsigned char)(block.left >> 24);
    b[1] = (unsigned char)(block.left >> 16);
    b[2] = (unsigned char)(block.left >> 8);
    b[3] = (unsigned char)block.left;
    b[4] = (unsigned char)(block.right >> 24);
    b[5] = (unsigned char)(block.right >> 16);
    b[6] = (unsigned char)(block.right >> 8);
    b[7] = (unsigned char)block.right;
}

CBlowFish::CBlowFish(const unsigned char* key, int keyLength, const unsigned char initialChain[8]) {
    std::memcpy(m_initialChain, initialChain, sizeof m_initialChain);
    std::memcpy(m_chain, initialChain, sizeof m_chain);
    std::memcpy(m_p, kBlowFishInitP, sizeof m_p);
    std::memcpy(m_s, kBlowFishInitS, sizeof m_s);

    if (keyLength < 1 || !key) {
        // Nothing to mix in: the cipher stays keyed by the standard tables alone.
        VTRACE_LOG(L".\\BlowFish", L"CBlowFish::CBlowFish", TS_MESSAGE, wxT("Incorrect key length"));
        keyLength = 0;
    }
    if (keyLength > kMaxKeyLength) keyLength = kMaxKeyLength;

    if (keyLength > 0) {
        int k = 0;
        for (int i = 0; i < 18; ++i) {
            uint32_t word = 0;
            for (int n = 0; n < 4; ++n) {
                word = (word << 8) | key[k];
                if (++k >= keyLength) k = 0;
            }
            m_p[i] ^= word;
        }
    }

    BlowFishBlock block;
    for (int i = 0; i < 18; i += 2) {
        EncipherBlock(block);
        m_p[i] = block.left;
        m_p[i + 1] = block.right;
    }
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; i += 2) {
            EncipherBlock(block);
            m_s[box][i] = block.left;
            m_s[box][i + 1] = block.right;
        }
    }
}

uint32_t CBlowFish::F(uint32_t x) const {
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) +
           m_s[3][x & 0xFF];
}

void CBlowFish::EncipherBlock(BlowFishBlock& block) const {
    uint32_t left = block.left, right = block.right;
    for (int i = 0; i < 16; i += 2) {
        left ^= m_p[i];
        right ^= F(left);
        right ^= m_p[i + 1];
        left ^= F(right);
    }
    left ^= m_p[16];
    right ^= m_p[17];
    block.left = right;
    block.right = left;
}

void CBlowFish::DecipherBlock(BlowFishBlock& block) const {
    uint32_t left = block.left, right = block.right;
    for (int i = 17; i > 1; i -= 2) {
        left ^= m_p[i];
        right ^= F(left);
        right ^= m_p[i - 1];
        left ^= F(right);
    }
    left ^= m_p[1];
    right ^= m_p[0];
    block.left = right;
    block.right = left;
}

bool CBlowFish::CheckLength(size_t length) {
    if (length == 0 || length % kBlockSize != 0) {
        std::printf("Incorrect buffer length\n");
        return false;
    }
    return true;
}

void CBlowFish::Encrypt(int mode, unsigned char* out, const unsigned char* in, size_t length) const {
    CheckLength(length);
    EncryptBlocks(mode, out, in, length / kBlockSize);
}

void CBlowFish::EncryptBlocks(int mode, unsigned char* out, const unsigned char* in,
                              size_t blocks) const {
    BlowFishBlock chain = UnpackBlowFishBlock(m_chain);
    for (size_t n = 0; n < blocks; ++n) {
        const unsigned char* src = in + n * kBlockSize;
        unsigned char* dst = out + n * kBlockSize;
        BlowFishBlock block = UnpackBlowFishBlock(src);
        switch (mode) {
            case BLOWFISH_ECB:
                EncipherBlock(block);
                break;
            case BLOWFISH_CBC:
                block.left ^= chain.left;
                block.right ^= chain.right;
                EncipherBlock(block);
                chain = block;
                break;
            case BLOWFISH_CFB:
                EncipherBlock(chain);
                block.left ^= chain.left;
                block.right ^= chain.right;
                chain = block;
                break;
            default:
                return;
        }
        PackBlowFishBlock(block, dst);
    }
}

void CBlowFish::Decrypt(int mode, unsigned char* out, const unsigned char* in, size_t length) const {
    CheckLength(length);
    const size_t blocks = length / kBlockSize;
    BlowFishBlock chain = UnpackBlowFishBlock(m_chain);
    for (size_t n = 0; n < blocks; ++n) {
        const unsigned char* src = in + n * kBlockSize;
        unsigned char* dst = out + n * kBlockSize;
        const BlowFishBlock cipher = UnpackBlowFishBlock(src);
        BlowFishBlock block = cipher;
        switch (mode) {
            case BLOWFISH_ECB:
                DecipherBlock(block);
                break;
            case BLOWFISH_CBC:
                DecipherBlock(block);
                block.left ^= chain.left;
                block.right ^= chain.right;
                chain = cipher;
                break;
            case BLOWFISH_CFB:
                EncipherBlock(chain);
                block.left ^= chain.left;
                block.right ^= chain.right;
                chain = cipher;
                break;
            default:
                return;
        }
        PackBlowFishBlock(block, dst);
    }
}

void CBlowFish::EncryptInPlace(unsigned char* data, size_t length) const {
    CheckLength(length);
    EncryptBlocks(BLOWFISH_CFB, data, data, length / kBlockSize);
}

}  // namespace vostrell
