/*
 * Stands a unit upright on a tile and walks it along a path as a coroutine. Start picks a tile
 * only if none was assigned; moveOnPath moves the path into Walk, which consumes it from the top
 * and updates currentTile as tiles are reached.
 */
#include "hexsphere/MobileUnit.h"

#include "hexsphere/Hexsphere.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

void MobileUnit::Start() {
    if (!currentTile) PlaceOnTile();
}

void MobileUnit::PlaceOnTile(Tile* tile) {
    if (!tile && parentPlanet) {
        // The nearest tile it can walk from, else the nearest of all.
        const Vector3 at = transform()->Position();
        float best = engine::Mathf::Infinity;
        bool bestNavigable = false;
        for (const engine::Ref<Tile>& t : parentPlanet->tiles) {
            if (!t || (bestNavigable && !t->navigable)) continue;
            const float d = (t->FaceCenter() - at).SqrMagnitude();
            // The first navigable tile replaces a nearer blocked one: a blocked tile at squared
            // distance 1 loses to a navigable one at 9, after which only navigable tiles compete.
            if (d < best || (t->navigable && !bestNavigable)) {
                best = d;
                tile = t.Get();
                bestNavigable = t->navigable;
            }
        }
    }
    if (!tile) return;
    currentTile = tile;
    transform()->SetPosition(tile->FaceCenter());
    const Vector3 up = parentPlanet ? tile->FaceCenter() - parentPlanet->transform()->Position() : tile->transform()->Up();
    transform()->SetRotation(Quaternion::FromToRotation(Vector3::Up(), up));
}

void MobileUnit::moveOnPath(NavigationManager::Path path) {
    if (path.empty()) return;
    StartCoroutine(Walk(std::move(path)));
}

engine::Routine MobileUnit::Walk(NavigationManager::Path path) {
    moving = true;
    // The top of the path counts as the tile the unit already stands on, so it is not walked to.
    currentTile = path.top();
    path.pop();
    Vector3 last = transform()->Position();
    while (!path.empty()) {
        engine::Ref<Tile> next = path.top();
        path.pop();
        if (!next) break;
        const Vector3 from = transform()->Position();
        float t = 0;
        do {
            // The fraction grows with time, not distance, so each leg takes about 1 / moveSpeed
            // seconds, and the cap makes it end exactly at the tile.
            t = engine::Mathf::Min(t + engine::Time::DeltaTime() * moveSpeed, 1.0f);
            const Vector3 position = Vector3::Slerp(from, next->FaceCenter(), t);
            transform()->SetPosition(position);
            const Vector3 planet = parentPlanet ? parentPlanet->transform()->Position() : Vector3::Zero();
            const Vector3 step = position - last;
            if (step.SqrMagnitude() > 0) transform()->SetRotation(Quaternion::LookRotation(step, position - planet));
            last = position;
            co_await engine::WaitForSeconds{engine::Time::DeltaTime()};
        } while (t < 1 && next);
        // The tile can vanish while the coroutine waits; leaving here keeps currentTile at the
        // last tile reached and still clears moving.
        if (!next) break;
        currentTile = next;
    }
    moving = false;
}
