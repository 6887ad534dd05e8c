#pragma once

#include <functional>
#include <string>

#include "calc/fieldcontract.h"

namespace kelvo {

// A parameter field held in memory: the whole field contract without a screen.
class MemoryField : public FieldContract {
public:
    MemoryField(long double minValue, long double maxValue, std::string text = {});

    long double value() const override;
    void setValue(long double x) override;
    Rgb fontColor() const override { return color_; }
    void setFontColor(Rgb color) override { color_ = color; }

    const std::string& text() const { return text_; }
    // What typing or pasting does: the text as given, nothing checked.
    void setText(std::string text);
    // What losing the focus does: a value read outside the range is written back, clamped.
    void leave();
    // What a step of the up or down button does: the value read plus delta, written.
    void step(int delta);

    long double minValue() const { return min_; }
    long double maxValue() const { return max_; }

    // Runs inside every change of the text.
    std::function<void()> onChange;

private:
    long double min_;
    long double max_;
    std::string text_;
    Rgb color_ = clBlue;
};

}  // namespace kelvo
