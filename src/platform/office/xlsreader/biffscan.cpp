#include "biffscan.h"

#include <cstring>

namespace office::biff {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA; // above it: markers, not sectors

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A compound file (the container of .xls books): sectors chained by an allocation table.
class Compound {
public:
    Compound(const std::uint8_t* data, std::size_t size) : d_(data), size_(size) {}

    bool open() {
        static const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (size_ < 512 || std::memcmp(d_, signature, 8) != 0)
            return false;
        shift_ = u16(d_ + 0x1E);
        miniShift_ = u16(d_ + 0x20);
        if ((shift_ != 9 && shift_ != 12) || miniShift_ != 6)
            return false;
        sector_ = std::size_t{1} << shift_;
        sectors_ = size_ / sector_; // an upper bound for every chain
        const std::uint32_t fatCount = u32(d_ + 0x2C);
        firstDir_ = u32(d_ + 0x30);
        cutoff_ = u32(d_ + 0x38);
        firstMiniFat_ = u32(d_ + 0x3C);
        std::uint32_t difat = u32(d_ + 0x44);
        std::uint32_t difatCount = u32(d_ + 0x48);
        if (fatCount > sectors_)
            return false;
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i) {
            const std::uint32_t s = u32(d_ + 0x4C + 4 * i);
            if (s == kFree)
                break;
            fatSectors.push_back(s);
        }
        // More table sectors are listed in a chain of their own.
        const std::size_t perDifat = sector_ / 4 - 1;
        for (std::uint32_t n = 0; n < difatCount && fatSectors.size() < fatCount; ++n) {
            const std::uint8_t* p = sectorData(difat);
            if (!p)
                return false;
            for (std::size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(p + 4 * i));
            difat = u32(p + 4 * perDifat);
        }
        for (std::uint32_t s : fatSectors) {
            const std::uint8_t* p = sectorData(s);
            if (!p)
                return false;
            for (std::size_t i = 0; i < sector_ / 4; ++i)
                fat_.push_back(u32(p + 4 * i));
        }
        return !fat_.empty();
    }

    // The stream named "Workbook" (BIFF8) or "Book" (BIFF5).
    bool workbook(std::vector<std::uint8_t>& out) {
        std::vector<std::uint8_t> dir;
        if (!chain(firstDir_, dir))
            return false;
        std::uint32_t rootStart = kEndOfChain;
        std::uint64_t rootSize = 0;
        for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
            const std::uint8_t* e = dir.data() + at;
            const int type = e[66];
            const std::uint32_t start = u32(e + 116);
            const std::uint64_t size = u32(e + 120); // the high half is not used by .xls books
            if (type == 5) {
                rootStart = start;
                rootSize = size;
                continue;
            }
            if (type != 2 || !(nameIs(e, "Workbook") || nameIs(e, "Book")))
                continue;
            if (size < cutoff_) {
                std::vector<std::uint8_t> mini;
                std::vector<std::uint8_t> miniFat;
                if (!chain(rootStart, mini) || !chain(firstMiniFat_, miniFat))
                    return false;
                mini.resize(std::min<std::uint64_t>(mini.size(), rootSize));
                return miniChain(start, size, mini, miniFat, out);
            }
            if (!chain(start, out))
                return false;
            if (out.size() > size)
                out.resize(size);
            return true;
        }
        return false;
    }

private:
    const std::uint8_t* sectorData(std::uint32_t s) const {
        if (s > kLastRegular)
            return nullptr;
        const std::size_t at = (static_cast<std::size_t>(s) + 1) << shift_;
        if (at > size_ || size_ - at < sector_)
            return nullptr;
        return d_ + at;
    }

    // A chain of sectors, each visited once at most: a loop in the table ends it as damaged.
    bool chain(std::uint32_t s, std::vector<std::uint8_t>& out) const {
        std::size_t steps = 0;
        while (s != kEndOfChain) {
            const std::uint8_t* p = sectorData(s);
            if (!p || s >= fat_.size() || ++steps > sectors_)
                return false;
            out.insert(out.end(), p, p + sector_);
            s = fat_[s];
        }
        return true;
    }

    bool miniChain(std::uint32_t s, std::uint64_t size, const std::vector<std::uint8_t>& mini,
                   const std::vector<std::uint8_t>& miniFat, std::vector<std::uint8_t>& out) const {
        const std::size_t unit = std::size_t{1} << miniShift_;
        const std::size_t entries = miniFat.size() / 4;
        std::size_t steps = 0;
        while (s != kEndOfChain && out.size() < size) {
            const std::size_t at = static_cast<std::size_t>(s) * unit;
            if (s > kLastRegular || s >= entries || at + unit > mini.size() || ++steps > entries)
                return false;
            out.insert(out.end(), mini.begin() + static_cast<std::ptrdiff_t>(at),
                       mini.begin() + static_cast<std::ptrdiff_t>(at + unit));
            s = u32(miniFat.data() + 4 * s);
        }
        if (out.size() > size)
            out.resize(size);
        return true;
    }

    static bool nameIs(const std::uint8_t* entry, const char* name) {
        const std::size_t bytes = u16(entry + 64);
        const std::size_t n = std::strlen(name);
        if (bytes != 2 * (n + 1))
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t ch = u16(entry + 2 * i);
            if (ch > 0x7F || std::tolower(ch) != std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        }
        return true;
    }

    const std::uint8_t* d_;
    std::size_t size_;
    int shift_ = 9;
    int miniShift_ = 6;
    std::size_t sector_ = 512;
    std::size_t sectors_ = 0;
    std::uint32_t firstDir_ = kEndOfChain;
    std::uint32_t cutoff_ = 4096;
    std::uint32_t firstMiniFat_ = kEndOfChain;
    std::vector<std::uint32_t> fat_;
};

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kFormula = 0x0006;

struct Record {
    std::uint16_t type;
    std::size_t length;
    const std::uint8_t* data;
};

// The record at pos, or false when the stream ends or the record runs past it.
bool record(const std::vector<std::uint8_t>& s, std::size_t pos, Record& r) {
    if (pos > s.size() || s.size() - pos < 4)
        return false;
    r.type = u16(s.data() + pos);
    r.length = u16(s.data() + pos + 2);
    if (s.size() - pos - 4 < r.length)
        return false;
    r.data = s.data() + pos + 4;
    return true;
}

} // namespace

Scan scan(const std::uint8_t* data, std::size_t size) {
    Scan result;
    Compound file(data, size);
    std::vector<std::uint8_t> stream;
    if (!file.open() || !file.workbook(stream))
        return result;
    Record r;
    if (!record(stream, 0, r) || r.type != kBof)
        return result;
    // The book's globals: where each worksheet's records start, and the password mark.
    std::vector<std::size_t> sheets;
    for (std::size_t pos = 4 + r.length; record(stream, pos, r); pos += 4 + r.length) {
        if (r.type == kEof)
            break;
        if (r.type == kFilePass)
            result.encrypted = true;
        // lbPlyPos (4 bytes), visibility, type: 0 is a worksheet.
        if (r.type == kBoundSheet && r.length >= 6 && r.data[5] == 0)
            sheets.push_back(u32(r.data));
    }
    for (std::size_t start : sheets) {
        std::vector<std::pair<int, int>> cells;
        int depth = 0;
        for (std::size_t pos = start; record(stream, pos, r); pos += 4 + r.length) {
            if (r.type == kBof) {
                ++depth;
            } else if (r.type == kEof) {
                if (--depth <= 0)
                    break;
            } else if (r.type == kFormula && depth == 1 && r.length >= 4) {
                cells.emplace_back(u16(r.data) + 1, u16(r.data + 2) + 1);
            }
            if (depth <= 0)
                break; // no BOF where the sheet should begin
        }
        result.formulas.push_back(std::move(cells));
    }
    result.ok = true;
    return result;
}

} // namespace office::biff
