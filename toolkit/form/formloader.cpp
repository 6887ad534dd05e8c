#include "toolkit/form/formloader.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "toolkit/form/form.h"
#include "toolkit/form/formscaling.h"

namespace kelvo {

void FormLoader::load(TForm& form, int screenPpi) {
    auto applyFontHeight = [](QWidget* w) {
        bool ok = false;
        const int h = w->property("FontHeight").toInt(&ok);
        if (ok && h < 0) {
            QFont f = w->font();
            f.setPixelSize(-h);
            // A control asks for the face that stands in for its own at once: looking up a face
            // that is not installed first sorts every installed one by likeness.
            f.setFamilies({QFont::substitute(f.family())});
            w->setFont(f);
        }
    };
    applyFontHeight(&form);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        applyFontHeight(w);
    }
    scaleToScreen(form, screenPpi);
}

int FormLoader::screenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, the usual desktop resolution.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

int FormLoader::textHeightOf(const QFont& font) {
    if (font.family() == QLatin1String("MS Sans Serif")) {
        // The stand-in face draws the text; the layout keeps the sizes of the face designed in.
        return FormScaling::msSansSerifTextHeight(font.pixelSize());
    }
    return QFontMetrics(font).height();
}

void FormLoader::scaleToScreen(TForm& form, int screenPpi) {
    if (screenPpi == form.pixelsPerInch() || screenPpi <= 0) {
        return;
    }
    QFont f = form.font();
    if (f.pixelSize() > 0) {
        f.setPixelSize(
            -FormScaling::convertFontHeight(-f.pixelSize(), form.pixelsPerInch(), screenPpi));
        form.setFont(f);
    }
    QFont designed = form.font();
    if (!form.designFamily().isEmpty()) {
        designed.setFamilies({form.designFamily()});
    }
    const int m = textHeightOf(designed);
    if (m != form.textHeight() && form.textHeight() > 0) {
        scaleControls(form, m, form.textHeight());
    }
}

void FormLoader::scaleControls(TForm& form, int m, int d) {
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Only the form's own controls: the inner parts of a control follow their control.
        if (w->isWindow() || w->objectName().isEmpty()) {
            continue;
        }
        // The font first: a control whose height follows its font then takes the scaled box.
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(FormScaling::mulDiv(f.pixelSize(), m, d));
            w->setFont(f);
        }
        const QRect g = w->geometry();
        const FormScaling::Box b =
            FormScaling::scaleBox({g.x(), g.y(), g.width(), g.height()}, m, d);
        w->setGeometry(b.left, b.top, b.width, b.height);
    }
    form.resizeClient(
        {FormScaling::mulDiv(form.width(), m, d), FormScaling::mulDiv(form.height(), m, d)});
}

}  // namespace kelvo
