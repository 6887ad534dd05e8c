#include "app/main.h"

#include <array>
#include <cstddef>

#include "toolkit/accessible/spineditaccessible.h"
#include "ui_main.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(int screenPpi, QWidget* parent)
    : TForm(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    calc_ = std::make_unique<kelvo::NotifyCalculator>(
        kelvo::NotifyFields{*ui_->RingLength, *ui_->MessageLength, *ui_->AbonentsCount,
                            *ui_->ChannelsCount, *ui_->NotifyLength});
    kelvo::FormLoader::load(*this, screenPpi);
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

TRxSpinEdit* TForm1::field(kelvo::Field field) const {
    const std::array<TRxSpinEdit*, kelvo::kFieldCount> byLetter{
        ui_->RingLength, ui_->MessageLength, ui_->AbonentsCount, ui_->ChannelsCount,
        ui_->NotifyLength};
    return byLetter[kelvo::index(field)];
}

TLMDSpeedButton* TForm1::button(kelvo::Command command) const {
    // In the order of kelvo::kCommands; the form binds each button's click to its handler.
    const std::array<TLMDSpeedButton*, kelvo::kCommands.size()> buttons{ui_->But1, ui_->But2,
                                                                        ui_->But3};
    return buttons[static_cast<std::size_t>(command)];
}

// A screen reader hears the answer where it was written; a command abandoned says nothing.
void TForm1::runCommand(kelvo::Command command) {
    if (calc_->calculate(command)) {
        kelvo::SpinEditAccessible::announceValue(field(kelvo::targetOf(command)));
    }
}

void TForm1::But1Click() {
    runCommand(kelvo::Command::NotifyLength);
}

void TForm1::But2Click() {
    runCommand(kelvo::Command::ChannelsCount);
}

void TForm1::But3Click() {
    runCommand(kelvo::Command::AbonentsCount);
}

void TForm1::MessageLengthChange() {
    // Fields change while the form is still being built, before the calculator exists.
    if (calc_) {
        calc_->clearHighlight();
    }
}

void TForm1::FormActivate() {
    if (sizeLocked_) {
        return;
    }
    sizeLocked_ = true;
    const Ui::TForm1& c = *ui_;
    // The outer width, with no allowance for the frame as the height has: by design the client
    // ends the frame's width short of the buttons' right edge plus the margin.
    Constraints().setMaxWidth(c.But2->x() + c.But2->width() + kButtonsRightMargin);
    Constraints().setMinWidth(Constraints().maxWidth());
    Constraints().setMaxHeight((Height() - ClientHeight()) + c.But3->y() + c.But3->height() +
                               c.Panel1->height() + kPanelGap);
    Constraints().setMinHeight(Constraints().maxHeight());
}

void TForm1::Panel1Resize() {
    ui_->bExit->move(ui_->Panel1->ClientWidth() - ui_->bExit->width() - kExitRightMargin,
                     ui_->bExit->y());
}

void TForm1::bExitClick() {
    close();
}
