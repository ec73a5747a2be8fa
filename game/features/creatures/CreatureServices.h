#pragma once
// The services outside the world that the kraken, the shark, the ship, the rocket and the rafts
// call: their sound effects, the camera rig's shake and rocket framing, and the shark's music.
// Each is a hook that the owning subsystem sets when it starts; an unset hook does nothing (no
// sound, no shake, the camera left as it is).
//
// Install (at start-up) wires them to the sound manager, the camera rig's shaker and world
// camera (the rocket's LevelComplete framing) and the music system; tests set their own.

#include <functional>

namespace engine {
class DataAsset;
class GameObject;
class Transform;
}

// The sound events of the set pieces; the sound manager decides audibility. Every event does
// nothing by default.
class ICreatureSounds {
public:
    virtual ~ICreatureSounds() = default;
    virtual void KrakenEmerge(engine::GameObject*) {}
    virtual void KrakenSlamAttack(engine::GameObject*, bool /*slam*/) {}
    virtual void KrakenTakeDamage(engine::GameObject*) {}
    virtual void KrakenScream(engine::GameObject*) {}
    virtual void GroundImpact(engine::GameObject*) {}
    virtual void WaterSplash() {}
    virtual void SharksAppear(int /*clip*/) {}
    virtual void ShipDepart(engine::GameObject*, int /*clip*/) {}
    virtual void ShipTurn(engine::GameObject*) {}
    virtual void RaftGo() {}
    virtual void RaftStop() {}
};

struct CreatureServices {
    ICreatureSounds* sounds = nullptr;
    std::function<void(engine::DataAsset* shakeData)> shake;
    std::function<void(bool enable)> sharkAttackMusicFade;
    std::function<void(engine::Transform* target)> setupRocketCamera;

    static CreatureServices& I();
    // Start-up: the hooks into the sound manager, the camera rig and the music system.
    static void Install();
    // Never null: the silent set when no sound manager is wired.
    static ICreatureSounds& Sounds();
};
