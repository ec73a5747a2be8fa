#pragma once
// The phone haptics engine of the other mobile platform; it has nothing to drive here, so every
// call does nothing. Nothing calls it.

namespace Quorvane::Vibrations {

enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };

class TapticManager {
public:
    static void Notification(NotificationFeedback feedback) { (void)feedback; }
    static void Impact(ImpactFeedback feedback) { (void)feedback; }
    static void Selection() {}
    static bool SupportsTaptic() { return false; }
};

}  // namespace Quorvane::Vibrations
