// Binary records of texture maps and groups: written, read, skipped and
// refused byte-exactly.
#include <gtest/gtest.h>

#include <cstring>

#include "map_fixture.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/written_bytes.h"

namespace orvix::test {
namespace {

using orvix::kernel::MemoryStreamBuffer;

// Makes the records the tests read back. The helpers build their maps in the device's map manager,
// which still knows them by name afterwards. A test that wants a record to be really read must
// therefore call forgetMaps() first.
class MapRecordTest : public MapTest {
 protected:
  // A map of each kind with every field away from its default.
  std::string normalRecord() {
    AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
    map->update = TEXMAP_UPDATE_TIME;
    map->interval = 40;
    map->address[1] = WRAP_CLAMP;
    map->minFilter = FILTER_NEAREST;
    map->coordSource = TEXCOORD_SPHEREMAP;
    map->texGenPlanes[2][3] = 7.5f;
    map->mipmap = false;
    map->projected = true;
    map->currentMatrix.set(0, 3, 2.0f);
    // One action in the transform list, so the record also has to carry a list of variable length.
    DynamicScale scale;
    scale[0].InsertKey(0, 1.0f);
    map->transform.Append(scale);
    map->animatedTransform = true;
    AutoRef<MemoryTexture> rock = texture("rock");
    map->SetTexture(rock);
    return WrittenBytes([&](q5File* f) { map->write(f); });
  }
  // The three frames differ on purpose: the first has a texture and an interval, the second just
  // an interval, the third just the name of a texture that is never made.
  std::string animatedRecord() {
    AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
    map->SetFrameCount(3);
    map->SetInterval(0, 100);
    map->SetTexture(0, AutoRef<ITexture>(texture("w0")));
    map->SetInterval(1, 200);
    map->SetTextureName(2, "never");
    return WrittenBytes([&](q5File* f) { map->write(f); });
  }
  // Forgets every map (and texture) the records were written from.
  void forgetMaps() { device_->maps = std::make_unique<ITexMapManager>(device_.get()); }
};

TEST_F(MapRecordTest, RecordsReadBackToTheSameBytes) {
  // Both records are made before the loop body first runs, so forgetting the maps inside it does
  // not disturb the second one.
  for (const std::string& bytes : {normalRecord(), animatedRecord()}) {
    // Without this the read would find the map by name and skip the record, and the byte
    // comparison would merely write the old map again.
    forgetMaps();
    MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    AutoRef<ITexMap> map = TexMap::ReadTexMap(&stream, "/skins/", 0);
    ASSERT_TRUE(map);
    // The read must end exactly at the record's end, because whatever follows in a stream starts
    // there. Skipping with seek is held to the same position.
    EXPECT_EQ(stream.position(), bytes.size());
    auto* read = dynamic_cast<TexMap*>(map.get());
    EXPECT_EQ(read->GetDirectory(), "/skins/");
    EXPECT_EQ(WrittenBytes([&](q5File* f) { read->write(f); }), bytes);
    MemoryStreamBuffer skipped(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(TexMap::seek(&skipped));
    EXPECT_EQ(skipped.position(), bytes.size());
  }
}

// Checks the fields against the values set. A byte comparison alone would miss two fields swapped
// in the same way by writer and reader.
TEST_F(MapRecordTest, FieldsComeBackFromTheRecord) {
  const std::string bytes = normalRecord();
  forgetMaps();
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AutoRef<ITexMap> map = TexMap::ReadTexMap(&stream, "", 0);
  auto* normal = dynamic_cast<INormalTexMap*>(map.get());
  ASSERT_NE(normal, nullptr);
  EXPECT_STREQ(normal->GetName(), "stone");
  EXPECT_EQ(normal->update, TEXMAP_UPDATE_TIME);
  EXPECT_EQ(normal->interval, 40u);
  EXPECT_EQ(normal->address[1], static_cast<uint32_t>(WRAP_CLAMP));
  EXPECT_EQ(normal->coordSource, TEXCOORD_SPHEREMAP);
  EXPECT_EQ(normal->texGenPlanes[2][3], 7.5f);
  EXPECT_FALSE(normal->mipmap);
  EXPECT_TRUE(normal->projected && normal->animatedTransform);
  EXPECT_EQ(normal->currentMatrix.get(0, 3), 2.0f);
  EXPECT_EQ(normal->transform.GetActionCount(), 1);
  EXPECT_STREQ(normal->GetTextureName(), "rock");
  // The read has already fetched the texture by its stored name, so nothing is left pending.
  EXPECT_FALSE(normal->IsTexturePending());
  EXPECT_EQ(normal->loadState, 2u);
  ASSERT_NE(normal->GetTexture(), nullptr);
  EXPECT_STREQ(normal->GetTexture()->GetName(), "rock");
}

// The manager still holds the map made for the record, and a read hands out that one. The stream
// moves past the record all the same, so the next one can be read.
TEST_F(MapRecordTest, AKnownMapIsReusedAndItsRecordSkipped) {
  const std::string bytes = animatedRecord();
  ITexMap* known = device_->maps->LookupTexMap("water");
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AutoRef<ITexMap> map = TexMap::ReadTexMap(&stream, "", 0);
  EXPECT_EQ(map.get(), known);
  EXPECT_EQ(stream.position(), bytes.size());
  // The one allocation is from making the record; the read added none.
  EXPECT_EQ(std::count(device_->calls.begin(), device_->calls.end(), "AllocTexMap water"), 1);
}

TEST_F(MapRecordTest, WithoutADeviceTheRecordIsSkipped) {
  const std::string bytes = normalRecord();
  // The device is found by its object name, so taking the name away hides it. The record is whole,
  // so it is stepped over, unlike a damaged one. The checks are EXPECT and not ASSERT, so the name
  // is put back even after a failure.
  device_->SetObjectName(nullptr);
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_FALSE(TexMap::ReadTexMap(&stream, "", 0));
  EXPECT_EQ(stream.position(), bytes.size());
  device_->SetObjectName("$RenderDevice");
}

TEST_F(MapRecordTest, DamagedRecordsAreRefusedWithoutMoving) {
  const std::string whole = animatedRecord();
  forgetMaps();
  // Every cut short of the whole record.
  for (size_t length = 0; length < whole.size(); ++length) {
    MemoryStreamBuffer stream(whole.data(), static_cast<uint32_t>(length));
    EXPECT_FALSE(TexMap::ReadTexMap(&stream, "", 0)) << length;
    EXPECT_FALSE(TexMap::seek(&stream)) << length;
    EXPECT_EQ(stream.position(), 0u) << length;
  }
  // No map of a refused record may stay behind in the manager, where a later read would find it by
  // name.
  EXPECT_EQ(device_->maps->size(), 0u);
  // Stored values out of range: the kind, the name length, a zero inside
  // the name, a frame count beyond the bytes.
  struct Damage {
    size_t at;
    uint32_t value;
  };
  // The kind is at byte 0, the name length at byte 4 and the name itself from byte 8. The length
  // is tried as zero and as far more than the record holds.
  const Damage damages[] = {{0, 4}, {4, 0}, {4, 0x7fffffff}, {8, 0x00000000}};
  for (const Damage& damage : damages) {
    std::string bytes = whole;
    // At byte 8 a single byte is replaced, so just the first letter of the name becomes zero and
    // the rest stays as written.
    std::memcpy(bytes.data() + damage.at, &damage.value, damage.at == 8 ? 1 : 4);
    MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(TexMap::ReadTexMap(&stream, "", 0)) << damage.at;
    EXPECT_EQ(stream.position(), 0u);
  }
  EXPECT_NE(log_.messages().back().find("Stored record is damaged"), std::string::npos);
}

TEST_F(MapRecordTest, AFrameCountBeyondTheBytesIsRefused) {
  // A map without frames ends with its frame count, so the last four bytes can be overwritten with
  // a count that has no data behind it.
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "empty");
  std::string bytes = WrittenBytes([&](q5File* f) { map->write(f); });
  forgetMaps();
  // The value is close to the top of 32 bits: even doubled it would wrap around, so a size worked
  // out from it in 32 bits could look small enough to fit.
  const uint32_t huge = 0xfffffff0u;
  std::memcpy(bytes.data() + bytes.size() - 4, &huge, 4);
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_FALSE(TexMap::ReadTexMap(&stream, "", 0));
  EXPECT_EQ(stream.position(), 0u);
}

// The group has a layer with a known map, an unset one between, and one whose name belongs to no
// map, so that the record carries all three cases.
TEST_F(MapRecordTest, GroupsReadSkipAndRefuse) {
  AutoRef<INormalTexMap> stone = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  AutoRef<TexMapGroup> group(q5Kernel_CreateObject("TexMapGroup"));
  group->Setlayer(0, "stone");
  group->Setlayer(2, "later");
  group->SetlayerCount(3);
  const std::string bytes = WrittenBytes([&](q5File* f) { group->write(f); });
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AutoRef<TexMapGroup> read = TexMapGroup::read(&stream, "", 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(stream.position(), bytes.size());
  EXPECT_EQ(read->GetlayerCount(), 3u);
  EXPECT_EQ(read->GetlayerTexMap(0), stone.get()) << "the known map is reused";
  EXPECT_STREQ(read->GetlayerName(2), "later");
  // No map called "later" exists. The layer keeps its name for writing, but after the read it no
  // longer waits for a map.
  EXPECT_FALSE(read->IsPending(2));
  EXPECT_EQ(WrittenBytes([&](q5File* f) { read->write(f); }), bytes);
  MemoryStreamBuffer skipped(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_TRUE(TexMapGroup::seek(&skipped));
  EXPECT_EQ(skipped.position(), bytes.size());
  for (size_t length = 0; length < bytes.size(); ++length) {
    MemoryStreamBuffer cut(bytes.data(), static_cast<uint32_t>(length));
    EXPECT_FALSE(TexMapGroup::read(&cut, "", 0)) << length;
    EXPECT_FALSE(TexMapGroup::seek(&cut)) << length;
    EXPECT_EQ(cut.position(), 0u);
  }
  // Eight layers are all there is.
  std::string nine = bytes;
  // The layer count is the last four bytes of a group record. Nine is one more than a group can
  // hold, and both reading and skipping must refuse it.
  const uint32_t count = 9;
  std::memcpy(nine.data() + nine.size() - 4, &count, 4);
  MemoryStreamBuffer over(nine.data(), static_cast<uint32_t>(nine.size()));
  EXPECT_FALSE(TexMapGroup::read(&over, "", 0));
  EXPECT_FALSE(TexMapGroup::seek(&over));
  EXPECT_EQ(over.position(), 0u);
}

TEST_F(MapRecordTest, AnEmptyGroupRecordHasEightEmptyLayers) {
  // A record has a place for all eight layers even when the count is 0: two bytes for each empty
  // one and four for the count, 8 * 2 + 4 = 20.
  const std::string bytes(8 * 2 + 4, '\0');
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AutoRef<TexMapGroup> group = TexMapGroup::read(&stream, "", 0);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GetlayerCount(), 0u);
  for (uint32_t i = 0; i < TexMapGroup::kLayers; ++i) {
    // An empty layer gives a null name, not an empty string.
    EXPECT_EQ(group->GetlayerName(i), nullptr);
    EXPECT_EQ(group->GetlayerTexMap(i), nullptr);
  }
}

}  // namespace
}  // namespace orvix::test
