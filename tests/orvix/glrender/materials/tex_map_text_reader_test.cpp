// The texture-map text read back into maps: what the maps write reads back
// the same, every item, word, kind, block order and error of the text, and
// the reader's limits (parses share no state, bad bytes end only the parse,
// cube sizes the device cannot make, key times beyond 32 bits).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/tex_map_text.h"

namespace orvix::test {
namespace {

// Used as a format string; the tests compare the logged line with the result, so it has to match
// the reader's message exactly, newline included.
constexpr const char* kError = "TexMap parser: Error parsing script at line %d.\n";

// Builds the message the reader logs for a line. The 96 bytes hold the text with any int, and
// snprintf would cut it short before it overran them.
std::string ErrorAt(int line) {
  char text[96];
  std::snprintf(text, sizeof(text), kError, line);
  return text;
}

// The first WriteToText call, with no buffer, returns the size needed including the closing zero;
// the second fills the string, and pop_back removes that zero so that texts compare by content.
// The map must be a TexMap, since the cast is not checked.
std::string Written(ITexMap* map) {
  auto* kind = dynamic_cast<TexMap*>(map);
  std::string text(kind->WriteToText(nullptr, 0), '\0');
  kind->WriteToText(text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  return text;
}

// A map text around the two blocks given.
std::string Script(const std::string& blocks, const std::string& name = "m") {
  return "!!Q5TM\nTexMap \"" + name + "\" {\n" + blocks + "\n}\n";
}

// The largest cube size lives in the process-wide render config. The fixture sets its own value so
// that the size tests do not depend on the machine, and puts the old one back so that other tests
// are not affected.
class TexMapReading : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    savedCubeSize_ = GetRenderConfig()->maxCubeMapSize;
    GetRenderConfig()->maxCubeMapSize = kLargestCube;
  }
  void TearDown() override {
    GetRenderConfig()->maxCubeMapSize = savedCubeSize_;
    MapTest::TearDown();
  }

  // The line is left untouched when the text parses, so tests start it at -1 and check that it is
  // still -1.
  AutoRef<ITexMap> read(const std::string& text, int* line = nullptr) {
    return ParseTexMapScript(device_.get(), text.c_str(), line);
  }
  // Gives null when the map is of another kind. The pointer is borrowed and lasts as long as the
  // AutoRef it came from.
  template <class Kind>
  Kind* as(const AutoRef<ITexMap>& map) {
    return dynamic_cast<Kind*>(map.get());
  }
  // Drops the map from the registry, so that its name can be read again.
  void drop(const AutoRef<ITexMap>& map) { device_->FreeTexMap(map.get()); }

  // The cube tests depend on this number: 512 is accepted and 513 refused.
  static constexpr uint32_t kLargestCube = 512;
  uint32_t savedCubeSize_ = 0;
};

// Maps of every kind, made in code and written; each text reads back into a
// map that writes the same text. (The text has no form for a track without
// keys or an animation without frames: every track written here has keys.)
TEST_F(TexMapReading, WhatTheMapsWriteReadsBackTheSame) {
  struct Case {
    const char* label;
    TexMapType type;
    std::function<void(TexMap&)> fill;
  };
  // The values differ from the defaults, so a field that the writer or the reader dropped would
  // change the text. The interval is above 2147483647 to show that all 32 bits survive.
  auto settings = [](TexMap& m) {
    m.update = TEXMAP_UPDATE_TIME;
    m.interval = 4000000000u;
    m.coordSource = TEXCOORD_REFLECTIONMAP;
    m.address[0] = WRAP_CLAMP;
    m.address[1] = WRAP_MIRRORED_REPEAT;
    m.address[2] = WRAP_CLAMP_TO_BORDER;
    m.minFilter = FILTER_NEAREST_MIPMAP_LINEAR;
    m.magFilter = FILTER_NEAREST;
    m.mipmap = false;
    m.anisotropic = false;
  };
  // The actions go in as scale, rotation, translation, and the text has to keep that order, since
  // transforms applied in another order give another matrix.
  auto transform = [](TexMap& m) {
    m.animatedTransform = true;
    DynamicScale scale;
    scale.SetConstant(2.0f, 0.5f, 1.0f, 0.0f);
    DynamicRotation rotation;
    rotation.SetConstant(0.0f, 0.0f, 1.0f, 0.0f);
    // SetConstant leaves a key in the channel, which would otherwise stand among the ones inserted
    // below.
    rotation[3].ClearKey();
    rotation[3].SetInterpType(orvix::math::INTERP_SPLINE);
    rotation[3].SetRepeatMode(orvix::math::REPEAT_LOOPED);
    rotation[3].InsertKey(0, 0.0f);
    rotation[3].InsertKey(1500, 3.25f);
    // Inserted last but earliest in time, so the keys do not arrive in time order.
    rotation[3].InsertKey(-250, -0.125f);
    DynamicTranslation move;
    // The largest time a key can hold, to catch a loss in the conversion between milliseconds and
    // the seconds of the text.
    move[0].InsertKey(2147483647, 1e9f);
    move[1].SetRepeatMode(orvix::math::REPEAT_IDENTITY);
    // Negative zero equals zero as a number, but its sign would show in the written text.
    move[1].InsertKey(7, -0.0f);
    move[2].InsertKey(123456, 0.000015f);
    m.transform.Append(scale);
    m.transform.Append(rotation);
    m.transform.Append(move);
  };
  const std::vector<Case> cases = {
      {"normal by default", TEXMAP_NORMAL,
       [](TexMap& m) { dynamic_cast<INormalTexMap&>(m).SetTextureName("stone.dds"); }},
      {"normal with every setting and a transform", TEXMAP_NORMAL,
       [&](TexMap& m) {
         settings(m);
         transform(m);
         dynamic_cast<INormalTexMap&>(m).SetTextureName("dir/with space.png");
       }},
      {"animated", TEXMAP_ANIMATED,
       [&](TexMap& m) {
         auto& a = dynamic_cast<IAnimatedTexMap&>(m);
         settings(m);
         a.SetFrameCount(3);
         for (uint32_t i = 0; i < 3; ++i) {
           // The temporary string ends with this statement, so the text written later depends on
           // the map having kept its own copy of the name.
           a.SetTextureName(i, ("w" + std::to_string(i)).c_str());
           a.SetInterval(i, 100 * (i + 1));
         }
       }},
      {"cube of 64", TEXMAP_NORMALIZATION_CUBE,
       [](TexMap& m) { dynamic_cast<INormalizationCubeMap&>(m).SetSize(64); }},
      {"cube of the default size", TEXMAP_NORMALIZATION_CUBE, [](TexMap&) {}},
      {"light map with a transform", TEXMAP_LIGHTING,
       [&](TexMap& m) {
         settings(m);
         transform(m);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AutoRef<ITexMap> made = device_->AllocTexMap(c.type, "kind");
    c.fill(*dynamic_cast<TexMap*>(made.get()));
    const std::string text = Written(made.get());
    // The text carries the same name, and a taken name is refused, so the first map has to leave
    // the registry before its text is read.
    drop(made);
    int line = -1;
    AutoRef<ITexMap> again = read(text, &line);
    ASSERT_TRUE(again) << text;
    EXPECT_EQ(line, -1);
    EXPECT_EQ(dynamic_cast<TexMap*>(again.get())->GetKind(), c.type);
    // Comparing the two texts covers every field the writer puts out without listing them here.
    EXPECT_EQ(Written(again.get()), text);
    drop(again);
  }
}

// A text needs both blocks, in either order, and a light map is the shortest kind to write because
// it takes no further items.
TEST_F(TexMapReading, BlocksInEitherOrderGiveTheDefaults) {
  for (const char* blocks : {"{ } { type = LIGHTMAP }", "{ type = LIGHTMAP } { }"}) {
    SCOPED_TRACE(blocks);
    AutoRef<ITexMap> map = read(Script(blocks));
    ASSERT_TRUE(map);
    auto* m = as<ILightingTexMap>(map);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->update, TEXMAP_UPDATE_FRAME);
    EXPECT_EQ(m->interval, 1u);
    EXPECT_EQ(m->coordSource, TEXCOORD_IDENTITY);
    EXPECT_TRUE(m->mipmap);
    EXPECT_TRUE(m->anisotropic);
    for (uint32_t mode : m->address) EXPECT_EQ(mode, WRAP_REPEAT);
    // This default belongs to the text: a normal map fresh from AllocTexMap starts with
    // FILTER_LINEAR instead.
    EXPECT_EQ(m->minFilter, FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(m->magFilter, FILTER_LINEAR);
    EXPECT_FALSE(m->animatedTransform);
    drop(map);
  }
}

TEST_F(TexMapReading, EveryItemAndWordSetsItsField) {
  struct Case {
    std::string items;
    std::function<void(TexMap&)> check;
  };
  // Later items win over earlier ones of the same name, words are read in either case, and hex is
  // accepted. An interval of 0 becomes 1, while a negative one is kept as its 32-bit pattern, so
  // -2 reads as 4294967294.
  const std::vector<Case> cases = {
      {"update = TIME", [](TexMap& m) { EXPECT_EQ(m.update, TEXMAP_UPDATE_TIME); }},
      {"update = TIME update = FRAME", [](TexMap& m) { EXPECT_EQ(m.update, TEXMAP_UPDATE_FRAME); }},
      {"interval = 5 interval = 9", [](TexMap& m) { EXPECT_EQ(m.interval, 9u); }},
      {"interval = 0", [](TexMap& m) { EXPECT_EQ(m.interval, 1u); }},
      {"interval = -2", [](TexMap& m) { EXPECT_EQ(m.interval, 0xFFFFFFFEu); }},
      {"interval = 0x10", [](TexMap& m) { EXPECT_EQ(m.interval, 16u); }},
      {"address = (repeat, CLAMP, REPEAT)",
       [](TexMap& m) {
         EXPECT_EQ(m.address[0], WRAP_REPEAT);
         EXPECT_EQ(m.address[1], WRAP_CLAMP);
         EXPECT_EQ(m.address[2], WRAP_REPEAT);
       }},
      {"address = (CLAMPTOEDGE, CLAMPTOBORDER, MIRROREDREPEAT)",
       [](TexMap& m) {
         EXPECT_EQ(m.address[0], 2u);
         EXPECT_EQ(m.address[1], 3u);
         EXPECT_EQ(m.address[2], 4u);
       }},
      {"mipmap = FALSE anisotropic = FALSE",
       [](TexMap& m) {
         EXPECT_FALSE(m.mipmap);
         EXPECT_FALSE(m.anisotropic);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    AutoRef<ITexMap> map = read(Script("{ " + c.items + " } { type = LIGHTMAP }"));
    ASSERT_TRUE(map);
    c.check(*dynamic_cast<TexMap*>(map.get()));
    drop(map);
  }
  // The expected values are written as numbers, so a change in the order of the enumerators would
  // fail here and not pass unnoticed.
  const std::pair<const char*, uint32_t> sources[] = {
      {"IDENTITY", 0},      {"OBJECTSPACE", 1}, {"EYESPACE", 2}, {"SPHEREMAP", 3},
      {"REFLECTIONMAP", 4}, {"NORMALMAP", 5},   {"USETEX1", 6}};
  for (const auto& [word, value] : sources) {
    AutoRef<ITexMap> map =
        read(Script(std::string("{ coordsrc = ") + word + " } { type = LIGHTMAP }"));
    ASSERT_TRUE(map) << word;
    EXPECT_EQ(as<TexMap>(map)->coordSource, value) << word;
    drop(map);
  }
  const std::pair<const char*, uint32_t> filters[] = {{"NEAREST", 0},
                                                      {"LINEAR", 1},
                                                      {"NEAREST_MIPMAP_NEAREST", 2},
                                                      {"LINEAR_MIPMAP_NEAREST", 3},
                                                      {"NEAREST_MIPMAP_LINEAR", 4},
                                                      {"LINEAR_MIPMAP_LINEAR", 5}};
  for (const auto& [word, value] : filters) {
    // The same word goes into both places, because the reader takes the mipmap words for the
    // magnification filter as well.
    AutoRef<ITexMap> map =
        read(Script(std::string("{ filter = (") + word + ", " + word + ") } { type = LIGHTMAP }"));
    ASSERT_TRUE(map) << word;
    EXPECT_EQ(as<TexMap>(map)->minFilter, value) << word;
    EXPECT_EQ(as<TexMap>(map)->magFilter, value) << word;
    drop(map);
  }
}

TEST_F(TexMapReading, EachKindInBothItemOrders) {
  // The item that holds a kind's data may stand before the type that gives it meaning, so the
  // reader cannot settle the kind until the block closes.
  for (const char* kind :
       {"type = NORMAL texture = \"a.png\"", "texture = \"a.png\" type = NORMAL"}) {
    AutoRef<ITexMap> map = read(Script(std::string("{ ") + kind + " } { }"));
    ASSERT_TRUE(map) << kind;
    EXPECT_STREQ(as<INormalTexMap>(map)->GetTextureName(), "a.png");
    drop(map);
  }
  for (const char* kind : {"type = ANIMATED textures = ((\"a\", 10), (\"b\", -1))",
                           "textures = ((\"a\", 10), (\"b\", -1)) type = ANIMATED"}) {
    AutoRef<ITexMap> map = read(Script(std::string("{ ") + kind + " } { }"));
    ASSERT_TRUE(map) << kind;
    auto* animated = as<IAnimatedTexMap>(map);
    ASSERT_EQ(animated->GetFrameCount(), 2u);
    EXPECT_STREQ(animated->GetFrame(0).textureName.get(), "a");
    EXPECT_EQ(animated->GetFrame(0).interval, 10u);
    EXPECT_STREQ(animated->GetFrame(1).textureName.get(), "b");
    // A frame's interval of -1 is kept as its bit pattern, the largest unsigned value.
    EXPECT_EQ(animated->GetFrame(1).interval, 0xFFFFFFFFu);
    drop(map);
  }
  // Without a size the cube gets 256. Sizes 1 and 512 are the two ends of the accepted range.
  const std::pair<const char*, uint32_t> cubes[] = {{"type = NCUBEMAP", 256},
                                                    {"type = NCUBEMAP size = 0x40", 64},
                                                    {"size = 128 type = NCUBEMAP", 128},
                                                    {"size = 1 type = NCUBEMAP", 1},
                                                    {"type = NCUBEMAP size = 512", 512}};
  for (const auto& [kind, size] : cubes) {
    AutoRef<ITexMap> map = read(Script(std::string("{ ") + kind + " } { }"));
    ASSERT_TRUE(map) << kind;
    EXPECT_EQ(as<INormalizationCubeMap>(map)->GetSize(), size) << kind;
    drop(map);
  }
}

TEST_F(TexMapReading, TransformsKeepTheirActionsTracksAndKeys) {
  // Key times are written in seconds and kept as milliseconds with the fraction cut off: 0.0015
  // gives 1.5 and so 1, 1.9999 gives 1999, and -0.5 gives -500. A track's three items may come in
  // any order. A rotation takes four tracks, the axis and then the angle; the other actions take
  // three.
  const std::string text = Script(
      "{ transform = {\n"
      "  translation { { type = STEP repeat = LOOPED keypoints = ((0.0015, 1), (1.9999, 2)) }\n"
      "                { keypoints = ((0, 0)) REPEAT = CLAMPED type = SPLINE }\n"
      "                { repeat = IDENTITY keypoints = ((1, 0.5)) type = LINEAR } }\n"
      "  rotation { { type = STEP repeat = LOOPED keypoints = ((0, 0)) }\n"
      "             { type = STEP repeat = LOOPED keypoints = ((0, 0)) }\n"
      "             { type = STEP repeat = LOOPED keypoints = ((0, 1)) }\n"
      "             { type = LINEAR repeat = LOOPED keypoints = ((0, 0), (2, 6.25)) } }\n"
      "  scale { { type = STEP repeat = LOOPED keypoints = ((-0.5, 2)) }\n"
      "          { type = STEP repeat = LOOPED keypoints = ((0, 2)) }\n"
      "          { type = STEP repeat = LOOPED keypoints = ((0, 2)) } }\n"
      "} }\n"
      "{ type = LIGHTMAP }");
  AutoRef<ITexMap> map = read(text);
  ASSERT_TRUE(map);
  TexMap* m = as<TexMap>(map);
  EXPECT_TRUE(m->animatedTransform);
  ASSERT_EQ(m->transform.GetActionCount(), 3);
  // The actions stay in the order they were written, which here is the reverse of the order in the
  // round-trip test.
  EXPECT_EQ(m->transform.GetAction(0).GetType(), DYNAMIC_TRANSLATION);
  EXPECT_EQ(m->transform.GetAction(1).GetType(), DYNAMIC_ROTATION);
  EXPECT_EQ(m->transform.GetAction(2).GetType(), DYNAMIC_SCALE);
  const DynamicVector& move = ActionChannels(m->transform.GetAction(0));
  ASSERT_EQ(move[0].GetKeyCount(), 2);
  EXPECT_EQ(move[0].GetKey(0).time, 1);
  EXPECT_EQ(move[0].GetKey(1).time, 1999);
  EXPECT_EQ(move[0].GetInterpType(), orvix::math::INTERP_STEP);
  EXPECT_EQ(move[0].GetRepeatMode(), orvix::math::REPEAT_LOOPED);
  EXPECT_EQ(move[1].GetInterpType(), orvix::math::INTERP_SPLINE);
  EXPECT_EQ(move[1].GetRepeatMode(), orvix::math::REPEAT_CLAMPED);
  EXPECT_EQ(move[2].GetRepeatMode(), orvix::math::REPEAT_IDENTITY);
  EXPECT_EQ(move[2].GetKey(0).time, 1000);
  EXPECT_FLOAT_EQ(move[2].GetKey(0).value, 0.5f);
  const DynamicVector& turn = ActionChannels(m->transform.GetAction(1));
  ASSERT_EQ(turn[3].GetKeyCount(), 2);
  EXPECT_EQ(turn[3].GetKey(1).time, 2000);
  EXPECT_FLOAT_EQ(turn[3].GetKey(1).value, 6.25f);
  EXPECT_EQ(ActionChannels(m->transform.GetAction(2))[0].GetKey(0).time, -500);
  // The next text uses the name "m" again.
  drop(map);

  // A later transform item replaces the earlier one.
  map = read(
      Script("{ transform = { scale { { type = STEP repeat = LOOPED keypoints = ((0, 1)) }"
             " { type = STEP repeat = LOOPED keypoints = ((0, 1)) }"
             " { type = STEP repeat = LOOPED keypoints = ((0, 1)) } } }"
             " transform = { translation { { type = STEP repeat = LOOPED keypoints = ((0, 1)) }"
             " { type = STEP repeat = LOOPED keypoints = ((0, 1)) }"
             " { type = STEP repeat = LOOPED keypoints = ((0, 1)) } } } } { type = LIGHTMAP }"));
  ASSERT_TRUE(map);
  // One action, not two: the second transform item starts from an empty list and does not append
  // to the first.
  ASSERT_EQ(as<TexMap>(map)->transform.GetActionCount(), 1);
  EXPECT_EQ(as<TexMap>(map)->transform.GetAction(0).GetType(), DYNAMIC_TRANSLATION);
  drop(map);
}

// Texts that fail: the line of the token where the error was found, the
// error logged, no map made.
TEST_F(TexMapReading, SyntaxErrorsStoreTheirLine) {
  const std::string track = "type = STEP repeat = LOOPED";
  const std::vector<std::pair<std::string, int>> cases = {
      {"TexMap \"m\" { { } { type = LIGHTMAP } }", 1},
      {"!!Q5CS\nTexMap \"m\" { { } { type = LIGHTMAP } }", 1},
      {Script("{ } { }"), 3},
      {Script("{ type = LIGHTMAP }"), 4},
      {Script("{ interval = 1.5 } { type = LIGHTMAP }"), 3},
      {Script("{ } {\ntype = ANIMATED textures = ((\"a\", 2.0)) }"), 4},
      {Script("{ } { type = NORMAL }"), 3},
      {Script("{ } { type = NORMAL texture = \"a\"\n texture = \"b\" }"), 4},
      {Script("{ transform = { scale {\n{ " + track +
              " keypoints = ( ) } } } } { type = LIGHTMAP }"),
       4},
      {Script("{ transform = { scale { { " + track +
              " keypoints = ((0, 1)) type = STEP } } } } { type = LIGHTMAP }"),
       3},
      {Script("{ transform = { } } { type = LIGHTMAP }"), 3},
      {Script("{ mipmap = 1 } { type = LIGHTMAP }"), 3},
      {Script("{ } { } { type = LIGHTMAP }"), 3},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    // Several cases share a line number, so an earlier case's message would satisfy the check
    // below if it stayed in the log.
    log_.clear();
    int stored = -1;
    EXPECT_FALSE(read(text, &stored));
    EXPECT_EQ(stored, line);
    EXPECT_TRUE(log_.contains(ErrorAt(line)));
    // Nothing may be left in the registry, or the next case would find its name taken.
    EXPECT_FALSE(device_->LookupTexMap("m"));
  }
}

TEST_F(TexMapReading, UnknownCharactersAreLoggedAndSkipped) {
  int line = -1;
  AutoRef<ITexMap> map = read(
      "!!Q5TM # a comment { \"\n"
      "TexMap \"m\" + {\n"
      "{ mipmap = TRUEX interval = 0x123456789 } { type = LIGHTMAP } }",
      &line);
  ASSERT_TRUE(map);
  // Skipped characters are logged with their line but do not count as a failed parse, so no line
  // is stored.
  EXPECT_EQ(line, -1);
  EXPECT_TRUE(log_.contains(ErrorAt(2)));
  EXPECT_TRUE(log_.contains(ErrorAt(3)));
  EXPECT_TRUE(log_.contains("Warning: Hex literal too large, truncated to 32bits.\n"));
  // The first eight hex digits are kept and the ninth is dropped.
  EXPECT_EQ(as<TexMap>(map)->interval, 0x12345678u);
  drop(map);
}

// The map is made at its closing brace: what follows is an error, but the
// map stays made and is returned.
TEST_F(TexMapReading, TextAfterTheMapIsAnErrorButTheMapIsKept) {
  int line = -1;
  AutoRef<ITexMap> map = read(Script("{ } { type = LIGHTMAP }") + "\n{", &line);
  ASSERT_TRUE(map);
  EXPECT_EQ(line, 6);
  EXPECT_EQ(device_->LookupTexMap("m").get(), map.get());
  drop(map);
}

TEST_F(TexMapReading, ANameTakenIsRefused) {
  AutoRef<ITexMap> first = read(Script("{ } { type = LIGHTMAP }"));
  ASSERT_TRUE(first);
  log_.clear();
  int line = -1;
  EXPECT_FALSE(read(Script("{ }\n{ type = NORMAL texture = \"x\" }"), &line));
  EXPECT_EQ(line, -1);
  EXPECT_TRUE(log_.contains(ErrorAt(5)));
  EXPECT_EQ(device_->LookupTexMap("m").get(), first.get());
  // A device that makes no map: the same line, and nothing.
  RecordingDevice none;
  log_.clear();
  EXPECT_FALSE(ParseTexMapScript(&none, Script("{ } { type = LIGHTMAP }").c_str(), &line));
  EXPECT_EQ(line, -1);
  EXPECT_TRUE(log_.contains(ErrorAt(4)));
  // A missing device or a missing text gives no map instead of being used.
  EXPECT_FALSE(ParseTexMapScript(nullptr, "!!Q5TM", &line));
  EXPECT_FALSE(ParseTexMapScript(device_.get(), nullptr, &line));
  drop(first);
}

// The parse holds the items of a block until the block closes, up to the
// parser's depth of 10000 symbols: a longer block fails where the limit
// is passed.
TEST_F(TexMapReading, ABlockDeeperThanTheParserFails) {
  std::string items;
  for (int i = 0; i < 200; ++i) items += "mipmap = TRUE\n";
  AutoRef<ITexMap> map = read(Script("{\n" + items + "} { type = LIGHTMAP }"));
  ASSERT_TRUE(map);
  drop(map);
  items.clear();
  for (int i = 0; i < 12000; ++i) items += "mipmap = TRUE\n";
  int line = -1;
  EXPECT_FALSE(read(Script("{\n" + items + "} { type = LIGHTMAP }"), &line));
  EXPECT_GT(line, 9000);
  EXPECT_LT(line, 10010);
  EXPECT_TRUE(log_.contains(ErrorAt(line)));
}

// A device whose map creation reads another text in the middle of a parse:
// a reader with process-wide state would give the outer parse the inner
// one's line and result.
class NestingDevice : public MapDevice {
 public:
  // Text to parse at the next AllocTexMap call; an empty string means no nested parse.
  std::string inner;
  int innerLine = -1;
  AutoRef<ITexMap> innerMap;
  AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) override {
    if (!inner.empty()) {
      const std::string text = std::move(inner);
      // The nested parse calls AllocTexMap on this same device, so the text must be gone before it
      // starts or the calls would never end. The explicit clear is needed because a moved-from
      // string is not sure to be empty.
      inner.clear();
      innerMap = ParseTexMapScript(this, text.c_str(), &innerLine);
    }
    // The outer map is made only now, after the inner parse has finished.
    return MapDevice::AllocTexMap(type, name);
  }
};

class TexMapNesting : public MapTestOn<NestingDevice> {
 protected:
  TexMapNesting() : MapTestOn<NestingDevice>("NestingDevice") {}
};

TEST_F(TexMapNesting, ParsesInsideAParseShareNoState) {
  device_->inner = "!!Q5TM TexMap \"inner\" { { } { type = LIGHTMAP } }\n\n\n type";
  int outerLine = -1;
  AutoRef<ITexMap> outer = ParseTexMapScript(
      device_.get(),
      "!!Q5TM\nTexMap \"outer\" {\n{ }\n{ type = NORMAL texture = \"t\" } }\n\nTexMap", &outerLine);
  ASSERT_TRUE(outer);
  ASSERT_TRUE(device_->innerMap);
  EXPECT_EQ(device_->innerLine, 4);
  EXPECT_EQ(outerLine, 6);
  EXPECT_EQ(dynamic_cast<TexMap*>(outer.get())->GetName(), std::string("outer"));
  EXPECT_EQ(dynamic_cast<TexMap*>(device_->innerMap.get())->GetName(), std::string("inner"));
  EXPECT_EQ(dynamic_cast<TexMap*>(outer.get())->GetKind(), TEXMAP_NORMAL);
  // Both maps were registered with the one device, so both are taken out again.
  device_->FreeTexMap(device_->innerMap.get());
  device_->innerMap = nullptr;
  device_->FreeTexMap(outer.get());
}

// Bytes no token takes, unfinished strings and numbers, zero bytes inside
// loaded data: each ends the parse with a line, and the next parse works.
TEST_F(TexMapReading, BadBytesEndOnlyTheParse) {
  std::string everyByte;
  // Zero is left out because it would end the text. The counter is an int, since an 8-bit one
  // would wrap around before it reached 256.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  std::string junk(4096, '\x80');
  junk += "\n@";
  const std::vector<std::string> texts = {
      everyByte,
      junk,
      "!!Q5TM TexMap \"unfinished {",
      "!!Q5TM TexMap \"m\" { { interval = - } { type = LIGHTMAP } }",
      "!!Q5TM TexMap \"m\" { { interval = . } { type = LIGHTMAP } }",
      std::string("!!Q5TM TexMap \"m\" { { \0 } { type = LIGHTMAP } }", 45),
      std::string(1, '\xff'),
      "",
  };
  for (const std::string& text : texts) {
    int line = -1;
    // c_str() hands over a plain C string, so the text with a zero byte inside ends there for the
    // reader, in the middle of its first block. The empty text fails as well, at its first line.
    EXPECT_FALSE(ParseTexMapScript(device_.get(), text.c_str(), &line));
    EXPECT_GE(line, 1);
  }
  // A well-formed text right after the bad ones shows that no scanner or parser state was left
  // behind.
  AutoRef<ITexMap> map = read(Script("{ } { type = LIGHTMAP }"));
  EXPECT_TRUE(map);
  drop(map);
}

// A cube's size sizes a texture: outside 1 to the device's largest cube it
// is refused at the size's line, before any map is made.
TEST_F(TexMapReading, CubeSizesTheDeviceCannotMakeAreRefused) {
  // The values sit just outside the range and at the far ends of 32 bits, where a signed
  // comparison alone would let some through or a cast could turn one into a valid size.
  for (const char* size : {"0", "-1", "513", "0x7FFFFFFF", "0xFFFFFFFF", "-2147483648"}) {
    for (bool sizeFirst : {false, true}) {
      const std::string kind = sizeFirst ? std::string("\nsize = ") + size + " type = NCUBEMAP"
                                         : std::string("type = NCUBEMAP\nsize = ") + size;
      SCOPED_TRACE(kind);
      log_.clear();
      device_->calls.clear();
      int line = -1;
      EXPECT_FALSE(read(Script("{ } { " + kind + " }"), &line));
      EXPECT_EQ(line, 4);
      EXPECT_TRUE(log_.contains(ErrorAt(4)));
      // An empty list shows that the check comes before creation, so there is no half-made map to
      // take back.
      EXPECT_TRUE(device_->callsStartingWith("AllocTexMap").empty());
    }
  }
}

// Key times are whole milliseconds in 32 bits: times past that range stay
// at its ends, and values past the float range at the largest float.
TEST_F(TexMapReading, KeyTimesBeyondThirtyTwoBitsAreClamped) {
  // In milliseconds 3000000 seconds is 3000000000, above the largest 32-bit value of 2147483647,
  // so the time is held there; -3000000 is held at the lowest value in the same way. -2147483.648
  // lands on that lowest value too, so two keys share a time at each end.
  const std::string text = Script(
      "{ transform = { scale { { type = STEP repeat = LOOPED keypoints = ("
      "(3000000.0, 1), (-3000000, 2), (2147483.0, 3), (-2147483.648, 4),"
      " (99999999999999999999999999999999999999999999999999.0, "
      "-99999999999999999999999999999999999999999999999999.0)) }"
      " { type = STEP repeat = LOOPED keypoints = ((0, 1)) }"
      " { type = STEP repeat = LOOPED keypoints = ((0, 1)) } } } } { type = LIGHTMAP }");
  AutoRef<ITexMap> map = read(text);
  ASSERT_TRUE(map);
  const DynamicFloat& track = ActionChannels(as<TexMap>(map)->transform.GetAction(0))[0];
  // Keys of one time stand in the reverse of the written order.
  ASSERT_EQ(track.GetKeyCount(), 5);
  // The key with value 4 was written after the one with value 2 but stands before it, since a key
  // goes in ahead of those with an equal time.
  EXPECT_EQ(track.GetKey(0).time, INT32_MIN);
  EXPECT_EQ(track.GetKey(0).value, 4.0f);
  EXPECT_EQ(track.GetKey(1).time, INT32_MIN);
  EXPECT_EQ(track.GetKey(1).value, 2.0f);
  // The product is taken in float: 2147483000 is not one.
  EXPECT_EQ(track.GetKey(2).time, 2147483008);
  EXPECT_EQ(track.GetKey(3).time, INT32_MAX);
  EXPECT_EQ(track.GetKey(3).value, -FLT_MAX);
  EXPECT_EQ(track.GetKey(4).time, INT32_MAX);
  // What is kept writes a text that reads back: twice read, since each
  // read turns keys of one time around.
  const std::string written = Written(map.get());
  drop(map);
  for (int round = 0; round < 2; ++round) {
    // The second round writes the text from the map of the first, which drop() took out of the
    // registry but the AutoRef still keeps alive. The argument is evaluated before the assignment
    // lets that map go.
    map = read(round == 0 ? written : Written(map.get()));
    ASSERT_TRUE(map) << written;
    if (round == 0) drop(map);
  }
  // One reading reverses the keys of equal time and the second reverses them back, so only after
  // an even number of readings does the text match.
  EXPECT_EQ(Written(map.get()), written);
  drop(map);
}

TEST_F(TexMapReading, RegisteringTheRenderClassesInstallsTheReader) {
  // The reader is cleared first, so that the one found below must have been put there by the
  // registration.
  SetTexMapTextReader(nullptr);
  ASSERT_TRUE(RegisterRenderClasses());
  EXPECT_EQ(GetTexMapTextReader(), &ParseTexMapScript);
}

}  // namespace
}  // namespace orvix::test
