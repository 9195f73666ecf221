/*
 * Packs named data files into a container appended to a program file, and reads them back from
 * that file. BuildContainer writes the signature twice, the records' total length, and then one
 * record per file: a scrambled name field, an Adler-32 checksum of the plain bytes, and the
 * scrambled contents. FindContainer locates that block by scanning the whole file, and seekRecord
 * walks its records comparing scrambled name fields. The public readers open the program file
 * afresh on every call. Scrambling is an XOR with a position-dependent mask, so the same scramble
 * call both hides and restores bytes, and writer and reader must use the same key.
 */
#include "editor/EmbeddedFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qvx {

namespace {

// The program's key table: 50 bytes, mixed with the byte position when scrambling.
constexpr unsigned char kKeyTable[50] = {
    0x51, 0x76, 0x58, 0x2d, 0x9e, 0x13, 0xc4, 0x7a, 0x38, 0xe1, 0x05, 0xb9, 0x6f, 0x22, 0xd0, 0x8b, 0x47,
    0xfa, 0x19, 0x63, 0xae, 0x3c, 0x95, 0x0e, 0x71, 0xcd, 0x2a, 0x84, 0xf6, 0x1b, 0x5e, 0xa7, 0x30, 0xe9,
    0x4c, 0x92, 0x07, 0xbb, 0x68, 0xd5, 0x26, 0x7f, 0xc1, 0x3a, 0x8e, 0x14, 0xf3, 0x59, 0xa0, 0x6d,
};

// Assembles four bytes lowest first: bytes 01 02 00 00 give 0x0201, that is 513.
std::uint32_t readLe32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends the lowest byte first, the order readLe32 expects.
void writeLe32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Measures by seeking to the end and then restores the position, so it can be called in the middle
// of a read; a failed ftell at the end gives 0.
std::uint64_t fileSize(std::FILE* file)
{
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

} // namespace

EmbeddedFiles::EmbeddedFiles() : m_key(std::begin(kKeyTable), std::end(kKeyTable)) {}

EmbeddedFiles::EmbeddedFiles(std::vector<unsigned char> key) : m_key(std::move(key))
{
    // Only the first kMaxKeySize bytes of a longer key are kept, so later bytes never affect the
    // mask.
    if (m_key.size() > kMaxKeySize)
        m_key.resize(kMaxKeySize);
}

void EmbeddedFiles::scramble(unsigned char* bytes, std::size_t length) const
{
    // An empty key leaves the bytes unchanged, which also keeps i % n below from dividing by zero.
    if (m_key.empty())
        return;
    const std::size_t n = m_key.size();
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] ^= static_cast<unsigned char>(m_key[i % n] + i * 167 + (i / n) * 29 + 59);
}

std::uint32_t EmbeddedFiles::Checksum(const unsigned char* bytes, std::size_t length)
{
    // The sum a starts at 1 and b sums the running a, both modulo 65521, so empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < length; ++i) {
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<unsigned char> EmbeddedFiles::nameField(std::string_view name) const
{
    // The zero padding is scrambled too, so two fields are equal exactly when the names agree in
    // their first 39 bytes.
    std::vector<unsigned char> field(kNameField, 0);
    // At most 39 bytes are copied, so the last byte of the field is always zero before scrambling.
    const std::size_t length = std::min(name.size(), kNameField - 1);
    std::memcpy(field.data(), name.data(), length);
    scramble(field.data(), field.size());
    return field;
}

std::optional<std::uint64_t> EmbeddedFiles::FindContainer(std::FILE* file)
{
    // Built at run time so that the program's own code holds no copy of the signature.
    volatile std::uint32_t half = 0xACDCBABE;
    // The eight bytes are the value in little-endian order twice (i % 4 repeats the four shifts),
    // matching the two writeLe32 calls in BuildContainer.
    unsigned char signature[8];
    for (int i = 0; i < 8; ++i)
        signature[i] = static_cast<unsigned char>(half >> (8 * (i % 4)));

    const std::uint64_t total = fileSize(file);
    // The extra room holds up to seven bytes carried from the previous read, so a signature split
    // across two reads is still found.
    std::vector<unsigned char> block(kSearchBlock + sizeof signature);
    std::size_t carried = 0;
    std::uint64_t blockStart = 0; // file offset of block[0]
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return std::nullopt;
    for (;;) {
        const std::size_t got = std::fread(block.data() + carried, 1, kSearchBlock, file);
        const std::size_t have = carried + got;
        if (have < sizeof signature)
            return std::nullopt;
        for (std::size_t i = 0; i + sizeof signature <= have; ++i) {
            if (std::memcmp(block.data() + i, signature, sizeof signature) != 0)
                continue;
            const std::uint64_t at = blockStart + i;
            // A signature counts when its length field describes the rest of the file.
            unsigned char length[4];
            // The read position is saved so the scan can resume after a candidate whose length
            // field does not fit.
            const long resume = std::ftell(file);
            // Example: in a 1000-byte file, a signature at offset 900 counts only when its length
            // field reads 88, since 900 + 12 + 88 = 1000. A chance match of the signature bytes
            // earlier in the file is therefore skipped.
            if (std::fseek(file, static_cast<long>(at + 8), SEEK_SET) == 0 && std::fread(length, 1, 4, file) == 4
                && at + 12 + readLe32(length) == total)
                return at;
            std::fseek(file, resume, SEEK_SET);
        }
        // Tested after the scan, so the bytes already held are searched before end of file stops
        // the loop.
        if (got == 0)
            return std::nullopt;
        // Keeps the last seven bytes, whose start offsets could not yet be tested as a full
        // signature; blockStart advances so block[0] still maps to its file offset.
        carried = std::min<std::size_t>(have, sizeof signature - 1);
        std::memmove(block.data(), block.data() + have - carried, carried);
        blockStart += have - carried;
    }
}

bool EmbeddedFiles::seekRecord(std::FILE* file, std::string_view name, std::uint32_t& size,
                               std::uint32_t& checksum) const
{
    const auto query = nameField(name);
    const auto container = FindContainer(file);
    // Skips the eight signature bytes; the length read next is unused, since records are walked
    // until end of file.
    if (!container || std::fseek(file, static_cast<long>(*container + 8), SEEK_SET) != 0)
        return false;
    unsigned char length[4];
    if (std::fread(length, 1, 4, file) != 4)
        return false;
    unsigned char header[kHeaderSize];
    while (std::fread(header, 1, kHeaderSize, file) == kHeaderSize) {
        // size is written for every record visited, so after a failed search it may hold another
        // record's size.
        size = readLe32(header + 50);
        if (std::memcmp(header, query.data(), kNameField) == 0) {
            checksum = readLe32(header + 40);
            return true;
        }
        // Jumps over this record's contents to the next header.
        if (std::fseek(file, static_cast<long>(size), SEEK_CUR) != 0)
            return false;
    }
    return false;
}

std::uint32_t EmbeddedFiles::EmbeddedFileSize(const std::string& programFile, std::string_view name) const
{
    FilePtr file(std::fopen(programFile.c_str(), "rb"));
    std::uint32_t size = 0, checksum = 0;
    // 0 covers a missing program file, container or name, and also an empty embedded file.
    if (!file || !seekRecord(file.get(), name, size, checksum))
        return 0;
    return size;
}

std::uint32_t EmbeddedFiles::ReadEmbeddedFile(const std::string& programFile, std::string_view name, void* buffer,
                                              std::size_t capacity) const
{
    FilePtr file(std::fopen(programFile.c_str(), "rb"));
    std::uint32_t size = 0, checksum = 0;
    // The capacity is checked before any contents are read, so a buffer that is too small is left
    // untouched.
    if (!file || !buffer || !seekRecord(file.get(), name, size, checksum) || capacity < size)
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (std::fread(bytes, 1, size, file.get()) != size)
        return 0;
    // Unscrambles in place; the stored checksum is of the plain bytes, so it is compared only
    // after this step.
    scramble(bytes, size);
    if (Checksum(bytes, size) != checksum)
        return 0;
    return size;
}

std::vector<unsigned char> EmbeddedFiles::BuildContainer(
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) const
{
    std::vector<unsigned char> records;
    // Each record is a 54-byte header (name in 40 bytes, checksum at offset 40, six zero bytes,
    // size at offset 50) followed by the contents, the offsets seekRecord reads.
    for (const auto& [name, contents] : files) {
        const auto field = nameField(name);
        records.insert(records.end(), field.begin(), field.end());
        writeLe32(records, Checksum(contents.data(), contents.size()));
        writeLe32(records, 0);
        records.push_back(0);
        records.push_back(0);
        writeLe32(records, static_cast<std::uint32_t>(contents.size()));
        // Scrambles a copy so the caller's contents stay plain; the mask restarts at position 0
        // for each record, as ReadEmbeddedFile expects.
        std::vector<unsigned char> scrambled = contents;
        scramble(scrambled.data(), scrambled.size());
        records.insert(records.end(), scrambled.begin(), scrambled.end());
    }
    std::vector<unsigned char> out;
    writeLe32(out, 0xACDCBABE);
    writeLe32(out, 0xACDCBABE);
    // The length covers only the records, so once the result is appended to a program,
    // FindContainer's test (offset + 12 + length = file size) holds.
    writeLe32(out, static_cast<std::uint32_t>(records.size()));
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

bool isPlainBitmap(const unsigned char* bytes, std::size_t length)
{
    if (!bytes || length < 38 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    // In the bitmap file layout, offset 10 holds the start of the pixel data and offset 30 the
    // compression method, where 0 means uncompressed.
    const std::uint32_t pixelOffset = readLe32(bytes + 10);
    const std::uint32_t compression = readLe32(bytes + 30);
    return compression == 0 && pixelOffset < length;
}

} // namespace qvx
