/*
 * Turns a camera's transform and lens settings into matrices and converts points between world,
 * viewport and screen space. World points pass through the view matrix, the projection and then
 * the viewport rectangle; ScreenToWorldPoint goes back the other way. Enabled cameras are kept in
 * a shared registry, from which main and allCameras choose.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Registry.h"

#include <algorithm>

namespace engine {

Camera::~Camera() { Registry<Camera>::Remove(this); }

// Rounds to the nearest pixel, so 101 * 0.5 gives 51. The minimum of 1 keeps aspect and
// ScreenToWorldPoint from dividing by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(Screen::width * rect.width + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(Screen::height * rect.height + 0.5f)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale is used so that scaling the camera's object does not distort the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Matrix4x4 p = projectionMatrix();
    // Clip coordinates by hand, so points behind the camera keep their side (w < 0).
    float cx = p(0, 0) * v.x + p(0, 1) * v.y + p(0, 2) * v.z + p(0, 3);
    float cy = p(1, 0) * v.x + p(1, 1) * v.y + p(1, 2) * v.z + p(1, 3);
    float w = p(3, 0) * v.x + p(3, 1) * v.y + p(3, 2) * v.z + p(3, 3);
    // A point level with the camera would divide by zero; the tiny value sends it far off the
    // viewport instead.
    if (w == 0.0f) w = 1e-6f;
    return Vector3((cx / w + 1.0f) * 0.5f, (cy / w + 1.0f) * 0.5f, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return Vector3(Screen::width * rect.x + vp.x * pixelWidth(), Screen::height * rect.y + vp.y * pixelHeight(), vp.z);
}

// screen.z is the depth along the view axis, not the distance along a ray; at 0 the result is the
// camera's position. Undoing just p(0, 0) and p(1, 1) relies on a centred projection whose w
// equals view z.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float nx = (screen.x - Screen::width * rect.x) / pixelWidth() * 2.0f - 1.0f;
    float ny = (screen.y - Screen::height * rect.y) / pixelHeight() * 2.0f - 1.0f;
    Matrix4x4 p = projectionMatrix();
    // View-space point at depth z whose projection is (nx, ny).
    Vector3 view(nx * screen.z / p(0, 0), ny * screen.z / p(1, 1), screen.z);
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).MultiplyPoint3x4(view);
}

// Prefers the first enabled camera tagged MainCamera, then the first enabled one; null when none
// is enabled.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::All()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry<Camera>::All())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Lower depth comes first, and equal depths keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() { Registry<Camera>::Add(this); }
void Camera::OnDisable() { Registry<Camera>::Remove(this); }

} // namespace engine
