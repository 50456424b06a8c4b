#version 330 core
// Each leaf point becomes a leaf card tumbling about its own axis as it falls.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 ProjectionMatrix;
in vec3 pEye[];
in vec3 pData[];
out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBitangent;
out vec2 vUV;

void main()
{
    // Dead leaves wait, unseen, until the stream brings them back.
    float size = pData[0].x * 2.5;
    if (size <= 0.0 || pData[0].y <= 0.0)
        return;
    float spin = pData[0].y * 12.0 + float(gl_PrimitiveIDIn) * 2.1;
    vec3 x = vec3(cos(spin), sin(spin * 0.6) * 0.5, sin(spin)) * size;
    vec3 y = vec3(-sin(spin) * 0.3, cos(spin * 0.8), cos(spin) * 0.3) * size;
    vec3 n = normalize(cross(x, y));
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        vEyePosition = pEye[0] + x * corners[i].x + y * corners[i].y;
        vNormal = n;
        vTangent = normalize(x);
        vBitangent = normalize(y);
        vUV = corners[i] * 0.5 + 0.5;
        gl_Position = ProjectionMatrix * vec4(vEyePosition, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
