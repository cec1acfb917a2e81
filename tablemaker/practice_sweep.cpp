#include "tablemaker/practice_sweep.h"

#include <cstring>
#include <stdexcept>

#include "tablemaker/side_by_side.h"

namespace sol::practice {

std::array<std::uint64_t, levelSlots> buildPracticeFile(const WinnableTable& winnable, const FewestTable& fewest,
                                                        std::vector<unsigned char>& file, int threads,
                                                        const std::function<void(const std::string&)>& progress) {
    FileHeader h = {};
    h.table.magic = fileMagic;
    h.table.version = formatVersion;
    h.winnableChecksum = winnable.checksum();
    LevelCounts counts = {};
    // Each level's ranks, by ball count and then rank as they are found.
    std::vector<std::vector<std::uint32_t>> byLevel(levelSlots);

    for (int balls = 1; balls < ballSlots; ++balls) {
        const std::vector<std::uint32_t> ranks = winnable.levelRanks(balls);
        // 0: not a practice position (its complement cannot be won, or it
        // is the won position itself).
        std::vector<std::uint8_t> levels(ranks.size(), 0);
        const auto part = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const TBallBits occ = ballBitsOfKey(winnable::keyOfRank(ranks[i], balls));
                const TBallBits complement = holeBits ^ occ;
                if (complement == 0 || !winnable.winnable(complement)) continue;
                const int moves = fewest.fewest(occ);
                if (moves < 0 || moves >= levelSlots)
                    throw std::logic_error("a winnable position without its fewest moves");
                levels[i] = std::uint8_t(moves);
            }
        };
        const std::size_t half = ranks.size() / 2;
        sideBySide(
            threads > 1, [&] { part(0, half); }, [&] { part(half, ranks.size()); });
        std::uint64_t found = 0;
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            if (levels[i] == 0) continue;
            byLevel[levels[i]].push_back(ranks[i]);
            ++counts[levels[i]][std::size_t(balls)];
            ++found;
        }
        progress(std::to_string(balls) + " balls: " + std::to_string(found) + " of " + std::to_string(ranks.size()) +
                 " winnable positions reached from the start");
    }

    std::vector<std::uint64_t> payload;
    for (int level = 0; level < levelSlots; ++level) {
        h.atLevel[std::size_t(level)] = byLevel[std::size_t(level)].size();
        h.positions += byLevel[std::size_t(level)].size();
    }
    payload.assign(std::size_t(payloadWords(h.positions)), 0);
    std::memcpy(payload.data(), &counts, sizeof counts);
    auto* out = reinterpret_cast<unsigned char*>(payload.data() + countWords);
    for (const std::vector<std::uint32_t>& ranks : byLevel) {
        std::memcpy(out, ranks.data(), ranks.size() * sizeof(std::uint32_t));
        out += ranks.size() * sizeof(std::uint32_t);
    }

    sealTableHeader(h, payload.data(), payload.size());
    file.resize(sizeof h + h.table.payloadBytes);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, payload.data(), h.table.payloadBytes);
    return h.atLevel;
}

}  // namespace sol::practice
