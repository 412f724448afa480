#pragma once
// The display figure, the factory's default: under a transform that places
// it at its position and turns it to its facing, the model of its look.
// With a model actor (a character's ActorLua) the actor's scripts build it:
// the actor's createModel with the look's table element and scale
// ("Actor.modelInitialize"), then the model the actor's bone 0 answers;
// the look colours go to the actor's colour setters, whose scripts tint
// the model. Without one the figure builds the model itself: a node of the
// look's engine class ("class", e.g. a player avatar "CharacterPlayer")
// given the look's model file ("file", its core), or the simple character
// when the file is a ".charsimple" file or the look names no class; it
// loads it, and the node starts its default cycle (action 0, standing)
// once loaded. It tints a simple character with the skin colour. The pick test meets a box
// standing on the figure's place: as high as the look (1.8 when the look
// gives no height), 0.6 wide, both scaled by the look. The highlight makes
// the model glow (the engine's highlight render callback on it, kept over
// a look change). Equipment, battle state and actions are kept, not drawn.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/characters/client_char_factory.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Character;
class Ncharsimple;
}  // namespace orvix::engine

namespace client::characters {

// True for a simple character's file: a name ending in ".charsimple" (any
// case), which a simple character shows whatever class its look names.
bool IsSimpleCharacterFile(const std::string& file);

// The height and width of the pick box of a look without a height.
inline constexpr float kFigureDefaultHeight = 1.8f;
inline constexpr float kFigureWidth = 0.6f;

class DisplayFigure : public ClientCharFigure {
 public:
  explicit DisplayFigure(ClientCharKind kind);
  ~DisplayFigure() override;

  ClientCharKind kind() const override { return kind_; }
  orvix::engine::Ntransform* node() override { return transform_.get(); }
  bool setLook(uint32_t lookId, int32_t reload) override;
  uint32_t getLook() const override;
  const CharModelConfig* GetModelConfig() const override { return config_; }
  void setLookInfo(const uint8_t* info) override;
  const uint8_t* getLookInfo() const override { return lookInfo_.data(); }
  void setName(const std::string& name) override { name_ = name; }
  const std::string& name() const override { return name_; }
  void setPetShowVisible(bool modelShown, int32_t nameShown) override;
  bool modelShown() const override { return modelShown_; }
  uint32_t setEquipData(const uint8_t* bytes, uint32_t length) override;
  void setEquipShowSet(uint8_t set, int32_t, int32_t, uint32_t) override { shownSet_ = set; }
  void setModelVariant(int32_t variant) override { modelVariant_ = variant; }
  void setPosition(const orvix::math::Vector3f& position) override;
  const orvix::math::Vector3f& position() const override { return position_; }
  void setDirection(const orvix::math::Vector3f& direction) override;
  void SetDir(const orvix::math::Vector3f& direction) override { setDirection(direction); }
  const orvix::math::Vector3f& direction() const override { return direction_; }
  void turn(float radians) override;
  void setAction(int32_t action, int32_t) override { action_ = action; }
  void update(float seconds) override;
  bool checkPositionCollision(const orvix::math::Vector3f& origin,
                              const orvix::math::Vector3f& direction, float& distance) override;
  void setHighlight(bool on) override;
  void setBattleState(bool first, bool second) override;
  bool equip(int32_t position, int32_t component) override;
  void setHairColor(const orvix::math::Vector4f& colour) override { setLookColour(0, colour); }
  void setSkinColor(const orvix::math::Vector4f& colour) override { setLookColour(1, colour); }
  void setEyeColor(const orvix::math::Vector4f& colour) override { setLookColour(2, colour); }
  void setModelActor(ActorLua* actor) override { actor_ = actor; }
  ActorLua* modelActor() const { return actor_; }

  // Told when a look change put a new model in the place of the old one,
  // both alive during the call, so that what hangs on the old model's
  // bones moves to the new one's. Filled at start-up; while it is empty
  // nobody is told.
  using ModelReplaced = void (*)(orvix::engine::Character* oldModel,
                                 orvix::engine::Character* newModel);
  static void setModelReplacedPoint(ModelReplaced point);
  static ModelReplaced modelReplacedPoint();

  // The model, whoever built it, and as a simple character (null when it
  // is none).
  orvix::engine::Character* character() const { return model_.get(); }
  orvix::engine::Ncharsimple* model() const;
  // What the figure keeps without drawing it.
  const std::vector<uint8_t>& equipData() const { return equipData_; }
  uint8_t shownSet() const { return shownSet_; }
  int32_t modelVariant() const { return modelVariant_; }
  int32_t action() const { return action_; }
  int32_t nameShown() const { return nameShown_; }
  bool highlighted() const { return highlighted_; }
  const bool* battleState() const { return battle_; }
  const std::map<int32_t, int32_t>& equipment() const { return equipment_; }
  const orvix::math::Vector4f& colour(int index) const { return colours_[index]; }
  float seconds() const { return seconds_; }

 private:
  // Writes the transform from position and facing.
  void place();
  // The model of the look: by the actor's scripts, or from the look's file.
  bool buildModel();
  bool buildByActor();
  // A node of the engine class given the file; false, with a line, for a
  // class that is no character or takes no file.
  bool buildOfClass(const char* engineClass, const char* file);
  void loadModel();
  void dropModel();
  // Colour 0 hair, 1 skin, 2 eye: kept, and handed to the actor or (the
  // skin) tinting the model.
  void setLookColour(int index, const orvix::math::Vector4f& colour);
  void tint();
  // The model carries the highlight callback while the figure is
  // highlighted.
  void applyHighlight();

  ClientCharKind kind_;
  orvix::utils::AutoRef<orvix::engine::Ntransform> transform_;
  orvix::utils::AutoRef<orvix::engine::Character> model_;
  ActorLua* actor_ = nullptr;
  const CharModelConfig* config_ = nullptr;
  std::array<uint8_t, 7> lookInfo_{};
  std::string name_;
  bool modelShown_ = true;
  int32_t nameShown_ = 1;
  std::vector<uint8_t> equipData_;
  uint8_t shownSet_ = 0;
  int32_t modelVariant_ = 0;
  orvix::math::Vector3f position_{0, 0, 0};
  orvix::math::Vector3f direction_{0, 0, 1};
  int32_t action_ = -1;
  bool highlighted_ = false;
  bool battle_[2] = {false, false};
  std::map<int32_t, int32_t> equipment_;
  orvix::math::Vector4f colours_[3];
  float seconds_ = 0.0f;
};

}  // namespace client::characters
