#pragma once

// Which screen size a pixel vector is measured against.
enum class ScreenAxisType {
    Width = 0,
    Height = 1,
    Both = 2,
};
