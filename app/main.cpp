#include "app/main.h"

#include "platform/spineditaccessible.h"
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

// A screen reader hears the answer where it was written; a command abandoned says nothing.
void TForm1::But1Click() {
    if (calc_->calculateNotifyLength()) {
        kelvo::SpinEditAccessible::announceValue(ui_->NotifyLength);
    }
}

void TForm1::But2Click() {
    if (calc_->calculateChannelsCount()) {
        kelvo::SpinEditAccessible::announceValue(ui_->ChannelsCount);
    }
}

void TForm1::But3Click() {
    if (calc_->calculateAbonentsCount()) {
        kelvo::SpinEditAccessible::announceValue(ui_->AbonentsCount);
    }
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
    Constraints().setMaxWidth(c.But2->x() + c.But2->width() + 10);
    Constraints().setMinWidth(Constraints().maxWidth());
    Constraints().setMaxHeight((Height() - ClientHeight()) + c.But3->y() + c.But3->height() +
                               c.Panel1->height() + 10);
    Constraints().setMinHeight(Constraints().maxHeight());
}

void TForm1::Panel1Resize() {
    ui_->bExit->move(ui_->Panel1->ClientWidth() - ui_->bExit->width() - 10, ui_->bExit->y());
}

void TForm1::bExitClick() {
    close();
}
