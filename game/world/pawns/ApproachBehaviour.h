#pragma once
// Chase a pawn until it is within attack range, or walk a path of transforms, leg by leg along
// the level's path nodes, to a destination that becomes the NPC's new home.

#include "world/pawns/PawnBehaviour.h"

#include <functional>
#include <vector>

class Pawn;

class ApproachBehaviour : public PawnBehaviour {
public:
    using Callback = std::function<void()>;

    explicit ApproachBehaviour(Pawn* target);
    ApproachBehaviour(std::vector<engine::Ref<engine::Transform>> path, Callback destinationReachedCallback);
    ApproachBehaviour(engine::Transform* target, Callback destinationReachedCallback);

    void Initialize(NPC* owner) override;
    void OnLateUpdate(float deltaTime) override;
    std::string TypeName() const override { return "ApproachBehaviour"; }

    Pawn* TargetPawn() const { return targetPawn.Get(); }
    const std::vector<engine::Vector3>& Path() const { return path; }
    bool PathFound() const { return pathFound; }

private:
    void UpdatePath(engine::Transform* target);
    // The next transform of the path starts a new leg; past the last one the walk ends.
    void NextLeg();
    void DestinationReached();

    engine::Vector3 targetPosition = engine::Vector3::Zero();
    bool hasTargetPawn = false;
    engine::Ref<Pawn> targetPawn;
    engine::Ref<engine::Transform> targetTransform;
    Callback destinationReachedCallback;
    std::vector<engine::Ref<engine::Transform>> targetPath;
    int targetPathPointIndex = 0;
    std::vector<engine::Vector3> path;
    bool pathFound = false;
    int pathPointIndex = 0;
    float pathUpdateTime = 0;
};
