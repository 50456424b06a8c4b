// Vertex stage of the G-buffer programs: eye-space position, normal and tangent frame
// for the fragment stage. Meshes without tangents (tubes, ribbons) get one made up from
// the normal, which is enough for their gentle bump maps.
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
    vec3 t = TANGENT.xyz;
    if (dot(t, t) < 0.25)
        t = abs(normal.y) < 0.9 ? cross(vec3(0.0, 1.0, 0.0), normal) : cross(normal, vec3(1.0, 0.0, 0.0));
    vTangent = normalize(NormalMatrix * t);
    float handedness = TANGENT.w < 0.0 ? -1.0 : 1.0;
    vBitangent = cross(vNormal, vTangent) * handedness;
    vUV = uv;
    gl_Position = ProjectionMatrix * eye;
}
