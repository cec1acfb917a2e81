#include "trainer/best_finish.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/moves_count.h"
#include "trainer/best_finish_grid.h"
#include "trainer/fewest_questions.h"
#include "trainer/table_mapping.h"

namespace sol {

using namespace bestfinish;

namespace {

constexpr Bits bit(int cell) { return Bits{1} << cell; }
constexpr Bits cellsOf(const TJump& j) { return bit(j.from) | bit(j.over) | bit(j.to); }
constexpr bool fitsCells(Bits occ, const TJump& j) { return (occ & cellsOf(j)) == (bit(j.from) | bit(j.over)); }

constexpr Bits lowMask = (Bits{1} << 56) - 1;
// The search's memory stays bounded: past this many slots it starts over.
constexpr std::size_t firstSlots = std::size_t{1} << 16, mostSlots = std::size_t{1} << 23;
constexpr std::uint32_t checkEvery = 4096;

// Every bit of the key moves the low bits that pick the slot.
std::size_t homeOf(Bits key, std::size_t mask) {
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ULL;
    return std::size_t(key ^ (key >> 29)) & mask;
}

}  // namespace

BestFinishSearch::BestFinishSearch() { forget(); }

void BestFinishSearch::forget() {
    slots.assign(firstSlots, Entry{0, 0});
    mask = firstSlots - 1;
    used = 0;
}

void BestFinishSearch::grow() {
    if (slots.size() >= mostSlots) {
        forget();
        return;
    }
    std::vector<Entry> old(slots.size() * 2, Entry{0, 0});
    old.swap(slots);
    mask = slots.size() - 1;
    for (const Entry& e : old) {
        if (e.key == 0) continue;
        std::size_t s = homeOf(e.key, mask);
        while (slots[s].key != 0) s = (s + 1) & mask;
        slots[s] = e;
    }
}

bool BestFinishSearch::timeUp() {
    if (++sinceCheck < checkEvery) return stopped;
    sinceCheck = 0;
    if ((cancel && cancel->load(std::memory_order_relaxed)) || Clock::now() >= deadline) stopped = true;
    return stopped;
}

// A value is the holes of a one-ball finish in the position's own grid,
// with the fewest balls above them.
BestFinishSearch::Bits BestFinishSearch::solve(Bits g) {
    const int balls = std::popcount(g);
    if (balls <= 1) return g | Bits(balls) << ballsShift;
    const KeyImage ki = smallestImageOf(g);
    for (std::size_t s = homeOf(ki.key, mask);; s = (s + 1) & mask) {
        const Entry& e = slots[s];
        if (e.key == 0) break;
        if (e.key == ki.key) {
            const Bits holes = e.value & lowMask;
            return (holes ? symmetry::image(holes, inverseImage[std::size_t(ki.k)]) : 0) | (e.value & ~lowMask);
        }
    }
    if (timeUp()) return 0;

    // Nothing beats one ball on every hole the class allows, nor two balls
    // when it allows none.
    const Bits ends = endHoles[std::size_t(classOf(g))];
    const int least = ends ? 1 : 2;
    int best = INT32_MAX;
    Bits holes = 0;
    for (Bits rest = g; rest != 0; rest &= rest - 1) {
        const CellJumps& cj = cellJumps[std::size_t(std::countr_zero(rest))];
        for (int k = 0; k < cj.count; ++k) {
            const GridJump& j = cj.list[std::size_t(k)];
            if (!fits(g, j)) continue;
            const Bits r = solve(g ^ j.cells);
            if (stopped) return 0;
            const int b = int(r >> ballsShift);
            if (b < best) {
                best = b;
                holes = r & lowMask;
            } else if (b == best) {
                holes |= r & lowMask;
            }
            if (best == least && (least > 1 || holes == ends)) goto done;
        }
    }
    // No jump: the game ends here.
    if (best == INT32_MAX) return Bits(balls) << ballsShift;
done:
    if (best > 1) holes = 0;
    if (2 * (used + 1) > slots.size()) grow();
    std::size_t s = homeOf(ki.key, mask);
    while (slots[s].key != 0) s = (s + 1) & mask;
    slots[s] = {ki.key, (holes ? symmetry::image(holes, ki.k) : 0) | Bits(best) << ballsShift};
    ++used;
    return holes | Bits(best) << ballsShift;
}

BestFinish BestFinishSearch::find(Bits occ) {
    stopped = false;
    sinceCheck = checkEvery - 1;  // a deadline already past stops at once
    const Bits r = solve(symmetry::toGrid(occ & holeBits));
    if (stopped) return {};
    BestFinish best;
    best.known = true;
    best.balls = int(r >> ballsShift);
    best.holes = best.balls == 1 ? cellsOfGrid(r & lowMask) : 0;
    return best;
}

// The table.

std::string bestFinishLoadErrorText(TableLoadError e) { return tableLoadErrorText(e, "best finishes"); }

BestFinishTable::~BestFinishTable() { unmap(); }

void BestFinishTable::unmap() {
    unmapTableFile(data, mappedBytes);
    data = nullptr;
    mappedBytes = 0;
    winnable = nullptr;
    codes = nullptr;
}

TableLoadError BestFinishTable::load(const std::string& path, const WinnableTable& table) {
    unmap();
    if (!table.loaded()) return TableLoadError::noWinnableTable;
    if (const TableLoadError e = mapTableFile(path, fileMagic, sizeof(FileHeader), data, mappedBytes);
        e != TableLoadError::none)
        return e;
    const TableLoadError e = check(table);
    if (e != TableLoadError::none) unmap();
    return e;
}

TableLoadError BestFinishTable::check(const WinnableTable& table) {
    FileHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != fileMagic) return TableLoadError::notATable;
    if (h.version != formatVersion) return TableLoadError::wrongVersion;
    if (h.headerBytes != sizeof h) return TableLoadError::badLayout;
    FileHeader zeroed = h;
    zeroed.headerChecksum = 0;
    std::array<Bits, sizeof h / sizeof(Bits)> words;
    std::memcpy(words.data(), &zeroed, sizeof h);
    if (winnable::checksumOf(words.data(), words.size()) != h.headerChecksum) return TableLoadError::altered;
    const std::size_t size = mappedBytes - sizeof h;
    if (size < h.payloadBytes) return TableLoadError::truncated;
    if (size > h.payloadBytes || h.payloadBytes != payloadWords(h.positions) * sizeof(Bits))
        return TableLoadError::badLayout;
    const Bits* payload = data + sizeof h / sizeof(Bits);
    if (winnable::checksumOf(payload, std::size_t(h.payloadBytes / sizeof(Bits))) != h.checksum)
        return TableLoadError::altered;
    if (h.winnableChecksum != table.checksum() || h.positions != table.positions())
        return TableLoadError::otherWinnableTable;
    std::uint64_t counted = 0;
    for (std::uint64_t n : h.atBalls) counted += n;
    if (counted != h.positions || h.atBalls[0] != 0) return TableLoadError::badLayout;
    for (std::size_t balls = 0; balls < h.fewestBalls.size(); ++balls)
        for (std::size_t i = 0; i < h.fewestBalls[balls].size(); ++i) {
            const int b = h.fewestBalls[balls][i], before = i > 0 ? h.fewestBalls[balls][i - 1] : 1;
            if (b != 0 && (b <= before || b > int(balls))) return TableLoadError::badLayout;
        }
    fewestBalls = h.fewestBalls;
    winnable = &table;
    codes = payload;
    return TableLoadError::none;
}

bool BestFinishTable::holds(Bits occ) const { return loaded() && winnable->indexOf(holeBits & ~occ) >= 0; }

BestFinish BestFinishTable::lookUp(Bits occ) const {
    if (!loaded()) return {};
    occ &= holeBits;
    const Bits complement = holeBits & ~occ;
    const std::int64_t index = winnable->indexOf(complement);
    if (index < 0) return {};
    const int code = codeAt(codes, std::uint64_t(index));
    BestFinish best;
    best.known = true;
    if (code >= oneBallCodes) {
        best.balls = fewestBalls[std::size_t(std::popcount(occ))][std::size_t(code - oneBallCodes)];
        return best;
    }
    best.balls = 1;
    if (winnable->winnable(occ)) best.holes |= bit(centreCell);
    // The edge holes were stored in the image that keys the complement.
    const int back = inverseImage[std::size_t(smallestImageOf(symmetry::toGrid(complement)).k)];
    for (std::size_t e = 0; e < edgeHoles.size(); ++e)
        if (code & (1 << e)) best.holes |= bit(symmetry::imageCell(edgeHoles[e], back));
    return best;
}

std::string bestFinishTablePath(const WinnableTable& winnable) {
    const std::string& beside = winnable.path();
    return beside.substr(0, beside.find_last_of('/') + 1) + std::string(fileName);
}

bool loadBestFinishTable(BestFinishTable& table, const WinnableTable& winnable, std::string& problem) {
    const std::string path = bestFinishTablePath(winnable);
    const TableLoadError e = table.load(path, winnable);
    if (e == TableLoadError::none) return true;
    if (e == TableLoadError::noWinnableTable)
        problem = "no table of best finishes without the table of winnable positions";
    else if (e == TableLoadError::cannotOpen)
        problem = "no table of best finishes at " + path;
    else
        problem = "the table of best finishes " + path + " " + bestFinishLoadErrorText(e);
    problem += "; best finishes found by search";
    return false;
}

// The questions.

BestFinish BestFinishCoach::of(Bits occ) {
    occ &= holeBits;
    if (table.loaded()) {
        const BestFinish fromTable = table.lookUp(occ);
        if (fromTable.known) return fromTable;
    }
    return own.find(occ);
}

TJumpList BestFinishCoach::path(Bits occ, bool& known) {
    TJumpList path;
    occ &= holeBits;
    const BestFinish best = of(occ);
    known = best.known;
    if (!known) return path;
    const bool toCentre = best.centre();
    for (;;) {
        int chosen = 0;
        for (int j = 1; j <= jumpCount && chosen == 0; ++j) {
            const TJump& jp = jumpTable[j];
            if (!fitsCells(occ, jp)) continue;
            const Bits after = occ ^ cellsOf(jp);
            bool keeps = false;
            if (toCentre && winnable.loaded()) {
                keeps = winnable.winnable(after);
            } else {
                const BestFinish b = of(after);
                if (!b.known) {
                    known = false;
                    return {};
                }
                keeps = toCentre ? b.centre() : b.balls == best.balls;
            }
            if (keeps) chosen = j;
        }
        if (chosen == 0) return path;
        occ ^= cellsOf(jumpTable[chosen]);
        path.jumps[std::size_t(path.count++)] = TJumpNr(chosen);
    }
}

std::string bestFinishWords(const BestFinish& best) {
    if (best.balls != 1) return std::to_string(best.balls) + " balls";
    std::string words = "1 ball:";
    for (int c = 1; c <= cellCount; ++c)
        if (best.holes & bit(c)) words += " " + std::to_string(c);
    return words;
}

std::vector<JumpReview> reviewGame(const Engine& engine, const WinnableTable& winnable, const FewestTable& fewest,
                                   BestFinishCoach& coach) {
    std::vector<JumpReview> review;
    if (!winnable.loaded() || !fewest.loaded()) return review;
    const EngineState& s = engine.state();
    TBallMap balls = s.balls;
    for (int m = s.listState.moveNr - 1; m >= 1; --m) undoJump(balls, Engine::jump(s.moveList[m]));
    // The start first: its search serves the positions after it.
    bool centreBefore = winnable.winnable(ballBitsOf(balls));
    BestFinish bestBefore = centreBefore ? BestFinish{} : coach.of(ballBitsOf(balls));
    for (int m = 1; m <= s.listState.lastMove; ++m) {
        const TJumpNr jump = s.moveList[m];
        if (jump < 1 || jump > jumpCount) break;
        JumpReview r;
        r.jump = jump;
        const int chain = chainCellAfter(s, m - 1);
        TBallMap after = balls;
        applyJump(after, Engine::jump(jump));
        const bool centreAfter = winnable.winnable(ballBitsOf(after));
        BestFinish bestAfter;
        if (centreBefore && !centreAfter) {
            r.mark = JumpMark::lostCentre;
        } else if (centreBefore) {
            const int cost = fewestAfterJump(balls, chain, jump, fewest) - fewestFinish(balls, chain, fewest);
            r.mark = cost > 0 ? JumpMark::costMoves : JumpMark::best;
            r.movesCost = cost;
        }
        // Once the centre is lost, the fewest balls are what a jump can cost.
        if (!centreAfter) bestAfter = coach.of(ballBitsOf(after));
        if (!centreBefore) {
            if (!bestBefore.known) bestBefore = coach.of(ballBitsOf(balls));
            if (!bestBefore.known || !bestAfter.known) {
                r.mark = JumpMark::notKnown;
            } else if (bestAfter.balls > bestBefore.balls) {
                r.mark = JumpMark::costBalls;
                r.ballsNow = bestAfter.balls;
            }
        }
        review.push_back(r);
        balls = after;
        centreBefore = centreAfter;
        bestBefore = bestAfter;
    }
    return review;
}

}  // namespace sol
