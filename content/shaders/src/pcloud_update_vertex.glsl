// Vertex stage of the clouds' update: each particle (position, and its age in w) goes to
// the geometry stage as it is.
in vec4 POSITION;
out vec4 vParticle;

void main()
{
    vParticle = POSITION;
    gl_Position = POSITION;
}
