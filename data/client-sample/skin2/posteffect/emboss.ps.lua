-- Emboss: the difference of the neighbours above left and below right
-- on a middle grey.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 pixel = float2(ddx(uv).x, ddy(uv).y);
  float3 d = tex2D(frame, uv - pixel).rgb - tex2D(frame, uv + pixel).rgb;
  float l = dot(d, float3(0.299, 0.587, 0.114)) + 0.5;
  return float4(l, l, l, 1.0);
}
]]
