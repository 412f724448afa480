#pragma once
// The embed effects over data of the test's own: a data folder with the
// files a test writes (embed_effect.xml, texiao.xml, item.xml,
// ItemSet.xml), the embed effect table, the effect table and the item
// table read from it and emptied again afterwards, a recording effects
// manager, and an avatar model with a transform for a character. Effect
// nodes carry their effect's name as object name, so that a test sees
// which effect hangs where; the avatar's bone requests are read from its
// queue.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/characters/embed_effect_table.h"
#include "client/data/effect_res.h"
#include "fresh_data_tables.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/object_factory.h"
#include "support/data_config_mount.h"
#include "support/recording_effects.h"
#include "support/temp_dir.h"

namespace cvchars::test {

using client::characters::CClientCharBase;

// The data folder and the tables read from it while the object lives.
class EmbedScene {
 public:
  using Files = std::map<std::string, std::string>;

  explicit EmbedScene(const Files& files) : mount_(folder_.path().string()) {
    resetTables();
    for (const auto& [name, text] : files) write(name, text);
    cvdata::SetEffectManager(&effects);
  }
  ~EmbedScene() {
    cvdata::SetEffectManager(nullptr);
    resetTables();
  }
  EmbedScene(const EmbedScene&) = delete;
  EmbedScene& operator=(const EmbedScene&) = delete;

  bool mounted() const { return mount_.mounted(); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name) << text;
  }

  // An effect of the effect table per name, its node named after it.
  static std::string effectsXml(const std::vector<std::string>& names) {
    std::string text = "<root>";
    for (const std::string& name : names)
      text += "<effect effectname=\"" + name + "\" class=\"Ntransform\" name=\"" + name + "\"/>";
    return text + "</root>";
  }

  // An avatar model and a transform node for the character.
  static void giveAvatar(CClientCharBase& c) {
    auto* factory = q5Kernel_GetKernelServer()->GetFactory();
    factory->UnregisterObjectType("CharacterPlayer");
    q5Kernel_RegisterObjectType(
        "CharacterPlayer", &orvix::engine::createEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::destroyEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::CharacterPlayer::CharacterPlayer_ScriptInterface::instance());
    c._model =
        orvix::utils::AutoRef<orvix::engine::Character>(q5Kernel_CreateObject("CharacterPlayer"));
    c._transform =
        orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  }
  static orvix::engine::CharacterPlayer* avatarOf(CClientCharBase& c) {
    return dynamic_cast<orvix::engine::CharacterPlayer*>(c._model.get());
  }
  // The avatar's waiting bone requests, "attach <bone> <effect>" or
  // "detach ...", oldest first.
  static std::vector<std::string> boneRequests(CClientCharBase& c) {
    std::vector<std::string> out;
    for (const auto& r : avatarOf(c)->boneBinds().pendingRequests())
      out.push_back((r.detach ? "detach " : "attach ") + r.bone + " " + nameOf(r.node.get()));
    return out;
  }
  // The effects hanging on the character's transform.
  static std::vector<std::string> onTransform(CClientCharBase& c) {
    std::vector<std::string> out;
    for (const auto& child : c._transform->children()) out.push_back(nameOf(child.get()));
    return out;
  }
  // The effect in the slot; "" when it is empty.
  static std::string inSlot(CClientCharBase& c, int slot) {
    return nameOf(c._aEmbedEffect[slot].get());
  }
  static std::string nameOf(const orvix::engine::Node* node) {
    return node != nullptr ? node->GetObjectName() : "";
  }

  cvdata::test::RecordingEffects effects;

 private:
  static void resetTables() {
    client::characters::resetEmbedEffectTable();
    cvdata::CEffectRes::instance() = cvdata::CEffectRes();
  }

  FreshDataTables tables_;
  orvix::test::TempDir folder_;
  orvix::test::DataConfigMount mount_;
};

// The kinds' fixture with the script functions the embed effects call
// cached from the globals a test defines ("ItemManager", "SKILLEFFECT"),
// and emptied again afterwards.
class EmbedEffectTest : public KindTest {
 protected:
  void TearDown() override {
    for (const char* name : kCachedNames) client::scripts::cachedFunction(name) = luabind::object();
    EXPECT_TRUE(run("ItemManager = nil; qualities = nil"));
    KindTest::TearDown();
  }
  // Runs the chunk, then caches the functions it defined (a name it left
  // undefined caches nil).
  void defineScripts(const std::string& chunk) {
    ASSERT_TRUE(run(chunk)) << chunk;
    for (const char* name : kCachedNames) {
      ASSERT_TRUE(run(std::string("got = ") + kTables.at(name)));
      client::scripts::cachedFunction(name) = luabind::globals(L)["got"];
      ASSERT_TRUE(run("got = nil"));
    }
  }

 private:
  static constexpr const char* kCachedNames[] = {"SKILLEFFECT.playSkillEffectByClientEffectString",
                                                 "ItemManager.setUpdateEquipPlayerDBID",
                                                 "ItemManager.getEquipQualityLevel"};
  // Each name read without failing on a missing table.
  inline static const std::map<std::string, std::string> kTables = {
      {"SKILLEFFECT.playSkillEffectByClientEffectString",
       "type(SKILLEFFECT) == 'table' and SKILLEFFECT.playSkillEffectByClientEffectString or nil"},
      {"ItemManager.setUpdateEquipPlayerDBID",
       "type(ItemManager) == 'table' and ItemManager.setUpdateEquipPlayerDBID or nil"},
      {"ItemManager.getEquipQualityLevel",
       "type(ItemManager) == 'table' and ItemManager.getEquipQualityLevel or nil"}};
};

}  // namespace cvchars::test
