/*
 * Builds ZIP archives in memory for tests. BuildZip stores each entry as is with its real CRC and
 * size, and can mark one entry as a Unix symbolic link. BuildBomb deflates a head, a megabyte
 * repeated many times and a tail. Its CRC is combined from the pieces, so the expanded data is
 * never held, and it may declare a size other than the real one. Both hand their entries to
 * WriteZip, which lays out the local headers, data, central directory and end record.
 */
#include "zipbuilder.h"

#include <QtEndian>

#include <zlib.h>

#include <cstdint>

namespace {

// CRC-32 of the whole buffer, started from zero as each ZIP entry needs.
uLong Crc(const QByteArray& data) {
    return crc32(0, reinterpret_cast<const Bytef*>(data.constData()),
                 static_cast<uInt>(data.size()));
}

// Little-endian, low byte first, as ZIP fields are stored.
void put16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8));
}
// Low half first, keeping the whole 32-bit value little-endian.
void put32(QByteArray& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

namespace {

// One entry as WriteZip writes it. Method 0 means stored as is and 8 means deflated. declaredSize
// is the uncompressed size written into both headers, whatever the stored bytes actually hold.
struct RawEntry {
    QByteArray name;
    QByteArray stored; // the bytes as they stand in the archive
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t declaredSize = 0;
    bool link = false; // marked as a symbolic link, as a Unix archiver marks one
};

// Writes each local header and its bytes back to back while building the central directory in a
// second buffer. It then appends that directory and the end record that points at it. Flag 0x0800
// marks names as UTF-8.
QByteArray WriteZip(const std::vector<RawEntry>& entries, bool utf8Names) {
    QByteArray out;
    QByteArray central;
    const std::uint16_t flags = utf8Names ? 0x0800 : 0;
    for (const RawEntry& e : entries) {
        // Taken before the header is written, so the central record points at the header's start.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto stored = static_cast<std::uint32_t>(e.stored.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        put32(out, stored);
        put32(out, e.declaredSize);
        put16(out, static_cast<std::uint16_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.stored;

        put32(central, 0x02014b50);
        put16(central, e.link ? (3 << 8) | 20 : 20); // made on Unix, which keeps the mode
        put16(central, 20);
        put16(central, flags);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, e.crc);
        put32(central, stored);
        put32(central, e.declaredSize);
        put16(central, static_cast<std::uint16_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The high 16 bits hold the Unix mode; 0120777 is a symbolic link with all permission bits
        // set.
        put32(central, e.link ? 0120777u << 16 : 0);
        put32(central, offset);
        central += e.name;
    }
    // The directory starts right after the last entry's data.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk and in total; both fields are 16-bit.
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// Raw deflate of one piece, flushed so that the stream may go on from a clean state: equal
// pieces then give equal bytes, and a megabyte is compressed once however often it repeats.
QByteArray Deflate(z_stream& z, const QByteArray& piece, int flush) {
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
    z.avail_in = static_cast<uInt>(piece.size());
    // Output is drained through a fixed buffer. A full buffer may mean deflate has more to give,
    // so the loop runs again until deflate returns with room left.
    char buffer[16384];
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
    return out;
}

} // namespace

// Every entry is stored uncompressed with its real CRC and size. Only the entry whose name equals
// link exactly is marked as a link, and an empty link marks none.
QByteArray BuildZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries, bool utf8Names,
                    const QByteArray& link) {
    std::vector<RawEntry> raw;
    for (const auto& [name, data] : entries)
        raw.push_back({name, data, 0, static_cast<std::uint32_t>(Crc(data)),
                       static_cast<std::uint32_t>(data.size()), !link.isEmpty() && name == link});
    return WriteZip(raw, utf8Names);
}

QByteArray BuildBomb(const std::vector<BombEntry>& entries) {
    std::vector<RawEntry> raw;
    for (const BombEntry& e : entries) {
        QByteArray megabyte;
        // The pattern is repeated until there is at least 1 MiB, then cut to exactly 1 << 20
        // bytes. A 3-byte pattern gives 1048578 bytes, trimmed by 2.
        while (megabyte.size() < (1 << 20))
            megabyte += e.pattern;
        megabyte.truncate(1 << 20);
        z_stream z{};
        // Window bits of -15 give raw deflate with no zlib header or checksum, which is what ZIP
        // method 8 holds.
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        RawEntry r{e.name, Deflate(z, e.head, Z_FULL_FLUSH), 8, 0, 0};
        // Compressed once. Because of the full flush before it and the one it ends with, these
        // bytes may be appended any number of times.
        const QByteArray repeated = Deflate(z, megabyte, Z_FULL_FLUSH);
        const uLong megabyteCrc = Crc(megabyte);
        uLong crc = Crc(e.head);
        for (int i = 0; i < e.megabytes; ++i) {
            r.stored += repeated;
            // Extends the running CRC by one more megabyte from that megabyte's known CRC, without
            // the data.
            crc = crc32_combine(crc, megabyteCrc, 1 << 20);
        }
        r.stored += Deflate(z, e.tail, Z_FINISH);
        deflateEnd(&z);
        crc = crc32_combine(crc, Crc(e.tail), e.tail.size());
        const qint64 real = e.head.size() + (qint64(e.megabytes) << 20) + e.tail.size();
        r.crc = static_cast<std::uint32_t>(crc);
        // A negative declaredSize means the real size is used; any other value is written as
        // given.
        r.declaredSize = static_cast<std::uint32_t>(e.declaredSize < 0 ? real : e.declaredSize);
        raw.push_back(r);
    }
    // Bomb entry names are always marked as UTF-8.
    return WriteZip(raw, true);
}
