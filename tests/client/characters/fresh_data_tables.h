#pragma once
// The process-wide item, monster and experience tables start empty while
// the object lives and are emptied again when it goes: each reads its file
// from the data folder the test mounts, never what an earlier test's folder
// held, and a later test meets none of this one's records.
#include "client/data/item_db.h"
#include "client/data/mob_db.h"

namespace cvchars::test {

class FreshDataTables {
 public:
  FreshDataTables() { empty(); }
  ~FreshDataTables() { empty(); }
  FreshDataTables(const FreshDataTables&) = delete;
  FreshDataTables& operator=(const FreshDataTables&) = delete;

 private:
  static void empty() {
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    cvdata::SkillDBClient::instance() = cvdata::SkillDBClient();
  }
};

}  // namespace cvchars::test
