#include "trainer/winnable_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board_symmetry.h"
#include "trainer/table_mapping.h"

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
    unmapTableFile(data, mappedBytes);
    data = nullptr;
    mappedBytes = 0;
    loadedPath.clear();
}

WinnableLoadError WinnableTable::load(const std::string& path) {
    unmap();
    std::size_t size = 0;
    switch (mapTableFile(path, fileMagic, sizeof(FileHeader), data, size)) {
    case TableMapping::cannotOpen:
        return WinnableLoadError::cannotOpen;
    case TableMapping::truncated:
        return WinnableLoadError::truncated;
    case TableMapping::foreign:
        return WinnableLoadError::notATable;
    case TableMapping::mapped:
        break;
    }
    mappedBytes = size;
    const WinnableLoadError e = check(size);
    if (e != WinnableLoadError::none) unmap();
    if (e == WinnableLoadError::none) loadedPath = path;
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
std::uint64_t WinnableTable::checksum() const { return headerOf(data).checksum; }
std::uint64_t WinnableTable::goPositions() const { return headerOf(data).goPositions; }
std::uint64_t WinnableTable::ruleKeptPositions() const { return headerOf(data).ruleKept; }
std::uint64_t WinnableTable::levelSize(int balls) const {
    return loaded() && balls >= 0 && balls < levelCount ? levels[balls].count : 0;
}

namespace {

// Reads the Rice-coded gaps of one level's bit stream, from a block's start.
class GapReader {
public:
    GapReader(const WinnableTable::Bits* stream, std::uint64_t streamBits, std::uint64_t pos, int riceBits)
        : stream(stream), streamBits(streamBits), pos(pos), r(riceBits) {}
    // The next rank from the one before it; false past the stream's end.
    bool next(std::uint32_t& rank) {
        std::uint64_t q = 0;
        for (WinnableTable::Bits bits = window(pos); bits == 0; bits = window(pos)) {
            q += 64;
            pos += 64;
            if (pos >= streamBits) return false;
        }
        const int zeros = std::countr_zero(window(pos));
        q += std::uint64_t(zeros);
        pos += std::uint64_t(zeros) + 1;
        if (pos + std::uint64_t(r) > streamBits) return false;
        const std::uint64_t low = r == 0 ? 0 : window(pos) & ((WinnableTable::Bits{1} << r) - 1);
        pos += std::uint64_t(r);
        rank += std::uint32_t((q << r) | low) + 1;
        return true;
    }

private:
    // Up to 64 bits from `from`; the spare last word makes the second load safe.
    WinnableTable::Bits window(std::uint64_t from) const {
        const std::uint64_t w = from >> 6;
        const int off = int(from & 63);
        return off == 0 ? stream[w] : (stream[w] >> off) | (stream[w + 1] << (64 - off));
    }
    const WinnableTable::Bits* stream;
    std::uint64_t streamBits, pos;
    int r;
};

}  // namespace

std::int64_t WinnableTable::indexOf(Bits occ) const {
    occ &= holeBits;
    const int balls = std::popcount(occ);
    if (!loaded() || balls == 0) return -1;
    const LevelEntry& level = levels[balls];
    if (level.count == 0) return -1;
    const std::uint32_t rank = rankOf(symmetry::canonicalKey(occ));

    // The block that would hold the rank: the last one starting at or below it.
    const std::uint32_t* first = firstRank + level.firstBlock;
    const std::uint64_t blocks = blocksOf(level.count);
    const std::uint32_t* after = std::upper_bound(first, first + blocks, rank);
    if (after == first) return -1;
    const std::uint64_t block = std::uint64_t(after - first - 1);
    std::uint32_t at = first[block];
    std::uint64_t i = 0;
    if (at != rank) {
        const std::uint64_t keys = std::min<std::uint64_t>(blockKeys, level.count - block * blockKeys);
        GapReader gaps(stream, streamBits, bitOffset[level.firstBlock + block], level.riceBits);
        for (i = 1; i < keys && at < rank; ++i)
            if (!gaps.next(at)) return -1;
        if (at != rank) return -1;
        --i;
    }
    return std::int64_t(level.firstIndex + block * blockKeys + i);
}

WinnableTable::Answer WinnableTable::lookUp(Bits occ) const {
    const std::int64_t index = indexOf(occ);
    if (index < 0) return {};
    return {true, ((goBits[index >> 6] >> (index & 63)) & 1) != 0};
}

std::vector<std::uint32_t> WinnableTable::levelRanks(int balls) const {
    std::vector<std::uint32_t> ranks;
    if (!loaded() || balls < 1 || balls >= levelCount) return ranks;
    const LevelEntry& level = levels[balls];
    ranks.reserve(level.count);
    for (std::uint64_t block = 0; block < blocksOf(level.count); ++block) {
        std::uint32_t at = firstRank[level.firstBlock + block];
        ranks.push_back(at);
        const std::uint64_t keys = std::min<std::uint64_t>(blockKeys, level.count - block * blockKeys);
        GapReader gaps(stream, streamBits, bitOffset[level.firstBlock + block], level.riceBits);
        for (std::uint64_t i = 1; i < keys && gaps.next(at); ++i) ranks.push_back(at);
    }
    return ranks;
}

WinnableTable::Bits ballBitsOf(const TBallMap& balls) {
    WinnableTable::Bits occ = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && isHole(c)) occ |= WinnableTable::Bits{1} << c;
    return occ;
}

std::vector<std::string> winnableTablePlaces() {
    if (const char* chosen = std::getenv("SOLITAIRE_WINNABLE_TABLE"); chosen && *chosen) return {chosen};
    std::vector<std::string> places;
    // The data folder beside the program's own folder: build/share/... for
    // build/app/solitaire, /usr/share/... for /usr/bin or /usr/games.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, std::size_t(n));
        dir.erase(dir.find_last_of('/') + 1);
        places.push_back(dir + "../" WINNABLE_DATA_SUBDIR "/" + std::string(fileName));
    }
    places.push_back(WINNABLE_INSTALLED_FILE);
    places.push_back(WINNABLE_BUILT_FILE);
    return places;
}

bool loadWinnableTable(WinnableTable& table, std::string& problem) {
    const std::vector<std::string> places = winnableTablePlaces();
    for (const std::string& place : places) {
        if (!fileExists(place)) continue;
        const WinnableLoadError e = table.load(place);
        if (e == WinnableLoadError::none) return true;
        problem = "the table of winnable positions " + place + " " + winnableLoadErrorText(e) + "; not used";
        return false;
    }
    problem = "no table of winnable positions at " + places.front();
    if (places.size() > 1) problem += " nor " + std::to_string(places.size() - 1) + " other places";
    problem += "; not used";
    return false;
}

bool classRuleRefuses(const TBallMap& balls, const TJump& jump) {
    std::array<int, 4> count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1) ++count[cellClass[c]];
    --count[cellClass[jump.over]];
    return count[1] <= 0 || count[2] < count[3];
}

JumpVerdicts judgeLegalJumps(const WinnableTable& table, const TBallMap& balls) {
    JumpVerdicts v;
    const WinnableTable::Bits occ = ballBitsOf(balls);
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        if (!jumpFits(balls, jp)) continue;
        const WinnableTable::Bits after = occ ^ (WinnableTable::Bits{1} << jp.from) ^
                                          (WinnableTable::Bits{1} << jp.over) ^ (WinnableTable::Bits{1} << jp.to);
        const WinnableTable::Answer a = table.lookUp(after);
        v.list[v.count++] = {TJumpNr(j), a.winnable, classRuleRefuses(balls, jp), after == centreBit || a.goCanFinish};
    }
    return v;
}

}  // namespace sol
