#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "toolkit/widgets/hint.h"

// A windowless push button with a caption and a glyph, in one of two looks; it never takes the
// keyboard focus, so clicking it leaves the focus where it was.
class TLMDSpeedButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint)
    Q_PROPERTY(UserButtonStyle ButtonStyle READ buttonStyle WRITE setButtonStyle)

public:
    enum UserButtonStyle { ubsWin31, ubsDelphiFlat };
    Q_ENUM(UserButtonStyle)

    explicit TLMDSpeedButton(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QPixmap glyph() const { return glyph_; }
    // The glyph's bottom-left pixel's colour is transparent wherever it occurs.
    void setGlyph(const QPixmap& glyph);
    QString hint() const { return hint_.text(); }
    void setHint(const QString& hint) { hint_.setText(hint); }
    bool showHint() const { return hint_.isEnabled(); }
    void setShowHint(bool show) { hint_.setEnabled(show); }
    UserButtonStyle buttonStyle() const { return style_; }
    void setButtonStyle(UserButtonStyle style);

    // Pressed and the mouse still over it: the pushed-in look.
    bool isDown() const { return pressed_ && hovered_; }
    kelvo::Hint& hintControl() { return hint_; }

    // What a click does, without the mouse: the press action of a screen reader.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void drawWin31(QPainter& p, bool down) const;
    void drawFlat(QPainter& p, bool down) const;
    void drawContent(QPainter& p, QPoint shift) const;

    QString caption_;
    QPixmap glyph_;
    QPixmap shownGlyph_;
    UserButtonStyle style_ = ubsWin31;
    bool hovered_ = false;
    bool pressed_ = false;
    kelvo::Hint hint_{this};
};
