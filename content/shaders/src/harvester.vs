#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
in vec4 TANGENT;
in vec2 TEXCOORD;
out vec3 mPosition;
out vec3 mNormal;
out vec4 mTangent;
out vec2 mUV;

void main()
{
    mPosition = POSITION;
    mNormal = NORMAL;
    mTangent = TANGENT;
    mUV = TEXCOORD;
    gl_Position = vec4(POSITION, 1.0);
}
