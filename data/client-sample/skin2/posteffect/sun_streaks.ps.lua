-- Light streaks: the open sky (black in the dark map) along the way from
-- each pixel to the sun (vScreenLightPos.xy), fading with the distance from
-- it and scaled by its strength (w).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vScreenLightPos : register(c0);
sampler2D darkMap : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 step = (vScreenLightPos.xy - uv) / 16.0;
  float open = 0.0;
  float2 at = uv;
  for (int i = 0; i < 16; ++i) {
    open += 1.0 - tex2D(darkMap, at).r;
    at += step;
  }
  float fade = saturate(1.0 - 1.25 * length(vScreenLightPos.xy - uv));
  float light = open / 16.0 * fade * vScreenLightPos.w;
  return float4(light, light, light, 1.0);
}
]]
program:addConstant("vScreenLightPos", -1)
