#include "calc/memoryfield.h"

#include <utility>

#include "calc/fieldtext.h"

namespace kelvo {

MemoryField::MemoryField(long double minValue, long double maxValue, std::string text)
    : min_(minValue), max_(maxValue), text_(std::move(text)) {}

long double MemoryField::value() const {
    return FieldText::read(text_, min_);
}

void MemoryField::setValue(long double x) {
    setText(FieldText::write(x, min_, max_));
}

void MemoryField::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (onChange) {
        onChange();
    }
}

void MemoryField::leave() {
    if (FieldText::needsClamp(text_, min_, max_)) {
        setValue(value());
    }
}

void MemoryField::step(int delta) {
    setValue(value() + delta);
}

}  // namespace kelvo
