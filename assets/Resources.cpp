#include "assets/Resources.h"

#include "assets/ImageLoaders.h"
#include "assets/ResourceRegistry.h"
#include "assets/ShaderLoader.h"
#include "platform/StartupFailure.h"

#include <cstdio>
#include <sstream>

namespace {

// Render targets

struct TargetSpec {
    const char* name;
    TextureFormat format;
    int32_t width, height; // 0: the window size; -1: half the window size
    TextureFilter magFilter, minFilter;
    TextureWrap wrap;
    bool mipmaps;
};

constexpr int32_t full = 0;
constexpr int32_t half = -1;

int32_t targetSize(int32_t spec, int32_t window)
{
    return spec == full ? window : spec == half ? window / 2 : spec;
}

// Render-target names, in creation order. Depth formats come without comparison.
const TargetSpec renderTargets[] = {
    {"diffuse_specular", TextureFormat::RGBA8, full, full, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"normal_depth", TextureFormat::RGBA16F, full, full, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"normal_depth_half", TextureFormat::RGBA16F, half, half, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"depth", TextureFormat::Depth24Stencil8, full, full, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"light_accumulation", TextureFormat::RGBA8, full, full, TextureFilter::Linear, TextureFilter::LinearMipmapLinear, TextureWrap::ClampToEdge, true},
    {"ssao_buffer", TextureFormat::RGBA8, half, half, TextureFilter::Linear, TextureFilter::Linear, TextureWrap::ClampToEdge, false},
    {"shadow_buffer_1", TextureFormat::Depth24Stencil8, 2048, 2048, TextureFilter::Linear, TextureFilter::Linear, TextureWrap::ClampToEdge, false},
    {"shadow_buffer_2", TextureFormat::Depth24Stencil8, 2048, 2048, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"lightstreaks", TextureFormat::RGBA8, half, half, TextureFilter::Linear, TextureFilter::Linear, TextureWrap::ClampToEdge, false},
    {"temp_buffer", TextureFormat::RGBA8, half, half, TextureFilter::Linear, TextureFilter::Linear, TextureWrap::ClampToEdge, false},
    {"copy_buffer", TextureFormat::RGBA8, half, half, TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Repeat, false},
    {"pcloud_buffer", TextureFormat::RGBA32F, 768, 512, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
    {"pcloud_color", TextureFormat::RGBA8, 768, 512, TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::ClampToEdge, false},
};

// Framebuffers

struct FramebufferSpec {
    const char* name;
    int32_t width, height; // as for render targets
    const char* color0;
    const char* color1;
    const char* depth;
    const char* depthStencil;
};

// "TempBuffer" is scratch that the scene playing owns for the frame, in this order:
//   1. before its deferred frame the scene may fill it for its own passes to read: Rirazo's
//      flowing painting (read by the river, and copied out at once for the next frame),
//      Davov's credits (read by the rain as its backdrop);
//   2. after the particles, the light streaks and the blur use it as their ping-pong
//      target, so a scene that fills it in step 1 runs neither.
// Nothing in it outlives the frame.
const FramebufferSpec framebuffers[] = {
    {"GBuffer", full, full, "diffuse_specular", "normal_depth", nullptr, "depth"},
    {"LBuffer", full, full, "light_accumulation", nullptr, nullptr, "depth"},
    {"SecondaryBuffer", full, full, "light_accumulation", nullptr, nullptr, "depth"}, // the Intro's mirror
    {"SBuffer", half, half, "ssao_buffer", nullptr, nullptr, nullptr}, // the occlusion, or particles for streaks or blur
    {"DSBuffer", half, half, "normal_depth_half", nullptr, nullptr, nullptr},
    {"shadowBuffer1", 2048, 2048, nullptr, nullptr, nullptr, "shadow_buffer_1"},
    {"shadowBuffer2", 2048, 2048, nullptr, nullptr, nullptr, "shadow_buffer_2"},
    {"LightStreaksBuffer", half, half, "lightstreaks", nullptr, nullptr, nullptr},
    {"TempBuffer", half, half, "temp_buffer", nullptr, nullptr, nullptr},
    {"pcloudBuffer", 768, 512, "pcloud_buffer", nullptr, "pcloud_depth", nullptr},
};

void applyParams(Texture& texture, const TextureParams& params)
{
    texture.bind();
    texture.setParams(params);
    texture.unbind();
}

// Loads one stage into the program. A missing or empty file leaves an optional stage
// empty and fails a required one; a file that exists but cannot be expanded fails the
// program.
bool loadStage(ShaderLoader& loader, const std::string& path, ShaderType type, bool required, Ref<Shader>& stage,
               std::string& error)
{
    stage = loader.load(path, type);
    if (stage || (loader.missingFile() && !required))
        return true;
    error = "cannot load shader \"" + path + "\": " + loader.failure();
    return false;
}

// The driver's log with each message that names a line of the expanded source led by the
// file (relative to the shader folder) and line it came from: "blit.fs:4: 0:4(1): error".
std::string tracedLog(const Shader& shader, const std::string& folder, FileSource& files)
{
    std::string text, expanded, ignored;
    std::vector<LineOrigin> origins;
    if (!files.read(shader.name, text) || !expandIncludes(shader.name, text, folder, files, expanded, ignored, &origins))
        return shader.infoLog;
    std::istringstream log(shader.infoLog);
    std::string line, traced;
    while (std::getline(log, line)) {
        // "0:12(3): ..." (Mesa) or "0(12) : ..." (NVIDIA): the line follows the source index.
        int expandedLine = 0;
        if (std::sscanf(line.c_str(), "%*d:%d(", &expandedLine) == 1 ||
            std::sscanf(line.c_str(), "%*d(%d)", &expandedLine) == 1) {
            std::string origin = originOf(origins, expandedLine);
            if (origin.compare(0, folder.size(), folder) == 0)
                origin.erase(0, folder.size());
            if (!origin.empty())
                line = origin + ": " + line;
        }
        traced += line + "\n";
    }
    return traced;
}

// Why a link failed, as far as the program's state tells: the first shader left
// uncompiled is the one that failed, otherwise linking or validation did.
std::string linkFailure(const Program& program, const std::string& folder, FileSource& files)
{
    for (const Ref<Shader>* stage : {&program.vertexShader, &program.fragmentShader, &program.geometryShader}) {
        if (*stage && !(*stage)->glName)
            return "\"" + (*stage)->name + "\" does not compile:\n" + tracedLog(**stage, folder, files);
    }
    return "it does not link:\n" + program.infoLog;
}

// The PNG loader premultiplies only while the registry loads with it.
Ref<Texture> loadImage(const std::string& path, PNGLoader& png, JPEGLoader& jpeg, DDSLoader& dds)
{
    ImageLoader* loader = png.handles(path) ? static_cast<ImageLoader*>(&png)
                          : jpeg.handles(path) ? static_cast<ImageLoader*>(&jpeg)
                          : dds.handles(path)  ? static_cast<ImageLoader*>(&dds)
                                               : nullptr;
    if (!loader) {
        reportStartupFailure("cannot load texture \"%s\": no loader for its file type", path.c_str());
        return nullptr;
    }
    png.premultiply = true;
    Ref<Texture> texture = refCast<Texture>(loader->loadFromFile(path));
    png.premultiply = false;
    if (!texture) {
        reportStartupFailure("cannot load texture \"%s\": %s", path.c_str(), loader->failure().c_str());
        return nullptr;
    }
    if (loader != &dds) {
        // Mipmapped sampling needs the chain, which only the 2D kind builds.
        Ref<Texture2D> flat = refCast<Texture2D>(texture);
        TextureParams params = texture->params();
        params.magFilter = TextureFilter::Linear;
        params.minFilter = flat ? TextureFilter::LinearMipmapLinear : TextureFilter::Linear;
        params.wrapS = params.wrapT = TextureWrap::Repeat;
        applyParams(*texture, params);
        if (flat)
            flat->generateMipmaps();
    }
    return texture;
}

} // namespace

// Programs
//
// The lists are the data folder's whole program set, every program it ships, compiled at
// start-up so that a broken source fails there. No scene draws eight of them today:
// "texture_distort", "deferred_geometry_dot3_para_anim", "deferred_meshlight", "road",
// "psprings_draw", "psprings_point_draw", "paint_particles" and "particle_tetrahedron". They
// are kept in the lists because the set is what the data folder promises to anyone who looks
// a program up by name, live authoring included; compiling them also keeps their sources
// from rotting unnoticed.

// Captured by transform feedback; these may have a geometry stage.
const std::vector<const char*> feedbackProgramNames = {"copy_tex_to_vbo", "pcloud_update", "pcloud_update_2", "pcloud_update_3"};

// Vertex and fragment stages only.
const std::vector<const char*> plainProgramNames = {
    "blit", "blit_dof", "blit_glow", "blit_ssao", "blit_glow_ssao", "blit_dof_ssao", "blit_dof_glow",
    "blit_dof_glow_ssao", "downsample", "ssao", "blur", "glow", "lightstreaks", "paint_distort", "texture_blit",
    "texture_distort", "petal", "branch", "water", "deferred_geometry", "deferred_geometry_dot3",
    "deferred_geometry_dot3_alpha", "deferred_geometry_dot3_anim", "deferred_geometry_dot3_dual_blend",
    "deferred_geometry_dot3_cracks", "deferred_geometry_dot3_para", "deferred_geometry_dot3_para_anim",
    "deferred_geometry_cubemap", "deferred_meshlight", "water_plane", "water_plane_2", "object_to_fbo",
    "object_to_fbo_2", "object_to_fbo_3", "pcloud_draw", "pcloud_draw_2", "pcloud_draw_3", "grass",
    "harvester_grass", "road", "apply_shadow", "depth_geometry", "depth_geometry_alpha", "psprings_draw",
    "psprings_point_draw", "rose_particle", "text",
};

// Vertex, fragment and an optional geometry stage.
const std::vector<const char*> geometryProgramNames = {
    "deferred_dirlight", "deferred_pointlight", "deferred_cubelight", "deferred_spotlight", "deferred_ambientlight",
    "deferred_particle", "smoke_particle", "paint_particles", "rirazo", "particle_tetrahedron",
    "mesh_tetrahedron", "harvester", "forward_particle", "rain_particle", "leaf_particles",
};

// Textures

const std::vector<const char*> textureFileNames = {
    "pattern_01.png", "pattern_02.png", "pattern_03.png", "branch.png", "branch-2.png", "intro_text.png",
    "water-dot3.jpg", "waterbump2.jpg", "riverbottom.jpg", "riverbottom-dot3.jpg", "flow.png",
    "rosemaling_river.png", "rosemaling_river-dot3.png", "fele_sadel.png", "fele_sadel-dot3.png",
    "water_particle.png", "water_particle-dot3.png", "foam.jpg", "iron02.jpg", "iron02-spec.jpg", "iron02-dot3.jpg",
    "iron03.jpg", "iron04.jpg", "iron04-dot3.jpg", "white.png", "black.png", "blue.png", "simple_dot3.jpg",
    "pointlight.png", "bubble1.jpg", "bubble2.jpg", "dust.png", "dust_inv.png", "perlin_noise_seamless.jpg",
    "rosemaling-flow-dot3.png", "grass_strands.png", "oat_texture.png", "cubelight_cube.dds", "PlantsCube512.dds",
    "skog_cubemap.dds", "road01.jpg", "road02.jpg", "road-dot3.jpg", "sand.jpg", "sand-spec.jpg", "sand-dot3.jpg",
    "sand2.jpg", "stort_veiskilt.jpg", "gudbrandsdal.png", "gudbrandsdal-spec.png", "gudbrandsdal-dot3.png",
    "ansikter.jpg", "ansikter-spec.jpg", "ansikter-height.jpg", "ansikter-dot3.jpg", "floor.jpg", "floor-spec.jpg",
    "floor-dot3.jpg", "dome.jpg", "dome-spec.jpg", "dome-height.jpg", "dome-dot3.jpg", "cracking.jpg", "leaf.png",
    "leaf-spec.jpg", "leaf-dot3.jpg", "engel.jpg", "engel-spec.jpg", "engel-height.jpg", "engel-dot3.jpg",
    "face.jpg", "face-spec.jpg", "face-height.jpg", "face-dot3.jpg", "face_ruins.png", "face_ruins-spec.jpg",
    "face_ruins-height.jpg", "face_ruins-dot3.jpg", "face_ruins_2.png", "face_ruins_2-spec.jpg",
    "face_ruins_2-height.jpg", "face_ruins_2-dot3.jpg", "gargoyles-01.jpg", "gargoyles-01-spec.jpg",
    "gargoyles-01-height.jpg", "gargoyles-01-dot3.jpg", "gargoyles-02.jpg", "gargoyles-02-spec.jpg",
    "gargoyles-02-height.jpg", "gargoyles-02-dot3.jpg", "snowground.jpg", "snowground-spec.jpg",
    "snowground-height.jpg", "snowground-dot3.jpg", "wall.jpg", "wall-spec.jpg", "wall-height.jpg", "wall-dot3.jpg",
    "banken.jpg", "banken-spec.jpg", "banken-height.jpg", "banken-dot3.jpg", "felemann.png", "raindrop.png",
    "smoke_gradient.png", "displace_lines.jpg", "overlay_1.png",
};

// Cut-outs whose edges must not wrap round to the opposite edge, where the texture's
// filter would draw a line of the far edge's cover over a transparent border: strands
// tiled across but not along, and single pictures on a card, clamped both ways.
struct EdgeWrap {
    const char* name;
    TextureWrap across, along;
};
const EdgeWrap cutOutTextures[] = {
    {"grass_strands.png", TextureWrap::Repeat, TextureWrap::ClampToEdge},
    {"oat_texture.png", TextureWrap::Repeat, TextureWrap::ClampToEdge},
    {"felemann.png", TextureWrap::Repeat, TextureWrap::ClampToEdge},
    {"face_ruins.png", TextureWrap::ClampToEdge, TextureWrap::ClampToEdge},
    {"face_ruins_2.png", TextureWrap::ClampToEdge, TextureWrap::ClampToEdge},
};

// Meshes

const std::vector<const char*> meshFileNames = {
    "patternsA-1.rmsh", "ruduA-1.rmsh", "rirazoA-1.rmsh", "viroduvererA-1.rmsh", "diruvA-1.rmsh",
    "davovA-1.rmsh", "harvesterA-1.rmsh", "minnesteinA-1.rmsh", "sky-1.rmsh",
};

bool createRenderTargets(int32_t width, int32_t height)
{
    TextureRegistry& registry = TextureRegistry::instance();
    for (const TargetSpec& spec : renderTargets) {
        Ref<Texture2D> target(new Texture2D);
        target->create(targetSize(spec.width, width), targetSize(spec.height, height), spec.format);
        TextureParams params = target->params();
        params.magFilter = spec.magFilter;
        params.minFilter = spec.minFilter;
        params.wrapS = params.wrapT = spec.wrap;
        params.compare = false;
        applyParams(*target, params);
        if (spec.mipmaps)
            target->generateMipmaps();
        registry.add(spec.name, target);
    }
    Ref<RenderBuffer> cloudDepth(new RenderBuffer);
    cloudDepth->create(768, 512, TextureFormat::Depth24);
    registry.add("pcloud_depth", cloudDepth);
    return true;
}

bool createFramebuffers(int32_t width, int32_t height)
{
    const TextureRegistry& textures = TextureRegistry::instance();
    for (const FramebufferSpec& spec : framebuffers) {
        Ref<Framebuffer> framebuffer(new Framebuffer);
        framebuffer->width = targetSize(spec.width, width);
        framebuffer->height = targetSize(spec.height, height);
        const struct {
            int32_t slot;
            const char* texture;
        } attachments[] = {{0, spec.color0}, {1, spec.color1}, {4, spec.depth}, {6, spec.depthStencil}};
        for (const auto& attachment : attachments) {
            if (attachment.texture)
                framebuffer->attach(attachment.slot, textures.find(attachment.texture));
        }
        if (!framebuffer->build()) {
            reportStartupFailure("framebuffer \"%s\" is incomplete", spec.name);
            return false;
        }
        FramebufferRegistry::instance().add(spec.name, framebuffer);
    }
    return true;
}

const ProgramList programLists[3] = {
    {&feedbackProgramNames, true, true},
    {&plainProgramNames, false, false},
    {&geometryProgramNames, true, false},
};

bool loadProgramStages(const char* name, const ProgramList& list, const std::string& folder, FileSource& files,
                       Program& program, std::string& error)
{
    ShaderLoader loader;
    loader.includeDirectory = folder;
    loader.files = &files;
    program.name = name;
    const std::string base = folder + name;
    // Only the programs captured by transform feedback draw nothing, and so may lack a
    // fragment stage; a drawing program without one would link and draw black.
    return loadStage(loader, base + ".vs", ShaderType::Vertex, true, program.vertexShader, error) &&
           loadStage(loader, base + ".fs", ShaderType::Fragment, !list.feedback, program.fragmentShader, error) &&
           (!list.geometry || loadStage(loader, base + ".gs", ShaderType::Geometry, false, program.geometryShader, error));
}

Ref<Program> buildProgram(const char* name, const ProgramList& list, const std::string& folder, FileSource& files,
                          std::string& error)
{
    Ref<Program> program(new Program);
    if (!loadProgramStages(name, list, folder, files, *program, error))
        return nullptr;
    static const char* const positionVarying[] = {"gl_Position"};
    const bool linked = list.feedback ? program->link(1, positionVarying, Program::Separate) : program->link();
    if (!linked) {
        error = "program \"" + std::string(name) + "\" cannot be built: " + linkFailure(*program, folder, files);
        return nullptr;
    }
    return program;
}

bool loadPrograms(const std::string& dataFolder)
{
    const std::string folder = dataFolder + "/shaders/";
    DiskFiles disk;
    for (const ProgramList& list : programLists) {
        for (const char* name : *list.names) {
            std::string error;
            Ref<Program> program = buildProgram(name, list, folder, disk, error);
            if (!program) {
                reportStartupFailure("%s", error.c_str());
                return false;
            }
            ProgramRegistry::instance().add(name, program);
        }
    }
    return true;
}

bool loadTextures(const std::string& dataFolder)
{
    PNGLoader png;
    JPEGLoader jpeg;
    DDSLoader dds;
    TextureRegistry& registry = TextureRegistry::instance();
    for (const char* name : textureFileNames) {
        Ref<Texture> texture = loadImage(dataFolder + "/textures/" + name, png, jpeg, dds);
        if (!texture)
            return false;
        registry.add(name, texture);
    }
    for (const EdgeWrap& cutOut : cutOutTextures) {
        const Ref<Texture>& texture = registry.find(cutOut.name);
        TextureParams params = texture->params();
        params.wrapS = cutOut.across;
        params.wrapT = cutOut.along;
        applyParams(*texture, params);
    }
    return true;
}

bool loadMeshes(const std::string& dataFolder)
{
    RAWMeshLoader loader;
    for (const char* name : meshFileNames) {
        const std::string path = dataFolder + "/models/" + name;
        Ref<Mesh> mesh = refCast<Mesh>(loader.loadFromFile(path));
        if (!mesh) {
            reportStartupFailure("cannot load mesh \"%s\": %s", path.c_str(), loader.failure().c_str());
            return false;
        }
        MeshRegistry::instance().add(name, mesh);
    }
    return true;
}
