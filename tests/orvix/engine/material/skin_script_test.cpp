// The skin-script reader: every construct of the grammar and what it
// builds, the error line of each kind of fault, the skin left alone by a
// failure before the block's end, and the reader's state kept per call.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "skin_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin;

std::string SkinErrorAt(int line) {
  char text[96];
  std::snprintf(text, sizeof(text), "Skin parser: Error parsing script at line %d.", line);
  return text;
}

// A skin's slots as text: "-" for an empty slot, else the layer names in
// brackets ("" for a layer without a name).
std::string Slots(const Skin& skin) {
  std::string out;
  for (uint32_t i = 0; i < skin.getTexMapGroupCount(); ++i) {
    orvix::glrender::TexMapGroup* group = skin.getTexMapGroup(i);
    if (i > 0) out += " ";
    if (group == nullptr) {
      out += "-";
      continue;
    }
    out += "[";
    for (uint32_t l = 0; l < group->GetlayerCount(); ++l) {
      const char* name = group->GetlayerName(l);
      out += (l > 0 ? "," : "") + std::string(name ? name : "");
    }
    out += "]";
  }
  return out;
}

class SkinScriptTest : public SkinTest {};

TEST_F(SkinScriptTest, ConstructsBuildSlotsLayersAndTheShaderName) {
  search_.found["texmap:found.dds"] = "/maps/found.dds";
  struct Case {
    const char* body;
    const char* slots;
  };
  const Case cases[] = {
      {"shader = \"s\"", ""},
      {"textures = ((\"a\", \"b\"), , (\"c\")) shader = \"s\"", "[a,b] - [c]"},
      {"shader = \"s\" textures = ((\"a\", , \"c\"))", "[a,,c]"},
      {"shader = \"s\" textures = ()", "-"},
      {"shader = \"s\" textures = (())", "[]"},
      {"shader = \"s\" textures = ((, ))", "[,]"},
      {"shader = \"s\" textures = (($ID(\"named\")))", "[named]"},
      {"shader = \"s\" textures = (($LM(\"found.dds\"), $LM(\"lost.dds\")))",
       "[$LM-/maps/found.dds,]"},
      {"shader = \"s\" textures = ((\"a\") - a comment after tokens\n, (\"b\"))", "[a] [b]"},
  };
  for (const Case& c : cases) {
    bool read = false;
    Skin::Ref skin = scriptSkin(std::string("!!Q5SKIN Skin {") + c.body + "}", &read);
    EXPECT_TRUE(read) << c.body;
    EXPECT_EQ(Slots(*skin), c.slots) << c.body;
    EXPECT_STREQ(skin->getShaderName(), "s") << c.body;
  }
  EXPECT_FALSE(logged("Skin parser"));
}

TEST_F(SkinScriptTest, FaultsLogTheLineOfTheOffendingToken) {
  struct Case {
    const char* text;
    int line;
    bool read;
  };
  const Case cases[] = {
      // "textures" without "shader": the closing brace's line.
      {"!!Q5SKIN\nSkin {\n textures = ((\"a\"))\n}\n", 4, false},
      // "skin" in lower case: four characters, then the missing keyword.
      {"!!Q5SKIN\nskin {\n shader = \"s\" }", 2, false},
      // A string not closed on its line: the quote and every character, then
      // the brace on the next line.
      {"!!Q5SKIN\nSkin {\n shader = \"s\n}", 4, false},
      // A form feed is reported and skipped; the parse goes on.
      {"!!Q5SKIN\nSkin {\f shader = \"s\" }", 2, true},
      // Comments count their newline.
      {"!!Q5SKIN - header\n- one\n- two\nSkin { shader = \"s\" } shader", 4, false},
      // Two "textures" entries.
      {"!!Q5SKIN Skin { shader = \"s\" textures = () textures = () }", 1, false},
      // Digits are no token of a skin.
      {"!!Q5SKIN Skin { shader = 5 }", 1, false},
      // Nothing after the header.
      {"!!Q5SKIN\n\n", 3, false},
  };
  for (const Case& c : cases) {
    log_.clear();
    bool read = false;
    int line = -1;
    scriptSkin(c.text, &read, &line);
    EXPECT_EQ(read, c.read) << c.text;
    EXPECT_TRUE(logged(SkinErrorAt(c.line))) << c.text;
    if (!c.read) EXPECT_EQ(line, c.line) << c.text;
  }
  log_.clear();
  scriptSkin("!!Q5SKIN\nskin {\n shader = \"s\" }");
  EXPECT_EQ(loggedCount(SkinErrorAt(2)), 5) << "s, k, i, n, then the syntax error";
}

TEST_F(SkinScriptTest, AFailureBeforeTheClosingBraceLeavesTheSkinAsItWas) {
  bool read = false;
  Skin::Ref skin = scriptSkin("!!Q5SKIN Skin { shader = \"old\" textures = ((\"a\"), ()) }", &read);
  ASSERT_TRUE(read);
  const std::string before = Slots(*skin);
  for (const char* text : {"!!Q5SKIN Skin { shader = \"new\" textures = ((\"b\")) ",
                           "!!Q5SKIN Skin { textures = ((\"b\")) }", "!!Q5SKIN Skin shader"}) {
    EXPECT_FALSE(orvix::engine::parseSkinScript(skin.get(), text, std::strlen(text), nullptr));
    EXPECT_EQ(Slots(*skin), before) << text;
    EXPECT_STREQ(skin->getShaderName(), "old") << text;
  }
  // Anything after the block: the skin is filled, the answer false.
  const char* trailing = "!!Q5SKIN Skin { shader = \"new\" } Skin";
  EXPECT_FALSE(
      orvix::engine::parseSkinScript(skin.get(), trailing, std::strlen(trailing), nullptr));
  EXPECT_STREQ(skin->getShaderName(), "new");
  EXPECT_EQ(Slots(*skin), "");
}

TEST_F(SkinScriptTest, AGroupHoldsEightLayersAndRefusesTheNinth) {
  std::string layers;
  for (int i = 0; i < 10; ++i) layers += (i ? ", \"l" : "\"l") + std::to_string(i) + "\"";
  bool read = false;
  Skin::Ref skin =
      scriptSkin("!!Q5SKIN Skin { shader = \"s\" textures = ((" + layers + ")) }", &read);
  EXPECT_TRUE(read);
  EXPECT_EQ(Slots(*skin), "[l0,l1,l2,l3,l4,l5,l6,l7]");
  EXPECT_TRUE(logged("[TexMapGroup::Setlayer] Invalid layer index: 8."));
  EXPECT_TRUE(logged("[TexMapGroup::Setlayer] Invalid layer index: 9."));
}

TEST_F(SkinScriptTest, TheTextEndsAtItsFirstZeroByteOrItsLength) {
  const std::string text = std::string("!!Q5SKIN Skin { shader = \"s\" }") + '\0' + " junk";
  bool read = false;
  scriptSkin(text, &read);
  EXPECT_TRUE(read) << "the zero ends the text";
  Skin::Ref skin(q5Kernel_CreateObject("Skin"));
  const char* cut = "!!Q5SKIN Skin { shader = \"s\" } junk";
  EXPECT_TRUE(orvix::engine::parseSkinScript(skin.get(), cut, 31, nullptr)) << "the length does";
  EXPECT_FALSE(orvix::engine::parseSkinScript(nullptr, cut, 31, nullptr));
  EXPECT_FALSE(orvix::engine::parseSkinScript(skin.get(), nullptr, 31, nullptr));
}

// Each call has its own line counter and skin: a failed call, however
// many scanner faults it met, does not carry into the next one.
TEST_F(SkinScriptTest, EachCallHasItsOwnStateAndScannerFaultsEndOnlyTheParse) {
  std::string faults = "!!Q5SKIN\n";
  for (int i = 0; i < 2000; ++i) faults += "@#%\x01\x7f\"\n";
  int line = 0;
  bool read = true;
  scriptSkin(faults, &read, &line);
  EXPECT_FALSE(read);
  EXPECT_EQ(line, 2002);
  Skin::Ref first;
  Skin::Ref second;
  first = scriptSkin("!!Q5SKIN Skin { shader = \"one\" }", &read);
  EXPECT_TRUE(read);
  second = scriptSkin("!!Q5SKIN\nSkin {\n }", &read, &line);
  EXPECT_FALSE(read);
  EXPECT_EQ(line, 3) << "counted from 1 again";
  EXPECT_STREQ(first->getShaderName(), "one");
  EXPECT_STREQ(second->getShaderName(), "");
}

TEST_F(SkinScriptTest, WrittenScriptsReadBackToTheirDescription) {
  search_.found["texmap:lm.png"] = "/maps/lm.png";
  SkinDescription description;
  description.shader = "written";
  description.groups = {std::vector<SkinLayer>{StringLayer("a"), EmptyLayer(), NamedLayer("b")},
                        std::nullopt, std::vector<SkinLayer>{LightMapLayer("lm.png")}};
  for (bool first : {false, true}) {
    description.texturesFirst = first;
    bool read = false;
    Skin::Ref skin = scriptSkin(WriteSkinScript(description), &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(Slots(*skin), "[a,,b] - [$LM-/maps/lm.png]");
    EXPECT_STREQ(skin->getShaderName(), "written");
  }
}

}  // namespace
}  // namespace orvix::test
