/*
 * Checks how the EXIF readers treat valid and damaged bytes, using TIFF and JPEG data built in
 * memory instead of fixture files. One helper lays out a minimal TIFF block; the JPEG test wraps
 * that block in an APP1 segment, and the compression test reuses it with another tag. Malformed
 * input must give a neutral answer: orientation 1, or false for LZW.
 */
#include <string>

#include "gtest/gtest.h"
#include "outside/bitmill/exif.h"

namespace {

using bitmill::JpegOrientation;
using bitmill::TiffOrientation;
using bitmill::TiffUsesLzw;

int OrientationOf(const std::string& tiff) {
    return TiffOrientation(reinterpret_cast<const uint8_t*>(tiff.data()), tiff.size());
}

// A little-endian TIFF structure with one IFD entry at offset 8.
std::string OneEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    auto le16 = [](uint32_t v) { return std::string{char(v & 255), char((v >> 8) & 255)}; };
    auto le32 = [&](uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    // The length 4 keeps the zero byte that a plain literal would lose. The entry takes bytes 10
    // to 21 (tag at 10, type at 12, count at 14, value at 18); the cut cases in the tests rely on
    // these offsets.
    return std::string("II*\0", 4) + le32(8) + le16(1) + le16(tag) + le16(type) + le32(count) + le32(value) + le32(0);
}

TEST(Exif, ReadsTheOrientation) {
    EXPECT_EQ(OrientationOf(OneEntry(274, 3, 1, 6)), 6);
    EXPECT_EQ(OrientationOf(OneEntry(274, 3, 1, 8)), 8);
    // In big-endian order a 16-bit value fills the first two bytes of the four-byte value field,
    // so 3 is written 00 03 00 00.
    std::string big("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x03\0\0\0\0\0\0", 26);
    EXPECT_EQ(OrientationOf(big), 3);
}

TEST(Exif, MalformedBlocksGiveTheNeutralOrientation) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string good = OneEntry(274, 3, 1, 6);
    // An offset of 0xFFFFFFFF plus the two bytes of the entry count wraps to 1 in 32 bits, so a
    // bounds check by plain addition could pass. The cut at 16 leaves six of the entry's twelve
    // bytes.
    const Case cases[] = {
        {"empty", ""},
        {"only the byte order", "II"},
        {"wrong magic", std::string("II+\0\x08\0\0\0", 8)},
        {"unknown byte order", std::string("XX*\0\x08\0\0\0", 8)},
        {"IFD beyond the end", std::string("II*\0\xF0\xFF\xFF\x7F", 8)},
        {"IFD offset wrapping", std::string("II*\0\xFF\xFF\xFF\xFF", 8)},
        {"entry count beyond the end", std::string("II*\0\x08\0\0\0\xFF\x00", 10)},
        {"cut inside the entry", good.substr(0, 16)},
        {"orientation out of range", OneEntry(274, 3, 1, 9)},
        {"orientation zero", OneEntry(274, 3, 1, 0)},
        {"wrong type", OneEntry(274, 2, 1, 6)},
        {"several values", OneEntry(274, 3, 2, 6)},
        {"another tag", OneEntry(275, 3, 1, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrientationOf(c.bytes), 1) << c.what;
    EXPECT_EQ(TiffOrientation(nullptr, 100), 1);
}

TEST(Exif, JpegSegmentsAreWalkedWithinBounds) {
    auto jpeg = [](const std::string& body) { return std::string("\xFF\xD8", 2) + body; };
    auto segment = [](char marker, const std::string& payload) {
        // A JPEG segment length counts its own two bytes but not the marker: the 32-byte EXIF
        // payload gives 34.
        size_t length = payload.size() + 2;
        return std::string{char(0xFF), marker, char(length >> 8), char(length & 255)} + payload;
    };
    std::string exif = std::string("Exif\0\0", 6) + OneEntry(274, 3, 1, 6);
    auto orientation = [](const std::string& bytes) {
        return JpegOrientation(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_EQ(orientation(jpeg(segment('\xE1', exif))), 6);
    // After another segment, and after fill bytes.
    EXPECT_EQ(orientation(jpeg(segment('\xE0', "JFIF") + "\xFF" + segment('\xE1', exif))), 6);
    // The scan ends the search.
    EXPECT_EQ(orientation(jpeg(segment('\xDA', "abc") + segment('\xE1', exif))), 1);
    // A segment length past the end of the file.
    std::string cut = jpeg(segment('\xE1', exif));
    // The four bytes cut are the next-IFD offset. The orientation entry is still whole, so only
    // the overlong segment length can explain the answer 1.
    EXPECT_EQ(orientation(cut.substr(0, cut.size() - 4)), 1);
    // A segment length below two.
    EXPECT_EQ(orientation(jpeg(std::string("\xFF\xE1\x00\x01", 4) + exif)), 1);
    // An APP1 that is not EXIF.
    EXPECT_EQ(orientation(jpeg(segment('\xE1', "http://ns.adobe.com/xap/1.0/"))), 1);
    EXPECT_EQ(orientation("not a jpeg"), 1);
}

TEST(Exif, LzwCompressionTag) {
    auto lzw = [](const std::string& bytes) {
        return TiffUsesLzw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_TRUE(lzw(OneEntry(259, 3, 1, 5)));
    EXPECT_FALSE(lzw(OneEntry(259, 3, 1, 1)));
    // Twelve bytes end right after the tag, before the type and value.
    EXPECT_FALSE(lzw(OneEntry(259, 3, 1, 5).substr(0, 12)));
}

}  // namespace
