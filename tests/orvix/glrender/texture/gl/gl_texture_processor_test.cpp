// Merge targets (engine format 30) and layer sources (flags 0x280090) keep
// their level chains on the processor: copies between them run on any
// thread with no OpenGL call there, and reach the OpenGL texture on the
// context's thread at its next bind.
#include <png.h>

#include <thread>

#include "gl_texture_fixture.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/dds_codec.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/processor_levels.h"
#include "orvix/glrender/texture/dds_fixture.h"

namespace orvix::test {
namespace {

constexpr uint32_t kTargetFlags = TEXTURE_2D | TEXTURE_COMPRESSED;

// The thread of every glTexSubImage2D and glTexImage2D call.
inline std::vector<std::thread::id> g_uploadThreads;
inline void (*g_realSub)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                         const void*) = nullptr;
inline void countingSub(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f,
                        GLenum ty, const void* p) {
  g_uploadThreads.push_back(std::this_thread::get_id());
  g_realSub(t, l, x, y, w, h, f, ty, p);
}

// Blue-first pixels of a pattern that differs in every texel and channel.
Bytes workPattern(uint32_t width, uint32_t height, uint8_t seed) {
  Bytes out(width * height * 4);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(seed + i * 7 + i / 5);
  for (size_t i = 3; i < out.size(); i += 8) out[i] = 255;
  return out;
}

Bytes toRgba(Bytes bgra) {
  for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  return bgra;
}

class GLProcessorCopyTest : public GLTextureTest {
 protected:
  void SetUp() override {
    GLTextureTest::SetUp();
    if (HasFatalFailure()) return;
    g_uploadThreads.clear();
    g_realSub = reinterpret_cast<decltype(g_realSub)>(pw::glProcAddress("glTexSubImage2D"));
    GetGLCapabilities()->setEntryPoint("glTexSubImage2D", reinterpret_cast<void*>(&countingSub));
    manager_ = std::make_unique<IGLTextureManager>(nullptr, &pw::glProcAddress);
    mainThread_ = std::this_thread::get_id();
  }
  void TearDown() override {
    SetProcessorCopyBudget(uint64_t{64} << 20);
    GLTextureTest::TearDown();
  }

  AutoRef<IGLTexture> target(uint32_t size, const char* name = "merge") {
    return gl(manager_->AllocateTexture(nullptr, size, size, 0, orvix::basic::PF_DXT1, kTargetFlags,
                                        name));
  }
  // A layer source from a PNG of the work pixels.
  AutoRef<IGLTexture> source(const std::string& path, const Bytes& bgra, uint32_t width,
                             uint32_t height) {
    writeFile(path, WritePng(width, height, PNG_COLOR_TYPE_RGBA, 8, toRgba(bgra)));
    return layer(path);
  }
  AutoRef<IGLTexture> layer(const std::string& path) {
    AutoRef<IGLTexture> texture =
        gl(manager_->LoadTextureFile(path.c_str(), path.c_str(), kLayerSourceFlags, 0));
    EXPECT_TRUE(texture);
    return texture;
  }
  static Bytes level(IGLTexture* texture, uint32_t k, uint32_t* width = nullptr) {
    Bytes pixels;
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(texture->ReadProcessorLevel(k, &pixels, &w, &h));
    if (width != nullptr) *width = w;
    return pixels;
  }

  std::thread::id mainThread_;
};

TEST_F(GLProcessorCopyTest, FormatThirtyMakesAnRGBA8TextureWithItsChainOnTheProcessor) {
  AutoRef<IGLTexture> merged = target(16);
  ASSERT_TRUE(merged);
  EXPECT_TRUE(merged->HasProcessorCopy());
  EXPECT_EQ(merged->GetProcessorLevelCount(), 5u);  // 16, 8, 4, 2, 1
  EXPECT_EQ(merged->GetInternalFormat(), uint32_t{GL_RGBA8});
  EXPECT_EQ(levelParameter(merged.get(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  for (uint32_t k = 0; k < 5; ++k)
    EXPECT_EQ(readBack(merged.get(), static_cast<int>(k)), toRgba(level(merged.get(), k))) << k;
  // Made where the context is not current: the whole chain goes up at the
  // first bind on the context's thread.
  ASSERT_TRUE(context_->releaseCurrent());
  AutoRef<IGLTexture> away = target(8, "away");
  ASSERT_TRUE(context_->makeCurrent());
  ASSERT_TRUE(away);
  EXPECT_EQ(away->GetGLName(), 0u);
  manager_->BindTexture(away.get());
  EXPECT_EQ(readBack(away.get()), toRgba(level(away.get(), 0)));
  EXPECT_EQ(away->GetInternalFormat(), uint32_t{GL_RGBA8});
}

TEST_F(GLProcessorCopyTest, LayerSourcesKeepDecodedLevelsAndMakeMissingOnesByABoxFilter) {
  const Bytes bgra = workPattern(16, 16, 3);
  // A DXT5 file of all five levels, each its own colour pattern.
  Bytes blocks;
  std::vector<Bytes> stored;
  for (uint32_t size = 16; size >= 1; size /= 2) {
    const uint32_t edge = std::max(size, 4u);
    Bytes pixels = workPattern(edge, edge, static_cast<uint8_t>(size));
    Bytes level(((edge + 3) / 4) * ((edge + 3) / 4) * 16);
    orvix::basic::CompressDXT5(level.data(), (edge / 4) * 16, pixels.data(), edge * 4, edge, edge);
    blocks.insert(blocks.end(), level.begin(), level.end());
    stored.push_back(level);
  }
  writeFile("/tex/chain.dds", WriteDds(16, 16, kDdsDXT5, blocks, 0x21007, 5));
  const Bytes oneFile = DXTFile("DXT1", bgra, 16, 16);
  writeFile("/tex/one.dds", oneFile);

  AutoRef<IGLTexture> png = source("/tex/png.png", bgra, 16, 16);
  AutoRef<IGLTexture> one = layer("/tex/one.dds");
  AutoRef<IGLTexture> chain = layer("/tex/chain.dds");
  for (IGLTexture* texture : {png.get(), one.get(), chain.get()}) {
    EXPECT_EQ(texture->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE});
    EXPECT_TRUE(texture->HasProcessorCopy());
    EXPECT_EQ(texture->GetProcessorLevelCount(), 5u);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_EQ(texture->GetWidth(), 16u);
  }
  EXPECT_EQ(level(png.get(), 0), bgra);
  // DXT levels as the DDS decoders give them.
  const auto dxt = [](auto decode, const Bytes& blocks, uint32_t size) {
    std::vector<uint32_t> out(std::max(size, 4u) * std::max(size, 4u));
    decode(blocks.data(), out.data(), size, size, std::max(size, 4u));
    Bytes bytes;
    for (uint32_t y = 0; y < size; ++y)
      for (uint32_t x = 0; x < size; ++x)
        for (int c = 0; c < 4; ++c)
          bytes.push_back(static_cast<uint8_t>(out[y * std::max(size, 4u) + x] >> (8 * c)));
    return bytes;
  };
  EXPECT_EQ(level(one.get(), 0), dxt(&orvix::basic::IDDSCodec::DecodeDXT1,
                                     Bytes(oneFile.begin() + 128, oneFile.end()), 16));
  for (uint32_t k = 0; k < 5; ++k)
    EXPECT_EQ(level(chain.get(), k), dxt(&orvix::basic::IDDSCodec::DecodeDXT5, stored[k], 16 >> k))
        << k;
  // Missing levels: 2 x 2 averages of the level above, rounded.
  for (IGLTexture* texture : {png.get(), one.get()}) {
    const Bytes above = level(texture, 0), below = level(texture, 1);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x)
        for (uint32_t c = 0; c < 4; ++c) {
          const auto at = [&](uint32_t ax, uint32_t ay) { return above[(ay * 16 + ax) * 4 + c]; };
          const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                          at(2 * x + 1, 2 * y + 1);
          ASSERT_EQ(below[(y * 8 + x) * 4 + c], (sum + 2) / 4) << x << "," << y;
        }
  }
}

// The merge worker copies with no context: the processor copy changes at
// once, no OpenGL call is made on that thread, and the next bind on the
// context's thread uploads exactly the changed rectangles.
TEST_F(GLProcessorCopyTest, CopiesRunOnTheProcessorOffTheContextAndReachGLAtTheNextBind) {
  AutoRef<IGLTexture> merged = target(16);
  const Bytes bgra = workPattern(16, 16, 11);
  AutoRef<IGLTexture> layerTexture = source("/tex/part.png", bgra, 16, 16);
  ASSERT_TRUE(merged && layerTexture);
  const Bytes before = level(merged.get(), 0);
  const float tint[4] = {0.5f, 1.0f, 0.25f, 0.75f};
  ASSERT_TRUE(context_->releaseCurrent());
  std::thread worker([&] {
    // Level 1 (8 x 8) into the top-left quarter, tinted with the mask.
    EXPECT_TRUE(merged->UpdateTexImageColor(layerTexture.get(), 1, 0, 0, 8, 8, 0, 0, tint, 1));
    // Level 0's corner (4, 4) into the right half's top, plain.
    EXPECT_TRUE(merged->UpdateTexImage(layerTexture.get(), 0, 8, 0, 8, 4, 4, 4));
    // Tinted without the mask, the whole source level 2 by dw = dh = 0.
    EXPECT_TRUE(merged->UpdateTexImageColor(layerTexture.get(), 2, 12, 12, 0, 0, 0, 0, tint, 0));
  });
  worker.join();
  ASSERT_TRUE(context_->makeCurrent());
  EXPECT_TRUE(g_uploadThreads.empty());

  // The prediction on the processor.
  Bytes expected = before;
  const Bytes level1 = level(layerTexture.get(), 1), level2 = level(layerTexture.get(), 2);
  const auto put = [&](uint32_t dx, uint32_t dy, uint32_t w, uint32_t h, const Bytes& from,
                       uint32_t fromWidth, uint32_t sx, uint32_t sy, const float* colour,
                       int mode) {
    for (uint32_t y = 0; y < h; ++y) {
      Bytes row(from.begin() + ((sy + y) * fromWidth + sx) * 4,
                from.begin() + ((sy + y) * fromWidth + sx + w) * 4);
      if (colour != nullptr) orvix::basic::ModulateColor(row.data(), w, 1, colour, mode);
      std::copy(row.begin(), row.end(), expected.begin() + ((dy + y) * 16 + dx) * 4);
    }
  };
  put(0, 0, 8, 8, level1, 8, 0, 0, tint, 1);
  put(8, 0, 8, 4, bgra, 16, 4, 4, nullptr, 0);
  put(12, 12, 4, 4, level2, 4, 0, 0, tint, 0);
  EXPECT_EQ(level(merged.get(), 0), expected);
  EXPECT_EQ(readBack(merged.get()), toRgba(expected));
  ASSERT_FALSE(g_uploadThreads.empty());
  for (const std::thread::id& id : g_uploadThreads) EXPECT_EQ(id, mainThread_);
  // The three copies wait as one rectangle a level: five levels, at most
  // five uploads.
  EXPECT_LE(g_uploadThreads.size(), 5u);
  // Every level of the target follows: level 1 from the matching source
  // levels, the OpenGL texture equal to the processor copy.
  for (uint32_t k = 1; k < 5; ++k)
    EXPECT_EQ(readBack(merged.get(), static_cast<int>(k)), toRgba(level(merged.get(), k))) << k;
  Bytes level1Expected = level(merged.get(), 1);
  Bytes sourceLevel2 = level(layerTexture.get(), 2);
  orvix::basic::ModulateColor(sourceLevel2.data(), 4, 4, tint, 1);
  for (uint32_t y = 0; y < 4; ++y)
    EXPECT_EQ(Bytes(level1Expected.begin() + y * 8 * 4, level1Expected.begin() + (y * 8 + 4) * 4),
              Bytes(sourceLevel2.begin() + y * 16, sourceLevel2.begin() + (y + 1) * 16))
        << y;
}

TEST_F(GLProcessorCopyTest, RectanglesAreCheckedAndSmallSourcesCopiedOnlyAsFarAsTheyHaveTexels) {
  AutoRef<IGLTexture> merged = target(16);
  const Bytes bgra = workPattern(4, 4, 21);
  AutoRef<IGLTexture> small = source("/tex/small.png", bgra, 4, 4);
  AutoRef<IGLTexture> plain =
      gl(manager_->AllocateTexture(bgra.data(), 4, 4, 0, 0, TEXTURE_NOMIPMAP, "plain"));
  ASSERT_TRUE(merged && small && plain);
  const Bytes before = level(merged.get(), 0);
  struct Case {
    const char* what;
    ITexture* source;
    int level, dx, dy, w, h, sx, sy;
    bool result;
    const char* line;
  };
  const Case refused[] = {
      {"right edge", small.get(), 0, 12, 0, 8, 4, 0, 0, false, "leaves the texture merge"},
      {"bottom edge", small.get(), 0, 0, 14, 4, 4, 0, 0, false, "leaves the texture merge"},
      {"negative x", small.get(), 0, -1, 0, 4, 4, 0, 0, false, "leaves the texture merge"},
      {"negative size", small.get(), 0, 0, 0, -4, 4, 0, 0, false, "leaves the texture merge"},
      {"source corner", small.get(), 0, 0, 0, 4, 4, 4, 0, false, "The source corner (4, 0)"},
      {"not kept", plain.get(), 0, 0, 0, 4, 4, 0, 0, false, "not a kept 2D texture"},
      {"itself", merged.get(), 0, 0, 0, 4, 4, 0, 0, false, "not a kept 2D texture"},
  };
  for (const Case& c : refused) {
    log_.clear();
    EXPECT_EQ(merged->UpdateTexImage(c.source, c.level, c.dx, c.dy, c.w, c.h, c.sx, c.sy), c.result)
        << c.what;
    EXPECT_TRUE(log_.contains(c.line)) << c.what;
    EXPECT_EQ(level(merged.get(), 0), before) << c.what;
  }
  // An 8 x 8 rectangle from the 4 x 4 source: its 4 x 4 texels, the rest
  // untouched.
  ASSERT_TRUE(merged->UpdateTexImage(small.get(), 0, 2, 2, 8, 8, 0, 0));
  Bytes expected = before;
  for (uint32_t y = 0; y < 4; ++y)
    std::copy(bgra.begin() + y * 16, bgra.begin() + (y + 1) * 16,
              expected.begin() + ((2 + y) * 16 + 2) * 4);
  EXPECT_EQ(level(merged.get(), 0), expected);
  // A level past the source's last reads the last (1 x 1).
  ASSERT_TRUE(merged->UpdateTexImage(small.get(), 9, 15, 15, 1, 1, 0, 0));
  const Bytes last = level(small.get(), 2);
  std::copy(last.begin(), last.end(), expected.begin() + (15 * 16 + 15) * 4);
  EXPECT_EQ(level(merged.get(), 0), expected);
  EXPECT_EQ(readBack(merged.get()), toRgba(expected));
}

TEST_F(GLProcessorCopyTest, SourceCopiesStayWithinTheBudgetAndADroppedOneIsDecodedAgain) {
  const Bytes first = workPattern(16, 16, 1), second = workPattern(16, 16, 2);
  AutoRef<IGLTexture> a = source("/tex/a.png", first, 16, 16);
  AutoRef<IGLTexture> b = source("/tex/b.png", second, 16, 16);
  ASSERT_TRUE(a && b);
  const uint64_t chainBytes = (256 + 64 + 16 + 4 + 1) * 4;
  EXPECT_EQ(ProcessorCopyBytes(), 2 * chainBytes);
  SetProcessorCopyBudget(chainBytes);
  EXPECT_EQ(ProcessorCopyBytes(), chainBytes);  // a, used least recently, went
  AutoRef<IGLTexture> merged = target(16);
  ASSERT_TRUE(merged->UpdateTexImage(a.get(), 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(level(merged.get(), 0), first);
  EXPECT_EQ(ProcessorCopyBytes(), chainBytes);  // a back, b out
  EXPECT_EQ(level(b.get(), 0), second);
}

}  // namespace
}  // namespace orvix::test
