// The character's body: the look's scene nodes and model built through the
// actor scripts, the cosplay looks that replace it for a while, and the
// stall board over the head of a stall keeper.
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/ntransform.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "script/event_dispatcher.h"

namespace client::characters {
namespace {

using CharacterRef = orvix::utils::AutoRef<orvix::engine::Character>;
using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;
using TransformRef = orvix::utils::AutoRef<orvix::engine::Ntransform>;

// Builds the scene nodes and model that show a character and changes them when its look changes.
// setLook is the base step: it finds the look's record, has the model created and swaps it in.
// applyCosplayLook wraps it to put a temporary look on or return to the own one, and setCosplay,
// Cosplay, pauseCosplay and continueCosplay decide when that happens. A non-null _pBaseModelConfig
// means that the own look is currently replaced. Opening or closing a stall changes the look the
// same way and also handles the board.
constexpr float kModelRefreshSeconds = 0.4f;
constexpr int32_t kStateStall = 10;
constexpr int32_t kStallBoardLeft = 50;
constexpr int32_t kStallBoardWidth = 100;
constexpr int32_t kStallBoardHeight = 20;

TransformRef makeTransform() { return TransformRef(q5Kernel_CreateObject("Ntransform")); }

orvix::math::Vector3f scaleOf(const CharModelConfig* look) {
  if (look == nullptr) return orvix::math::Vector3f(1, 1, 1);
  return orvix::math::Vector3f(look->_vScale3[0], look->_vScale3[1], look->_vScale3[2]);
}

bool isPlayerKind(const CClientCharBase& c) {
  return c._nCharType == CHARTYPE_PLAYER || c._nCharType == CHARTYPE_USER;
}

// A new model loads now on the view's device, as the scene reader loads a
// node: left to the frame pass, a model whose box is still empty may never
// be met by it. Without a device the frame pass loads it.
void loadOnDevice(orvix::engine::Character* model) {
  if (model == nullptr || model->isLoaded()) return;
  orvix::kernel::AutorefObject holder = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
  if (device == nullptr) return;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // Asynchronous loading is off for this one load, so the work is done before the call returns;
  // the previous setting is then put back.
  const bool wasAsync = loader.setAsyncLoad(false);
  model->load(device, nullptr);
  loader.setAsyncLoad(wasAsync);
}

void postStallEvent(const CClientCharBase& c, uint32_t type) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, static_cast<int32_t>(c.MPID.key),
                                                             static_cast<int32_t>(c.MPID.index));
}

}  // namespace

void CClientCharBase::makeLookNodes() {
  // The nodes are made once and reused by later looks; only the model changes.
  if (_transform != nullptr) return;
  _transform = makeTransform();
  _modelNode = makeTransform();
  _headNode = makeTransform();
  _shadowNode = NodeRef(makeTransform().get());
  if (_transform == nullptr) return;
  for (orvix::engine::Node* child :
       {static_cast<orvix::engine::Node*>(_modelNode.get()), _shadowNode.get(),
        static_cast<orvix::engine::Node*>(_headNode.get())})
    if (child != nullptr) _transform->append(NodeRef(child));
  // A hidden character's transform waits for it to be shown.
  if (auto* parent = dynamic_cast<orvix::engine::Group*>(_parentNode.get()); parent && _bVisible)
    parent->append(NodeRef(_transform.get()));
  // Picking finds the character from the model's node.
  if (_modelNode != nullptr) _modelNode->setUserData(this);
  // The next update places the new transform.
  _bTransformDirty = 1;
}

// The local reference ends with the call, so the pointer holds only while something else keeps the
// model. setLook wraps it in a reference at once.
orvix::engine::Character* CClientCharBase::currentLookModel() {
  CharacterRef model;
  std::string bone;
  getBone(0, model, bone);
  return model.get();
}

void CClientCharBase::setLook(uint32_t lookId, int32_t) {
  if (!CharModelConfigLoaded()) LoadCharModelConfig();
  // Asking for the look already worn rebuilds nothing and does not restart the refresh time.
  if (_pModelConfig != nullptr && _pModelConfig->_nLookID == lookId) return;
  _fModelRefreshTime = kModelRefreshSeconds;
  // The entries live as long as the table, which is never reloaded while
  // the client runs: the character only points at them.
  _pModelConfig = GetModelConfig(lookId);
  makeLookNodes();
  if (_pModelConfig == nullptr) return;
  // Holding a reference keeps the old model alive through createModel, so the two can be compared
  // and the old one handed on.
  const CharacterRef before(currentLookModel());
  const orvix::math::Vector3f scale = scaleOf(_pModelConfig);
  createModel(&_pModelConfig->_xmlNode, &scale);
  SetNameColor();
  refreshHeadText();
  // The hair, head and colour choices are applied again because the new look may offer other
  // option lists.
  setLookInfo(_lookInfo);
  const CharacterRef after(currentLookModel());
  // If the scripts still answer with the same model, there is nothing to swap or load.
  if (after.get() == before.get()) return;
  loadOnDevice(after.get());
  _modelPrev = before;
  _model = after;
  _bModelLoading = 1;
  _bBodySizeSet = 0;
  DisplayFigure::ModelReplaced replaced = DisplayFigure::modelReplacedPoint();
  // The very first model replaces nothing, so no replacement is reported for it.
  if (replaced != nullptr && before != nullptr) replaced(before.get(), after.get());
}

bool CClientCharBase::applyCosplayLook(uint32_t lookId, int32_t x) {
  // A look of -1 means no mount. The mount is cleared before the look changes, and onUnMount runs
  // unless the look about to be worn can ride.
  if (_nHorseLook != -1) {
    const CharModelConfig* target = lookId != 0 ? GetModelConfig(lookId) : _pBaseModelConfig;
    if (target == nullptr) target = _pModelConfig;
    if (target == nullptr || target->_bCanRide == 0) onUnMount();
    _fModelRefreshTime = kModelRefreshSeconds;
    _nHorseLook = -1;
    _pMountModelConfig = nullptr;
    const orvix::math::Vector3f scale = scaleOf(_pModelConfig);
    mount(nullptr, &scale);
  }
  if (lookId == 0) {
    if (_pBaseModelConfig == nullptr) return false;
    // A player who is still keeping a stall goes to the stall look instead of the own one; the
    // base record then stays set for later.
    if (isPlayerKind(*this) && _eState == kStateStall) {
      Cosplay(kStallLookId, true);
      return true;
    }
    // Copied first because _pBaseModelConfig is cleared below, which marks the own look as worn
    // again.
    const CharModelConfig* own = _pBaseModelConfig;
    setLook(own->_nLookID, x);
    _pModelConfig = own;
    _pBaseModelConfig = nullptr;
  } else {
    // Saved only when no base is held yet. Otherwise a second change would store the temporary
    // look as the character's own.
    if (_pBaseModelConfig == nullptr) {
      _pBaseModelConfig = _pModelConfig;
      _nSavedAction = _nCurAction;
      _nSavedActionParam = _nActionParam;
    }
    setLook(lookId, x);
  }
  // Looks without hair styles skip this: the look record and the equipment are put on again only
  // where the look has styles to choose from.
  if (isPlayerKind(*this) && _pModelConfig != nullptr &&
      !_pModelConfig->_detail.hairStyles.empty()) {
    setLookInfo(_lookInfo);
    setEquipShowSet(_cShowEquipSet, true, false, getDBID());
  }
  return true;
}

bool CClientCharBase::setCosplay(uint32_t lookId, bool active) {
  _aCosplayDelay[0] = _aCosplayDelay[1] = CosplayDelay{};
  // The worn look is taken off first through a call with 0, which cannot recurse again this way.
  // If that fails, the new look is not started.
  if (_nCosplayLook != 0 && lookId != 0 && !setCosplay(0, active)) return false;
  _nCosplayLook = lookId;
  _bCosplayActive = active ? 1 : 0;
  const bool applied = applyCosplayLook(lookId, active ? 1 : 0);
  if (applied && lookId > 0) _cosplayIDMgr.pushLookID(static_cast<int32_t>(lookId));
  return applied;
}

void CClientCharBase::Cosplay(int32_t lookId, bool active) {
  // A seated character leaves its seat for the change: the seat holds the
  // old model.
  CClientCharBase* vehicle = getVehicle();
  // Detach, change, attach: the order matters, and the vehicle is remembered because the character
  // may no longer know it after detaching.
  if (vehicle != nullptr) vehicle->detachPassenger(this);
  setCosplay(lookId > 0 ? static_cast<uint32_t>(lookId) : 0, active);
  if (vehicle != nullptr) vehicle->attachPassenger(this);
}

// _nCosplayLook is kept, so continueCosplay knows which look to put back on.
void CClientCharBase::pauseCosplay() {
  if (_nCosplayLook != 0 && _pBaseModelConfig != nullptr) applyCosplayLook(0, 1);
}

void CClientCharBase::continueCosplay() {
  if (_nCosplayLook != 0 && _pBaseModelConfig == nullptr)
    applyCosplayLook(_nCosplayLook, _bCosplayActive);
}

void CClientCharBase::addCosplay(int32_t lookId) {
  if (lookId <= 0) return;
  _cosplayIDMgr.addLookID(lookId);
  Cosplay(lookId, true);
}

void CClientCharBase::removeCosplay(int32_t lookId) {
  // Nothing changes when the id was not held. Otherwise the manager names the next look, and a
  // value of zero or less leads back to the own one.
  if (_cosplayIDMgr.removeLookID(lookId)) Cosplay(_cosplayIDMgr.checkLookCanUsed(), true);
}

void CClientCharBase::setStallBoard(const char* name) {
  if (name != nullptr && *name != '\0') {
    _strStallName = name;
    if (_stallBoard != nullptr) {
      _stallBoard->setCaption(name);
    } else if (orvix::engine::GUIManager* manager = orvix::engine::GUIManager::existing()) {
      // Left, top, width and height. At screen x 400 the board runs from 350 to 450, centred over
      // the head.
      const int32_t rect[4] = {_nScreenX - kStallBoardLeft, _nHeadScreenY, kStallBoardWidth,
                               kStallBoardHeight};
      _stallBoard = manager->createWidget("button", "", name, nullptr, rect, 0);
    }
    refreshHeadText();
    Cosplay(kStallLookId, true);
    postStallEvent(*this, CUSTOMEVENT_STALL);
    return;
  }
  _strStallName.clear();
  removeStallBoard();
  refreshHeadText();
  // For a player the own look returns only if _eState has already left the stall state; otherwise
  // applyCosplayLook chooses the stall look again.
  Cosplay(0, true);
  postStallEvent(*this, CUSTOMEVENT_CANCEL_STALL);
}

void CClientCharBase::removeStallBoard() {
  if (_stallBoard == nullptr) return;
  orvix::engine::GUIManager* manager = orvix::engine::GUIManager::existing();
  // Only the manager the board belongs to may destroy it; in other cases just the reference is
  // dropped.
  if (manager != nullptr && _stallBoard->getManager() == manager)
    manager->destroyWidget(_stallBoard.get());
  _stallBoard = nullptr;
}

}  // namespace client::characters
