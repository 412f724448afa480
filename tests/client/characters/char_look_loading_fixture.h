/*
 * Stands in for the actor of a character, so that look loading can be tested by the order of its
 * calls. LookTest fills the look table before each test, and LookChar overrides the actor hooks to
 * write lines to `seen` in place of running a script. The figure that createModel makes is handed
 * back through getBone, which is how a test can compare the character's model with `built`.
 */
#pragma once
// A character whose actor builds a test figure per look: every build,
// mount and dismount is one line of `seen`, bone 0 answers the figure
// built last. The look table holds looks 0, 1 (the own look, with a hair
// style, may ride), 2 and 3 (cosplay looks, 2 may ride), 35000 (the stall
// look) and 900 (a mount).
#include <string>
#include <vector>

#include <tinyxml.h>
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/character.h"
#include "orvix/kernel/flat_objects.h"

namespace cvchars::test {

// `scale` applies to all three axes (look 1 builds at 1.5,1.5,1.5), `scale3` sets each one (look 3
// at 2,3,4), and with neither a look builds at 1,1,1.
inline constexpr char kLookTable[] =
    "<root>\n"
    "  <look id=\"0\"/>\n"
    "  <look id=\"1\" canRide=\"1\" scale=\"1.5\"/>\n"
    "  <look id=\"2\" canRide=\"1\" canAttachEquipInCosplay=\"1\"/>\n"
    "  <look id=\"3\" scale3=\"2,3,4\"/>\n"
    "  <look id=\"35000\"/>\n"
    "  <look id=\"900\"/>\n"
    "  <detail look=\"1\"><hairstyle show=\"7\" icon=\"3\"/></detail>\n"
    "</root>\n";

class LookChar : public client::characters::CClientCharBase {
 public:
  using Character = orvix::engine::Character;
  LookChar() : CClientCharBase(0) {}

  bool createModel(const TiXmlElement* config, const orvix::math::Vector3f* scale) override {
    const char* id = config != nullptr ? config->Attribute("id") : nullptr;
    char text[96];
    // A null scale prints as 0.0,0.0,0.0, which keeps it distinct from the default of 1.0.
    std::snprintf(text, sizeof text, "build %s %.1f,%.1f,%.1f", id != nullptr ? id : "none",
                  scale != nullptr ? scale->x : 0.0f, scale != nullptr ? scale->y : 0.0f,
                  scale != nullptr ? scale->z : 0.0f);
    seen.push_back(text);
    built = orvix::utils::AutoRef<Character>(q5Kernel_CreateObject("ActorTestFigure"));
    return true;
  }
  bool getBone(int32_t boneId, orvix::utils::AutoRef<Character>& model,
               std::string& bone) override {
    // Fails until the first build, and for any bone but 0.
    if (boneId != 0 || built == nullptr) return false;
    model = built;
    bone.clear();
    return true;
  }
  bool mount(const TiXmlElement* config, const orvix::math::Vector3f*) override {
    seen.push_back(config != nullptr ? "mount" : "mount none");
    return true;
  }
  void onUnMount() override { seen.push_back("unMount"); }
  void refreshHeadText() override { seen.push_back("headText"); }
  void setHead(int32_t) override {}
  bool equip(int32_t position, int32_t look) override {
    seen.push_back("equip " + std::to_string(position) + " " + std::to_string(look));
    return true;
  }

  // Empties `seen`, so the next call returns only what happened since.
  std::vector<std::string> take() { return std::exchange(seen, {}); }
  // 0 means look 0 or no look at all; check _pModelConfig to tell them apart.
  uint32_t lookInForce() const { return _pModelConfig != nullptr ? _pModelConfig->_nLookID : 0; }

  std::vector<std::string> seen;
  orvix::utils::AutoRef<Character> built;
};

class LookTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(kLookTable));
  }
  void TearDown() override {
    client::characters::ResetCharModelConfigForTest();
    KindTest::TearDown();
  }
};

}  // namespace cvchars::test
