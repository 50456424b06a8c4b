// The final composition into the window, shared by the eight "blit*" programs, which
// select their inputs with WITH_SSAO, WITH_GLOW and WITH_DOF (include gbuffer.glsl first):
//   light_accumulation   the lit picture (mipmapped when ssao, dof or glow is on)
//   diffuse_specular     the colour of self-lit surfaces (the sky), shown as it is with
//                        what particles added over it in the light buffer (no light
//                        shades it, so that is all the light buffer holds there)
//   normal_depth         which pixels are self-lit; the depth for the circle of confusion
//   ssao_buffer          rgb bounced light, a visibility (1 = open)       WITH_SSAO
//   lightstreaks         half-size glow, blur or streak image, added      WITH_GLOW
// "CameraRange" = (near, far, far - near, -near * far); "DOFParams" = (strength,
// sharp half-width, focus distance, transition length): sharp within the half-width
// around the focus, fully blurred (times strength) beyond it plus the transition. A
// transition of 0 or less turns the blur off, as the default (1, 1, 0, -1) does.

uniform sampler2D light_accumulation;
uniform sampler2D diffuse_specular;
uniform sampler2D normal_depth;
#ifdef WITH_SSAO
uniform sampler2D ssao_buffer;
#endif
#ifdef WITH_GLOW
uniform sampler2D lightstreaks;
#endif
#ifdef WITH_DOF
uniform vec4 CameraRange;
uniform vec4 DOFParams;
#endif

in vec2 vUV;
out vec4 fragColour;

const float glowStrength = 0.8;

#ifdef WITH_DOF
float circleOfConfusion(float dist)
{
    if (DOFParams.w <= 0.0)
        return 0.0;
    float outside = abs(dist - DOFParams.z) - DOFParams.y;
    return DOFParams.x * clamp(outside / DOFParams.w, 0.0, 1.0);
}

// A disc of taps from a mip level that grows with the circle of confusion.
vec3 defocused(float coc)
{
    float level = coc * 4.0;
    vec2 spread = coc * 6.0 / vec2(textureSize(light_accumulation, 0));
    vec3 sum = textureLod(light_accumulation, vUV, level).rgb;
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * 1.0471976;
        sum += textureLod(light_accumulation, vUV + vec2(cos(a), sin(a)) * spread, level).rgb;
    }
    return sum / 7.0;
}
#endif

void main()
{
    vec4 nd = unpackNormalDepth(textureLod(normal_depth, vUV, 0.0));
    vec3 lit = textureLod(light_accumulation, vUV, 0.0).rgb;
    vec3 colour = lit;
#ifdef WITH_DOF
    float coc = circleOfConfusion(eyeDistance(nd.w, CameraRange));
    if (coc > 0.0)
        colour = mix(colour, defocused(coc), clamp(coc * 2.0, 0.0, 1.0));
#endif
#ifdef WITH_SSAO
    vec4 ambient = texture(ssao_buffer, vUV);
    colour = colour * ambient.a + ambient.rgb;
#endif
    if (isSelfLit(nd))
        colour = textureLod(diffuse_specular, vUV, 0.0).rgb + lit;
#ifdef WITH_GLOW
    colour += texture(lightstreaks, vUV).rgb * glowStrength;
#endif
    fragColour = vec4(colour, 1.0);
}
