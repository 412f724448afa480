!!Q5CS
# A blended pass: the texture over what is drawn, by its alpha times the
# vertex alpha; depth tested, not written; both faces.
Shader "sample_blend" {
	StreamStatic = (POSITION, COLOR0, UV0)
	Pass "blend" {
		StreamMask = (POSITION, COLOR0, UV0)
		States {
			lighting = FALSE
			cull = NONE
			alphablend = TRUE
			blendsrc = SRCALPHA
			blenddst = INVSRCALPHA
			alphatest = TRUE
			alphafunc = GT
			alpharef = 0.01
			ztest = TRUE
			zfunc = LE
			zwrite = FALSE
		}
		Stages {
			{
				colorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)
				alphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)
			}
		}
	}
}
