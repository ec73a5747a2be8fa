#pragma once
// The type of the game-settings object the publisher SDK fills and `Remotes.Config` returns.
// It adds nothing to the remote settings record.

#include "core/remote/RemoteGameConfig.h"

class TesmonGameConfig : public RemoteGameConfig {
public:
    TesmonGameConfig() = default;
};
