-- The occlusion image: how much of the way to the sun is covered (white in
-- the dark map).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vScreenLightPos : register(c0);
sampler2D darkMap : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 step = (vScreenLightPos.xy - uv) / 8.0;
  float covered = 0.0;
  float2 at = uv;
  for (int i = 0; i < 8; ++i) {
    covered += tex2D(darkMap, at).r;
    at += step;
  }
  covered /= 8.0;
  return float4(covered, covered, covered, 1.0);
}
]]
program:addConstant("vScreenLightPos", -1)
