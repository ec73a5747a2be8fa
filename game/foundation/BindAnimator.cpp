#include "foundation/BindAnimator.h"

#include "engine/assets/TypeRegistry.h"

engine::Animator* BindAnimator::FindPlayerAnimator() const {
    // The current level's player skin holds the player's animator; until the level and its pawns
    // provide it there is no player to bind.
    return nullptr;
}

void BindAnimator::Start() {
    playerAnimator = FindPlayerAnimator();
    if (bindingPlayer) animator = playerAnimator;
    Bind(playableDirector.Get(), trackName, animator.Get());
}

void BindAnimator::Bind(engine::SequencePlayer* director, const std::string& name, engine::Animator* target) {
    playableAsset = director ? director->PlayableAsset() : nullptr;
    const engine::Sequence* sequence = playableAsset.Get();
    outputTrackCount = sequence ? sequence->OutputTrackCount() : 0;
    outputTrackIndex = -1;
    for (int i = 0; i < outputTrackCount; ++i) {
        outputTrackIndex = i;
        const engine::SequenceTrack* track = sequence->GetOutputTrack(i);
        if (track->name == name) {
            director->SetGenericBinding(track, target);
            return;
        }
    }
}

QV_TYPE_FIELDS(BindAnimator)
