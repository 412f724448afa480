-- The depth texture's content: the scene's depth (stage 1, "$SceneDepth",
-- 0 near and 1 far) in the alpha of the queue's 8-bit depth texture.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);
sampler2D sceneDepth : register(s1);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float d = tex2D(sceneDepth, uv).r;
  return float4(d, d, d, d);
}
]]
