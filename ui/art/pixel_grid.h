/*
 * Holds a picture as one byte per pixel, row 0 first, and builds header bytes in a vector that is
 * then written to disk. Line and Fill work as a pair: outlines go in first, and a fill spreads
 * from its seed until it meets another colour. The Put functions only append, so the order of
 * calls is the order of the bytes in the file, with the palette after the info header.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// A picture of palette indices that the art generators draw into, and the little-endian
// writers for the Windows bitmap headers they emit. Plain C++, so the generators need no Qt.
class PixelGrid {
  public:
    PixelGrid(int width, int height, std::uint8_t background)
        : width_(width), height_(height), pixels_(std::size_t(width) * height, background) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Unchecked, unlike Set: x and y must lie inside the grid. In a grid 10 wide, (3, 2) is index
    // 23.
    std::uint8_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    void Set(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < width_ && y >= 0 && y < height_) {
            pixels_[std::size_t(y) * width_ + x] = colour;
        }
    }

    void Rectangle(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                Set(x, y, colour);
            }
        }
    }

    // An 8-connected line, both ends included, so a 4-connected fill never leaks through it.
    void Line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        const int dx = std::abs(x2 - x1);
        const int dy = -std::abs(y2 - y1);
        const int stepX = x1 < x2 ? 1 : -1;
        const int stepY = y1 < y2 ? 1 : -1;
        // Bresenham's error term, with dy kept negative so that one sum serves both axes. From (0,
        // 0) to (3, 1) it starts at 2, and the line takes (0, 0), (1, 0), (2, 1) and (3, 1).
        int error = dx + dy;
        for (;;) {
            Set(x1, y1, colour);
            if (x1 == x2 && y1 == y2) {
                return;
            }
            // Taken once for both tests, so the x step cannot sway the y step; when both pass, the
            // line moves diagonally.
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                x1 += stepX;
            }
            if (doubled <= dx) {
                error += dx;
                y1 += stepY;
            }
        }
    }

    // Fills the 4-connected region of the seed's colour.
    void Fill(int seedX, int seedY, std::uint8_t colour) {
        const std::uint8_t target = At(seedX, seedY);
        // Without this exit, painted pixels would still match the target and the loop would never
        // end.
        if (target == colour) {
            return;
        }
        std::vector<std::pair<int, int>> pending{{seedX, seedY}};
        while (!pending.empty()) {
            const auto [x, y] = pending.back();
            pending.pop_back();
            // The bounds come before At because neighbours are pushed unchecked. A pixel can be
            // pending more than once; its later copies no longer match and drop out here.
            if (x < 0 || x >= width_ || y < 0 || y >= height_ || At(x, y) != target) {
                continue;
            }
            Set(x, y, colour);
            pending.push_back({x + 1, y});
            pending.push_back({x - 1, y});
            pending.push_back({x, y + 1});
            pending.push_back({x, y - 1});
        }
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

struct PaletteEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Low byte first; bits above the sixteenth are dropped. 0x1234 gives 0x34, then 0x12.
inline void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// BITMAPINFOHEADER, uncompressed (BI_RGB), 96 dots per inch.
inline void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bitsPerPixel,
                          std::uint32_t imageBytes, std::uint32_t coloursUsed) {
    const std::uint32_t pixelsPerMetre = 3780;
    PutU32(out, 40);
    PutU32(out, std::uint32_t(width));
    // A positive height tells readers that the pixel rows run bottom-up.
    PutU32(out, std::uint32_t(height));
    PutU16(out, 1);
    PutU16(out, unsigned(bitsPerPixel));
    PutU32(out, 0);
    PutU32(out, imageBytes);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, coloursUsed);
    PutU32(out, 0);
}

// RGBQUAD entries: blue, green, red, reserved.
inline void PutPalette(std::vector<std::uint8_t>& out, const std::vector<PaletteEntry>& palette) {
    for (const PaletteEntry& entry : palette) {
        out.push_back(entry.blue);
        out.push_back(entry.green);
        out.push_back(entry.red);
        out.push_back(0);
    }
}

// Writes the bytes to the file named by the only argument; a message and status 1 otherwise.
inline int WriteOutput(int argc, char** argv, const std::vector<std::uint8_t>& bytes) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argc > 0 ? argv[0] : "generator");
        return 1;
    }
    const std::string path = argv[1];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "Cannot create %s.\n", path.c_str());
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even after a short write; buffered bytes may leave only now, so a full disk can first
    // show here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "Cannot write %s; the disk may be full.\n", path.c_str());
        return 1;
    }
    return 0;
}
