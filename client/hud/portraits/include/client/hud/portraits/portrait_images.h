#pragma once
// The flat pictures of the portraits: "portrait.xml" of the configuration
// folder maps a portrait id to a cut of an image file, with a "default"
// cut for every id it lacks. The file is read once per run, at the first
// lookup; one that cannot be read or has no "root" gives one Info line and
// the default answers from then on. Main thread only.
#include <cstdint>
#include <string>

namespace client::hud {

struct PortraitImage {
  std::string file;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The cut of a portrait id: the table's entry, else the default one
// ("/data/image/icon/portrait/portrait.png" at 0, 0, 40, 40 unless the
// file's "default" element says otherwise). Never fails.
const PortraitImage& PortraitImageOf(int32_t portraitId);

// Forgets the table, the default read from the file and the failed
// attempt, so the next lookup reads the file again (tests, a data reload).
void ForgetPortraitImages();

}  // namespace client::hud
