#pragma once
// What the main tool bar's buttons reach in the game. One object is set at
// start-up (the shell's, which calls the game object); the base answers
// as a game that is not there: each operation writes one Info line naming
// itself per run and does nothing. Main thread only.

namespace client::hud {

class MainToolbarGame {
 public:
  virtual ~MainToolbarGame() = default;
  virtual void itemButton();
  virtual void questButton();
  virtual void teamButton();
  // Shows a waiting private message; true when there was one.
  virtual bool showNewPrivateMessage();
  virtual void communityButton();
  virtual void guildButton();
  virtual void systemButton();
  virtual void skillButton();
  virtual void bellbirdButton();
  virtual void charaterButton();
  virtual void soulExpButton();
};

// The game the tool bar uses: the one set, or the base.
MainToolbarGame& mainToolbarGame();
void SetMainToolbarGame(MainToolbarGame* game);

}  // namespace client::hud
