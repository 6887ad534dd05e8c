#pragma once

#include <memory>

#include "calc/command.h"
#include "calc/notifycalculator.h"
#include "toolkit/form/form.h"
#include "toolkit/form/formloader.h"

namespace Ui {
class TForm1;
}
class TLMDSpeedButton;
class TRxSpinEdit;

// The calculator's one window. Everything on it comes from its form definition; this class holds
// the handlers of its events.
class TForm1 : public TForm {
    Q_OBJECT

public:
    // Built for a screen of screenPpi pixels per inch: the primary screen's unless told.
    explicit TForm1(int screenPpi = kelvo::FormLoader::screenPixelsPerInch(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls of the form, by their names in the form definition.
    const Ui::TForm1& controls() const { return *ui_; }
    // The field of a letter of the formulas, and the button whose click runs a command.
    TRxSpinEdit* field(kelvo::Field field) const;
    TLMDSpeedButton* button(kelvo::Command command) const;

    // The design's margins, in plain pixels at every resolution: right of the calculation
    // buttons, between the last of them and the bottom panel, and right of the exit button.
    static constexpr int kButtonsRightMargin = 10;
    static constexpr int kPanelGap = 10;
    static constexpr int kExitRightMargin = 10;

public slots:
    void But1Click();
    void But2Click();
    void But3Click();
    void MessageLengthChange();
    void FormActivate();
    void Panel1Resize();
    void bExitClick();

private:
    void runCommand(kelvo::Command command);

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<kelvo::NotifyCalculator> calc_;
    // The window takes its final size once, on its first activation.
    bool sizeLocked_ = false;
};

// The program's main window while it exists: set by the program block as the window was designed,
// though nothing reads it (the handlers reach the window through `this`).
extern TForm1* Form1;
