// Geometry stage of the sprite particles: each point becomes a square facing the eye,
// spanned by "XAxis" and "YAxis" (eye space) and as large as the particle's size, which
// arrives with life and inverse mass in the NORMAL attribute. With SPRITE_TINT defined
// before the include, every corner also carries `spriteTint` (set it before emitting) as
// the flat output sTint.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in vec3 pEye[];
in vec3 pData[]; // size, life, inverse mass

out vec2 sUV;
out vec3 sEye;
out vec3 sData;
#ifdef SPRITE_TINT
flat out vec4 sTint;
vec4 spriteTint;
#endif

uniform mat4 ProjectionMatrix;
uniform vec3 XAxis;
uniform vec3 YAxis;

void spriteCorner(vec2 c, float size)
{
    sUV = c * 0.5 + 0.5;
    sEye = pEye[0] + (XAxis * c.x + YAxis * c.y) * size;
    sData = pData[0];
#ifdef SPRITE_TINT
    sTint = spriteTint;
#endif
    gl_Position = ProjectionMatrix * vec4(sEye, 1.0);
    EmitVertex();
}

void emitSprite(float size)
{
    if (size <= 0.0)
        return;
    spriteCorner(vec2(-1.0, -1.0), size);
    spriteCorner(vec2(1.0, -1.0), size);
    spriteCorner(vec2(-1.0, 1.0), size);
    spriteCorner(vec2(1.0, 1.0), size);
    EndPrimitive();
}
