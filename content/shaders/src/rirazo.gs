#version 330 core
// Each particle point becomes a small tumbling tetrahedron written into the G-buffer.
layout(points) in;
layout(triangle_strip, max_vertices = 12) out;

uniform mat4 ProjectionMatrix;
in vec3 pEye[];
in vec3 pData[];
out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBitangent;
out vec2 vUV;

void corner(vec3 p, vec3 n, vec2 uv)
{
    vEyePosition = p;
    vNormal = n;
    vTangent = normalize(cross(vec3(0.0, 1.0, 0.3), n));
    vBitangent = cross(n, vTangent);
    vUV = uv;
    gl_Position = ProjectionMatrix * vec4(p, 1.0);
    EmitVertex();
}

void main()
{
    float size = pData[0].x;
    if (size <= 0.0)
        return;
    float spin = float(gl_PrimitiveIDIn) * 1.7 + pData[0].y * 9.0;
    mat3 turn = mat3(cos(spin), sin(spin), 0.0, -sin(spin), cos(spin), 0.0, 0.0, 0.0, 1.0)
              * mat3(1.0, 0.0, 0.0, 0.0, cos(spin * 0.7), sin(spin * 0.7), 0.0, -sin(spin * 0.7), cos(spin * 0.7));
    vec3 v[4] = vec3[4](vec3(0.0, 1.0, 0.0), vec3(-0.94, -0.33, -0.54), vec3(0.94, -0.33, -0.54), vec3(0.0, -0.33, 1.09));
    for (int i = 0; i < 4; ++i)
        v[i] = pEye[0] + turn * v[i] * size;
    ivec3 faces[4] = ivec3[4](ivec3(0, 2, 1), ivec3(0, 3, 2), ivec3(0, 1, 3), ivec3(1, 2, 3));
    for (int f = 0; f < 4; ++f) {
        vec3 a = v[faces[f].x], b = v[faces[f].y], c = v[faces[f].z];
        vec3 n = normalize(cross(b - a, c - a));
        corner(a, n, vec2(0.0, 0.0));
        corner(b, n, vec2(1.0, 0.0));
        corner(c, n, vec2(0.5, 1.0));
        EndPrimitive();
    }
}
