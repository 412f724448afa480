#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "library_fixtures.h"
#include "orvix/basic/tiff_codec.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

using TiffCodec = ImageCodecs;

TEST_F(TiffCodec, DecodesBothByteOrdersTopRowFirst) {
  TempDir folder;
  // Opaque: libtiff's RGBA reader premultiplies unassociated alpha.
  Bytes rgba = Pattern(5 * 3 * 4, 17);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (const char* order : {"l", "b"}) {
    Bytes file = WriteTiff(5, 3, rgba, order, (folder.path() / "x.tif").string());
    EXPECT_EQ(file[0], order[0] == 'l' ? 'I' : 'M');
    auto image = Decode(file, IMAGE_TIFF);
    ASSERT_EQ(image->getFormat(), PF_RGBA8) << order;
    EXPECT_EQ(Pixels(*image), rgba) << order;
  }
}

TEST_F(TiffCodec, ChecksItsByteOrderMarkAndRefusesJunk) {
  ITiffCodec codec;
  Bytes ii{'I', 'I', 42, 0}, im{'I', 'M'};
  orvix::kernel::IRWopsMem a(ii.data(), 4), b(im.data(), 2);
  EXPECT_TRUE(codec.CheckType(&a));
  EXPECT_FALSE(codec.CheckType(&b));
  auto image = Decode({'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0}, IMAGE_TIFF);
  EXPECT_EQ(image->getData(), nullptr);
  EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image, type = 4.\n"));
}

// A little-endian file of one uncompressed RGB strip whose header claims
// width x height pixels at stripOffset, stripBytes long; the file itself
// ends after its directory.
Bytes ClaimingTiff(uint32_t width, uint32_t height, uint32_t stripOffset, uint32_t stripBytes) {
  Bytes file{'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put16 = [&](uint32_t value) {
    file.push_back(static_cast<uint8_t>(value));
    file.push_back(static_cast<uint8_t>(value >> 8));
  };
  auto put32 = [&](uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  const uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                 {259, 3, 1},     {262, 3, 2},      {273, 4, stripOffset},
                                 {277, 3, 3},     {278, 4, height}, {279, 4, stripBytes}};
  put16(9);
  for (const auto& entry : entries) {
    put16(entry[0]);
    put16(entry[1]);
    put32(1);
    put32(entry[2]);
  }
  put32(0);
  return file;
}

// A strip that the file does not hold fails the image before any canvas is
// made, instead of a black picture reported as decoded.
TEST_F(TiffCodec, StripsBeyondTheFileFailTheImage) {
  struct Case {
    uint32_t width, height, offset, bytes;
  };
  // A large picture over a strip past the end, and a small one. (A single
  // uncompressed strip that merely runs over the end is shortened by libtiff
  // itself to what the picture needs.)
  for (const Case& c : {Case{4096, 4096, 200, 4096 * 4096 * 3}, Case{2, 2, 200, 12}}) {
    SCOPED_TRACE(c.offset + c.bytes);
    log_.clear();
    auto image = Decode(ClaimingTiff(c.width, c.height, c.offset, c.bytes), IMAGE_TIFF);
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_TRUE(log_.contains("[ITiffCodec::BeginDecode] Error reading image.\n"));
  }
  // The same header over the strip it names decodes.
  Bytes whole = ClaimingTiff(2, 2, 0, 12);
  const uint32_t offset = static_cast<uint32_t>(whole.size());
  whole = ClaimingTiff(2, 2, offset, 12);
  whole.resize(offset + 12, 200);
  auto image = Decode(whole, IMAGE_TIFF);
  ASSERT_NE(image->getData(), nullptr);
  EXPECT_EQ(image->getWidth(), 2);
}

}  // namespace
}  // namespace orvix::test
