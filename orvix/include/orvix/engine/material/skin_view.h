#pragma once
// The little a Skin2 reads of an old-style skin when it is made from one:
// the shader name and the texture-map names of the first group's first two
// layers. The old-style skin implements it.
namespace orvix::engine {

class OldSkinView {
 public:
  virtual ~OldSkinView() = default;
  // The skin's shader name, or null.
  virtual const char* skinShaderName() const = 0;
  // The texture-map name of layer 0 or 1 of the first group; null when the
  // skin has no group or the group has no such layer.
  virtual const char* firstGroupLayerName(int layer) const = 0;
};

}  // namespace orvix::engine
