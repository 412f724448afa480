#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "codec_fixture.h"
#include "orvix/basic/gif_codec.h"
#include "orvix/kernel/core_config.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

// Four colours: black, red, green, blue.
const Bytes kPalette{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

struct Decoded {
  GifDecoder::Result result;
  std::vector<GifImage> images;
};

Decoded ReadAll(Bytes file, bool multi = true) {
  orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
  GifDecoder decoder(&source, multi);
  Decoded d;
  d.result = decoder.Read();
  d.images = decoder.GetImages();
  return d;
}

// True when an Error line holds the text.
bool ErrorLogged(const CaptureAppender& log, const std::string& text) {
  for (const std::string& line : log.lines())
    if (line.rfind("<Error>", 0) == 0 && line.find(text) != std::string::npos) return true;
  return false;
}

GifFrame Frame(uint32_t w, uint32_t h, Bytes indices) {
  GifFrame f;
  f.width = w;
  f.height = h;
  f.indices = std::move(indices);
  return f;
}

TEST(GifDecoder, DecodesLzwIncludingCodesEqualToNext) {
  // Long runs make the encoder send codes equal to the decoder's next entry.
  Bytes indices(40 * 30);
  for (size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<uint8_t>(i / 37 % 4 == 0 ? 0 : (i * 7 / 13) % 4);
  const Decoded d = ReadAll(WriteGif("89a", 40, 30, kPalette, 0, {Frame(40, 30, indices)}));
  ASSERT_EQ(d.result, GifDecoder::GIF_OK);
  ASSERT_EQ(d.images.size(), 1u);
  EXPECT_EQ(d.images[0].pixels, indices);
  EXPECT_EQ(d.images[0].delay, -1);
  EXPECT_EQ(d.images[0].transparentIndex, -1);
}

// Enough noise to fill the code table: once it holds 4096 entries no more
// are added (the encoder stops there too) and codes stay 12 bits wide.
TEST(GifDecoder, AFullCodeTableStopsGrowing) {
  Bytes indices = Pattern(200 * 200, 31);
  for (auto& v : indices) v &= 3;
  const Decoded d = ReadAll(WriteGif("89a", 200, 200, kPalette, 0, {Frame(200, 200, indices)}));
  ASSERT_EQ(d.result, GifDecoder::GIF_OK);
  EXPECT_EQ(d.images[0].pixels, indices);
}

TEST(GifDecoder, UndoesInterlacingForEveryHeight) {
  for (uint32_t height : {1u, 2u, 3u, 5u, 8u, 9u, 17u}) {
    Bytes indices(3 * height);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i / 3) % 4);
    GifFrame f = Frame(3, height, indices);
    f.interlaced = true;
    const Decoded d = ReadAll(WriteGif("89a", 3, height, kPalette, 0, {f}));
    ASSERT_EQ(d.result, GifDecoder::GIF_OK) << height;
    EXPECT_EQ(d.images[0].pixels, indices) << height;
  }
}

TEST(GifDecoder, VersionsTrailersAndBrokenFiles) {
  const std::vector<GifFrame> two{Frame(2, 1, {1, 2}), Frame(2, 1, {3, 0})};
  // 87a reads one image and skips the rest block by block.
  Decoded d = ReadAll(WriteGif("87a", 2, 1, kPalette, 0, two));
  EXPECT_EQ(d.result, GifDecoder::GIF_OK);
  EXPECT_EQ(d.images.size(), 1u);
  d = ReadAll(WriteGif("87a", 2, 1, kPalette, 0, two, false));
  EXPECT_EQ(d.result, GifDecoder::GIF_NO_TRAILER);
  // 89a without a trailer keeps all its images.
  d = ReadAll(WriteGif("89a", 2, 1, kPalette, 0, two, false));
  EXPECT_EQ(d.result, GifDecoder::GIF_NO_TRAILER);
  EXPECT_EQ(d.images.size(), 2u);
  // A width of 0 fails the whole file.
  d = ReadAll(WriteGif("89a", 2, 1, kPalette, 0, {Frame(0, 1, {})}));
  EXPECT_EQ(d.result, GifDecoder::GIF_INVALID);
  EXPECT_TRUE(d.images.empty());
  // Truncated data: the image counts, unreached pixels are zero.
  // (A short sub-block ends the data, so the image spans several.)
  Bytes indices = Pattern(64 * 64, 9);
  for (auto& v : indices) v = static_cast<uint8_t>(1 + v % 3);
  Bytes file = WriteGif("89a", 64, 64, kPalette, 0, {Frame(64, 64, indices)}, false);
  file.resize(file.size() - 8);
  d = ReadAll(file);
  ASSERT_EQ(d.images.size(), 1u);
  EXPECT_EQ(d.images[0].pixels.back(), 0);
  EXPECT_TRUE(std::equal(indices.begin(), indices.begin() + 100, d.images[0].pixels.begin()));
  // No colour table anywhere: a zeroed palette.
  d = ReadAll(WriteGif("89a", 2, 1, {}, 0, {Frame(2, 1, {1, 2})}));
  ASSERT_EQ(d.images.size(), 1u);
  EXPECT_EQ(d.images[0].palette, Bytes(768, 0));
}

TEST(GifDecoder, SelectionRefusesTheImageCount) {
  Bytes file =
      WriteGif("89a", 1, 1, kPalette, 0, {Frame(1, 1, {1}), Frame(1, 1, {2}), Frame(1, 1, {3})});
  orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
  GifDecoder decoder(&source, true);
  ASSERT_EQ(decoder.Read(), GifDecoder::GIF_OK);
  EXPECT_TRUE(decoder.SelectImage(2));
  EXPECT_EQ(decoder.GetCurrentImage()->pixels[0], 3);
  EXPECT_FALSE(decoder.SelectImage(3));
  EXPECT_FALSE(decoder.SelectImage(0));
  EXPECT_FALSE(decoder.Advance(false));
  EXPECT_TRUE(decoder.Advance(true));
  EXPECT_EQ(decoder.GetCurrentNumber(), 1);
  EXPECT_TRUE(decoder.Rewind());
}

using GifCodec = ImageCodecs;

TEST_F(GifCodec, FramesCarryControlValuesAndCompose) {
  GifFrame first = Frame(2, 2, {1, 2, 3, 0});
  first.left = 2;
  first.top = 3;
  first.control = true;
  first.delay = 5;
  first.transparent = 0;
  first.disposal = 2;
  GifFrame second = Frame(1, 1, {1});
  second.left = 4;  // reaches past the 5-wide screen's edge only with width > 1
  second.top = 4;
  GifFrame wide = Frame(3, 1, {2, 2, 2});
  wide.left = 3;  // two of its pixels lie beyond the screen
  wide.top = 0;
  Bytes file = WriteGif("89a", 5, 5, kPalette, 3, {first, second, wide});
  IGifCodec codec;
  orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
  ImageCodecInfo info;
  ASSERT_TRUE(codec.BeginDecode(&source, &info));
  auto* table = static_cast<GifFrameTable*>(info.extra);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->frameCount, 3u);
  EXPECT_EQ(info.width, 5u);
  EXPECT_EQ(info.format, static_cast<uint32_t>(PF_RGBA8));
  EXPECT_EQ(table->frames[0].delay, 50);
  EXPECT_EQ(table->frames[0].disposal, 2u);
  EXPECT_EQ(table->frames[0].hasTransparency, 1);
  // The following frames keep the pending control values.
  EXPECT_EQ(table->frames[1].delay, 50);
  // Background colour: index 3 of the palette (blue).
  EXPECT_EQ(table->frames[0].backgroundBlue, 255);

  Bytes screen(5 * 5 * 4);
  orvix::kernel::IRWopsMem out(screen.data(), static_cast<uint32_t>(screen.size()));
  ASSERT_TRUE(codec.Decode(&out, &info));
  auto at = [&](int x, int y) { return &screen[(y * 5 + x) * 4]; };
  EXPECT_EQ(at(0, 0)[3], 0);    // background with alpha 0 (the frame has transparency)
  EXPECT_EQ(at(0, 0)[2], 255);  // blue
  EXPECT_EQ(at(2, 3)[0], 255);  // index 1, red, at (left, top)
  EXPECT_EQ(at(2, 3)[3], 255);
  EXPECT_EQ(at(4, 4)[3], 0);  // transparent index 0 left as background
  table->currentFrame = 2;
  out.Seek(0, 0);
  ASSERT_TRUE(codec.Decode(&out, &info));
  EXPECT_EQ(at(3, 0)[1], 255);  // green at the screen's edge, the rest clipped
  EXPECT_EQ(at(4, 0)[1], 255);
  table->currentFrame = 3;
  EXPECT_FALSE(codec.Decode(&out, &info));
  EXPECT_TRUE(log_.contains("[IGifCodec::Decode] Frame requested out of bounds: 3.\n"));
  // Frame-sized output.
  table->compose = 0;
  table->currentFrame = 0;
  out.Seek(0, 0);
  ASSERT_TRUE(codec.Decode(&out, &info));
  EXPECT_EQ(screen[3], 255);  // index 1 opaque
  EXPECT_EQ(screen[15], 0);   // index 0 transparent
  codec.EndDecode(&info);
  EXPECT_EQ(info.extra, nullptr);
  EXPECT_FALSE(codec.BeginEncode(nullptr, &info));
  EXPECT_TRUE(log_.contains("[IGifCodec::BeginEncode] Not implemented.\n"));
}

TEST_F(GifCodec, ThroughAnImageAndTheProbe) {
  Bytes file = WriteGif("89a", 2, 1, kPalette, 0, {Frame(2, 1, {1, 2})});
  for (uint32_t type : {uint32_t{IMAGE_GIF}, uint32_t{IMAGE_ANY}}) {
    auto image = Decode(file, type);
    ASSERT_EQ(image->getFormat(), PF_RGBA8) << type;
    EXPECT_EQ(Pixels(*image), (Bytes{255, 0, 0, 255, 0, 255, 0, 255})) << type;
  }
}

TEST_F(GifCodec, OnlyTheTwoVersionsAreGifFiles) {
  const Bytes good = WriteGif("89a", 2, 1, kPalette, 0, {Frame(2, 1, {1, 2})});
  const struct {
    const char* head;  // replaces the file's first bytes
    bool accepted;
  } cases[] = {{"GIF87a", true},  {"GIF89a", true},  {"GIF37a", false}, {"GIF89b", false},
               {"GIF88a", false}, {"gif89a", false}, {"GIX89a", false}, {"GIF", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    Bytes file = good;
    const size_t length = std::strlen(c.head);
    std::copy(c.head, c.head + length, file.begin());
    if (length < 6) file.resize(length);  // the file ends inside the signature
    log_.clear();
    orvix::kernel::IRWopsMem probe(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(IGifCodec().CheckType(&probe), c.accepted);
    EXPECT_EQ(probe.Tell(), 0);
    const Decoded d = ReadAll(file);
    EXPECT_EQ(d.result, c.accepted ? GifDecoder::GIF_OK : GifDecoder::GIF_INVALID);
    EXPECT_EQ(ErrorLogged(log_, "[GifDecoder::Read] Not a GIF file of version 87a or 89a.\n"),
              !c.accepted);
    EXPECT_EQ(Decode(file, IMAGE_GIF)->getData() != nullptr, c.accepted);
  }
}

// Sets the screen cap for one test and unsets it (back to the default) after.
class ScreenCap {
 public:
  explicit ScreenCap(int32_t pixels) { set(pixels); }
  ~ScreenCap() { set(0); }

 private:
  static void set(int32_t pixels) {
    orvix::kernel::CoreConfig::instance().setIntegerVar(GifDecoder::kMaxScreenPixelsVar, pixels);
  }
};

TEST_F(GifCodec, ScreensAboveTheConfiguredCapAreRefusedBeforeDecoding) {
  auto screen = [](uint32_t w, uint32_t h) {
    return WriteGif("89a", w, h, kPalette, 0, {Frame(2, 1, {1, 2})});
  };
  auto begins = [](Bytes file) {
    IGifCodec codec;
    orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
    ImageCodecInfo info;
    const bool ok = codec.BeginDecode(&source, &info);
    codec.EndDecode(&info);
    return ok;
  };
  // The default: 16 M pixels, a 4096 x 4096 screen and not one pixel more.
  EXPECT_EQ(GifDecoder::MaxScreenPixels(), 4096u * 4096u);
  EXPECT_TRUE(begins(screen(4096, 4096)));
  EXPECT_FALSE(begins(screen(4097, 4096)));
  EXPECT_TRUE(ErrorLogged(log_,
                          "[GifDecoder::Read] Screen of 4097 x 4096 pixels is above the limit of "
                          "16777216 pixels (\"gif_max_screen_pixels\").\n"));
  // A small file declaring a huge screen for one small frame.
  Bytes frame(134 * 6, 1);
  EXPECT_FALSE(begins(WriteGif("89a", 28793, 2149, kPalette, 0, {Frame(134, 6, frame)})));
  {
    const ScreenCap cap(100);
    EXPECT_EQ(Decode(screen(10, 10), IMAGE_GIF)->getWidth(), 10);
    EXPECT_EQ(Decode(screen(11, 10), IMAGE_GIF)->getData(), nullptr);
    EXPECT_TRUE(ErrorLogged(log_, "Screen of 11 x 10 pixels is above the limit of 100 pixels"));
  }
  {
    // Never above the limit of every image, nor below one pixel.
    const ScreenCap cap(INT32_MAX);
    EXPECT_EQ(GifDecoder::MaxScreenPixels(), kMaxImagePixels);
  }
  const ScreenCap cap(-5);
  EXPECT_EQ(GifDecoder::MaxScreenPixels(), GifDecoder::kDefaultMaxScreenPixels);
}

}  // namespace
}  // namespace orvix::test
