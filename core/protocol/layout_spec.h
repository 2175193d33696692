// Text objects and bands written in millimetres, as the protocol layouts are designed.
#pragma once

#include "core/protocol/report_template.h"

#include <initializer_list>

namespace core::protocol {

// One text object: box in mm relative to its band, font size in points.
struct Spec {
    const char *name;
    double left, top, width, height;
    double points;
    bool bold;
    int frame;
    report::HAlign hAlign;
    report::VAlign vAlign;
    bool grows;
    bool centred;
    QString text;
    const char *boundField = nullptr;
};

report::TextObject textObject(const Spec &spec);
report::Band band(const char *name, double heightMm, std::initializer_list<Spec> specs);

namespace align {
inline constexpr auto L = report::HAlign::Left;
inline constexpr auto C = report::HAlign::Center;
inline constexpr auto Top = report::VAlign::Top;
inline constexpr auto Mid = report::VAlign::Middle;
} // namespace align

} // namespace core::protocol
