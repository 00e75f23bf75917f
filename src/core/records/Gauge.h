#pragma once

#include <functional>

namespace tovan::records {

// The main window's progress gauge as a long command drives it; either callback may be empty.
struct Gauge {
    std::function<void(int value, int maximum)> show;
    std::function<void()> hide;

    void set(int value, int maximum) const {
        if (show)
            show(value, maximum);
    }
    void off() const {
        if (hide)
            hide();
    }
};

} // namespace tovan::records
