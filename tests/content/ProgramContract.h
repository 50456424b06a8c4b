// What the show's code hands each GLSL program: the samplers it binds, the uniforms it
// sets and the vertex attributes it streams, program by program, in the registry's three
// lists. A program must declare (as active) every sampler, uniform and attribute listed
// for it, except those marked "?", which it may leave out; and it may declare no sampler
// or uniform beyond the list, since the code would leave it unbound or unset. The nine
// standard matrices are always allowed, as the device sets them itself.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace show {

// Holds one table that pairs each program's name with the list it is built from and the names its
// active interface is compared with. Name sets that recur across programs are built first, the
// lambda `with` derives larger ones from them, and the finished vector is handed out by const
// reference, so a parameterised test can make one case of each entry. The "?" stays in the stored
// string, so code that reads a set must cut it off before looking the name up in a linked program.
struct ProgramContract {
    std::string name;
    // Passed on unchanged as the second argument of buildProgram, so it has to be the list the
    // registry builds the program from, not a free grouping.
    int list; // 1 transform feedback, 2 vertex and fragment, 3 with an optional geometry stage
    // Arrays are listed by their bare name: the check accepts an active "tex" or "tex[0]" for the
    // entry "tex". The same holds for uniforms such as "Weights".
    std::set<std::string> samplers;
    // Listing a standard matrix here would turn it from allowed into required, since each unmarked
    // entry must be active.
    std::set<std::string> uniforms;   // besides the standard matrices
    // Compared in one direction only: an unmarked semantic must be active, but an active one that
    // is absent here goes unreported. An entry with "?" is therefore not tested at all and only
    // records that the stream is on offer.
    std::set<std::string> attributes; // vertex semantics read
};

// The vector is built on the first call and lives until the program ends, so references to its
// entries stay valid. Being inline, the function shares that one vector among all the sources that
// include it.
inline const std::vector<ProgramContract>& programContracts()
{
    // The table copies these sets into its entries, so they need not outlive the call. A change to
    // one of them alters the contract of every program that uses it.
    const std::set<std::string> mesh = {"POSITION", "NORMAL", "TEXCOORD"};
    const std::set<std::string> tangentMesh = {"POSITION", "NORMAL", "TANGENT", "TEXCOORD"};
    const std::set<std::string> particle = {"POSITION", "NORMAL"};
    // A light is drawn as one point with these four streams, whichever light program is in use.
    // Position and colour must be read; a program that has no need of the other two may drop them.
    const std::set<std::string> light = {"POSITION", "NORMAL?", "COLOR", "TEXCOORD?"};
    const std::set<std::string> quad = {"POSITION"};
    const std::set<std::string> gbuffer = {"diffuse_specular", "normal_depth"};
    const std::set<std::string> lightUniforms = {"viewport", "projCoeffs", "XAxis?", "YAxis?"};
    // Read by every program whose name begins with "blit". Glow adds "lightstreaks" and ambient
    // occlusion adds "ssao_buffer", while depth of field adds uniforms and no sampler.
    const std::set<std::string> composite = {"diffuse_specular", "normal_depth", "light_accumulation"};
    // Takes the set by value, so the shared one stays as it is: with(composite, {"lightstreaks"})
    // gives four names and leaves composite at three. A name that is already in the set is not
    // added twice.
    auto with = [](std::set<std::string> s, std::initializer_list<std::string> more) {
        s.insert(more);
        return s;
    };
    // Each name also becomes the name of a test case, so it must be unique and made of letters,
    // digits and underscores only; GoogleTest rejects duplicates and other characters.
    static const std::vector<ProgramContract> contracts = {
        {"copy_tex_to_vbo", 1, {"position_texture"}, {}, quad},
        {"pcloud_update", 1, {"noise"}, {"deltaTime", "direction"}, quad},
        {"pcloud_update_2", 1, {"noise"}, {"deltaTime", "direction"}, quad},
        {"pcloud_update_3", 1, {"noise"}, {"deltaTime", "direction"}, quad},

        {"blit", 2, composite, {}, quad},
        {"blit_dof", 2, composite, {"CameraRange", "DOFParams"}, quad},
        {"blit_glow", 2, with(composite, {"lightstreaks"}), {}, quad},
        {"blit_ssao", 2, with(composite, {"ssao_buffer"}), {}, quad},
        {"blit_glow_ssao", 2, with(composite, {"lightstreaks", "ssao_buffer"}), {}, quad},
        {"blit_dof_ssao", 2, with(composite, {"ssao_buffer"}), {"CameraRange", "DOFParams"}, quad},
        {"blit_dof_glow", 2, with(composite, {"lightstreaks"}), {"CameraRange", "DOFParams"}, quad},
        {"blit_dof_glow_ssao", 2, with(composite, {"lightstreaks", "ssao_buffer"}), {"CameraRange", "DOFParams"}, quad},
        {"downsample", 2, {"normal_depth"}, {"HalfTexel"}, quad},
        {"ssao", 2, {"normal_depth", "light_accumulation"}, {"gi_radius", "ao_radius"}, quad},
        {"blur", 2, {"tex"}, {"TexelSize"}, quad},
        {"glow", 2, {"tex"}, {"TexelSize", "color"}, quad},
        {"lightstreaks", 2, {"light_accumulation"}, {"TexelSize", "Direction", "Weights", "B"}, quad},
        {"paint_distort", 2, {"flow", "feedback", "tex"}, {"direction", "TexelSize", "deltaTime", "time"}, quad},
        {"texture_blit", 2, {"tex"}, {"color"}, quad},
        {"texture_distort", 2, {"tex"}, {"time", "TexelSize"}, quad},
        {"petal", 2, {"diffuse"}, {}, mesh},
        {"branch", 2, {"diffuse"}, {"time"}, mesh},
        {"water", 2, {"bumpmap", "diffuse", "flow", "overlay"}, {"time", "viewport"}, {"POSITION", "TEXCOORD"}},
        {"deferred_geometry", 2, {"diffuse", "specular"}, {}, mesh},
        {"deferred_geometry_dot3", 2, {"diffuse", "specular", "bumpmap"}, {}, tangentMesh},
        {"deferred_geometry_dot3_alpha", 2, {"diffuse", "specular", "bumpmap"}, {}, tangentMesh},
        {"deferred_geometry_dot3_anim", 2, {"diffuse", "specular", "bumpmap"}, {"time", "AnimationParams", "MorphFactor"}, tangentMesh},
        {"deferred_geometry_dot3_dual_blend", 2, {"diffuse", "specular?", "bumpmap"}, {}, tangentMesh},
        {"deferred_geometry_dot3_cracks", 2, {"diffuse", "specular", "bumpmap", "alphamap"}, {"alpha"}, tangentMesh},
        {"deferred_geometry_dot3_para", 2, {"diffuse", "specular", "bumpmap", "heightmap"}, {}, tangentMesh},
        {"deferred_geometry_dot3_para_anim", 2, {"diffuse", "specular", "bumpmap", "heightmap"}, {"time"}, tangentMesh},
        {"deferred_geometry_cubemap", 2, {"cubemap"}, {}, quad},
        {"deferred_meshlight", 2, {"diffuse"}, {}, {"POSITION", "TEXCOORD"}},
        {"water_plane", 2, {"diffuse", "bumpmap", "flow", "foam"}, {"time"}, tangentMesh},
        {"water_plane_2", 2, {"base", "diffuse", "bumpmap", "flow", "foam"}, {"time", "height"}, tangentMesh},
        {"object_to_fbo", 2, {"diffuse"}, {}, {"POSITION", "TEXCOORD"}},
        {"object_to_fbo_2", 2, {"diffuse"}, {}, {"POSITION", "TEXCOORD"}},
        {"object_to_fbo_3", 2, {"noise"}, {"alpha"}, {"POSITION", "TEXCOORD"}},
        {"pcloud_draw", 2, {"tex"}, {"viewport", "color", "projCoeffs?"}, quad},
        {"pcloud_draw_2", 2, {"particle", "normal_depth"}, {"viewport", "projCoeffs"}, quad},
        {"pcloud_draw_3", 2, {"particle", "normal_depth"}, {"viewport", "projCoeffs"}, quad},
        {"grass", 2, {"diffuse", "specular"}, {"time"}, mesh},
        {"harvester_grass", 2, {"grass", "oat", "specular"}, {"position", "time", "z_offset"}, mesh},
        {"road", 2, {"diffuse", "specular", "bumpmap"}, {}, tangentMesh},
        {"apply_shadow", 2, {"normal_depth", "shadow"}, {"viewport", "projCoeffs", "shadowTexelSize"}, quad},
        {"depth_geometry", 2, {}, {}, quad},
        {"depth_geometry_alpha", 2, {"diffuse"}, {}, {"POSITION", "TEXCOORD"}},
        {"psprings_draw", 2, {}, {"color"}, quad},
        {"psprings_point_draw", 2, {"particle"}, {"viewport", "color"}, quad},
        {"rose_particle", 2, {"particle", "lut", "normal_depth"}, {"viewport", "projCoeffs"}, particle},
        {"text", 2, {"font"}, {"color"}, {"POSITION", "TEXCOORD"}},

        {"deferred_dirlight", 3, gbuffer, lightUniforms, light},
        {"deferred_pointlight", 3, gbuffer, lightUniforms, light},
        {"deferred_cubelight", 3, with(gbuffer, {"cubemap"}), lightUniforms, light},
        {"deferred_spotlight", 3, gbuffer, lightUniforms, light},
        {"deferred_ambientlight", 3, gbuffer, {"viewport", "projCoeffs?", "XAxis?", "YAxis?"}, light},
        {"deferred_particle", 3, {"particle", "noise", "normal_depth"}, {"viewport", "CameraRange", "XAxis", "YAxis", "projCoeffs"},
         {"POSITION", "NORMAL", "COLOR"}},
        {"smoke_particle", 3, {"diffuse", "bumpmap", "noise"}, {"XAxis", "YAxis", "time"}, particle},
        {"paint_particles", 3, {"particle", "lut"}, {"XAxis", "YAxis"}, particle},
        {"rirazo", 3, {"diffuse", "specular", "bumpmap"}, {}, particle},
        {"particle_tetrahedron", 3, {"diffuse", "specular", "bumpmap"}, {}, particle},
        {"mesh_tetrahedron", 3, {"diffuse", "specular", "bumpmap", "flow"}, {"offsetPosition", "scale", "time"},
         {"POSITION", "NORMAL?", "TEXCOORD"}},
        {"harvester", 3, {"diffuse", "specular", "bumpmap", "noise", "lines"}, {"alpha", "offset", "grid_params"}, tangentMesh},
        {"forward_particle", 3, {"normal_depth", "particle", "lut"}, {"XAxis", "YAxis", "viewport", "projCoeffs"}, particle},
        {"rain_particle", 3, {"normal_depth", "particle", "backdrop"}, {"XAxis", "YAxis", "viewport", "projCoeffs"}, particle},
        {"leaf_particles", 3, {"diffuse", "specular", "bumpmap"}, {}, particle},
    };
    return contracts;
}

} // namespace show
