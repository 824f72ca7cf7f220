/*
 * Runs the JPEG decoder on the generated start-up picture, on three damaged inputs and on a
 * missing file, checking the pixels in the first case and the type of exception in the others.
 */
#include "app/jpeg_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/runtime/errors.h"

#ifndef KALVERO_PICTURE
#error "KALVERO_PICTURE names the generated start-up picture"
#endif

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JpegPicture, DecodesTheStartUpPicture) {
    TJpegPixels p = DecodeJpegFile(KALVERO_PICTURE);
    EXPECT_EQ(p.Width, 359);
    EXPECT_EQ(p.Height, 290);
    // Three bytes a pixel make 312330; this is an ASSERT because the lines below index the buffer.
    ASSERT_EQ(p.Rgb.size(), 359u * 290u * 3u);
    // The top left corner is the dark blue of the gradient, not black or white.
    EXPECT_LT(p.Rgb[0], 60);
    EXPECT_GT(p.Rgb[2], 80);
}

TEST(JpegPicture, DamagedDataRaisesJpegError) {
    std::vector<std::uint8_t> bytes = ReadAll(KALVERO_PICTURE);
    // Guards the cut below, which takes the first 20 bytes.
    ASSERT_GT(bytes.size(), 100u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"cut after the header", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeJpeg(c.data.data(), c.data.size());
            // Reached only if DecodeJpeg returns; an exception of another type fails the test as
            // well.
            ADD_FAILURE() << "no error";
        } catch (const EJPEG& e) {
            // Holds even for libjpeg's message code 0, which the decoder reports as 1.
            EXPECT_GT(e.ErrorCode, 0);
            EXPECT_EQ(e.Message, "JPEG error #" + std::to_string(e.ErrorCode));
        }
    }
}

TEST(JpegPicture, MissingFileRaisesInOutError) {
    auto path = std::filesystem::temp_directory_path() / "kalvero-no-such-picture.jpg";
    // The file is opened before any decoding, so the error is EInOutError, not EJPEG.
    EXPECT_THROW(DecodeJpegFile(path.string()), EInOutError);
}

}  // namespace
