/*
 * Builds four seed inputs in memory and passes each to the caller's seed callable, which decides
 * where the bytes go.
 */
#pragma once
// Seeds of the keyword filter and mail targets, written with the tests'
// own fixture writers. seed(target, name, text) writes one file.
#include <string>

#include "zephrin/codec_bytes.h"
#include "zephrin/filter_files.h"
#include "zephrin/mail_bytes.h"

template <typename Seed>
void recordAndFileSeeds(Seed seed) {
  using namespace zephrin::test;
  // A std::string made from the literal alone would stop at the terminator and be empty; giving
  // the count makes a one-byte separator.
  const std::string zero(1, '\0');
  // "ushers" holds the overlapping words he, she and hers, and BADWORD differs from its listed
  // form only in case.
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
}
