#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kelvo {

// Where a window of fixed size goes and when it is first painted, decided from what the window
// system has said so far. No window, timer or display: the form feeds it events and carries out
// the actions it returns, so that a sequence recorded under a real manager replays in a test.
//
// Stages: Hidden, Placing (shown, painting held), Shown (painted), TakingBack (painted; a size or
// state the manager forced is being taken back, painting held).
// The frame: Unknown (the manager may still say), Predicted (another window's frame on the
// screen: the manager has not said yet), Known (it said), None (nothing to allow for), GivenUp
// (its word did not come in time: a prediction stands, or none; a later word still counts).
//
// event (stage)              condition                        actions, next stage
// show (Hidden)              -                                hold; centre by the frame; Placing
//                            frame not Unknown                + first activation (the lock)
// frame (Placing)            not locked                       centre again by it; the lock,
//                                                             which places
//                            the prediction's frame           confirmed: paint once reported
//                            first word after a lock by a     lock anew (the client keeps its
//                            prediction or a given-up wait    height), centre again; once
//                            locked, another frame            limits again; centre again
// frame (Shown)              first word, as in Placing        as in Placing, unless moved since
//                            another frame                    limits again (the outer size stays)
// frame (Shown, TakingBack)  forced size, restore wait since  nothing: a stretched window's frame
// locked (Placing)           -                                place; wait to confirm
// reported/confirm (Placing) where placed, or waited enough,  paint; Shown
//                            and the frame not just predicted
// answered (Placing)         -                                as the confirm wait over
// geometry (Shown)           same size, another place         kept once settled (operator)
//                            forced size or stretched         hold; unstretch; place back;
//                                                             wait; TakingBack
// geometry (Shown)           another place, in the restore    hold; place back, once; wait;
//                            wait after a take-back           TakingBack
// geometry (TakingBack)      back at the kept place and size  paint; restore wait again; Shown
// restore wait (TakingBack)  -                                paint where the manager keeps it
// restore wait (Shown)       -                                a move is the operator's again
// stretch (any, locked)      -                                unstretch
class Placement {
public:
    enum class Stage { Hidden, Placing, Shown, TakingBack };
    enum class Frame { Unknown, Predicted, Known, None, GivenUp };
    enum class Timer { Confirm, Restore, Settle };

    // How long painting waits for the manager to report the locked place and size.
    static constexpr int kConfirmWaitMs = 300;
    // How long painting waits for a manager to take back a size it forced.
    static constexpr int kRestoreWaitMs = 200;
    // How long the window must stay where it was moved for that place to be kept.
    static constexpr int kSettleMs = 150;
    static int duration(Timer timer);

    // What the window system says of the frame: the margins count for Predicted and Known, and
    // for GivenUp they are the prediction that stands.
    struct FrameNews {
        Frame state = Frame::Unknown;
        QMargins margins;
        bool operator==(const FrameNews&) const = default;
    };

    struct Show {
        QRect screen;
        QSize client;
        FrameNews frame;
        bool centred = false;  // poScreenCenter
    };
    struct FrameStated {
        FrameNews frame;
    };
    struct Locked {
        QSize client;
    };
    // The manager's report of where the client stands.
    struct Reported {
        QRect client;
    };
    // Where Qt has the client, and whether it is maximised or full screen.
    struct Geometry {
        QRect client;
        bool stretched = false;
    };
    struct Stretch {};
    struct Timeout {
        Timer timer = Timer::Confirm;
    };
    // The manager has handled the last place asked: what it reported stands.
    struct Answered {};
    using Event =
        std::variant<Show, FrameStated, Locked, Reported, Geometry, Stretch, Timeout, Answered>;

    // One line per event, as the form records them and the tests replay them.
    static std::string text(const Event& e);
    static std::optional<Event> parse(std::string_view line);

    struct Actions {
        std::optional<QRect> place;   // the client's geometry, as Qt sets it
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
    Actions show(const Show& e);
    Actions frameStated(const FrameNews& news);
    Actions correctLock(const FrameNews& news, const QRect& before);
    Actions lock(const QSize& client);
    Actions reported(const QRect& client);
    Actions geometry(const Geometry& e);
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
    bool lockedUnsaid_ = false;  // locked before the manager said its frame
    bool corrected_ = false;
    bool afterTakeBack_ = false;  // taken back, and the restore wait not over yet
    bool movedBack_ = false;      // moved back once after a take-back, in this spell
    bool stretchSpell_ = false;   // from a forced size until a restore wait passes quietly
    QRect screen_;
    QSize design_;
    std::optional<QPoint> corner_;  // the client's top-left, where centring put it
    std::optional<QSize> lockedOuter_;
    std::optional<QRect> report_;
    bool confirmWaitOver_ = false;
    QRect geometry_;  // where Qt has the client
    QRect kept_;      // where the window stands, at its size, as the operator last saw it
    QRect movedTo_;
};

}  // namespace kelvo
