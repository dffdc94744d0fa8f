// Decoding JPEG pictures from memory with the real library.
#include "tests/support/jpeg_encode.h"
#include "textures/jpeg_memory_source.h"
#include "textures/jpeg_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Encodes small pictures in memory, decodes them with decodeJpegPicture and compares size and
// pixels, then drives the memory source's callbacks by hand. A decoded picture's pixels belong to
// the caller, so each test that decodes one ends with std::free. The gradient is both the
// encoder's input and the expected output. SourceFixture sets up a bare decompressor, so the
// buffer arithmetic can be checked without a real JPEG stream.
std::vector<uint8_t> gradient(int x, int y) {
    // Nothing wraps at the 16 by 8 size used here: x = 15 gives red 240 and blue 135, y = 7 gives
    // green 112. A wider picture would wrap red to 0 at x = 16, a hard edge that JPEG does not
    // keep within a small tolerance.
    return {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), static_cast<uint8_t>(255 - x * 8)};
}

void expectCloseToGradient(const JpegPicture& picture, int tolerance) {
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            // Four bytes per pixel, rows packed without padding, row 0 at the top.
            const uint8_t* p = picture.pixels + (y * picture.width + x) * 4;
            const std::vector<uint8_t> want = gradient(x, y);
            // JPEG is lossy, so colours only come close. Alpha is not stored in the JPEG, so it is
            // compared exactly.
            for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], want[c], tolerance) << x << "," << y << " c" << c;
            EXPECT_EQ(p[3], 255);
        }
}

}  // namespace

TEST(JpegDecoding, RgbPictureRowsTopFirstWithOpaqueAlpha) {
    const std::vector<uint8_t> jpeg = encodeJpeg(16, 8, gradient);
    JpegPicture picture;
    decodeJpegPicture(jpeg.data(), jpeg.size(), &picture);
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.height, 8);
    expectCloseToGradient(picture, 4);
    std::free(picture.pixels);
}

TEST(JpegDecoding, SmallSlotSizesFillExactly) {
    for (int edge : {32, 64}) {
        const std::vector<uint8_t> jpeg = encodeJpeg(edge, edge, [](int x, int y) {
            return std::vector<uint8_t>{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7};
        });
        JpegPicture picture;
        decodeJpegPicture(jpeg.data(), jpeg.size(), &picture);
        EXPECT_EQ(picture.width, edge);
        EXPECT_EQ(picture.height, edge);
        std::free(picture.pixels);
    }
}

TEST(JpegDecoding, GreyscaleComesOutGrey) {
    JpegEncodeOptions grey;
    grey.components = 1;
    const std::vector<uint8_t> jpeg = encodeJpeg(
        8, 8, [](int x, int) { return std::vector<uint8_t>{static_cast<uint8_t>(x * 30)}; }, grey);
    JpegPicture picture;
    decodeJpegPicture(jpeg.data(), jpeg.size(), &picture);
    for (int k = 0; k < 64; k++) {
        // The three colour bytes must be equal exactly; only the grey level itself carries
        // compression error.
        EXPECT_EQ(picture.pixels[k * 4 + 1], picture.pixels[k * 4]);
        EXPECT_EQ(picture.pixels[k * 4 + 2], picture.pixels[k * 4]);
        EXPECT_NEAR(picture.pixels[k * 4], (k % 8) * 30, 3);
        EXPECT_EQ(picture.pixels[k * 4 + 3], 255);
    }
    std::free(picture.pixels);
}

TEST(JpegDecoding, MarkersLargerThanTheBufferAreSkippedAcrossRefills) {
    // Two 65533-byte APP5 markers push the image data past the first 64 KiB fill;
    // the library skips them through skip_input_data.
    JpegEncodeOptions padded;
    // The largest payload a marker can have: its 16-bit length field also counts its own two
    // bytes, 65535 - 2.
    padded.appMarkerBytes = 65533;
    const std::vector<uint8_t> jpeg = encodeJpeg(16, 8, gradient, padded);
    ASSERT_GT(jpeg.size(), 2 * memorySourceBufferSize);
    JpegPicture picture;
    decodeJpegPicture(jpeg.data(), jpeg.size(), &picture);
    EXPECT_EQ(picture.width, 16);
    expectCloseToGradient(picture, 4);
    std::free(picture.pixels);
}

TEST(JpegDecoding, TruncatedPictureEndsInsteadOfReadingPastTheData) {
    const std::vector<uint8_t> jpeg = encodeJpeg(64, 64, [](int x, int y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * y), static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    });
    // The headers come first and survive the cut, so the full 64 by 64 size is still known; only
    // image data is lost.
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    JpegPicture picture;
    decodeJpegPicture(cut.data(), cut.size(), &picture);  // warning only: the rest is the library's fill
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
    std::free(picture.pixels);
}

TEST(JpegDecodingDeathTest, CorruptPictureEndsThroughTheStandardErrorExit) {
    const uint8_t notJpeg[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    JpegPicture picture;
    // The standard error exit ends the process, so EXPECT_EXIT runs the call in a child and
    // matches the message on its stderr.
    EXPECT_EXIT(decodeJpegPicture(notJpeg, sizeof notJpeg, &picture), testing::ExitedWithCode(1), "Not a JPEG file");
    // No data at the very start is a fatal error, unlike running out later, which only gives a
    // warning.
    EXPECT_EXIT(decodeJpegPicture(notJpeg, 0, &picture), testing::ExitedWithCode(1), "Empty input file");
}

namespace {

// The decompressor keeps pointers to errors and data, so a fixture must stay where it was built
// and not be copied.
struct SourceFixture {
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    std::vector<uint8_t> data;
    SourceFixture(size_t size) : data(size) {
        // i * 7 alone repeats every 256 bytes, so a read one 65536-byte buffer off would look
        // right. The i / 251 term makes such bytes differ by 5 or 6.
        for (size_t i = 0; i < size; i++) data[i] = static_cast<uint8_t>(i * 7 + i / 251);
        // Set before jpeg_create_decompress, which reports its own errors through it.
        decompressor.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompressor);
        // Attached after creation, because jpeg_create_decompress clears the structure, src
        // included.
        attachMemorySource(&decompressor, data.data(), data.size());
        decompressor.src->init_source(&decompressor);
    }
    ~SourceFixture() { jpeg_destroy_decompress(&decompressor); }
    // The cast holds only while the jpeg_source_mgr part sits at the start of MemorySource.
    MemorySource* source() { return reinterpret_cast<MemorySource*>(decompressor.src); }
};

}  // namespace

TEST(MemorySource, FillHandsOverAtMostOneBufferAndSkipRefills) {
    SourceFixture f(200000);
    jpeg_source_mgr* src = f.decompressor.src;
    EXPECT_EQ(src->bytes_in_buffer, 0u);
    EXPECT_TRUE(f.source()->startOfFile);
    ASSERT_TRUE(src->fill_input_buffer(&f.decompressor));
    EXPECT_FALSE(f.source()->startOfFile);
    EXPECT_EQ(src->bytes_in_buffer, memorySourceBufferSize);
    // readPosition counts bytes handed to the library, not bytes consumed, so a skip inside the
    // buffer leaves it alone.
    EXPECT_EQ(f.source()->readPosition, memorySourceBufferSize);
    EXPECT_EQ(src->next_input_byte[0], f.data[0]);

    src->skip_input_data(&f.decompressor, 0);
    src->skip_input_data(&f.decompressor, -5);
    EXPECT_EQ(src->bytes_in_buffer, memorySourceBufferSize);

    src->skip_input_data(&f.decompressor, 100);  // within the buffer: no refill
    EXPECT_EQ(src->next_input_byte[0], f.data[100]);
    EXPECT_EQ(src->bytes_in_buffer, memorySourceBufferSize - 100);
    EXPECT_EQ(f.source()->readPosition, memorySourceBufferSize);

    src->skip_input_data(&f.decompressor, 100000);  // past the buffer: refill, then advance
    EXPECT_EQ(src->next_input_byte[0], f.data[100100]);
    // Position 100 + 100000 = 100100 lies in the second buffer, which ends at 131072, so 30972
    // bytes remain.
    EXPECT_EQ(src->bytes_in_buffer, 2 * memorySourceBufferSize - 100100);
    EXPECT_EQ(f.source()->readPosition, 2 * memorySourceBufferSize);

    // The last fill hands over the remainder only.
    ASSERT_TRUE(src->fill_input_buffer(&f.decompressor));
    // The fill drops the 30972 unread bytes and goes on from readPosition.
    EXPECT_EQ(src->next_input_byte[0], f.data[2 * memorySourceBufferSize]);
    EXPECT_EQ(src->bytes_in_buffer, memorySourceBufferSize);
    ASSERT_TRUE(src->fill_input_buffer(&f.decompressor));
    // 200000 - 196608 = 3392 bytes.
    EXPECT_EQ(src->bytes_in_buffer, 200000 - 3 * memorySourceBufferSize);
    EXPECT_EQ(src->next_input_byte[0], f.data[3 * memorySourceBufferSize]);
}

TEST(MemorySource, PastTheEndEveryFillIsAnEndOfImageMarker) {
    SourceFixture f(10);
    jpeg_source_mgr* src = f.decompressor.src;
    ASSERT_TRUE(src->fill_input_buffer(&f.decompressor));
    EXPECT_EQ(src->bytes_in_buffer, 10u);
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(src->fill_input_buffer(&f.decompressor));
        ASSERT_EQ(src->bytes_in_buffer, 2u);
        EXPECT_EQ(src->next_input_byte[0], 0xFF);
        EXPECT_EQ(src->next_input_byte[1], JPEG_EOI);
    }
    // One warning for each made-up marker; the fill that delivered the ten real bytes gave none.
    EXPECT_EQ(f.errors.num_warnings, 2);
    // A skip beyond the end runs down through the fake markers instead of looping.
    src->skip_input_data(&f.decompressor, 7);
    // Each refill offers two bytes: 7 falls to 5, 3 and then 1, and the last step takes one byte
    // of the current pair.
    EXPECT_EQ(src->bytes_in_buffer, 1u);
}
