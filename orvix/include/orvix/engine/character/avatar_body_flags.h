#pragma once
// What the atlas renderers read of their owner besides its colours: the
// avatar's robe and sleeve flags, which keep the submeshes a robe or a big
// sleeve covers out of the drawn body.

namespace orvix::engine {

// An owner without this interface counts as having none of the flags set.
class AvatarBodyFlags {
 public:
  virtual ~AvatarBodyFlags() = default;
  // A robe is worn: the legs' submeshes are not drawn.
  virtual bool bodyRobe() const = 0;
  // The body has big sleeves: the submeshes of thread id 12 are not drawn.
  virtual bool bodyBigSleeve() const = 0;
  // A robe or big trousers were worn: the submeshes of thread id 13 are
  // not drawn.
  virtual bool bodyRobeOrBigTrousers() const = 0;
};

}  // namespace orvix::engine
