// Shared by the light programs: the light's vertex ("POSITION", "NORMAL", "COLOR",
// "TEXCOORD" of the 48-byte light vertex) travels from the vertex stage through the
// geometry stage, which turns it into triangles over the pixels the light can reach, to
// the fragment stage, which shades one G-buffer texel.
//
// The light buffer holds the G-buffer's depth, read-only, and the light pass tests it
// with Greater: whatever the geometry stage emits lies behind every surface the light can
// reach, so the driver's early depth test drops the surfaces behind that before the
// fragment stage runs. Light fragment stages must not write gl_FragDepth, or the test
// would have to wait for them. Stage-specific parts are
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
layout(triangle_strip, max_vertices = 60) out;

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

void emitCorner(vec4 clip)
{
    position = lightPosition[0];
    parameters = lightParameters[0];
    colour = lightColour[0];
    axis = lightAxis[0];
    gl_Position = clip;
    EmitVertex();
}

// A screen rectangle at the far plane: it drops only the pixels where nothing was drawn.
void emitRectangle(vec2 low, vec2 high)
{
    emitCorner(vec4(high.x, high.y, 1.0, 1.0));
    emitCorner(vec4(low.x, high.y, 1.0, 1.0));
    emitCorner(vec4(high.x, low.y, 1.0, 1.0));
    emitCorner(vec4(low.x, low.y, 1.0, 1.0));
    EndPrimitive();
}

// The extent along one screen axis of a sphere's projection, from the two lines through
// the eye that touch it in the plane of that axis and the view direction. `along` is the
// centre's coordinate on the axis, `ahead` its distance in front of the eye (-z), `scale`
// the projection's factor for the axis and `shift` its off-centre term. False when the
// eye is inside the sphere or a touching line runs behind the eye: the extent is then
// unbounded.
bool sphereExtent(float along, float ahead, float radius, float scale, float shift, out vec2 extent)
{
    vec2 c = vec2(along, ahead);
    float touch2 = dot(c, c) - radius * radius;
    if (touch2 <= 0.0)
        return false;
    vec2 across = vec2(-c.y, c.x) * radius;
    vec2 one = c * sqrt(touch2) + across;
    vec2 other = c * sqrt(touch2) - across;
    if (min(one.y, other.y) <= 1.0e-4 * length(c))
        return false;
    vec2 ends = scale * vec2(one.x / one.y, other.x / other.y) + shift;
    extent = vec2(min(ends.x, ends.y), max(ends.x, ends.y));
    return true;
}

// The screen rectangle of a sphere, along the screen axes XAxis and YAxis; the whole
// screen when the sphere reaches the camera's plane.
void emitSphereRectangle(float radius)
{
    vec2 xExtent, yExtent;
    float ahead = -dot(lightPosition[0], cross(XAxis, YAxis));
    if (!sphereExtent(dot(lightPosition[0], XAxis), ahead, radius, ProjectionMatrix[0][0], -ProjectionMatrix[2][0], xExtent) ||
        !sphereExtent(dot(lightPosition[0], YAxis), ahead, radius, ProjectionMatrix[1][1], -ProjectionMatrix[2][1], yExtent)) {
        emitRectangle(vec2(-1.0), vec2(1.0));
        return;
    }
    vec2 low = max(vec2(xExtent.x, yExtent.x), vec2(-1.0));
    vec2 high = min(vec2(xExtent.y, yExtent.y), vec2(1.0));
    if (all(lessThan(low, high)))
        emitRectangle(low, high);
}

// A regular icosahedron whose faces touch the unit sphere: its vertices (0, ±1, ±phi) and
// their rotations, divided by its inradius phi^2 / sqrt(3).
const float phi = 1.6180340;
const float icosahedronInradius = 1.5115226;
const vec3 icosahedronVertices[12] = vec3[12](
    vec3(-1.0, phi, 0.0), vec3(1.0, phi, 0.0), vec3(-1.0, -phi, 0.0), vec3(1.0, -phi, 0.0),
    vec3(0.0, -1.0, phi), vec3(0.0, 1.0, phi), vec3(0.0, -1.0, -phi), vec3(0.0, 1.0, -phi),
    vec3(phi, 0.0, -1.0), vec3(phi, 0.0, 1.0), vec3(-phi, 0.0, -1.0), vec3(-phi, 0.0, 1.0));
const ivec3 icosahedronFaces[20] = ivec3[20](
    ivec3(0, 11, 5), ivec3(0, 5, 1), ivec3(0, 1, 7), ivec3(0, 7, 10), ivec3(0, 10, 11),
    ivec3(1, 5, 9), ivec3(5, 11, 4), ivec3(11, 10, 2), ivec3(10, 7, 6), ivec3(7, 1, 8),
    ivec3(3, 9, 4), ivec3(3, 4, 2), ivec3(3, 2, 6), ivec3(3, 6, 8), ivec3(3, 8, 9),
    ivec3(4, 9, 5), ivec3(2, 4, 11), ivec3(6, 2, 10), ivec3(8, 6, 7), ivec3(9, 8, 1));

// The faces of the icosahedron around a sphere that look away from the eye. A ray through
// a pixel leaves the icosahedron through one of them, behind every point of the sphere on
// that ray: with the camera inside the sphere only the surfaces within reach pass the
// depth test. False, having emitted nothing, when the icosahedron reaches beyond the far
// plane, where its faces would be clipped away.
bool emitBackFaces(float radius)
{
    vec4 corners[12];
    for (int i = 0; i < 12; ++i) {
        corners[i] = ProjectionMatrix * vec4(lightPosition[0] + icosahedronVertices[i] * (radius / icosahedronInradius), 1.0);
        if (corners[i].z > corners[i].w)
            return false;
    }
    for (int i = 0; i < 20; ++i) {
        ivec3 face = icosahedronFaces[i];
        vec3 outward = normalize(icosahedronVertices[face.x] + icosahedronVertices[face.y] + icosahedronVertices[face.z]);
        // The face's plane lies `radius` out from the light; the eye is on its inner side.
        if (dot(outward, lightPosition[0]) + radius <= 0.0)
            continue;
        emitCorner(corners[face.x]);
        emitCorner(corners[face.y]);
        emitCorner(corners[face.z]);
        EndPrimitive();
    }
    return true;
}

// The pixels the sphere of `radius` around the light can reach (the light reaches nothing
// beyond it): the back faces of the icosahedron around it, or, where those reach past the
// far plane, its screen rectangle. Lights wholly behind the camera or switched off emit
// nothing; a radius of 0 means the light reaches every pixel.
void emitReach(float radius)
{
    if (dot(lightColour[0], lightColour[0]) <= 0.0)
        return;
    if (radius <= 0.0) {
        emitRectangle(vec2(-1.0), vec2(1.0));
        return;
    }
    if (-dot(lightPosition[0], cross(XAxis, YAxis)) < -radius)
        return;
    if (!emitBackFaces(radius))
        emitSphereRectangle(radius);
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

// The surface's place and normal, or false where nothing was drawn or the surface lights
// itself. Its colour is read apart (readColour), so that lights can give up on a pixel
// out of their reach before paying for it.
bool readGeometry(out Surface s)
{
    vec2 at = gl_FragCoord.xy * viewport;
    vec4 nd = unpackNormalDepth(texture(normal_depth, at));
    if (!isLit(nd))
        return false;
    s.normal = normalize(nd.xyz);
    s.position = eyePosition(at * 2.0 - 1.0, nd.w, projCoeffs);
    return true;
}

void readColour(inout Surface s)
{
    vec4 ds = texture(diffuse_specular, gl_FragCoord.xy * viewport);
    s.albedo = ds.rgb;
    s.specular = ds.a;
}

bool readSurface(out Surface s)
{
    if (!readGeometry(s))
        return false;
    readColour(s);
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
