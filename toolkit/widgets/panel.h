#pragma once

#include <QColor>
#include <QWidget>

#include "toolkit/widgets/alignment.h"

// A plain container in its own colour with a 1-pixel raised bevel, usually aligned to an edge of
// its parent; it tells when its size changes.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(kelvo::TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    explicit TPanel(QWidget* parent = nullptr);

    kelvo::TAlign align() const { return align_; }
    void setAlign(kelvo::TAlign align);
    QColor color() const;
    void setColor(const QColor& color);
    int ClientWidth() const { return width(); }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    kelvo::TAlign align_ = kelvo::alNone;
};
