#pragma once
// The material line the effect screen cases draw with: the vertex colours,
// no light, no depth, both faces.
namespace orvix::test {

inline constexpr const char* kVertexColourLine =
    "local p = orvix_load.skin2:addNewTech('default'):addPass() "
    "p._bEnableLight = false p._bEnableFog = false p._bEnableZTest = false "
    "p._bEnableZWrite = false p._nCullMode = 2 p._nStageCount = 1 p._nStreamMask = 5 "
    "local s = p:getStage(0) "
    "s._OpColor._nOperate = TEXTUREOP_REPLACE s._OpColor._nArg1 = TEXTUREARG_DIFFUSE "
    "s._OpAlpha._nOperate = TEXTUREOP_REPLACE s._OpAlpha._nArg1 = TEXTUREARG_DIFFUSE";

}  // namespace orvix::test
