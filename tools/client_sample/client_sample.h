#pragma once
// Writes the client's sample set from the templates: the data below
// OUT/pv_VERSION/ at the addresses of its filelist.bin (each file under its
// list name, with the list's time as its modification time), the BXP packs
// of the manifest beside the list, and the launcher's game files below
// OUT/game/. With a seed folder it also writes fuzz seeds of the formats it
// produced, one folder per fuzz target. It reads only the templates' folder
// and the named font files, and writes only below OUT (and the seed
// folder): a path there that is a symbolic link stops it.
#include <cstdint>
#include <string>
#include <vector>

#include "sample_manifest.h"

namespace orvix::sample {

// The set's time: 2012-12-27 11:46:46 UTC, the launcher sample's.
constexpr uint32_t kSampleFileTime = 1356608806;

struct ClientSampleOptions {
  std::string templates;  // the folder of manifest.txt and the templates
  std::string out;
  std::string version = "1.0.0.1";  // the client's patch version
  std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
  std::string copyrightFile = "/usr/share/doc/fonts-dejavu-core/copyright";
  std::string seeds;  // empty: no fuzz seeds
};

// What a run wrote, by served name (filelist names, each with a leading "/").
struct ClientSampleResult {
  std::vector<std::string> listed;  // in list order
  std::vector<std::string> packs;   // the packs' file names, beside filelist.bin
  std::vector<std::string> game;    // below OUT/game/
};

bool GenerateClientSample(const ClientSampleOptions& options, ClientSampleResult& result,
                          std::string& error);

// The templates' manifest.txt with the lines of the manifests it includes
// in their place; false with the reason (the manifest and its line) on the
// first fault, a name given twice across them included.
bool LoadSampleManifest(const std::string& templates, std::vector<ManifestEntry>& entries,
                        std::string& error);

// The patch folder of a version "a.b.c.d": "pv_a.b.c.d"; empty when the
// text is not four numbers of 0 to 255.
std::string PatchFolderName(const std::string& version, uint32_t* packed = nullptr);

}  // namespace orvix::sample
