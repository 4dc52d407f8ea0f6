// The program's own window icon, drawn in code: a dark green tile with a green V and an orange
// clock light, in the panel's colours.
#pragma once

#include <cstdint>
#include <vector>

// One square image of size x size pixels, 0xAARRGGBB, row 0 at the top.
std::vector<uint32_t> iconImage(int size);
// The _NET_WM_ICON property: width, height and the pixels of the 32 x 32 image, then the same
// for the 16 x 16 one, one unsigned long per value as Xlib expects for 32-bit properties.
std::vector<unsigned long> windowIconProperty();
