#pragma once
// The makers of the manifest's "make" lines: each area of the sample set
// (sound, figures, landscape, ...) makes its files in a file of its own and
// lists its makers in sample_makers.cpp. A maker reads the line's words
// after its name and writes the file's bytes, or answers false with the
// reason.
#include <string>
#include <vector>

#include "sample_kit/pack_writers.h"
#include "sample_manifest.h"

namespace orvix::sample {

using SampleMaker = bool (*)(const ManifestEntry& entry, Bytes& bytes, std::string& error);

struct SampleMakerRow {
  const char* name = nullptr;
  SampleMaker make = nullptr;
};

// Every maker, by name.
const std::vector<SampleMakerRow>& SampleMakers();

// The maker of that name, or null.
SampleMaker FindSampleMaker(const std::string& name);

}  // namespace orvix::sample
