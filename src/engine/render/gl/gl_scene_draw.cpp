/*
 * Draws a pass of the 3D scene in a fixed order: opaque meshes, then transparent meshes and
 * billboards, with the background gradient either before them all or between the two groups.
 * DrawWorld and DrawCanvasModels fill a PassView with camera, light and fog, let PrepareDrawList
 * put the batches into prepared_, and hand over to DrawPrepared, which uploads the instance data
 * and walks them. passSerial_ tells whether a mesh program already has this pass's uniforms, and
 * depthCleared_ whether the background may wait. Once gate_ holds the frame, the batch and
 * background methods return without drawing.
 */
#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_resources.h"

namespace engine::gl {

namespace {

glm::vec3 Rgb(glm::vec4 color) {
    return glm::vec3(color);
}

// What of the mesh shader `material` may use in a pass: the same tests the shader makes of the
// uniforms DrawMeshBatch and SetPassUniforms give it.
uint32_t MeshFeatures(const Material& material, const PassView& view) {
    // Lit is the one feature with no uniform behind it: the shader picks its lit or unlit branch
    // when it is compiled, so this bit has to match the material exactly.
    uint32_t features = material.Shader() == ShaderKind::Lit ? MESH_LIT : 0;
    if (material.GetTexture()) features |= MESH_TEXTURE;
    // The limits here (0.5 for switches, 0 for amounts) repeat the fragment shader's own. A looser
    // test there would ask for a piece this variant was built without, and the effect would
    // vanish.
    if (material.GetFloat("_Sdf", 0.0f) > 0.5f) features |= MESH_SDF;
    if (material.GetColor("_SideColor", glm::vec4(0.0f)).a > 0.0f) features |= MESH_SIDE_COLOR;
    if (material.GetFloat("_Flat", 0.0f) > 0.5f) features |= MESH_FLAT;
    if (material.GetFloat("_Gloss", 0.0f) > 0.0f) features |= MESH_GLOSS;
    if (material.GetFloat("_Reflect", 0.0f) > 0.0f) features |= MESH_REFLECT;
    // Fog needs the pass, the lighting and the material to agree. SetPassUniforms folds the first
    // two into uFogRange.z, and the material's part travels as uUseFog.
    if (view.fog && view.lighting->fog && material.GetFloat("_Fog", 1.0f) > 0.5f) features |= MESH_FOG;
    return features;
}

}  // namespace

Result<std::unique_ptr<Program>> GlRenderer::BuildMeshProgram(uint32_t features) {
    auto program = std::make_unique<Program>();
    if (auto built = program->Build(kMeshVertex, kMeshFragment, MeshShaderDefines(features)); !built)
        return Error{built.error()};
    // The cast keeps the low 16 bits, so a feature flag above bit 15 would be lost from the name.
    program->Name(ProgramFamily::Mesh, static_cast<uint16_t>(features));
    return program;
}

// Returns null only when the frame is held back, which tells DrawMeshBatch to stop. If no variant
// can be built it returns unavailable_ instead, so the two cases stay apart. Whatever non-null
// program comes back is already in use, and a real one has this pass's uniforms.
Program* GlRenderer::MeshProgramFor(const Material& material, const PassView& view) {
    // An unlit material's whole shader still leaves MESH_LIT out. With it the shader would light
    // the surface, since no uniform can switch that branch off at run time.
    const uint32_t whole =
        material.Shader() == ShaderKind::Lit ? MESH_ALL_FEATURES : MESH_ALL_FEATURES & ~MESH_LIT;
    uint32_t features = settings_.lighterShaders ? MeshFeatures(material, view) : whole;
    // A variant that already failed will never have a first draw, so the gate is not asked about
    // it and the code goes straight on to the whole shader.
    if (!meshProgramFailed_[features] && HoldsBefore(meshPrograms_[features].get())) return nullptr;
    Program* variant = VariantBuiltOnce(meshPrograms_[features], meshProgramFailed_[features],
                                        [features] { return BuildMeshProgram(features); });
    // The whole shader draws the same pixels, only slower.
    if (variant == nullptr && features != whole) {
        features = whole;
        variant = VariantBuiltOnce(meshPrograms_[whole], meshProgramFailed_[whole],
                                   [whole] { return BuildMeshProgram(whole); });
    }
    // Neither builds (each failure was logged): the batch draws nothing.
    if (variant == nullptr) {
        unavailable_.Use();
        return &unavailable_;
    }
    Program& program = *variant;
    program.Use();
    // Uniform values stay with a program, so one set per pass is enough however many batches share
    // it. Ten batches on one variant cost one SetPassUniforms call; a variant that no batch picks
    // costs none.
    if (meshProgramPass_[features] != passSerial_) {
        SetPassUniforms(program, view);
        meshProgramPass_[features] = passSerial_;
    }
    return &program;
}

// The program must be in use before the call, because glUniform writes to the current program and
// not to the one passed in.
void GlRenderer::SetPassUniforms(Program& program, const PassView& view) {
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(view.right));
    glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(view.up));
    glUniform3fv(program.Uniform("uCameraForward"), 1, glm::value_ptr(view.forward));
    // The particle shader reads neither light nor fog, so it stops after the camera values.
    if (&program == &particleProgram_) return;
    const Lighting& lighting = *view.lighting;
    glUniform3fv(program.Uniform("uSkyColor"), 1, glm::value_ptr(lighting.skyColor));
    glUniform3fv(program.Uniform("uGroundColor"), 1, glm::value_ptr(lighting.groundColor));
    // The light's direction points away from the sun and the shader wants the way towards it. The
    // direction must not be zero, as it cannot be normalised.
    const glm::vec3 towardsSun = -glm::normalize(lighting.sun.direction);
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(towardsSun));
    const glm::vec3 sunColor = lighting.sun.color * lighting.sun.intensity;
    glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));

    // The nearest point lights to the camera win the few slots the shader has.
    std::vector<const PointLight*>& lights = lightOrder_;
    // Clearing keeps the vector's capacity, so later calls rarely allocate. The pointers refer
    // into lighting.pointLights and are good only during this call.
    lights.clear();
    for (const PointLight& light : lighting.pointLights) lights.push_back(&light);
    std::sort(lights.begin(), lights.end(), [&](const PointLight* a, const PointLight* b) {
        return glm::distance(a->position, view.cameraPosition) <
               glm::distance(b->position, view.cameraPosition);
    });
    // The shader's arrays and its loop use a literal 8, so MAX_POINT_LIGHTS must change together
    // with them. Lights past the limit are simply left out, farthest first.
    const int count = std::min<int>(static_cast<int>(lights.size()), Lighting::MAX_POINT_LIGHTS);
    glm::vec4 positions[Lighting::MAX_POINT_LIGHTS];
    glm::vec4 colors[Lighting::MAX_POINT_LIGHTS];
    for (int i = 0; i < count; ++i) {
        // The shader divides the distance by this range, so a range of 0 is raised to 0.001 to
        // keep the division defined.
        positions[i] = glm::vec4(lights[i]->position, std::max(lights[i]->range, 1e-3f));
        colors[i] = glm::vec4(lights[i]->color * lights[i]->intensity, 1.0f);
    }
    glUniform1i(program.Uniform("uPointCount"), count);
    if (count > 0) {
        glUniform4fv(program.Uniform("uPointPosition"), count, glm::value_ptr(positions[0]));
        glUniform4fv(program.Uniform("uPointColor"), count, glm::value_ptr(colors[0]));
    }
    // The end is kept above the start because smoothstep is undefined when its edges meet: start
    // 10 and end 10 give 10 and 10.001. The last value is the height by which the shader divides
    // gl_FragCoord.y to find its place in the gradient.
    glUniform4f(program.Uniform("uFogRange"), lighting.fogStart,
                std::max(lighting.fogEnd, lighting.fogStart + 1e-3f), view.fog && lighting.fog ? 1.0f : 0.0f,
                static_cast<float>(drawSize_.y));
    glUniform3fv(program.Uniform("uFogTop"), 1, glm::value_ptr(view.fogTop));
    glUniform3fv(program.Uniform("uFogBottom"), 1, glm::value_ptr(view.fogBottom));
}

// Blended materials test depth but do not write it, so a nearer transparent surface never hides
// one drawn after it. The depth mask stays as the last batch left it, and DrawPrepared turns it
// back on at the end.
void GlRenderer::SetMaterialState(const Material& material, bool billboards) {
    switch (material.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage stays right. Alpha 0.5 over
            // an opaque pixel gives 0.5 + 1 * 0.5 = 1; with GL_SRC_ALPHA for both it would be 0.25
            // + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The particle shader has already multiplied additive colour by its alpha. Using
            // GL_SRC_ALPHA here as well would apply it twice, and a particle at 0.5 would add only
            // a quarter of its colour.
            if (billboards) {
                glBlendFunc(GL_ONE, GL_ONE);
            } else {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            }
            glDepthMask(GL_FALSE);
            break;
    }
    // Flat, camera-facing shapes have no inside to hide, so culling could only make them
    // disappear, for example when a negative scale flips their winding.
    const bool twoSided = material.doubleSided || billboards || material.Shader() == ShaderKind::Sprite ||
                          material.GetFloat("_Billboard", 0.0f) > 0.5f;
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void GlRenderer::DrawMeshBatch(const DrawBatch& batch, const PassView& view) {
    if (gate_.Holding()) return;
    const Material& material = *batch.material;
    Program* chosen = MeshProgramFor(material, view);
    if (chosen == nullptr) return;  // the frame is held back
    Program& program = *chosen;
    SetMaterialState(material, false);

    // Variants are shared between materials, so every batch sets all the material's uniforms. A
    // skipped one would keep the value of the batch before.
    const glm::vec4 color = material.GetColor("_Color");
    glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(color));
    const glm::vec4 side = material.GetColor("_SideColor", glm::vec4(0.0f));
    glUniform4fv(program.Uniform("uSideColor"), 1, glm::value_ptr(side));
    const glm::vec3 emission = Rgb(material.GetColor("_EmissionColor", glm::vec4(0.0f)));
    glUniform3fv(program.Uniform("uEmission"), 1, glm::value_ptr(emission));
    glUniform1f(program.Uniform("uGloss"), material.GetFloat("_Gloss", 0.0f));
    glUniform1f(program.Uniform("uRim"), material.GetFloat("_Rim", 0.35f));
    glUniform1f(program.Uniform("uWrap"), material.GetFloat("_Wrap", 0.6f));
    glUniform1f(program.Uniform("uFlat"), material.GetFloat("_Flat", 0.0f));
    glUniform1f(program.Uniform("uReflect"), material.GetFloat("_Reflect", 0.0f));
    glUniform1f(program.Uniform("uSdf"), material.GetFloat("_Sdf", 0.0f));
    glUniform1f(program.Uniform("uUseFog"), material.GetFloat("_Fog", 1.0f));
    const bool billboard = material.GetFloat("_Billboard", 0.0f) > 0.5f;
    glUniform1f(program.Uniform("uBillboard"), billboard ? 1.0f : 0.0f);
    const glm::vec4 uvRect = material.UvRect();
    glUniform4fv(program.Uniform("uUVRect"), 1, glm::value_ptr(uvRect));
    glUniform1f(program.Uniform("uHasTexture"), material.GetTexture() ? 1.0f : 0.0f);
    BindTexture(0, material.GetTexture().get());
    glUniform1i(program.Uniform("uTexture"), 0);

    // The mesh is uploaded before its vertex array is bound, and the array is bound before
    // BindMeshInstances, because glVertexAttribPointer records into whichever vertex array is
    // current.
    GlMesh& mesh = EnsureUploaded(*batch.mesh, contextAlive_);
    glBindVertexArray(mesh.vao);
    BindMeshInstances(instanceBuffer_, batch.first);
    NoteDraw(program);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    ++stats_.meshDrawCalls;
    stats_.instances += static_cast<int>(batch.count);
    stats_.triangles += batch.mesh->TriangleCount() * static_cast<int>(batch.count);
}

// Points the instance attributes at the batch's first instance by byte offset, so a plain
// instanced draw starts there without a base instance. The matrix must open InstanceData as four
// vec4 columns: column 2 goes to location 5, 32 bytes into the instance. Locations 3 to 7 match
// the mesh vertex shader.
void GlRenderer::BindMeshInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = first * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

void GlRenderer::BindBillboardInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = first * sizeof(Billboard);
    // Four floats are read from position onwards, and the shader uses the fourth as the particle's
    // size, so the size has to follow the three coordinates directly in Billboard.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(base + offsetof(Billboard, position)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(base + offsetof(Billboard, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(base + offsetof(Billboard, rotation)));
}

void GlRenderer::DrawBillboardBatch(const DrawBatch& batch, const PassView&) {
    if (gate_.Holding() || HoldsBefore(&particleProgram_)) return;
    const Material& material = *batch.material;
    // The camera uniforms are already in place, since DrawPrepared sets them on this program at
    // the start of the pass. Only the material's values are added here.
    particleProgram_.Use();
    SetMaterialState(material, true);
    const glm::vec4 color = material.GetColor("_Color");
    glUniform4fv(particleProgram_.Uniform("uColor"), 1, glm::value_ptr(color));
    glUniform1f(particleProgram_.Uniform("uSdf"), material.GetFloat("_Sdf", 0.0f));
    glUniform1f(particleProgram_.Uniform("uAdditive"), material.blend == BlendMode::Additive ? 1.0f : 0.0f);
    const glm::vec4 uvRect = material.UvRect();
    glUniform4fv(particleProgram_.Uniform("uUVRect"), 1, glm::value_ptr(uvRect));
    BindTexture(0, material.GetTexture().get());
    glUniform1i(particleProgram_.Uniform("uTexture"), 0);

    glBindVertexArray(billboardVao_);
    BindBillboardInstances(billboardBuffer_, batch.first);
    NoteDraw(particleProgram_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    ++stats_.meshDrawCalls;
    stats_.instances += static_cast<int>(batch.count);
    stats_.triangles += 2 * static_cast<int>(batch.count);
}

// With behindOpaque the gradient fills what the opaque meshes left open; without it the gradient
// covers the frame and ignores depth. The depth test is left as this method needed it, so the
// caller sets it again before drawing meshes.
void GlRenderer::DrawBackground(const PassView& view, bool behindOpaque) {
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Program& program = behindOpaque ? farGradientProgram_ : gradientProgram_;
    if (gate_.Holding() || HoldsBefore(&program)) return;
    if (behindOpaque) {
        glEnable(GL_DEPTH_TEST);
        // The far-plane gradient has a depth of exactly 1, the same as a freshly cleared buffer.
        // GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    program.Use();
    glUniform3fv(program.Uniform("uTopColor"), 1, glm::value_ptr(view.fogTop));
    glUniform3fv(program.Uniform("uBottomColor"), 1, glm::value_ptr(view.fogBottom));
    DrawFullscreen(program);
    glDepthMask(GL_TRUE);
}

// Expects prepared_ to be filled for this view. Both buffers are uploaded whole once, and each
// batch then finds its part through batch.first.
void GlRenderer::DrawPrepared(const PassView& view, bool backgroundBehind) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(prepared_.instances.size() * sizeof(InstanceData)),
                 prepared_.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(prepared_.billboards.size() * sizeof(Billboard)),
                 prepared_.billboards.data(), GL_STREAM_DRAW);
    // Mesh programs take the pass's uniforms at their first batch in it.
    ++passSerial_;
    particleProgram_.Use();
    SetPassUniforms(particleProgram_, view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors z (our world is left-handed), which turns outside faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Opaque batches come first because they write depth and need no particular background.
    // Transparent ones blend with what is already in the target, so a background that waited has
    // to be drawn before them.
    for (const DrawBatch& batch : prepared_.opaque) DrawMeshBatch(batch, view);
    if (backgroundBehind) {
        DrawBackground(view, true);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    // The depth buffer may now hold this pass's meshes. A later world pass that does not clear it
    // must draw its background first, or these depths would cut holes in it.
    depthCleared_ = false;
    for (const DrawBatch& batch : prepared_.transparent) {
        if (batch.mesh) {
            DrawMeshBatch(batch, view);
        } else {
            DrawBillboardBatch(batch, view);
        }
    }
    // The mask has to be on again because glClear also obeys it: with writes off, the next depth
    // clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GlRenderer::DrawWorld(const WorldPass& pass) {
    BindFrame();
    // The scissor box limits glClear too, so it goes off before the depth clear.
    glDisable(GL_SCISSOR_TEST);
    if (pass.clearDepth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        depthCleared_ = true;
    }
    PassView view;
    const glm::vec2 viewport(size_);
    view.viewProjection = pass.camera.ViewProjection(viewport);
    view.cameraPosition = pass.camera.position;
    view.right = pass.camera.Right();
    view.up = pass.camera.Up();
    view.forward = pass.camera.Forward();
    view.lighting = &pass.lighting;
    view.fog = true;
    // The background covers the whole frame, so it may wait behind the opaque meshes and fill
    // only what they leave uncovered when nothing earlier in the depth buffer could hide it.
    // Fragments shaded once instead of twice are most of a software renderer's frame.
    bool backgroundBehind = false;
    if (pass.background) {
        // The background's two colours double as the fog's, so distant meshes fade into the
        // gradient behind them. A pass without a background therefore has no fog, whatever its
        // lighting says.
        view.fogTop = Rgb(pass.background->GetColor("_TopColor"));
        view.fogBottom = Rgb(pass.background->GetColor("_BottomColor"));
        backgroundBehind = pass.draws && depthCleared_;
        if (!backgroundBehind) DrawBackground(view, false);
    } else {
        view.fog = false;
    }
    if (pass.draws) {
        PrepareDrawList(*pass.draws, view.cameraPosition, view.forward, prepared_,
                        WorldCulling(pass, glm::vec2(size_)));
        DrawPrepared(view, backgroundBehind);
    }
    // The blur works on the finished picture, so it comes after every draw of the pass.
    if (pass.filters.radialBlur && pass.filters.radialBlurStrength > 0.0f) DrawRadialBlur(pass.filters);
}

void GlRenderer::DrawCanvasModels(const CanvasModelPass& pass) {
    if (!pass.draws) return;
    BindFrame();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    depthCleared_ = true;
    const float half = pass.depthRange * 0.5f;
    // Mirroring z makes larger z lie farther away, as in the world passes, and keeps the clockwise
    // front faces right. With a depthRange of 200, half is 100: z = -100 is nearest, z = 100 is
    // farthest, and anything beyond is clipped.
    const glm::mat4 projection = glm::ortho(0.0f, pass.canvasSize.x, 0.0f, pass.canvasSize.y, -half, half);
    PassView view;
    view.viewProjection = projection * glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    // Far in front of the canvas, so that every surface sees the same view direction.
    view.cameraPosition = glm::vec3(pass.canvasSize * 0.5f, -pass.depthRange * 50.0f);
    view.lighting = &pass.lighting;
    view.fog = false;
    // Distances for the draw list are taken from one depthRange in front of the canvas, not from
    // the far-off point used for shading.
    PrepareDrawList(*pass.draws, glm::vec3(pass.canvasSize * 0.5f, -pass.depthRange), {0, 0, 1}, prepared_);
    DrawPrepared(view);
}

}  // namespace engine::gl
