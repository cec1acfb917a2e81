#include "tables/mapped_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sol {

TableLoadError MappedTable::map(const std::string& path, const std::array<char, 8>& magic, std::uint32_t version,
                                std::size_t headerBytes) {
    unmap();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return TableLoadError::cannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TableLoadError::cannotOpen;
    }
    const std::size_t bytes = std::size_t(st.st_size);
    if (bytes < headerBytes) {
        // Too short to map usefully; the magic still tells a foreign file.
        std::array<char, 8> start = {};
        const bool ours = ::read(fd, start.data(), start.size()) == ssize_t(start.size()) && start == magic;
        ::close(fd);
        return bytes >= start.size() && !ours ? TableLoadError::notATable : TableLoadError::truncated;
    }
    void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return TableLoadError::cannotOpen;
    data = static_cast<const std::uint64_t*>(mapped);
    size = bytes;
    headerWords = headerBytes / 8;
    const TableLoadError e = check(magic, version, headerBytes);
    if (e != TableLoadError::none) unmap();
    return e;
}

TableLoadError MappedTable::check(const std::array<char, 8>& magic, std::uint32_t version,
                                  std::size_t headerBytes) const {
    const TableHeader h = header<TableHeader>();
    if (h.magic != magic) return TableLoadError::notATable;
    if (h.version != version) return TableLoadError::wrongVersion;
    if (h.headerBytes != headerBytes) return TableLoadError::badLayout;
    std::uint64_t sum;
    std::memcpy(&sum, reinterpret_cast<const unsigned char*>(data) + headerBytes - sizeof sum, sizeof sum);
    if (headerChecksumOf(data, headerBytes) != sum) return TableLoadError::altered;
    // The header is as written; the file must hold the payload it names.
    const std::size_t payloadBytes = size - headerBytes;
    if (payloadBytes < h.payloadBytes) return TableLoadError::truncated;
    if (payloadBytes > h.payloadBytes || h.payloadBytes % 8 != 0) return TableLoadError::badLayout;
    if (checksumOf(payload(), payloadWords()) != h.payloadChecksum) return TableLoadError::altered;
    return TableLoadError::none;
}

std::string tableLoadErrorText(TableLoadError e, const char* table) {
    switch (e) {
    case TableLoadError::cannotOpen:
        return "cannot be read";
    case TableLoadError::truncated:
        return "is cut short";
    case TableLoadError::notATable:
        return std::string("is not a table of ") + table;
    case TableLoadError::wrongVersion:
        return "has another format version";
    case TableLoadError::altered:
        return "is altered (its checksum does not match)";
    case TableLoadError::badLayout:
        return "has sizes that do not fit its header";
    case TableLoadError::noWinnableTable:
        return "needs the table of winnable positions";
    case TableLoadError::otherWinnableTable:
        return "belongs to another table of winnable positions";
    case TableLoadError::none:
        break;
    }
    return "";
}

void MappedTable::unmap() {
    if (data) ::munmap(const_cast<std::uint64_t*>(data), size);
    data = nullptr;
    size = 0;
    headerWords = 0;
}

}  // namespace sol
