/*
 * Runs encoded messages through a headless CGame and keeps what comes out as text and bytes to
 * compare. A test encodes a message, handle passes it to handleMessage, and the output lands in
 * notices_.shown, in the recorder's calls, in dialogBodies_ or in the connection. SetUp replaces
 * the base's game with one whose services point at these members, so a derived fixture must call
 * it before using game_. The records pile up over a test and have to be cleared between cases.
 */
#pragma once
// The headless game object with recording notices: every hint, formatted
// hint, message box and count-down the handlers show, as text lines, with
// the table names and texts the test gives; the dialogs' message bodies
// and a recording connection.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/game/messages/player_notice_messages.h"
#include "client/game/world/game_notices.h"
#include "game_fixture.h"

namespace cvgame::world::test {

class RecordingNotices : public GameNotices {
 public:
  // A key the test did not give comes back between angle brackets, so a missing text stands out in
  // the compared line.
  std::string text(const char* key) override {
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : "<" + std::string(key) + ">";
  }
  void hint(const char* key) override { shown.push_back(std::string("hint ") + key); }
  void formattedHint(const char* key, std::span<const cvdata::FormatArg> values) override {
    std::string line = std::string("hintM ") + key;
    for (const cvdata::FormatArg& value : values) line += "|" + textOf(value);
    shown.push_back(line);
  }
  void messageBox(const std::string& text, uint32_t style, bool flag, uint32_t seconds) override {
    shown.push_back("box " + text + "|" + std::to_string(style) + "|" + std::to_string(flag) + "|" +
                    std::to_string(seconds));
  }
  std::string itemName(uint32_t itemId) override { return "item" + std::to_string(itemId); }
  uint32_t itemType(uint32_t itemId) override {
    const auto found = itemTypes.find(itemId);
    return found != itemTypes.end() ? found->second : 0;
  }
  std::string levelName(int32_t mapId) override {
    const auto found = levels.find(mapId);
    return found != levels.end() ? found->second : "";
  }
  // Converted through unsigned, so that bit 31 prints as job2147483648 and not as a negative
  // number.
  std::string jobNames(int32_t jobBits) override {
    return "job" + std::to_string(static_cast<uint32_t>(jobBits));
  }
  std::string money(int32_t amount) override { return "money" + std::to_string(amount); }
  std::string tokenMoney(int32_t amount) override { return "token" + std::to_string(amount); }
  // No value means that the entry is unknown, which differs from an entry whose text is empty.
  std::optional<std::string> mallEntryText(uint32_t entryId) override {
    const auto found = mallEntries.find(entryId);
    if (found == mallEntries.end()) return std::nullopt;
    return found->second;
  }
  void startCountdown(const std::string& text, int32_t seconds, int32_t flag) override {
    shown.push_back("countdown " + text + "|" + std::to_string(seconds) + "|" +
                    std::to_string(flag));
  }
  void stopCountdown() override { shown.push_back("countdown stop"); }

  // Floating values come out with six decimals, so 1.5 is 1.500000.
  static std::string textOf(const cvdata::FormatArg& value) {
    switch (value.kind) {
      case cvdata::FormatArg::Kind::Signed: return std::to_string(value.signedValue);
      case cvdata::FormatArg::Kind::Unsigned: return std::to_string(value.unsignedValue);
      case cvdata::FormatArg::Kind::Floating: return std::to_string(value.floating);
      case cvdata::FormatArg::Kind::Text: return value.text;
    }
    return "?";
  }

  std::map<std::string, std::string> texts;
  std::map<uint32_t, uint32_t> itemTypes;
  std::map<int32_t, std::string> levels;
  std::map<uint32_t, std::string> mallEntries;
  std::vector<std::string> shown;
};

class PlayerNoticeTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // Each dialog call is noted as name:operation value and answered with 0, save that CItemMall's
    // isShow answers mallShown, read at the call so that a test can change it after SetUp.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                     std::to_string(value));
      return name == "CItemMall" && operation == "isShow" ? int64_t{mallShown} : int64_t{0};
    });
    for (GamePoint* point : {&points_.effects})
      point->set([this](std::string_view name, std::string_view operation, int64_t value) {
        recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                       std::to_string(value));
        return int64_t{0};
      });
    // The old game goes first; without this the new one would be built while the old still exists,
    // as make_unique runs before the assignment.
    game_.reset();
    GameServices services = HeadlessGameTest::services();
    services.notices = &notices_;
    services.connection = &connection_;
    services.deleteEffect = [this](int32_t id, float fade) {
      recorder_.note("deleteEffect " + std::to_string(id) + " " + std::to_string(fade));
    };
    // Copies the body, since the test compares it after the handler has returned.
    services.dialogMessage = [this](uint16_t id, const uint8_t* message, uint32_t length) {
      dialogBodies_.push_back({id, cvgame::msg::Bytes(message, message + length)});
      return 0;
    };
    game_ = std::make_unique<CGame>(std::move(services));
    // Drops what was noted and logged while the game was built, so a test starts with empty
    // records.
    recorder_.calls.clear();
    log_.clear();
  }
  template <typename Message>
  static cvgame::msg::Bytes encoded(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return bytes;
  }
  // The id is read from the whole message, so a cut one is still handed over under its own id. The
  // length must not exceed the size of bytes, or the copy would run past the end.
  int handleBytes(const cvgame::msg::Bytes& bytes, size_t length) {
    uint16_t id = 0;
    cvgame::msg::messageId(bytes.data(), static_cast<uint32_t>(bytes.size()), id);
    // A copy of exactly the given length, so that a read past it is caught.
    const cvgame::msg::Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
    return game_->handleMessage(id, nullptr, cut.data(), static_cast<uint32_t>(cut.size()));
  }
  int handleBytes(const cvgame::msg::Bytes& bytes) { return handleBytes(bytes, bytes.size()); }
  template <typename Message>
  int handle(const Message& message) {
    return handleBytes(encoded(message));
  }
  static cvgame::msg::Mpid wire(const bxMPID& id) {
    cvgame::msg::Mpid mpid;
    mpid.words[0] = id.key;
    mpid.words[1] = id.index;
    return mpid;
  }
  // The user is added as a player as well, under the MPID of the key with index 1, so messages can
  // address it like the others. The fixture itself never deletes it.
  NotedUser* addUser(uint32_t key) {
    auto* user = new NotedUser(recorder_, "me", bxMPID{key, 1});
    game_->addPlayer(user);
    game_->setUser(user);
    return user;
  }

  struct DialogBody {
    uint16_t id;
    cvgame::msg::Bytes bytes;
  };
  RecordingNotices notices_;
  // recorder_ belongs to the base class and so exists before this is built.
  RecordingConnection connection_{recorder_};
  std::vector<DialogBody> dialogBodies_;
  int mallShown = 0;
};

}  // namespace cvgame::world::test
