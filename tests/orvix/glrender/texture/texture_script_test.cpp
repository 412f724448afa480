// Texture scripts on the recording device: every property, the flag lists,
// the duplicate rule, the scanner's literals and the line of a failed parse.
#include <gtest/gtest.h>

#include "orvix/glrender/texture_script.h"
#include "texture_fixture.h"

namespace orvix::test {
namespace {

// Feeds texture scripts to the device's ParseTextureScript and checks the returned texture, the
// recorded load request, the log and the stored error line. Two kinds of failure are kept apart. A
// syntax error ends the parse and stores its line, while a stray character, a repeated property or
// a name already taken is logged with this same text but lets the parse run to its end. The tests
// set line to -1 beforehand, so a -1 afterwards means that the parse itself succeeded.
constexpr const char* kError = "Texture parser: Error parsing script at line ";

class TextureScriptTest : public TextureTest {
 protected:
  AutoRef<ITexture> parse(const std::string& script, int* line = nullptr) {
    // All three records are emptied for each script, so loadRequests.at(0) belongs to the latest
    // one and errors() counts its messages alone.
    log_.clear();
    device_->loadRequests.clear();
    device_->calls.clear();
    return device_->ParseTextureScript(script.c_str(), line);
  }
  int errors() const {
    int count = 0;
    // The comparison adds 1 for a log line that holds the error text, whatever line number follows
    // it, and 0 for others such as the hex warning.
    for (const std::string& line : log_.lines()) count += line.find(kError) != std::string::npos;
    return count;
  }
};

TEST_F(TextureScriptTest, TypeAndFileAskTheDeviceAndLoad) {
  AutoRef<ITexture> rock =
      parse("!!Q5TEX\nTexture \"rock\"\n{\n  type = TEX2D\n  file = \"rock.png\"\n}\n");
  ASSERT_TRUE(rock);
  EXPECT_STREQ(rock->GetName(), "rock");
  // The name is looked up first, and the load is asked for only because nothing was found.
  EXPECT_EQ(device_->calls, (std::vector<std::string>{"FindTexture rock", "LoadTexture rock"}));
  const TextureLoadParams& request = device_->loadRequests.at(0);
  EXPECT_EQ(request.kind, 1);
  ASSERT_TRUE(request.files);
  EXPECT_EQ(request.files->fileKind, uint32_t{TEXFILES_ONE});
  EXPECT_EQ(request.files->file, "rock.png");
  EXPECT_EQ(request.files->fileType, 1u);
  EXPECT_EQ(request.files->pixelFormat, -1);
  // What the script leaves out stays unset in the request instead of being filled with zeros.
  EXPECT_FALSE(request.options);
  EXPECT_FALSE(request.dimension);
  EXPECT_EQ(request.extra, 0u);
  EXPECT_EQ(errors(), 0);
}

TEST_F(TextureScriptTest, CubeFacesDimensionAndEveryKind) {
  ASSERT_TRUE(
      parse("!!Q5TEX Texture \"sky\" { type = CUBEMAP files = (\"a.dds\", \"b.JPG\", "
            "\"c.png\", \"d.bmp\", \"e.tif\", \"f\") dimension = (256, -1, 0x10) }"));
  const TextureLoadParams& cube = device_->loadRequests.at(0);
  EXPECT_EQ(cube.kind, 3);
  EXPECT_EQ(cube.files->fileKind, uint32_t{TEXFILES_SIX});
  EXPECT_EQ(cube.files->faces[1], "b.JPG");
  // One number for each face, taken from the end of its file name: .dds gives 6, .JPG 0, .png 1,
  // .bmp 2, .tif 4, and the name without an extension 5.
  EXPECT_EQ(cube.files->faceTypes, (std::array<uint32_t, 6>{6, 0, 1, 2, 4, 5}));
  EXPECT_EQ(*cube.dimension, (std::array<int32_t, 3>{256, -1, 16}));

  const char* kinds[] = {"TEX1D", "TEX2D", "TEX3D", "CUBEMAP", "TEXDDS"};
  for (int kind = 0; kind < 5; ++kind) {
    // Each pass uses a name of its own, so it can't meet a texture made by an earlier pass. The
    // file stands before the type here, which shows that the order of properties is free.
    const std::string name = std::string("k") + kinds[kind];
    ASSERT_TRUE(
        parse("!!Q5TEX Texture \"" + name + "\" { file = \"x.dds\" type = " + kinds[kind] + " }"));
    EXPECT_EQ(device_->loadRequests.at(0).kind, kind);
  }
}

// An empty list is valid and still sets the options, all zero. A comma may stand before the first
// flag, but not alone, after the last flag or left out between two; naming a flag twice does no
// harm.
TEST_F(TextureScriptTest, FlagLists) {
  struct Case {
    const char* list;
    bool accepted;
    // Entry 0 stands for NOMIPMAP, 1 for COMPRESSED and 4 for LOWQUALITY, whatever their order in
    // the script; RENDERABLE and NORMALMAP take 2 and 3.
    std::array<uint8_t, 5> options;
  } cases[] = {
      {"()", true, {0, 0, 0, 0, 0}},
      {"(NOMIPMAP, LOWQUALITY)", true, {1, 0, 0, 0, 1}},
      {"(,COMPRESSED)", true, {0, 1, 0, 0, 0}},
      {"(RENDERABLE,NORMALMAP,RENDERABLE)", true, {0, 0, 1, 1, 0}},
      {"(,)", false, {}},
      {"(NOMIPMAP,)", false, {}},
      {"(NOMIPMAP COMPRESSED)", false, {}},
      {"(TEX2D)", false, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "flags" + std::to_string(n++);
    int line = -1;
    AutoRef<ITexture> texture = parse(
        "!!Q5TEX Texture \"" + name + "\" { file = \"f.png\" flags = " + c.list + " }", &line);
    EXPECT_EQ(bool(texture), c.accepted) << c.list;
    if (!c.accepted) {
      EXPECT_EQ(line, 1) << c.list;
      EXPECT_EQ(errors(), 1) << c.list;
      continue;
    }
    ASSERT_TRUE(device_->loadRequests.at(0).options) << c.list;
    EXPECT_EQ(*device_->loadRequests.at(0).options, c.options) << c.list;
  }
}

TEST_F(TextureScriptTest, APropertyGivenTwiceMakesNoTexture) {
  int line = -1;
  EXPECT_FALSE(
      parse("!!Q5TEX Texture \"twice\" {\ntype = TEX2D\ntype = TEX1D\nfile = \"a.png\"\n}", &line));
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(log_.contains(std::string(kError) + "5.\n"));
  EXPECT_TRUE(device_->loadRequests.empty());
  EXPECT_EQ(line, -1);  // the parse itself went through
}

// The script's file is not loaded over a texture of the same name: the caller gets the existing
// one, and the log gets an error.
TEST_F(TextureScriptTest, AnExistingTextureIsReportedAndAnswered) {
  AutoRef<MemoryTexture> existing = make("there");
  EXPECT_EQ(parse("!!Q5TEX Texture \"there\" { file = \"x.png\" }"), existing.get());
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(device_->loadRequests.empty());
}

TEST_F(TextureScriptTest, SyntaxErrorsStoreTheirLine) {
  struct Case {
    const char* script;
    int line;
  } cases[] = {
      {"!!Q5TEX Texture \"d\" {\n file = \"a.png\"\n dimension = (1.5, 1, 1) }", 3},
      {"!!Q5TEX Texture \"e\" {\n}", 2},
      {"!!Q5TEX\nTexture \"f\" {\n type = TEXTURE }", 3},
      {"Texture \"g\" { file = \"a.png\" }", 1},
      {"!!Q5TEX Texture \"h\" { file = \"a.png\" } {", 1},
      {"!!Q5TEX Texture \"i\" { file = \"a.png\"", 1},
      {"!!Q5TEX Texture \"j\" { file = \"a\nb.png\" }", 2},
  };
  for (const Case& c : cases) {
    int line = -1;
    EXPECT_FALSE(parse(c.script, &line)) << c.script;
    EXPECT_EQ(line, c.line) << c.script;
    // At least one, because a stray character, such as the point in 1.5, can log a message besides
    // that of the failed parse.
    EXPECT_GE(errors(), 1) << c.script;
  }
  EXPECT_FALSE(device_->ParseTextureScript(nullptr, nullptr));
}

TEST_F(TextureScriptTest, ADescriptionWithoutAFileGivesNull) {
  int line = -1;
  EXPECT_FALSE(parse("!!Q5TEX Texture \"nofile\" {\n type = TEX2D\n flags = ()\n}\n", &line));
  EXPECT_EQ(line, 4);
  EXPECT_TRUE(device_->loadRequests.empty());
  EXPECT_EQ(manager_.FindTexture("nofile"), nullptr);
}

TEST_F(TextureScriptTest, ScannerLiteralsCommentsAndStrayCharacters) {
  // Nine hex digits keep the first eight; "typex" is the keyword and a stray x.
  ASSERT_TRUE(
      parse("!!Q5TEX # magic\nTexture \"lit\" {\n typex = TEX2D  # comment\r\n"
            " dimension = (0x123456789, 0xAb, -7)\n file = \"l.png\" @ }"));
  EXPECT_TRUE(log_.contains("Warning: Hex literal too large, truncated to 32bits.\n"));
  // The leading eight digits count, not the low 32 bits: 0x123456789 becomes 0x12345678 and not
  // 0x23456789.
  EXPECT_EQ(*device_->loadRequests.at(0).dimension, (std::array<int32_t, 3>{0x12345678, 0xAB, -7}));
  EXPECT_TRUE(log_.contains(std::string(kError) + "3.\n"));  // the x
  EXPECT_TRUE(log_.contains(std::string(kError) + "5.\n"));  // the @
  EXPECT_EQ(errors(), 2);
}

TEST_F(TextureScriptTest, CaseMattersForKeywordsAndTheHexPrefix) {
  int line = -1;
  // TYPE is no keyword, so its letters are stray characters and the equals sign after them has no
  // property to belong to.
  EXPECT_FALSE(parse("!!Q5TEX Texture \"c\" { TYPE = TEX2D file = \"a.png\" }", &line));
  EXPECT_EQ(line, 1);
  // "0XAB" is no hex literal: 0 and the stray letters X, A and B.
  ASSERT_TRUE(
      parse("!!Q5TEX Texture \"hex\" { dimension = (0XAB, 0xfF, 00012) file = \"a.png\" }"));
  // Leading zeros do not make a number octal: 00012 is 12, not 10.
  EXPECT_EQ(*device_->loadRequests.at(0).dimension, (std::array<int32_t, 3>{0, 255, 12}));
  EXPECT_EQ(errors(), 3);
}

TEST_F(TextureScriptTest, TheParserStackHasALimit) {
  std::string many = "!!Q5TEX Texture \"deep\" { file = \"a.png\"";
  // Each property is valid by itself; it is their number that ends the parse. The single error
  // shows that the repetitions are not even reported then.
  for (int i = 0; i < 10000; ++i) many += " type = TEX2D";
  int line = -1;
  EXPECT_FALSE(parse(many + " }", &line));
  EXPECT_EQ(line, 1);
  EXPECT_EQ(errors(), 1);

  std::string some = "!!Q5TEX Texture \"some\" { file = \"a.png\"";
  for (int i = 0; i < 300; ++i) some += " type = TEX2D";
  line = -1;
  EXPECT_FALSE(parse(some + " }", &line));  // duplicates: no texture
  EXPECT_EQ(line, -1);
  // The first of the 300 types counts as the property itself, and each of the other 299 is
  // reported.
  EXPECT_EQ(errors(), 299);
}

}  // namespace
}  // namespace orvix::test
