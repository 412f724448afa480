#pragma once
// The character creation scene: a level of its own with one figure per
// race-and-class entry of "newchar.xml", the camera flown (or set) from
// one race's place to another's, the chosen figure's looks, actions at
// random pauses, hover highlighting, picking and turning. What the scene
// needs of the engine (the level, the loading screen, the camera, the
// figures, the view) comes through NewCharServices; a hook nobody filled
// is skipped. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/engine/camera_path.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

class TiXmlDocument;

namespace client::characters {
struct CharModelConfig;
}

namespace client::shell {

// The five look choices, in the order of the class record's bytes.
enum LookChoice : int32_t {
  kChoiceHairStyle = 0,
  kChoiceHairColor = 1,
  kChoiceSkinColor = 2,
  kChoiceEyeColor = 3,
  kChoiceFace = 4,
  kChoiceCount = 5,
};

// The look and behaviour of one sex of a class entry.
struct NewCharSexRecord {
  int32_t action = 0;
  int32_t look = 0;
  int32_t detail = 0;  // the look-table entry that lists the choices
  int32_t inBattle = 0;
  int32_t minTime = 0;  // the pause between actions, in seconds
  int32_t maxTime = 0;
};

// One "classes" entry of newchar.xml.
struct NewCharClass {
  uint32_t raceBit = 0;
  uint32_t classBit = 0;
  uint32_t sex = 1;  // 1 or 2
  uint8_t look[kChoiceCount] = {};
  orvix::math::Vector3f position{0, 0, 0};
  NewCharSexRecord sexes[2];
  const NewCharSexRecord& sexRecord() const { return sexes[sex == 1 ? 0 : 1]; }
};

struct NewCharFly {
  uint32_t from = 0;
  uint32_t to = 0;
  orvix::utils::AutoRef<orvix::engine::CameraPath> path;
};

// The figure of one class entry.
class NewCharFigure {
 public:
  virtual ~NewCharFigure() = default;
  virtual void setLook(int32_t lookId) = 0;
  // Applies choice `index` of the kind from the look's detail entry; the
  // hair style keeps the helmet's setting.
  virtual void applyChoice(LookChoice kind, uint8_t index, bool showHelm) = 0;
  virtual void resetAction() = 0;
  virtual void equip(int32_t position, int32_t item) = 0;
  virtual void setBattleState(int32_t first, int32_t second) = 0;
  virtual void playAction(int32_t action) = 0;
  virtual void setPosition(const orvix::math::Vector3f& position) = 0;
  virtual void update(float seconds) = 0;
  // Turns the facing around the vertical axis.
  virtual void turn(float radians) = 0;
  // Where the view's pick ray at (x, y) meets the figure; false for none.
  virtual bool pickDistance(int32_t x, int32_t y, float& distance) = 0;
  virtual void setHighlight(bool on) = 0;
};

struct NewCharServices {
  // Loads a camera path file; null when it is missing.
  std::function<orvix::utils::AutoRef<orvix::engine::CameraPath>(const std::string& file)>
      loadCameraPath;
  // The level table knows the map.
  std::function<bool(int32_t mapId)> levelExists;
  // Loads the map's scene into a new level group (the callback gets the
  // loader's progress in milliseconds) and makes it the view's level.
  std::function<bool(int32_t mapId, const std::function<void(uint32_t ms)>& progress)> loadLevel;
  // The loaded level group becomes the view's level again / none is shown.
  std::function<void()> showLevel;
  std::function<void()> clearLevel;
  // The character group joins the view's root / leaves it.
  std::function<void()> addCharacterGroup;
  std::function<void()> removeCharacterGroup;
  // The loading screen of the map, its progress, and its end.
  std::function<void(int32_t mapId)> showLoading;
  std::function<void(int32_t amount)> addLoadingProgress;
  std::function<void()> hideLoading;
  std::function<void(int32_t type)> setCursorType;
  std::function<void()> renderOneFrame;
  // Switches background loading; answers the previous setting.
  std::function<bool(bool on)> setBackgroundLoading;
  std::function<void(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                     const orvix::math::Vector3f& up)>
      setCameraLookAt;
  std::function<void(orvix::engine::CameraPath* path)> playCameraPath;
  std::function<void()> stopCameraPath;
  // Makes the figure of a class entry (named after its class) under the
  // character group; null: the entry stands without one.
  std::function<std::unique_ptr<NewCharFigure>(const NewCharClass& entry)> makeFigure;
  // The look table's entry of an id (the process-wide table when unset).
  std::function<const client::characters::CharModelConfig*(int32_t lookId)> lookEntry;
  // The kernel's Random(n): a number below n.
  std::function<uint32_t(uint32_t n)> random;
  // The creation dialog: set its race again and show it; choose a class.
  std::function<void()> showDialog;
  std::function<void(int32_t classIndex)> selectDialogClass;
};

class NewChar_Scene {
 public:
  static constexpr int32_t kNoModel = -1;

  static void SetServices(NewCharServices services);
  static NewCharServices& services();

  NewChar_Scene() = default;
  ~NewChar_Scene();

  // Reads newchar.xml of the data folder; false (nothing kept) without
  // "root", "scene" or "action". Missing camera paths are logged and
  // skipped.
  bool loadConfig();
  // The same from a parsed document.
  bool loadConfigDocument(const TiXmlDocument& document);

  bool enter();
  void leave();
  void update(float seconds);

  void selectRace(uint32_t raceBit);
  void selectClass(int32_t index);
  void setSex(int32_t index, uint32_t sex);
  // The look setters: the choice must be below the count of its kind.
  bool setLookChoice(int32_t index, LookChoice kind, int32_t choice);
  void setShowHelm(bool show);
  void onMouseMove(int32_t x, int32_t y);
  bool onMouseClick(int32_t x, int32_t y);
  void playClassAction(int32_t index, bool play);

  // The index of the entry of (race bit, class bit); -1 when none.
  int32_t findClass(uint32_t raceBit, uint32_t classBit) const;
  // The number of choices of the kind for the entry (0 without a detail).
  int32_t choiceCount(int32_t index, LookChoice kind) const;
  // The description of a choice (empty for none or beyond the count).
  std::string choiceText(int32_t index, LookChoice kind, int32_t choice) const;
  void setRotate(bool left, bool right) {
    rotateLeft_ = left;
    rotateRight_ = right;
  }

  // ---- state ----
  bool loaded() const { return loaded_; }
  bool active() const { return active_; }
  bool showHelm() const { return showHelm_; }
  int32_t sceneId() const { return sceneId_; }
  uint32_t currentRace() const { return currentRace_; }
  int32_t hovered() const { return hovered_; }
  float actionCountdownMs() const { return actionCountdownMs_; }
  const std::vector<NewCharClass>& classes() const { return classes_; }
  NewCharClass& classRecord(int32_t index) { return classes_[static_cast<size_t>(index)]; }
  const std::vector<NewCharFly>& flies() const { return flies_; }
  const std::map<uint32_t, orvix::math::Vector3f>& racePlaces() const { return racePlaces_; }
  NewCharFigure* figure(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < figures_.size()
               ? figures_[static_cast<size_t>(index)].get()
               : nullptr;
  }

 private:
  void refreshModels(int32_t selected);
  void rebuildModel(int32_t index);
  void applyLooks(int32_t index);
  void takeOffHands(int32_t index);
  const client::characters::CharModelConfig* entryOf(int32_t lookId) const;
  int32_t handItem(int32_t index, const char* name) const;

  uint8_t rotateLeft_ = 0, rotateRight_ = 0;
  int32_t sceneId_ = 0;
  std::vector<NewCharClass> classes_;
  std::vector<std::unique_ptr<NewCharFigure>> figures_;
  std::map<uint32_t, orvix::math::Vector3f> racePlaces_;
  bool loaded_ = false;
  bool showHelm_ = false;
  bool active_ = false;
  bool built_ = false;
  int32_t hovered_ = kNoModel;
  int32_t selected_ = kNoModel;
  uint32_t currentRace_ = 0;
  float actionCountdownMs_ = 0.0f;
  float firstLoadProgressMs_ = 0.0f;
  float loadingCountdownMs_ = 0.0f;
  float loadingProgressMs_ = 0.0f;
  std::vector<NewCharFly> flies_;
};

// A camera path file through the resource loader; null when it is missing
// or does not load.
orvix::utils::AutoRef<orvix::engine::CameraPath> LoadCameraPathFile(const std::string& file);

// The "race" / "classes" text of newchar.xml read into entries, for its
// other readers (the fuzz target): false without "root", "scene" or
// "action". Camera paths are not loaded.
bool ReadNewCharText(std::string_view text, int32_t& sceneId, std::vector<NewCharClass>& classes,
                     std::vector<NewCharFly>& flies);

}  // namespace client::shell
