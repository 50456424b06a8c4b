// Vertex stage of the GPU particle clouds: each point (position with its colour, and its
// age in w) in eye space, its sprite spriteSize across in the world (1 to 32 pixels).
// Where the cloud is as dense as captured, about (size / spacing)^2 sprites overlap, each
// covering spriteCover of its square: each adds that share of its colour (vWeight), so a
// fresh cloud shows its source's colours, never brighter, and a spreading one fades. The
// including program declares particleSpacing, spriteSize and spriteCover before this file.
#include <pcloud_particle.glsl>

in vec4 POSITION;
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec2 viewport;
uniform float projCoeffs[5];
out float vAge;
out vec3 vEye;
out vec3 vColour;
out float vWeight;

void emitCloudPoint()
{
    vec4 eye = ModelViewMatrix * vec4(POSITION.xyz, 1.0);
    vEye = eye.xyz;
    vAge = POSITION.w;
    vColour = colourOf(POSITION.xyz);
    gl_Position = ProjectionMatrix * eye;
    float pixelsPerUnit = ProjectionMatrix[1][1] * 0.5 / viewport.y / max(-eye.z, 0.1);
    float size = clamp(spriteSize * pixelsPerUnit, 1.0, 32.0);
    float spacing = particleSpacing * pixelsPerUnit;
    gl_PointSize = size;
    vWeight = min(1.0, spacing * spacing / (size * size * spriteCover));
}
