#version 330 core
// Each spray point becomes a square facing the eye: "XAxis" and "YAxis" are the camera's
// right and up directions in the particles' own space, so the square is spanned there and
// then taken to eye space.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec3 XAxis;
uniform vec3 YAxis;
in vec3 pObject[];
in vec3 pData[]; // size, life, inverse mass
in float pScale[];
in float pAlpha[];
out vec2 sUV;
out vec3 sEye;
out float sAlpha;
out vec3 sUp; // the world's up in eye space

void corner(vec2 c, float size)
{
    sUV = c * 0.5 + 0.5;
    sEye = (ModelViewMatrix * vec4(pObject[0] + (XAxis * c.x + YAxis * c.y) * size, 1.0)).xyz;
    sAlpha = pAlpha[0];
    sUp = normalize(mat3(ModelViewMatrix) * vec3(0.0, 1.0, 0.0));
    gl_Position = ProjectionMatrix * vec4(sEye, 1.0);
    EmitVertex();
}

void main()
{
    float size = pData[0].x * 0.5 * pScale[0];
    if (size <= 0.0)
        return;
    corner(vec2(-1.0, -1.0), size);
    corner(vec2(1.0, -1.0), size);
    corner(vec2(-1.0, 1.0), size);
    corner(vec2(1.0, 1.0), size);
    EndPrimitive();
}
