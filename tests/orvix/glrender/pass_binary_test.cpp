// The binary forms: fixtures built field by field from the layout, and every
// write read back and skipped, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvix/glrender/dynamic_transform.h"
#include "orvix/glrender/shader_pass_desc.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/capture_appender.h"
#include "support/written_bytes.h"

namespace orvix::glrender {
namespace {

using orvix::kernel::MemoryStreamBuffer;
using orvix::test::CaptureAppender;
using orvix::test::WrittenBytes;

// A fixture writer: little-endian fields appended one by one.
struct Bytes {
  std::string data;
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& f32(float v) { return raw(&v, 4); }
  Bytes& u8(uint8_t v) { return raw(&v, 1); }
  Bytes& zeros(size_t n) {
    data.append(n, '\0');
    return *this;
  }
  // Copies the value as it lies in memory, so the byte order of the fixtures is that of the
  // machine the test runs on. The explicit size lets a text carry zero bytes inside.
  Bytes& raw(const void* p, size_t n) {
    data.append(static_cast<const char*>(p), n);
    return *this;
  }
  Bytes& text(const char* s) {
    return u8(1).i32(int32_t(std::strlen(s) + 1)).raw(s, std::strlen(s) + 1);
  }
  // One track: interpolation type, repeat mode, key count, then a time and a value for each key.
  // That is 12 bytes plus 8 for each key, so two keys make 28. Keys go out in the order given,
  // without sorting.
  Bytes& channel(int32_t interp, int32_t repeat,
                 std::initializer_list<std::pair<int32_t, float>> keys) {
    i32(interp).i32(repeat).i32(int32_t(keys.size()));
    for (auto [t, v] : keys) i32(t).f32(v);
    return *this;
  }
};

// The fixed part of a default pass after the name, the flags and switches,
// three absent strings and the default material.
Bytes DefaultPassTail(Bytes b) {
  // Works on its own copy of the bytes and returns it 244 bytes longer. The first two numbers are
  // the stream mask and the number of stages in use.
  b.i32(int32_t(0x80000003)).i32(0).u8(1).u8(1).u8(1).u8(1);
  b.u8(1).u8(0).u8(1).u8(1).u8(0).u8(0).u8(0).u8(0);
  b.f32(1).f32(1).f32(1);
  b.i32(4).i32(10).i32(0).i32(1).i32(0).i32(3).i32(0).f32(0).f32(1);
  b.zeros(6 + 3).u8(0).u8(0).u8(0);
  for (float v : {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}) b.f32(v);
  // Four blend and four diffuse colour channels, all empty, 96 bytes. They end the record, so its
  // last four bytes are the key count of the last channel.
  for (int c = 0; c < 8; ++c) b.channel(1, 1, {});
  return b;
}

// All eight stages are stored even when none is in use. Each takes 56 bytes, 16 for the constant
// colour and 20 each for the colour and the alpha operation, which makes 448. The five numbers are
// the operation, its three arguments and the scale, here the defaults.
Bytes DefaultStages() {
  Bytes b;
  for (int s = 0; s < 8; ++s) {
    b.zeros(16);
    for (int op = 0; op < 2; ++op) b.i32(2).i32(1).i32(3).i32(0).i32(1);
  }
  return b;
}

// Reads the bytes into the record, then skips them with the static seek, and wants both to end
// exactly at the last byte. A difference would put whatever is stored next out of step. The ASSERT
// lines leave only this helper, so the calling test goes on after a failure here.
template <typename Record>
void ExpectReadAndSeekAgree(const std::string& bytes, Record& record) {
  MemoryStreamBuffer reading(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(record.read(&reading));
  EXPECT_EQ(reading.position(), bytes.size());
  MemoryStreamBuffer skipping(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(Record::seek(&skipping));
  EXPECT_EQ(skipping.position(), bytes.size());
}

// 448 bytes of stages, 1 for the absent name and 244 for the rest make 693.
TEST(PassBinary, DefaultPassIs693Bytes) {
  const ShaderPassDesc pass;
  const std::string written = WrittenBytes([&](auto* f) { pass.write(f); });
  EXPECT_EQ(written.size(), 693u);
  Bytes expected = DefaultStages();
  expected.u8(0);
  EXPECT_EQ(written, DefaultPassTail(expected).data);
  ShaderPassDesc back;
  ExpectReadAndSeekAgree(written, back);
}

// The name shifts all that follows it: its flag is at 448, its length at 449, its text at 453, and
// the stream mask moves from 449 to 457. The length counts the zero byte, so GUI gives 4.
TEST(PassBinary, NamedPassPlacesTheRestBehindTheName) {
  ShaderPassDesc pass;
  pass.SetName("GUI");
  const std::string written = WrittenBytes([&](auto* f) { pass.write(f); });
  EXPECT_EQ(uint8_t(written[448]), 1);
  int32_t length = 0;
  std::memcpy(&length, written.data() + 449, 4);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(written.data() + 453, 4), std::string("GUI\0", 4));
  uint32_t mask = 0;
  std::memcpy(&mask, written.data() + 457, 4);
  EXPECT_EQ(mask, 0x80000003u);
  ShaderPassDesc back;
  ExpectReadAndSeekAgree(written, back);
  EXPECT_STREQ(back.GetName(), "GUI");
}

TEST(PassBinary, EveryFieldRoundTrips) {
  ShaderPassDesc pass;
  for (int s = 0; s < 3; ++s) pass.AddStage();
  pass.SetConst(7, 0.5f, 0.25f, 0.125f, 1.0f);  // beyond the stages in use
  pass.SetAlphaOp(6, TEXTUREOP_DOT3, 0x8003, 0x4002, 1, 4);
  pass.SetName("named");
  pass.SetVertexProgram("vertex");
  pass.SetRegisterCombiners("combiners");
  pass.SetFragmentProgramEnable(true);
  pass.SetNoFog(true);
  pass.SetFogColor(0.1f, 0.2f, 0.3f);
  pass.SetAlphaRef(0.5f);
  Material m;
  m.emission[2] = 0.5f;
  pass.SetMaterial(m);
  pass.BlendColor()[0].InsertKey(0, 1.0f);
  pass.BlendColor()[0].InsertKey(500, 0.0f);
  pass.BlendColor()[0].SetInterpType(2);
  pass.DiffuseColor()[3].InsertKey(250, 0.5f);
  pass.DiffuseColor()[3].InsertKey(250, 0.75f);  // two keys at one time
  pass.SetEffect("effect");
  pass.SetTechnique("technique");

  const std::string written = WrittenBytes([&](auto* f) { pass.write(f); });
  ShaderPassDesc back;
  ExpectReadAndSeekAgree(written, back);
  EXPECT_EQ(WrittenBytes([&](auto* f) { back.write(f); }).size(), written.size());
  EXPECT_EQ(back.GetConst(7)[1], 0.25f);
  EXPECT_EQ(back.TexUnit(6).GetAlphaOp().arg1, 0x8003);
  EXPECT_STREQ(back.GetVertexProgram(), "vertex");
  // A program that was not set comes back as a null pointer, not as an empty text.
  EXPECT_EQ(back.GetFragmentProgram(), nullptr);
  EXPECT_STREQ(back.GetRegisterCombiners(), "combiners");
  EXPECT_TRUE(back.GetFragmentProgramEnable());
  EXPECT_TRUE(back.GetNoFog());
  EXPECT_EQ(back.GetMaterial().emission[2], 0.5f);
  EXPECT_EQ(back.BlendColor()[0].GetInterpType(), 2);
  EXPECT_EQ(back.DiffuseColor()[3].GetKeyCount(), 2);
  // Raised flags stay raised; effect and technique are not stored.
  EXPECT_TRUE(back.IsStateDirty());
  // back was built with its flags down, so it was the read that put them up.
  EXPECT_TRUE(back.HasTransformChanged());
  EXPECT_EQ(back.GetEffect(), nullptr);
  EXPECT_EQ(back.GetTechnique(), nullptr);
}

TEST(PassBinary, DamagedPassesAreRefusedWithoutMoving) {
  const ShaderPassDesc pass;
  const std::string good = WrittenBytes([&](auto* f) { pass.write(f); });
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Offset 453 holds the number of stages: 448 for the stages, 1 for the absent name, 4 for the
  // stream mask. A pass holds at most 8.
  std::string nineStages = good;
  const int32_t nine = 9;
  std::memcpy(nineStages.data() + 449 + 4, &nine, 4);
  // The data ends right behind the length. Adding 0x7FFFFFF0 to the position of 453 would pass the
  // largest int32_t, so this case also covers a length check that overflows.
  std::string hugeName = DefaultStages().data;
  hugeName += Bytes().u8(1).i32(0x7FFFFFF0).data;
  std::string zeroName = DefaultStages().data + Bytes().u8(1).i32(0).data;
  // This record and the next are complete behind the name, so the name alone is the reason to
  // refuse them. The size given to raw keeps the zero in the middle.
  std::string innerZero = DefaultPassTail(DefaultStages().u8(1).i32(4).raw("a\0b\0", 4)).data;
  std::string noZero = DefaultPassTail(DefaultStages().u8(1).i32(3).raw("abc", 3)).data;
  std::string hugeKeys = good;
  // At 8 bytes a key this count needs exactly 2^32 bytes, which is 0 in 32-bit arithmetic and
  // would slip through a size check done that way.
  const int32_t keys = 0x20000000;
  std::memcpy(hugeKeys.data() + good.size() - 4, &keys, 4);  // the last channel's key count
  std::string negativeKeys = good;
  const int32_t negative = -1;
  std::memcpy(negativeKeys.data() + good.size() - 4, &negative, 4);
  // The first three cases stop at different depths: before any field, inside the sixth stage and
  // one byte before the end.
  const Case cases[] = {
      {"empty", ""},
      {"cut in the stages", good.substr(0, 300)},
      {"cut at the end", good.substr(0, good.size() - 1)},
      {"nine stages", nineStages},
      {"name longer than the data", hugeName},
      {"name of length 0", zeroName},
      {"name with a zero inside", innerZero},
      {"name without its zero byte", noZero},
      {"more keys than bytes", hugeKeys},
      {"negative key count", negativeKeys},
  };
  // A refused read leaves the stream where it was and logs an error. seek must refuse the same
  // bytes, or skipping and loading would disagree about a stored pass.
  for (const Case& c : cases) {
    CaptureAppender capture;
    ShaderPassDesc record;
    record.SetStateDirty(false);
    MemoryStreamBuffer reading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(record.read(&reading)) << c.what;
    EXPECT_EQ(reading.position(), 0u) << c.what;
    EXPECT_EQ(record.GetStreamMask(), 0x80000003u) << c.what;
    EXPECT_TRUE(capture.contains("<Error>")) << c.what;
    EXPECT_TRUE(capture.contains("[ShaderPassDesc::read] Stored record is damaged")) << c.what;
    MemoryStreamBuffer skipping(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(ShaderPassDesc::seek(&skipping)) << c.what;
    EXPECT_EQ(skipping.position(), 0u) << c.what;
  }
}

TEST(PassBinary, SmallRecordsRoundTripAndRefuseShortData) {
  ShaderOpInfo op{8, 0x8001, 3, 2, 4};
  TextureUnit unit;
  unit.SetConst(1, 2, 3, 4);
  unit.SetColorOp(op);
  Material material;
  material.shininess = 7.0f;
  const std::string opBytes = WrittenBytes([&](auto* f) { op.write(f); });
  const std::string unitBytes = WrittenBytes([&](auto* f) { unit.write(f); });
  const std::string materialBytes = WrittenBytes([&](auto* f) { material.write(f); });
  EXPECT_EQ(opBytes, Bytes().i32(8).i32(0x8001).i32(3).i32(2).i32(4).data);
  EXPECT_EQ(unitBytes.size(), 56u);
  EXPECT_EQ(materialBytes.size(), 68u);
  ShaderOpInfo opBack;
  TextureUnit unitBack;
  Material materialBack;
  ExpectReadAndSeekAgree(opBytes, opBack);
  ExpectReadAndSeekAgree(unitBytes, unitBack);
  ExpectReadAndSeekAgree(materialBytes, materialBack);
  EXPECT_EQ(opBack.arg1, 0x8001);
  EXPECT_EQ(unitBack.GetColorOp().op, 8);
  EXPECT_EQ(unitBack.GetConstA(), 4.0f);
  EXPECT_EQ(materialBack.shininess, 7.0f);

  CaptureAppender capture;
  // One byte short of the 68. The same buffer serves read and seek, since a refused read does not
  // move it, and the shininess from the good read above must survive.
  const std::string shortBytes = materialBytes.substr(0, 67);
  MemoryStreamBuffer buffer(shortBytes.data(), 67);
  EXPECT_FALSE(materialBack.read(&buffer));
  EXPECT_FALSE(Material::seek(&buffer));
  EXPECT_EQ(buffer.position(), 0u);
  EXPECT_EQ(materialBack.shininess, 7.0f);
  EXPECT_TRUE(capture.contains("[Material::read] Stored record is damaged"));
}

// The form is a count, then the type and channels of each action: type 1, a scale, has three
// channels, and type 2, a rotation, has four with the angle last. Here that makes 4 + 64 + 76 =
// 144 bytes.
TEST(TransformBinary, ActionsRoundTrip) {
  DynamicTransform transform;
  DynamicScale scale;
  scale[0].InsertKey(0, 2.0f);
  scale[1].InsertKey(0, 2.0f);
  scale[2].InsertKey(0, 1.0f);
  DynamicRotation rotation;
  rotation[2].InsertKey(0, 1.0f);
  rotation[3].InsertKey(0, 0.0f);
  rotation[3].InsertKey(1000, 3.0f);
  transform.Append(scale);
  transform.Append(rotation);
  const std::string written = WrittenBytes([&](auto* f) { transform.write(f); });
  Bytes expected;
  expected.i32(2).i32(1);
  expected.channel(1, 1, {{0, 2.0f}}).channel(1, 1, {{0, 2.0f}}).channel(1, 1, {{0, 1.0f}});
  expected.i32(2).channel(1, 1, {}).channel(1, 1, {}).channel(1, 1, {{0, 1.0f}});
  expected.channel(1, 1, {{0, 0.0f}, {1000, 3.0f}});
  EXPECT_EQ(written, expected.data);

  DynamicTransform back;
  back.Append(DynamicTranslation());  // held actions stay in front
  ExpectReadAndSeekAgree(written, back);
  ASSERT_EQ(back.GetActionCount(), 3);
  EXPECT_EQ(back.GetAction(0).GetType(), DYNAMIC_TRANSLATION);
  EXPECT_EQ(back.GetAction(1).GetType(), DYNAMIC_SCALE);
  EXPECT_EQ(back.GetAction(2).GetType(), DYNAMIC_ROTATION);
  EXPECT_EQ(ActionChannels(back.GetAction(2))[3].GetKeyCount(), 2);

  // A transform without actions still stores a count of 0. HasActions is true after reading it, so
  // it must not be taken to mean a count above 0.
  DynamicTransform empty;
  const std::string none = WrittenBytes([&](auto* f) { empty.write(f); });
  EXPECT_EQ(none, Bytes().i32(0).data);
  DynamicTransform fromNone;
  ExpectReadAndSeekAgree(none, fromNone);
  EXPECT_TRUE(fromNone.HasActions());
}

TEST(TransformBinary, DamagedTransformsAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Type 4 comes with three complete channels, so only the type can be the reason to refuse it.
  // The rotation has three of its four channels, and not even a partial action may reach the
  // transform.
  const Case cases[] = {
      {"no count", "ab"},
      {"negative count", Bytes().i32(-1).data},
      {"unknown type",
       Bytes().i32(1).i32(4).channel(1, 1, {}).channel(1, 1, {}).channel(1, 1, {}).data},
      {"type 0", Bytes().i32(1).i32(0).data},
      {"rotation missing its angle",
       Bytes().i32(1).i32(2).channel(1, 1, {}).channel(1, 1, {}).channel(1, 1, {}).data},
      {"more actions than bytes", Bytes().i32(1000000).i32(1).data},
  };
  for (const Case& c : cases) {
    CaptureAppender capture;
    DynamicTransform transform;
    MemoryStreamBuffer reading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(transform.read(&reading)) << c.what;
    EXPECT_EQ(reading.position(), 0u) << c.what;
    EXPECT_EQ(transform.GetActionCount(), 0) << c.what;
    EXPECT_FALSE(transform.HasActions()) << c.what;
    EXPECT_TRUE(capture.contains("[DynamicTransform::read] Stored record is damaged")) << c.what;
    MemoryStreamBuffer skipping(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(DynamicTransform::seek(&skipping)) << c.what;
    EXPECT_EQ(skipping.position(), 0u) << c.what;
  }
}

// A key inserted at a time already taken goes in front of the older one, so 1 and then 2 at time
// 10 are stored as 2, 1. Unlike a transform, a vector drops its old content when it reads.
TEST(VectorBinary, ChannelsRoundTripAndKeepEqualTimes) {
  DynamicVector vector;
  vector[0].InsertKey(10, 1.0f);
  vector[0].InsertKey(10, 2.0f);
  vector[2].SetRepeatMode(2);
  vector[3].SetInterpType(0);
  const std::string written = WrittenBytes([&](auto* f) { vector.write(f); });
  EXPECT_EQ(written, Bytes()
                         .channel(1, 1, {{10, 2.0f}, {10, 1.0f}})
                         .channel(1, 1, {})
                         .channel(1, 2, {})
                         .channel(0, 1, {})
                         .data);
  DynamicVector back;
  back[0].InsertKey(5, 5.0f);  // emptied by the read
  ExpectReadAndSeekAgree(written, back);
  EXPECT_EQ(back[0].GetKeyCount(), 2);
  EXPECT_EQ(back[2].GetRepeatMode(), 2);
  EXPECT_EQ(back[3].GetInterpType(), 0);
}

}  // namespace
}  // namespace orvix::glrender
