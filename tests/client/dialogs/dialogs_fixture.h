#pragma once
// Fixture of the dialogs' tests: the main screen's fixture (its folder
// mounted as the engine's GUI folder "/data/gui", where dialogs read their
// layouts), with the neighbour table emptied at the end.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "client/hud/hud_fixture.h"

namespace client::dialogs::test {

class DialogsTest : public client::hud::test::HudTest {
 public:
  void TearDown() override {
    Neighbours().clear();
    HudTest::TearDown();
  }

  // The log lines that hold the text.
  int logLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log_.messages())
      if (line.find(text) != std::string::npos) ++lines;
    return lines;
  }
};

}  // namespace client::dialogs::test
