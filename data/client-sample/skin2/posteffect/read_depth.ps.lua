-- The depth texture's content: the scene's depth buffer (stage 1,
-- "$SceneDepth", the window depth from 0 near to 1 far) in the alpha of the
-- queue's 8-bit depth texture, texel for texel of the viewport.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);
sampler2D sceneDepth : register(s1);

float4 main(float2 uv : TEXCOORD0, float2 depthUv : TEXCOORD1) : COLOR0 {
  float d = tex2D(sceneDepth, depthUv).r;
  return float4(d, d, d, d);
}
]]
