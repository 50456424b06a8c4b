#version 330 core
// grid_params = (n, 1 / n, layer): with layer 1 the body is cut into n x n slabs along
// x and z that step apart, as if the machine were being sliced; with layer 0 it is whole.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat3 NormalMatrix;
uniform vec3 grid_params;

in vec3 mPosition[];
in vec3 mNormal[];
in vec4 mTangent[];
in vec2 mUV[];
out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBitangent;
out vec2 vUV;

void main()
{
    vec3 centre = (mPosition[0] + mPosition[1] + mPosition[2]) / 3.0;
    vec3 shift = vec3(0.0);
    if (grid_params.z > 0.5 && grid_params.x > 1.5) {
        vec2 cell = floor(centre.xz * grid_params.y * 2.0);
        shift = vec3(cell.x, 0.0, cell.y) * 0.15 * grid_params.y * grid_params.x;
    }
    for (int i = 0; i < 3; ++i) {
        vec4 eye = ModelViewMatrix * vec4(mPosition[i] + shift, 1.0);
        vEyePosition = eye.xyz;
        vNormal = normalize(NormalMatrix * mNormal[i]);
        vTangent = normalize(NormalMatrix * mTangent[i].xyz);
        vBitangent = cross(vNormal, vTangent) * (mTangent[i].w < 0.0 ? -1.0 : 1.0);
        vUV = mUV[i];
        gl_Position = ProjectionMatrix * eye;
        EmitVertex();
    }
    EndPrimitive();
}
