#pragma once
// One resource of a construction's current stage: how much is required, how much was sent (in
// flight or arrived) and how much arrived. The construction names it `Construction::RequiredResource`.

#include "engine/core/Ref.h"
#include "features/economy/ResourceData.h"

#include <algorithm>

struct RequiredResource {
    engine::Ref<::ResourceData> resourceData;
    int totalAmount = 0;      // required
    int currentAmount = 0;    // sent: in flight or arrived
    int confirmedAmount = 0;  // arrived

    RequiredResource() = default;
    // Sent and arrived both start at `current`.
    RequiredResource(engine::Ref<::ResourceData> resourceData, int total, int current)
        : resourceData(std::move(resourceData)), totalAmount(total), currentAmount(current), confirmedAmount(current) {}

    void Add(int amount) { currentAmount = Capped(totalAmount, currentAmount, amount); }
    void Confirm(int amount) { confirmedAmount = Capped(currentAmount, confirmedAmount, amount); }
    // Sent and arrived both.
    void Set(int amount) { currentAmount = confirmedAmount = std::min(totalAmount, amount); }

    int RemainingAmountCurrent() const { return totalAmount - currentAmount; }      // still to send
    int RemainingAmountConfirmed() const { return totalAmount - confirmedAmount; }  // still to arrive
    bool Completed() const { return currentAmount >= totalAmount; }
    bool Confirmed() const { return confirmedAmount >= totalAmount; }

private:
    // min(cap, value + amount), summed without overflow.
    static int Capped(int cap, int value, int amount) {
        return static_cast<int>(std::min<long long>(cap, static_cast<long long>(value) + amount));
    }
};
