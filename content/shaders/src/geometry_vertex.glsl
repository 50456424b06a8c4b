// Vertex stage of the G-buffer programs: eye-space position, normal and tangent frame
// for the fragment stage. Meshes without tangents (tubes, ribbons) pass a zero frame; the
// fragment stage then builds one from the texture coordinates' screen derivatives.
in vec3 POSITION;
in vec3 NORMAL;
in vec4 TANGENT;
in vec2 TEXCOORD;

uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat3 NormalMatrix;

out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBitangent;
out vec2 vUV;

void emitGeometryVertex(vec3 position, vec3 normal, vec2 uv)
{
    vec4 eye = ModelViewMatrix * vec4(position, 1.0);
    vEyePosition = eye.xyz;
    vNormal = normalize(NormalMatrix * normal);
    bool given = dot(TANGENT.xyz, TANGENT.xyz) >= 0.25;
    vTangent = given ? normalize(NormalMatrix * TANGENT.xyz) : vec3(0.0);
    float handedness = TANGENT.w < 0.0 ? -1.0 : 1.0;
    vBitangent = cross(vNormal, vTangent) * handedness;
    vUV = uv;
    gl_Position = ProjectionMatrix * eye;
}
