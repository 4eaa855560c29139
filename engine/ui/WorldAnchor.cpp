/*
 * Projects a world point, fixed or taken from a target, to screen pixels and hands it to the
 * widget on the same object as fractions of the screen size.
 */
#include "engine/ui/WorldAnchor.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void WorldAnchor::Apply() {
    Widget* w = GetComponent<Widget>();
    const Projector& project = projector ? projector : defaultProjector;
    if (!w || !project) return;
    Vector3 p = (target ? target->position() : worldPoint) + worldOffset;
    m_last = project(p);
    m_inFront = m_last.z > 0;
    if (!m_inFront) {
        // A point behind the camera can still project to plausible x and y, so those are not used.
        w->SetScreenFraction({-1, -1});
        return;
    }
    w->SetScreenFraction({m_last.x / static_cast<float>(Screen::width), m_last.y / static_cast<float>(Screen::height)});
}

} // namespace engine::ui
