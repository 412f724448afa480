#pragma once
// The sample's player avatar, written by the character library's own
// saver: a skeleton of thirteen bones (pelvis, spine, chest, neck, head, an
// upper arm and a forearm a side, a thigh and a shin a side; the library's
// z is up, the feet stand at 0), the three body parts of the player core
// (the head, the body with the arms, the legs), each a submesh of boxes
// whose vertices are shared between the bones of a joint so that the
// limbs bend, its texture coordinates in its slot's region of the split
// renderer's merged texture, and the actions "idle" (a slow breathing
// sway of two seconds) and "walk" (legs and arms swinging, a loop of one
// second). The parts' textures are patterns computed here, in the user's
// coat or another (sample_avatar_coats.h), and a coat's player core
// dresses the same files in its textures.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

struct SampleMakerRow;

// The bones, in the skeleton's order.
inline constexpr int kAvatarBoneCount = 15;
extern const char* const kAvatarBoneNames[kAvatarBoneCount];

// The body parts: their slot in the player core ("tous", "shentis",
// "tuis"), which is also the region of the merged texture their
// coordinates lie in.
struct AvatarPart {
  const char* name;
  int slot;
  int materialThread;
};
inline constexpr int kAvatarPartCount = 3;
extern const AvatarPart kAvatarParts[kAvatarPartCount];

// The side of each part's texture.
inline constexpr uint32_t kAvatarTextureSide = 128;

// The actions' lengths in seconds.
inline constexpr float kAvatarIdleSeconds = 2.0f;
inline constexpr float kAvatarWalkSeconds = 1.0f;

// A cal3d file of the avatar: "skeleton", a part's name ("head", "body",
// "legs"), "idle" or "walk". False for any other word or a file the saver
// refuses.
bool MakeAvatarFile(const std::string& part, std::vector<uint8_t>& bytes);

// A part's texture in a coat (the user's by default) as PNG bytes; false
// for an unknown part or coat.
bool MakeAvatarTexture(const std::string& part, std::vector<uint8_t>& bytes,
                       const std::string& coat = "");

// The makers' rows: "avatar PART", "avatar_texture PART [COAT]" and
// "avatar_core COAT" (the coat's player core).
void AddAvatarMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
