// The encouragement record: decoding every payload size and length byte,
// the reward flags, the online time on the server clock and the resets.
#include "zephrin/encourage_bytes.h"
#include "zephrin/encourage_record.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

// Drives the encouragement record with a clock set by hand and with reward lists supplied by Lua.
// The record gets ServerSeconds::read as its time source, so time moves only when a test changes
// now; that value is static, and the fixture puts it back to 5000 before each test. Expected log
// lines are compared in full or by prefix, so tests clear the log just before the step they
// examine. The fatigue rules are one shared object, and the test that changes them restores them
// for the tests after it.
struct ServerSeconds {
  static inline uint32_t now = 5000;
  static uint32_t read() { return now; }
};

const std::string kSize1 =
    "[EncourageRecord::decodeMessage] <C> <qorwen> message size<1> error!\r\n";
const std::string kSize2 =
    "[EncourageRecord::decodeMessage] <C> <qorwen> message size<2> error!\r\n";
const std::string kShortFlags =
    "[CArrayForFlag<Size, MinValue>] data size error! less then array size.\r\n";

class EncourageTest : public LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    ServerSeconds::now = 5000;
  }
};

TEST_F(EncourageTest, EveryPayloadSizeAndLengthByte) {
  EncouragePayload payload;
  // 0x81 sets flags 1 and 8, and 0x80 in the last byte sets flag 256, so both ends of the range
  // are seen to arrive.
  payload.flags[0] = 0x81;
  payload.flags[31] = 0x80;
  // From one byte short of the 16-byte header up to the header with all 32 flag bytes.
  for (size_t size = 15; size <= 48; ++size) {
    for (int lengthByte = 0; lengthByte < 256; ++lengthByte) {
      payload.flagLength = static_cast<uint8_t>(lengthByte);
      const std::vector<uint8_t> bytes = payload.bytes(size);
      EncourageRecord record(&ServerSeconds::read);
      record.flags.addFlag(100);  // cleared by a full decode
      log_.clear();
      const uint32_t result = record.decodeMessage(bytes.data(), static_cast<uint32_t>(size));
      // The length byte says how many bytes must follow the header: at size 20 the values 0 to 4
      // pass and 5 is refused. A full decode depends on the real size alone, so 48 bytes with
      // length 0 still load all 32 flag bytes, while 48 bytes with length 33 are refused.
      const bool headerRead = size >= 16 && size >= 16u + lengthByte;
      const bool full = headerRead && size == 48;
      ASSERT_EQ(result, full ? 32u : 0u) << size << "/" << lengthByte;
      const std::string expectedLine = size < 16     ? kSize1
                                       : !headerRead ? kSize2
                                       : full        ? ""
                                                     : kShortFlags;
      ASSERT_EQ(messages(), expectedLine.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{expectedLine})
          << size << "/" << lengthByte;
      // The header values are stored before the flag bytes are checked, so a payload with too few
      // flag bytes returns 0 but still leaves the new counters. A refused header keeps the
      // starting values, with login days at 1.
      EXPECT_EQ(record._nWeeklyLoginDays, headerRead ? 3u : 1u);
      EXPECT_EQ(record._nWeeklyOnlineTime, headerRead ? 0x01020304u : 0u);
      EXPECT_EQ(record._nCurrentOnlineTime, headerRead ? 4000000000u : 0u);
      // Decoding also samples the clock, so that later online time is counted from this moment.
      EXPECT_EQ(record._nLastSampleTime, headerRead ? 5000u : 0u);
      EXPECT_EQ(record.flags.checkFlag(1), full);
      EXPECT_EQ(record.flags.checkFlag(256), full);
      EXPECT_EQ(record.flags.checkFlag(100), !full);
      // addFlag(100) raised the mark; a full decode replaces the flags and lowers it again.
      EXPECT_EQ(record.flags._bFlagsChanged, !full);
    }
  }
}

TEST_F(EncourageTest, FlagNumbersAndTheirBits) {
  EncourageRecord record;
  struct Case {
    uint32_t flag;
    int byte;
    uint8_t bit;
  };
  // Flag n sits in byte (n - 1) / 8 at bit (n - 1) % 8: flag 9 gives byte 1, bit 0, and flag 256
  // gives byte 31, bit 7.
  for (const Case& c :
       {Case{1, 0, 0x01}, Case{8, 0, 0x80}, Case{9, 1, 0x01}, Case{256, 31, 0x80}}) {
    EXPECT_TRUE(record.flags.addFlag(c.flag)) << c.flag;
    EXPECT_EQ(record.flags._flags[c.byte] & c.bit, c.bit) << c.flag;
    EXPECT_FALSE(record.flags.addFlag(c.flag)) << "already set";
  }
  EXPECT_TRUE(messages().empty());
  // The numbers just outside 1 to 256. addFlag asks checkFlag first, which logs its own line, so
  // one bad add leaves two lines and one bad delete leaves one.
  for (uint32_t flag : {0u, 257u}) {
    log_.clear();
    EXPECT_FALSE(record.flags.addFlag(flag));
    const std::string n = std::to_string(flag);
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{
            "[CArrayForFlag<Size, MinValue>::checkFlag] para nData<" + n + "> over flow!\r\n",
            "[CArrayForFlag<Size, MinValue>::addFlag] para nData<" + n + "> over flow!\r\n"}));
    log_.clear();
    record.flags.delFlag(flag);
    EXPECT_EQ(messages(), std::vector<std::string>{"[CArrayForFlag<Size, MinValue>::delFlag] para "
                                                   "nData<" +
                                                   n + "> over flow!\r\n"});
  }
  // The adds above raised the mark, so it is lowered by hand to see which delete raises it again.
  record.flags._bFlagsChanged = false;
  record.flags.delFlag(2);
  EXPECT_FALSE(record.flags._bFlagsChanged) << "clearing a clear flag changes nothing";
  record.flags.delFlag(256);
  EXPECT_TRUE(record.flags._bFlagsChanged);
  EXPECT_FALSE(record.flags.checkFlag(256));
}

TEST_F(EncourageTest, OnlineTimeFollowsTheServerClock) {
  EncourageRecord record(&ServerSeconds::read);
  EXPECT_EQ(record.getCurrentOnlineTime(), 0u);  // the first sample starts the count
  ServerSeconds::now += 1;
  EXPECT_EQ(record.getCurrentOnlineTime(), 1u);
  ServerSeconds::now += 60;
  // Reading the weekly time takes a sample itself, so the 60 seconds are added to the 1 without a
  // separate update.
  EXPECT_EQ(record.getWeeklyOnlineTime(), 61u);
  // A new login with an earlier base: the clock went back, nothing is added,
  // and counting goes on from the new reading.
  ServerSeconds::now = 100;
  EXPECT_EQ(record.getCurrentOnlineTime(), 61u);
  ServerSeconds::now = 102;
  EXPECT_EQ(record.getWeeklyOnlineTime(), 63u);
  EXPECT_EQ(record.updateOnlineTime(), 102u);
}

TEST_F(EncourageTest, ResetsClearTheirOwnRewardsOnly) {
  // Entries that are not numbers, here 'x' and {}, are dropped from the lists. 300 stays in the
  // daily list although no such flag exists, and the third list is not kept.
  ASSERT_TRUE(run(R"lua(
    Encourage = {getEncourageListConfigC = function()
      return {[1] = {3, 'x', 5, 300}, [2] = {7, {}, 256}, [3] = {9}}
    end})lua"));
  // Must come after the script above, because the lists are loaded when the object is made.
  const EncourageConfig config;
  ASSERT_NE(config.list(EncourageConfig::kDaily), nullptr);
  EXPECT_EQ(*config.list(EncourageConfig::kDaily), (std::vector<int32_t>{3, 5, 300}));
  EXPECT_EQ(*config.list(EncourageConfig::kWeekly), (std::vector<int32_t>{7, 256}));
  EXPECT_EQ(config.list(3), nullptr);
  EncourageRecord record(&ServerSeconds::read);
  for (uint32_t flag : {3u, 5u, 7u, 9u, 256u}) record.flags.addFlag(flag);
  // Takes the first sample at 5000; without it the ten seconds that follow would have no starting
  // point.
  record.updateOnlineTime();
  ServerSeconds::now += 10;
  log_.clear();
  record.resetDaily(config);
  // The 300 from the list reaches delFlag and is logged there, and the reset carries on with the
  // rest.
  EXPECT_EQ(messages(),
            std::vector<std::string>{
                "[CArrayForFlag<Size, MinValue>::delFlag] para nData<300> over flow!\r\n"});
  EXPECT_EQ(record._nCurrentOnlineTime, 0u);
  // The reset samples the clock before it clears the daily time, so the ten seconds still reach
  // the weekly counter.
  EXPECT_EQ(record._nWeeklyOnlineTime, 10u);
  EXPECT_FALSE(record.flags.checkFlag(3));
  EXPECT_FALSE(record.flags.checkFlag(5));
  EXPECT_TRUE(record.flags.checkFlag(7));
  // Flag 9 stands only in the third list, so neither reset touches it.
  EXPECT_TRUE(record.flags.checkFlag(9));
  record.resetWeekly(config);
  EXPECT_EQ(record._nWeeklyLoginDays, 0u);
  EXPECT_EQ(record._nWeeklyOnlineTime, 0u);
  EXPECT_FALSE(record.flags.checkFlag(7));
  EXPECT_FALSE(record.flags.checkFlag(256));
  EXPECT_TRUE(record.flags.checkFlag(9));
}

TEST_F(EncourageTest, AMissingConfigurationLeavesTheListsEmpty) {
  struct Case {
    const char* script;
    const char* line;
  };
  // The number in the first two lines is the Lua type code: 0 for nil and 3 for a number.
  const Case cases[] = {
      {"Encourage = nil", "[Encourage]: nObjType(0) is not table! \r\n"},
      {"Encourage = {getEncourageListConfigC = function() return 5 end}",
       "[Encourage.getEncourageListConfigC()]: nObjType(3) is not table! \r\n"},
      {"Encourage = {getEncourageListConfigC = function() error('no lists') end}",
       "[LUA]error occurred when call [EncourageConfig::loadConfig]"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run(c.script));
    log_.clear();
    const EncourageConfig config;
    EXPECT_EQ(config.list(EncourageConfig::kDaily), nullptr) << c.script;
    ASSERT_FALSE(messages().empty()) << c.script;
    // Compares the start of the line only, since the text behind it depends on the Lua error.
    EXPECT_EQ(messages()[0].rfind(c.line, 0), 0u) << messages()[0];
  }
}

TEST_F(EncourageTest, LoginDays) {
  EncourageRecord record;
  EXPECT_EQ(record.getWeeklyContinuousLogin(), 1u);
  for (int day = 0; day < 6; ++day) record.countLoginDay(true);
  EXPECT_EQ(record.getWeeklyContinuousLogin(), 7u);
  // A broken run starts again at 1, because the day of the login counts; only resetWeekly sets 0.
  record.countLoginDay(false);
  EXPECT_EQ(record.getWeeklyContinuousLogin(), 1u);
}

TEST_F(EncourageTest, FatigueSettersStoreAndReturnTheirValue) {
  // A copy, since fatigueRules() gives access to the shared rules that the setters below change.
  const FatigueRules defaults = fatigueRules();
  EXPECT_EQ(defaults, (FatigueRules{10800, 18000, 3600, 1800, 900, 0}));
  // Each setter returns what it stored, so the joined text shows the three type constants followed
  // by the six new rule values.
  EXPECT_EQ(value<std::string>(R"lua(table.concat({FATIGUE_TYPE_NORMAL, FATIGUE_TYPE_DE,
      FATIGUE_TYPE_NO, SetFatigueTime_DE(7200), SetFatigueTime_NO(9000), SetFatigueCallNormal(60),
      SetFatigueCallDE(30), SetFatigueCallNO(15), setFatigueKickRule(FATIGUE_TYPE_NO)}, ' '))lua"),
            "0 1 2 7200 9000 60 30 15 2");
  EXPECT_EQ(fatigueRules(), (FatigueRules{7200, 9000, 60, 30, 15, 2}));
  // Without this the next test would measure the default limits against 7200 and 9000.
  fatigueRules() = defaults;
}

TEST_F(EncourageTest, TheFatigueTypeFollowsThePlayedSecondsAndTheRules) {
  const FatigueRules shorter{7200, 9000, 60, 30, 15, 0};
  struct Case {
    bool apply;
    // Needs 64 bits: 2^40 cut to 32 bits would be 0 and pass for NORMAL instead of NO.
    int64_t seconds;
    const FatigueRules& rules;
    int32_t type;
  } cases[] = {
      {true, 10799, fatigueRules(), FATIGUE_TYPE_NORMAL},
      {true, 10800, fatigueRules(), FATIGUE_TYPE_DE},
      {true, 17999, fatigueRules(), FATIGUE_TYPE_DE},
      {true, 18000, fatigueRules(), FATIGUE_TYPE_NO},
      {true, int64_t{1} << 40, fatigueRules(), FATIGUE_TYPE_NO},
      {true, -5, fatigueRules(), FATIGUE_TYPE_NORMAL},
      {false, 18000, fatigueRules(), FATIGUE_TYPE_NORMAL},
      {true, 7200, shorter, FATIGUE_TYPE_DE},
      {true, 9000, shorter, FATIGUE_TYPE_NO},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FatigueType(c.apply, c.seconds, c.rules), c.type) << c.apply << " " << c.seconds;
}

}  // namespace
}  // namespace zephrin::test
