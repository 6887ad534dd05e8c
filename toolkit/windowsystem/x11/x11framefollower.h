#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include "toolkit/windowsystem/framefollower.h"

struct xcb_connection_t;

namespace kelvo {

// The frame an X11 window manager draws around a window: what it says (_NET_FRAME_EXTENTS), asked
// before the map, which waits for the answer; until a manager that says it only after the map
// does, the frame of another window on the screen; where it says nothing, the window it wrapped
// the client in. Also the manager's reports of the client's place, and under XWayland its word
// that it has handled a place asked.
class X11FrameFollower : public FrameFollower, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11FrameFollower(QWidget* window);
    ~X11FrameFollower() override;

    QMargins margins() const override { return margins_; }
    bool known() const override { return known_; }
    std::optional<QMargins> predicted() const override { return predicted_; }
    bool readyToMap() const override { return !awaiting_; }
    void mapAsking() override;
    void mapAsked() override;
    bool waitedOut() const override { return waitedOut_; }
    QRect reported() const override { return reported_; }
    void place(const QRect& client) override;
    void placed() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // How long a manager that publishes frames may take with this window's (a loaded machine or a
    // sanitizer build may take most of a second to map).
    static constexpr int kWaitMs = 2000;
    // How long the map waits at most for the manager to handle the request: for one that neither
    // passes the border change on nor configures the window otherwise.
    static constexpr int kAnswerWaitMs = 500;
    // How many of the newest windows on the screen are read for a frame to predict by.
    static constexpr int kPredictFrom = 8;
    // The atoms it reads by name.
    static constexpr int kAtomCount = 12;
    // The border the unmapped window takes after the request: passed on (or answered, weston) in
    // turn, it says the manager has handled the request, which fluxbox and weston never answer.
    // Without it they map only after kAnswerWaitMs; no test fails.
    static constexpr uint32_t kMarkBorder = 1;
    // A frame window of this depth has an alpha channel.
    static constexpr int kAlphaDepth = 32;
    // How many windows up the root is looked for: managers nest a client two or three deep.
    static constexpr int kTreeDepth = 8;
    // WM_NORMAL_HINTS (ICCCM): its length in words, and the flag saying the gravity is given.
    static constexpr uint32_t kHintWords = 18;
    static constexpr uint32_t kGravityFlag = 1u << 9;

private:
    bool readExtents();
    void answerHandled();
    void writeCentreGravity();
    std::optional<QMargins> predictFromScreen() const;
    void setBorder(uint32_t width);
    uint32_t findWrapper() const;
    QMargins fromTree() const;
    QRect onServer() const;
    // Where a window of that frame asks to stand, by centre gravity, for its client to stand there.
    static QPoint centredCorner(const QRect& client, const QMargins& frame);
    void reportIfMapped();
    void settle(const QMargins& frame, bool waitedOut = false);
    void markRequest();
    void commitsChanged();

    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
    std::array<uint32_t, kAtomCount> atoms_{};
    uint32_t extentsAtom_ = 0;
    uint32_t commitsAtom_ = 0;
    uint32_t wrapper_ = 0;  // the window the manager put the client in, from the map on
    QMargins margins_;
    QRect latest_;
    QRect reported_;  // none until the manager has mapped the window
    bool mapped_ = false;
    bool following_ = true;
    bool known_ = false;
    bool waitedOut_ = false;
    bool publishes_ = false;
    bool awaiting_ = false;     // the map waits for the manager to handle the frame request
    QRect beforeMark_;          // the window's geometry before the border marked the request
    bool centreAsked_ = false;  // placed by the frame predicted: the manager is to centre it
    bool grabbed_ = false;      // the server held for the map and the gravity to come as one
    std::optional<QMargins> predicted_;
    bool framePlaced_ = false;            // mapped asking for its frame's place
    std::optional<QRect> pending_;        // a place asked for before the manager took the window
    std::optional<uint32_t> answerMark_;  // the request after the last place asked, while placing
    int commitsChanges_ = 0;              // of the frame's drawing hold, since that request
    int marks_ = 0;
    QTimer wait_;
    QTimer answerWait_;
};

}  // namespace kelvo
