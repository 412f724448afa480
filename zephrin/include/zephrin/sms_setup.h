#pragma once
// The player's text-message setup as the server sends it (1264 bytes, laid
// out byte for byte as below) and the part of it a friend sees. Every
// record is packed and little-endian; texts are zero-terminated inside
// their fixed fields when the setters wrote them, but the text getters
// never read past a field even when the server's bytes hold no zero.
// Setters answer whether they changed anything.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zephrin {

#pragma pack(push, 1)

// One daily window, times in minutes of the day (hour * 60 + minute).
struct COnePeriod {
  uint8_t open = 0;
  int32_t startTime = 0;
  int32_t endTime = 1439;
  uint8_t changed = 0;

  uint8_t getOpen() const { return open; }
  int32_t getStartTime() const { return startTime; }
  int32_t getEndTime() const { return endTime; }
  // Open and strictly inside (startTime, endTime).
  bool inPeriod(int32_t hour, int32_t minute) const;
};

struct CSmsPeriod {
  static constexpr int kPeriods = 5;

  uint32_t ID = 0;
  COnePeriod periods[kPeriods];

  uint32_t getID() const { return ID; }
  bool timeOKToSendSMS(int32_t hour, int32_t minute) const;
  bool setAllowAllTime();
  bool isAllowAllTime() const;
  // Window index for 1 to 4, window 0 for any other index.
  COnePeriod& Period(int32_t index);
  // Indices 0 to 4; any other index is refused.
  bool setOpen(int32_t index, uint8_t value);
  bool setStartTime(int32_t index, int32_t value);
  bool setEndTime(int32_t index, int32_t value);
};

struct CPersonalInfo {
  static constexpr size_t kPhoneRoom = 30;
  static constexpr size_t kIntroductionRoom = 100;

  uint32_t ID = 0;
  uint32_t RoleID = 0;
  uint32_t area = 0;
  char phoneNumber[kPhoneRoom] = {};
  char selfIntroduce[kIntroductionRoom] = {};
  uint8_t openSMS = 0;
  uint8_t changed = 0;

  uint32_t getID() const { return ID; }
  uint32_t getRoleID() const { return RoleID; }
  uint32_t getArea() const { return area; }
  std::string getPhoneNumber() const;
  std::string getSelfIntroduce() const;
  uint8_t getOpenSMS() const { return openSMS; }
  bool setArea(uint32_t value);
  bool setPhoneNumber(const char* text);
  bool setSelfIntroduce(const char* text);
  bool setOpenSMS(uint8_t value);
};

struct CSmsInfoToFriend {
  CPersonalInfo _personalInfo;
  CSmsPeriod _smsPeriod;

  // Applies a server change record of the given length (kind in byte 6).
  // False for a null record, a kind outside 1 to 10, or a record too short
  // for its kind or whose text has no zero inside the record (these with an
  // Error line); otherwise the setter's answer.
  bool applyChange(const uint8_t* record, size_t length);
};

struct CSmsTemplate {
  static constexpr size_t kNameRoom = 20;
  static constexpr size_t kContentRoom = 140;

  uint32_t ID = 0;
  char name[kNameRoom] = {};
  char content[kContentRoom] = {};
  uint8_t changed = 0;

  uint32_t getID() const { return ID; }
  std::string getName() const;
  std::string getContent() const;
  bool setName(const char* text);
  bool setContent(const char* text);
};

struct CSmsSetup {
  static constexpr int kBlacklistSlots = 60;
  static constexpr int kTemplates = 5;

  CSmsInfoToFriend _smsInfoToFriend;
  uint32_t blacklist[kBlacklistSlots] = {};
  uint8_t blacklistChanged = 0;
  CSmsTemplate templates[kTemplates];

  // Template index for 0 to 4, null otherwise.
  CSmsTemplate* getSmsTemplate(int32_t index);
  bool inBlacklist(uint32_t id) const;
  bool addToBlacklist(uint32_t id);
  bool delFromBlacklist(uint32_t id);
  // The first template whose ID is id: which 0 sets its content, any other
  // value its name. False when no template has that ID.
  bool setTemplate(uint32_t id, int32_t which, const char* text);
};

#pragma pack(pop)

// The server's bytes are copied over the records unchanged.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(COnePeriod) == 10);
static_assert(offsetof(COnePeriod, startTime) == 1 && offsetof(COnePeriod, endTime) == 5);
static_assert(offsetof(COnePeriod, changed) == 9);
static_assert(sizeof(CSmsPeriod) == 54 && offsetof(CSmsPeriod, periods) == 4);
static_assert(sizeof(CPersonalInfo) == 144);
static_assert(offsetof(CPersonalInfo, RoleID) == 4 && offsetof(CPersonalInfo, area) == 8);
static_assert(offsetof(CPersonalInfo, phoneNumber) == 12 &&
              offsetof(CPersonalInfo, selfIntroduce) == 42);
static_assert(offsetof(CPersonalInfo, openSMS) == 142 && offsetof(CPersonalInfo, changed) == 143);
static_assert(sizeof(CSmsInfoToFriend) == 198 && offsetof(CSmsInfoToFriend, _smsPeriod) == 144);
static_assert(sizeof(CSmsTemplate) == 165);
static_assert(offsetof(CSmsTemplate, name) == 4 && offsetof(CSmsTemplate, content) == 24);
static_assert(offsetof(CSmsTemplate, changed) == 164);
static_assert(sizeof(CSmsSetup) == 1264);
static_assert(offsetof(CSmsSetup, blacklist) == 198 &&
              offsetof(CSmsSetup, blacklistChanged) == 438);
static_assert(offsetof(CSmsSetup, templates) == 439);

}  // namespace zephrin
