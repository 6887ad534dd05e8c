#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kelvo {

// Where a window of fixed size goes and when it is first painted, decided from what the window
// system has said so far. No window, timer or display: the form feeds it events and carries out
// the actions it returns, so that a sequence recorded under a real manager replays in a test.
//
// Stages: Hidden (not shown yet), Placing (shown, painting held), Shown (painted), TakingBack
// (painted; a size or state the manager forced is being taken back, painting held).
// The frame: Unknown (the manager may still say), Known (it said), None (nothing to allow for:
// no manager, one that draws none, or its word did not come in time; a later word still counts).
//
// event (stage)              condition                        actions, next stage
// show (Hidden)              -                                hold; centre by the frame; Placing
//                            frame not Unknown                + first activation (the lock)
// frame (Placing)            not locked                       centre again by it; the lock,
//                                                             which places
//                            locked, another frame            limits again; centre again
// frame (Shown)              another frame                    limits again (the outer size stays)
// frame (Placing, Shown)     first word, locked after a wait  lock anew, centre again; once
// locked (Placing)           -                                place; wait to confirm
// reported (Placing)         not where placed                 insist, at most kInsistTimes
//                            off by the frame's corner        insist on the frame's place
// reported/confirm (Placing) where placed, or waited enough   paint; Shown
// answered (Placing)         reported at the size asked       as the confirm wait over: the
//                                                             manager has handled the place
//                                                             asked, and its report stands
// geometry (Placing)         forced size or stretched         place again; unstretch
// geometry (Shown)           same size, another place         kept once settled (operator)
//                            forced size or stretched         hold; unstretch; place back;
//                                                             wait; TakingBack
// geometry (Shown)           same size, another place, in     place back, once
//                            the restore wait after a take-back
// geometry (TakingBack)      back at the kept place and size  paint; restore wait again; Shown
// restore wait (TakingBack)  -                                paint at what the manager keeps;
//                                                             Shown
// restore wait (Shown)       -                                a move is the operator's again
// stretch (any, locked)      -                                unstretch
class Placement {
public:
    enum class Stage { Hidden, Placing, Shown, TakingBack };
    enum class Frame { Unknown, Known, None };
    enum class Timer { Confirm, Restore, Settle };

    // How long painting waits for the manager to report the locked place and size.
    static constexpr int kConfirmWaitMs = 300;
    // How long painting waits for a manager to take back a size it forced.
    static constexpr int kRestoreWaitMs = 200;
    // How long the window must stay where it was moved for that place to be kept.
    static constexpr int kSettleMs = 150;
    // How often a manager that puts the unpainted window elsewhere is told the place again
    // (metacity and xfwm4 place it by the place it had when mapped).
    static constexpr int kInsistTimes = 4;
    static int duration(Timer timer);

    struct Event {
        enum class Kind { Show, Frame, Locked, Reported, Geometry, Stretch, Timeout, Answered };
        Kind kind = Kind::Show;
        QRect rect;  // Show: the screen; Reported, Geometry: the client
        QSize size;  // Show: the client; Locked: the locked client
        Frame frame = Frame::Unknown;
        QMargins margins;   // Show, Frame
        bool flag = false;  // Show: centred; Geometry: stretched
        Timer timer = Timer::Confirm;

        std::string text() const;
        static std::optional<Event> parse(std::string_view line);
    };

    struct Actions {
        std::optional<QRect> place;   // the client's geometry, as Qt sets it
        std::optional<QRect> insist;  // told the manager again, where Qt may think it is already
        bool activate = false;        // the form's first activation runs now: its lock
        bool relimit = false;         // the size limits apply again: the frame changed
        std::optional<QSize> limits;  // the lock anew: the outer size, its least and most
        bool unstretch = false;       // maximised or full screen taken back
        std::optional<bool> hold;     // painting held (true) or free (false)
        std::vector<Timer> start;
        std::vector<Timer> stop;
    };

    Actions handle(const Event& e);

    Stage stage() const { return stage_; }
    Frame frame() const { return frame_; }
    QMargins margins() const { return margins_; }
    bool locked() const { return lockedOuter_.has_value(); }
    // Where the window is to stand: its client's place and size.
    QRect placedClient() const { return placed(); }

private:
    Actions show(const Event& e);
    Actions frameStated(const Event& e);
    Actions lock(const QSize& client);
    Actions reported(const QRect& client);
    Actions geometry(const QRect& client, bool stretched);
    Actions timeout(Timer timer);
    Actions answered();
    void centre();
    void tryPaint(Actions& a);
    QSize client() const;
    QRect placed() const;

    Stage stage_ = Stage::Hidden;
    Frame frame_ = Frame::Unknown;
    QMargins margins_;
    QMargins centredBy_;
    bool centred_ = false;
    bool waitedOut_ = false;    // None because the manager's word did not come in time
    bool lockedBlind_ = false;  // locked while so
    bool corrected_ = false;
    bool afterTakeBack_ = false;  // taken back, and the restore wait not over yet
    QRect screen_;
    QSize design_;
    std::optional<QPoint> corner_;  // the client's top-left, where centring put it
    std::optional<QSize> lockedOuter_;
    std::optional<QRect> report_;
    bool confirmWaitOver_ = false;
    int insisted_ = 0;
    QRect geometry_;  // where Qt has the client
    QRect kept_;      // where the window stands, at its size, as the operator last saw it
    QRect movedTo_;
};

}  // namespace kelvo
