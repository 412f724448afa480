// The blob shadow of a character: a ground decal polygon under its
// transform, textured with the shadow of its look's effect case.
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

// A new shadow polygon: a ground decal never culled by distance; null
// when the engine makes none.
orvix::utils::AutoRef<orvix::engine::Npolygon> makeShadowPolygon() {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Npolygon");
  orvix::utils::AutoRef<orvix::engine::Npolygon> polygon(
      dynamic_cast<orvix::engine::Npolygon*>(made.get()));
  if (polygon == nullptr) {
    orvix::kernel::LogError(
        "[CClientCharBase::setShadowVisible] no shadow polygon can be made\r\n");
    return polygon;
  }
  polygon->setIsProjection(1);
  polygon->setCullDistance(-1.0f);
  return polygon;
}

}  // namespace

void CClientCharBase::setShadowVisible(bool show) {
  if (_pPetShow != nullptr) _pPetShow->setShadowVisible(show);
  const CharModelConfig* look =
      _bUseMountNode != 0 && _pMountModelConfig != nullptr ? _pMountModelConfig : _pModelConfig;
  if (look == nullptr) return;
  const EffectCase* effectCase = look->_pEffectCase;
  if (show && effectCase != nullptr && !effectCase->shadow.empty() && _transform != nullptr) {
    auto* polygon = dynamic_cast<orvix::engine::Npolygon*>(_shadowNode.get());
    if (polygon == nullptr) {
      if (_shadowNode != nullptr) _transform->remove(_shadowNode);
      orvix::utils::AutoRef<orvix::engine::Npolygon> made = makeShadowPolygon();
      if (made == nullptr) {
        _shadowNode = nullptr;
        return;
      }
      polygon = made.get();
      _shadowNode = orvix::utils::AutoRef<orvix::engine::Node>(made.get());
      _transform->append(_shadowNode);
    }
    polygon->setSkin(effectCase->shadow);
    return;
  }
  if (_shadowNode == nullptr) return;
  if (_transform != nullptr) _transform->remove(_shadowNode);
  _shadowNode = nullptr;
}

}  // namespace client::characters
