#pragma once
// The fixture of the avatar tests: the player world, an avatar made by the
// class name, attribute access by key and visible frames.
#include <string>

#include "orvix/engine/character/character_player.h"
#include "player_world.h"

namespace orvix::test {

class AvatarWorld : public PlayerWorld {
 protected:
  void TearDown() override {
    avatar_.reset();
    orvix::engine::CharacterPlayer::clearCoreCache();
    PlayerWorld::TearDown();
  }
  // An avatar of the file after one load step, with the attributes given
  // first as (key, value) pairs.
  void makeAvatar(const char* file,
                  std::initializer_list<std::pair<const char*, int32_t>> parts = {}) {
    avatar_ = orvix::utils::AutoRef<orvix::engine::CharacterPlayer>(
        q5Kernel_CreateObject("CharacterPlayer"));
    ASSERT_TRUE(avatar_);
    avatar_->setAttribFile(file);
    for (const auto& [key, value] : parts) setInt(key, value);
    step();
  }
  void setInt(const char* key, int32_t value) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(avatar_.get(), key, orvix::kernel::AttribValue(value)))
        << key;
  }
  int32_t getInt(const char* key) {
    orvix::kernel::AttribValue value;
    EXPECT_TRUE(q5Kernel_GetObjectAttrib(avatar_.get(), key, value)) << key;
    return value.get<int32_t>() != nullptr ? *value.get<int32_t>() : -12345;
  }
  // A visible frame: the load step, then a model update that carries out
  // the bone binds.
  bool step() {
    const bool loaded = avatar_->load(nullptr, nullptr);
    avatar_->updateTime(0, 1.0f);
    return loaded;
  }
  // The bone whose bind node carries the node, or "" when none does.
  std::string boneOf(orvix::engine::Node* node) {
    if (node == nullptr) return "";
    for (int i = 0; i < kAvatarBones; ++i) {
      orvix::engine::Ntransform* bind = avatar_->getEquipment(kAvatarBoneNames[i]);
      if (bind == nullptr) continue;
      for (const auto& child : bind->children())
        if (child.get() == node) return kAvatarBoneNames[i];
    }
    return "";
  }

  orvix::utils::AutoRef<orvix::engine::CharacterPlayer> avatar_;
};

}  // namespace orvix::test
