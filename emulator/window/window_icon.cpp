/*
 * Draws the window icon from a shape function over the unit square. sample sorts each point into
 * transparent, border, clock light, V stroke or tile. iconImage averages 4 x 4 samples per pixel,
 * and windowIconProperty packs the 32 and 16 pixel images, each after its width and height.
 */
#include "window_icon.h"

#include <algorithm>
#include <cmath>

namespace {

struct Point {
    double x, y;
};

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // t is the projection onto the line, clamped to 0..1, so points beyond either end measure to
    // the nearer endpoint.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the tile, a point of the unit square is lit (green), the clock light (orange), the
// border (green) or plain tile (dark green); outside its rounded corners it is transparent.
uint32_t sample(Point p) {
    constexpr double kCorner = 0.18;
    // edge is the distance to the rounded outline near the border and caps at kCorner deeper
    // inside. At (0.5, 0.05), cy is 0.18, the distance is 0.13 and edge is 0.05, which is border.
    // At (0, 0), edge is about -0.075, which is transparent.
    const double cx = std::clamp(p.x, kCorner, 1 - kCorner), cy = std::clamp(p.y, kCorner, 1 - kCorner);
    const double edge = kCorner - std::hypot(p.x - cx, p.y - cy);  // distance inside the tile
    if (edge < 0) return 0x00000000;
    if (edge < 0.07) return 0xFF5CFF5C;
    // An orange disc of radius 0.09 centred at (0.78, 0.76).
    if (std::hypot(p.x - 0.78, p.y - 0.76) < 0.09) return 0xFFFFC05C;
    const Point bottom{0.42, 0.76};
    // Two strokes of half-width 0.075 meet at the bottom point and form the V.
    if (distanceToSegment(p, {0.2, 0.24}, bottom) < 0.075 || distanceToSegment(p, {0.64, 0.24}, bottom) < 0.075)
        return 0xFF5CFF5C;
    return 0xFF0F1F0F;
}

}  // namespace

std::vector<uint32_t> iconImage(int size) {
    // 4 x 4 samples a pixel, averaged with their alpha, keep the small image smooth.
    constexpr int kSamples = 4;
    std::vector<uint32_t> image(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at the centres of the 4 x 4 sub-cells; for size 32, pixel
                    // 0's first sample is at 0.125 / 32.
                    const uint32_t c = sample({(x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size});
                    const double alpha = (c >> 24) / 255.0;
                    a += alpha;
                    r += alpha * ((c >> 16) & 0xFF);
                    g += alpha * ((c >> 8) & 0xFF);
                    b += alpha * (c & 0xFF);
                }
            }
            uint32_t pixel = 0;
            // Colours are alpha-weighted, so transparent samples do not darken the edge, and alpha
            // is the mean. Eight opaque samples out of 16 give lround(127.5) = 128.
            if (a > 0) {
                const auto channel = [&](double sum) { return static_cast<uint32_t>(std::lround(sum / a)); };
                pixel = static_cast<uint32_t>(std::lround(255 * a / (kSamples * kSamples))) << 24 |
                        channel(r) << 16 | channel(g) << 8 | channel(b);
            }
            image[static_cast<size_t>(y) * size + x] = pixel;
        }
    }
    return image;
}

std::vector<unsigned long> windowIconProperty() {
    std::vector<unsigned long> property;
    for (int size : {32, 16}) {
        property.push_back(static_cast<unsigned long>(size));
        property.push_back(static_cast<unsigned long>(size));
        for (uint32_t pixel : iconImage(size)) property.push_back(pixel);
    }
    return property;
}
