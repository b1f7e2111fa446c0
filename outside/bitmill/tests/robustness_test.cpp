#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

// Damaged versions of every fixture must decode to a picture or a
// placeholder, never crash (the sanitizers of the native build watch the
// memory accesses). The damage is deterministic: bytes flipped, cut short,
// and header-sized runs overwritten with extreme values. Both builds decode
// them with the same libraries, each with its own compiler and runtime.
const char* const kFixtures[] = {
    "jpeg-baseline.jpg",  "jpeg-progressive.jpg", "jpeg-cmyk.jpg",   "png-palette.png",     "png-grey-alpha.png",
    "png-16bit.png",      "png-interlaced.png",   "gif-plain.gif",   "gif-transparent.gif", "bmp-1bit.bmp",
    "bmp-4bit.bmp",       "bmp-8bit.bmp",         "bmp-rle8.bmp",    "bmp-565.bmp",         "bmp-32bit-alpha.bmp",
    "bmp-core.bmp",       "tiff-lzw.tif",         "tiff-16bit.tif",  "tiff-palette.tif",    "tiff-alpha.tif",
    "webp-lossless.webp", "webp-lossy.webp",      "webp-alpha.webp",
};

struct Random {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

std::string Damage(const std::string& original, int round, Random* random) {
    std::string bytes = original;
    switch (round % 3) {
        case 0:  // flip a few bytes anywhere, most often near the start
            for (int i = 0, n = 1 + int(random->Next() % 8); i < n; ++i) {
                size_t at = random->Next() % 2 ? random->Next() % (bytes.size() < 64 ? bytes.size() : 64)
                                               : random->Next() % bytes.size();
                bytes[at] = char(bytes[at] ^ char(1 + random->Next() % 255));
            }
            break;
        case 1:  // cut short
            bytes.resize(random->Next() % bytes.size());
            break;
        default: {  // four bytes of a header field set to an extreme
            size_t at = random->Next() % (bytes.size() < 128 ? bytes.size() : 128);
            const uint8_t extremes[] = {0x00, 0xFF, 0x7F, 0x80};
            uint8_t value = extremes[random->Next() % 4];
            for (size_t i = at; i < at + 4 && i < bytes.size(); ++i)
                bytes[i] = char(value);
            break;
        }
    }
    return bytes;
}

TEST(Robustness, DamagedFilesNeverCrash) {
    TempDir dir;
    int fileNumber = 0;
    for (const char* name : kFixtures) {
        std::string original = ReadFileBytes(FixturePath(std::string("fixtures/") + name));
        ASSERT_FALSE(original.empty()) << name;
        int expected = GetRasFileType(FixturePath(std::string("fixtures/") + name).c_str(), 1);
        Random random{uint32_t(original.size())};
        for (int round = 0; round < 90; ++round) {
            // A new file each time: rewriting one file makes some file
            // systems flush it to disk on every round.
            std::string path = dir.Child("damaged" + std::to_string(fileNumber++));
            ASSERT_TRUE(WriteFileBytes(path, Damage(original, round, &random)));
            int type = -1;
            void* block = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
            ASSERT_NE(block, nullptr) << name << " round " << round;
            // A damaged file may still decode, as its own format or by the
            // content its damage gave it; the block must be whole either way.
            EXPECT_TRUE(type == 0 || type == expected || type == GetRasFileType(path.c_str(), 1))
                << name << " round " << round;
            RgbPicture picture = PictureOfBlock(block);
            EXPECT_GT(picture.width, 0);
            EXPECT_EQ(RasGetBMIFSize(block), RasMsize(block)) << name << " round " << round;
            RasFree(block);
            remove(path.c_str());
        }
    }
}

}  // namespace
