#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

class QWidget;

namespace kelvo {

// A control's hint: a small window in the system's hint colours that appears once the mouse has
// rested on the control for a while and goes away again after a while.
class Hint : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 500;
    static constexpr int kHidePauseMs = 2500;

    explicit Hint(QWidget* owner);
    ~Hint() override;

    void setText(const QString& text) { text_ = text; }
    QString text() const { return text_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setDelays(int pauseMs, int hidePauseMs);

    // The mouse moved on the owner: the rest starts again unless the hint is already shown.
    void rest(QPoint globalPos);
    // The mouse left the owner or pressed a button on it.
    void cancel();

    bool isShown() const;
    // The window the hint appears in, once it has been shown.
    QLabel* window() const { return window_.get(); }
    // The hint on screen now, whichever control it belongs to.
    static Hint* shown();

private:
    void show();
    void hide();

    QWidget* owner_;
    QString text_;
    bool enabled_ = false;
    QPoint pos_;
    QTimer pause_;
    QTimer hidePause_;
    std::unique_ptr<QLabel> window_;
};

}  // namespace kelvo
