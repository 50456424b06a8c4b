#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
uniform mat4 ModelViewMatrix;
uniform mat4 ModelViewProjectionMatrix;
out vec3 pEye;
out vec3 pData;
out vec4 pClip;

void main()
{
    pEye = (ModelViewMatrix * vec4(POSITION, 1.0)).xyz;
    pData = NORMAL;
    pClip = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
    gl_Position = vec4(pEye, 1.0);
}
