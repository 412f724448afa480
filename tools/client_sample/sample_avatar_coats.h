#pragma once
// The coats the sample's avatar figure is drawn in: the user's, and one a
// figure of the showcase valley (the lamp keeper, the wolf, the pup). A
// coat gives the colours of the three parts' textures, and a player core
// that dresses the avatar's skeleton, parts and actions in its textures,
// so that each figure stands and idles as the user's does in colours of
// its own.
#include <string>

#include "png_raster.h"

namespace orvix::sample {

struct AvatarCoat {
  const char* name;  // the word of the manifest's lines; "" for the user's
  Rgba hair, eyes, face, neck;
  Rgba shirt, shirtStripe, seam, belt;
  Rgba trousers, trousersCheck, boots, soles;
};

// The coat of that name ("" the user's, "keeper", "wolf", "pup"), or null.
const AvatarCoat* AvatarCoatNamed(const std::string& name);

// The player core of a figure in a coat of its own, read beside the
// avatar's files: the avatar's skeleton, part 0 of its head, body and legs
// with the textures <coat>_head.png, <coat>_body.png and <coat>_legs.png,
// and the unarmed actions of avatar.xml (0 idle, 1 walk, 2 run). Empty for
// the user's coat, whose core is avatar.xml.
std::string AvatarCoatCore(const AvatarCoat& coat);

}  // namespace orvix::sample
