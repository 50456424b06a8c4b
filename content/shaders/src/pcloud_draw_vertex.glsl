// Vertex stage of the GPU particle clouds: each point (position, and its age in w) in eye
// space, its sprite sized by distance to between 1 and 32 pixels. The including program's
// main calls emitCloudPoint with the sprite's size in the world.
in vec4 POSITION;
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec2 viewport;
uniform float projCoeffs[5];
out float vAge;
out vec3 vEye;

void emitCloudPoint(float size)
{
    vec4 eye = ModelViewMatrix * vec4(POSITION.xyz, 1.0);
    vEye = eye.xyz;
    vAge = POSITION.w;
    gl_Position = ProjectionMatrix * eye;
    gl_PointSize = clamp(size * ProjectionMatrix[1][1] / max(-eye.z, 0.1) / viewport.y * 0.5, 1.0, 32.0);
}
