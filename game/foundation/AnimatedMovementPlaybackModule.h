#pragma once
// The settings and playback state of an animated movement along way points: per-segment timing
// (the whole list, each segment, or a speed), optional easing, random delays before the start
// and before each next way point, and what happens after the last point.
//
// Each delay evaluation draws twice from the engine's generator; a playback start draws four
// times (the next-waypoint delay, replaced by the start delay) and every way point reached
// twice more, also the last one of a playback that ends there.
//
// A loop needs two regular way points (those from the first regular one on; with
// `firstPointIsSpecial` way point 0 is only an entry point): with fewer, reaching the last point
// stops the playback in every loop mode, as without a loop. A way point that is missing
// (destroyed, or an index past the list) stops the playback with a warning.

#include "foundation/MinMaxValue.h"
#include "foundation/ModuleOwnerLink.h"

#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

#include <optional>

class AnimatedMovement;

class AnimatedMovementPlaybackModule {
public:
    enum class AnimationDurationMode { TimeForFull = 0, TimeForSegment = 1, Speed = 2 };
    enum class AnimationSmoothMode { Disabled = 0, Basic = 1 };
    enum class AnimationLoopMode { Disabled = 0, ClosePath = 1, BackAndForth = 2, Teleport = 3 };

    AnimatedMovementPlaybackModule();

    // TimeForFull: seconds for the whole list; TimeForSegment: seconds per segment; Speed: units
    // per second.
    float duration = 1;
    AnimationDurationMode durationMode = AnimationDurationMode::TimeForFull;
    AnimationSmoothMode smoothMode = AnimationSmoothMode::Basic;
    AnimationLoopMode loopMode = AnimationLoopMode::Disabled;
    bool resetPositionOnPlay = true;
    MinMaxValue delayBeforeStart;
    MinMaxValue delayBeforeNextWaypoint;

    AnimationLoopMode LoopMode() const { return loopMode; }
    AnimatedMovement* ModuleOwner() const { return owner.Get(); }
    void SetModuleOwner(AnimatedMovement* value) { owner.Set(value); }

    void StartPlayback();
    // One frame of playback (the owner calls it every frame while playing).
    void UpdatePlayback();

    int ToWaypointIndex() const { return toWaypointIndex; }
    bool IsGoingForward() const { return isGoingForward; }

    static constexpr auto Fields() {
        using M = AnimatedMovementPlaybackModule;
        return engine::FieldList(engine::Field("duration", &M::duration), engine::Field("durationMode", &M::durationMode),
                                 engine::Field("smoothMode", &M::smoothMode), engine::Field("loopMode", &M::loopMode),
                                 engine::Field("resetPositionOnPlay", &M::resetPositionOnPlay),
                                 engine::Field("delayBeforeStart", &M::delayBeforeStart),
                                 engine::Field("delayBeforeNextWaypoint", &M::delayBeforeNextWaypoint));
    }

private:
    void SetNextWaypoint(bool justStarted);
    // Moves toward the target way point; true when it is reached.
    bool Move(float deltaTime);
    void Look(float deltaTime);
    std::optional<engine::Vector3> WaypointPosition(int index) const;
    int WaypointCount() const;

    ModuleOwnerLink<AnimatedMovement> owner;
    bool isGoingForward = true;
    int toWaypointIndex = 0;
    float waypointT = 0;
    engine::Vector3 moveFromPoint = engine::Vector3::Zero();
    float remainingDelay = 0;
    bool hasMovementFromWaypointStarted = false;
    int completedWaypoints = -1;
    engine::Vector3 movementVelocity = engine::Vector3::Zero();  // smoothing state of the speed mode
    engine::AnimationCurve smoothCurve;
};
