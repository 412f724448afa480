#pragma once
// The pet dialog's tests: a game with the local player "user" (7, 1) over a
// recording connection, the calls the services and neighbours record, and
// the dialog destroyed with its services at the end.
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/game/world/game.h"
#include "client/game/world/game_fakes.h"
#include "zephrin/formula_manager.h"

namespace client::dialogs::test {

class PetDialogFixture : public DialogsTest {
 protected:
  // Call after the services are set: the game is made with the user.
  void makeGame() {
    cvgame::world::GameServices game;
    game.view = &view_;
    game.points = &points_;
    game.formulas = &formulas_;
    game.connection = &connection_;
    game_ = std::make_unique<cvgame::world::CGame>(game);
    game_->setUser(
        new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{7, 1}));
  }
  void TearDown() override {
    CDlgPet::destroy();
    SetPetDialogServices({});
    game_.reset();
    DialogsTest::TearDown();
  }

  CDlgPet& dialog() { return *CDlgPet::Instance(); }
  std::vector<std::string> takeCalls() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  std::vector<std::string> calls;
  cvgame::world::test::Recorder recorder_;
  cvgame::world::test::RecordingConnection connection_{recorder_};
  std::unique_ptr<cvgame::world::CGame> game_;

 private:
  cvgame::world::test::RecordingViewPort view_{recorder_};
  cvgame::world::GamePoints points_;
  zephrin::FormulaManager formulas_;
};

}  // namespace client::dialogs::test
