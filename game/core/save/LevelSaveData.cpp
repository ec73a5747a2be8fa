/*
 * Changes the current level's progress records in the game save. The level operations fetch that
 * level through Current, find or make the sub-record by its index, change it and, where they
 * persist, save through Write. The refinery record's own queue methods touch only their queue and
 * leave writing to the caller. A record that has to be made is written before the caller's change
 * is applied, so such an operation can write twice.
 */
#include "core/save/LevelSaveData.h"

#include "core/save/LocalClock.h"
#include "core/save/SaveServices.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ToolData.h"

#include <algorithm>
#include <climits>

using LevelSaveData = Save::GameSaveData::LevelSaveData;

namespace {

// The record the operations act on, kept alive while they run.
std::shared_ptr<LevelSaveData> Current() { return Save::GameData().CurrentLevelData(); }

void Write() { Save::GameData().Save(); }

// The record of the index in the list, searched from the first or the last entry; made, appended
// and written when missing.
template <class T>
std::shared_ptr<T> GetOrMake(LevelSaveData::List<T>& list, int index, bool fromLast) {
    // The direction matters only when an index occurs twice: the entry met first is the one used.
    // Null entries are skipped.
    if (fromLast) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it && (*it)->LevelElementIndex() == index) return *it;
    } else {
        for (const auto& record : list)
            if (record && record->LevelElementIndex() == index) return record;
    }
    auto made = std::make_shared<T>(index);
    list.push_back(made);
    // The record holds only its index and defaults at this point, so a caller that changes it
    // needs a write of its own.
    Write();
    return made;
}

}  // namespace

LevelSaveData::PickupObjectSaveData::PickupObjectSaveData(int amount, const ::ToolData* toolData, const ::ResourceData* resourceData)
    : a(amount), t(toolData ? toolData->key : std::string()), r(resourceData ? resourceData->key : std::string()) {}

std::shared_ptr<LevelSaveData::PickupSaveData> LevelSaveData::GetPickupSaveData(int levelElementIndex) {
    auto level = Current();
    return GetOrMake(level->p, levelElementIndex, false);
}

void LevelSaveData::SetPickupObjects(int levelElementIndex, List<PickupObjectSaveData> objects, bool completed) {
    auto level = Current();
    auto record = GetOrMake(level->p, levelElementIndex, false);
    record->SetCompleted(completed);
    // The old pile is replaced, not merged with the new one.
    record->PickupObjects() = std::move(objects);
    Write();
}

std::shared_ptr<LevelSaveData::RefinerySaveData> LevelSaveData::GetRefinerySaveData(int levelElementIndex) {
    auto level = Current();
    return GetOrMake(level->r, levelElementIndex, true);
}

int LevelSaveData::RefinerySaveData::QueuedUnits() const {
    // Summed in 64 bits so that large runs cannot overflow before the clamp. Runs of 3, 0 and -2
    // give 3.
    long long units = 0;
    for (const auto& run : q)
        if (run) units += std::max(run->Count(), 0);
    return static_cast<int>(std::min<long long>(units, INT_MAX));
}

void LevelSaveData::RefinerySaveData::AddUnits(int tier, int amount, int count) {
    if (count <= 0) return;
    // Only the last run may grow, which keeps the order of the queue: 3 units plus 2 alike become
    // one run of 5, but a different run in between starts a new one. A last run with a count below
    // 1 is not joined, since its count would swallow some of the new units. The limit is tested by
    // subtraction, as the sum itself could overflow.
    if (!q.empty() && q.back() && q.back()->Tier() == tier && q.back()->Amount() == amount && q.back()->Count() >= 1 &&
        q.back()->Count() <= INT_MAX - count) {
        q.back()->SetCount(q.back()->Count() + count);
        return;
    }
    q.push_back(std::make_shared<RefineryQueueSaveData>(tier, amount, count));
}

std::vector<LevelSaveData::RefineryQueueSaveData> LevelSaveData::RefinerySaveData::TakeUnits(int count) {
    std::vector<RefineryQueueSaveData> taken;
    // Counts the leading runs to drop. With runs of 2 and 3 and `count` 4, the first run is used
    // up, 2 units come from the second, and a single run of 1 remains.
    std::size_t emptied = 0;
    for (; emptied < q.size() && count > 0; ++emptied) {
        RefineryQueueSaveData* run = q[emptied].get();
        const int units = run ? std::max(run->Count(), 0) : 0;
        // Null runs and runs without units met on the way are passed over but still counted, so
        // the erase below removes them too.
        if (units == 0) continue;
        const int now = std::min(units, count);
        taken.emplace_back(run->Tier(), run->Amount(), now);
        count -= now;
        if (now < units) {
            run->SetCount(units - now);
            // Leaving here skips the increment, so the partly used run stays in the queue.
            break;
        }
    }
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(emptied));
    return taken;
}

void LevelSaveData::EnqueueRefineryProducts(int levelElementIndex, int tier, int amount, int count) {
    auto level = Current();
    // Units are added after any write made for a missing record, so they stay in memory until a
    // later write.
    GetOrMake(level->r, levelElementIndex, true)->AddUnits(tier, amount, count);
}

std::shared_ptr<LevelSaveData::RefineryQueueSaveData> LevelSaveData::DequeueRefineryProducts(int levelElementIndex) {
    auto level = Current();
    auto record = GetOrMake(level->r, levelElementIndex, true);
    // Guarantees that a unit can be taken, so `taken` has an entry when `front` is read below.
    if (record->QueuedUnits() == 0) return nullptr;
    const std::vector<RefineryQueueSaveData> taken = record->TakeUnits(1);
    record->SetPreviousRefinedTime(LocalClock::NowTicks());
    Write();
    // The caller gets a separate copy; changing it does not affect the queue.
    return std::make_shared<RefineryQueueSaveData>(taken.front());
}

std::shared_ptr<LevelSaveData::ConstructionSaveData> LevelSaveData::GetConstructionSaveData(int levelElementIndex) {
    auto level = Current();
    return GetOrMake(level->c, levelElementIndex, true);
}

void LevelSaveData::SetConstructionResources(int levelElementIndex, int stage, List<ConstructionResourceData> resources, bool save) {
    auto level = Current();
    auto record = GetOrMake(level->c, levelElementIndex, true);
    record->SetStage(stage);
    record->Resources() = std::move(resources);
    // With `save` false the change stays in memory, although making a missing record has already
    // written the file.
    if (save) Write();
}

void LevelSaveData::UnlockConstruction(int levelElementIndex, bool save) {
    auto level = Current();
    GetOrMake(level->c, levelElementIndex, true)->SetUnlocked(true);
    if (save) Write();
}

void LevelSaveData::CompleteConstruction(int levelElementIndex, bool save) {
    auto level = Current();
    GetOrMake(level->c, levelElementIndex, true)->SetCompleted(true);
    if (save) Write();
}

std::shared_ptr<LevelSaveData::SpawnerSaveData> LevelSaveData::GetSpawnerSaveData(int levelElementIndex) {
    auto level = Current();
    return GetOrMake(level->s, levelElementIndex, true);
}

void LevelSaveData::IncreaseSpawnerDeaths(int levelElementIndex) {
    auto level = Current();
    auto record = GetOrMake(level->s, levelElementIndex, true);
    record->SetDeaths(record->Deaths() + 1);
    Write();
}

void LevelSaveData::UnlockSpawner(int levelElementIndex) {
    auto level = Current();
    GetOrMake(level->s, levelElementIndex, true)->SetUnlocked(true);
    Write();
}

std::shared_ptr<LevelSaveData::MountableSaveData> LevelSaveData::GetMountableSaveData(int mountableIndex) {
    auto level = Current();
    // Searched here rather than by GetOrMake, which needs LevelElementIndex, while rafts have
    // Index.
    for (auto it = level->m.rbegin(); it != level->m.rend(); ++it)
        if (*it && (*it)->Index() == mountableIndex) return *it;
    auto made = std::make_shared<MountableSaveData>(mountableIndex);
    level->m.push_back(made);
    Write();
    return made;
}

void LevelSaveData::UpdateMountable(int mountableIndex, const engine::Vector3& position, const engine::Quaternion& rotation) {
    auto record = GetMountableSaveData(mountableIndex);
    record->SetPosition(position);
    record->SetRotation(rotation);
    Write();
}

void LevelSaveData::RemoveMountable(int mountableIndex) {
    auto record = GetMountableSaveData(mountableIndex);
    auto level = Current();
    // Compares pointers, not indexes, so of two records with the same index only the one found
    // last in the list goes.
    std::erase(level->m, record);
    Write();
}

int LevelSaveData::GetHighestMountableIndex() {
    auto level = Current();
    // Starting at 0 means an empty list gives 0, the same result as a list whose highest index is
    // 0.
    int highest = 0;
    for (const auto& record : level->m)
        if (record) highest = std::max(highest, record->Index());
    return highest;
}

std::shared_ptr<LevelSaveData::MountableSpawnerSaveData> LevelSaveData::GetMountableSpawnerSaveData(int levelElementIndex) {
    auto level = Current();
    return GetOrMake(level->ms, levelElementIndex, true);
}

void LevelSaveData::AddMountableSpawnerMountable(int levelElementIndex, int mountableIndex) {
    auto level = Current();
    GetOrMake(level->ms, levelElementIndex, true)->MountableIndexes().push_back(mountableIndex);
    Write();
}

void LevelSaveData::RemoveMountableSpawnerMountable(int levelElementIndex, int mountableIndex) {
    auto level = Current();
    auto record = GetOrMake(level->ms, levelElementIndex, true);
    auto& indexes = record->MountableIndexes();
    const auto found = std::find(indexes.begin(), indexes.end(), mountableIndex);
    // One occurrence goes at a time: removing 4 from 4, 7, 4 leaves 7, 4.
    if (found != indexes.end()) indexes.erase(found);
    Write();
}

void LevelSaveData::SetChunk(const std::string& name) {
    auto level = Current();
    // The counter must rise together with the name, because GetCurrentChunkName ignores the name
    // while the counter is 0 or less.
    ++level->ci;
    level->cn = name;
    Write();
}

std::string LevelSaveData::GetCurrentChunkName() {
    auto level = Current();
    if (level->ci <= 0) return SaveServices::CurrentLevelName();
    return level->cn;
}

// A record that a caller still holds outlives the clear but is detached: changes to it no longer
// reach the list, and the next Get call for its index makes a fresh one.
void LevelSaveData::ClearPickups() { Current()->p.clear(); }
void LevelSaveData::ClearRefineries() { Current()->r.clear(); }
void LevelSaveData::ClearConstructions() { Current()->c.clear(); }
void LevelSaveData::ClearSpawners() { Current()->s.clear(); }
void LevelSaveData::ClearMountables() { Current()->m.clear(); }
void LevelSaveData::ClearMountableSpawners() { Current()->ms.clear(); }

void LevelSaveData::ResetChunk() {
    auto level = Current();
    // From here on GetCurrentChunkName returns the loaded level's name until SetChunk raises the
    // counter again.
    level->ci = 0;
    level->cn.clear();
}
