#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <string>

#include "tests/support/pictures.h"
#include "tests/support/shownwindow.h"

namespace {

// The whole window, as it first shows, against a picture of it looked at by eye and kept with the
// sources: a fault in a control that no test of its own draws, or in how the controls meet
// (places, overlaps, the order they are painted in), changes some pixel of it. With
// KELVO_RENEW_REFERENCES=1 the test writes the window's picture as the new reference instead.
class WindowLook : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The cursor of the focused field stays on rather than blinking, so every run draws it.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override { QApplication::setCursorFlashTime(flashTime_); }

    static QString name(int ppi) { return QString("window-%1dpi").arg(ppi); }

    // The named controls under a point, the topmost first: what a differing pixel belongs to.
    static std::string controlsAt(const QWidget& window, QPoint at) {
        QStringList names;
        for (QWidget* w = window.childAt(at); w && w != &window; w = w->parentWidget()) {
            if (!w->objectName().isEmpty()) {
                names << w->objectName();
            }
        }
        // A caption or button lets the controls beneath show through: name those too.
        const QObjectList& children = window.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* w = qobject_cast<QWidget*>(*it);
            if (w && w->isVisible() && !w->isWindow() && w->geometry().contains(at) &&
                !w->objectName().isEmpty() && !names.contains(w->objectName())) {
                names << "under it " + w->objectName();
            }
        }
        return names.isEmpty() ? "the window itself" : names.join(", ").toStdString();
    }

private:
    int flashTime_ = 0;
};

TEST_P(WindowLook, IsPixelForPixelItsReference) {
    if (QGuiApplication::platformName() != QLatin1String(KELVO_REFERENCES_PLATFORM)) {
        GTEST_SKIP() << "the references are the " KELVO_REFERENCES_PLATFORM " platform's pictures";
    }
    const int ppi = GetParam();
    const auto window = kelvo::test::shownWindow(ppi);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Painted whole, now: when the first paint came is the first-paint tests' concern.
    window->repaint();
    // What the window system was given to show: the window's backing store, not each control apart.
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), window->size());
    const QString referencePath = QDir(KELVO_REFERENCES_DIR).filePath(name(ppi) + ".png");

    if (qEnvironmentVariableIntValue("KELVO_RENEW_REFERENCES") == 1) {
        ASSERT_TRUE(shown.save(referencePath)) << referencePath.toStdString();
        std::printf("renewed %s: look at it before committing it\n", qPrintable(referencePath));
        return;
    }
    const QImage reference(referencePath);
    ASSERT_FALSE(reference.isNull()) << "no reference picture " << referencePath.toStdString();
    const kelvo::test::PictureDifference d = kelvo::test::compare(shown, reference);
    if (d.pixels == 0) {
        return;
    }
    QDir().mkpath(KELVO_LOOKS_DIR);
    const QDir looks(KELVO_LOOKS_DIR);
    const QString shownPath = looks.filePath(name(ppi) + "-shown.png");
    const QString differencePath = looks.filePath(name(ppi) + "-difference.png");
    shown.save(shownPath);
    d.picture.save(differencePath);
    ADD_FAILURE() << "the window at " << ppi << " dpi differs from " << referencePath.toStdString()
                  << " in " << d.pixels << " pixels within (" << d.box.x() << ", " << d.box.y()
                  << ") " << d.box.width() << " x " << d.box.height() << "; the first, ("
                  << d.first->x() << ", " << d.first->y() << "), is in "
                  << controlsAt(*window, *d.first) << "\n  shown: " << shownPath.toStdString()
                  << "\n  difference (magenta): " << differencePath.toStdString()
                  << "\n  sizes: shown " << shown.width() << " x " << shown.height()
                  << ", reference " << reference.width() << " x " << reference.height();
}

// The common desktop resolution, the design's, and twice the common one.
INSTANTIATE_TEST_SUITE_P(Resolutions, WindowLook, testing::Values(96, 120, 192),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
