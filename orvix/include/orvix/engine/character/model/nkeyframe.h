#pragma once
// The scene node of a vertex-animated model: a keyframe model resource holds
// every key of every sub-mesh; the node keeps one render data of its own per
// sub-mesh whose positions it fills every frame by linear interpolation
// between two keys of the playing key action. Game code and scripts drive it
// through the action interface: action ids map to key actions of the model
// through the process-wide action tables read once from
// "charkeyframe.xml". At most one one-shot action plays over one looping
// cycle; every change of the playing key action cross-fades for 0.15 s from
// the last drawn pose (the node's own copy of its positions and normals).
// The node can scroll its skins' texture coordinates ("UseTexture1Flow"),
// swap the skin of single sub-meshes ("Skins") and write its model out in
// the optimised keyframe form for the scene exporter.
//
// "charkeyframe.xml":
//   <root>
//     <default> <action id=".." animation="key action name" time=".."/> ...
//     </default>
//     <char file="model path as the nodes name it"> <action .../> ... </char>
//   </root>
// A later action of the same id replaces an earlier one in its table; a
// later "char" of the same file replaces the earlier table. An action's
// time is its duration in seconds, 0 for the key action's own.
//
// Main thread only, as the action interface.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/model/core_drawable_keyframe.h"
#include "orvix/engine/character/model/drawable.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/script_interface.h"

struct lua_State;

namespace orvix::engine {

// The two process-wide action tables of the keyframe model nodes.
struct KeyframeActionTables {
  ActionTable defaults;
  // By model file path, matched byte for byte.
  std::map<std::string, ActionTable> models;
};

class Nkeyframe : public Node, public ICharacter {
 public:
  class Nkeyframe_ScriptInterface;

  static constexpr float kCrossFadeSeconds = 0.15f;
  // A record time at most this asks for the key action's own duration.
  static constexpr float kOwnDurationTime = 0.00001f;
  // The start value of the texture flow speed, the attribute's default.
  static constexpr float kDefaultFlowSpeed = 0.005f;

  // One "(sub-mesh,skin)" pair of the "Skins" text.
  struct SkinChoice {
    int32_t subMesh = 0;
    int32_t skin = 0;
    bool operator==(const SkinChoice&) const = default;
  };

  struct Snapshot {
    std::vector<math::Vector3f> positions;
    std::vector<math::Vector3f> normals;
  };

  Nkeyframe();
  ~Nkeyframe() override;

  // Node.
  void writeToPGSFile() override;
  bool isDebugVisible() override { return true; }
  void updateTime(uint32_t frame, float seconds) override;
  void collectRenderDatas(glrender::IRenderDevice* device, RenderCollector* collector) override;
  bool load(glrender::IRenderDevice* device, const char* file) override;
  bool updateBounds() override;
  bool needsUpdate() override { return isUpdateEnabledFlag(); }
  // One texture flow step; nothing before the build.
  virtual void updateTextureFlow();

  // ICharacter.
  Action* findAction(int32_t id, ActionTable* table) override;
  bool imDoCycle(Action* action, float weight, float delay) override;
  bool imClearCycle(Action*, float) override { return true; }
  bool imClearAllCycle(float) override { return true; }
  bool imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) override;
  bool imRemoveAction(Action* action) override;
  bool imRemoveAllAction() override;

  // Fills the render data for the current frame, once per frame number.
  void animate();
  // Starts a one-shot key action by name; before the build only stored.
  void setActionName(const std::string& name);
  // Sets the looping key action by name; before the build stored and
  // applied by the build.
  void setCycleName(const std::string& name);
  // Takes the last drawn pose as the start of a 0.15 s cross-fade (once the
  // node has animated).
  void startCrossFade();

  // The process-wide tables. loadActionConfig reads a file into them (null:
  // "charkeyframe.xml" in the engine's configuration folder); a missing
  // file, a file without "root" or a "char" without "file" is an Error
  // line and false, keeping what was read before it.
  static bool loadActionConfig(const char* path);
  // Reads the text of such a file into the tables; what loadActionConfig
  // does with the file's bytes.
  static bool readActionConfig(const char* text, size_t size, const char* fileName,
                               KeyframeActionTables& tables);
  static KeyframeActionTables& actionTables();
  // The pairs of a "Skins" text: one at every "(", read as "(%d,%d)" reads
  // them; a number the text does not give keeps the previous pair's value
  // (0 at first).
  static std::vector<SkinChoice> parseSkins(const std::string& text);
  // Empties the tables and lets the next load read the file again.
  static void resetActionTables();

  // Attributes.
  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file) { file_ = file; }
  std::string attribActionName() const { return actionName_; }
  void setAttribActionName(const std::string& name) { setActionName(name); }
  std::string attribCycleName() const { return cycleName_; }
  void setAttribCycleName(const std::string& name) { setCycleName(name); }
  std::string attribSkins() const { return skins_; }
  void setAttribSkins(const std::string& skins);
  int32_t attribUseTexture1Flow() const { return flowEnabled_ ? 1 : 0; }
  void setAttribUseTexture1Flow(const int32_t& on) { flowEnabled_ = on != 0; }
  float attribTexture1FlowSpeed() const { return flowSpeed_; }
  void setAttribTexture1FlowSpeed(const float& speed) { flowSpeed_ = speed; }
  float attribTexture1FlowAngle() const { return flowAngle_; }
  void setAttribTexture1FlowAngle(const float& angle) { flowAngle_ = angle; }

  // State, for the script class and for checks.
  bool isDoingAction() const { return playingAction_; }
  bool isBuilt() const { return built_; }
  float time() const { return time_; }
  float crossFadeRemaining() const { return crossFadeRemaining_; }
  const CoreDrawableKeyframe::KeyAction* currentAction() const { return currentAction_; }
  const CoreDrawableKeyframe::KeyAction* currentCycle() const { return currentCycle_; }
  CoreDrawableKeyframe* model() const { return model_.get(); }
  const Drawable& modelPart() const { return modelPart_; }
  size_t renderDataCount() const { return renderDatas_.size(); }
  RenderDatas* renderData(size_t index) const {
    return index < renderDatas_.size() ? renderDatas_[index].get() : nullptr;
  }
  const ActionTable& nodeActions() const { return actions_; }

 private:
  void build(glrender::IRenderDevice* device);
  bool modelBound() const { return modelPart_.core() != nullptr; }
  void applySkins(glrender::IRenderDevice* device);
  void interpolate(const CoreDrawableKeyframe::KeyAction& action);

  Drawable modelPart_;
  utils::AutoRef<CoreDrawableKeyframe> model_;
  float time_ = 0.0f;
  std::vector<std::unique_ptr<RenderDatas>> renderDatas_;
  bool built_ = false;
  bool actionsReady_ = false;
  ActionTable actions_;
  uint32_t animatedFrame_ = 0;
  uint32_t currentFrame_ = 0;
  float accumulated_ = 0.0f;
  bool playingAction_ = false;
  std::string actionName_;
  std::string cycleName_;
  const CoreDrawableKeyframe::KeyAction* currentAction_ = nullptr;
  const CoreDrawableKeyframe::KeyAction* currentCycle_ = nullptr;
  float crossFadeRemaining_ = 0.0f;
  std::vector<Snapshot> snapshot_;
  bool flowEnabled_ = false;
  float flowSpeed_ = kDefaultFlowSpeed;
  float flowAngle_ = 0.0f;
  std::string file_;
  bool skinsChanged_ = true;
  std::string skins_;
};

class Nkeyframe::Nkeyframe_ScriptInterface : public kernel::ScriptInterfaceTable {
 public:
  static Nkeyframe_ScriptInterface& instance();

 private:
  Nkeyframe_ScriptInterface();
};

// "OVNkeyframe" with "IsDoingAction" and "AutorefObject2Nkeyframe".
void RegisterKeyframeNodeScripts(lua_State* L);

}  // namespace orvix::engine
