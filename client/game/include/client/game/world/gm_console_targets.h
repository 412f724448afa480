#pragma once
// What the GM console does in the client alone, apart from the dialogs of
// the dialog port: videos and camera paths of the main view, the bloom
// effect, the table reloads, the script file reload, effects of the
// effect table, effect script files, the portraits' 3D switch, the battle
// bonus dialog and the dump of the process. The default answers with the
// view, the tables and the kernel where they are built, and with one Info
// line per operation ("[GmConsole] <operation> is not there yet: ...")
// where they are not. A test answers in its place. Main thread only.
#include <string>

#include "client/data/absent_part_notes.h"

namespace client::characters {
class CClientCharBase;
}
namespace orvix::engine {
class Ntransform;
}

namespace cvgame::world {

class GmConsoleTargets {
 public:
  using CClientCharBase = client::characters::CClientCharBase;
  virtual ~GmConsoleTargets() = default;

  // Plays a video file full-screen, skippable and pausable, without a
  // finish call; false when it cannot start (or there is no view).
  virtual bool playVideo(const std::string& file);
  // Plays a camera path file relative to the user's scene node (null:
  // none), the view's camera paths switched on for the call; false when
  // it cannot.
  virtual bool playCameraPath(const std::string& file, orvix::engine::Ntransform* userNode);
  // Adds or removes the main camera's bloom post effect.
  virtual void setBloom(bool on);
  // Reads the effect table ("texiao") and the string table again.
  virtual void reloadEffectTable();
  virtual void reloadStringTable();
  // Runs a script file again (the script reloader); false when it fails.
  virtual bool renewScript(const std::string& file);
  // Reads a file through the virtual file system and runs its text as an
  // effect script; false when it cannot be opened.
  virtual bool runEffectScriptFile(const std::string& file);
  // An effect of the effect table: with a target, at the user's position
  // with scale 1 attached to the target; without, at the origin with the
  // user's model scale attached to the user. Its id, 0 or less for none.
  virtual int32_t addEffect(const std::string& name, CClientCharBase& user,
                            CClientCharBase* target);
  // An effect at the user's world transform; its id, 0 or less for none.
  virtual int32_t addEffectAtUser(const std::string& name, CClientCharBase& user);
  // Whether the effect stops by itself, and an effect's life time.
  virtual bool effectStopsItself(const std::string& name);
  virtual void setEffectLife(int32_t id, float seconds);
  // Flips the process's 3D-portrait switch and rebuilds the user's
  // portrait and, when it exists, the team's.
  virtual void togglePortrait3d();
  virtual void showBattleBonus();
  // Writes a dump of the running process named by the prefix and goes on;
  // false when none was written.
  virtual bool saveDump(const char* prefix);

 protected:
  void absent(const char* operation) { notes_.note(operation, operation); }

 private:
  cvdata::AbsentPartNotes notes_{"GmConsole"};
};

}  // namespace cvgame::world
