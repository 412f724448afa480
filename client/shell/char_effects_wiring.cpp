// The characters' effects, sounds, effect table points and display
// options in the client.
#include "client/shell/char_effects_wiring.h"

#include <tinyxml.h>

#include <string>

#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/display_figure.h"
#include "client/characters/user_dialogs.h"
#include "client/data/effect_res.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game.h"
#include "client/game/world/keyboard.h"
#include "client/shell/client_globals.h"
#include "client/shell/footprint_decal.h"
#include "client/shell/portrait_wiring.h"
#include "client/shell/skill_book_hooks.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"

namespace client::shell {

namespace {

using client::characters::CClientCharBase;
using client::characters::CharModelConfig;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int32_t kAtTransformMatrix = 4;

cvdata::CEffectRes& effects() { return cvdata::CEffectRes::instance(); }

// The id of a placed effect; the table's -1 (none) is 0 here.
uint32_t placedId(int32_t id) { return id > 0 ? static_cast<uint32_t>(id) : 0u; }

// The effect case's value for the ground kind; empty for a kind it names
// nothing for.
const std::string& caseValue(const std::string (&values)[client::characters::kEffectCaseKinds],
                             int32_t kind) {
  static const std::string none;
  return kind >= 0 && kind < client::characters::kEffectCaseKinds ? values[kind] : none;
}

// The world matrix of the character's transform; without one, the
// position.
Matrix44f placementOf(CClientCharBase& c, const Vector3f& position) {
  if (orvix::engine::Ntransform* shown = c._transform.get()) return shown->getWorldMatrix();
  Matrix44f at;
  at.set(0, 3, position.x);
  at.set(1, 3, position.y);
  at.set(2, 3, position.z);
  return at;
}

class ClientCharEffects : public client::characters::CharEffects {
 public:
  void playEffect(const char* name, const Vector3f& position, const Vector3f& direction,
                  float scale) override {
    if (name == nullptr || name[0] == '\0') return;
    Matrix44f world = cvdata::EffectOrientation(position, direction);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        world.set(row, column, world.get(row, column) * scale);
    effects().AddEffectAtMatrix(name, world);
  }
  void playSound(const char* name, const Vector3f& position) override {
    if (name == nullptr || name[0] == '\0') return;
    cvdata::SoundDB::instance().playSoundByName(name, true, position, false);
  }
  // On soft ground the footprint at the transform that shows the
  // character, on every step; on the steps that show it, the kind's effect
  // of the look's effect case at the feet, at the look's effect scale, with
  // the kind's sound.
  void footstep(CClientCharBase& character, int32_t kind, const Vector3f& position,
                bool even) override {
    LayFootprint(character, kind, placementOf(character, position));
    const CharModelConfig* look = FootLook(character);
    if (!even || look == nullptr || look->_pEffectCase == nullptr) return;
    const client::characters::EffectCase& effectCase = *look->_pEffectCase;
    const std::string& effect = caseValue(effectCase.effect, kind);
    if (!effect.empty())
      effects().AddEffect(effect.c_str(), &position, look->_fEffectScale, nullptr, nullptr,
                          nullptr);
    const std::string& sound = caseValue(effectCase.sound, kind);
    if (!sound.empty()) playSound(sound.c_str(), position);
  }
};

class ClientKindPoints : public client::characters::CharKindPoints {
 public:
  // A player's HP, MP or EP (4 bytes each) into its member record.
  void updateTeamMemberPro(const orvix::kernel::bxMPID& team, uint8_t member, uint8_t property,
                           int32_t value) override {
    if (cvgame::team::TeamManager_Client* teams = ClientTeamManager())
      teams->updateTeamMemberPro(team, member, property, reinterpret_cast<const uint8_t*>(&value),
                                 sizeof value);
  }
  // At the model node's anchor of the position code, scaled by the look's
  // model scale, under the character's transform; code 4 at that
  // transform's matrix instead.
  uint32_t addEffect(CClientCharBase& character, const char* name, int32_t position) override {
    if (name == nullptr || name[0] == '\0') return 0;
    orvix::engine::Ntransform* shown = character._transform.get();
    if (position == kAtTransformMatrix) {
      Matrix44f world;
      if (shown != nullptr) world = shown->getWorldMatrix();
      return placedId(effects().AddEffectAtMatrix(name, world));
    }
    const Vector3f offset =
        EffectAnchor(character._modelNode.get(), position, character._pModelConfig);
    const float scale =
        character._pModelConfig != nullptr ? character._pModelConfig->_vScale3[0] : 1.0f;
    return placedId(effects().AddEffect(name, &offset, scale, shown, nullptr, nullptr));
  }
  uint32_t addEffectAtOrigin(CClientCharBase& character, const char* name, float scale) override {
    if (name == nullptr || name[0] == '\0') return 0;
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    return placedId(
        effects().AddEffect(name, &origin, scale, character._transform.get(), nullptr, nullptr));
  }
  bool isEffectAutoStop(const char* name) override {
    return name == nullptr || effects().IsEffectAutoStop(name);
  }
  void stopEffect(uint32_t id, float fadeSeconds) override {
    if (id != 0) effects().DelEffect(static_cast<int32_t>(id), fadeSeconds);
  }
  // The game object's area selection and mouse operation, and the main
  // view's keys as the keyboard reads them.
  // The characters' packed key is the selection's source, their parameter
  // its skill key and their target byte its target rules.
  void beginRegionSelect(int32_t kind, uint32_t key, uint32_t parameter, uint8_t target,
                         int32_t caster, int32_t type) override {
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->beginRegionSelect(static_cast<uint8_t>(kind), key, parameter, target,
                              static_cast<uint8_t>(caster), type);
  }
  void endRegionSelect() override {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->endRegionSelect();
  }
  int32_t mouseOperation() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getMouseOperation() : 0;
  }
  bool isKeyPressed(uint32_t code) override { return cvgame::core::keyboard().keyHeld(code); }
  // The skill book's need of a target, the caster's use conditions and
  // the record's range.
  int32_t getSkillNeedTarget(int32_t skill, int32_t level) override {
    return BookSkillNeedTarget(skill, level);
  }
  bool skillConditionPasses(CClientCharBase& caster, int32_t skill, int32_t level) override {
    return BookSkillConditionPasses(caster, skill, level);
  }
  uint8_t skillRadius(int32_t skill, int32_t level) override {
    return BookSkillRadius(skill, level);
  }
  const cvdata::SkillInfoClient* skillRecord(int32_t skill, int32_t level) override {
    return BookSkillInfo(skill, level);
  }
  void setModelVariant(CClientCharBase& character, int32_t variant) override {
    if (auto* player = dynamic_cast<orvix::engine::CharacterPlayer*>(character._model.get()))
      player->setModelVariant(variant);
  }
  // The user's option word (the low half bits 0..31, the high half 32..63)
  // as the equipment dialog's copy of the user record holds it; every bit
  // clear before the world entry filled the record.
  bool displayOption(int32_t bit) override {
    if (bit < 0 || bit > 63) return false;
    const zephrin::PlayerData* record = client::characters::userDialogs().playerData();
    if (record == nullptr) return false;
    const uint64_t word =
        static_cast<uint64_t>(record->nOptionFlagsHigh) << 32 | record->nOptionFlagsLow;
    return ((word >> bit) & 1u) != 0;
  }
  // The user's portrait, or a teamed player's (portrait_wiring.cpp).
  void refreshPlayerPortraits(CClientCharBase& character) override {
    RefreshPlayerPortraits(character);
  }
  // The string table's text; null for a key it lacks.
  const char* findString(const char* key) override {
    if (key == nullptr) return nullptr;
    const cvdata::StringResEntry* entry = cvdata::StringRes::instance().findEntry(key);
    return entry != nullptr ? entry->text.c_str() : nullptr;
  }
};

}  // namespace

Vector3f EffectAnchor(orvix::engine::Node* node, int32_t code,
                      const client::characters::CharModelConfig* look) {
  if (node == nullptr || (code != 0 && code != 1 && code != 3)) return Vector3f(0, 0, 0);
  const orvix::engine::Box& box = node->getBoundingBox(true);
  Vector3f centre(box.center[0], box.center[1], box.center[2]);
  Vector3f half(box.extent[0], box.extent[1], box.extent[2]);
  if (look != nullptr && half == Vector3f(0, 0, 0)) {
    // The model has no box yet (it is still loading): the box the look
    // gives its figure, as high as the look, standing on its place.
    const float height =
        look->_fHeight > 0.0f ? look->_fHeight : client::characters::kFigureDefaultHeight;
    centre = Vector3f(0, height / 2.0f, 0);
    half = Vector3f(client::characters::kFigureWidth / 2.0f, height / 2.0f,
                    client::characters::kFigureWidth / 2.0f);
  }
  if (code == 1) centre.y += half.y;
  if (code == 3) centre.z += half.z;
  return centre;
}

void WireCharacterEffects() {
  static ClientCharEffects charEffects;
  static ClientKindPoints kindPoints;
  client::characters::setCharEffects(&charEffects);
  client::characters::setCharKindPoints(&kindPoints);
}

}  // namespace client::shell
