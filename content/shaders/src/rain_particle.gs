#version 330 core
#include <particle_sprite.glsl>

// A drop is a streak: narrow across, long along the eye's up axis, so that drops falling
// past each other leave overlapping trails that the credits can show through.
void main()
{
    float size = pData[0].x;
    if (size <= 0.0)
        return;
    vec3 across = XAxis * size * 0.4, along = YAxis * size * 4.0;
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        // Outputs are undefined after each EmitVertex, so every corner sets all of them.
        sUV = corners[i] * 0.5 + 0.5;
        sEye = pEye[0] + across * corners[i].x + along * corners[i].y;
        sData = pData[0];
        gl_Position = ProjectionMatrix * vec4(sEye, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
