#version 330 core
// A camera-facing square ("XAxis", "YAxis") around the light, a fifth of its range wide
// on each side; nothing for lights behind the camera or switched off.

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ProjectionMatrix;
uniform vec3 XAxis;
uniform vec3 YAxis;

in vec3 lightPosition[];
in float lightRange[];
in vec3 lightColour[];
out vec2 corner;
flat out vec3 centre;
flat out vec3 colour;

const float spriteScale = 0.2;

void emitCorner(vec2 at, float size)
{
    corner = at;
    centre = lightPosition[0];
    colour = lightColour[0];
    vec3 eye = lightPosition[0] + (XAxis * at.x + YAxis * at.y) * size;
    gl_Position = ProjectionMatrix * vec4(eye, 1.0);
    EmitVertex();
}

void main()
{
    float size = lightRange[0] * spriteScale;
    if (lightPosition[0].z >= -0.05 || size <= 0.0 || dot(lightColour[0], lightColour[0]) <= 0.0)
        return;
    emitCorner(vec2(1.0, 1.0), size);
    emitCorner(vec2(-1.0, 1.0), size);
    emitCorner(vec2(1.0, -1.0), size);
    emitCorner(vec2(-1.0, -1.0), size);
    EndPrimitive();
}
