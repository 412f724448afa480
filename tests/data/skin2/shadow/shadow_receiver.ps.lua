-- The shadow receiver's pixel program of the screen checks. Cascade 2
-- holds the casters (the checks make the nearer cascades too small to
-- take them):
-- the cascade-0 map coordinates (v downwards) are taken into cascade 2's
-- map by the cascade mapping, and the ground shows a grey of 0.8 where the
-- map holds nothing and a quarter of it where a caster covered it (the
-- casters write 1 into its red).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mCascade[2];
sampler2D shadowMap : register(s0);

float4 main(float4 shadow : TEXCOORD0) : COLOR0 {
  float2 ndc = shadow.xy / shadow.w;
  float2 cascade0 = float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
  float2 cascade2 = cascade0 * mCascade[1].xy + mCascade[1].zw;
  float cover = tex2D(shadowMap, cascade2).r;
  return float4(0.8, 0.8, 0.8, 1.0) * (1.0 - 0.75 * cover);
}
]]
program:addConstant("mCascade", 111)
