#pragma once
// The way from character selection into creation and back: the first free
// slot taken for the new role, the selection's figures and dialogs hidden,
// the creation scene made on first use and entered; on the creation result
// (or on return) the scene left and the selection shown again. The
// selection's dialogs open creation through NewCharEntry::start. Main
// thread only.
#include <functional>
#include <memory>

#include "client/shell/new_char_scene.h"

namespace client::shell {

class CSelect;

struct NewCharEntryServices {
  // The selection's dialogs and scene: hidden while creating, shown after.
  std::function<void()> hideSelection;
  std::function<void()> showSelection;
};

class NewCharEntry {
 public:
  static void SetServices(NewCharEntryServices services);
  static NewCharEntryServices& services();

  // Opens creation for the selection: "ERROR_ROLEFULL" without a free slot.
  // False when creation did not open.
  static bool start(CSelect& select);
  // The creation ended with a new role (or an answer): the dialog's buttons
  // work again, the dialog hides, the scene is left, the selection shows.
  static void finish();
  // Back to the selection without a role: as finish, and the role chosen
  // last is chosen again.
  static void back(CSelect& select);
  // The scene, made on first use; the slot the new role takes (-1 none).
  static NewChar_Scene* scene();
  static bool sceneExists();
  static int32_t newRoleSlot();
  // Frees the scene (the selection stage's end).
  static void release();
};

// The selection stage with its creation: while the creation scene is shown
// it takes the stage's frame after the keep-alive; the stage's end frees
// the scene.
std::unique_ptr<CSelect> MakeSelectWithCreation();

}  // namespace client::shell
