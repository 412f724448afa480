#pragma once
// The material variants: Skin2 materials built once from the template
// factories, drawn in place of an object's own material for fogged distant
// objects, for shadow casters, for cartoon outlines and as the default
// material, and the choice of the variant that suits a material. Five
// suffixes name the variants, in order: "Opacity", "CharacterGPU",
// "AlphaTest", "BBWindGrass", "WindGrass".
//
// Threads: checkInited and clear run on the main thread (the script state
// is the main thread's); the choices run where the queue is collected and
// drawn, after checkInited.
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture.h"

namespace orvix::engine {

class Pass2;

class FoggedOptimize {
 public:
  using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;
  using GroupList = std::vector<orvix::utils::AutoRef<orvix::glrender::TexMapGroup>>;
  static constexpr int kSuffixCount = 5;
  static const char* const kSuffixes[kSuffixCount];

  // The one set of the process (never destroyed: clear releases it).
  static FoggedOptimize& instance();

  // Builds the materials the first time (and again after clear): for each
  // suffix "createSkin2_Fogged<S>" and "createSkin2_ProjectShadow<S>" run
  // with a new material in "orvix_load".skin2 (set back to nil after each),
  // the default material from "createSkin2_NoTex()", and the outline
  // materials of the first two suffixes. A script error is logged and not
  // retried.
  void checkInited();
  bool inited() const { return inited_; }

  // The variant for a material (its chosen technique's first pass decides),
  // with the texture it draws with in texture; null when the material keeps
  // its own look, or while the variant is missing.
  Skin2* chooseFogged(Skin2* material, TextureRef& texture);
  Skin2* chooseProjectShadow(Skin2* material, TextureRef& texture);
  // The same for an old-style skin: its shader and texture-map groups.
  Skin2* chooseFoggedForOldSkin(orvix::glrender::IShader* shader, const GroupList& groups,
                                TextureRef& texture);
  Skin2* chooseProjectShadowForOldSkin(orvix::glrender::IShader* shader, const GroupList& groups,
                                       TextureRef& texture);
  // The first pass of the outline material for the material, coloured and
  // sized from the render configuration's cartoon outline; null without.
  Pass2* chooseOutline(Skin2* material);
  Skin2* defaultMaterial() const { return noTex_.get(); }

  const std::vector<Skin2::Ref>& fogged() const { return fogged_; }
  const std::vector<Skin2::Ref>& projectShadow() const { return projectShadow_; }
  Skin2* outline(int index) const {
    return index == 0 || index == 1 ? outline_[index].get() : nullptr;
  }
  Skin2* outlineAlphaTest(int index) const {
    return index == 0 || index == 1 ? outlineAlphaTest_[index].get() : nullptr;
  }

  // Releases every material; the next checkInited builds them again.
  void clear();

 private:
  FoggedOptimize() = default;
  Skin2* chooseFromSkin2(const std::vector<Skin2::Ref>& list, Skin2* material, TextureRef& texture,
                         bool shadow);
  Skin2* chooseForOldSkin(const std::vector<Skin2::Ref>& list, orvix::glrender::IShader* shader,
                          const GroupList& groups, TextureRef& texture);
  void build();

  bool inited_ = false;
  std::vector<Skin2::Ref> fogged_;
  Skin2::Ref noTex_;
  std::vector<Skin2::Ref> projectShadow_;
  Skin2::Ref outline_[2];
  Skin2::Ref outlineAlphaTest_[2];
};

}  // namespace orvix::engine
