/*
 * Runs the real chat log dialog on generated files, with recorders in place of what it calls.
 * SetUp() prepares the strings, the recorders and the layout before a test first asks for the
 * dialog through log(). Tests then send lines with say(), clicks with click() and time with the
 * dialog's update(), and read the result from the panes, the tabs or the recording members.
 * TearDown() destroys the dialogs while the recorders are still in place, then resets the shared
 * script and string state.
 */
#pragma once
// Fixture of the chat log's tests: "chatlog.xml" with both panes, the
// settings, tab, quick-channel and growth buttons, the handles and the
// hover region (or without some of them); a string table whose formats
// name their keys and print every argument; the link-line operations and
// the chat log's neighbours recorded; the pointer placed by the test; the
// screen at 320 x 240. Every dialog, script global and recorder goes at
// the end.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/chat_log_layout.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/text_convert.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

// Records the link-line operations and counts the references of each
// link line.
class RecordingChatLogLinks : public ChatLogLinks {
 public:
  // A new index starts at 0, and a balanced line stays in the map with 0, so tests compare the
  // counts rather than look for missing entries. A release without a reference would show as -1.
  void addRef(int32_t index) override { ++refs[index]; }
  void releaseRef(int32_t index) override { --refs[index]; }
  void setLineType(int32_t index, uint32_t type) override {
    calls.push_back("type " + std::to_string(index) + " " + std::to_string(type));
  }
  void countLine(uint32_t type) override { calls.push_back("count " + std::to_string(type)); }
  void cleanLines(uint32_t type) override { calls.push_back("clean " + std::to_string(type)); }
  void setMaxLines(uint32_t type, int32_t count) override {
    calls.push_back("max " + std::to_string(type) + " " + std::to_string(count));
  }
  // Records the link text, the event type and the state of Ctrl as one string. `para` must not be
  // null, since a std::string is built from it.
  bool processLinkText(const char* para, const orvix::engine::GUIEvent& event,
                       bool ctrlDown) override {
    calls.push_back(std::string("link ") + para + " " + std::to_string(event.type) + " " +
                    (ctrlDown ? "ctrl" : "plain"));
    // Every link counts as handled, whatever its text.
    return true;
  }
  // The calls since the last take.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  std::map<int32_t, int32_t> refs;
  std::vector<std::string> calls;
};

// One showGMHint() call. The colour has its alpha in the lowest byte, so the grey 808080 arrives
// as 0x808080FF.
struct GMHintSeen {
  std::string text;
  uint32_t rgba = 0;
  float seconds = 0.0f;
};

// One addTempFriend() call; `values` holds the reason first and then the three further numbers, as
// in {102, 0, 0, 0}.
struct TempFriendSeen {
  uint32_t id = 0;
  std::string name;
  std::vector<int32_t> values;
};

class ChatLogTest : public EquipTest {
 public:
  void SetUp() override {
    EquipTest::SetUp();
    // The folder is mounted before the string table is loaded from it.
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    writeData("stringres.xml", ChatLogStrings());
    cvdata::StringRes::instance().load();
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    // The dialog gets a plain pointer to a member of this fixture, so TearDown() has to take it
    // back before the fixture goes.
    SetChatLogLinks(&links);
    recordNeighbours();
    writeLayout("chatlog.xml", ChatLogLayout());
  }

  void TearDown() override {
    // The dialogs go first, so that references they release on the way out still reach the
    // recorder.
    CDlgChatLog::destroy();
    CDlgChat::destroy();
    SetChatLogLinks(nullptr);
    // The kept function lives outside the fixture; left set, it would answer the blacklist
    // question in the next test.
    client::scripts::cachedFunction("BlackList.IsInBlackList") = luabind::object();
    EXPECT_TRUE(RunChunk(lua_, "BlackList = nil Global_Config = nil calls = nil"));
    // The string table is a singleton that outlives the test, so it is loaded again from an empty
    // root. The mount is dropped only after that load.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    data_.reset();
    EquipTest::TearDown();
  }

  // The callbacks capture this fixture, so they may be called only while it exists.
  void recordNeighbours() {
    DialogNeighbours::ChatChannels& channels = Neighbours().chatChannels;
    channels.tabShows = [this](int32_t tab, int32_t channel) {
      // Every tab shows every channel unless a test hides the pair: {0, 11} in `hidden` hides
      // channel 11 in tab 0 alone.
      return hidden.count({tab, channel}) == 0;
    };
    channels.settingsShown = [this] { return settingsShown; };
    channels.setSettingsTab = [this](int32_t tab) { settingsTabs.push_back(tab); };
    channels.showSettings = [this] { settingsShown = true; };
    channels.closeSettings = [this] { settingsShown = false; };
    Neighbours().bugleLog.addLine = [this](const std::string& line) { bugleLines.push_back(line); };
    Neighbours().gameHint.showGMHint = [this](const std::string& text, uint32_t rgba,
                                              float seconds) {
      gmHints.push_back({text, rgba, seconds});
    };
    Neighbours().friends.addTempFriend = [this](uint32_t id, const std::string& name,
                                                int32_t reason, int32_t a, int32_t b, int32_t c) {
      tempFriends.push_back({id, name, {reason, a, b, c}});
    };
  }

  void writeData(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so a load right after it sees the whole file.
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }

  CDlgChatLog& log() {
    CDlgChatLog* dialog = CDlgChatLog::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // An ordinary speaker's line.
  void say(int32_t channel, const char* text, const char* name = "Bob", int32_t link = -1,
           bool npc = false, int32_t state = 2, uint32_t sender = 77) {
    // The order differs from say(): AddChatLog() takes the sender before npc and the link last.
    log().AddChatLog(channel, text, name, sender, npc, state, link);
  }

  // The text of each line of a pane (tags parsed away).
  static std::vector<std::string> paneLines(const orvix::engine::GUI_editlog* pane) {
    std::vector<std::string> lines;
    if (pane == nullptr) return lines;
    for (const orvix::engine::LogLine& line : pane->lines()) {
      std::u16string text;
      // A tag splits a line into segments; joining them gives the visible text without the codes.
      for (const orvix::engine::LogSegment& segment : line.segments) text += segment.text;
      lines.push_back(orvix::engine::WideToInternal(text.c_str()));
    }
    return lines;
  }
  std::vector<std::string> mainLines() { return paneLines(log().mainPane()); }
  std::vector<std::string> publicLines() { return paneLines(log().publicPane()); }
  // The texts stored in a tab, the empty starting lines left out.
  std::vector<std::string> tabTexts(int32_t tab) {
    std::vector<std::string> texts;
    for (const ChatLogLine& line : log().tabLines(tab))
      if (!line.text().empty()) texts.push_back(line.text());
    return texts;
  }

  orvix::engine::Widget* control(const std::string& name) { return log().findCtrl(name.c_str()); }
  int32_t click(const std::string& name) {
    // The local variable hides the fixture's event() even in its own initializer, hence the
    // this->.
    orvix::engine::GUIEvent event = this->event(orvix::engine::kEventClick, control(name));
    return log().ProcessMsg(&event);
  }

  // ASSERT_TRUE leaves only this helper. After a failed chunk the test is marked as failed but
  // goes on.
  void runScript(const std::string& chunk) { ASSERT_TRUE(RunChunk(lua_, chunk)); }

  // The pointer inside or outside the hover region.
  void pointAt(int32_t x, int32_t y) {
    // The coordinates are captured by value, so the pointer stays there for every update() until
    // the next pointAt().
    log().setPointerSource([x, y](int32_t& px, int32_t& py) {
      px = x;
      py = y;
      return true;
    });
  }

  RecordingChatLogLinks links;
  std::set<std::pair<int32_t, int32_t>> hidden;
  bool settingsShown = false;
  std::vector<int32_t> settingsTabs;
  std::vector<std::string> bugleLines;
  std::vector<GMHintSeen> gmHints;
  std::vector<TempFriendSeen> tempFriends;
  // Borrowed from LuaManager and shared between tests, which is why TearDown() clears the globals
  // instead of closing the state.
  lua_State* lua_ = nullptr;

 private:
  // Members are destroyed in reverse order, so with the folder declared first the mount can never
  // outlive it.
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
};

}  // namespace client::dialogs::test
