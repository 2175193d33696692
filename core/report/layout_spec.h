// Text objects and bands written in millimetres, as the protocol layouts are designed.
#pragma once

#include "core/report/report_template.h"

#include <initializer_list>

namespace core::report {

// One text object: box in mm relative to its band, font size in points.
struct Spec {
    const char *name;
    double left, top, width, height;
    double points;
    bool bold;
    int frame;
    HAlign hAlign;
    VAlign vAlign;
    bool grows;
    bool centred;
    QString text;
    const char *boundField = nullptr;
};

TextObject textObject(const Spec &spec);
Band band(const char *name, double heightMm, std::initializer_list<Spec> specs);

namespace align {
inline constexpr auto L = HAlign::Left;
inline constexpr auto C = HAlign::Center;
inline constexpr auto Top = VAlign::Top;
inline constexpr auto Mid = VAlign::Middle;
} // namespace align

} // namespace core::report
