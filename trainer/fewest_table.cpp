#include "trainer/fewest_table.h"

#include <bit>
#include <cstring>

#include "trainer/table_mapping.h"

namespace sol {

using namespace fewest;

std::string fewestLoadErrorText(FewestLoadError e) { return tableLoadErrorText(e, "fewest moves"); }

FewestTable::~FewestTable() { unmap(); }

void FewestTable::unmap() {
    unmapTableFile(data, mappedBytes);
    data = nullptr;
    mappedBytes = 0;
    winnable = nullptr;
    nibbles = nullptr;
    header = {};
}

FewestLoadError FewestTable::load(const std::string& path, const WinnableTable& table) {
    unmap();
    if (!table.loaded()) return FewestLoadError::noWinnableTable;
    if (const FewestLoadError e = mapTableFile(path, fileMagic, sizeof(FileHeader), data, mappedBytes);
        e != FewestLoadError::none)
        return e;
    const FewestLoadError e = check(table);
    if (e != FewestLoadError::none) unmap();
    return e;
}

FewestLoadError FewestTable::check(const WinnableTable& table) {
    FileHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != fileMagic) return FewestLoadError::notATable;
    if (h.version != formatVersion) return FewestLoadError::wrongVersion;
    if (h.headerBytes != sizeof h) return FewestLoadError::badLayout;
    const std::size_t size = mappedBytes - sizeof h;
    if (size < h.payloadBytes) return FewestLoadError::truncated;
    if (size > h.payloadBytes || h.payloadBytes != payloadWords(h.positions) * sizeof(Bits))
        return FewestLoadError::badLayout;
    const Bits* payload = data + sizeof h / sizeof(Bits);
    if (winnable::checksumOf(payload, std::size_t(h.payloadBytes / sizeof(Bits))) != h.checksum)
        return FewestLoadError::altered;
    if (h.winnableChecksum != table.checksum() || h.positions != table.positions())
        return FewestLoadError::otherWinnableTable;
    std::uint64_t counted = 0;
    for (std::uint64_t n : h.atMoves) counted += n;
    if (counted != h.positions) return FewestLoadError::badLayout;
    header = h;
    winnable = &table;
    nibbles = payload;
    return FewestLoadError::none;
}

int FewestTable::fewest(Bits occ) const {
    if (!loaded()) return -1;
    const std::int64_t index = winnable->indexOf(occ);
    const int balls = std::popcount(occ);
    if (index < 0 || balls >= winnable::levelCount) return -1;
    return header.base[std::size_t(balls)] + nibbleAt(nibbles, std::uint64_t(index));
}

std::uint64_t FewestTable::positionsAt(int moves) const {
    return moves >= 0 && moves <= mostMoves ? header.atMoves[std::size_t(moves)] : 0;
}

std::string fewestTablePath(const WinnableTable& winnable) {
    const std::string& beside = winnable.path();
    return beside.substr(0, beside.find_last_of('/') + 1) + std::string(fileName);
}

bool loadFewestTable(FewestTable& table, const WinnableTable& winnable, std::string& problem) {
    const std::string path = fewestTablePath(winnable);
    const FewestLoadError e = table.load(path, winnable);
    if (e == FewestLoadError::none) return true;
    if (e == FewestLoadError::noWinnableTable)
        problem = "no table of fewest moves without the table of winnable positions";
    else if (e == FewestLoadError::cannotOpen)
        problem = "no table of fewest moves at " + path;
    else
        problem = "the table of fewest moves " + path + " " + fewestLoadErrorText(e);
    problem += "; fewest moves not known";
    return false;
}

}  // namespace sol
