// A growing array of plain values in memory mapped for it alone. Freed, its
// pages go straight back to the system, whatever the allocator would have
// kept for later: a count in the window takes a few hundred megabytes for a
// second and must not leave them resident. It grows by remapping, which
// moves no data. From 2 MiB on it asks for pages of that size: the tables
// kept in it (the count's levels, the table of solved positions) are read
// all over, and small pages would spend much of the time on address
// translation; the sweeps' arrays of tens of megabytes fault in a large
// page at a time instead of 512 small ones.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace sol {

template <class T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    MappedArray() = default;
    explicit MappedArray(std::size_t n) { resize(n); }
    ~MappedArray() { release(); }
    MappedArray(MappedArray&& o) noexcept { swap(o); }
    MappedArray& operator=(MappedArray&& o) noexcept {
        MappedArray(std::move(o)).swap(*this);
        return *this;
    }
    MappedArray(const MappedArray&) = delete;
    MappedArray& operator=(const MappedArray&) = delete;

    void push_back(const T& v) {
        if (count == room) reserve(room < 4096 / sizeof(T) ? 4096 / sizeof(T) : room * 2);
        items[count++] = v;
        used = std::max(used, count);
    }
    // New elements are zero. Pages never written are zero already: only
    // what was in use before is cleared.
    void resize(std::size_t n) {
        reserve(n);
        const std::size_t dirty = std::min(n, used);
        if (dirty > count) std::memset(static_cast<void*>(items + count), 0, (dirty - count) * sizeof(T));
        count = n;
        used = std::max(used, count);
    }
    // Room for n elements, to be written before they are read.
    void resizeForOverwrite(std::size_t n) {
        reserve(n);
        count = n;
        used = std::max(used, count);
    }
    // Keeps the memory for what comes next.
    void clear() { count = 0; }
    void reserve(std::size_t n) {
        if (n <= room) return;
        const std::size_t bytes = roundUp(n * sizeof(T));
        void* p = items ? ::mremap(items, roundUp(room * sizeof(T)), bytes, MREMAP_MAYMOVE)
                        : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        if (bytes >= largePage) ::madvise(p, bytes, MADV_HUGEPAGE);
        items = static_cast<T*>(p);
        room = bytes / sizeof(T);
    }
    void release() {
        if (items) ::munmap(items, roundUp(room * sizeof(T)));
        items = nullptr;
        count = room = used = 0;
    }

    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
    T& operator[](std::size_t i) { return items[i]; }
    const T& operator[](std::size_t i) const { return items[i]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

    void swap(MappedArray& o) noexcept {
        std::swap(items, o.items);
        std::swap(count, o.count);
        std::swap(room, o.room);
        std::swap(used, o.used);
    }

private:
    // Whole large pages once there is one, else whole small ones.
    static std::size_t roundUp(std::size_t bytes) {
        const std::size_t page = bytes >= largePage ? largePage : 4096;
        return (bytes + page - 1) / page * page;
    }
    static constexpr std::size_t largePage = std::size_t{2} << 20;
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
    std::size_t used = 0;  // the most elements ever in use: beyond, all is zero
};

}  // namespace sol
