#pragma once
// A data folder for one test suite: the files it is opened with are
// written into a temporary folder, which the data tables read as their
// data folder until it is closed. Suites open it in SetUpTestSuite; the
// item, monster and experience tables start empty then and are emptied
// again at the close.
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "fresh_data_tables.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvchars::test {

class SuiteDataFolder {
 public:
  // The files by name, with their texts.
  void open(const std::map<std::string, std::string>& files) {
    tables_ = std::make_unique<FreshDataTables>();
    folder_ = std::make_unique<orvix::test::TempDir>();
    for (const auto& [name, text] : files) std::ofstream(folder_->path() / name) << text;
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_->path().string());
  }
  void close() {
    mount_.reset();
    folder_.reset();
    tables_.reset();
  }

 private:
  std::unique_ptr<FreshDataTables> tables_;
  std::unique_ptr<orvix::test::TempDir> folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

}  // namespace cvchars::test
