// The blob shadow of a character: a ground decal polygon ("Npolygon", made
// through the engine's object factory and set through its attributes)
// under its transform, textured with the shadow of its look's effect case.
#include <cstring>
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

constexpr const char* kPolygonClass = "Npolygon";

bool isPolygon(const orvix::engine::Node* node) {
  return node != nullptr && std::strcmp(node->GetClassName(), kPolygonClass) == 0;
}

// A new shadow polygon: a ground decal never culled by distance; null
// when the engine makes none.
orvix::utils::AutoRef<orvix::engine::Node> makeShadowPolygon() {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(kPolygonClass);
  orvix::utils::AutoRef<orvix::engine::Node> polygon(
      dynamic_cast<orvix::engine::Node*>(made.get()));
  if (!isPolygon(polygon.get())) {
    orvix::kernel::LogError(
        "[CClientCharBase::setShadowVisible] no shadow polygon can be made\r\n");
    return nullptr;
  }
  q5Kernel_SetObjectAttrib(polygon.get(), "IsProjection", orvix::kernel::AttribValue(int32_t{1}));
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
    if (!isPolygon(_shadowNode.get())) {
      if (_shadowNode != nullptr) _transform->remove(_shadowNode);
      _shadowNode = makeShadowPolygon();
      if (_shadowNode == nullptr) return;
      _transform->append(_shadowNode);
    }
    q5Kernel_SetObjectAttrib(_shadowNode.get(), "Skin",
                             orvix::kernel::AttribValue(effectCase->shadow));
    return;
  }
  if (_shadowNode == nullptr) return;
  if (_transform != nullptr) _transform->remove(_shadowNode);
  _shadowNode = nullptr;
}

}  // namespace client::characters
