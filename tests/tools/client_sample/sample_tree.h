#pragma once
// The sample set generated into a private folder, and the files of a tree
// read back by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client_sample.h"
#include "sample_manifest.h"
#include "support/sample_entry_script.h"
#include "support/temp_dir.h"

namespace orvix::sample::test {

inline std::string ReadWhole(const std::filesystem::path& path) {
  return orvix::test::ReadWholeFile(path.string());
}

// Every entry below root by its relative name: the bytes of each regular
// file, "<link>" or "<other>" for anything else (folders are left out).
inline std::map<std::string, std::string> TreeFiles(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_symlink())
      files[name] = "<link>";
    else if (entry.is_regular_file())
      files[name] = ReadWhole(entry.path());
    else if (!entry.is_directory())
      files[name] = "<other>";
  }
  return files;
}

// The manifest that data/client-sample ships, with the lines of the
// manifests it includes in their place (the generator's own loader).
inline std::vector<ManifestEntry> ShippedManifest() {
  std::vector<ManifestEntry> entries;
  std::string error;
  EXPECT_TRUE(LoadSampleManifest(ORVIX_CLIENT_SAMPLE_TEMPLATES, entries, error)) << error;
  return entries;
}

class SampleTree {
 public:
  explicit SampleTree(const std::string& seeds = "") {
    options_.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
    options_.out = dir_.file("out");
    options_.seeds = seeds;
    ok_ = GenerateClientSample(options_, result_, error_);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const ClientSampleResult& result() const { return result_; }
  const ClientSampleOptions& options() const { return options_; }
  std::filesystem::path out() const { return options_.out; }
  std::filesystem::path data() const { return out() / "pv_1.0.0.1"; }
  // A served file by its list name ("/data/...").
  std::string served(const std::string& listName) const {
    return ReadWhole(data() / listName.substr(1));
  }
  const orvix::test::TempDir& dir() const { return dir_; }

 private:
  orvix::test::TempDir dir_;
  ClientSampleOptions options_;
  ClientSampleResult result_;
  std::string error_;
  bool ok_ = false;
};

// The served client script with the served files its DoFile lines run in
// their place, for a state that has no file system.
inline std::string ServedEntryScript(const SampleTree& tree) {
  return orvix::test::WithFilesItRuns(
      tree.served("/data/script/client/entry.lua"),
      [&tree](const std::string& path) { return tree.served("/data" + path); });
}

}  // namespace orvix::sample::test
