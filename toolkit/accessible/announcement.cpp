#include "toolkit/accessible/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "toolkit/accessible/accessiblefactory.h"

namespace kelvo {

namespace {

QAccessibleInterface* notification(Announcement* announcement) {
    return new QAccessibleWidget(announcement, QAccessible::Notification);
}

}  // namespace

Announcement::Announcement(QWidget* window) : QWidget(window) {
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

Announcement& Announcement::of(QWidget& window) {
    if (auto* own = window.findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *own;
    }
    install();
    return *new Announcement(&window);
}

void Announcement::install() {
    installAccessibleFactory<Announcement, notification>();
}

void Announcement::say(const QString& sentence) {
    setAccessibleName(sentence);
    // Hidden first, so that the same sentence again is shown, and heard, again.
    hide();
    show();
}

}  // namespace kelvo
