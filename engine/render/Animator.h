#pragma once
// Animators: a small state machine of clips defined in code. A clip holds curves
// for the local position, Euler angles, scale and active state of the animated
// object or of its descendants (by path), and events that call the components of
// the animator's object. States change on triggers (from one state or from any)
// or, for clips that do not loop, when their clip ends. A state's speed can follow
// a float parameter ("AnimSpeed"), and behaviours hear when a state is entered.
#include "engine/Component.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class Transform;

enum class AnimatedProperty { PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ, Active };

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = false) : name(std::move(clipName)), loop(looping) {}

    struct Binding {
        std::string path; ///< "" for the animated object itself, else "child/grandchild"
        AnimatedProperty property = AnimatedProperty::PositionX;
        AnimationCurve curve;
    };

    std::string name;
    bool loop = false;
    /// Seconds; grows to the last key or event added.
    float length = 0.0f;
    std::vector<Binding> bindings;
    std::vector<AnimationEvent> events;

    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void AddEvent(float time, std::string functionName);
    void AddEvent(AnimationEvent e);
    /// Writes the clip's values at `t` seconds into the objects under `root`.
    void SampleAnimation(Transform* root, float t) const;
};

/// Code that runs when the animator enters or leaves a state (ResetTrail clears trails on enter).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.0f;
    /// When set, the speed is also multiplied by this float parameter.
    std::string speedParameter;
    /// For clips that do not loop: the state to go to when the clip ends ("" stays).
    std::string next;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorTransition {
    std::string from; ///< "" from any state
    std::string to;
    std::string trigger;
};

class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state entered at start (the first one when empty).
    std::string defaultState;

    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip, std::string next = "");
    void AddTransition(std::string from, std::string to, std::string trigger);
    const AnimatorState* FindState(std::string_view name) const;
};

/// A component that hears the animation events of an animator on its object.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> c) : controller(std::move(c)) {}
    Animator(const Animator& other);

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    /// Enters `state` at once, at `normalizedTime` of its clip.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return m_state; }
    bool IsInState(std::string_view state) const { return m_state == state; }
    /// Seconds spent in the current state (scaled by the state's speed).
    float stateTime() const { return m_time; }
    /// Fraction of the current clip played (beyond 1 for loops that went round).
    float normalizedTime() const;

    /// Advances by `seconds` of game time: transitions, then the clip, then its events.
    void Advance(float seconds);

    /// Extra listeners by function name (besides the event receivers on the object).
    void AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> listener);

    void Start() override;
    void Update() override;

private:
    const AnimatorState* Current() const;
    void Enter(const std::string& state, float time);
    void FireEvents(const AnimationClip& clip, float from, float to);
    void Dispatch(const AnimationEvent& e);

    std::string m_state;
    float m_time = 0.0f;
    bool m_entered = false;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, bool, std::less<>> m_triggers;
    std::multimap<std::string, std::function<void(const AnimationEvent&)>, std::less<>> m_listeners;
};

} // namespace engine
