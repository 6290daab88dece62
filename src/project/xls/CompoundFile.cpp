#include "project/xls/CompoundFile.h"

#include <algorithm>

namespace vostrell {
namespace xls {

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kEntriesPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kSmallStreamCutoff = 4096;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

void Put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PadTo(std::string& out, size_t size) {
    if (out.size() < size) out.append(size - out.size(), '\0');
}

// One 128-byte directory entry.
void PutEntry(std::string& out, const std::u16string& name, uint8_t type, uint32_t child,
              uint32_t start, uint32_t size) {
    const size_t begin = out.size();
    for (char16_t c : name) Put16(out, static_cast<uint16_t>(c));
    PadTo(out, begin + 64);
    Put16(out, name.empty() ? 0 : static_cast<uint16_t>((name.size() + 1) * 2));
    out += static_cast<char>(type);
    out += static_cast<char>(name.empty() ? 0 : 1);  // black: a tree of one node
    Put32(out, kNoStream);                           // left sibling
    Put32(out, kNoStream);                           // right sibling
    Put32(out, child);
    PadTo(out, begin + 116);  // class id, state bits, times
    Put32(out, start);
    Put32(out, size);
    Put32(out, 0);  // high half of the size, always 0 in version 3
}

}  // namespace

std::string BuildCompoundDocument(const std::u16string& streamName, const std::string& content) {
    const uint32_t streamSize =
        static_cast<uint32_t>(std::max<size_t>(content.size(), kSmallStreamCutoff));
    const uint32_t streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
    const uint32_t directorySector = streamSectors;

    // Enough FAT sectors to map every sector, themselves and the DIFAT
    // sectors that list the FAT sectors beyond the header's 109.
    uint32_t fatSectors = 1, difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > kHeaderFatEntries
                           ? (fatSectors - kHeaderFatEntries + kEntriesPerSector - 2) /
                                 (kEntriesPerSector - 1)
                           : 0;
        const uint64_t total = uint64_t(streamSectors) + 1 + fatSectors + difatSectors;
        if (uint64_t(fatSectors) * kEntriesPerSector >= total) break;
        ++fatSectors;
    }
    const uint32_t firstFat = directorySector + 1;
    const uint32_t firstDifat = firstFat + fatSectors;

    std::string out;
    out.reserve(kSectorSize * (1 + size_t(streamSectors) + 1 + fatSectors + difatSectors));

    // Header.
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    PadTo(out, 24);      // class id
    Put16(out, 0x003E);  // minor version
    Put16(out, 0x0003);  // major version 3
    Put16(out, 0xFFFE);  // little-endian
    Put16(out, 9);       // sectors of 2^9 bytes
    Put16(out, 6);       // mini sectors of 2^6 bytes
    PadTo(out, 40);
    Put32(out, 0);  // directory sectors (always 0 in version 3)
    Put32(out, fatSectors);
    Put32(out, directorySector);
    Put32(out, 0);  // transaction signature
    Put32(out, kSmallStreamCutoff);
    Put32(out, kEndOfChain);  // no mini FAT
    Put32(out, 0);
    Put32(out, difatSectors ? firstDifat : kEndOfChain);
    Put32(out, difatSectors);
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        Put32(out, i < fatSectors ? firstFat + i : kFreeSector);

    // The stream, padded to whole sectors.
    out += content;
    PadTo(out, kSectorSize * (1 + size_t(streamSectors)));

    // The directory: the root storage holding the stream.
    PutEntry(out, u"Root Entry", 5, 1, kEndOfChain, 0);
    PutEntry(out, streamName, 2, kNoStream, 0, streamSize);
    PutEntry(out, std::u16string(), 0, kNoStream, 0, 0);
    PutEntry(out, std::u16string(), 0, kNoStream, 0, 0);

    // The FAT: the stream's chain, the directory, the FAT and DIFAT sectors.
    const size_t fatStart = out.size();
    for (uint32_t s = 0; s < streamSectors; ++s) Put32(out, s + 1 < streamSectors ? s + 1 : kEndOfChain);
    Put32(out, kEndOfChain);
    for (uint32_t i = 0; i < fatSectors; ++i) Put32(out, kFatSector);
    for (uint32_t i = 0; i < difatSectors; ++i) Put32(out, kDifatSector);
    while (out.size() < fatStart + size_t(fatSectors) * kSectorSize) Put32(out, kFreeSector);

    // The DIFAT sectors: 127 FAT sector numbers each, then the next one.
    uint32_t listed = std::min(fatSectors, kHeaderFatEntries);
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t i = 0; i < kEntriesPerSector - 1; ++i)
            Put32(out, listed < fatSectors ? firstFat + listed++ : kFreeSector);
        Put32(out, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    return out;
}

}  // namespace xls
}  // namespace vostrell
