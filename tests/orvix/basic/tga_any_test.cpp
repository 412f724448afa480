/*
 * Writes TGA files of many kinds and decodes them as IMAGE_ANY, so each must first be recognised
 * by probing. Expected works out which part of the RGBA input a given kind can hold, and the
 * decoded pixels must match that. Damaged files must end with null image data. The last test uses
 * IAnyCodec directly and checks that it keeps one decode open at a time, from BeginDecode to
 * EndDecode.
 */
#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "orvix/basic/any_codec.h"
#include "orvix/basic/tga_codec.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

using TgaCodec = ImageCodecs;

// What each stored kind keeps of the RGBA pixels.
Bytes Expected(const Bytes& rgba, const TgaOptions& o) {
  Bytes out = rgba;
  // Dropping the run-length bit maps types 9, 10 and 11 onto 1, 2 and 3, since packing does not
  // change the pixels.
  const uint32_t kind = o.imageType & 7;
  // A mapped image has the precision of its map entries, not of its indices: 8-bit indices into
  // 16-bit entries lose colour bits.
  const uint32_t bits = kind == 1 ? o.mapEntryBits : o.bits;
  for (size_t i = 0; i < out.size(); i += 4) {
    uint8_t* p = &out[i];
    if (kind == 3) {
      p[1] = p[2] = p[0];
      if (o.bits == 8) p[3] = 255;
    } else if (bits <= 16) {
      // Five bits per channel remain and the low three become zero, so 0xF7 turns into 0xF0.
      for (int k = 0; k < 3; ++k) p[k] &= 0xF8;
      // Only 16-bit true colour keeps its single alpha bit, so 127 becomes 0 and 128 becomes 255.
      // The 15-bit and mapped kinds come out opaque.
      p[3] = bits == 16 && kind == 2 ? (p[3] >= 128 ? 255 : 0) : 255;
    } else if (bits == 24) {
      p[3] = 255;
    }
  }
  return out;
}

TEST_F(TgaCodec, DecodesEveryImageTypeThroughTheProbe) {
  const uint32_t width = 7, height = 5;
  Bytes rgba = Pattern(width * height * 4, 13);
  // Runs for the run-length packets; few colours for the colour map.
  for (size_t i = 0; i < 12 * 4; ++i) rgba[i] = rgba[i % 4];
  Bytes mapped = rgba;
  // Leaves four values per channel, so at most 4 * 4 * 4 * 4 = 256 colours, which an 8-bit index
  // can address.
  for (size_t i = 0; i < mapped.size(); ++i) mapped[i] = static_cast<uint8_t>(mapped[i] & 0xC0);
  const TgaOptions cases[] = {
      {2, 32, false},  {2, 32, true},     {2, 24, false},   {2, 16, true},     {2, 15, false},
      {10, 32, false}, {10, 24, true},    {10, 16, false},  {3, 8, false},     {3, 16, true},
      {11, 8, true},   {1, 8, false, 24}, {1, 8, true, 32}, {9, 8, false, 16},
  };
  for (const TgaOptions& o : cases) {
    const Bytes& pixels = (o.imageType & 7) == 1 ? mapped : rgba;
    Bytes file = WriteTga(pixels, width, height, o);
    auto image = Decode(file, IMAGE_ANY);
    ASSERT_EQ(image->getFormat(), PF_RGBA8) << o.imageType << " " << o.bits;
    EXPECT_EQ(Pixels(*image), Expected(pixels, o)) << o.imageType << " " << o.bits;
  }
}

TEST_F(TgaCodec, ProbeRefusesInsaneHeadersAndShortData) {
  const Bytes rgba = Pattern(4 * 4 * 4, 2);
  Bytes shortData = WriteTga(rgba, 4, 4);
  shortData.resize(shortData.size() - 1);
  Bytes badType = WriteTga(rgba, 4, 4);
  badType[2] = 5;
  Bytes badBits = WriteTga(rgba, 4, 4);
  badBits[16] = 12;
  Bytes hugeRunLength = WriteTga(rgba, 4, 4, {10, 32});
  // Sets width and height to 65535, over four billion pixels, whose RGBA size does not fit in 32
  // bits.
  hugeRunLength[12] = hugeRunLength[13] = hugeRunLength[14] = hugeRunLength[15] = 0xFF;
  Bytes truncatedRuns = WriteTga(rgba, 4, 4, {10, 32});
  truncatedRuns.resize(truncatedRuns.size() - 3);
  for (const Bytes& file : {shortData, badType, badBits, hugeRunLength, truncatedRuns}) {
    auto image = Decode(file, IMAGE_ANY);
    EXPECT_EQ(image->getData(), nullptr);
  }
  EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image, type = 5.\n"));
}

using AnyCodec = ImageCodecs;

TEST_F(AnyCodec, ProbesFromTheStartAndDelegates) {
  Bytes bmp = WriteBmp(Pattern(2 * 2 * 3), 2, 2);
  orvix::kernel::IRWopsMem source(bmp.data(), static_cast<uint32_t>(bmp.size()));
  source.Seek(10, 0);  // the probe rewinds before every codec
  IAnyCodec codec;
  EXPECT_TRUE(codec.CheckType(&source));
  ImageCodecInfo info;
  ASSERT_TRUE(codec.BeginDecode(&source, &info));
  EXPECT_EQ(info.type, static_cast<uint32_t>(IMAGE_BMP));
  // The first decode is still open, so a second is refused until EndDecode closes it.
  EXPECT_FALSE(codec.BeginDecode(&source, &info));
  EXPECT_TRUE(log_.contains("[IAnyCodec::BeginDecode] Last decoding process not terminated.\n"));
  codec.EndDecode(&info);
  codec.EndDecode(&info);
  EXPECT_TRUE(log_.contains("[IAnyCodec::EndDecode] BeginDecode not successfully called.\n"));
  info.type = IMAGE_TIFF;
  EXPECT_FALSE(codec.BeginEncode(&source, &info));
  EXPECT_TRUE(log_.contains("[IAnyCodec::BeginEncode] Invalid image format requested.\n"));
  Bytes nothing{1, 2, 3};
  orvix::kernel::IRWopsMem junk(nothing.data(), 3);
  EXPECT_FALSE(codec.CheckType(&junk));
}

}  // namespace
}  // namespace orvix::test
