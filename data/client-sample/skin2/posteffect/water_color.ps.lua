-- Water colour: a smoothed frame in five steps per channel.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 dx = float2(2.0 * ddx(uv).x, 0.0);
  float2 dy = float2(0.0, 2.0 * ddy(uv).y);
  float4 c = (tex2D(frame, uv) + tex2D(frame, uv - dx) + tex2D(frame, uv + dx) +
              tex2D(frame, uv - dy) + tex2D(frame, uv + dy)) / 5.0;
  return float4(floor(c.rgb * 4.0 + 0.5) / 4.0, 1.0);
}
]]
