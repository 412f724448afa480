#pragma once
// The client's sample set, generated into a folder of its own and served by
// nginx below "/sample/" with the set's file time, as the patch server
// serves it; the client's game files lie in "game/system/" beside it. The
// including target defines ORVIX_CLIENT_SAMPLE_TEMPLATES and has
// tests/orvix/netio (nginx_peer.h) on its include path.
#include <filesystem>
#include <functional>
#include <string>

#include "client_sample.h"
#include "nginx_peer.h"
#include "support/temp_dir.h"

namespace orvix::test {

class ServedSampleSet {
 public:
  // Changes a copy of the templates before the set is generated from it.
  using AlterTemplates = std::function<void(const std::filesystem::path& templates)>;

  explicit ServedSampleSet(const AlterTemplates& alter = nullptr) {
    namespace fs = std::filesystem;
    options_.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
    if (alter) {
      const fs::path copy = dir_.file("templates");
      fs::copy(options_.templates, copy, fs::copy_options::recursive);
      alter(copy);
      options_.templates = copy.string();
    }
    options_.out = dir_.file("out");
    orvix::sample::ClientSampleResult result;
    if (!orvix::sample::GenerateClientSample(options_, result, error_)) return;
    if (!nginx_.running()) {
      error_ = "nginx did not start";
      return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(patch())) {
      if (!entry.is_regular_file()) continue;
      const std::string name = fs::relative(entry.path(), options_.out).generic_string();
      nginx_.put("/sample/" + name, ReadWhole(entry.path()), orvix::sample::kSampleFileTime);
    }
    ok_ = true;
  }

  static std::string ReadWhole(const std::filesystem::path& path) {
    return ReadWholeFile(path.string());
  }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const orvix::sample::ClientSampleOptions& options() const { return options_; }
  // The served version folder, and the address the client's downloads
  // start from.
  std::filesystem::path patch() const { return std::filesystem::path(options_.out) / "pv_1.0.0.1"; }
  std::string dataUrl() const { return nginx_.url("/sample/"); }
  // The folder the launcher starts the client in.
  std::string systemFolder() const {
    return (std::filesystem::path(options_.out) / "game" / "system").string();
  }

 private:
  TempDir dir_;
  orvix::sample::ClientSampleOptions options_;
  orvix::netio::test::NginxPeer nginx_;
  std::string error_;
  bool ok_ = false;
};

}  // namespace orvix::test
