#pragma once
// Cameras: a view from a transform with a field of view, a cull mask by object
// layer and a depth that orders several cameras in one frame (higher draws
// later, over the lower ones). The projection is the renderer's own, so game
// code can ask where a world point lands on the screen without any GPU.
#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A rectangle in normalised viewport units (0..1 from the bottom-left).
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;
    ~Camera() override;

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 6000.0f;
    /// Bit n set: objects on layer n are drawn.
    int cullingMask = ~0;
    /// Cameras draw in ascending depth.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    ViewportRect rect;

    /// Pixels of the screen this camera covers.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    /// Pixel x and y from the bottom-left, and the depth in world units in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// 0..1 across the camera's rect, and the depth in world units.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The world point at pixel (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    /// Whether objects on `layer` are drawn by this camera.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1) != 0; }

    /// The first enabled camera on an object tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    /// Enabled cameras, sorted by depth.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
