#pragma once

#include <QString>
#include <QWidget>

namespace kelvo {

// What a screen reader says at once, without the focus moving: an empty child of the window of
// role notification, named by the sentence and shown anew with each one (Orca speaks a
// notification as it becomes showing). It takes no room, no focus and no mouse.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* window);

    // The window's own, made on first use.
    static Announcement& of(QWidget& window);
    // Registers its interface with Qt once.
    static void install();

    void say(const QString& sentence);
};

}  // namespace kelvo
