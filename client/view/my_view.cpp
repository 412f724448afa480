// The main view's start-up, teardown, quit and the game and selection
// objects.
#include "client/view/my_view.h"

#include <unistd.h>

#include "client/game/net/client_net_io.h"
#include "orvix/engine/group.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::view {

namespace {

// Before anyone sets a stage, the process counts as being at login.
int32_t g_gameStage = GAMESTAGE_LOGIN;

// Gives null, after a log line, when the created object is missing or is not a Node. Callers carry
// on with the null.
orvix::utils::AutoRef<orvix::engine::Node> createNode(const char* className, const char* name) {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(className, name);
  orvix::utils::AutoRef<orvix::engine::Node> node(dynamic_cast<orvix::engine::Node*>(made.get()));
  if (node == nullptr)
    orvix::kernel::LogInfo("[MyView::initialize] no node of class %s for %s.\r\n", className, name);
  return node;
}

// Does nothing when the parent is not a Group or the child is null, so a node that could not be
// created merely leaves its branch out of the scene.
void attachTo(orvix::engine::Node* parent, orvix::engine::Node* child) {
  auto* group = dynamic_cast<orvix::engine::Group*>(parent);
  if (group != nullptr && child != nullptr)
    group->append(orvix::utils::AutoRef<orvix::engine::Node>(child));
}

}  // namespace

int32_t GetGameStage() { return g_gameStage; }
void SetGameStage(int32_t stage) { g_gameStage = stage; }

MyView::MyView() = default;

MyView::~MyView() = default;

// The order matters: the effect root must exist before installEffects receives it, and the
// connection comes last as the one step whose failure is returned. setConnection must therefore
// have been called beforehand.
bool MyView::initialize() {
  orvix::utils::AutoRef<orvix::engine::Node> root = createNode("Group", "MyView::_pRootNode");
  if (root != nullptr) root->createODESpace();
  setRootNode(root.get());

  hudGame_ = createNode("Nhud3d", "MyView::m_lpHUD_Game");
  attachTo(root.get(), hudGame_.get());
  hudGui_ = createNode("Nhud3d", "MyView::m_lpHUD_GUI");
  attachTo(root.get(), hudGui_.get());

  if (services_.createFonts) services_.createFonts();
  if (services_.loadGuiStyles) {
    // The file name is appended directly, so a configured folder must end with a slash:
    // "/data/config/" gives "/data/config/guistyle.xml".
    const std::string folder =
        services_.configFolder.empty() ? std::string("/data/config/") : services_.configFolder;
    services_.loadGuiStyles(folder + "guistyle.xml");
  }

  // The characters' head and combat texts: screen nodes that no frustum
  // test may take away, so an interface group holds them.
  rootName_ = createNode("Nhud3d", "MyView::m_lpRootName");
  attachTo(root.get(), rootName_.get());
  rootChar_ = createNode("Group", "MyView::m_lpRootChar");
  attachTo(root.get(), rootChar_.get());
  rootLevel_ = createNode("Group", "MyView::m_lpRootLevel");
  attachTo(root.get(), rootLevel_.get());
  // No level yet: the frame is cleared (see setLevel).
  getMainCamera().setClearColour(true);
  rootEffect_ = createNode("Group", "MyView::m_lpRootEffect");
  attachTo(root.get(), rootEffect_.get());

  if (services_.installEffects) {
    EffectHooks hooks;
    // The hook captures this and looks up the sound service when it fires, so a service filled in
    // later still works. It must not fire once the view is gone.
    hooks.sound = [this](const char* file, const orvix::math::Vector3f& at) {
      if (services_.playSoundByName) services_.playSoundByName(file, at, 1);
    };
    hooks.groundHeight = [this](float x, float y, float z) {
      // Reads game_ rather than getGame(), so a height query cannot create the game object.
      if (GetGameStage() != GAMESTAGE_GAME || game_ == nullptr) return 0.0f;
      return game_->effectGroundHeight(x, y, z);
    };
    services_.installEffects(rootEffect_.get(), hooks);
  }

  if (!services_.initAudio || !services_.initAudio("DirectSound3D"))
    orvix::kernel::LogInfo("init audio failed.\r\n");
  if (!services_.initMusic || !services_.initMusic())
    orvix::kernel::LogInfo("init background music failed.\r\n");

  if (services_.installMessageBoxHooks) {
    MessageBoxHooks hooks;
    hooks.beforeShow = [this] {
      if (services_.hideForumFrame) services_.hideForumFrame();
    };
    services_.installMessageBoxHooks(hooks);
  }
  if (services_.installDialogSoundHook)
    services_.installDialogSoundHook([this](int32_t soundId) {
      if (services_.playSoundById) services_.playSoundById(soundId);
    });

  // A null connection fails without Init being tried. On failure only the root is taken off the
  // view; the node members keep their references and the installed hooks stay in place.
  if (connection_ == nullptr || !connection_->Init()) {
    setRootNode(nullptr);
    return false;
  }
  return true;
}

void MyView::clear() {
  // The stage changes first, so code that runs during the teardown already sees the quit stage.
  SetGameStage(GAMESTAGE_QUIT);
  if (!isCleared()) {
    if (services_.endProcess)
      services_.endProcess();
    else
      _exit(3);
  }
  viewCleared_ = true;
}

// Marks the quit and saves, but destroys nothing. The account edit is handled before the
// configuration is saved, so that save comes after whatever the edit step changed.
void MyView::quitSteps() {
  quit_ = true;
  if (login_ != nullptr && login_->loginDialogExists()) login_->saveAccountFromEdit();
  if (services_.saveUserConfig) services_.saveUserConfig();
  orvix::kernel::LogInfo("client quit...........\r\n");
}

void MyView::quit() { quitSteps(); }

// In the game stage the action bars are stored before the game's quit begins. If no game object
// can be had, control falls through to the plain quit, as it does in the other stages.
void MyView::onClose() {
  if (GetGameStage() == GAMESTAGE_GAME) {
    if (services_.actionBarsCreated && services_.actionBarsCreated() &&
        services_.storeAndHideActionBars)
      services_.storeAndHideActionBars();
    // The game's quit ends in MyView::quit.
    if (GameObject* game = getGame()) {
      game->quitGame();
      return;
    }
  }
  quit();
}

// A factory that returns null is tried again on the next call. game_ is set only after the factory
// returns, so a factory that called getGame() itself would start a second creation.
GameObject* MyView::getGame() {
  if (game_ == nullptr && gameFactory_) game_ = gameFactory_();
  return game_.get();
}

// Follows the same pattern as getGame(), with its own factory; use selection() to look without
// creating.
SelectObject* MyView::getSelect() {
  if (select_ == nullptr && selectFactory_) select_ = selectFactory_();
  return select_.get();
}

}  // namespace client::view
