#pragma once

#include <QWidget>

#include "toolkit/widgets/alignment.h"

class QPainter;

// A control without a window of its own: it paints on its parent's surface through its canvas
// during Paint, and takes its place from Align when that is not alNone.
class TGraphicControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(kelvo::TAlign Align READ align WRITE setAlign)

public:
    // Lets a form name the values unqualified, as TRyxWallPaperBMP::alClient.
    using enum kelvo::TAlign;

    explicit TGraphicControl(QWidget* parent = nullptr);

    kelvo::TAlign align() const { return align_; }
    void setAlign(kelvo::TAlign align);

    // Width and height that an alignment may override, as the form sets them.
    void setWidth(int width);
    void setHeight(int height);

protected:
    // Draws the control; canvas() is open only while it runs. The default draws nothing.
    virtual void Paint();
    QPainter& canvas();

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void realign();

    kelvo::TAlign align_ = kelvo::alNone;
    QPainter* canvas_ = nullptr;
};
