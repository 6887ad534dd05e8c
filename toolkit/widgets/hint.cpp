#include "toolkit/widgets/hint.h"

#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace kelvo {

namespace {

Hint* current = nullptr;

}  // namespace

Hint::Hint(QWidget* owner) : owner_(owner) {
    pause_.setSingleShot(true);
    pause_.setTimerType(Qt::PreciseTimer);
    pause_.setInterval(kPauseMs);
    hidePause_.setSingleShot(true);
    hidePause_.setTimerType(Qt::PreciseTimer);
    hidePause_.setInterval(kHidePauseMs);
    connect(&pause_, &QTimer::timeout, this, &Hint::show);
    connect(&hidePause_, &QTimer::timeout, this, &Hint::hide);
}

Hint::~Hint() {
    if (current == this) {
        current = nullptr;
    }
}

void Hint::setDelays(int pauseMs, int hidePauseMs) {
    pause_.setInterval(pauseMs);
    hidePause_.setInterval(hidePauseMs);
}

void Hint::rest(QPoint globalPos) {
    pos_ = globalPos;
    if (!isShown() && enabled_ && !text_.isEmpty()) {
        pause_.start();
    }
}

void Hint::cancel() {
    pause_.stop();
    hide();
}

bool Hint::isShown() const {
    return window_ && window_->isVisible();
}

Hint* Hint::shown() {
    return current;
}

void Hint::show() {
    if (!enabled_ || text_.isEmpty() || !owner_->isVisible()) {
        return;
    }
    if (current && current != this) {
        current->cancel();
    }
    if (!window_) {
        window_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
        window_->setFrameStyle(QFrame::Box | QFrame::Plain);
        window_->setMargin(2);
        window_->setTextFormat(Qt::PlainText);
        window_->setAutoFillBackground(true);
        window_->setBackgroundRole(QPalette::ToolTipBase);
        window_->setForegroundRole(QPalette::ToolTipText);
    }
    window_->setPalette(QToolTip::palette());
    window_->setFont(QToolTip::font());
    window_->setText(text_);
    // One line where the screen is wide enough, else wrapped at the screen's width.
    const QRect screen = owner_->screen()->availableGeometry();
    window_->setWordWrap(false);
    QSize size = window_->sizeHint();
    if (size.width() > screen.width()) {
        window_->setWordWrap(true);
        size = QSize(screen.width(), window_->heightForWidth(screen.width()));
    }
    window_->resize(size);
    // Below the mouse pointer, clear of the cursor's shape, and kept on the screen.
    QPoint at = pos_ + QPoint(0, 20);
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - size.height())));
    window_->move(at);
    window_->show();
    current = this;
    hidePause_.start();
}

void Hint::hide() {
    hidePause_.stop();
    if (window_) {
        window_->hide();
    }
    if (current == this) {
        current = nullptr;
    }
}

}  // namespace kelvo
