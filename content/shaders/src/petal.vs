#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
in vec2 TEXCOORD;
// The model-view pair rather than its product: the lettering's capture program draws
// with the matrices this program has the scene walk compute.
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat3 NormalMatrix;
out vec3 vNormal;
out vec2 vUV;

void main()
{
    vNormal = NormalMatrix * NORMAL;
    vUV = TEXCOORD;
    gl_Position = ProjectionMatrix * (ModelViewMatrix * vec4(POSITION, 1.0));
}
