!!Q5CS
# An opaque textured pass: the texture lit by the vertex colour, with depth
# test and write, back faces culled.
Shader "sample_opaque" {
	StreamStatic = (POSITION, NORMAL, COLOR0, UV0)
	Pass "opaque" {
		StreamMask = (POSITION, NORMAL, COLOR0, UV0)
		States {
			lighting = FALSE
			cull = BACK
			alphablend = FALSE
			alphatest = FALSE
			ztest = TRUE
			zfunc = LE
			zwrite = TRUE
		}
		Stages {
			{
				colorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)
				alphaop = (REPLACE, TEXTURE, NONE, NONE, 1)
			}
		}
	}
}
