-- Smoothing: a 3 × 3 Gaussian (1 2 1) of screen pixels.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 dx = float2(ddx(uv).x, 0.0);
  float2 dy = float2(0.0, ddy(uv).y);
  float4 c = 4.0 * tex2D(frame, uv);
  c += 2.0 * (tex2D(frame, uv - dx) + tex2D(frame, uv + dx) + tex2D(frame, uv - dy) +
              tex2D(frame, uv + dy));
  c += tex2D(frame, uv - dx - dy) + tex2D(frame, uv + dx - dy) + tex2D(frame, uv - dx + dy) +
       tex2D(frame, uv + dx + dy);
  return c / 16.0;
}
]]
