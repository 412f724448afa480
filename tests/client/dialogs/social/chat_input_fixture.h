/*
 * Builds the surroundings in which the chat dialogs run without a game. SetUp writes the layouts
 * and data files, mounts the data folder and installs a port whose callbacks store what the dialog
 * asks for in the public vectors and reply with the public answer members. A test sets those
 * answers, drives the dialog with type(), send() or sendEvent(), and then reads the vectors. Files
 * a test changes have to be written before the first chat(), which makes the dialog. The dialogs,
 * port, links, strings and colours are process-wide, so TearDown puts them back for the next test.
 */
#pragma once
// Fixture of the chat input's tests: "chat.xml" with its four controls (or
// without some), the emoticon panel's and the world-speech box's layouts,
// the equipment's recorded requests (593), a string table whose texts name
// their keys, the configuration folder for "channelcolor.xml" and
// "face.xml", and the chat's port recording the console checks and chat
// requests, measuring 6 pixels a byte. Everything goes at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/social/channel_colors.h"
#include "client/dialogs/social/chat_input_port.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "client/dialogs/social/world_speak_hint.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

// Text is measured in bytes, not characters, so "Say:" is 4 * 6 = 24 pixels wide and a test can
// work out its rectangles by hand.
constexpr int32_t kChatPixelsPerByte = 6;
constexpr int32_t kChatLayoutMaxBytes = 1000;

// The chat input's layout; the controls named in `without` are left out.
inline std::string ChatLayout(const std::set<std::string>& without = {}) {
  // Rectangles are left, top, width and height. The children stand edge to edge, at 0, 40, 60 and
  // 100, so a wider say label has to push the edit box along.
  orvix::test::LayoutControl window{"window", "chat", {0, 200, 320, 24}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("label", "chat.label.type", {0, 0, 40, 20});
  add("button", "chat.button.face", {40, 0, 20, 20});
  add("label", "chat.label.say", {60, 0, 40, 20});
  add("edit", "chat.edit.msg", {100, 0, 200, 20});
  // The byte limit is added in a second pass because add() takes no attributes; with the edit box
  // left out, the loop finds nothing to change.
  for (orvix::test::LayoutControl& control : window.children)
    if (control.id == "chat.edit.msg")
      control.attributes.push_back({"maxbytes", std::to_string(kChatLayoutMaxBytes)});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string ChatFaceLayout(bool withZoom = true) {
  orvix::test::LayoutControl window{"window", "chatface", {0, 0, 200, 120}};
  window.children.push_back({"cell", "chatface.cell.icon", {0, 0, 160, 80}});
  if (withZoom) window.children.push_back({"label", "chatface.label.roomin", {160, 0, 40, 40}});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string WorldSpeakLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "world_speak_hint", {40, 40, 200, 100}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    // Whole ids are compared, so a control is left out only when `without` holds exactly the
    // string passed below.
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("button", "world_speak_hint.button.yes", {10, 70, 40, 20});
  add("button", "world_speak_hint.button.no", {60, 70, 40, 20});
  add("checkbox", "world_speak_hint.checkbox.never_show_me", {10, 45, 20, 20});
  add("editlog", "wrold_speak_hint.editlog.cost", {10, 5, 180, 35});
  return orvix::test::WriteAttributeLayout({window});
}

// One chat request as the game got it, with the link manager's line then.
struct ChatRequestCall {
  int32_t channel = 0;
  std::string text;
  std::string target;
  bool confirmed = false;
  // Both link fields are read while the request runs, since the link pass is over by the time
  // send() returns.
  std::string linkContent;
  bool linksActive = false;
};

class ChatInputTest : public EquipTest {
 public:
  void SetUp() override {
    EquipTest::SetUp();
    writeLayout("chat.xml", ChatLayout());
    writeLayout("chatface.xml", ChatFaceLayout());
    writeLayout("world_speak_hint.xml", WorldSpeakLayout());
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    writeData("stringres.xml",
              "<root><string id=\"CHATTYPE_NORMAL\" str=\"NORMAL\"/>"
              "<string id=\"CHATTYPE_TEAM\" str=\"TEAM\"/>"
              "<string id=\"CHATTYPE_GUILD\" str=\"GUILD\"/>"
              "<string id=\"CHATTYPE_PLAYER\" str=\"PLAYER\"/>"
              "<string id=\"CHATTYPE_PUBLIC\" str=\"PUBLIC\"/>"
              "<string id=\"CHAT_PLAYER_HEAD\" str=\"To %s:\"/>"
              "<string id=\"CHAT_OTHER_HEAD\" str=\"Say:\"/>"
              "<string id=\"WORLD_SPEAK_COST\" str=\"Cost %s\"/></root>");
    // Reads the file just written through the mount, so the folder must be mounted and the
    // captions written before this call.
    cvdata::StringRes::instance().load();
    ChatInputPort port;
    port.consoleLine = [this](const char* line) {
      consoleLines.emplace_back(line);
      return consoleAnswer;
    };
    port.requestChat = [this](int32_t channel, const char* text, const char* target,
                              bool confirmed) {
      ChatLinkManager& links = ChatLinkManager::instance();
      chatRequests.push_back(
          {channel, text, target, confirmed, links.getContent(), links.isActive()});
      // Runs after the call is stored, so a hook can look at chatRequests.back() to decide what to
      // do.
      if (onRequest) onRequest();
      return requestAnswer;
    };
    port.viewKeyDown = [this](uint32_t key) {
      viewKeys.push_back(key);
      return viewTakesKey;
    };
    port.textWidth = [](const orvix::engine::Widget&, const std::string& text) {
      return static_cast<int32_t>(text.size()) * kChatPixelsPerByte;
    };
    // The callbacks hold this fixture's pointer, so the port must be emptied before the fixture
    // goes.
    setChatInputPort(std::move(port));
  }

  void TearDown() override {
    // The dialogs go first, while the port, the strings and the mounted folder they may use are
    // still there.
    CWorldSpeakHint::destroy();
    CDlgChatFace::destroy();
    CDlgChat::destroy();
    ChatLinkManager::instance().clearLinks();
    ChatLinkManager::instance().end();
    setChatInputPort({});
    ChannelColorTable::shared().forget();
    // The empty string table has to be loaded before data_.reset(), while the folder can still be
    // read.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    data_.reset();
    EquipTest::TearDown();
  }

  void writeData(const std::string& name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a following load reads it.
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }

  CDlgChat& chat() {
    CDlgChat* dialog = CDlgChat::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  orvix::engine::GUI_edit* edit() { return chat().editBox(); }
  orvix::engine::Widget* control(const char* name) { return chat().findCtrl(name); }
  std::string caption(const char* name) {
    orvix::engine::Widget* widget = control(name);
    // Tells a missing control from one whose caption is empty.
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
  std::string editText() {
    if (edit() == nullptr) return "<none>";
    edit()->prepareCaption();
    return edit()->getCaption();
  }
  // The line typed into the focused edit box.
  void type(const std::string& line) {
    chat().activateInput();
    ASSERT_TRUE(chat().haveFocus());
    // Replaces the whole text, so a second type() starts a new line and does not append to the
    // first.
    edit()->setCaption(line.c_str());
  }
  // The line typed and Enter pressed.
  void send(const std::string& line) {
    type(line);
    EXPECT_TRUE(chat().onEnterKey(13, 13));
  }
  int32_t sendEvent(orvix::engine::CDlgBase& dialog, uint32_t type, orvix::engine::Widget* widget,
                    uint32_t data1 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1);
    return dialog.ProcessMsg(&record);
  }
  // The 593 requests recorded.
  size_t flagRequests() const {
    // The request number is stored low byte first: 0x51 + 0x02 * 256 = 81 + 512 = 593. Records
    // shorter than two bytes are passed over.
    size_t count = 0;
    for (const Bytes& request : requests)
      if (request.size() >= 2 && request[0] == 0x51 && request[1] == 0x02) ++count;
    return count;
  }

  std::vector<std::string> consoleLines;
  // With 3 a line goes on to the chat; with 0 the console has taken it and no chat request
  // follows.
  int32_t consoleAnswer = 3;
  std::vector<ChatRequestCall> chatRequests;
  bool requestAnswer = true;
  std::function<void()> onRequest;
  std::vector<uint32_t> viewKeys;
  bool viewTakesKey = true;

 private:
  orvix::test::TempDir dataFolder_;
  // Declared after the folder and so destroyed before it, which ends the mount before the
  // directory is removed even if TearDown did not run.
  std::unique_ptr<orvix::test::DataConfigMount> data_;
};

}  // namespace client::dialogs::test
