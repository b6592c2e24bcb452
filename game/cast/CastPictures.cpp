/*
 * Turns a toe number or a bottle tag into a picture name, a place or a colour by indexing constant
 * tables. The toe lookups all pass through toeOf, so any int lands on a valid row, while
 * paletteColour refuses a tag outside its range.
 */
#include "game/cast/CastPictures.h"

#include <array>

namespace cast_designer {

namespace {

struct ToeCast {
    const char* cast;
    const char* thumbnail;
    eng::Vec2 place;
};

constexpr std::array<ToeCast, 5> kToeCasts{{
    {"Plaster.png", "Thumb_Plaster.png", {568, 674}},
    {"Plaster_2.png", "Thumb_Plaster_2.png", {398, 620}},
    {"Plaster_3.png", "Thumb_Plaster_3.png", {279, 564}},
    {"Plaster_4.png", "Thumb_Plaster_4.png", {182, 471}},
    {"Plaster_5.png", "Thumb_Plaster_5.png", {94, 392}},
}};

constexpr std::array<eng::Color3B, kBottleCount> kPalette{{
    {228, 32, 87},
    {56, 212, 21},
    {114, 57, 255},
    {0, 65, 223},
    {118, 18, 73},
    {219, 41, 155},
    {27, 90, 57},
    {0, 169, 223},
    {179, 57, 255},
    {229, 29, 51},
}};

const ToeCast& toeCast(int toe) {
    return kToeCasts[size_t(toeOf(toe) - 1)];
}

}  // namespace

int toeOf(int selectFinger) {
    // Values from 10 up lose their last digit: 30 gives toe 3, while 60 gives 6 and so falls back
    // to toe 1.
    const int toe = selectFinger >= 10 ? selectFinger / 10 : selectFinger;
    return (toe < 1 || toe > 5) ? 1 : toe;
}

std::string castPicture(int toe) {
    return toeCast(toe).cast;
}
std::string thumbnailPicture(int toe) {
    return toeCast(toe).thumbnail;
}
eng::Vec2 toeCastPlace(int toe) {
    return toeCast(toe).place;
}

bool paletteColour(int tag, eng::Color3B* colour) {
    const int index = tag - kFirstBottleTag;
    // Tag 1009 is the last row; 1010 is refused and leaves *colour untouched.
    if (index < 0 || index >= kBottleCount) return false;
    *colour = kPalette[size_t(index)];
    return true;
}

}  // namespace cast_designer
