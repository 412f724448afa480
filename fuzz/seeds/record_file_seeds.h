#pragma once
// Seeds of the keyword filter, mail, SMS change, talk and move-event
// targets, written with the tests' own fixture writers. seed(target, name,
// text) writes one file.
#include <string>

#include "zephrin/codec_bytes.h"
#include "zephrin/filter_files.h"
#include "zephrin/mail_bytes.h"
#include "zephrin/sms_bytes.h"
#include "zephrin/talk_files.h"

template <typename Seed>
void recordAndFileSeeds(Seed seed) {
  using namespace zephrin::test;
  const std::string zero(1, '\0');
  seed("fuzz_keyword_filter", "utf8",
       "\x01" + chatFilterFile({"BadWord", "\xE4\xBD\xA0\xE5\xA5\xBD", "he", "she", "hers"}) +
           zero + nameFilterFile({"az", "#19968-#40869"}, {"gm", "admin"}) + zero + "$@" + zero +
           "ushers" + zero + "say BADWORD" + zero + "abc" + zero + "\xE4\xBD\xA0\xE5\xA5\xBD" +
           zero + std::string(40, 'a'));
  seed("fuzz_keyword_filter", "gbk",
       zero + chatFilterFile({"\xC4\xE3\xBA\xC3", "ABC"}, "gb2312") + zero +
           nameFilterFile({"#1-#65535"}, {}) + zero + "@" + zero + "\x81\x40" + zero + "xxAbCxx");
  seed("fuzz_mail", "title_list",
       toText(titleList({mailTitle("sender", "title"), mailTitle("", "")})));
  seed("fuzz_mail", "content",
       toText(mailContent(
           "hello", {mailAttachment(0, 3), mailAttachment(130, 310), mailAttachment(10, 0)})));
  std::string changes;
  for (const auto& record :
       {changeValue(1, 5), changeText(2, "intro"), changeValue(3, 1), changeRecord(4),
        changeWindow(5, 2, 1), changeWindow(6, 2, 480), changeWindow(7, 2, 1320), changeRecord(8),
        changeRecord(9), changeText(10, "555")}) {
    changes += static_cast<char>(record.size());
    changes += toText(record);
  }
  seed("fuzz_sms_change", "every_kind", changes);
  seed("fuzz_talk_bin", "two_groups", talkBin({{2, {"two", ""}}, {5, {"five", "\xE4\xBD\xA0"}}}));
  seed("fuzz_move_event", "events",
       "<root><event npcid=\"10\" checktype=\"2\" sensibility=\"5\" para1=\"4\" para2=\"1\">"
       "<executein order=\"2\" in_sa=\"1\" func=\"7\" value1=\"0.5\"/><executeout order=\"1\" "
       "func=\"3\"/></event>"
       "<event npcid=\"10\" checktype=\"3\" sensibility=\"1\"/><event npcid=\"11\" checktype=\"9\" "
       "sensibility=\"99999999999\"/></root>");
}
