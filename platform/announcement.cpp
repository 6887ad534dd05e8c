#include "platform/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kelvo {

namespace {

QAccessibleInterface* createFor(const QString& key, QObject* object) {
    if (key != QLatin1String("kelvo::Announcement")) {
        return nullptr;
    }
    auto* announcement = qobject_cast<Announcement*>(object);
    return announcement ? new QAccessibleWidget(announcement, QAccessible::Notification) : nullptr;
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
    static const bool installed = (QAccessible::installFactory(createFor), true);
    (void)installed;
}

void Announcement::say(const QString& sentence) {
    setAccessibleName(sentence);
    // Hidden first, so that the same sentence again is shown, and heard, again.
    hide();
    show();
}

}  // namespace kelvo
