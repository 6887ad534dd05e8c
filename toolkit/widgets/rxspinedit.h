#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include "calc/fieldcontract.h"

// The integer parameter field: a line edit with an up/down button, holding its value as text only.
class TRxSpinEdit : public QLineEdit, public kelvo::FieldContract {
    Q_OBJECT
    Q_PROPERTY(double MinValue READ minValueProperty WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValueProperty WRITE setMaxValue)
    Q_PROPERTY(double Value READ valueProperty WRITE setValue NOTIFY changed)
    Q_PROPERTY(double Increment READ incrementProperty WRITE setIncrement)
    Q_PROPERTY(QColor FontColor READ fontQColor WRITE setFontColor)

public:
    // The halves of the up/down button, split by its bottom-left to top-right diagonal.
    enum class Half { None, Up, Down };

    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit TRxSpinEdit(QWidget* parent = nullptr);

    long double value() const override;
    void setValue(long double x) override;
    kelvo::Rgb fontColor() const override { return fontColor_; }
    void setFontColor(kelvo::Rgb color) override;
    void setFontColor(const QColor& color);
    QColor fontQColor() const;

    long double minValue() const { return min_; }
    void setMinValue(long double v) { min_ = v; }
    long double maxValue() const { return max_; }
    void setMaxValue(long double v) { max_ = v; }
    long double increment() const { return increment_; }
    void setIncrement(long double v) { increment_ = v; }

    // Writes the value read plus or minus one increment, as the button and the arrow keys do.
    void step(int direction);

    // The whole text selected by the field itself, on entering it or after a step, so that
    // typing replaces the value; false once the operator selects anything else.
    bool selectionIsOwn() const { return ownSelection_ && hasSelectedText(); }

    // The up/down button's square and the half of it a point (in widget coordinates) lies on.
    QRect buttonRect() const;
    Half halfAt(QPoint pos) const;

    // Holding a half repeats after the delay, then at the interval; tests shorten them.
    void setRepeatTiming(int delayMs, int intervalMs);

signals:
    // Raised synchronously inside every change of the text, never when the text stays as it was.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    double minValueProperty() const { return static_cast<double>(min_); }
    double maxValueProperty() const { return static_cast<double>(max_); }
    double valueProperty() const { return static_cast<double>(value()); }
    double incrementProperty() const { return static_cast<double>(increment_); }

    void selectOwn();
    void followFont();
    void onTextChanged(const QString& text);
    void repeatStep();
    void stopRepeat();
    void drawBorder(QPainter& p) const;
    void drawButton(QPainter& p) const;

    long double min_ = 0;
    long double max_ = 0;
    long double increment_ = 1;
    kelvo::Rgb fontColor_{};
    QString lastText_;
    bool ownSelection_ = false;
    bool selectingOwn_ = false;
    Half pressedHalf_ = Half::None;
    QPoint pointer_;
    QTimer repeat_;
    int repeatDelayMs_ = kRepeatDelayMs;
    int repeatIntervalMs_ = kRepeatIntervalMs;
};
