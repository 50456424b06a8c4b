// Vertex stage of the captures that turn an object into particles.
in vec3 POSITION;
in vec2 TEXCOORD;
// The capture draws through the scene's own program nodes, whose geometry programs
// have the walk compute the model-view matrix (not the product with the projection).
uniform mat4 ModelViewMatrix;
uniform mat4 ProjectionMatrix;
out vec3 vModel;
out vec2 vUV;

// Captures keep the object's own coordinates: the cloud is drawn later with the
// object's transform.
void main()
{
    vModel = POSITION;
    vUV = TEXCOORD;
    gl_Position = ProjectionMatrix * (ModelViewMatrix * vec4(POSITION, 1.0));
}
