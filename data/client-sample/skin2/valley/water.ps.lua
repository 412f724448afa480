-- The valley lake's pixel program: the water's colour (the node's, as the
-- pass's constant colour) with a third of the mirrored scene over it, at
-- the water's alpha.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
sampler2D reflection : register(s0);
float4 cWater;

float4 main(float4 clip : TEXCOORD0) : COLOR0 {
  float2 screen = clip.xy / clip.w * float2(0.5, -0.5) + 0.5;
  float4 mirrored = tex2D(reflection, screen);
  return float4(lerp(cWater.rgb, mirrored.rgb, 0.33), cWater.a);
}
]]
program:addConstant("cWater", 123)
