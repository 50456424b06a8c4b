// Shared by the light programs: reading the surface under a fragment from the G-buffer
// (see gbuffer.glsl) and the shading every light type uses.
uniform sampler2D diffuse_specular;
uniform sampler2D normal_depth;
uniform vec2 viewport;     // 1 / target size
uniform float projCoeffs[5];

out vec4 outLight;

struct Surface {
    vec3 albedo;
    float specular;
    vec3 normal;
    vec3 position; // eye space
};

// False where nothing was drawn or the surface lights itself.
bool readSurface(out Surface s)
{
    vec2 uv = gl_FragCoord.xy * viewport;
    vec4 nd = texture(normal_depth, uv);
    if (isEmpty(nd) || isSelfLit(nd))
        return false;
    vec4 ds = texture(diffuse_specular, uv);
    s.albedo = ds.rgb;
    s.specular = ds.a;
    s.normal = normalize(nd.xyz);
    s.position = eyePosition(uv * 2.0 - 1.0, nd.w, projCoeffs);
    return true;
}

// Lambert plus Blinn-Phong towards the unit direction `toLight`.
vec3 shade(Surface s, vec3 toLight, vec3 colour)
{
    float diffuseTerm = max(dot(s.normal, toLight), 0.0);
    vec3 h = normalize(toLight + normalize(-s.position));
    float specularTerm = pow(max(dot(s.normal, h), 0.0), 32.0) * s.specular * step(0.0, diffuseTerm);
    return colour * (s.albedo * diffuseTerm + vec3(specularTerm));
}

// Smooth fall-off to nothing at the light's range.
float attenuation(float distance, float range)
{
    float k = clamp(1.0 - distance / max(range, 1e-3), 0.0, 1.0);
    return k * k;
}
