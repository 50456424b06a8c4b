// Shared by the light programs: the light's vertex ("POSITION", "NORMAL", "COLOR",
// "TEXCOORD" of the 48-byte light vertex) travels from the vertex stage through the
// geometry stage, which turns it into a quad over the screen area the light can reach,
// to the fragment stage, which shades one G-buffer texel. Stage-specific parts are
// selected by LIGHT_VERTEX, LIGHT_GEOMETRY or LIGHT_FRAGMENT defined before the include;
// the fragment stage reads the G-buffer, so include gbuffer.glsl before this there.

#ifdef LIGHT_VERTEX
in vec3 POSITION;
in vec3 NORMAL;
in vec3 COLOR;
in vec3 TEXCOORD;
out vec3 lightPosition;
out vec3 lightParameters;
out vec3 lightColour;
out vec3 lightAxis;

void main()
{
    lightPosition = POSITION;
    lightParameters = NORMAL;
    lightColour = COLOR;
    lightAxis = TEXCOORD;
    gl_Position = vec4(POSITION, 1.0); // unused by the geometry stage
}
#endif

#ifdef LIGHT_GEOMETRY
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ProjectionMatrix;
uniform vec3 XAxis;
uniform vec3 YAxis;

in vec3 lightPosition[];
in vec3 lightParameters[];
in vec3 lightColour[];
in vec3 lightAxis[];
flat out vec3 position;
flat out vec3 parameters;
flat out vec3 colour;
flat out vec3 axis;

void emitCorner(vec2 ndc)
{
    position = lightPosition[0];
    parameters = lightParameters[0];
    colour = lightColour[0];
    axis = lightAxis[0];
    gl_Position = vec4(ndc, 0.0, 1.0);
    EmitVertex();
}

void emitRectangle(vec2 low, vec2 high)
{
    emitCorner(vec2(high.x, high.y));
    emitCorner(vec2(low.x, high.y));
    emitCorner(vec2(high.x, low.y));
    emitCorner(vec2(low.x, low.y));
    EndPrimitive();
}

// The screen rectangle of the box of half-size `radius` around the light, spanned by
// XAxis, YAxis and their cross product; the whole screen when the box reaches the
// camera. Lights whose box lies entirely off screen or behind the camera emit nothing.
void emitReach(float radius)
{
    if (dot(lightColour[0], lightColour[0]) <= 0.0)
        return;
    if (radius <= 0.0) {
        emitRectangle(vec2(-1.0), vec2(1.0));
        return;
    }
    vec3 zAxis = cross(XAxis, YAxis);
    vec2 low = vec2(1.0e9);
    vec2 high = vec2(-1.0e9);
    bool crossesCamera = false;
    bool allBehind = true;
    for (int i = 0; i < 8; ++i) {
        vec3 corner = lightPosition[0] + radius * ((i & 1) != 0 ? XAxis : -XAxis)
                                       + radius * ((i & 2) != 0 ? YAxis : -YAxis)
                                       + radius * ((i & 4) != 0 ? zAxis : -zAxis);
        vec4 clip = ProjectionMatrix * vec4(corner, 1.0);
        if (clip.w <= 1.0e-3) {
            crossesCamera = true;
            continue;
        }
        allBehind = false;
        vec2 ndc = clip.xy / clip.w;
        low = min(low, ndc);
        high = max(high, ndc);
    }
    if (allBehind)
        return;
    if (crossesCamera) {
        emitRectangle(vec2(-1.0), vec2(1.0));
        return;
    }
    low = max(low, vec2(-1.0));
    high = min(high, vec2(1.0));
    if (any(greaterThanEqual(low, high)))
        return;
    emitRectangle(low, high);
}
#endif

#ifdef LIGHT_FRAGMENT
uniform sampler2D diffuse_specular;
uniform sampler2D normal_depth;
uniform vec2 viewport;
uniform float projCoeffs[5];

flat in vec3 position;
flat in vec3 parameters;
flat in vec3 colour;
flat in vec3 axis;
out vec4 fragColour;

const float shininess = 32.0;

struct Surface {
    vec3 albedo;
    float specular;
    vec3 normal;
    vec3 position; // eye space
};

// False where nothing was drawn or the surface lights itself.
bool readSurface(out Surface s)
{
    vec2 at = gl_FragCoord.xy * viewport;
    vec4 nd = texture(normal_depth, at);
    if (!isLit(nd))
        return false;
    vec4 ds = texture(diffuse_specular, at);
    s.albedo = ds.rgb;
    s.specular = ds.a;
    s.normal = normalize(nd.xyz);
    s.position = eyePosition(at * 2.0 - 1.0, nd.w, projCoeffs);
    return true;
}

// Lambert diffuse plus Blinn-Phong specular weighted by the surface's specular term;
// toLight is a unit vector.
vec3 shade(Surface s, vec3 toLight, vec3 radiance)
{
    float diffuse = max(dot(s.normal, toLight), 0.0);
    if (diffuse <= 0.0)
        return vec3(0.0);
    vec3 halfway = normalize(toLight + normalize(-s.position));
    float specular = s.specular * pow(max(dot(s.normal, halfway), 0.0), shininess) * (shininess + 8.0) / 25.0;
    return radiance * (s.albedo * diffuse + vec3(specular));
}

// Smooth window that is 1 at the light and reaches exactly 0 at the range.
float rangeFalloff(float dist, float range)
{
    float x = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
    return x * x;
}
#endif
