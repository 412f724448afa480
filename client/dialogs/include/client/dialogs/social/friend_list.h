#pragma once
// The local player's friend list as the server keeps it: the records by
// database id, the rows of the list box (online friends first, then the
// offline ones, each group in id order), the selected row and the view;
// the eight friend messages that change it, the add, delete and answer
// requests with their checks, and the queries the rest of the client and
// the scripts ask. Hints, events, boxes, requests, the list box and the
// script tables go through the port, so the list runs headless. A message
// shorter than its fields is refused with its line and -1 before anything
// changes. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/data/keyed_texts.h"
#include "client/game/messages/friend_messages.h"
#include "zephrin/game_logic_records.h"

namespace client::dialogs {

// An argument of a string-table text: a name or a number.
using FriendTextArg = cvdata::KeyedTextArg;

// What the list asks of the client around it. Every member does nothing
// (or answers the neutral value) until a dialog fills it.
class FriendListPort {
 public:
  virtual ~FriendListPort() = default;
  // A string-table hint with its arguments.
  virtual void showHint(const std::string& /*key*/, const std::vector<FriendTextArg>& /*args*/) {}
  // The key's text formatted with the arguments, cut to at most most bytes.
  virtual std::string formatText(const std::string& /*key*/,
                                 const std::vector<FriendTextArg>& /*args*/, size_t /*most*/) {
    return {};
  }
  // A message box of the button set (0 OK, 4 Accept/Refuse): the first
  // button runs first, the second or the close button second (either may
  // be empty).
  virtual void showBox(const std::string& /*text*/, int32_t /*buttons*/,
                       std::function<void()> /*first*/, std::function<void()> /*second*/) {}
  // A custom event queued for the scripts.
  virtual void postEvent(int32_t /*type*/, int32_t /*data1*/, int32_t /*data2*/) {}
  // The list box shown again from the rows.
  virtual void listRefreshed() {}
  // A request to the game server.
  virtual void send(const cvgame::msg::Bytes& /*request*/) {}
  // The local player: its database id, name and switch word.
  virtual int32_t ownDBID() { return 0; }
  virtual std::string ownName() { return {}; }
  virtual uint64_t ownSwitches() { return 0; }
  // A player in the scene by database id whose switch bit 7 refuses
  // friend requests; false for a player not in the scene.
  virtual bool targetRefusesFriends(int32_t /*dbid*/) { return false; }
  // The friendship effect on the local player, and on a friend's character
  // when it is in the scene.
  virtual void playEffectOnUser(const char* /*effect*/) {}
  virtual void playEffectOnPlayer(int32_t /*dbid*/, const char* /*effect*/) {}
  // The scripts: whether a state runs, "BlackList.IsInBlackList" by name
  // and by id (false when it cannot be asked), and the "FriendTemporary"
  // functions AddFriend, DelFromTmpList and UpdataBtns.
  virtual bool hasScriptState() { return false; }
  virtual bool isBlacklisted(const std::string& /*name*/, const char* /*label*/) { return false; }
  virtual bool isBlacklistedId(int32_t /*dbid*/, const char* /*label*/) { return false; }
  virtual void tempAddFriend(int32_t /*id*/, const std::string& /*name*/, int32_t /*reason*/,
                             int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  virtual void tempDelFromList(const std::string& /*name*/) {}
  virtual void tempUpdateButtons() {}
};

class FriendList {
 public:
  static constexpr int32_t kNoRow = -1;
  static constexpr size_t kMostTypedNameBytes = 30;
  static constexpr size_t kMostNameBytes = zephrin::FriendCard::kNameBytes - 1;
  static constexpr int32_t kSmsTemplateCount = 5;
  static constexpr int kOnlineNoticeBit = 33;
  static constexpr int32_t kEventFriendList = 8;
  static constexpr int32_t kEventFriendDelete = 25;

  explicit FriendList(FriendListPort& port) : port_(port) {}

  // The handler of a friend message id; -1 for another id.
  int32_t handle(uint16_t id, const uint8_t* message, uint32_t length);
  int32_t onFriendList(const uint8_t* message, uint32_t length);
  int32_t onFriendAdd(const uint8_t* message, uint32_t length);
  int32_t onFriendAddAnswer(const uint8_t* message, uint32_t length);
  int32_t onFriendDelete(const uint8_t* message, uint32_t length);
  int32_t onFriendState(const uint8_t* message, uint32_t length);
  // 1 applied to a known friend, -1 for an unknown one or a bad length.
  int32_t onPlayerImmediate(const uint8_t* message, uint32_t length);
  int32_t onFriendRequest(const uint8_t* message, uint32_t length);
  int32_t onFriendName(const uint8_t* message, uint32_t length);

  // The checks before request 110, each refusing with its hint or box.
  void addFriendID(int32_t dbid);
  void addFriendByName(const std::string& name);
  // Request 117 at once.
  void requestDelete(int32_t dbid);
  // Request 731 for the last requester; with none (0) the Error line only.
  void requestAnswer(bool accept);
  // Request 731 for the requester a box names; 0 as above.
  void answerRequest(uint32_t requester, bool accept);
  void addTempFriend(int32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b,
                     int32_t c);
  void delFromTmpIfExist(const std::string& name);

  // The record, or null.
  const zephrin::FriendInfo* findFriendByDBID(int32_t dbid) const;
  // The first record in id order whose name is the same bytes, or null.
  const zephrin::FriendInfo* findFriendByName(const std::string& name) const;
  // The record at a map position, null at or past the end.
  const zephrin::FriendInfo* friendAtPosition(int32_t position) const;
  // The friend exists and both friendships reach their minimum.
  bool checkFriendFavor(int32_t dbid, int32_t minToOther, int32_t minToSelf) const;
  // Empties the records and rows, then shows the list again.
  void clearFriends();
  // The rows rebuilt from the records, then the list box shown again.
  void refreshRows();

  // The script functions' answers; a row outside the rows is unknown.
  int32_t friendCount() const { return static_cast<int32_t>(friends_.size()); }
  std::vector<zephrin::FriendInfo> friendsInMapOrder() const;
  const zephrin::FriendInfo* rowFriend(int32_t row) const;
  int32_t rowDBID(int32_t row) const;
  std::optional<std::string> rowName(int32_t row) const;
  int32_t rowMapID(int32_t row) const;
  const zephrin::CSmsInfoToFriend* rowSmsInfo(int32_t row) const;
  std::optional<std::string> nameByDBID(int32_t dbid) const;
  std::optional<std::string> selectedName() const { return rowName(selectIndex_); }
  void resetSelectIndex() { selectIndex_ = kNoRow; }

  const std::map<int32_t, zephrin::FriendInfo>& friends() const { return friends_; }
  const std::vector<int32_t>& rows() const { return rows_; }
  int32_t selectIndex() const { return selectIndex_; }
  void setSelectIndex(int32_t row) { selectIndex_ = row; }
  int32_t state() const { return state_; }
  void setState(int32_t view) { state_ = view; }
  // The last requester's id, kept until the next request; 0 before any.
  uint32_t requestDBID() const { return requestDBID_; }

  // A record's name: its bytes up to the first zero within the field.
  static std::string nameOf(const zephrin::FriendInfo& info);

 private:
  zephrin::FriendInfo* find(int32_t dbid);
  void sendAdd(const cvgame::msg::FriendAddRequest& request);
  bool blacklisted(const std::string& name, int32_t dbid, bool byName);
  void announceFavour(const std::string& name, uint16_t before, uint16_t after, const char* rise,
                      const char* fall, int32_t effectTarget);

  FriendListPort& port_;
  std::map<int32_t, zephrin::FriendInfo> friends_;  // _mapFriends
  std::vector<int32_t> rows_;                       // _vecRowIndex: map positions
  int32_t selectIndex_ = kNoRow;                    // _nSelectIndex
  int32_t state_ = 0;                               // _nState
  uint32_t requestDBID_ = 0;                        // _nRequestDBID
};

// Installs the "CDlgSoce_Friend" target of the game's message table on the
// list (null removes it). The list outlives its link.
void LinkFriendMessages(FriendList* list);

}  // namespace client::dialogs
