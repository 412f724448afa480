#pragma once
// An item table for a suite: the tables emptied, the table's bytes written
// as item.bin into a temporary data folder, the folder mounted and the
// client's item database loaded from it; all of it undone when the object
// goes.
#include <fstream>
#include <memory>
#include <string>

#include "client/data/item_db.h"
#include "fresh_data_tables.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvchars::test {

class SuiteItemTable {
 public:
  explicit SuiteItemTable(const std::string& itemBin) {
    std::ofstream(folder_.path() / "item.bin", std::ios::binary) << itemBin;
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.path().string());
    cvdata::ItemDBClient::instance().loadItemInfoBin();
  }

 private:
  FreshDataTables tables_;
  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

}  // namespace cvchars::test
