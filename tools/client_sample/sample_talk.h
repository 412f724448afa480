#pragma once
// The sample's talk table (talk.xml): what NPC 1001, the guide, says when
// the stand-in's chat script has it speak (group 1).
#include <vector>

namespace orvix::sample {

// sample_makers.h; not included, so that the tests that read the talk
// lines back do not take the compression library's headers.
struct SampleMakerRow;

inline constexpr int kGuideTalkGroup = 1;
// The guide's lines, by their index in the group.
inline constexpr const char* kGuideTalk[] = {"Welcome to the valley, traveller.",
                                             "Mind the herbs by the path."};

// The maker "talk" (talk.xml).
void AddTalkMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
