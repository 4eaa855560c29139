/*
 * Builds clips and state machines in code and plays them on an object's transforms. Update passes
 * the frame time to Advance, which takes at most one triggered transition, moves the state's time
 * on, samples the clip and then fires the events it passed. State changes go through Enter, which
 * runs exit behaviours, poses the new clip and runs enter behaviours. States are looked up by name
 * in the controller, while time, triggers and parameters belong to the animator. A copied animator
 * keeps the controller, speed, floats and integers, but no state, triggers or listeners.
 */
#include "engine/render/Animator.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- clips

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    // Read before the curve is moved from below. Length only grows, so replacing a curve with a
    // shorter one does not shorten the clip.
    if (!curve.keys().empty()) length = std::max(length, curve.keys().back().time);
    for (auto& b : bindings)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    bindings.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    AddEvent(std::move(e));
}

void AnimationClip::AddEvent(AnimationEvent e) {
    length = std::max(length, e.time);
    events.push_back(std::move(e));
    // The stable sort keeps events with equal times in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void AnimationClip::SampleAnimation(Transform* root, float t) const {
    if (!root) return;
    // Several curves usually animate the same transform: gather, then write once each.
    struct Pending {
        Transform* target;
        Vector3 pos, euler, scale;
        bool hasPos = false, hasEuler = false, hasScale = false;
    };
    std::vector<Pending> pending;
    // Finds or creates the entry for a transform, seeded with its current local values so that
    // axes without a curve keep them: a lone PositionY curve at 2 turns (1, 0, 3) into (1, 2, 3).
    // The reference lasts only until the next call, since push_back may reallocate.
    auto slot = [&](Transform* target) -> Pending& {
        for (auto& p : pending)
            if (p.target == target) return p;
        pending.push_back({target, target->localPosition(), target->localEulerAngles(), target->localScale()});
        return pending.back();
    };
    for (const Binding& b : bindings) {
        Transform* target = b.path.empty() ? root : root->Find(b.path);
        // A path that finds no object is skipped; the other bindings still apply.
        if (!target) continue;
        float v = b.curve.Evaluate(t);
        if (b.property == AnimatedProperty::Active) {
            // Applied at once, in binding order, while transform values wait until all curves are
            // read.
            target->gameObject()->SetActive(v > 0.5f);
            continue;
        }
        Pending& p = slot(target);
        switch (b.property) {
        case AnimatedProperty::PositionX: p.pos.x = v, p.hasPos = true; break;
        case AnimatedProperty::PositionY: p.pos.y = v, p.hasPos = true; break;
        case AnimatedProperty::PositionZ: p.pos.z = v, p.hasPos = true; break;
        case AnimatedProperty::EulerX: p.euler.x = v, p.hasEuler = true; break;
        case AnimatedProperty::EulerY: p.euler.y = v, p.hasEuler = true; break;
        case AnimatedProperty::EulerZ: p.euler.z = v, p.hasEuler = true; break;
        case AnimatedProperty::ScaleX: p.scale.x = v, p.hasScale = true; break;
        case AnimatedProperty::ScaleY: p.scale.y = v, p.hasScale = true; break;
        case AnimatedProperty::ScaleZ: p.scale.z = v, p.hasScale = true; break;
        case AnimatedProperty::Active: break;
        }
    }
    for (const Pending& p : pending) {
        if (p.hasPos) p.target->SetLocalPosition(p.pos);
        if (p.hasEuler) p.target->SetLocalEulerAngles(p.euler);
        if (p.hasScale) p.target->SetLocalScale(p.scale);
    }
}

// ---------------------------------------------------------------- controller

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, std::string next) {
    AnimatorState s;
    s.name = std::move(name);
    s.motion = std::move(clip);
    s.next = std::move(next);
    states.push_back(std::move(s));
    if (defaultState.empty()) defaultState = states.back().name;
    return states.back();
}

void AnimatorController::AddTransition(std::string from, std::string to, std::string trigger) {
    transitions.push_back({std::move(from), std::move(to), std::move(trigger)});
}

// With duplicate names the first state added wins. The pointer is valid only while the states
// vector is unchanged.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------- animator

Animator::Animator(const Animator& o)
    : Component(o), controller(o.controller), speed(o.speed), m_floats(o.m_floats), m_ints(o.m_ints) {}

// A trigger stays set until a transition consumes it or ResetTrigger erases it.
void Animator::SetTrigger(std::string_view name) { m_triggers[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it != m_triggers.end()) m_triggers.erase(it);
}
bool Animator::IsTriggerSet(std::string_view name) const { return m_triggers.find(name) != m_triggers.end(); }
void Animator::SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}
// Bools share storage with integers: SetBool(name, true) makes GetInteger(name) return 1, and
// SetInteger(name, 5) makes GetBool(name) true.
void Animator::SetBool(std::string_view name, bool value) { m_ints[std::string(name)] = value ? 1 : 0; }
bool Animator::GetBool(std::string_view name) const { return GetInteger(name) != 0; }
void Animator::SetInteger(std::string_view name, int value) { m_ints[std::string(name)] = value; }
int Animator::GetInteger(std::string_view name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

// Several listeners may share a function name; each is called, in the order added.
void Animator::AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> listener) {
    m_listeners.emplace(std::move(functionName), std::move(listener));
}

const AnimatorState* Animator::Current() const { return controller ? controller->FindState(m_state) : nullptr; }

float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || !s->motion || s->motion->length <= 0.0f) return 0.0f;
    return m_time / s->motion->length;
}

// Exit behaviours run while m_state still names the old state. The new state and time are stored
// before sampling and enter behaviours, so those callbacks see the new state. Entering the current
// state again runs both sets and restarts it at the given time.
void Animator::Enter(const std::string& state, float time) {
    if (!controller) return;
    const AnimatorState* old = Current();
    if (old && m_entered) {
        std::string oldName = old->name;
        for (const auto& b : old->behaviours) b->OnStateExit(*this, oldName);
    }
    const AnimatorState* s = controller->FindState(state);
    if (!s) return;
    m_state = s->name;
    m_time = time;
    m_entered = true;
    if (s->motion) {
        s->motion->SampleAnimation(transform(), m_time);
        if (m_time <= 0.0f) FireEvents(*s->motion, -1.0f, 0.0f);
    }
    // Copy: a behaviour may change the controller's states.
    auto behaviours = s->behaviours;
    // Copied as well, because s points into the controller's states.
    std::string name = s->name;
    for (const auto& b : behaviours) b->OnStateEnter(*this, name);
}

void Animator::Play(std::string_view state, float normalizedTimeAt) {
    if (!controller) return;
    const AnimatorState* s = controller->FindState(state);
    if (!s) return;
    float len = s->motion ? s->motion->length : 0.0f;
    // Converts the fraction to seconds: 0.5 of a 2-second clip enters at 1. Without a clip the
    // time is 0.
    Enter(s->name, normalizedTimeAt * len);
}

void Animator::Start() {
    // A state already entered through Play or Advance is kept.
    if (!m_entered && controller && !controller->states.empty()) {
        const std::string& first = controller->defaultState.empty() ? controller->states[0].name : controller->defaultState;
        Enter(first, 0.0f);
    }
}

void Animator::Update() { Advance(Time::deltaTime); }

// Listeners are chosen by function name, but each enabled receiver on the object gets every event
// and must check functionName itself.
void Animator::Dispatch(const AnimationEvent& e) {
    auto range = m_listeners.equal_range(e.functionName);
    for (auto it = range.first; it != range.second; ++it) it->second(e);
    if (!gameObject()) return;
    for (Component* c : gameObject()->GetComponents<Component>())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c))
            if (c->isActiveAndEnabled()) r->OnAnimationEvent(e);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    // Events in (from, to]; a loop that went round fires every lap it passed.
    if (clip.events.empty() || to <= from) return;
    if (clip.loop && clip.length > 0.0f) {
        // Start of the lap that holds from. With length 1, from 0.8 and to 2.3, the bases are 0, 1
        // and 2, so an event at 0.1 fires in the second and third laps. The cap of 100 laps bounds
        // the work of one call.
        float base = std::floor(std::max(0.0f, from) / clip.length) * clip.length;
        for (int lap = 0; base < to && lap < 100; ++lap, base += clip.length)
            for (const auto& e : clip.events)
                if (e.time > from - base && e.time <= to - base) Dispatch(e);
        return;
    }
    for (const auto& e : clip.events)
        if (e.time > from && e.time <= to) Dispatch(e);
}

void Animator::Advance(float seconds) {
    if (!controller || controller->states.empty()) return;
    if (!m_entered) Start();
    // Triggers first: from the current state, then from any state.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& tr : controller->transitions) {
            if ((pass == 0) != (tr.from == m_state) || (pass == 1 && !tr.from.empty())) continue;
            if (!IsTriggerSet(tr.trigger)) continue;
            // Cleared before Enter, so a behaviour that sets the same trigger again on entry
            // leaves it set for a later Advance.
            ResetTrigger(tr.trigger);
            Enter(tr.to, 0.0f);
            // Ends the outer loop too, so one call takes at most one triggered transition. The
            // state just entered is still advanced by the full seconds below.
            pass = 2;
            break;
        }
    const AnimatorState* s = Current();
    if (!s) return;
    // A speed parameter that was never set reads as 0 and holds the state still.
    float rate = speed * s->speed * (s->speedParameter.empty() ? 1.0f : GetFloat(s->speedParameter));
    float from = m_time;
    // Not wrapped for loops: FireEvents needs the running total to count laps, and normalizedTime
    // can pass 1.
    m_time += seconds * rate;
    // Without a clip there is no end to reach, so next is not followed.
    if (!s->motion) return;
    const AnimationClip& clip = *s->motion;
    float sampleAt = m_time;
    if (clip.loop && clip.length > 0.0f) sampleAt = std::fmod(m_time, clip.length);
    else sampleAt = std::min(m_time, clip.length);
    clip.SampleAnimation(transform(), sampleAt);
    // For a clip that does not loop, the upper bound stops just past its end. With length 1 and a
    // step from 0.9 to 1.1, an event at 1 fires; the next step starts at 1.1, above the bound, and
    // fires nothing.
    FireEvents(clip, from, clip.loop ? m_time : std::min(m_time, clip.length + 1e-6f));
    // Checked after the events, so those at the clip's end fire before the state changes. Time
    // beyond the end is not carried over.
    if (!clip.loop && m_time >= clip.length && !s->next.empty() && s->next != m_state) Enter(s->next, 0.0f);
}

} // namespace engine
