#include "toolkit/form/placement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"

// The placement model replayed: sequences recorded under real window managers, and sequences
// written for what a recording rarely catches (a late frame, none, a forced maximise).
namespace {

using kelvo::Placement;
using Event = Placement::Event;

const QRect kScreen(0, 0, 1280, 1024);

// The form's part: it carries out the model's actions, runs the lock when told (the outer width
// and the client height the design gives) and notes what happened when.
struct Replay {
    int lockWidth = 0;
    int clientHeight = 0;
    Placement model;
    int activations = 0;
    int places = 0;
    std::optional<QRect> lastPlace;
    bool held = false;
    int paints = 0;                  // times painting was let go
    std::optional<QRect> paintedAt;  // where the client stood when first painted
    bool unstretched = false;
    int relimitsAfterPaint = 0;  // the lock's limits set again once painted
    std::vector<std::string> lockedAsRecorded;
    std::vector<QSize> lockedHere;

    std::optional<QRect> lastReport;  // where the manager last said the client stands

    void feed(const Event& e) {
        if (const auto* report = std::get_if<Placement::Reported>(&e)) {
            lastReport = report->client;
        }
        perform(model.handle(e));
    }

    void perform(const Placement::Actions& a) {
        if (a.place) {
            ++places;
            lastPlace = a.place;
        }
        unstretched = unstretched || a.unstretch;
        if (paints > 0 && (a.relimit || a.limits)) {
            ++relimitsAfterPaint;
        }
        if (a.hold) {
            if (held && !*a.hold) {
                ++paints;
                if (!paintedAt) {
                    paintedAt = lastReport ? *lastReport : model.placedClient();
                }
            }
            held = *a.hold;
        }
        if (a.activate) {
            ++activations;
            EXPECT_NE(model.frame(), Placement::Frame::Unknown) << "locked by an unknown frame";
            const QMargins f = model.margins();
            const Placement::Locked locked{QSize(lockWidth - f.left() - f.right(), clientHeight)};
            lockedHere.push_back(locked.client);
            feed(locked);
        }
    }

    void feedLine(const std::string& line) {
        if (line.empty() || line[0] == '#') {
            return;
        }
        const std::optional<Event> e = Placement::parse(line);
        ASSERT_TRUE(e) << "unreadable line: " << line;
        // The lock is this replay's own, run where the model asks for it.
        if (std::holds_alternative<Placement::Locked>(*e)) {
            lockedAsRecorded.push_back(line);
            return;
        }
        feed(*e);
    }

    void feedLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            feedLine(line);
        }
    }

    // Where the rule puts the client of a window of this size shown in this frame.
    static QPoint centred(const QSize& design, const QMargins& f, const QRect& screen = kScreen) {
        const QSize outer(design.width() + f.left() + f.right(),
                          design.height() + f.top() + f.bottom());
        return {screen.x() + std::max(0, (screen.width() - outer.width()) / 2) + f.left(),
                screen.y() + std::max(0, (screen.height() - outer.height()) / 2) + f.top()};
    }
};

Event reportedAt(const QRect& client) {
    return Placement::Reported{client};
}

Event frameOf(const QMargins& m) {
    return Placement::FrameStated{{Placement::Frame::Known, m}};
}

std::string show(const char* frame, const QMargins& m = {}) {
    std::ostringstream out;
    out << "show 0 0 1280 1024 281 271 " << frame << ' ' << m.left() << ' ' << m.top() << ' '
        << m.right() << ' ' << m.bottom() << " centred";
    return out.str();
}

// The design at 96 dpi: 281 x 271 shown, locked to an outer width of 285 and a client 277 high.
Replay atDesign() {
    Replay r;
    r.lockWidth = 285;
    r.clientHeight = 277;
    return r;
}

TEST(PlacementEvent, ReadsBackWhatItWrites) {
    const std::vector<std::string> lines{show("known", {1, 20, 1, 1}),
                                         show("unknown"),
                                         show("predicted", {0, 37, 0, 0}),
                                         "frame givenup 0 0 0 0",
                                         "frame none 0 0 0 0",
                                         "frame known 2 18 2 2",
                                         "locked 281 277",
                                         "reported -3 5 281 277",
                                         "geometry 0 0 1280 985 stretched",
                                         "stretch",
                                         "timeout settle",
                                         "answered"};
    for (const std::string& line : lines) {
        const std::optional<Event> e = Placement::parse(line);
        ASSERT_TRUE(e) << line;
        EXPECT_EQ(Placement::text(*e), line);
    }
    for (const char* bad :
         {"", "shown 1 2", "show 0 0 1280", "show 0 0 1280 1024 281 271 known 0 0 0 0 maybe",
          "frame maybe 1 1 1 1", "frame known 1 1", "timeout soon", "locked x y"}) {
        EXPECT_FALSE(Placement::parse(bad)) << bad;
    }
}

// A manager that answers before the map (openbox): the lock inside the showing, painting once
// the manager reports the window where it was put.
TEST(Placement, AFrameKnownAtTheShowingLocksInsideItAndPaintsOnceConfirmed) {
    Replay r = atDesign();
    const QMargins f(1, 20, 1, 1);
    r.feedLine(show("known", f));
    EXPECT_EQ(r.activations, 1);
    EXPECT_TRUE(r.held);
    const QRect placed(Replay::centred({281, 271}, f), QSize(283, 277));
    EXPECT_EQ(r.lastPlace, placed);
    EXPECT_EQ(r.paints, 0) << "painted before the manager reported";
    r.feedLine("reported 0 0 283 277");
    EXPECT_EQ(r.paints, 0) << "painted where the manager had not put it yet";
    r.feed(reportedAt(placed));
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, placed);
    EXPECT_EQ(r.model.stage(), Placement::Stage::Shown);
}

// kwin and fluxbox say the frame only after mapping: neither lock nor paint before it.
TEST(Placement, AFrameSaidAfterTheMapLocksThenAndPaintsAfter) {
    Replay r = atDesign();
    r.feedLine(show("unknown"));
    EXPECT_EQ(r.activations, 0);
    r.feedLines({"timeout confirm", "geometry 499 376 281 271"});
    EXPECT_EQ(r.paints, 0);
    const QMargins f(4, 23, 4, 4);
    const int placesBefore = r.places;
    r.feed(frameOf(f));
    EXPECT_EQ(r.activations, 1);
    const QRect placed(Replay::centred({281, 271}, f), QSize(277, 277));
    EXPECT_EQ(r.lastPlace, placed);
    EXPECT_EQ(r.places - placesBefore, 1) << "moved, then resized: the manager asked twice";
    r.feedLine("timeout confirm");  // the manager never reports the place: painted anyway
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, placed);
}

// kwin on a loaded machine: the wait for its word runs out and it speaks after the first paint.
TEST(Placement, AFrameAfterTheWaitCorrectsPlaceAndLockOnce) {
    Replay r = atDesign();
    r.feedLines({show("unknown"), "frame givenup 0 0 0 0"});
    EXPECT_EQ(r.activations, 1);
    r.feedLine("timeout confirm");
    ASSERT_EQ(r.paints, 1);
    EXPECT_EQ(*r.paintedAt, QRect(Replay::centred({281, 271}, {}), QSize(285, 277)));
    const QMargins f(4, 23, 4, 4);
    const Placement::Actions late = r.model.handle(frameOf(f));
    ASSERT_TRUE(late.limits);
    EXPECT_EQ(*late.limits, QSize(285, 277 + 27)) << "the client keeps the height the lock gave it";
    ASSERT_TRUE(late.place);
    EXPECT_EQ(*late.place, QRect(Replay::centred({281, 271}, f), QSize(277, 277)));
    // Another frame later still: the limits again, the window left where it is.
    const Placement::Actions again = r.model.handle(frameOf({5, 24, 5, 5}));
    EXPECT_TRUE(again.relimit);
    EXPECT_FALSE(again.place);
}

// A frame that changes after the first paint where the first word came in time (a theme
// change): the client takes what the outer size leaves, the window stays.
TEST(Placement, AFrameChangedAfterThePaintKeepsTheOuterSizeAndThePlace) {
    Replay r = atDesign();
    r.feedLines({show("known", {1, 20, 1, 1}), "timeout confirm"});
    ASSERT_EQ(r.paints, 1);
    const Placement::Actions a = r.model.handle(frameOf({3, 20, 3, 3}));
    EXPECT_TRUE(a.relimit);
    EXPECT_FALSE(a.place);
    EXPECT_EQ(r.model.placedClient().size(), QSize(279, 275));  // the outer 285 x 298 kept
}

struct TakeBackCase : kelvo::test::NamedRow {
    std::vector<std::string> after;  // what the manager does once the window is painted
    bool unstretch;
    int places;                                // the place and size asked back
    int paints;                                // times painting was let go, the first included
    QRect backTo = QRect(499, 376, 285, 277);  // where it is asked back to
};

class PlacementTakeBack : public testing::TestWithParam<TakeBackCase> {};

// Painted at 499,376 with no frame; the manager then forces a size or a maximise.
TEST_P(PlacementTakeBack, TakesBackOnceAndPaintsOnlyAtTheLockedSize) {
    const TakeBackCase& c = GetParam();
    Replay r = atDesign();
    r.feedLines({show("known"), "reported 499 376 285 277"});
    ASSERT_EQ(r.paints, 1);
    const int placesBefore = r.places;
    r.feedLines(c.after);
    EXPECT_EQ(r.unstretched, c.unstretch);
    EXPECT_EQ(r.places - placesBefore, c.places);
    if (c.places > 0) {
        EXPECT_EQ(r.lastPlace, c.backTo);
    }
    EXPECT_EQ(r.paints, c.paints);
    EXPECT_FALSE(r.held) << "painting left held";
}

INSTANTIATE_TEST_SUITE_P(
    Managers, PlacementTakeBack,
    testing::Values(
        TakeBackCase{{"Maximised, taken back"},
                     {"geometry 0 0 1280 1024 stretched", "geometry 499 376 285 277"},
                     true,
                     1,
                     2},
        TakeBackCase{{"FluxboxMovesThenStretches"},
                     {"geometry 0 0 285 277", "geometry 0 0 1280 985", "geometry 499 376 285 277"},
                     false,
                     1,
                     2},
        TakeBackCase{{"AManagerThatInsistsIsAskedOnce"},
                     {"geometry 0 0 1280 985", "geometry 0 0 1280 985", "timeout restore"},
                     false,
                     1,
                     2},
        TakeBackCase{{"MovedByTheOperator"},
                     {"geometry 10 10 285 277", "timeout settle", "geometry 10 10 285 277"},
                     false,
                     0,
                     1},
        TakeBackCase{{"FluxboxPutsItInItsCornerOnceBack"},
                     {"geometry 0 19 1280 985", "geometry 499 376 285 277", "geometry 1 20 285 277",
                      "geometry 499 376 285 277", "timeout restore"},
                     false,
                     2,
                     3},
        TakeBackCase{{"MovedAwayAndBackBeforeItSettled"},
                     {"geometry 10 10 285 277", "geometry 499 376 285 277", "timeout settle",
                      "geometry 0 19 1280 985", "geometry 499 376 285 277"},
                     false,
                     1,
                     2},
        TakeBackCase{{"MaximisedWhereTheOperatorLeftItGoesBackThere"},
                     {"geometry 10 10 285 277", "timeout settle",
                      "geometry 0 0 1280 1024 stretched", "geometry 10 10 285 277"},
                     true,
                     1,
                     2,
                     QRect(10, 10, 285, 277)},
        TakeBackCase{{"MovedByTheOperatorOnceTheRestoreWaitIsOver"},
                     {"geometry 0 19 1280 985", "geometry 499 376 285 277", "timeout restore",
                      "geometry 10 10 285 277", "timeout settle"},
                     false,
                     1,
                     2}));

// A frame that changes after the lock but before the first paint (a theme applied as the window
// is framed): the outer size stays, the window is centred again by the new frame, and painting
// waits for the manager to report it there.
TEST(Placement, AFrameChangedWhilePlacingAfterTheLockCentresAgainAndWaits) {
    Replay r = atDesign();
    r.feedLine(show("known", {1, 20, 1, 1}));
    ASSERT_EQ(r.activations, 1);
    const QRect first = *r.lastPlace;
    const QMargins f(3, 24, 3, 3);
    r.feed(frameOf(f));
    EXPECT_EQ(r.activations, 1) << "locked a second time";
    const QRect placed(Replay::centred({281, 271}, f), QSize(285 - 6, 277 + 21 - 27));
    EXPECT_EQ(r.lastPlace, placed);
    EXPECT_EQ(r.paints, 0) << "painted before the manager reported the new place";
    r.feed(reportedAt(first));
    EXPECT_EQ(r.paints, 0) << "painted at the place of the old frame";
    r.feed(reportedAt(placed));
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, placed);
}

struct PredictedCase : kelvo::test::NamedRow {
    QMargins predicted;  // another window's frame, read before the map
    QMargins said;       // the manager's word, after the map
    bool placedAgain;    // the client's size changed: asked to a new place and size
};

class PlacementPredicted : public testing::TestWithParam<PredictedCase> {};

// kwin and fluxbox say the frame only after the map: locked inside the showing by the frame
// another window has, never painted before the manager's word, and then
// confirmed, or locked anew by it.
TEST_P(PlacementPredicted, LocksBeforeTheMapAndPaintsOnlyOnceTheManagerSaid) {
    const PredictedCase& c = GetParam();
    Replay r = atDesign();
    r.feedLine(show("predicted", c.predicted));
    ASSERT_EQ(r.activations, 1) << "not locked inside the showing";
    const QMargins p = c.predicted;
    EXPECT_EQ(r.lastPlace,
              QRect(Replay::centred({281, 271}, p), QSize(285 - p.left() - p.right(), 277)));
    const int placesBefore = r.places;
    // kwin's frame is 1 x 1 at the map: a report from then is no place to paint at.
    r.feedLines({"reported 0 0 285 277", "timeout confirm"});
    EXPECT_EQ(r.paints, 0) << "painted by a frame only predicted";
    const QMargins f = c.said;
    const QRect end(Replay::centred({281, 271}, f), QSize(285 - f.left() - f.right(), 277));
    const Placement::Actions word = r.model.handle(frameOf(f));
    r.perform(word);
    EXPECT_EQ(word.limits.has_value(), p != f);
    if (word.limits) {
        EXPECT_EQ(*word.limits, QSize(285, 277 + f.top() + f.bottom()));
    }
    EXPECT_EQ(r.places - placesBefore, c.placedAgain ? 1 : 0);
    EXPECT_EQ(r.model.placedClient(), end);
    // Painted once the manager reports the window where it belongs, not a pixel off.
    r.feed(reportedAt(end.translated(0, 1)));
    EXPECT_EQ(r.paints, 0) << "painted a pixel off its place";
    r.feed(reportedAt(end));
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, end);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, PlacementPredicted,
    testing::Values(PredictedCase{{"kwin_confirmed"}, {0, 37, 0, 0}, {0, 37, 0, 0}, false},
                    // fluxbox's own resizable window has a grip at its foot; a fixed one not.
                    PredictedCase{{"fluxbox_other_foot"}, {1, 20, 1, 4}, {1, 20, 1, 1}, false},
                    PredictedCase{{"other_sides"}, {1, 20, 1, 1}, {4, 23, 4, 4}, true}),
    kelvo::test::rowName);

// The manager's word never comes in time: the prediction stands, and a later word still counts.
TEST(Placement, APredictionStandsWhenTheWordIsLate) {
    Replay r = atDesign();
    const QMargins p(0, 37, 0, 0);
    r.feedLines({show("predicted", p), "frame givenup 0 0 0 0", "timeout confirm"});
    ASSERT_EQ(r.paints, 1);
    EXPECT_EQ(r.model.margins(), p);
    EXPECT_EQ(r.paintedAt, QRect(Replay::centred({281, 271}, p), QSize(285, 277)));
    const Placement::Actions late = r.model.handle(frameOf({0, 41, 0, 0}));
    ASSERT_TRUE(late.limits);
    EXPECT_EQ(*late.limits, QSize(285, 277 + 41));
}

// fluxbox states another frame for a window it maximises (no sides, its title bar 19 high):
// that frame is the stretched window's, and changes nothing of the lock or the place; a frame
// stated once that spell is over still does.
TEST(Placement, TheFrameOfAStretchedWindowChangesNothing) {
    Replay r = atDesign();
    const QMargins f(1, 20, 1, 1);
    r.feedLine(show("known", f));
    const QRect placed = *r.lastPlace;
    r.feed(reportedAt(placed));
    ASSERT_EQ(r.paints, 1);
    const int placesBefore = r.places;
    r.feedLine("geometry 0 19 1280 985");
    const Placement::Actions stretched = r.model.handle(frameOf({0, 19, 0, 0}));
    EXPECT_FALSE(stretched.relimit);
    EXPECT_FALSE(stretched.limits);
    EXPECT_FALSE(stretched.place);
    r.feed(Placement::Geometry{placed});
    r.feedLines({"timeout restore", "timeout restore"});
    EXPECT_EQ(r.places - placesBefore, 1);
    EXPECT_EQ(r.model.placedClient(), placed);
    EXPECT_FALSE(r.held);
    EXPECT_TRUE(r.model.handle(frameOf({3, 20, 3, 3})).relimit) << "a theme changed later";
}

// A manager that keeps its own place and says when it has handled a request (under Xwayland):
// painted once it has handled the lock's, where it keeps the window, with no wait for a report
// that never comes; its word on a request before the lock paints nothing.
TEST(Placement, AManagerThatSaysItHandledThePlacePaintsWhereItKeepsTheWindow) {
    Replay r = atDesign();
    r.feedLines({show("unknown"), "answered", "reported 38 59 281 271", "answered"});
    EXPECT_EQ(r.activations, 0);
    EXPECT_EQ(r.paints, 0) << "painted before the lock";
    r.feedLine("frame known 0 0 0 0");
    ASSERT_EQ(r.activations, 1);
    r.feedLine("reported 38 59 285 277");
    EXPECT_EQ(r.paints, 0) << "painted before the manager had handled the lock's place";
    r.feedLine("answered");
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, QRect(38, 59, 285, 277));
    r.feedLine("answered");
    EXPECT_EQ(r.paints, 1);
}

// A manager that keeps reporting another place is let be: painted there once the wait is over.
TEST(Placement, AWindowReportedElsewhereIsPaintedOnceTheWaitIsOver) {
    Replay r = atDesign();
    r.feedLine(show("known"));
    const int placesBefore = r.places;
    for (int i = 0; i < 10; ++i) {
        r.feed(reportedAt(QRect(i, 0, 285, 277)));
    }
    EXPECT_EQ(r.paints, 0) << "painted elsewhere before the wait was over";
    EXPECT_EQ(r.places, placesBefore) << "asked again to a place the manager keeps refusing";
    r.feedLine("timeout confirm");
    EXPECT_EQ(r.paints, 1);
    EXPECT_EQ(r.paintedAt, QRect(9, 0, 285, 277));
}

std::vector<std::filesystem::path> recordings() {
    std::vector<std::filesystem::path> found;
    // The folder's name is UTF-8 (a clone's path may hold Cyrillic letters), which a plain
    // string would not say on Windows, where it is read in the ANSI code page.
    const std::filesystem::path folder(u8"" KELVO_PLACEMENTS_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class Recorded : public testing::TestWithParam<std::filesystem::path> {};

// Recorded by the desktop suite (wm_test.py --record), the first start with all its checks: under
// each manager the window is locked once by a settled frame, first painted at its final place,
// centred by the final frame, and locked as the design says.
TEST_P(Recorded, EndsCentredAndLockedAndIsFirstPaintedWhereItEnds) {
    std::ifstream in(GetParam());
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    Replay r;
    ASSERT_EQ(
        std::sscanf(header.c_str(), "# %*s at Xft.dpi %*d: lock outer width %d, client height %d",
                    &r.lockWidth, &r.clientHeight),
        2)
        << header;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    r.feedLines(lines);
    ASSERT_EQ(r.activations, 1);
    ASSERT_EQ(r.lockedAsRecorded.size(), 1u);
    EXPECT_EQ(std::get<Placement::Locked>(*Placement::parse(r.lockedAsRecorded[0])).client,
              r.lockedHere[0])
        << "the program locked otherwise than the model's replay";
    // Painted again only after a size the manager forced was taken back, and never left held.
    EXPECT_GE(r.paints, 1);
    EXPECT_FALSE(r.held);
    // No recording changes its frame once painted but by maximising (fluxbox's frame for it).
    EXPECT_EQ(r.relimitsAfterPaint, 0) << "the lock changed after the first paint";
    const auto first = std::get<Placement::Show>(*Placement::parse(lines[0]));
    const QMargins f = r.model.margins();
    const QRect end(Replay::centred(first.client, f, first.screen),
                    QSize(r.lockWidth - f.left() - f.right(), r.clientHeight));
    EXPECT_EQ(r.model.placedClient(), end);
    ASSERT_TRUE(r.paintedAt);
    // weston's X11 manager puts a window where it likes: there only the size is the program's.
    if (header.find("it places windows itself") == std::string::npos) {
        EXPECT_EQ(*r.paintedAt, end) << "painted before the final place";
    } else {
        EXPECT_EQ(r.paintedAt->size(), end.size()) << "painted before the final size";
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, Recorded, testing::ValuesIn(recordings()),
                         [](const testing::TestParamInfo<std::filesystem::path>& info) {
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
