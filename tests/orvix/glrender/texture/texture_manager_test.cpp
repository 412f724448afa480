// The manager base: the case-sensitive registry, removal of dead textures
// only, the delayed release with revival, the report and the meeting of a
// lookup with the last release.
#include <gtest/gtest.h>

#include <thread>

#include "texture_fixture.h"

namespace orvix::test {
namespace {

// Checks the manager's registry and its delayed release through reference counts, the registry's
// size and the number of textures waiting in the dirty set. The tests make named textures, hold or
// drop them through AutoRefs, and move the clock g_textureNowMs by hand, so no test waits in real
// time. FreeTexture puts a texture in the set; a later collection destroys it or, if somebody
// holds it again, lets it go back to normal use. The last test adds a second thread to bring a
// lookup and a destruction together.
TEST_F(TextureTest, RegistryIsCaseSensitiveAndCounted) {
  AutoRef<MemoryTexture> rock = make("Rock");
  EXPECT_EQ(manager_.FindTexture("rock"), nullptr);
  EXPECT_EQ(manager_.FindTexture(nullptr), nullptr);
  AutoRef<ITexture> found = manager_.FindTexture("Rock");
  EXPECT_EQ(found, rock.get());
  // The two AutoRefs here account for both references, so the registry itself holds none.
  EXPECT_EQ(rock->getRefCount(), 2);
  // A live texture keeps its name.
  EXPECT_FALSE(manager_.RemoveTexture(rock.get()));
  EXPECT_EQ(manager_.GetTextureCount(), 1u);
  found = nullptr;
  // The last reference goes here, and the destroyed texture takes its registry entry with it.
  rock = nullptr;
  EXPECT_EQ(manager_.GetTextureCount(), 0u);
}

TEST_F(TextureTest, InsertKeepsAndRegisterOverwrites) {
  AutoRef<MemoryTexture> first = make("same");
  // make() hands out textures that are already registered, so the rival for the name is created
  // directly.
  AutoRef<MemoryTexture> second(q5Kernel_CreateObject("MemoryTexture"));
  second->SetName("same");
  manager_.InsertTexture(second.get());
  EXPECT_EQ(manager_.FindTexture("same"), first.get());
  manager_.RegisterTexture(second.get());
  EXPECT_EQ(manager_.FindTexture("same"), second.get());
  second->Detach();  // its entry goes with RemoveAllTextures
  manager_.RemoveAllTextures();
}

TEST_F(TextureTest, ReleaseIsDelayedAndAFoundTextureIsRevived) {
  AutoRef<MemoryTexture> texture = make("slow");
  const int alive = g_memoryTexturesAlive;
  AutoRef<MemoryTexture> other = texture;
  manager_.FreeTexture(texture.get());  // another holder: nothing
  EXPECT_EQ(manager_.GetDirtyCount(), 0u);
  other = nullptr;
  manager_.FreeTexture(texture.get());
  manager_.FreeTexture(texture.get());  // not added twice
  EXPECT_EQ(manager_.GetDirtyCount(), 1u);
  EXPECT_GT(texture->GetUnusedSince(), 0.0f);
  // From here the dirty set alone keeps the texture alive.
  texture = nullptr;

  // The delay has to be exceeded: at exactly 10000 ms the texture stays, and the end of this test
  // shows that one millisecond more releases it.
  g_textureNowMs += 10000;
  manager_.CollectUnusedTextures();
  EXPECT_EQ(g_memoryTexturesAlive, alive);
  // Found again: the next collection takes it out of the set, alive.
  AutoRef<ITexture> again = manager_.FindTexture("slow");
  ASSERT_TRUE(again);
  // 15000 ms have now passed, more than the delay, but the reference in again saves the texture:
  // the set gives up its own, which leaves a count of 1 and an unused time of 0.
  g_textureNowMs += 5000;
  manager_.CollectUnusedTextures();
  EXPECT_EQ(manager_.GetDirtyCount(), 0u);
  EXPECT_EQ(again->getRefCount(), 1);
  auto* memory = dynamic_cast<MemoryTexture*>(again.get());
  EXPECT_EQ(memory->GetUnusedSince(), 0.0f);

  // A new wait starts from this call. Were it counted from the first FreeTexture, the collection
  // after the next 10000 ms would already destroy the texture.
  manager_.FreeTexture(again.get());
  again = nullptr;
  g_textureNowMs += 10000;
  manager_.CollectUnusedTextures();
  EXPECT_EQ(g_memoryTexturesAlive, alive);
  g_textureNowMs += 1;
  manager_.CollectUnusedTextures();
  EXPECT_EQ(g_memoryTexturesAlive, alive - 1);
  EXPECT_EQ(manager_.FindTexture("slow"), nullptr);
}

// The clock stands still here, so this release ignores the delay. Only dropped dies, since the set
// was its last holder; kept leaves the set with its unused time cleared.
TEST_F(TextureTest, FreeUnusedTexturesReleasesTheWholeSet) {
  AutoRef<MemoryTexture> kept = make("kept");
  AutoRef<MemoryTexture> dropped = make("dropped");
  const int alive = g_memoryTexturesAlive;
  manager_.FreeTexture(kept.get());
  manager_.FreeTexture(dropped.get());
  dropped = nullptr;
  AutoRef<MemoryTexture> user = kept;
  manager_.FreeUnusedTextures();
  EXPECT_EQ(manager_.GetDirtyCount(), 0u);
  EXPECT_EQ(g_memoryTexturesAlive, alive - 1);
  EXPECT_EQ(kept->GetUnusedSince(), 0.0f);
}

TEST_F(TextureTest, DumpNamesAndSavesUnderTheUseFolder) {
  AutoRef<MemoryTexture> plain = make("a:b");
  AutoRef<MemoryTexture> filed = make("filed");
  filed->setPath("/tex/");
  filed->setFileName("wall?.png");
  // The temporary AutoRef ends with this statement, so only the set holds this texture. It counts
  // in both reports: three in total, one dirty.
  manager_.FreeTexture(make("dirty").get());
  manager_.DumpTextures(false);
  EXPECT_TRUE(log_.contains("ITextureManager::TotalTexture count=3.\r\n"));
  EXPECT_TRUE(log_.contains("ITextureManager::DirtyTexture count=1.\r\n"));
  EXPECT_TRUE(plain->savedTo.empty());
  manager_.DumpTextures(true);
  EXPECT_TRUE(log_.contains("ITextureManager::a:b.\r\n"));
  EXPECT_EQ(plain->savedTo, std::vector<std::string>{"/game/texuse/a_b.dds"});
  // Path and file name are joined and the characters / and ? become underscores: "/tex/" and
  // "wall?.png" give "_tex_wall_.png". The texture without a file name is saved under its own name
  // with .dds added.
  EXPECT_EQ(filed->savedTo, std::vector<std::string>{"/game/texuse/_tex_wall_.png"});
}

TEST(TextureManagerMath, NextPowerOfTwo) {
  const uint32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {300, 512}, {1024, 1024}};
  for (const auto& c : cases) EXPECT_EQ(ITextureManager::NextPowerOfTwo(c[0]), c[1]) << c[0];
}

// A texture that, while being destroyed, lets another thread look its name
// up: the lookup waits for the destroy and finds nothing.
std::atomic<bool> g_destroying{false};
std::atomic<bool> g_lookupStarted{false};
class SlowDyingTexture : public MemoryTexture {
 public:
  // A derived destructor runs before that of its base, so the flag goes up while the MemoryTexture
  // part is still whole.
  ~SlowDyingTexture() override {
    g_destroying = true;
    while (!g_lookupStarted) std::this_thread::yield();
  }
};

TEST_F(TextureTest, LookupMeetingTheLastReleaseFindsNothing) {
  auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
  q5Kernel_RegisterObjectType("SlowDyingTexture", &createForTest<SlowDyingTexture>,
                              &destroyForTest<SlowDyingTexture>, typeId);
  AutoRef<MemoryTexture> texture(q5Kernel_CreateObject("SlowDyingTexture"));
  texture->SetName("dying");
  manager_.RegisterTexture(texture.get());
  AutoRef<ITexture> found;
  // The thread must be started before the last reference goes: the destructor spins until
  // g_lookupStarted is set, and only this thread sets it.
  std::thread lookup([&] {
    while (!g_destroying) std::this_thread::yield();
    g_lookupStarted = true;
    found = manager_.FindTexture("dying");
  });
  texture = nullptr;
  // found is written by the other thread, so it may be read only after the join.
  lookup.join();
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(manager_.GetTextureCount(), 0u);
}

}  // namespace
}  // namespace orvix::test
