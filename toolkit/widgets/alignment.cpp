#include "toolkit/widgets/alignment.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace kelvo {
namespace {

// One per parent: re-runs the layout on the events that change it.
class AlignWatcher : public QObject {
public:
    explicit AlignWatcher(QWidget* parent) : QObject(parent), parent_(parent) {
        setObjectName(QStringLiteral("kelvo_align_watcher"));
        parent->installEventFilter(this);
    }

    void watch(QWidget* control) {
        // Removing first keeps a control from being filtered twice after repeated calls.
        control->removeEventFilter(this);
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ChildRemoved:
            case QEvent::DynamicPropertyChange:
                if (watched == parent_ || watched->parent() == parent_) {
                    realignChildren(parent_);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget* parent_;
};

AlignWatcher* watcherOf(QWidget* parent) {
    auto* watcher = parent->findChild<AlignWatcher*>(QStringLiteral("kelvo_align_watcher"),
                                                     Qt::FindDirectChildrenOnly);
    return watcher ? watcher : new AlignWatcher(parent);
}

}  // namespace

TAlign alignOf(const QWidget* widget) {
    const QVariant value = widget->property("Align");
    if (!value.isValid()) {
        return alNone;
    }
    bool ok = false;
    const int align = value.toInt(&ok);
    return ok && align >= alNone && align <= alClient ? static_cast<TAlign>(align) : alNone;
}

void realignChildren(QWidget* parent) {
    if (!parent) {
        return;
    }
    // Moving children sends events the watcher answers with another pass; one pass is enough.
    static thread_local QWidget* running = nullptr;
    if (running == parent) {
        return;
    }
    QWidget* const outer = running;
    running = parent;

    QRect free = parent->contentsRect();
    QList<QWidget*> byAlign[alClient + 1];
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden()) {
            byAlign[alignOf(child)].append(child);
        }
    }
    for (QWidget* child : byAlign[alTop]) {
        const int h = child->height();
        child->setGeometry(free.left(), free.top(), free.width(), h);
        free.setTop(free.top() + h);
    }
    for (QWidget* child : byAlign[alBottom]) {
        const int h = child->height();
        child->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
        free.setBottom(free.bottom() - h);
    }
    for (QWidget* child : byAlign[alLeft]) {
        const int w = child->width();
        child->setGeometry(free.left(), free.top(), w, free.height());
        free.setLeft(free.left() + w);
    }
    for (QWidget* child : byAlign[alRight]) {
        const int w = child->width();
        child->setGeometry(free.right() + 1 - w, free.top(), w, free.height());
        free.setRight(free.right() - w);
    }
    // Children that overfill the parent leave alClient an empty area rather than a negative one.
    const QRect client(free.topLeft(), QSize(qMax(0, free.width()), qMax(0, free.height())));
    for (QWidget* child : byAlign[alClient]) {
        child->setGeometry(client);
    }
    running = outer;
}

void trackAlignment(QWidget* control) {
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent || control->isWindow()) {
        return;
    }
    watcherOf(parent)->watch(control);
    realignChildren(parent);
}

}  // namespace kelvo
