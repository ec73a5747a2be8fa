/*
 * Works out where the animated transform should be in each frame of a playback. StartPlayback
 * resets the state and picks the first target; UpdatePlayback then advances the segment clock,
 * turns the transform if asked, and moves it. When Move reports arrival, SetNextWaypoint fires the
 * event, chooses the next target from the direction and loop mode, and draws a new delay.
 * toWaypointIndex is the point being approached, and becomes the point just reached when
 * SetNextWaypoint begins.
 */
#include "foundation/AnimatedMovementPlaybackModule.h"

#include "foundation/AnimatedMovement.h"
#include "foundation/Curves.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

// Squared, so a way point counts as reached within 0.1 units in speed mode.
constexpr float REACHED_SQR_DISTANCE = 0.01f;
constexpr float LOOK_EPSILON = 1e-12f;

}  // namespace

AnimatedMovementPlaybackModule::AnimatedMovementPlaybackModule() : smoothCurve(Curves::CreateSmoothCurve(1)) {}

int AnimatedMovementPlaybackModule::WaypointCount() const {
    return static_cast<int>(owner.Get()->Waypoints().size());
}

std::optional<engine::Vector3> AnimatedMovementPlaybackModule::WaypointPosition(int index) const {
    const auto& points = owner.Get()->Waypoints();
    // The index may have gone stale if the list was shortened during playback; an empty result
    // lets callers handle that and a destroyed point alike.
    if (index < 0 || index >= static_cast<int>(points.size())) return std::nullopt;
    const engine::Transform* point = points[static_cast<std::size_t>(index)].Get();
    if (!point) return std::nullopt;
    return point->Position();
}

void AnimatedMovementPlaybackModule::StartPlayback() {
    isGoingForward = true;
    toWaypointIndex = 0;
    waypointT = 0;
    // SetNextWaypoint adds one, so the first segment runs with 0, the value Move tests for the
    // first-movement event.
    completedWaypoints = -1;
    remainingDelay = 0;
    if (resetPositionOnPlay)
        if (auto first = WaypointPosition(0)) owner.Get()->AnimateTransform()->SetPosition(*first);
    SetNextWaypoint(true);
    // Must follow SetNextWaypoint, which stores the between-points delay in the same variable.
    remainingDelay = delayBeforeStart.Evaluate();
}

void AnimatedMovementPlaybackModule::SetNextWaypoint(bool justStarted) {
    AnimatedMovement* mover = owner.Get();
    engine::Transform* animated = mover->AnimateTransform();
    waypointT = 0;
    completedWaypoints += 1;
    hasMovementFromWaypointStarted = false;

    // With resetPositionOnPlay a segment starts exactly at the way point just reached; otherwise
    // it starts wherever the transform is now.
    std::optional<engine::Vector3> from = resetPositionOnPlay ? WaypointPosition(toWaypointIndex) : std::nullopt;
    moveFromPoint = from ? *from : animated->Position();

    // Fired before the index changes, so a listener that reads ToWaypointIndex gets the point just
    // reached.
    if (!justStarted) mover->CallbackModule().onWaypointReached.Invoke();

    const int first = mover->FirstPointIsSpecial() ? 1 : 0;
    const int last = WaypointCount() - 1;
    const int i = toWaypointIndex;
    if (!isGoingForward) {
        // Back at the first regular point, the direction flips. Three points visit 0, 1, 2, 1, 0,
        // 1; if point 0 is special, they visit 0, 1, 2, 1, 2.
        if (first >= i) {
            toWaypointIndex = i + 1;
            isGoingForward = true;
        } else {
            toWaypointIndex = i - 1;
        }
    } else if (i < last) {
        toWaypointIndex = i + 1;
    } else if (loopMode == AnimationLoopMode::Disabled || last - first + 1 < 2) {
        mover->Stop();
    } else if (loopMode == AnimationLoopMode::ClosePath) {
        toWaypointIndex = first;
    } else if (loopMode == AnimationLoopMode::BackAndForth) {
        isGoingForward = false;
        toWaypointIndex = i - 1;
    } else if (loopMode == AnimationLoopMode::Teleport) {
        // The jump already puts the transform on the first regular point, so the next target is
        // the one after it. Points 0, 1, 2 run to 2, jump to 0 and head for 1.
        toWaypointIndex = first + 1;
        if (auto jump = WaypointPosition(first)) {
            animated->SetPosition(*jump);
            // Without this the next segment would be interpolated from the last point, undoing the
            // jump.
            moveFromPoint = *jump;
        }
    }

    remainingDelay = delayBeforeNextWaypoint.Evaluate();
}

void AnimatedMovementPlaybackModule::UpdatePlayback() {
    const float deltaTime = engine::Time::DeltaTime();
    float segmentTime = 0;
    if (durationMode == AnimationDurationMode::TimeForSegment) segmentTime = duration;
    else if (durationMode == AnimationDurationMode::TimeForFull && WaypointCount() > 0)
        segmentTime = duration / static_cast<float>(WaypointCount());
    // For the full-list mode, 6 seconds over 3 way points give 2 seconds a segment. Speed mode
    // leaves segmentTime at 0 and does not use waypointT; the test also prevents a division by
    // zero.
    if (segmentTime > 0) waypointT += deltaTime / segmentTime;

    if (owner.Get()->LookAtWaypoints()) Look(deltaTime);
    if (Move(deltaTime)) SetNextWaypoint(false);
}

void AnimatedMovementPlaybackModule::Look(float deltaTime) {
    AnimatedMovement* mover = owner.Get();
    const auto target = WaypointPosition(toWaypointIndex);
    if (!target) return;
    engine::Transform* animated = mover->AnimateTransform();
    const engine::Vector3 away = animated->Position() - *target;
    if (away.SqrMagnitude() < LOOK_EPSILON) return;  // no direction to look along: keep the rotation
    const engine::Vector3 look =
        engine::Vector3::RotateTowards(mover->transform()->Forward(), away, mover->LookSpeed() * deltaTime, 0);
    // LookRotation needs a vector with a direction.
    if (look.SqrMagnitude() < LOOK_EPSILON) return;
    animated->SetRotation(engine::Quaternion::LookRotation(look, engine::Vector3::Up()));
}

bool AnimatedMovementPlaybackModule::Move(float deltaTime) {
    AnimatedMovement* mover = owner.Get();
    if (remainingDelay > 0) {
        remainingDelay -= deltaTime;
        // The frame that uses up the delay goes on to move: with 0.01 s left and a 0.016 s frame,
        // motion starts now.
        if (remainingDelay > 0) return false;
    }
    // Limits the start events to one round per segment, although Move runs every frame.
    if (!hasMovementFromWaypointStarted) {
        hasMovementFromWaypointStarted = true;
        if (completedWaypoints == 0) mover->CallbackModule().onFirstMovementStarted.Invoke();
        mover->CallbackModule().onMovementStarted.Invoke();
    }

    // Read anew each frame, so a way point that is itself moving is followed.
    const auto target = WaypointPosition(toWaypointIndex);
    if (!target) {
        engine::Debug::LogWarningFormat("AnimatedMovement: way point {0} is missing; playback stopped",
                                        toWaypointIndex);
        mover->Stop();
        return false;
    }
    engine::Transform* animated = mover->AnimateTransform();

    if (durationMode == AnimationDurationMode::Speed) {
        engine::Vector3 position = animated->Position();
        if (smoothMode == AnimationSmoothMode::Basic) {
            // Between speeds 0.75 and 1 the smoothing time is a fifth of the speed, as 0.9 gives
            // 0.18 s; slower speeds use 0.15 s and faster ones 0.2 s.
            const float smoothTime = engine::Mathf::Clamp(duration * 0.2f, 0.15f, 0.2f);
            position = engine::Vector3::SmoothDamp(position, *target, movementVelocity, smoothTime, duration, deltaTime);
        } else if (duration > 0) {
            position = engine::Vector3::MoveTowards(position, *target, deltaTime * duration);
        }
        animated->SetPosition(position);
        // Smoothing closes in on the target ever more slowly, so arrival is judged by distance,
        // not equality.
        return (position - *target).SqrMagnitude() <= REACHED_SQR_DISTANCE;
    }

    const float s = smoothMode == AnimationSmoothMode::Basic ? smoothCurve.Evaluate(waypointT) : waypointT;
    // Clamping stops a long frame from overshooting: without easing, waypointT 1.2 lands on the
    // target, not a fifth of the way past it.
    animated->SetPosition(moveFromPoint + (*target - moveFromPoint) * engine::Mathf::Clamp01(s));
    return waypointT >= 1;
}
