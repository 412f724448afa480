// A dialog with a character view on a real window under Xvfb: the window
// and button styles in navy and grey, the screen text, the frames
// presented on the window, the character tests' small figure staged with
// the test's actor scripts and named by one look of the look table, the
// dialog's layout with an empty string table in the client's folders, and
// a game whose user the test sets. Its tear-down keeps the drawn frame of a
// failed test and takes everything down again after the test's own steps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/game/world/game_fakes.h"
#include "dialog_screen_looks.h"
#include "figure_screen_stage.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "zephrin/formula_manager.h"

namespace dialog_screen {

inline const Rgba kFigureWindowNavy{0, 0, 128, 255};
inline const Rgba kFigureButtonGrey{96, 96, 96, 255};

// What the test stages: its saved skin's name, its actor scripts, the
// simple character file's name, the look table's text, the layout file and
// its text, and the globals its scripts leave.
struct FigureDialogStage {
  const char* savedSkin;
  std::string actorScripts;
  const char* charsimple;
  std::string lookTable;
  const char* layoutFile;
  std::string layout;
  const char* scriptGlobals;
};

class FigureDialogOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kFigureWindowNavy, kFigureButtonGrey, kFigureButtonGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return WindowCellAndButtonStyles(mountFolder());
  }

  // The test's stage, called first in its own set-up.
  void setUpFigureDialog(FigureDialogStage stage) {
    stage_ = std::move(stage);
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    // The frames are presented on the window, which the X server shows.
    device_->SetWindow(&host_->window());
    StageScreenFigure(folder_, stage_.savedSkin, stage_.actorScripts.c_str(), stage_.charsimple);
    staged_ = true;
    if (HasFatalFailure()) return;
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(stage_.lookTable));
    folder_.write(stage_.layoutFile, stage_.layout);
    folder_.write("stringres.xml", "<root/>");
    folders_ = std::make_unique<ClientFolders>(folder_.root(), mountFolder(), device_.get());
    ASSERT_TRUE(folders_->mounted());
    cvgame::world::GameServices services;
    services.view = &view_;
    services.points = &points_;
    services.formulas = &formulas_;
    services.connection = &connection_;
    game_ = std::make_unique<cvgame::world::CGame>(services);
  }
  // Keeps the drawn frame of a failed test (call it before taking the
  // dialog down).
  void keepDrawnOnFailure() {
    KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
  }
  // The rest of the tear-down, after the test's own steps.
  void tearDownFigureDialog() {
    game_.reset();
    folders_.reset();
    if (staged_) UnstageScreenFigure(stage_.savedSkin, stage_.scriptGlobals);
    if (device_) device_->SetWindow(nullptr);
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  cvgame::world::test::Recorder recorder_;
  std::unique_ptr<cvgame::world::CGame> game_;

 private:
  FigureDialogStage stage_;
  bool staged_ = false;
  std::unique_ptr<ClientFolders> folders_;
  cvgame::world::test::RecordingConnection connection_{recorder_};
  cvgame::world::test::RecordingViewPort view_{recorder_};
  cvgame::world::GamePoints points_;
  zephrin::FormulaManager formulas_;
};

}  // namespace dialog_screen
