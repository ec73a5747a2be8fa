#pragma once
// Binds one named track of an authored sequence to the player's animator (or to an authored
// animator) when its object starts, so that the sequence can drive the player's character. It
// binds once and does not follow a later change of the player.

#include "engine/animation/Animator.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <string>

class BindAnimator : public engine::Behaviour {
public:
    // Bind the player's animator in place of `animator`.
    bool bindingPlayer = false;
    engine::Ref<engine::SequencePlayer> playableDirector;
    std::string trackName;
    engine::Ref<engine::Animator> animator;

    // Binds the first output track of the player's sequence named `trackName` to `animator` (null
    // unbinds it). No player, no sequence or no track of that name binds nothing.
    void Bind(engine::SequencePlayer* playableDirector, const std::string& trackName, engine::Animator* animator);

    static constexpr auto Fields() {
        using B = BindAnimator;
        return engine::FieldList(engine::Field("bindingPlayer", &B::bindingPlayer),
                                 engine::Field("playableDirector", &B::playableDirector),
                                 engine::Field("trackName", &B::trackName), engine::Field("animator", &B::animator));
    }

protected:
    void Start() override;

    // The animator of the current level's player skin; null while there is none.
    virtual engine::Animator* FindPlayerAnimator() const;

private:
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Sequence> playableAsset;
    int outputTrackCount = 0;
    int outputTrackIndex = -1;  // the output track last looked at
};
