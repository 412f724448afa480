#pragma once
// The GM console on the headless game object: the skill fixture's game
// made again with recording console targets, dialog port and notices, the
// user "me" in view, the chat log's system lines kept in order, and the
// configuration integer "GM-LOCAL-SCRIPTS" at 0 unless a test sets it (put
// back at the end, as the other settings the test changes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/text_outputs.h"
#include "client/game/messages/gm_messages.h"
#include "gm_console_fakes.h"
#include "orvix/kernel/core_config.h"
#include "player_notice_fixture.h"
#include "skill_fixture.h"

namespace cvgame::world::test {

class GmConsoleGameTest : public SkillGameTest {
 protected:
  void SetUp() override {
    SkillGameTest::SetUp();
    game_.reset();
    GameServices made = services();
    made.connection = &connection_;
    made.dialogPort = &port_;
    made.console = &targets_;
    made.notices = &notices_;
    game_ = std::make_unique<CGame>(made);
    me_ = user(1);
    keptSystemLine_ = cvdata::GetTextOutputs().chatSystemLine;
    cvdata::GetTextOutputs().chatSystemLine = [this](const char*, const char* text) {
      systemLines_.emplace_back(text);
    };
    orvix::kernel::CoreConfig::instance().tryGetIntegerVar(kLocalScripts, &keptLocalScripts_);
    setLocalScripts(0);
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    cvdata::GetTextOutputs().chatSystemLine = keptSystemLine_;
    setLocalScripts(keptLocalScripts_);
    SkillGameTest::TearDown();
  }
  static void setLocalScripts(int32_t value) {
    orvix::kernel::CoreConfig::instance().setIntegerVar(kLocalScripts, value);
  }
  void setGmWord(uint32_t word) { game_->userRecord()->dwGMPermission = word; }
  int32_t line(const char* text) { return game_->OnDlgChatBtnSend(text); }
  // What the console sent, each frame whole.
  std::vector<cvgame::msg::Bytes> sent() const {
    std::vector<cvgame::msg::Bytes> out;
    for (const RecordingConnection::Request& request : connection_.requests)
      out.push_back(request.bytes);
    return out;
  }
  // A GM command's wire form: named with the name, or with the text after
  // the header.
  static cvgame::msg::Bytes command(uint8_t code, int32_t a = 0, float b = 0.0f, float c = 0.0f,
                                    float d = 0.0f, const char* name = nullptr,
                                    const char* text = nullptr) {
    cvgame::msg::GmCommand made = cvgame::msg::makeGmCommand(code, a, b, c, d);
    if (name != nullptr) {
      made.nameLength = static_cast<uint32_t>(std::strlen(name));
      made.tail.assign(name, name + std::strlen(name));
    }
    if (text != nullptr) made.tail.assign(text, text + std::strlen(text));
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(made, bytes);
    return bytes;
  }
  size_t noted(const std::string& call) const { return recorder_.count(call); }

  static constexpr const char* kLocalScripts = "GM-LOCAL-SCRIPTS";
  static constexpr uint32_t kAllBits = 0xFFFFFFFFu;
  RecordingConsoleTargets targets_{recorder_};
  GmRecordingPort port_{recorder_};
  RecordingNotices notices_;
  CClientCharUser* me_ = nullptr;
  std::vector<std::string> systemLines_;

 private:
  std::function<void(const char*, const char*)> keptSystemLine_;
  int32_t keptLocalScripts_ = 0;
};

}  // namespace cvgame::world::test
