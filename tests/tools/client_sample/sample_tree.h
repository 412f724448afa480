#pragma once
// The sample set generated into a private folder, and the files of a tree
// read back by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client_sample.h"
#include "sample_manifest.h"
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

// The manifest that data/client-sample ships, parsed, with the lines of
// the manifests it includes in their place.
inline std::vector<ManifestEntry> ShippedManifest() {
  const std::string folder = ORVIX_CLIENT_SAMPLE_TEMPLATES;
  std::vector<ManifestEntry> top, entries;
  std::string error;
  EXPECT_TRUE(ParseSampleManifest(ReadWhole(folder + "/manifest.txt"), top, error)) << error;
  for (ManifestEntry& entry : top) {
    if (entry.kind != MakeKind::Include) {
      entries.push_back(std::move(entry));
      continue;
    }
    std::vector<ManifestEntry> lines;
    EXPECT_TRUE(ParseSampleManifest(ReadWhole(folder + "/" + entry.source), lines, error))
        << entry.source << ": " << error;
    for (ManifestEntry& line : lines) {
      line.manifest = entry.source;
      entries.push_back(std::move(line));
    }
  }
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

}  // namespace orvix::sample::test
