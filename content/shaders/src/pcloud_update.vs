#version 330 core
in vec4 POSITION;
out vec4 vParticle;

void main()
{
    vParticle = POSITION;
    gl_Position = POSITION;
}
