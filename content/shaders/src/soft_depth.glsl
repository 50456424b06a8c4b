// Soft particles: how much of a sprite fragment at eye depth `z` is in front of the scene
// stored in "normal_depth" at this pixel, fading over `fade` units.
float softVisibility(sampler2D nd, vec2 viewportTexel, float c[5], float z, float fade)
{
    vec2 uv = gl_FragCoord.xy * viewportTexel;
    vec4 scene = unpackNormalDepth(texture(nd, uv));
    if (isEmpty(scene))
        return 1.0;
    float sceneZ = eyePosition(uv * 2.0 - 1.0, scene.w, c).z;
    return clamp((z - sceneZ) / fade, 0.0, 1.0);
}
