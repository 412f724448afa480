// The battle bonus choice: the preview of four characters in the dialog's
// own view, the offer, the pointing and choosing, and the count-down.
#include "client/hud/portraits/battle_bonus.h"

#include <cmath>
#include <utility>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/game/messages/battle_bonus_messages.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_callback.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "zephrin/game_records.h"

namespace client::hud {

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

namespace {

// Runs the battle bonus dialog from offer to answer. onInitDlg builds four characters under one
// root node and hangs it in the window's own camera. onBattleBonus checks an incoming offer,
// stores the bonus index and shows the dialog, which dresses the characters and starts the clock.
// selectAt then marks a character and a click confirms it, closing the dialog and sending the
// choice, while update closes it unanswered when time runs out. offerOpen_, selected_ and
// bonusIndex_ link these steps, so they must be set before Show or confirm reads them.
constexpr float kViewHalfHeight = 2.5f;
constexpr float kNearPlane = 0.01f;
constexpr float kFarPlane = 2000.0f;
const Vector3f kFacingViewer(0.0f, 0.0f, 1.0f);
const Vector3f kFacingAway(0.0f, 0.0f, -1.0f);

// One set for all dialogs, created on first use and replaced as a whole by setSources.
BattleBonusSources& sources() {
  static BattleBonusSources kept;
  return kept;
}

uint32_t drawRandom(uint32_t range) {
  return sources().random ? sources().random(range) : orvix::kernel::Random(range);
}

const zephrin::NPC_In_Map* drawNpcRecord() {
  // Without a source the record is null, which makes dressCharacter leave the character as it is.
  return sources().npcRecord ? sources().npcRecord() : nullptr;
}

// A transform that the render pass has not met yet is loaded now on the
// view's device, so that its first frame draws it; without a device the
// frame pass loads it.
void loadOnDevice(orvix::engine::Ntransform* transform) {
  if (transform == nullptr || transform->isLoaded()) return;
  orvix::kernel::AutorefObject holder = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
  if (device == nullptr) return;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // Asynchronous loading is off for this one load and then returns to its former setting, so a
  // caller that had already switched it off is not disturbed.
  const bool wasAsync = loader.setAsyncLoad(false);
  transform->load(device, nullptr);
  loader.setAsyncLoad(wasAsync);
}

}  // namespace

void CDlgBattleBonuds::setSources(BattleBonusSources kept) { sources() = std::move(kept); }

CDlgBattleBonuds::CDlgBattleBonuds() = default;

CDlgBattleBonuds::~CDlgBattleBonuds() {
  // The characters go first because previewRoot_ is their parent node. The root must then leave
  // the camera's group while previewContainer_ still gives a way to reach that camera.
  for (auto& character : characters_) character.reset();
  if (previewContainer_ && previewRoot_)
    if (orvix::engine::RenderCallbackCamera* camera = previewContainer_->ownCamera())
      if (orvix::engine::Group* root = camera->root())
        root->remove(orvix::engine::Group::NodeRef(previewRoot_.get()));
  previewRoot_.reset();
  previewContainer_.reset();
  title_.reset();
  countDown_.reset();
}

CClientCharBase* CDlgBattleBonuds::character(int32_t choice) const {
  // An index out of range gives null, so callers may pass the -1 that stands for no selection.
  return choice >= 0 && choice < kChoices ? characters_[choice].get() : nullptr;
}

void CDlgBattleBonuds::onInitDlg() {
  title_ = dynamic_cast<orvix::engine::GUI_label*>(findCtrl("battleBonuds.label.title"));
  countDown_ = dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl("battleBonuds.battleBonuds"));
  if (countDown_) {
    countDown_->setEnable(false);
    countDown_->setRange(0, static_cast<int32_t>(remainingMs_), static_cast<int32_t>(remainingMs_));
  }
  if (!createPreview()) return;
  OnResize(true);
}

bool CDlgBattleBonuds::createPreview() {
  orvix::engine::GUI_window* window = getWindow();
  auto* container =
      window != nullptr ? dynamic_cast<orvix::engine::NodeContainerV*>(window->getNode()) : nullptr;
  // Leaving here keeps characters_ empty; the dialog can still be shown, as dressing and
  // highlighting both skip a missing character.
  if (container == nullptr) return false;
  previewRoot_ = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      dynamic_cast<orvix::engine::Ntransform*>(q5Kernel_CreateObject("Ntransform").get()));
  for (auto& character : characters_) {
    character = std::make_unique<CClientCharBase>(2);
    character->luaInitialize();
    character->setParentNode(previewRoot_.get());
    character->setLook(0, 1);
    character->setDirection(kFacingViewer);
  }
  // Must come before setUpCamera, which asks the container for this camera and gives up if there
  // is none.
  container->setOwnCamera(true);
  previewContainer_ = orvix::utils::AutoRef<orvix::engine::NodeContainerV>(container);
  setUpCamera(*container);
  return true;
}

// The view looks down -z at the four characters; the widget keeps the same
// orthographic window, which its node applies (cut to the screen) every
// frame, so the node never replaces the camera's settings with others.
void CDlgBattleBonuds::setUpCamera(orvix::engine::NodeContainerV& container) {
  orvix::engine::RenderCallbackCamera* view = container.ownCamera();
  if (view == nullptr) return;
  orvix::engine::Camera& camera = view->camera();
  camera.setLookAt(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, 0.0f),
                   Vector3f(0.0f, 1.0f, 0.0f));
  orvix::engine::Widget* window = getWindow();
  float aspect = 1.0f;
  // A window of 800 by 400 has aspect 2, so the view spans -5 to 5 across and -2.5 to 2.5 in
  // height. With a height of zero no projection is set, but the root is still attached below.
  if (window != nullptr && previewAspect(window->getWidth(), window->getHeight(), aspect)) {
    const float projection[4] = {-kViewHalfHeight * aspect, kViewHalfHeight * aspect,
                                 -kViewHalfHeight, kViewHalfHeight};
    camera.setOrtho(projection[0], projection[1], projection[2], projection[3], kNearPlane,
                    kFarPlane);
    window->setCameraProjection(false, kNearPlane, kFarPlane, projection);
  }
  if (orvix::engine::Group* root = view->root())
    if (previewRoot_) root->append(orvix::engine::Group::NodeRef(previewRoot_.get()));
}

bool CDlgBattleBonuds::previewAspect(int32_t width, int32_t height, float& aspect) {
  if (height == 0) return false;
  aspect = static_cast<float>(width) / static_cast<float>(height);
  return true;
}

int32_t CDlgBattleBonuds::columnAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return -1;
  // x equal to the width is already outside, since it would give column 4.
  if (y < 0 || y > height || x < 0 || x >= width) return -1;
  // With a width of 800, x 399 gives 1596 / 800 = 1, x 400 gives 2 and x 799 gives 3. The product
  // is formed in 64 bits so that a large x cannot overflow.
  return static_cast<int32_t>(int64_t{x} * kChoices / width);
}

int32_t CDlgBattleBonuds::ProcessMsg(orvix::engine::GUIEvent* event) {
  // A click anywhere in the dialog confirms; which character it means was settled earlier by
  // selectAt.
  if (event != nullptr && event->type == orvix::engine::kEventClick) confirm();
  return 0;
}

void CDlgBattleBonuds::Show(bool show, bool withSound) {
  if (!show) {
    // Hiding ends the offer whatever the reason, so a later click cannot send a choice for it.
    offerOpen_ = false;
    CDlgBase::Show(false, withSound);
    return;
  }
  // Drawn once per showing and before the dressing, so that all four characters are turned by the
  // same draw.
  faceToward_ = drawRandom(100) < 50;
  setCountDown(kChoiceTimeMs);
  for (int32_t i = 0; i < kChoices; ++i) dressCharacter(i);
  CDlgBase::Show(true, withSound);
}

// A type-211 record lends its look; without one the character keeps its
// look, place and facing.
void CDlgBattleBonuds::dressCharacter(int32_t index) {
  CClientCharBase* c = character(index);
  // Drawn before the index is checked, so each showing takes four records from the source.
  const zephrin::NPC_In_Map* record = drawNpcRecord();
  if (record == nullptr || record->nNPCType != kBonusNpcType) return;
  if (c == nullptr) return;
  c->setLook(static_cast<uint32_t>(record->nBodyID), 1);
  loadOnDevice(c->_transform.get());
  orvix::kernel::LogInfo("Bonus %d Look = %d.\r\n", index, static_cast<int32_t>(c->getLook()));
  // The four stand 2.5 apart, at x -4, -1.5, 1 and 3.5.
  c->setPosition(Vector3f(static_cast<float>(index) * 2.5f - 4.0f, -2.0f, 0.0f));
  const bool isBonus = static_cast<uint32_t>(index) == bonusIndex_;
  // With faceToward_ true the bonus character gets kFacingAway and the others kFacingViewer; with
  // false it is the reverse. Either way the bonus character is turned against the rest.
  c->setDirection(isBonus == faceToward_ ? kFacingAway : kFacingViewer);
  c->update(0.0f, 0, 0);
}

void CDlgBattleBonuds::setCountDown(uint32_t remainingMs) {
  remainingMs_ = remainingMs;
  if (countDown_)
    countDown_->setRange(countDown_->getMin(), countDown_->getMax(),
                         static_cast<int32_t>(remainingMs_));
}

int32_t CDlgBattleBonuds::onBattleBonus(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length != cvgame::msg::BattleBonus::kLength) {
    orvix::kernel::LogError("[CDlgBattleBonuds::onBattleBonus] Message Length Error! (%u)\r\n",
                            length);
    return -1;
  }
  cvgame::msg::BattleBonus offer;
  if (cvgame::msg::decode(message, length, offer) < 0) return -1;
  // The message counts positions from 1. Letting 0 through would wrap to a huge unsigned index in
  // the subtraction below, and no character would match it.
  if (offer.position < 1 || offer.position > static_cast<uint32_t>(kChoices)) {
    orvix::kernel::LogError(
        "[CDlgBattleBonuds::onBattleBonus] bonus position %u is not 1 to 4.\r\n", offer.position);
    return -1;
  }
  // Set before Show, because dressCharacter compares each index with bonusIndex_.
  offerOpen_ = true;
  selected_ = -1;
  bonusIndex_ = offer.position - 1;
  Show(true, true);
  return 0;
}

void CDlgBattleBonuds::highlight(int32_t choice, bool on) {
  CClientCharBase* c = character(choice);
  if (c == nullptr) return;
  auto* callback = &orvix::engine::DefaultHilightCallback::instance();
  if (on)
    c->applyToModelPartsA(callback);
  else
    c->applyToModelPartsB(callback);
}

void CDlgBattleBonuds::selectAt(int32_t x, int32_t y, int32_t choice) {
  // A choice of 0 or more is taken as given and the point is ignored; a negative one asks for the
  // column under the point, which stays -1 outside the window and so clears the selection.
  if (choice < 0) {
    choice = -1;
    if (orvix::engine::GUI_window* window = getWindow()) {
      int32_t rect[4];
      window->getScreenRect(rect);
      choice = columnAt(x - rect[0], y - rect[1], window->getWidth(), window->getHeight());
    }
  }
  // Without this return, each mouse movement over the same character would remove and reapply its
  // highlight.
  if (choice == selected_) return;
  highlight(selected_, false);
  selected_ = choice;
  highlight(selected_, true);
}

void CDlgBattleBonuds::confirm() {
  // With no offer open, a click just closes the dialog and sends nothing.
  if (!offerOpen_) {
    Show(false, true);
    return;
  }
  // During an offer a click without a selection is ignored and the dialog stays open.
  if (selected_ < 0 || selected_ >= kChoices) return;
  // Hiding leaves selected_ untouched, so sendChoice can still read it afterwards.
  Show(false, false);
  sendChoice();
}

void CDlgBattleBonuds::sendChoice() {
  cvgame::msg::BattleBonusChoice choice;
  // Back to counting from 1: index 2 is sent as 3.
  choice.position = static_cast<uint8_t>(selected_ + 1);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(choice, bytes);
  actionBarWorld().send(bytes);
}

void CDlgBattleBonuds::update(float frameSeconds) {
  // Zero means that the clock has stopped; the characters are not rescaled then either.
  if (remainingMs_ == 0) return;
  // In single precision, as the frame time comes: 0.05 s is 50 ms.
  const float elapsedMs = frameSeconds * 1000.0f;
  // Negated so that a NaN frame time also ends the count. It also ensures that the subtraction
  // below stays above zero before the conversion to unsigned.
  if (!(elapsedMs < static_cast<float>(remainingMs_))) {
    remainingMs_ = 0;
    // Time running out closes the offer without sending a choice.
    Show(false, false);
    return;
  }
  // A negative frame time counts as none.
  if (elapsedMs > 0.0f)
    setCountDown(static_cast<uint32_t>(static_cast<float>(remainingMs_) - elapsedMs));
  for (const auto& c : characters_) {
    if (!c) continue;
    // The three half-extents of the model's box.
    const float s = 0.9f * (c->_modelBox[3] + c->_modelBox[4] + c->_modelBox[5]);
    // An empty box would shrink the character to nothing, so its scale is left alone. Half-extents
    // of 0.3, 1.0 and 0.2 give 0.9 * 1.5 = 1.35.
    if (s > 0.001f) {
      c->_vScale = Vector3f(s, s, s);
      c->_bTransformDirty = 1;
    }
  }
}

}  // namespace client::hud
