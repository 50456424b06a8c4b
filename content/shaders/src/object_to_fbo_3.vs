#version 330 core
in vec3 POSITION;
in vec2 TEXCOORD;
uniform mat4 ModelViewProjectionMatrix;
out vec3 vModel;
out vec2 vUV;

// Captures keep the object's own coordinates: the cloud is drawn later with the
// object's transform.
void main()
{
    vModel = POSITION;
    vUV = TEXCOORD;
    gl_Position = ModelViewProjectionMatrix * vec4(POSITION, 1.0);
}
