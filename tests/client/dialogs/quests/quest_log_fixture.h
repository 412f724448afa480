/*
 * Puts a CQuestManage under test with its surroundings replaced by plain members. SetUp installs
 * lambdas over those members, so a test steers the dialog through now, names, items and the flags,
 * and reads what it did from requests, hints, events and calls. The free builders turn a
 * TaskRecord into message bytes, which tests hand to the dialog's message handlers. The lambdas
 * hold a pointer to the fixture, so TearDown destroys the dialog and replaces the services before
 * the fixture's members go. A subclass has to run this SetUp before its own steps and this
 * TearDown after them.
 */
#pragma once
// Fixture of the quest log's tests: a small "questmanage.xml", the quest
// log's services recording hints, script events, calls, sounds, requests
// and quest-mark refreshes on a settable server clock, task names from a
// table, and the log destroyed at the end. Builders of the task messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../dialogs_fixture.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

using Bytes = std::vector<uint8_t>;

// Conditions past the fourth are dropped, and slots not given keep their value-initialised state,
// so Task(1) sets nothing but the id.
inline TaskRecord Task(uint16_t id, std::vector<TaskCondition> conditions = {},
                       uint8_t timeKind = 0, int32_t time = 0) {
  TaskRecord record{};
  record.id = id;
  record.timeKind = timeKind;
  record.time = time;
  for (size_t slot = 0; slot < conditions.size() && slot < 4; ++slot)
    record.conditions[slot] = conditions[slot];
  return record;
}

// The record's memory image is used as its wire form, so TaskRecordBytes must hold at least
// sizeof(TaskRecord) bytes and a changed field order changes the message.
inline cvgame::msg::TaskRecordBytes BytesOf(const TaskRecord& record) {
  cvgame::msg::TaskRecordBytes bytes{};
  std::memcpy(bytes.data(), &record, sizeof(record));
  return bytes;
}

// Starts from an empty buffer, so the result holds exactly one message.
template <typename Message>
Bytes Encoded(const Message& message) {
  Bytes out;
  cvgame::msg::encode(message, out);
  return out;
}

// Keeps the order given, which decides the indices: tasks 1, 2 and 3 land at 0, 1 and 2.
inline Bytes TaskList(const std::vector<TaskRecord>& records) {
  cvgame::msg::QuestTaskList list;
  for (const TaskRecord& record : records) list.records.push_back(BytesOf(record));
  return Encoded(list);
}
inline Bytes TaskUpdate(const TaskRecord& record) {
  cvgame::msg::QuestTaskUpdate update;
  update.record = BytesOf(record);
  return Encoded(update);
}

// The services read the members when they are called, not when they are installed, so a test may
// change them at any time after SetUp.
class QuestLogTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    // A bare window is enough for tests of the model. The window tests write a full layout over
    // the same name before their first log().
    orvix::test::LayoutControl window{"window", "questmanage", {0, 0, 300, 300}};
    writeLayout("questmanage.xml", orvix::test::WriteAttributeLayout({window}));
    QuestServices s;
    s.serverTime = [this] { return now; };
    // Copies the bytes, so a request can still be compared after the sender's buffer is gone.
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      requests.emplace_back(bytes, bytes + length);
    };
    // A hint without text ends in the bar, as in "TASK_DEL_ERROR|".
    s.showHint = [this](const char* key, const std::string& text) {
      hints.push_back(std::string(key) + "|" + text);
    };
    s.postCustomEvent = [this](uint32_t type, int32_t a, int32_t b) {
      events.push_back(std::to_string(type) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    s.playSound = [this](int32_t id) { calls.push_back("sound " + std::to_string(id)); };
    s.refreshNpcQuestMarks = [this] { ++refreshes; };
    // An unknown task answers false and leaves name untouched.
    s.taskName = [this](int32_t task, std::string& name) {
      const auto found = names.find(task);
      if (found == names.end()) return false;
      name = found->second;
      return true;
    };
    // The question is recorded whatever the answer; no task is complete until a test adds it to
    // the set.
    s.checkComplete = [this](int32_t task) {
      calls.push_back("checkComplete " + std::to_string(task));
      return complete.count(task) != 0;
    };
    s.widgetDoExe = [this](int32_t task, int32_t widget, bool flag, bool again) {
      calls.push_back("widgetDoExe " + std::to_string(task) + " " + std::to_string(widget) + " " +
                      std::to_string(flag) + " " + std::to_string(again));
      return true;
    };
    s.onTaskNeedComplete = [this](const char* caller, uint16_t task) {
      calls.push_back(std::string(caller) + " onTaskNeedComplete " + std::to_string(task));
    };
    // Looks before indexing, because operator[] on the map would insert an entry for an item that
    // was only asked about.
    s.itemCount = [this](uint32_t item) { return items.count(item) ? items[item] : 0; };
    s.petCount = [](uint32_t) { return 0; };
    s.itemName = [](uint32_t id) { return "item" + std::to_string(id); };
    s.monsterName = [](uint32_t id) { return "monster" + std::to_string(id); };
    s.npcName = [](uint32_t id) { return "npc" + std::to_string(id); };
    s.activityName = [](uint32_t id) { return "activity" + std::to_string(id); };
    // Item 5 gives icon 105 and monster 5 gives 205, so for ids below 100 the icon tells which
    // service was asked.
    s.itemIcon = [](uint32_t id) { return static_cast<int32_t>(100 + id); };
    s.monsterIcon = [](uint32_t id) { return static_cast<int32_t>(200 + id); };
    s.autoTrack = [this] { return autoTrack; };
    s.npcDialogShown = [this] { return npcShown; };
    // Clears the flag as well, so the next npcDialogShown answers false.
    s.closeNpcDialog = [this] {
      npcShown = false;
      calls.push_back("closeNpc");
    };
    s.questDialogShown = [] { return false; };
    s.showQuestDialog = [this](bool shown) {
      calls.push_back(std::string("questDialog ") + (shown ? "show" : "hide"));
    };
    s.contactNpcAgain = [this] { calls.push_back("contactAgain"); };
    s.npcDialogText = [this](const std::string&) { calls.push_back("npcText"); };
    SetQuestServices(std::move(s));
    // The kinds' labels name the kind.
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    writeData("stringres.xml",
              "<root><string id=\"STRING_TYPE_MONSTER\" str=\"Kill \"/>"
              "<string id=\"STRING_TYPE_ITEM\" str=\"Get \"/>"
              "<string id=\"STRING_TYPE_COLOR\" str=\"#\"/>"
              "<string id=\"QUEST_NAME_NULL\" str=\"?\"/></root>");
    // Reads the file just written, so the mount and the write have to come first.
    cvdata::StringRes::instance().load();
  }
  // The string table is a singleton that outlives the fixture, hence the load of an empty root
  // before the mount is released.
  void TearDown() override {
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    data_.reset();
    // The dialog goes while the services are still installed, so a call made during its
    // destruction still reaches live members.
    CQuestManage::destroy();
    SetQuestServices({});
    DialogsTest::TearDown();
  }

  CQuestManage& log() {
    CQuestManage* dialog = CQuestManage::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // The current tasks' ids in index order.
  std::vector<uint16_t> taskIds() {
    std::vector<uint16_t> ids;
    for (int32_t index = 0; index < log().getTaskCount(); ++index)
      ids.push_back(log().getTaskIDByIndex(index));
    return ids;
  }
  // The model as text, to compare before and after.
  std::string snapshot() {
    std::string out;
    // Asks one index past the array too; a null there, as for a free slot, adds nothing.
    for (int32_t index = 0; index < CompositorArray::kSize + 1; ++index) {
      const TaskRecord* task = log().getTaskByIndex(index);
      if (task == nullptr) continue;
      const auto* bytes = reinterpret_cast<const uint8_t*>(task);
      // Raw bytes show a change in any field, also one without a getter.
      out.append(bytes, bytes + sizeof(TaskRecord));
    }
    for (uint32_t word : log().finishedTasks().words()) out += std::to_string(word) + ",";
    for (const auto& [id, deadline] : log().taskTimeouts())
      out += std::to_string(id) + ":" + std::to_string(deadline) + ";";
    return out;
  }
  // Leaves requests alone; tests clear that vector themselves.
  void clearRecords() {
    hints.clear();
    events.clear();
    calls.clear();
    refreshes = 0;
  }

  // The temporary stream closes at the end of the statement, so the file is complete before a
  // following load().
  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }

  uint32_t now = 400;
  std::map<int32_t, std::string> names{{1, "Sword"}, {2, "Wolves"}, {5, "Escort"}};
  std::set<int32_t> complete;
  std::map<uint32_t, int32_t> items;
  bool autoTrack = false;
  bool npcShown = false;
  std::vector<Bytes> requests;
  std::vector<std::string> hints;
  std::vector<std::string> events;
  std::vector<std::string> calls;
  int refreshes = 0;

 private:
  // Declared before data_, so that the mount is destroyed before the folder it points at.
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
};

}  // namespace client::dialogs::test
