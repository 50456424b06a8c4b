// Vertex stage of the CPU particles: position in the system's space, and size, life and
// inverse mass through the NORMAL attribute, handed on in eye space.
in vec3 POSITION;
in vec3 NORMAL;
uniform mat4 ModelViewMatrix;
out vec3 pEye;
out vec3 pData;

void main()
{
    pEye = (ModelViewMatrix * vec4(POSITION, 1.0)).xyz;
    pData = NORMAL;
    gl_Position = vec4(pEye, 1.0);
}
