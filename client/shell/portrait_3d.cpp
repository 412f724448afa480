// The 3D portrait's camera text, its frame in the widget's own view, and
// the script registrations of the selection screen.
#include "client/shell/portrait_3d.h"

#include <lua.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <luabind/luabind.hpp>
#include <set>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/characters/client_char_base.h"
#include "client/shell/login_screen.h"
#include "client/shell/new_char_dialog.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::shell {

using orvix::engine::Node;
using orvix::engine::NodeContainerV;
using orvix::engine::Widget;
using orvix::kernel::LogInfo;
using orvix::math::Vector3f;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSelectCameraStep = 23;

// Starts with empty services, so each one is tested before it is called.
PortraitServices& portraitServices() {
  static PortraitServices services;
  return services;
}

// A point nobody filled: one Info line per name and run.
void emptyPoint(const char* name) {
  static std::set<std::string> said;
  if (said.insert(name).second)
    LogInfo("[CPortrait3d] %s is not available in this client; skipped.\r\n", name);
}

// The whole text as a finite number.
bool parseNumber(std::string_view text, double& out) {
  // Refuses empty text and anything over 64 characters. The copy is needed because strtod reads up
  // to a terminating zero, which a string_view does not promise.
  if (text.empty() || text.size() > 64) return false;
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno only on trouble and never clears it, so an old value must be wiped before
  // the ERANGE test.
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // The number must use up the whole text: "1.5x" is refused here, as are "1e999" for its range
  // and "inf" or "nan" for not being finite.
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// The result looks into the caller's characters and is valid only as long as they are.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// Reads items of one letter and a number, parted by semicolons, and changes only the fields that
// are named. "H1.5;D2;R90" sets height 1.5, distance 2 and base angle (90/180 + 0.5) * pi, which
// is pi, and returns 3.
int ApplyCameraPos(std::string_view text, PortraitCamera& camera) {
  int taken = 0;
  int index = 0;
  while (!text.empty() || index == 0) {
    const size_t end = text.find(';');
    const std::string_view item = trimmed(text.substr(0, end));
    // The rest is cut off before the item is judged, so every continue below still moves on
    // through the text.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++index;
    if (item.empty()) {
      if (text.empty()) break;
      continue;
    }
    double value = 0.0;
    const char letter = item.front();
    // A lone letter leaves an empty number, which parseNumber refuses, so "H" is logged and
    // ignored just like an unknown letter.
    if (!parseNumber(item.substr(1), value) ||
        std::string_view("HhDdRrWwXx").find(letter) == std::string_view::npos) {
      LogInfo(
          "[CPortrait3d::setupModel] camerapos item %d (%zu bytes) does not parse; ignored.\r\n",
          index, item.size());
      continue;
    }
    // Counts items that parse, including a zero for H, D or R that then leaves the camera
    // unchanged.
    ++taken;
    switch (letter) {
      case 'H':
      case 'h':
        if (value != 0.0) camera.height = value;
        break;
      case 'D':
      case 'd':
        if (value != 0.0) camera.distance = value;
        break;
      case 'R':
      case 'r':
        // R30 gives (30/180 + 0.5) * pi, about 2.0944, the same angle modelCamera starts from.
        if (value != 0.0) camera.baseAngle = (value / 180.0 + 0.5) * kPi;
        break;
      case 'W':
      // Width and target are stored as they come, zero included, unlike the three values above.
      case 'w': camera.viewWidth = value; break;
      default: camera.targetX = value; break;
    }
  }
  return taken;
}

void CPortrait3d::SetServices(PortraitServices services) {
  portraitServices() = std::move(services);
}

CPortrait3d::CPortrait3d() = default;

// The node is taken out first, so that SetParentNode finds nothing to carry over and only switches
// off the widget's own camera.
CPortrait3d::~CPortrait3d() {
  dropNode();
  SetParentNode(nullptr);
}

// Null without a widget, and also when the widget's node is not a container that can have its own
// camera.
NodeContainerV* CPortrait3d::widgetNode() const {
  Widget* widget = parentWidget_.get();
  return widget != nullptr ? dynamic_cast<NodeContainerV*>(widget->getNode()) : nullptr;
}

// Moves the portrait to another widget and takes the shown node along. Passing null detaches it
// while still remembering the node, so a later widget shows it again.
void CPortrait3d::SetParentNode(Widget* widget) {
  if (widget == parentWidget_.get()) return;
  // This reference keeps the node alive while dropNode gives up the portrait's own.
  orvix::utils::AutoRef<Node> node = shownNode_;
  dropNode();
  // widgetNode follows parentWidget_, so the old widget must be dealt with before the assignment
  // below and the new one after it.
  if (NodeContainerV* old = widgetNode()) old->setOwnCamera(false);
  parentWidget_ = orvix::utils::AutoRef<Widget>(widget);
  if (NodeContainerV* now = widgetNode()) {
    now->setOwnCamera(true);
    // A node keeps a camera that was switched off, detached: the portrait
    // attaches it again.
    if (now->findRenderCallback("camera") == nullptr && now->ownCamera() != nullptr)
      now->addRenderCallback(now->ownCamera());
  }
  if (node.get() != nullptr) {
    showNode(node.get());
    // The frame depends on the widget's proportions, so it is due again; the next UpdateFrame
    // computes it.
    needsFrame_ = true;
  }
}

// UpdateFrame takes its proportions from the widget's own rectangle, not from these four values.
void CPortrait3d::SetSize(int32_t x, int32_t y, int32_t width, int32_t height) {
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
}

// The node is remembered even when there is no widget or camera to show it, which lets
// SetParentNode attach it later. A node already on show is not removed here, so call dropNode
// first.
void CPortrait3d::showNode(Node* node) {
  shownNode_ = orvix::utils::AutoRef<Node>(node);
  NodeContainerV* widget = widgetNode();
  if (node == nullptr || widget == nullptr || widget->ownCamera() == nullptr) return;
  if (orvix::engine::Group* root = widget->ownCamera()->root())
    root->append(orvix::utils::AutoRef<Node>(node));
}

// The node is removed from the camera's root before the reference is cleared, because the removal
// needs that reference.
void CPortrait3d::dropNode() {
  NodeContainerV* widget = widgetNode();
  if (shownNode_.get() != nullptr && widget != nullptr && widget->ownCamera() != nullptr)
    if (orvix::engine::Group* root = widget->ownCamera()->root()) root->remove(shownNode_);
  shownNode_ = orvix::utils::AutoRef<Node>();
}

// Restores the defaults first, so values from an earlier look do not linger where the text is
// silent. The view width is not reset here; both callers do that beforehand, so that a W item can
// still override it.
void CPortrait3d::modelCamera(std::string_view camerapos) {
  camera_.height = 1.7;
  camera_.targetX = 0.0;
  camera_.distance = 1.0;
  camera_.baseAngle = 2.0944;  // 120 degrees
  ApplyCameraPos(camerapos, camera_);
}

void CPortrait3d::setupModel(uint32_t lookId, std::string_view camerapos) {
  PortraitServices& s = portraitServices();
  dropNode();
  // Without a figure maker the portrait stays empty, but its camera and look id are still set.
  if (s.makeModel) {
    showNode(s.makeModel(lookId).get());
  } else {
    emptyPoint("the figure maker");
  }
  camera_.viewWidth = PortraitCamera().viewWidth;
  modelCamera(camerapos);
  lookId_ = lookId;
  needsFrame_ = true;
  autoFit_ = false;
  UpdateFrame(false);
}

// When the look table or the entry is missing, this returns before setupModel, so the model on
// show stays as it was.
void CPortrait3d::Reset(uint32_t lookId, bool turned) {
  PortraitServices& s = portraitServices();
  if (!s.lookEntry) {
    emptyPoint("the look table");
    return;
  }
  std::string camerapos;
  if (!s.lookEntry(lookId, camerapos)) {
    LogInfo("[CPortrait3d::Reset] look %u has no entry.\r\n", lookId);
    return;
  }
  setupModel(lookId, camerapos);
  UpdateFrame(turned);
}

// Uses only the character's look id and has a fresh model made from it, whereas showCharacter puts
// the character's own model into the portrait.
void CPortrait3d::Reset(client::characters::CClientCharBase* character, bool turned,
                        bool /*step*/) {
  if (character == nullptr || character->_pModelConfig == nullptr) return;
  Reset(character->getLook(), turned);
}

void CPortrait3d::showCharacter(client::characters::CClientCharBase* character) {
  if (character == nullptr) return;
  const uint32_t lookId = character->getLook();
  std::string camerapos;
  PortraitServices& s = portraitServices();
  // A missing table or entry does not stop the portrait here: the empty text leaves the default
  // camera in place.
  if (!s.lookEntry) {
    emptyPoint("the look table");
  } else if (!s.lookEntry(lookId, camerapos)) {
    LogInfo("[CPortrait3d::showCharacter] look %u has no entry.\r\n", lookId);
    camerapos.clear();
  }
  camera_.viewWidth = PortraitCamera().viewWidth;
  modelCamera(camerapos);
  lookId_ = lookId;
  // The width passes through setNode's size rule, so a look with "W0" ends up fitted to the
  // model's box.
  setNode(character->_model.get(), static_cast<float>(camera_.viewWidth));
}

void CPortrait3d::setNode(Node* node, float size) {
  dropNode();
  showNode(node);
  // A size under 0.001, negative ones included, asks for a frame fitted to the node's bounding
  // box; a larger one is the view width itself.
  if (size < 0.001f) {
    autoFit_ = true;
  } else {
    camera_.viewWidth = size;
    autoFit_ = false;
  }
  needsFrame_ = true;
  UpdateFrame(false);
}

// Computes the frame only while one is due and clears that mark once it succeeds, so repeated
// calls cost little. Without a node, a widget or usable bounds the mark stays and a later call
// tries again.
void CPortrait3d::UpdateFrame(bool turned) {
  Widget* widget = parentWidget_.get();
  if (!needsFrame_ || shownNode_.get() == nullptr || widget == nullptr) return;
  double size = camera_.viewWidth;
  Vector3f target(static_cast<float>(camera_.targetX), static_cast<float>(camera_.height), 0.0f);
  if (autoFit_) {
    // Framed by the node's box: its centre is the target, and the view
    // takes 2.5 times its largest half-extent, seen from twice that.
    const orvix::engine::Box& box = shownNode_->getBoundingBox(true);
    const float largest = std::max({box.extent[0], box.extent[1], box.extent[2]});
    if (!(largest > 0.0f)) return;  // no bounds yet: the frame stays due
    // With half-extents 0.4, 1 and 0.3 the largest is 1, so the view is 2.5 wide and the eye
    // stands 5 away. The distance is written back to camera_.
    size = 2.5 * largest;
    target = Vector3f(box.center[0], box.center[1], box.center[2]);
    camera_.distance = 2.0 * size;
  }
  needsFrame_ = false;
  const double angle = camera_.baseAngle + (turned ? turnAngle_ : 0.0);
  view_.target = target;
  // The eye lies on a level circle around the target. At 120 degrees and distance 1 it is 0.5
  // towards negative x and about 0.87 towards positive z.
  view_.eye = Vector3f(target.x + static_cast<float>(std::cos(angle) * camera_.distance), target.y,
                       target.z + static_cast<float>(std::sin(angle) * camera_.distance));
  const int32_t* rect = widget->getRect();
  // An empty rectangle counts as 1 in that direction, which keeps the division below away from
  // zero.
  const double width = rect[2] > 0 ? rect[2] : 1;
  const double height = rect[3] > 0 ? rect[3] : 1;
  view_.left = static_cast<float>(-size / 2);
  view_.right = static_cast<float>(size / 2);
  // The width is fixed and the height follows the widget's shape: size 2 in a widget of 100 by 200
  // gives left -1, right 1, top 2 and bottom -2.
  view_.top = static_cast<float>(size * (height / width) / 2);
  view_.bottom = -view_.top;
  applyView();
}

// Adds to the angle gathered so far and moves only the eye, on a circle set by turnRadius_ and
// turnHeight_. The target and the projection stay as UpdateFrame left them.
void CPortrait3d::turn(float radians) {
  turnAngle_ += radians;
  const double angle = turnAngle_ + camera_.baseAngle;
  view_.eye = Vector3f(static_cast<float>(std::cos(angle) * turnRadius_ + 0.025), turnHeight_,
                       static_cast<float>(std::sin(angle) * turnRadius_ + 0.025));
  applyView();
}

void CPortrait3d::applyView() {
  Widget* widget = parentWidget_.get();
  NodeContainerV* node = widgetNode();
  if (widget == nullptr) return;
  // The widget keeps the projection, which its node applies every frame.
  const float projection[4] = {view_.left, view_.right, view_.bottom, view_.top};
  widget->setCameraProjection(false, view_.nearPlane, view_.farPlane, projection);
  if (node == nullptr || node->ownCamera() == nullptr) return;
  orvix::engine::Camera& camera = node->ownCamera()->camera();
  camera.setLookAt(view_.eye, view_.target, Vector3f(0.0f, 1.0f, 0.0f));
  // The projection is orthographic: the eye's distance does not change the size of the model, only
  // what falls between the near and far planes.
  camera.setOrtho(view_.left, view_.right, view_.bottom, view_.top, view_.nearPlane,
                  view_.farPlane);
}

// ---- script registrations ----

namespace {

void setParentNode(CPortrait3d& portrait, const orvix::engine::GUIWidget& widget) {
  portrait.SetParentNode(widget.widget().get());
}

void resetLook(CPortrait3d& portrait, int lookId, bool turned) {
  // Refused before the cast, which would turn -1 into look 4294967295.
  if (lookId < 0) {
    LogInfo("[CPortrait3d::Reset] look %d has no entry.\r\n", lookId);
    return;
  }
  portrait.Reset(static_cast<uint32_t>(lookId), turned);
}

// The character form: its look entry comes with the look table.
void resetCharacter(CPortrait3d& /*portrait*/, const luabind::object& /*character*/,
                    bool /*unused*/, bool /*turned*/) {
  emptyPoint("a character's look entry");
}

void setSelectCamera(float ex, float ey, float ez, float tx, float ty, float tz) {
  CSelect::SetSelectCamera(Vector3f(ex, ey, ez), Vector3f(tx, ty, tz));
}

// Makes the character-creation dialog when there is none yet; the look id
// is not used.
void changeLook(int) {
  if (!CDlgSelect_NewChar::isCreated()) CDlgSelect_NewChar::Instance();
}

bool sendGuardPwdResult(const char* answer) { return CLogin::SendGuardPwdResult(answer); }

}  // namespace

void RegisterSelectScreenScripts() {
  using luabind::class_;
  using luabind::def;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The state is tested first because beginScriptRegistration needs it; when that function answers
  // false, nothing is registered.
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "select screen")) return;
  // The two forms of Reset share a name, and luabind picks between them by the argument types of
  // the script's call.
  luabind::module(L)[def("SendGuardPwdResult", &sendGuardPwdResult), def("ChangeLook", &changeLook),
                     def("SetSelectCamera", &setSelectCamera),
                     class_<CPortrait3d>("CPortrait3d")
                         .def(luabind::constructor<>())
                         .def("SetParentNode", &setParentNode)
                         .def("SetSize", &CPortrait3d::SetSize)
                         .def("UpdateFrame", &CPortrait3d::UpdateFrame)
                         .def("Reset", &resetLook)
                         .def("Reset", &resetCharacter)
                         .def("ResetViewport", &CPortrait3d::ResetViewport)];
}

void InstallSelectScreenBindings() {
  // The static initializer runs once, so further calls do not set the step again. The registration
  // itself happens when the step is run, not here.
  static const bool installed =
      cvbind::setBindingStep(kSelectCameraStep, &RegisterSelectScreenScripts);
  (void)installed;
}

}  // namespace client::shell
