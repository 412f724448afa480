!!Q5CS
# A sky's pass: the texture lit by the vertex colour, unfogged, both faces,
# drawn behind everything: depth neither tested nor written.
Shader "sample_sky" {
	StreamStatic = (POSITION, NORMAL, COLOR0, UV0)
	Pass "sky" {
		StreamMask = (POSITION, NORMAL, COLOR0, UV0)
		States {
			lighting = FALSE
			nofog = TRUE
			cull = NONE
			alphablend = FALSE
			alphatest = FALSE
			ztest = FALSE
			zwrite = FALSE
		}
		Stages {
			{
				colorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)
				alphaop = (REPLACE, TEXTURE, NONE, NONE, 1)
			}
		}
	}
}
