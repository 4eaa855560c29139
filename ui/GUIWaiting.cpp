#include "ui/GUIWaiting.h"

#include "engine/Transform.h"

void GUIWaiting::OnEnable() { StartCoroutine(Turn()); }

engine::Routine GUIWaiting::Turn() {
    // Stops by itself when the object is switched off.
    while (true) {
        co_await engine::WaitForSecondsRealtime(IntervalTime);
        transform()->Rotate(engine::Vector3(0, 0, RotAmount));
    }
}
