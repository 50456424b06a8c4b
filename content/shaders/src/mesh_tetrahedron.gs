#version 330 core
// Each face of the tetrahedron is cut into four; once "time" passes 0 the pieces fly
// apart along their normals, turning as they go. Each piece knows how near its edges a
// point lies, for the brass frame the pieces are set in.
layout(triangles) in;
layout(triangle_strip, max_vertices = 12) out;

uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat3 NormalMatrix;
uniform float time;

in vec3 mPosition[];
in vec3 mNormal[];
in vec2 mUV[];
out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBitangent;
out vec2 vUV;
out vec3 vEdge; // barycentric: the piece's edges are where one coordinate is 0

void piece(vec3 a, vec3 b, vec3 c, vec2 ua, vec2 ub, vec2 uc, float k)
{
    vec3 n = normalize(cross(b - a, c - a));
    float t = max(time, 0.0);
    vec3 centre = (a + b + c) / 3.0;
    vec3 shift = n * t * (0.6 + 0.4 * k) + vec3(0.0, -0.05, 0.0) * t * t;
    float spin = t * (0.5 + k);
    vec3 axis = normalize(cross(n, vec3(0.3, 1.0, 0.2)));
    vec3 pts[3] = vec3[3](a, b, c);
    vec2 uvs[3] = vec2[3](ua, ub, uc);
    vec3 eyeNormal = normalize(NormalMatrix * n);
    for (int i = 0; i < 3; ++i) {
        vec3 r = pts[i] - centre;
        r = r * cos(spin) + cross(axis, r) * sin(spin) + axis * dot(axis, r) * (1.0 - cos(spin));
        vec4 eye = ModelViewMatrix * vec4(centre + r + shift, 1.0);
        vEyePosition = eye.xyz;
        vNormal = eyeNormal;
        vTangent = normalize(NormalMatrix * normalize(b - a));
        vBitangent = cross(vNormal, vTangent);
        vUV = uvs[i];
        vEdge = vec3(i == 0, i == 1, i == 2);
        gl_Position = ProjectionMatrix * eye;
        EmitVertex();
    }
    EndPrimitive();
}

void main()
{
    vec3 a = mPosition[0], b = mPosition[1], c = mPosition[2];
    vec3 ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
    vec2 ua = mUV[0], ub = mUV[1], uc = mUV[2];
    vec2 uab = (ua + ub) * 0.5, ubc = (ub + uc) * 0.5, uca = (uc + ua) * 0.5;
    float k = fract(float(gl_PrimitiveIDIn) * 0.618);
    piece(a, ab, ca, ua, uab, uca, k);
    piece(ab, b, bc, uab, ub, ubc, fract(k + 0.25));
    piece(ca, bc, c, uca, ubc, uc, fract(k + 0.5));
    piece(ab, bc, ca, uab, ubc, uca, fract(k + 0.75));
}
