#include "tablemaker/best_finish_sweep.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "memory/mapped_array.h"
#include "tablemaker/key_grid.h"
#include "tablemaker/side_by_side.h"
#include "tables/best_finish_grid.h"

namespace sol::bestfinish {

namespace {

using keygrid::gridOfKey;

// A finish in the sweep: the fewest balls, or one ball (oneBall) on the
// centre (centreBit) and the edge holes of the low four bits, those in
// the orientation of the position's key.
using Finish = std::uint8_t;
constexpr Finish oneBall = 0x80, centreBit = 0x10, edgeBitsMask = 0x0F;

// Where image k takes each set of edge holes.
constexpr std::array<std::array<std::uint8_t, 16>, 8> makeEdgeImages() {
    std::array<std::array<std::uint8_t, 16>, 8> map = {};
    for (int k = 0; k < 8; ++k)
        for (int set = 0; set < 16; ++set) {
            int out = 0;
            for (std::size_t e = 0; e < edgeHoles.size(); ++e) {
                if (!(set & (1 << e))) continue;
                const int to = symmetry::imageCell(edgeHoles[e], k);
                for (std::size_t f = 0; f < edgeHoles.size(); ++f)
                    if (edgeHoles[f] == to) out |= 1 << f;
            }
            map[std::size_t(k)][std::size_t(set)] = std::uint8_t(out);
        }
    return map;
}
constexpr auto edgeImages = makeEdgeImages();
static_assert(edgeImages[1][1] == 1 && edgeImages[2][1] == 8, "a column flip keeps hole 4, a row flip takes it to 46");

// The finish of a lone ball, or why it cannot be.
Finish loneBall(Bits g) {
    if (g == gridBit(centreCell)) return oneBall | centreBit;
    for (std::size_t e = 0; e < edgeHoles.size(); ++e)
        if (g == gridBit(edgeHoles[e])) return Finish(oneBall | (1 << e));
    throw std::logic_error("a lone ball reached off the centre and the four edge holes");
}

// One ball count's positions by the key of their complement: an
// open-addressing table of key | finish << finishShift, 0 for an empty slot.
class LevelMap {
public:
    static constexpr int finishShift = 56;  // grid words use bits 0..54

    void build(const std::vector<Bits>& keys, const std::vector<Finish>& finishes) {
        int bits = 4;
        while ((std::size_t{1} << bits) < keys.size() + keys.size() / 2) ++bits;
        shift = 64 - bits;
        mask = (std::size_t{1} << bits) - 1;
        slots = MappedArray<Bits>(mask + 1);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            std::size_t s = home(keys[k]);
            while (slots[s] != 0) s = (s + 1) & mask;
            slots[s] = keys[k] | Bits(finishes[k]) << finishShift;
        }
    }
    void prefetch(Bits key) const { __builtin_prefetch(&slots[home(key)]); }
    // The finish of the position of that key; throws when it is not there.
    Finish find(Bits key) const {
        for (std::size_t s = home(key);; s = (s + 1) & mask) {
            const Bits e = slots[s];
            if (e == 0) throw std::logic_error("a jump from a reached position leads out of the table");
            if ((e & ((Bits{1} << finishShift) - 1)) == key) return Finish(e >> finishShift);
        }
    }

private:
    std::size_t home(Bits key) const { return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> shift); }
    MappedArray<Bits> slots{1};  // read at random: in large pages
    std::size_t mask = 0;
    int shift = 63;
};

// The best of the finishes after every jump of g (in its key's
// orientation), or its own when no jump remains.
Finish finishOf(Bits g, const LevelMap& below) {
    struct After {
        Bits key;
        int k;
    };
    std::array<After, jumpCount> after;
    int count = 0;
    for (Bits rest = g; rest != 0; rest &= rest - 1) {
        const CellJumps& cj = cellJumps[std::size_t(std::countr_zero(rest))];
        for (int i = 0; i < cj.count; ++i) {
            const GridJump& j = cj.list[std::size_t(i)];
            if (!fits(g, j)) continue;
            const KeyImage ki = smallestImageOf(holeGrid ^ g ^ j.cells);
            below.prefetch(ki.key);
            after[std::size_t(count++)] = {ki.key, ki.k};
        }
    }
    const int balls = std::popcount(g);
    if (count == 0) return balls == 1 ? loneBall(g) : Finish(balls);
    int fewest = INT32_MAX;
    Finish best = 0;
    for (int i = 0; i < count; ++i) {
        const After& a = after[std::size_t(i)];
        Finish f = below.find(a.key);
        const int b = (f & oneBall) ? 1 : f;
        if (b == 1)
            f = Finish((f & ~edgeBitsMask) | edgeImages[std::size_t(inverseImage[std::size_t(a.k)])][f & edgeBitsMask]);
        if (b < fewest) {
            fewest = b;
            best = f;
        } else if (b == 1) {
            best |= f;
        }
    }
    return best;
}

}  // namespace

std::array<std::uint64_t, holeCount + 1> buildBestFinishFile(const WinnableTable& winnable,
                                                             std::vector<unsigned char>& file, int threads,
                                                             const std::function<void(const std::string&)>& progress) {
    FileHeader h = {};
    h.table.magic = fileMagic;
    h.table.version = formatVersion;
    h.positions = winnable.positions();
    h.winnableChecksum = winnable.checksum();
    std::vector<Bits> payload(std::size_t(payloadWords(h.positions)), 0);

    // Where each level of the winnable table starts in its order.
    std::array<std::uint64_t, winnable::levelCount + 1> firstIndex = {};
    for (int w = 0; w < winnable::levelCount; ++w)
        firstIndex[std::size_t(w + 1)] = firstIndex[std::size_t(w)] + winnable.levelSize(w);
    if (firstIndex[winnable::levelCount] != h.positions)
        throw std::logic_error("the levels do not add up to the table's positions");

    LevelMap below;
    for (int balls = 1; balls < holeCount; ++balls) {
        const int w = holeCount - balls;  // the complements' ball count
        const std::vector<std::uint32_t> ranks = winnable.levelRanks(w);
        std::vector<Bits> keys(ranks.size());
        std::vector<Finish> finishes(ranks.size(), 0);
        for (std::size_t i = 0; i < ranks.size(); ++i) keys[i] = gridOfKey(winnable::keyOfRank(ranks[i], w));
        const auto part = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) finishes[i] = finishOf(holeGrid ^ keys[i], below);
        };
        const std::size_t half = ranks.size() / 2;
        sideBySide(
            threads > 1, [&] { part(0, half); }, [&] { part(half, ranks.size()); });

        // The level's best finishes of more than one ball, each given a code.
        std::array<int, holeCount + 1> codeOf = {};
        int codes = 0, most = 0;
        for (const Finish f : finishes)
            if (!(f & oneBall)) codeOf[f] = 1;
        for (int b = 2; b <= holeCount; ++b) {
            if (!codeOf[std::size_t(b)]) continue;
            if (codes == ballCodes) throw std::logic_error("more best finishes in one ball count than codes hold");
            h.fewestBalls[std::size_t(balls)][std::size_t(codes)] = std::uint8_t(b);
            codeOf[std::size_t(b)] = oneBallCodes + codes++;
            most = b;
        }
        std::uint64_t index = firstIndex[std::size_t(w)];
        for (const Finish f : finishes) {
            const int b = (f & oneBall) ? 1 : f;
            ++h.atBalls[std::size_t(b)];
            const int code = b == 1 ? f & edgeBitsMask : codeOf[std::size_t(b)];
            payload[index / codesPerWord] |= Bits(code) << (codeBits * (index % codesPerWord));
            ++index;
        }
        below.build(keys, finishes);
        progress(std::to_string(balls) + " balls: " + std::to_string(finishes.size()) + " positions, " +
                 std::to_string(codes) + " best finishes of more than one ball, up to " + std::to_string(most));
    }

    sealTableHeader(h, payload.data(), payload.size());
    file.resize(sizeof h + h.table.payloadBytes);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, payload.data(), h.table.payloadBytes);
    return h.atBalls;
}

}  // namespace sol::bestfinish
