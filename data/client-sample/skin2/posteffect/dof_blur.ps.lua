-- The depth of field's blur: a 5 × 5 box of the frame.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 pixel = float2(ddx(uv).x, ddy(uv).y);
  float4 c = 0.0;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) c += tex2D(frame, uv + pixel * float2(x, y));
  return c / 25.0;
}
]]
