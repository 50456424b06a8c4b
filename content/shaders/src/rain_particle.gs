#version 330 core
#include <particle_sprite.glsl>

in vec4 pClip[];
out vec2 sScreen;

// A drop is drawn long and thin: the sprite squeezed across and stretched along y.
void main()
{
    float size = max(pData[0].x, 0.0) + 0.15;
    if (pData[0].x <= -0.2)
        return;
    vec3 x = XAxis * size * 0.08, y = YAxis * size * 1.2;
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        // Outputs are undefined after each EmitVertex, so every corner sets all of them.
        sScreen = pClip[0].xy / pClip[0].w * 0.5 + 0.5;
        sUV = corners[i] * 0.5 + 0.5;
        sEye = pEye[0] + x * corners[i].x + y * corners[i].y;
        sData = pData[0];
        gl_Position = ProjectionMatrix * vec4(sEye, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
