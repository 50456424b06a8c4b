// ByteReader: a cursor over a byte range that reads little-endian fields and never moves
// past the end. Every read reports whether the bytes were there, so a file reader can
// check each count against what the file really holds before it trusts it.
// It owns nothing and copies nothing; the range must outlive the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t position() const { return at; }
    size_t remaining() const { return size - at; }

    // The next n bytes, or null (and no move) when fewer are left.
    const uint8_t* take(size_t n)
    {
        if (n > remaining())
            return nullptr;
        const uint8_t* start = data + at;
        at += n;
        return start;
    }

    bool skip(size_t n) { return take(n) != nullptr; }

    bool u16(uint16_t& value)
    {
        const uint8_t* p = take(2);
        if (!p)
            return false;
        value = uint16_t(p[0] | p[1] << 8);
        return true;
    }

    bool u32(uint32_t& value)
    {
        const uint8_t* p = take(4);
        if (!p)
            return false;
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }

    bool i32(int32_t& value)
    {
        uint32_t bits;
        if (!u32(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    // Four characters stored in reading order, compared with the expected tag.
    bool tag(const char (&expected)[5], bool& matches)
    {
        const uint8_t* p = take(4);
        if (!p)
            return false;
        matches = std::memcmp(p, expected, 4) == 0;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};
