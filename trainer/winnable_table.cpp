#include "trainer/winnable_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board_symmetry.h"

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
    return LevelReader(*this, balls).find(symmetry::canonicalKey(occ));
}

WinnableTable::LevelReader::LevelReader(const WinnableTable& t, int balls) : table(&t) {
    if (!t.loaded() || balls <= 0 || balls >= levelCount || t.levels[balls].count == 0) return;
    level = &t.levels[balls];
    first = t.firstRank + level->firstBlock;
    blocks = blocksOf(level->count);
}

// Up to 64 bits from `from`; the spare last word makes the second load safe.
WinnableTable::Bits WinnableTable::LevelReader::window(std::uint64_t from) const {
    const Bits* stream = table->stream;
    const std::uint64_t w = from >> 6;
    const int off = int(from & 63);
    return off == 0 ? stream[w] : (stream[w] >> off) | (stream[w + 1] << (64 - off));
}

void WinnableTable::LevelReader::enterBlock(std::uint64_t b) {
    block = b;
    keys = std::min<std::uint64_t>(blockKeys, level->count - b * blockKeys);
    index = 0;
    at = first[b];
    pos = table->bitOffset[level->firstBlock + b];
}

WinnableTable::Answer WinnableTable::LevelReader::find(Bits key) {
    if (!level) return {};
    const std::uint32_t rank = rankOf(key);
    const bool after = block != UINT64_MAX && rank >= asked;
    asked = rank;
    if (after && (block + 1 == blocks || rank < first[block + 1])) {
        // In the block being decoded: either ahead of the key reached, or
        // between the last key asked and it, and so not in the table.
        if (rank < at) return {};
    } else {
        // The block that would hold the rank: the last one starting at or
        // below it. Asked in order, it is mostly one of the next few.
        std::uint64_t lo = after ? block + 1 : 0, step = 1;
        while (lo + step < blocks && first[lo + step] <= rank) {
            lo += step;
            step *= 2;
        }
        const std::uint32_t* end = first + std::min(blocks, lo + step);
        const std::uint32_t* past = std::upper_bound(first + lo, end, rank);
        if (past == first) return {};
        enterBlock(std::uint64_t(past - first - 1));
    }
    const int r = level->riceBits;
    const Bits lowMask = (Bits{1} << r) - 1;
    const std::uint64_t streamBits = table->streamBits;
    while (at < rank && index + 1 < keys) {
        // A gap: its high part in unary (zeros ended by a one), then r low
        // bits; mostly all within one window.
        std::uint64_t q = 0;
        Bits bits = window(pos);
        while (bits == 0) {
            q += 64;
            pos += 64;
            if (pos >= streamBits) return {};
            bits = window(pos);
        }
        const int zeros = std::countr_zero(bits);
        q += std::uint64_t(zeros);
        pos += std::uint64_t(zeros) + 1;
        if (pos + std::uint64_t(r) > streamBits) return {};
        const Bits low = zeros + r < 63 ? (bits >> (zeros + 1)) & lowMask : window(pos) & lowMask;
        pos += std::uint64_t(r);
        at += std::uint32_t((q << r) | low) + 1;
        ++index;
    }
    if (at != rank) return {};
    const std::uint64_t i = level->firstIndex + block * blockKeys + index;
    return {true, ((table->goBits[i >> 6] >> (i & 63)) & 1) != 0};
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
