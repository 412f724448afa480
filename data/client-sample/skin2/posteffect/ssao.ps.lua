-- Ambient occlusion: the frame darkened by how far the four neighbours two
-- pixels away lie in front of the pixel (depth in stage 1).
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);
sampler2D depth : register(s1);

float4 main(float2 uv : TEXCOORD0, float2 depthUv : TEXCOORD1) : COLOR0 {
  float2 pixel = 2.0 * float2(ddx(depthUv).x, ddy(depthUv).y);
  float d = tex2D(depth, depthUv).a;
  float occluded = saturate((d - tex2D(depth, depthUv + float2(pixel.x, 0.0)).a) * 20.0) +
                   saturate((d - tex2D(depth, depthUv - float2(pixel.x, 0.0)).a) * 20.0) +
                   saturate((d - tex2D(depth, depthUv + float2(0.0, pixel.y)).a) * 20.0) +
                   saturate((d - tex2D(depth, depthUv - float2(0.0, pixel.y)).a) * 20.0);
  float4 c = tex2D(frame, uv);
  return float4(c.rgb * (1.0 - 0.15 * occluded), c.a);
}
]]
