// The studio's colours and brush blend modes.
#pragma once

#include <array>

#include "engine/base/Color.h"

namespace studio {

/// The pencils of the colour strip after the eraser (tag 2001) and the multicolour pencil (2002):
/// entry i belongs to the button tagged 2003 + i. The strip is built in this order, and the studio
/// starts painting with the last one.
inline constexpr std::array<eng::Color3B, 22> kPencilColours{{
    {235, 0, 0},     {89, 100, 0},    {100, 150, 236}, {122, 0, 0},    {208, 28, 112}, {235, 138, 0},
    {231, 182, 1},   {227, 206, 100}, {0, 0, 0},       {120, 236, 50}, {32, 0, 236},   {30, 146, 146},
    {38, 170, 208},  {135, 36, 132},  {177, 0, 236},   {147, 40, 10},  {235, 36, 132}, {185, 133, 57},
    {222, 191, 163}, {230, 231, 131}, {122, 123, 124}, {38, 43, 26},
}};

/// Paint lays the brush over what is there; the eraser keeps only what lies outside the brush.
inline constexpr eng::BlendFunc kPaintBlend{eng::blend::ONE, eng::blend::ONE_MINUS_SRC_ALPHA};
inline constexpr eng::BlendFunc kEraserBlend{eng::blend::ZERO, eng::blend::ONE_MINUS_SRC_ALPHA};

/// The multicolour pencil's hue cycle: one step per stamp, round the colour wheel's edge
/// red → magenta → blue → cyan → green → yellow → red, 255 steps per leg, 1530 per cycle.
struct HueCycle {
    int red = 255, green = 0, blue = 0;
    int phase = 1;  // 1..6, the leg being walked

    void step() {
        switch (phase) {
            case 1:
                red = 255, green = 0, ++blue;
                if (blue >= 255) phase = 2;
                break;
            case 2:
                --red, green = 0, blue = 255;
                if (red <= 0) phase = 3;
                break;
            case 3:
                red = 0, ++green, blue = 255;
                if (green >= 255) phase = 4;
                break;
            case 4:
                red = 0, green = 255, --blue;
                if (blue <= 0) phase = 5;
                break;
            case 5:
                ++red, green = 255, blue = 0;
                if (red >= 255) phase = 6;
                break;
            default:
                red = 255, --green, blue = 0;
                if (green <= 0) phase = 1;
                break;
        }
    }
    eng::Color3B colour() const {
        return {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
    }
};

}  // namespace studio
