#include "tablemaker/fewest_sweep.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/board_symmetry.h"
#include "memory/mapped_array.h"
#include "tablemaker/key_grid.h"
#include "tablemaker/side_by_side.h"

namespace sol::fewest {

namespace {

using Bits = std::uint64_t;

using keygrid::gridBit;
using keygrid::gridOfKey;

struct Jump {
    Bits cells, over;  // from | over | to; from | over must hold balls
    int to;            // the grid bit number of the landing cell
};

// Jumps by the grid bit of their starting cell, up to four a cell.
struct CellJumps {
    std::array<Jump, 4> list = {};
    int count = 0;
};
constexpr std::array<CellJumps, 64> makeCellJumps() {
    std::array<CellJumps, 64> byCell = {};
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        CellJumps& c = byCell[std::size_t(std::countr_zero(gridBit(jp.from)))];
        c.list[std::size_t(c.count++)] = {gridBit(jp.from) | gridBit(jp.over) | gridBit(jp.to),
                                          gridBit(jp.from) | gridBit(jp.over), std::countr_zero(gridBit(jp.to))};
    }
    return byCell;
}
constexpr auto cellJumps = makeCellJumps();

constexpr bool fits(Bits g, const Jump& j) { return (g & j.cells) == j.over; }

// One ball count's positions and their fewest moves, found by key: an
// open-addressing table of key | moves << movesShift, 0 for an empty slot.
class LevelMap {
public:
    static constexpr int movesShift = 56;  // grid words use bits 0..54

    void build(const std::vector<Bits>& keys, const std::vector<std::uint8_t>& moves) {
        int bits = 4;
        while ((std::size_t{1} << bits) < keys.size() + keys.size() / 2) ++bits;
        shift = 64 - bits;
        mask = (std::size_t{1} << bits) - 1;
        slots = MappedArray<Bits>(mask + 1);
        constexpr std::size_t batch = 64;
        for (std::size_t i = 0; i < keys.size(); i += batch) {
            const std::size_t end = std::min(keys.size(), i + batch);
            for (std::size_t k = i; k < end; ++k) prefetch(keys[k]);
            for (std::size_t k = i; k < end; ++k) {
                std::size_t s = home(keys[k]);
                while (slots[s] != 0) s = (s + 1) & mask;
                slots[s] = keys[k] | Bits(moves[k]) << movesShift;
            }
        }
    }
    void prefetch(Bits key) const { __builtin_prefetch(&slots[home(key)]); }
    // The position's fewest moves, -1 when it is not there (not winnable).
    int find(Bits key) const {
        for (std::size_t s = home(key);; s = (s + 1) & mask) {
            const Bits e = slots[s];
            if (e == 0) return -1;
            if ((e & ((Bits{1} << movesShift) - 1)) == key) return int(e >> movesShift);
        }
    }

private:
    std::size_t home(Bits key) const { return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> shift); }
    MappedArray<Bits> slots{1};  // read at random: in large pages
    std::size_t mask = 0;
    int shift = 63;
};

// Chain ends looked at together, so that their slots load side by side.
struct Pending {
    Bits g, key;
    int to;
    int moves;
};

class Sweep {
public:
    explicit Sweep(const std::vector<LevelMap>& maps) : maps(maps) {}

    // 1 + the smallest fewest moves after any chain; -1 when no chain ends
    // in a winnable position. `now` and `next` are the caller's room.
    int fewestOf(Bits g, int balls, std::vector<Pending>& now, std::vector<Pending>& next) const {
        now.clear();
        for (Bits rest = g; rest != 0; rest &= rest - 1) gather(g, std::countr_zero(rest), balls - 1, now);
        const LevelMap& below = maps[std::size_t(balls - 1)];
        int least = INT32_MAX;
        for (Pending& p : now) {
            p.moves = below.find(p.key);
            if (p.moves >= 0) least = std::min(least, p.moves);
        }
        if (least == INT32_MAX) return -1;
        if (least == 0) return 1;
        // A chain is one move: going on from a position costs nothing, so
        // every end a chain can still reach has at least its number less
        // one. Only the ends after the first jump with the fewest can do
        // better than 1 + least, and only by reaching one with least - 1.
        std::erase_if(now, [&](const Pending& p) { return p.moves != least; });
        for (int left = balls - 1; !now.empty(); --left) {
            next.clear();
            for (const Pending& p : now) gather(p.g, p.to, left - 1, next);
            const LevelMap& map = maps[std::size_t(left - 1)];
            for (Pending& p : next) {
                p.moves = map.find(p.key);
                if (p.moves == least - 1) return least;
            }
            std::erase_if(next, [](const Pending& p) { return p.moves < 0; });
            now.swap(next);
        }
        return least + 1;
    }

private:
    // The jumps from one cell, their keys, and their slots on the way in.
    void gather(Bits g, int cell, int balls, std::vector<Pending>& out) const {
        const CellJumps& cj = cellJumps[std::size_t(cell)];
        for (int k = 0; k < cj.count; ++k) {
            const Jump& j = cj.list[std::size_t(k)];
            if (!fits(g, j)) continue;
            const Bits after = g ^ j.cells, key = symmetry::smallestImage(after);
            maps[std::size_t(balls)].prefetch(key);
            out.push_back({after, key, j.to, -1});
        }
    }

    const std::vector<LevelMap>& maps;
};

}  // namespace

std::array<std::uint64_t, mostMoves + 1> buildFewestFile(const WinnableTable& winnable,
                                                         std::vector<unsigned char>& file, int threads,
                                                         const std::function<void(const std::string&)>& progress) {
    FileHeader h = {};
    h.table.magic = fileMagic;
    h.table.version = formatVersion;
    h.positions = winnable.positions();
    h.winnableChecksum = winnable.checksum();
    std::vector<Bits> payload(std::size_t(payloadWords(h.positions)), 0);

    std::vector<LevelMap> maps(winnable::levelCount);
    Sweep sweep(maps);
    std::uint64_t index = 0;
    for (int balls = 1; balls < winnable::levelCount; ++balls) {
        const std::vector<std::uint32_t> ranks = winnable.levelRanks(balls);
        std::vector<Bits> keys(ranks.size());
        std::vector<std::uint8_t> moves(ranks.size(), 0);
        for (std::size_t i = 0; i < ranks.size(); ++i) keys[i] = gridOfKey(winnable::keyOfRank(ranks[i], balls));
        // The lone ball in the centre is the only winnable position of one ball.
        if (balls > 1) {
            const auto part = [&](std::size_t from, std::size_t to) {
                std::vector<Pending> now, next;
                for (std::size_t i = from; i < to; ++i) {
                    const int d = sweep.fewestOf(keys[i], balls, now, next);
                    moves[i] = std::uint8_t(d < 0 ? 255 : d);
                }
            };
            const std::size_t half = ranks.size() / 2;
            sideBySide(
                threads > 1, [&] { part(0, half); }, [&] { part(half, ranks.size()); });
        }
        int least = mostMoves, most = 0;
        for (std::uint8_t m : moves) {
            if (m > mostMoves) throw std::logic_error("a winnable position with no chain to a winnable one");
            least = std::min<int>(least, m);
            most = std::max<int>(most, m);
            ++h.atMoves[m];
        }
        if (moves.empty()) least = most = 0;
        if (most - least > nibbleMax) throw std::logic_error("fewest moves of one ball count spread beyond 15");
        h.base[std::size_t(balls)] = std::uint8_t(least);
        for (std::size_t i = 0; i < moves.size(); ++i, ++index)
            payload[index >> 4] |= Bits(moves[i] - least) << (4 * (index & 15));
        maps[std::size_t(balls)].build(keys, moves);
        progress(std::to_string(balls) + " balls: " + std::to_string(moves.size()) + " positions, " +
                 std::to_string(least) + " to " + std::to_string(most) + " moves");
    }
    if (index != h.positions) throw std::logic_error("the levels do not add up to the table's positions");

    sealTableHeader(h, payload.data(), payload.size());
    file.resize(sizeof h + h.table.payloadBytes);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, payload.data(), h.table.payloadBytes);
    return h.atMoves;
}

}  // namespace sol::fewest
