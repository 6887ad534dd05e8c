#pragma once

#include <QLabel>

// A caption drawn straight onto its parent; with AutoSize it takes the size of its text and
// keeps its left edge.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

protected:
    bool event(QEvent* e) override;

private:
    void fitText();

    bool autoSize_ = false;
};
