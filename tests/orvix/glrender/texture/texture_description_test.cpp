// Texture descriptions: the stored bytes, the light-map renaming, reading
// by finding or loading, skipping, and damaged descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/written_bytes.h"
#include "texture_fixture.h"

namespace orvix::test {
namespace {

using orvix::kernel::MemoryStreamBuffer;

// Four bytes in the byte order of the machine, as the expected descriptions need them.
std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// The stored length counts the closing zero byte, so "n" takes 4 + 2 bytes and an empty string
// still takes five: a length of 1 and the zero.
std::string text(const std::string& s) {
  return u32(static_cast<uint32_t>(s.size() + 1)) + s + '\0';
}
std::string emptyFaces(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text("");
  return out;
}
// The fixed end of a description, 21 bytes: width, height, depth and current face at four bytes
// each, one flag byte, then the raw bytes of the keep time as a float.
std::string tail(uint32_t w, uint32_t h, uint32_t face, bool active, float keep) {
  std::string out = u32(w) + u32(h) + u32(0) + u32(face) + char(active ? 1 : 0);
  out.append(reinterpret_cast<const char*>(&keep), 4);
  return out;
}

// Writing also changes the texture: the "$LM-" prefix goes, the extension becomes .dds, and face 0
// takes the new name although none was set. Just the last extension is replaced, so "lm0.3.tga"
// keeps its inner dot and "c", having none, stays as it is.
TEST_F(TextureTest, DescriptionBytesAndLightMapRenaming) {
  AutoRef<MemoryTexture> lightMap = make("$LM-lm0.3.tga");
  lightMap->SetSize(64, 32, 0);
  const std::string bytes = WrittenBytes([&](q5File* f) { lightMap->WriteDescription(f); });
  EXPECT_EQ(bytes, text("lm0.3.dds") + u32(TEXTURE_2D) + text("lm0.3.dds") + emptyFaces(5) +
                       tail(64, 32, 0, false, 10.0f));
  EXPECT_STREQ(lightMap->GetName(), "lm0.3.dds");

  AutoRef<MemoryTexture> cube = make("sky", TEXTURE_CUBEMAP);
  const char* names[6] = {"a.png", "b.jpg", "c", "d.x.bmp", "e.tga", "f.dds"};
  for (uint32_t face = 0; face < 6; ++face) cube->SetFaceName(face, names[face]);
  cube->ActivateFace(2);
  cube->SetKeepSeconds(2.5f);
  const std::string cubeBytes = WrittenBytes([&](q5File* f) { cube->WriteDescription(f); });
  EXPECT_EQ(cubeBytes, text("sky") + u32(TEXTURE_CUBEMAP) + text("a.dds") + text("b.dds") +
                           text("c") + text("d.x.dds") + text("e.dds") + text("f.dds") +
                           tail(0, 0, 2, false, 2.5f));
  EXPECT_STREQ(cube->GetFaceName(3), "d.x.dds");
}

TEST_F(TextureTest, RenamedTextureStillLeavesTheRegistryWhenDestroyed) {
  {
    // The texture is registered as "$LM-x.tga" and renamed while in the registry. Its last
    // reference goes at the end of this block, and the count must reach 0 there, before TearDown
    // empties the manager.
    AutoRef<MemoryTexture> lightMap = make("$LM-x.tga");
    WrittenBytes([&](q5File* f) { lightMap->WriteDescription(f); });
  }
  EXPECT_EQ(manager_.GetTextureCount(), 0u);
}

TEST_F(TextureTest, ReadingLoadsWithResolvedNamesOrFindsTheTexture) {
  const std::string flat = text("rock") + u32(TEXTURE_2D | TEXTURE_NOMIPMAP) + text("rock.png") +
                           emptyFaces(5) + tail(8, 8, 0, false, 10.0f);
  const std::string cube = text("sky") + u32(TEXTURE_CUBEMAP) + text("/abs/px.dds") +
                           text("nx.dds") + text("py.dds") + text("ny.dds") + text("pz.dds") +
                           text("nz.dds") + tail(8, 8, 0, false, 10.0f);
  const std::string both = flat + cube + "after";
  MemoryStreamBuffer stream(both.data(), static_cast<uint32_t>(both.size()));

  // Both descriptions are read from one stream, so the second read depends on the first stopping
  // exactly at the end of its record.
  AutoRef<ITexture> rock = ReadTextureDescription(&stream, "/textures", 42);
  ASSERT_TRUE(rock);
  EXPECT_STREQ(rock->GetFaceName(0), "/textures/rock.png");
  EXPECT_STREQ(rock->getPath(), "/textures");
  ASSERT_EQ(device_->loadRequests.size(), 1u);
  EXPECT_EQ(device_->loadRequests[0].kind, 1);
  EXPECT_EQ(device_->loadRequests[0].extra, 42u);
  EXPECT_TRUE(device_->loadRequests[0].option(TEXOPT_NOMIPMAP));

  // A directory that already ends in a separator gets no second one, and a face name with an
  // absolute path is left alone.
  AutoRef<ITexture> sky = ReadTextureDescription(&stream, "dir\\", 0);
  ASSERT_TRUE(sky);
  const TextureFiles& files = *device_->loadRequests[1].files;
  EXPECT_EQ(files.faces[0], "/abs/px.dds");
  EXPECT_EQ(files.faces[1], "dir\\nx.dds");
  EXPECT_EQ(stream.position(), both.size() - 5);

  // Already there: found, and the stream stands just behind the description.
  MemoryStreamBuffer again(both.data(), static_cast<uint32_t>(both.size()));
  // The name is found because rock is still held, so no third load is requested. The rest of the
  // record must be consumed all the same, or the next read would start in the middle of it.
  EXPECT_EQ(ReadTextureDescription(&again, "/textures", 0), rock);
  EXPECT_EQ(again.position(), flat.size());
  EXPECT_EQ(device_->loadRequests.size(), 2u);
}

TEST_F(TextureTest, SkippingAndDamagedDescriptions) {
  const std::string good =
      text("n") + u32(TEXTURE_2D) + text("n.png") + emptyFaces(5) + tail(1, 1, 0, false, 10.0f);
  MemoryStreamBuffer stream(good.data(), static_cast<uint32_t>(good.size()));
  EXPECT_TRUE(SkipTextureDescription(&stream));
  EXPECT_EQ(stream.position(), good.size());

  // Every cut short of the whole, and a face length running past the end.
  std::string huge = good;
  // Offset 10 is the name "n" (6 bytes) plus the flags (4). The length written there is
  // 0x7fffffff, far beyond the 66 bytes of the record.
  std::memcpy(huge.data() + 10, "\xff\xff\xff\x7f", 4);  // the length of "n.png"
  std::vector<std::string> damaged = {huge};
  for (size_t cut = 0; cut < good.size(); cut += 3) damaged.push_back(good.substr(0, cut));
  for (const std::string& bytes : damaged) {
    MemoryStreamBuffer bad(bytes.data(), static_cast<uint32_t>(bytes.size()));
    log_.clear();
    // Both calls must put the stream back at 0 on failure, which also lets the second one meet the
    // same damage from the start.
    EXPECT_FALSE(SkipTextureDescription(&bad));
    EXPECT_EQ(ReadTextureDescription(&bad, "/", 0), nullptr);
    EXPECT_EQ(bad.position(), 0u);
    EXPECT_TRUE(log_.contains("[ReadTextureDescription] Stored record is damaged")) << bytes.size();
  }
  EXPECT_EQ(device_->loadRequests.size(), 0u);
}

}  // namespace
}  // namespace orvix::test
