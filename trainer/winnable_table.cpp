#include "trainer/winnable_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/board_symmetry.h"
#include "trainer/table_places.h"

namespace sol {

using namespace winnable;

namespace {

constexpr WinnableTable::Bits makeHoleBits() {
    WinnableTable::Bits b = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (isHole(c)) b |= WinnableTable::Bits{1} << c;
    return b;
}
constexpr WinnableTable::Bits holeBits = makeHoleBits();
constexpr WinnableTable::Bits centreBit = WinnableTable::Bits{1} << centreCell;

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const char* winnableLoadErrorText(WinnableLoadError e) {
    switch (e) {
    case WinnableLoadError::cannotOpen:
        return "cannot be read";
    case WinnableLoadError::truncated:
        return "is cut short";
    case WinnableLoadError::notATable:
        return "is not a table of winnable positions";
    case WinnableLoadError::wrongVersion:
        return "has another format version";
    case WinnableLoadError::altered:
        return "is altered (its checksum does not match)";
    case WinnableLoadError::badLayout:
        return "has sizes that do not fit its header";
    case WinnableLoadError::none:
        break;
    }
    return "";
}

WinnableTable::~WinnableTable() { unmap(); }

void WinnableTable::unmap() {
    if (data) ::munmap(const_cast<Bits*>(data), mappedBytes);
    data = nullptr;
    mappedBytes = 0;
}

WinnableLoadError WinnableTable::load(const std::string& path) {
    unmap();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return WinnableLoadError::cannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return WinnableLoadError::cannotOpen;
    }
    const std::size_t size = std::size_t(st.st_size);
    if (size < sizeof(FileHeader)) {
        // Too short to map usefully; the magic still tells a foreign file.
        std::array<char, sizeof fileMagic> magic = {};
        const bool isTable = ::read(fd, magic.data(), magic.size()) == ssize_t(magic.size()) && magic == fileMagic;
        ::close(fd);
        return size >= magic.size() && !isTable ? WinnableLoadError::notATable : WinnableLoadError::truncated;
    }
    // Mapped rather than read: the pages come straight from the file cache,
    // nothing is copied, and all are read in at once here.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return WinnableLoadError::cannotOpen;
    data = static_cast<const Bits*>(mapped);
    mappedBytes = size;
    const WinnableLoadError e = check(size);
    if (e != WinnableLoadError::none) unmap();
    return e;
}

WinnableLoadError WinnableTable::check(std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    FileHeader h;
    if (std::memcmp(bytes, fileMagic.data(), sizeof fileMagic) != 0) return WinnableLoadError::notATable;
    std::memcpy(&h, bytes, sizeof h);
    if (h.version != formatVersion) return WinnableLoadError::wrongVersion;
    if (h.headerBytes != sizeof h) return WinnableLoadError::badLayout;
    if (size - sizeof h < h.payloadBytes) return WinnableLoadError::truncated;
    if (size - sizeof h > h.payloadBytes || h.payloadBytes % sizeof(Bits) != 0) return WinnableLoadError::badLayout;
    const Bits* p = data + sizeof h / sizeof(Bits);
    if (checksumOf(p, std::size_t(h.payloadBytes / sizeof(Bits))) != h.checksum) return WinnableLoadError::altered;

    // The checksum is right; the sizes must still agree with each other
    // before anything is read through them.
    const std::uint64_t indexWords = paddedWords32(h.blocks), goWords = (h.positions + 63) / 64;
    const std::uint64_t levelWords = levelCount * sizeof(LevelEntry) / sizeof(Bits);
    if (h.blocks > UINT32_MAX || h.positions > UINT32_MAX || h.streamWords < 2 ||
        h.payloadBytes != (levelWords + 2 * indexWords + h.streamWords + goWords) * sizeof(Bits))
        return WinnableLoadError::badLayout;
    const auto* lv = reinterpret_cast<const LevelEntry*>(p);
    const auto* first = reinterpret_cast<const std::uint32_t*>(p + levelWords);
    const auto* offset = reinterpret_cast<const std::uint32_t*>(p + levelWords + indexWords);
    const Bits* bits = p + levelWords + 2 * indexWords;
    const Bits* go = bits + h.streamWords;
    std::uint64_t count = 0, blocks = 0, goCount = 0;
    for (int b = 0; b < levelCount; ++b) {
        if (lv[b].firstBlock != blocks || lv[b].firstIndex != count || lv[b].riceBits >= 32 ||
            (lv[b].count > 0 && b == 0))
            return WinnableLoadError::badLayout;
        // The block search needs each level's first ranks in order.
        for (std::uint64_t k = blocks + 1; k < blocks + blocksOf(lv[b].count) && k < h.blocks; ++k)
            if (first[k] <= first[k - 1]) return WinnableLoadError::badLayout;
        count += lv[b].count;
        blocks += blocksOf(lv[b].count);
    }
    const std::uint64_t streamBits = (h.streamWords - 1) * 64;  // the last word is a spare
    for (std::uint64_t b = 0; b < h.blocks; ++b)
        if (offset[b] > streamBits) return WinnableLoadError::badLayout;
    for (std::uint64_t w = 0; w < goWords; ++w) goCount += std::uint64_t(std::popcount(go[w]));
    if (count != h.positions || blocks != h.blocks || goCount != h.goPositions) return WinnableLoadError::badLayout;

    levels = lv;
    firstRank = first;
    bitOffset = offset;
    stream = bits;
    this->streamBits = streamBits;
    goBits = go;
    return WinnableLoadError::none;
}

namespace {

FileHeader headerOf(const WinnableTable::Bits* data) {
    FileHeader h = {};
    if (data) std::memcpy(&h, data, sizeof h);
    return h;
}

}  // namespace

std::uint64_t WinnableTable::positions() const { return headerOf(data).positions; }
std::uint64_t WinnableTable::goPositions() const { return headerOf(data).goPositions; }
std::uint64_t WinnableTable::ruleKeptPositions() const { return headerOf(data).ruleKept; }
std::uint64_t WinnableTable::levelSize(int balls) const {
    return loaded() && balls >= 0 && balls < levelCount ? levels[balls].count : 0;
}

WinnableTable::Answer WinnableTable::lookUp(Bits occ) const {
    occ &= holeBits;
    const int balls = std::popcount(occ);
    if (!loaded() || balls == 0) return {};
    const LevelEntry& level = levels[balls];
    if (level.count == 0) return {};
    const std::uint32_t rank = rankOf(symmetry::canonicalKey(occ));

    // The block that would hold the rank: the last one starting at or below it.
    const std::uint32_t* first = firstRank + level.firstBlock;
    const std::uint64_t blocks = blocksOf(level.count);
    const std::uint32_t* after = std::upper_bound(first, first + blocks, rank);
    if (after == first) return {};
    const std::uint64_t block = std::uint64_t(after - first - 1);
    std::uint32_t at = first[block];
    std::uint64_t i = 0;
    if (at != rank) {
        const std::uint64_t keys = std::min<std::uint64_t>(blockKeys, level.count - block * blockKeys);
        const int r = level.riceBits;
        std::uint64_t pos = bitOffset[level.firstBlock + block];
        // Up to 64 bits from `pos`; the spare last word makes the second load safe.
        const auto window = [&](std::uint64_t from) {
            const std::uint64_t w = from >> 6;
            const int off = int(from & 63);
            return off == 0 ? stream[w] : (stream[w] >> off) | (stream[w + 1] << (64 - off));
        };
        for (i = 1; i < keys && at < rank; ++i) {
            std::uint64_t q = 0;
            for (Bits bits = window(pos); bits == 0; bits = window(pos)) {
                q += 64;
                pos += 64;
                if (pos >= streamBits) return {};
            }
            const int zeros = std::countr_zero(window(pos));
            q += std::uint64_t(zeros);
            pos += std::uint64_t(zeros) + 1;
            if (pos + std::uint64_t(r) > streamBits) return {};
            const std::uint64_t low = r == 0 ? 0 : window(pos) & ((Bits{1} << r) - 1);
            pos += std::uint64_t(r);
            at += std::uint32_t((q << r) | low) + 1;
        }
        if (at != rank) return {};
        --i;
    }
    const std::uint64_t index = level.firstIndex + block * blockKeys + i;
    return {true, ((goBits[index >> 6] >> (index & 63)) & 1) != 0};
}

WinnableTable::Bits ballBitsOf(const TBallMap& balls) {
    WinnableTable::Bits occ = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && isHole(c)) occ |= WinnableTable::Bits{1} << c;
    return occ;
}

bool loadWinnableTable(WinnableTable& table, std::string& problem) {
    const std::string path = winnableTablePath();
    if (!fileExists(path)) {
        problem = "no table of winnable positions at " + path + "; not used";
        return false;
    }
    const WinnableLoadError e = table.load(path);
    if (e == WinnableLoadError::none) return true;
    problem = "the table of winnable positions " + path + " " + winnableLoadErrorText(e) + "; not used";
    return false;
}

bool classRuleRefuses(const TBallMap& balls, const TJump& jump) { return !classRuleAllows(countClasses(balls), jump); }

JumpVerdicts judgeLegalJumps(const WinnableTable& table, const TBallMap& balls) {
    JumpVerdicts v;
    const WinnableTable::Bits occ = ballBitsOf(balls);
    const TJumpList legal = legalJumps(balls);
    for (int k = 0; k < legal.count; ++k) {
        const TJumpNr j = legal.jumps[std::size_t(k)];
        const TJump& jp = jumpTable[j];
        const WinnableTable::Bits after = occ ^ (WinnableTable::Bits{1} << jp.from) ^
                                          (WinnableTable::Bits{1} << jp.over) ^ (WinnableTable::Bits{1} << jp.to);
        const WinnableTable::Answer a = table.lookUp(after);
        v.list[std::size_t(v.count++)] = {j, a.winnable, classRuleRefuses(balls, jp),
                                          after == centreBit || a.goCanFinish};
    }
    return v;
}

}  // namespace sol
