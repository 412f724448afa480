/*
 * Keeps the scene and the role figures' group of the selection stage, and puts them into the view
 * or takes them out. WireSelectScene stores two callbacks in the services of CSelect: showScene
 * runs show or hide, and releaseScene drops what was loaded. The functions share one static set of
 * references, so the first show loads the scene, later ones reuse it, and a show after
 * releaseScene loads it anew. SelectFigureGroup reads the same set and falls back to the view's
 * characters while there is no roles group.
 */
#include "client/shell/select_scene_wiring.h"

#include "client/data/sound_db.h"
#include "client/shell/select_screen.h"
#include "client/view/my_view.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

namespace {

using orvix::kernel::LogInfo;
using GroupRef = orvix::utils::AutoRef<orvix::engine::Group>;

struct SelectNodes {
  GroupRef sceneParent;  // the view's level while the stage shows
  GroupRef scene;        // the loaded scene, under sceneParent
  GroupRef roles;        // the role figures, under the view's characters
};

SelectNodes& nodes() {
  static SelectNodes n;
  return n;
}

GroupRef makeTransform() { return GroupRef(q5Kernel_CreateObject("Ntransform")); }

orvix::engine::Group* viewCharacters(client::view::MyView& view) {
  return dynamic_cast<orvix::engine::Group*>(view.getRootChar());
}

// The two transforms and the scene below the first, once.
void loadOnce(client::view::MyView& view) {
  SelectNodes& n = nodes();
  // sceneParent also marks the load as done: a scene file that failed to load is not tried again
  // until releaseScene resets the set.
  if (n.sceneParent) return;
  n.sceneParent = makeTransform();
  n.roles = makeTransform();
  n.scene = makeTransform();
  if (!n.sceneParent || !n.roles || !n.scene) return;
  n.sceneParent->append(orvix::engine::Group::NodeRef(n.scene.get()));
  if (!orvix::engine::SceneIO::instance().loadScene(view.getDevice(), kSelectSceneFile,
                                                    n.scene.get()))
    LogInfo("[CSelect::loadSelectScene] %s is not loaded: the roles stand without a scene.\r\n",
            kSelectSceneFile);
}

void show(client::view::MyView& view) {
  loadOnce(view);
  SelectNodes& n = nodes();
  if (n.sceneParent) view.setLevel(n.sceneParent.get());
  if (orvix::engine::Group* characters = viewCharacters(view); characters != nullptr && n.roles)
    characters->append(orvix::engine::Group::NodeRef(n.roles.get()));
  view.switchBgmMusic(&cvdata::SoundDB::instance().getMusicList(1), false);
}

// True while the scene's transform is the view's level.
bool isTheLevel(client::view::MyView& view) {
  auto* holder = dynamic_cast<orvix::engine::Group*>(view.getRootLevel());
  // setLevel(nullptr) in hide depends on this: an empty root, or another first child, counts as a
  // foreign level.
  return holder != nullptr && nodes().sceneParent && !holder->children().empty() &&
         holder->children().front().get() == nodes().sceneParent.get();
}

void hide(client::view::MyView& view) {
  SelectNodes& n = nodes();
  // A level the game set since stays.
  if (isTheLevel(view)) view.setLevel(nullptr);
  // This detaches the group from the view but the static reference keeps it, so its figures come
  // back with the next show.
  if (orvix::engine::Group* characters = viewCharacters(view); characters != nullptr && n.roles)
    characters->remove(orvix::engine::Group::NodeRef(n.roles.get()));
}

}  // namespace

orvix::engine::Group* SelectFigureGroup(client::view::MyView& view) {
  if (nodes().roles) return nodes().roles.get();
  return viewCharacters(view);
}

void WireSelectScene(client::view::MyView& view) {
  SelectServices& s = CSelect::services();
  // The view is captured by reference and must outlive the stored callback.
  s.showScene = [&view](bool shown) { shown ? show(view) : hide(view); };
  s.releaseScene = [] {
    SelectNodes& n = nodes();
    // Emptying the group first detaches the figures even if someone else still holds a reference
    // to the group.
    if (n.roles) n.roles->clear();
    n = SelectNodes{};
  };
}

}  // namespace client::shell
