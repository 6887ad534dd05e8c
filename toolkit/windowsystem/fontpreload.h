#pragma once

#include <thread>

namespace kelvo {

// Reads the system's font configuration on a thread of its own. It is about a third of the
// start-up's work and needs nothing of the window system, so it can run on a second core while Qt
// connects to the display. Call wait() before the first font is looked up.
class FontPreload {
public:
    FontPreload();
    ~FontPreload() { wait(); }
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    void wait() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::thread thread_;
};

}  // namespace kelvo
