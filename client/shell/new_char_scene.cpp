// The character creation scene: newchar.xml, the first and later entries
// with the loading screen, the camera between the races' places, the
// figures' looks, actions, highlight and turning.
#include "client/shell/new_char_scene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/characters/char_model_config.h"
#include "client/data/data_files.h"
#include "orvix/engine/camera_path.h"
#include "orvix/engine/path.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/xml_text.h"

namespace client::shell {

using client::characters::CharModelConfig;
using orvix::kernel::LogError;
using orvix::math::Vector3f;

namespace {

// Runs the 3D side of character creation: it reads races, classes and camera flights from XML,
// builds one figure per class entry, and drives them by frame and mouse. The first enter() loads
// the level and figures; later ones show them again, and update() then takes the loading screen
// down. selectRace() moves the camera and shows all classes, selectClass() brings one figure
// forward, and the sex and look setters change it. Engine work goes through the shared service
// callbacks, which are mostly tested before use because they may be unset. classes_ and figures_
// share one index.
constexpr float kTurnSpeed = 3.0f;  // radians per second
constexpr int32_t kWeaponPosition = 7;
constexpr int32_t kOffhandPosition = 8;
const Vector3f kOutOfSight(1000.0f, 0.0f, 0.0f);

// One set of services serves all scenes; the static is built on first use, so it does not depend
// on the order of static initialization across files.
NewCharServices& sceneServices() {
  static NewCharServices s;
  return s;
}

// A missing or non-numeric attribute leaves the value at 0, so callers cannot tell it from a
// written 0.
int32_t intOf(const TiXmlElement& e, const char* name) {
  int value = 0;
  e.QueryIntAttribute(name, &value);
  return value;
}

float floatOf(const TiXmlElement& e, const char* name) {
  double value = 0.0;
  e.QueryDoubleAttribute(name, &value);
  // Infinity and NaN become 0, which keeps them out of positions.
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

Vector3f pointOf(const TiXmlElement& e) {
  return Vector3f(floatOf(e, "x"), floatOf(e, "y"), floatOf(e, "z"));
}

using PathLoader =
    std::function<orvix::utils::AutoRef<orvix::engine::CameraPath>(const std::string& file)>;

// The whole reading of newchar.xml; flies are loaded through the loader
// when there is one (a missing file is logged and skipped), else kept
// without their path.
bool parseConfig(const TiXmlDocument& document, const PathLoader* loader, int32_t& sceneId,
                 std::vector<NewCharClass>& classes, std::map<uint32_t, Vector3f>& races,
                 std::vector<NewCharFly>& flies) {
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return false;
  const TiXmlElement* scene = root->FirstChildElement("scene");
  // An action element is required although nothing is read from it; without it the whole document
  // is refused.
  if (scene == nullptr || root->FirstChildElement("action") == nullptr) return false;
  sceneId = intOf(*scene, "id");
  for (const TiXmlElement* e = root->FirstChildElement("fly"); e != nullptr;
       e = e->NextSiblingElement("fly")) {
    NewCharFly fly;
    fly.from = static_cast<uint32_t>(intOf(*e, "from"));
    fly.to = static_cast<uint32_t>(intOf(*e, "to"));
    const char* file = e->Attribute("path");
    if (loader != nullptr) {
      // An empty loader function leaves the path null, so the flight is logged and skipped just
      // like one whose file is missing.
      if (file != nullptr && *loader) fly.path = (*loader)(file);
      if (!fly.path) {
        LogError("[NewChar_Scene::loadConfig] - 飞行路径文件%s不存在\n",
                 file != nullptr ? file : "");
        continue;
      }
    }
    flies.push_back(std::move(fly));
  }
  for (const TiXmlElement* race = root->FirstChildElement("race"); race != nullptr;
       race = race->NextSiblingElement("race")) {
    const auto raceBit = static_cast<uint32_t>(intOf(*race, "id"));
    // A repeated race id overwrites the earlier place, while the classes of both elements are
    // kept.
    races[raceBit] = pointOf(*race);
    for (const TiXmlElement* c = race->FirstChildElement("classes"); c != nullptr;
         c = c->NextSiblingElement("classes")) {
      NewCharClass entry;
      entry.raceBit = raceBit;
      entry.classBit = static_cast<uint32_t>(intOf(*c, "id"));
      // Any value but 1 counts as 2, so a missing sex gives 2.
      entry.sex = intOf(*c, "sex") == 1 ? 1 : 2;
      entry.position = pointOf(*c);
      for (const TiXmlElement* s = c->FirstChildElement("sex"); s != nullptr;
           s = s->NextSiblingElement("sex")) {
        // Id 1 fills record 0 and any other id fills record 1; a repeated id overwrites the fields
        // of the earlier one.
        NewCharSexRecord& record = entry.sexes[intOf(*s, "id") == 1 ? 0 : 1];
        record.action = intOf(*s, "action");
        record.inBattle = intOf(*s, "inbattle");
        record.look = intOf(*s, "look");
        record.detail = intOf(*s, "detail");
        record.minTime = intOf(*s, "mintime");
        record.maxTime = intOf(*s, "maxtime");
      }
      classes.push_back(entry);
    }
  }
  return true;
}

// The last key of a track, when it has one.
void lastKey(orvix::engine::Path* track, Vector3f& value) {
  // Leaves the value as it was when the track is null or has no keys, so callers set a default
  // beforehand.
  if (track != nullptr && !track->keys().empty()) value = track->keys().back().value;
}

}  // namespace

// Returns null unless the resource is already in one of the two loaded states, so a caller never
// gets a path that is still pending or has failed.
orvix::utils::AutoRef<orvix::engine::CameraPath> LoadCameraPathFile(const std::string& file) {
  orvix::utils::AutoRef<orvix::engine::CameraPath> path(
      q5Kernel_LoadResource("CameraPath", file.c_str(), false, 0, true));
  if (!path) return nullptr;
  const uint32_t state = path->getState();
  if (state != orvix::kernel::RES_STATE_LOADED && state != orvix::kernel::RES_STATE_ON_DEVICE)
    return nullptr;
  return path;
}

bool ReadNewCharText(std::string_view text, int32_t& sceneId, std::vector<NewCharClass>& classes,
                     std::vector<NewCharFly>& flies) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, "newchar.xml")) return false;
  std::map<uint32_t, Vector3f> races;
  // With no loader, flights are kept without a path and no resource is touched. The race places
  // are read but not handed back.
  return parseConfig(document, nullptr, sceneId, classes, races, flies);
}

void NewChar_Scene::SetServices(NewCharServices services) { sceneServices() = std::move(services); }
NewCharServices& NewChar_Scene::services() { return sceneServices(); }

NewChar_Scene::~NewChar_Scene() = default;

bool NewChar_Scene::loadConfig() {
  TiXmlDocument document;
  cvdata::FileFailureLog log;
  cvdata::LoadDataXml("newchar.xml", document, log);
  return loadConfigDocument(document);
}

bool NewChar_Scene::loadConfigDocument(const TiXmlDocument& document) {
  // Everything is parsed into locals and moved into the members only on success, so a refused
  // document leaves the earlier configuration in place.
  int32_t sceneId = 0;
  std::vector<NewCharClass> classes;
  std::map<uint32_t, Vector3f> races;
  std::vector<NewCharFly> flies;
  const PathLoader& loader = services().loadCameraPath;
  if (!parseConfig(document, &loader, sceneId, classes, races, flies)) return false;
  sceneId_ = sceneId;
  classes_ = std::move(classes);
  racePlaces_ = std::move(races);
  flies_ = std::move(flies);
  loaded_ = true;
  return true;
}

// Asks the lookEntry service if it is set, otherwise the model table. The result may be null for
// an unknown id, which callers have to handle.
const CharModelConfig* NewChar_Scene::entryOf(int32_t lookId) const {
  const NewCharServices& s = sceneServices();
  if (s.lookEntry) return s.lookEntry(lookId);
  // The table is read on its first use, and tried again while it is empty.
  if (!client::characters::CharModelConfigLoaded()) client::characters::LoadCharModelConfig();
  return client::characters::GetModelConfig(static_cast<uint32_t>(lookId));
}

// Returns the first match in file order when a race and class pair occurs twice, and kNoModel when
// there is none.
int32_t NewChar_Scene::findClass(uint32_t raceBit, uint32_t classBit) const {
  for (size_t i = 0; i < classes_.size(); ++i)
    if (classes_[i].raceBit == raceBit && classes_[i].classBit == classBit)
      return static_cast<int32_t>(i);
  return kNoModel;
}

int32_t NewChar_Scene::choiceCount(int32_t index, LookChoice kind) const {
  if (index < 0 || static_cast<size_t>(index) >= classes_.size()) return 0;
  // The lists belong to the detail entry of the current sex, so the counts can change when the sex
  // does.
  const CharModelConfig* entry = entryOf(classes_[static_cast<size_t>(index)].sexRecord().detail);
  if (entry == nullptr) return 0;
  const auto& d = entry->_detail;
  size_t count = 0;
  switch (kind) {
    case kChoiceHairStyle: count = d.hairStyles.size(); break;
    case kChoiceHairColor: count = d.hairColors.size(); break;
    case kChoiceSkinColor: count = d.skinColors.size(); break;
    case kChoiceEyeColor: count = d.eyeColors.size(); break;
    case kChoiceFace: count = d.heads.size(); break;
    default: break;
  }
  // Choices are stored as uint8_t, so at most 256 can be addressed: with 300 hair styles only 0 to
  // 255 are offered.
  return static_cast<int32_t>(std::min<size_t>(count, 256));
}

std::string NewChar_Scene::choiceText(int32_t index, LookChoice kind, int32_t choice) const {
  // A count above the choice also proves that the index is in range and the entry exists, which
  // the next line relies on.
  if (choice < 0 || choice >= choiceCount(index, kind)) return std::string();
  const auto& d = entryOf(classes_[static_cast<size_t>(index)].sexRecord().detail)->_detail;
  const auto at = static_cast<size_t>(choice);
  switch (kind) {
    case kChoiceHairStyle: return d.hairStyles[at].desc;
    case kChoiceHairColor: return d.hairColors[at].desc;
    case kChoiceSkinColor: return d.skinColors[at].desc;
    case kChoiceEyeColor: return d.eyeColors[at].desc;
    case kChoiceFace: return d.heads[at].desc;
    default: return std::string();
  }
}

// Reads an item id from the XML node of the look entry, not the detail entry. The index must be
// valid; a missing entry or attribute gives 0.
int32_t NewChar_Scene::handItem(int32_t index, const char* name) const {
  const CharModelConfig* entry = entryOf(classes_[static_cast<size_t>(index)].sexRecord().look);
  if (entry == nullptr) return 0;
  int value = 0;
  entry->_xmlNode.QueryIntAttribute(name, &value);
  return value;
}

void NewChar_Scene::applyLooks(int32_t index) {
  NewCharFigure* model = figure(index);
  if (model == nullptr) return;
  const NewCharClass& entry = classes_[static_cast<size_t>(index)];
  for (LookChoice kind : {kChoiceFace, kChoiceHairColor, kChoiceSkinColor, kChoiceEyeColor})
    model->applyChoice(kind, entry.look[kind], showHelm_);
  // Hair style is applied after the other choices; it is the one setShowHelm() applies again when
  // the helmet setting changes.
  model->applyChoice(kChoiceHairStyle, entry.look[kChoiceHairStyle], showHelm_);
}

void NewChar_Scene::takeOffHands(int32_t index) {
  NewCharFigure* model = figure(index);
  if (model == nullptr) return;
  // A hand is touched only when the look names an item for it; item 0 is passed to empty it.
  if (handItem(index, "Weapon") > 0) model->equip(kWeaponPosition, 0);
  if (handItem(index, "Offhand") > 0) model->equip(kOffhandPosition, 0);
}

// A negative selection puts every figure back at its own class position. Otherwise the chosen one
// goes to its race's place and the others are moved out of sight.
void NewChar_Scene::refreshModels(int32_t selected) {
  for (size_t i = 0; i < classes_.size(); ++i) {
    NewCharFigure* model = figure(static_cast<int32_t>(i));
    if (model == nullptr) continue;
    if (selected >= 0 && static_cast<int32_t>(i) != selected) {
      model->setPosition(kOutOfSight);
      // The figures moved away keep their look and action; these are set again when a later call
      // brings them back.
      continue;
    }
    applyLooks(static_cast<int32_t>(i));
    model->resetAction();
    takeOffHands(static_cast<int32_t>(i));
    const NewCharClass& entry = classes_[i];
    if (selected >= 0) {
      auto place = racePlaces_.find(entry.raceBit);
      // The class's own position stands in when the race has no recorded place.
      model->setPosition(place != racePlaces_.end() ? place->second : entry.position);
    } else {
      model->setPosition(entry.position);
    }
  }
}

void NewChar_Scene::rebuildModel(int32_t index) {
  NewCharFigure* model = figure(index);
  NewCharClass& entry = classes_[static_cast<size_t>(index)];
  // The choices are kept per class while the lists differ by sex, so an old index might not exist
  // in the new list. They are cleared even when there is no figure.
  for (uint8_t& choice : entry.look) choice = 0;
  if (model == nullptr) return;
  model->setLook(entry.sexRecord().look);
  applyLooks(index);
  const int32_t weapon = handItem(index, "Weapon");
  const int32_t offhand = handItem(index, "Offhand");
  // Gives back the items that refreshModels() takes off, so a selected class holds its weapons.
  if (weapon > 0) model->equip(kWeaponPosition, weapon);
  if (offhand > 0) model->equip(kOffhandPosition, offhand);
  if (entry.sexRecord().inBattle != 0) model->setBattleState(1, 0);
  playClassAction(index, true);
}

bool NewChar_Scene::enter() {
  NewCharServices& s = services();
  if (!built_) {
    // The value returned here is handed back by restore(), which has to run on every way out of
    // the first entry, failures included.
    const bool background = s.setBackgroundLoading ? s.setBackgroundLoading(true) : false;
    auto restore = [&] {
      if (s.setBackgroundLoading) s.setBackgroundLoading(background);
    };
    if (!loaded_ && !loadConfig()) {
      LogError("[NewChar_Scene::loadConfig]:读取配置文件newchar.xml发生错误！");
      restore();
      return false;
    }
    if (!s.levelExists || !s.levelExists(sceneId_)) {
      LogError("[NewChar_Scene::enter] map %d is not in the level table.\r\n", sceneId_);
      restore();
      return false;
    }
    if (s.setCursorType) s.setCursorType(0);
    if (s.showLoading) s.showLoading(sceneId_);
    auto progress = [&s](int32_t amount) {
      if (s.addLoadingProgress) s.addLoadingProgress(amount);
    };
    progress(5);
    firstLoadProgressMs_ = 0.0f;
    // The callback refers to locals of this function, so loadLevel must not keep it beyond the
    // call. Reports of 300 and 300 ms add up to 600, which gives one step of progress; the
    // remaining 100 ms are dropped.
    const bool levelLoaded = s.loadLevel && s.loadLevel(sceneId_, [this, &progress](uint32_t ms) {
      firstLoadProgressMs_ += static_cast<float>(ms);
      if (firstLoadProgressMs_ > 500.0f) {
        progress(static_cast<int32_t>(firstLoadProgressMs_ / 500.0f));
        firstLoadProgressMs_ = 0.0f;
      }
    });
    if (!levelLoaded) {
      LogError("[NewChar_Scene::enter] the scene of map %d does not load.\r\n", sceneId_);
      if (s.hideLoading) s.hideLoading();
      if (s.setCursorType) s.setCursorType(1);
      restore();
      return false;
    }
    progress(20);
    figures_.clear();
    for (const NewCharClass& entry : classes_) {
      std::unique_ptr<NewCharFigure> model = s.makeFigure ? s.makeFigure(entry) : nullptr;
      if (model) {
        model->setLook(entry.sexRecord().look);
        model->setPosition(entry.position);
      }
      // A null figure is stored too, since figures_ must keep the same index as classes_.
      figures_.push_back(std::move(model));
    }
    if (s.addCharacterGroup) s.addCharacterGroup();
    refreshModels(kNoModel);
    progress(25);
    if (s.showDialog) s.showDialog();
    if (s.hideLoading) s.hideLoading();
    if (s.setCursorType) s.setCursorType(1);
    if (s.renderOneFrame) s.renderOneFrame();
    restore();
    // Set only at the very end, so a failed first entry is tried in full again, though a
    // configuration already read is not read twice.
    built_ = true;
  } else {
    if (s.showLoading) s.showLoading(sceneId_);
    if (s.showLevel) s.showLevel();
    if (s.addCharacterGroup) s.addCharacterGroup();
    refreshModels(kNoModel);
    if (s.showDialog) s.showDialog();
    if (s.addLoadingProgress) s.addLoadingProgress(10);
    // Later entries load nothing, so the loading screen is held for 500 ms and update() counts it
    // down.
    loadingCountdownMs_ = 500.0f;
    loadingProgressMs_ = 0.0f;
  }
  active_ = true;
  return true;
}

void NewChar_Scene::leave() {
  NewCharServices& s = services();
  // Stops the mouse handlers at once. The figures and built_ are kept, so the next enter() takes
  // the short way.
  active_ = false;
  // The highlight has to go before hovered_ is cleared, as the index is the only record of which
  // figure has it.
  if (NewCharFigure* model = figure(hovered_)) model->setHighlight(false);
  hovered_ = kNoModel;
  if (s.stopCameraPath) s.stopCameraPath();
  if (s.clearLevel) s.clearLevel();
  if (s.removeCharacterGroup) s.removeCharacterGroup();
}

void NewChar_Scene::selectRace(uint32_t raceBit) {
  NewCharServices& s = services();
  const NewCharFly* direct = nullptr;
  for (const NewCharFly& fly : flies_)
    if (fly.from == currentRace_ && fly.to == raceBit && fly.path) {
      direct = &fly;
      break;
    }
  if (direct != nullptr && s.playCameraPath) {
    s.playCameraPath(direct->path.get());
  } else {
    // No flight between the two: the camera stands where a flight to the
    // race ends.
    Vector3f eye(0, 0, 0), target(0, 0, 1), up(0, 1, 0);
    const NewCharFly* end = nullptr;
    for (uint32_t from = 1; from <= 4 && end == nullptr; ++from)
      for (const NewCharFly& fly : flies_)
        if (fly.from == from && fly.to == raceBit && fly.path) {
          end = &fly;
          break;
        }
    if (end != nullptr) {
      lastKey(end->path->getEyePath(), eye);
      lastKey(end->path->getTargetPath(), target);
      lastKey(end->path->getUpPath(), up);
    }
    if (s.setCameraLookAt) s.setCameraLookAt(eye, target, up);
  }
  currentRace_ = raceBit;
  // No class is selected after a race change, so the pending repeat of an action is dropped.
  actionCountdownMs_ = 0.0f;
  selected_ = kNoModel;
  refreshModels(kNoModel);
}

void NewChar_Scene::selectClass(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= classes_.size()) return;
  selected_ = index;
  // refreshModels() must come first: it resets the action and empties the hands, which would undo
  // what rebuildModel() sets up.
  refreshModels(index);
  rebuildModel(index);
}

void NewChar_Scene::setSex(int32_t index, uint32_t sex) {
  if (index < 0 || static_cast<size_t>(index) >= classes_.size() || (sex != 1 && sex != 2)) return;
  NewCharClass& entry = classes_[static_cast<size_t>(index)];
  // Choosing the same sex again returns early; otherwise the rebuild would clear the look choices
  // already made.
  if (entry.sex == sex) return;
  entry.sex = sex;
  rebuildModel(index);
}

bool NewChar_Scene::setLookChoice(int32_t index, LookChoice kind, int32_t choice) {
  // The kind is checked before it indexes the look array, and a bad class index is caught because
  // choiceCount() then returns 0.
  if (kind < 0 || kind >= kChoiceCount || choice < 0 || choice >= choiceCount(index, kind))
    return false;
  classes_[static_cast<size_t>(index)].look[kind] = static_cast<uint8_t>(choice);
  if (NewCharFigure* model = figure(index))
    model->applyChoice(kind, static_cast<uint8_t>(choice), showHelm_);
  return true;
}

void NewChar_Scene::setShowHelm(bool show) {
  // The setting is kept even with no figure selected, and applyLooks() passes it on the next time
  // a figure is refreshed.
  showHelm_ = show;
  if (NewCharFigure* model = figure(selected_))
    model->applyChoice(kChoiceHairStyle,
                       classes_[static_cast<size_t>(selected_)].look[kChoiceHairStyle], showHelm_);
}

void NewChar_Scene::playClassAction(int32_t index, bool play) {
  if (index < 0 || static_cast<size_t>(index) >= classes_.size()) return;
  const NewCharSexRecord& record = classes_[static_cast<size_t>(index)].sexRecord();
  // Without an action the countdown is left alone, so the caller decides whether it stays at 0.
  if (record.action <= 0) return;
  if (play)
    if (NewCharFigure* model = figure(index)) model->playAction(record.action);
  // A maximum that is not above the minimum draws nothing: the pause is
  // the minimum.
  int64_t seconds = record.minTime;
  if (record.maxTime > record.minTime) {
    // The difference is taken in 64 bits because a negative minimum and a large maximum could
    // overflow an int32_t. With 5 and 9 the range is 4; if the service draws 2, the pause is 7
    // seconds, or 7000 ms.
    const auto range = static_cast<uint32_t>(int64_t{record.maxTime} - record.minTime);
    const NewCharServices& s = services();
    seconds += s.random ? s.random(range) : 0;
  }
  actionCountdownMs_ = static_cast<float>(seconds) * 1000.0f;
}

void NewChar_Scene::update(float seconds) {
  NewCharServices& s = services();
  const float ms = seconds * 1000.0f;
  if (actionCountdownMs_ > 0.0f) {
    actionCountdownMs_ -= ms;
    if (actionCountdownMs_ <= 0.0f) {
      // Cleared before the call, because playClassAction() sets the next pause; clearing
      // afterwards would stop the repeats. If it returns early, the 0 stays and nothing repeats.
      actionCountdownMs_ = 0.0f;
      playClassAction(selected_, true);
    }
  }
  if (loadingCountdownMs_ > 0.0f) {
    loadingCountdownMs_ -= ms;
    // At 16 ms a frame this adds 1440, so the fourth frame reaches 5760 and passes the limit. That
    // reports 11 steps of 500 and carries 260 over.
    loadingProgressMs_ += 90.0f * ms;
    if (loadingProgressMs_ > 5000.0f) {
      if (s.addLoadingProgress)
        s.addLoadingProgress(static_cast<int32_t>(loadingProgressMs_ / 500));
      loadingProgressMs_ = std::fmod(loadingProgressMs_, 500.0f);
    }
    // Runs once per entry, since the countdown is no longer above 0 on the next frame.
    if (loadingCountdownMs_ <= 0.0f && s.hideLoading) s.hideLoading();
  }
  for (const std::unique_ptr<NewCharFigure>& model : figures_)
    if (model) model->update(seconds);
  if (NewCharFigure* model = figure(selected_)) {
    // Left wins when both are held. The angle is scaled by the frame time: 0.02 s turns the figure
    // by 0.06 radians.
    if (rotateLeft_ != 0)
      model->turn(-kTurnSpeed * seconds);
    else if (rotateRight_ != 0)
      model->turn(kTurnSpeed * seconds);
  }
}

void NewChar_Scene::onMouseMove(int32_t x, int32_t y) {
  if (!active_) return;
  int32_t hit = kNoModel;
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < figures_.size(); ++i) {
    float distance = 0.0f;
    // Keeps the figure closest to the viewer; at equal distance the lower index stays.
    if (figures_[i] && figures_[i]->pickDistance(x, y, distance) && distance < nearest) {
      nearest = distance;
      hit = static_cast<int32_t>(i);
    }
  }
  // Highlights are switched only when the hovered figure changes, so moving within one figure
  // makes no calls.
  if (hit == hovered_) return;
  if (NewCharFigure* old = figure(hovered_)) old->setHighlight(false);
  if (NewCharFigure* now = figure(hit)) now->setHighlight(true);
  hovered_ = hit;
}

bool NewChar_Scene::onMouseClick(int32_t x, int32_t y) {
  if (!active_) return false;
  // Picks again at the click point, as the last move may have been elsewhere or the figures may
  // have moved since.
  onMouseMove(x, y);
  if (hovered_ < 0) return false;
  const uint32_t classBit = classes_[static_cast<size_t>(hovered_)].classBit;
  // Turns the class bit into its number: 4 is 1 << 2 and gives 2. A value that is not one of the
  // bits 1, 2, 4 or 8 keeps 1.
  int32_t classIndex = 1;
  for (int32_t c = 0; c < 4; ++c)
    if (classBit == (1u << c)) classIndex = c;
  // The scene does not select the class itself here; it passes the number on through the service.
  if (services().selectDialogClass) services().selectDialogClass(classIndex);
  return true;
}

}  // namespace client::shell
