/*
 * Steps coroutine frames and decides in which phase a suspended one goes on. Start and the three
 * resume calls lead to Drive, which runs a routine until it waits or ends and notes the wait in
 * its entry for RunPhase to test. Ending a routine marks its entry and parks its frame in
 * pendingDestroy; Flush destroys frames once depth is 0, and a finished phase compacts the
 * entries. Indexes into entries therefore hold across a step, but references do not, since a step
 * may start routines and grow the vector.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace engine {

bool Coroutine::IsRunning() const { return scheduler && scheduler->IsRunning(*this); }

RoutineScheduler::~RoutineScheduler() {
    // Destroying a frame may run code that starts or stops routines: keep going until all are gone.
    depth++;
    while (!entries.empty() || !pendingDestroy.empty()) {
        // Both lists are moved to locals first, so a destructor that starts a routine appends to
        // the emptied member and not to the vector being torn down.
        std::vector<Entry> doomed = std::move(entries);
        entries.clear();
        std::vector<Routine> frames = std::move(pendingDestroy);
        pendingDestroy.clear();
    }
}

RoutineScheduler& RoutineScheduler::Main() {
    // Never destroyed: routines left at exit are not torn down after the objects they refer to.
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

Coroutine RoutineScheduler::Start(Routine routine, const void* owner) {
    if (routine.Done()) return {};
    const std::uint64_t id = nextId++;
    Entry entry;
    entry.id = id;
    entry.owner = owner;
    entry.leaf = &routine.handle.promise();
    entry.yieldSerial = serial;
    // A routine already stepped by hand is not resumed here; Drive then just reads the wait it
    // holds.
    const bool resume = !routine.Started();
    entry.root = std::move(routine);
    entries.push_back(std::move(entry));
    // Counted before the first step, because End subtracts one if the routine finishes inside
    // Drive.
    running++;
    Drive(entries.size() - 1, resume);
    Flush();
    return IsRunning(Coroutine(this, id)) ? Coroutine(this, id) : Coroutine();
}

void RoutineScheduler::Stop(const Coroutine& coroutine) {
    if (coroutine.scheduler != this) return;
    const std::size_t index = IndexOf(coroutine.id);
    if (index == entries.size() || entries[index].state != State::Waiting) return;
    End(index);
    Flush();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].owner == owner && entries[i].state == State::Waiting) End(i);
    Flush();
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].state == State::Waiting) End(i);
    Flush();
    // A phase or step further up the stack holds indexes into entries, so in that case the ended
    // entries stay until a phase compacts them.
    if (!inPhase && depth == 0) {
        wakes.clear();
        entries.clear();
        hasEnded = false;
    }
}

void RoutineScheduler::ResumeUpdate() { RunPhase(Phase::Update); }
void RoutineScheduler::ResumeFixed() { RunPhase(Phase::Fixed); }
void RoutineScheduler::ResumeEndOfFrame() { RunPhase(Phase::EndOfFrame); }

bool RoutineScheduler::IsRunning(const Coroutine& coroutine) const {
    if (coroutine.scheduler != this) return false;
    const Entry* e = Find(coroutine.id);
    return e && e->state == State::Waiting;
}

std::size_t RoutineScheduler::RunningCount() const { return running; }

void RoutineScheduler::RunPhase(Phase phase) {
    if (inPhase || depth > 0) return;  // a phase is never entered from inside a routine
    inPhase = true;
    // Suspensions are stamped with this number: a routine that waits during phase 5 carries 5, is
    // skipped by the loop while serial is 5, and is tested in phase 6.
    serial++;
    DrainWakes();

    const int frame = Time::FrameCount();
    const double time = Time::Time();
    const double unscaled = Time::UnscaledTime();
    const std::size_t count = entries.size();  // routines started from here on wait for the next phase
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        if (e.state != State::Waiting || e.yieldSerial >= serial) continue;
        bool due = false;
        switch (e.wait) {
            // With a yieldFrame of 7 the wait is due from frame 8, even if an update phase still
            // follows within frame 7.
            case YieldKind::NextFrame: due = phase == Phase::Update && frame > e.leaf->yieldFrame; break;
            case YieldKind::Seconds: due = phase == Phase::Update && time >= e.leaf->due; break;
            case YieldKind::SecondsRealtime: due = phase == Phase::Update && unscaled >= e.leaf->due; break;
            case YieldKind::Until:
            case YieldKind::While: due = phase == Phase::Update && ConditionMet(i); break;
            case YieldKind::EndOfFrame: due = phase == Phase::EndOfFrame; break;
            case YieldKind::FixedUpdate: due = phase == Phase::Fixed; break;
            case YieldKind::Coroutine:
                // Routines of this scheduler wake their waiters when they end; others are polled.
                due = phase == Phase::Update && e.waitingOn == 0 && !e.leaf->current.As<Coroutine>()->IsRunning();
                break;
            default: break;
        }
        // ConditionMet may have stopped this routine, or started others and so moved the entries;
        // the state is read by index because e may dangle by now.
        if (!due || entries[i].state != State::Waiting) continue;
        Drive(i, true);
        if (!wakes.empty()) DrainWakes();
        if (!pendingDestroy.empty()) Flush();
    }
    DrainWakes();
    Flush();
    inPhase = false;
    if (hasEnded) {
        std::erase_if(entries, [](const Entry& e) { return e.state == State::Ended; });
        hasEnded = false;
    }
}

bool RoutineScheduler::ConditionMet(std::size_t index) {
    const YieldInstruction& current = entries[index].leaf->current;
    const bool until = current.Kind() == YieldKind::Until;
    const std::function<bool()>& predicate =
        until ? current.As<WaitUntil>()->predicate : current.As<WaitWhile>()->predicate;
    // An empty predicate counts as met for both kinds, so the routine goes on instead of waiting
    // forever.
    if (!predicate) return true;
    bool value = false;
    depth++;  // the predicate lives in the routine's frame: a stop from inside it must not free it
    try {
        value = predicate();
    } catch (...) {
        depth--;
        // The predicate may have stopped the routine before it threw; ending it again would lower
        // running twice.
        if (entries[index].state == State::Waiting) EndWithException(index, std::current_exception());
        return false;
    }
    depth--;
    return until ? value : !value;
}

// Advances one routine until it waits or ends. The leaf moves down to a nested routine when one is
// awaited and back to its parent when that finishes: if A awaits B and B ends without waiting, A
// is resumed within the same call. With resume false, the first turn runs no step and just reads
// the leaf's state.
void RoutineScheduler::Drive(std::size_t index, bool resume) {
    Routine::promise_type* leaf = entries[index].leaf;
    for (;;) {
        auto frame = Routine::Handle::from_promise(*leaf);
        if (resume) {
            if (leaf->running || frame.done()) {  // never re-enter a running frame or resume a finished one
                EndWithException(index, std::make_exception_ptr(std::logic_error("routine is already running")));
                return;
            }
            leaf->started = true;
            leaf->running = true;
            depth++;
            frame.resume();
            depth--;
            leaf->running = false;
            if (entries[index].state != State::Waiting) return;  // stopped during its own step
        }
        if (frame.done()) {
            if (!leaf->parent) {
                if (leaf->exception) {
                    EndWithException(index, std::exchange(leaf->exception, nullptr));
                } else {
                    End(index);
                }
                return;
            }
            // The awaiting routine continues at once; its co_await rethrows the child's exception.
            leaf = leaf->parent;
            entries[index].leaf = leaf;
            resume = true;
            continue;
        }
        YieldInstruction& current = leaf->current;
        const YieldKind kind = current.Kind();
        std::uint64_t waitingOn = 0;
        if (kind == YieldKind::Routine) {
            Routine& child = *current.As<Routine>();
            if (child.Done()) {
                resume = true;
                continue;
            }
            child.handle.promise().parent = leaf;
            leaf = &child.handle.promise();
            entries[index].leaf = leaf;
            // A child that was stepped before keeps its wait; the next turn reads it without
            // resuming the child.
            resume = !child.Started();
            continue;
        }
        if (kind == YieldKind::Coroutine) {
            const Coroutine& target = *current.As<Coroutine>();
            if (!target.IsRunning()) {
                resume = true;
                continue;
            }
            if (target.scheduler == this) {
                // Tells End to scan for waiters. For a routine of another scheduler waitingOn
                // stays 0, which is no routine's id as ids start at 1, and RunPhase polls it.
                entries[IndexOf(target.id)].hasWaiters = true;
                waitingOn = target.id;
            }
        }
        Entry& e = entries[index];
        e.leaf = leaf;
        e.wait = kind;
        e.waitingOn = waitingOn;
        e.yieldSerial = serial;
        return;
    }
}

// Callers pass a Waiting entry, so running drops once per routine. The frame is moved out and not
// destroyed here, because the call may come from code inside that very frame.
void RoutineScheduler::End(std::size_t index) {
    Entry& e = entries[index];
    e.state = State::Ended;
    e.leaf = nullptr;
    running--;
    hasEnded = true;
    pendingDestroy.push_back(std::move(e.root));
    if (e.hasWaiters) {
        const std::uint64_t id = e.id;
        for (const Entry& w : entries)
            if (w.state == State::Waiting && w.wait == YieldKind::Coroutine && w.waitingOn == id) wakes.push_back(w.id);
    }
}

void RoutineScheduler::EndWithException(std::size_t index, std::exception_ptr exception) {
    End(index);
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("Exception in routine: {0}", error.what());
    } catch (...) {
        Debug::LogError("Exception in routine: unknown exception");
    }
}

void RoutineScheduler::DrainWakes() {
    while (!wakes.empty()) {
        // Works on a batch, since Drive can end further routines and add to wakes; the outer loop
        // takes those next.
        std::vector<std::uint64_t> due = std::move(wakes);
        wakes.clear();
        for (std::uint64_t id : due) {
            const std::size_t index = IndexOf(id);
            if (index == entries.size()) continue;
            const Entry& e = entries[index];
            if (e.state != State::Waiting || e.wait != YieldKind::Coroutine) continue;
            if (IsRunning(Coroutine(this, e.waitingOn))) continue;  // now waiting on another one
            Drive(index, true);
            Flush();
        }
    }
}

void RoutineScheduler::Flush() {
    if (depth > 0) return;
    depth++;  // destroying a frame may stop or start routines: those are handled by this loop
    while (!pendingDestroy.empty()) {
        // Popped into a local that dies at the end of the turn, so its destructor can push to
        // pendingDestroy without disturbing the vector.
        Routine frame = std::move(pendingDestroy.back());
        pendingDestroy.pop_back();
    }
    depth--;
}

// Binary search, which relies on Start appending rising ids and on compaction keeping their order.
// An absent id gives entries.size(): among ids 2, 5 and 9, looking up 5 gives 1, while 6 lands on
// 9 and gives 3.
std::size_t RoutineScheduler::IndexOf(std::uint64_t id) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& e, std::uint64_t value) { return e.id < value; });
    return (it != entries.end() && it->id == id) ? static_cast<std::size_t>(it - entries.begin()) : entries.size();
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    const std::size_t index = IndexOf(id);
    return index == entries.size() ? nullptr : &entries[index];
}

}  // namespace engine
