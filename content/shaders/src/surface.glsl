// Fragment stage of the G-buffer surface programs. The program's main file picks the
// features before including this:
//   BUMP       normal from the "bumpmap" sampler
//   PARALLAX   texture coordinate shifted by the "heightmap" sampler
//   ALPHA_TEST cut-outs: texels with little alpha are not drawn
//   CRACKS     texels whose "alphamap" value lies below the "alpha" uniform are not drawn
//   ANIM       animation frames side by side in the texture, chosen by "time" and
//              "AnimationParams" (u scale, v scale, frame count, frames per beat / 4)
//   SCROLL     the texture drifts along v with "time"
uniform sampler2D diffuse;
uniform sampler2D specular;
#ifdef BUMP
uniform sampler2D bumpmap;
#endif
#ifdef PARALLAX
uniform sampler2D heightmap;
#endif
#ifdef CRACKS
uniform sampler2D alphamap;
uniform float alpha;
#endif
#if defined(ANIM) || defined(SCROLL)
uniform float time;
#endif
#ifdef ANIM
uniform vec4 AnimationParams;
#endif

void main()
{
    vec2 uv = vUV;
#ifdef ANIM
    float frame = mod(floor(time * AnimationParams.w * 4.0), AnimationParams.z);
    uv = vec2((clamp(uv.x, 0.001, 0.999) + frame) * AnimationParams.x, uv.y * AnimationParams.y);
#endif
#ifdef SCROLL
    uv.y += time * 0.05;
#endif
#ifdef PARALLAX
    uv = parallax(heightmap, uv, 0.035);
#endif
    vec4 colour = texture(diffuse, uv);
#if defined(ALPHA_TEST) || defined(ANIM)
    if (colour.a < 0.5)
        discard;
    colour.rgb /= colour.a; // registry PNGs hold premultiplied colour
#endif
#ifdef CRACKS
    // Pieces whose value lies above "alpha" are there; the rim just above it darkens, so
    // the seams between the pieces show while they close and fade once alpha is below 0.
    float piece = texture(alphamap, uv).r;
    if (piece < alpha)
        discard;
    colour.rgb *= mix(0.3, 1.0, smoothstep(alpha, alpha + 0.12, piece));
#endif
#ifdef BUMP
    vec3 n = bumpedNormal(texture(bumpmap, uv).rgb);
#else
    vec3 n = gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal);
#endif
    writeGBuffer(colour.rgb, texture(specular, uv).r, n);
}
