#pragma once

#include <functional>

// Limits of a window's outer size (frame and caption bar included); 0 means no limit. Each
// assignment takes effect at once through onChange.
class TSizeConstraints {
public:
    int maxWidth() const { return maxWidth_; }
    int minWidth() const { return minWidth_; }
    int maxHeight() const { return maxHeight_; }
    int minHeight() const { return minHeight_; }

    void setMaxWidth(int v) { set(maxWidth_, v); }
    void setMinWidth(int v) { set(minWidth_, v); }
    void setMaxHeight(int v) { set(maxHeight_, v); }
    void setMinHeight(int v) { set(minHeight_, v); }

    std::function<void()> onChange;

private:
    void set(int& field, int v) {
        field = v < 0 ? 0 : v;
        if (onChange) {
            onChange();
        }
    }

    int maxWidth_ = 0;
    int minWidth_ = 0;
    int maxHeight_ = 0;
    int minHeight_ = 0;
};
