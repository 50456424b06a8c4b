#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
in vec2 TEXCOORD;
uniform vec3 offsetPosition;
uniform vec3 scale;
out vec3 mPosition;
out vec3 mNormal;
out vec2 mUV;

// The tetrahedron's points, scaled and moved into place by the sub-model.
void main()
{
    mPosition = POSITION * scale + offsetPosition;
    mNormal = normalize(NORMAL / scale);
    mUV = TEXCOORD;
    gl_Position = vec4(mPosition, 1.0);
}
