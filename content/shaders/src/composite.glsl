// The final composition of a deferred frame, drawn as one full-screen quad into the
// window. The main file picks what takes part:
//   SSAO  the "ssao_buffer" (rgb: bounced light, a: ambient occlusion) darkens and tints
//   GLOW  the half-size "lightstreaks" image (streaks, blur or glow) is added
//   DOF   the light buffer is read blurred (from its mip chain) away from the focus, with
//         "CameraRange" = (near, far, far - near, -near * far) and "DOFParams" =
//         (strength, focus depth of field, focus distance, sharpest-to-softest mip span)
// Self-lit surfaces (the sky) show their own colour; lit surfaces keep a faint fill of
// their colour so that nothing the camera sees is entirely black.
uniform sampler2D light_accumulation;
uniform sampler2D diffuse_specular;
uniform sampler2D normal_depth;
#ifdef SSAO
uniform sampler2D ssao_buffer;
#endif
#ifdef GLOW
uniform sampler2D lightstreaks;
#endif
#ifdef DOF
uniform vec4 CameraRange;
uniform vec4 DOFParams;
#endif

in vec2 vUV;
out vec4 outColour;

void main()
{
    vec4 nd = texture(normal_depth, vUV);
    vec4 ds = texture(diffuse_specular, vUV);
#ifdef DOF
    float z = CameraRange.x * CameraRange.y / (CameraRange.y - (nd.w * 0.5 + 0.5) * CameraRange.z);
    float away = max(abs(z - DOFParams.z) - DOFParams.y, 0.0) / max(DOFParams.y, 1e-3);
    float lod = clamp(away * DOFParams.x, 0.0, 1.0) * clamp(DOFParams.w, 0.0, 6.0);
    vec3 light = textureLod(light_accumulation, vUV, lod).rgb;
#else
    vec3 light = texture(light_accumulation, vUV).rgb;
#endif
    vec3 colour = light;
    if (isSelfLit(nd))
        colour = ds.rgb;
    else if (!isEmpty(nd))
        colour += ds.rgb * 0.04;
#ifdef SSAO
    vec4 ao = texture(ssao_buffer, vUV);
    if (!isEmpty(nd) && !isSelfLit(nd))
        colour = colour * ao.a + ds.rgb * ao.rgb * 0.35;
#endif
#ifdef GLOW
    colour += texture(lightstreaks, vUV).rgb;
#endif
    outColour = vec4(colour, 1.0);
}
