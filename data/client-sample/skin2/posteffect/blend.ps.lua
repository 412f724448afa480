-- The light shafts over the frame: the streaks (stage 1) added where the
-- way to the sun is open (stage 2 holds how much of it is covered).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);
sampler2D streaks : register(s1);
sampler2D covered : register(s2);

float4 main(float2 uv : TEXCOORD0, float2 shaftUv : TEXCOORD1) : COLOR0 {
  float3 c = tex2D(frame, uv).rgb;
  float3 s = tex2D(streaks, shaftUv).rgb * (1.0 - 0.5 * tex2D(covered, shaftUv).r);
  return float4(saturate(c + 0.6 * s), 1.0);
}
]]
