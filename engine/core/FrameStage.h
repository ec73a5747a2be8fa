#pragma once
// The stages of one frame, in the order the application loop runs them. This is the one place
// that says what runs when: engine systems and game systems join a stage (Application::Join) at
// a place within it, so the order inside a frame is fixed here and never depends on which
// system was used first.
//
//   Input             input devices are read, then the platform services, then the UI's pointer
//                     events
//   AsyncCompletions  asynchronous operations advance; their completion callbacks run here
//   FixedSteps        once per fixed step due (accumulator of scaled time, none at time scale
//                     0): pending Starts, FixedUpdate, the physics step with its trigger and
//                     collision callbacks, routines waiting for the fixed step
//   Update            pending Starts, then Update
//   Routines          routines waiting for the next frame, for time or for a condition
//   Animation         animators and sequences advance (their events are called)
//   LateUpdate        LateUpdate
//   Particles         particle systems and trails simulate
//   Audio             sources, listeners and the mixer are brought to the output
//   Drawing           the frame is drawn
//   EndOfFrame        routines waiting for the end of the frame
//   Destruction       objects destroyed during the frame are removed
//
// Routines run after Update and before the animation step, as behaviour code written for
// component engines expects (a trigger set after `co_await NextFrame{}` is seen by this frame's
// animators).
//
// Within a stage, members run by ascending place; members at the same place run in the order
// they joined (the engine's own members all have places of their own, listed below). A member
// that joins during its stage first runs in the next frame; one that leaves is not called again.
// An exception thrown by a member is logged, and the frame goes on.

namespace engine {

enum class FrameStage : int {
    Input = 0,
    AsyncCompletions,
    FixedSteps,
    Update,
    Routines,
    Animation,
    LateUpdate,
    Particles,
    Audio,
    Drawing,
    EndOfFrame,
    Destruction,
};

inline constexpr int FrameStageCount = static_cast<int>(FrameStage::Destruction) + 1;

// Places of the engine's members within their stages. A system that must run before or after
// one of them picks a place below or above it.
namespace StagePlace {
// Input
inline constexpr int InputDevices = 0;
inline constexpr int PlatformServices = 100;
inline constexpr int UiEvents = 200;
// AsyncCompletions
inline constexpr int AsyncOperations = 0;
// FixedSteps
inline constexpr int FixedUpdate = 0;
inline constexpr int PhysicsStep = 100;
inline constexpr int FixedRoutines = 200;
// Update, LateUpdate
inline constexpr int Behaviours = 0;
// Routines, EndOfFrame
inline constexpr int RoutineResumes = 0;
// Animation
inline constexpr int Animators = 0;
// Particles
inline constexpr int ParticleSimulation = 0;
// Audio
inline constexpr int AudioOutput = 0;
// Drawing
inline constexpr int Rendering = 0;
// Destruction
inline constexpr int PendingDestroys = 0;
}  // namespace StagePlace

// The stage's name as written above ("Input", "FixedSteps", ...).
const char* FrameStageName(FrameStage stage);

}  // namespace engine
