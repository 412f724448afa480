#pragma once
// The hit effects over test tables: "texiao.xml", "magiceffect.xml" and
// "hit_modeleffect.xml" written into a temporary data folder, with the
// effect table's peers of support/hit_effect_peers.h.
#include <map>
#include <string>
#include <vector>

#include "client/characters/effect_config_records.h"
#include "client/data/effect_res.h"
#include "kind_points_fixture.h"
#include "support/data_config_mount.h"
#include "support/hit_effect_peers.h"
#include "support/temp_dir.h"

namespace cvchars::test {

// The files of the data folder while the object lives; the effect names
// of "texiao.xml" are given alone.
class HitTables {
 public:
  HitTables(std::vector<std::string>& lines, const std::vector<std::string>& effectNames,
            const std::map<std::string, std::string>& files)
      : recorder_(lines) {
    empty();
    std::string texiao = "<root>";
    for (const std::string& name : effectNames) texiao += "<effect effectname=\"" + name + "\"/>";
    std::ofstream(folder_.path() / "texiao.xml") << texiao << "</root>";
    for (const auto& [name, text] : files) std::ofstream(folder_.path() / name) << text;
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.path().string());
    cvdata::SetEffectManager(&recorder_);
    cvdata::SetEffectCharacters(&characters_);
  }
  ~HitTables() {
    cvdata::SetEffectManager(nullptr);
    cvdata::SetEffectCharacters(nullptr);
    mount_.reset();
    empty();
  }
  HitTables(const HitTables&) = delete;
  HitTables& operator=(const HitTables&) = delete;
  bool mounted() const { return mount_ != nullptr && mount_->mounted(); }

 private:
  static void empty() { cvdata::test::emptyHitEffectTables(); }
  cvdata::test::HitEffectRecorder recorder_;
  cvdata::test::HitEffectCharacters characters_;
  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

}  // namespace cvchars::test
