// Draws the start-up picture (a gradient, a faint price-list grid and the program's name in a small
// built-in pixel font) and writes it as a JPEG: make_picture <output.jpg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/picture.h"

namespace {

constexpr int Width = 359;
constexpr int Height = 290;

struct Rgb {
    double r, g, b;
};

// Row-major, so pixel (x, y) is at y * Width + x. Draw fills it and WriteJpeg reads it. Channels
// stay fractional on the 0 to 255 scale, so stacked translucent layers lose nothing to rounding
// until the final conversion.
std::vector<Rgb> Pixels(Width * Height);

// Mixes c over the pixel with opacity a: 0 leaves it as it was, 1 replaces it. White at 0.12 over
// a channel of 100 gives 100 * 0.88 + 255 * 0.12 = 118.6. Points outside the picture are dropped,
// so callers may draw shapes that overrun an edge.
void Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Rgb& p = Pixels[y * Width + x];
    p.r = p.r * (1 - a) + c.r * a;
    p.g = p.g * (1 - a) + c.g * a;
    p.b = p.b * (1 - a) + c.b * a;
}

void FillRect(int x0, int y0, int w, int h, Rgb c, double a) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Blend(x, y, c, a);
}

// 5 x 7 glyphs, one string of 7 rows each, '#' for a set pixel.
struct Glyph {
    char ch;
    const char* rows[7];
};
// DrawText looks characters up here, so a text that uses a new character needs its glyph added
// first.
const Glyph Font[] = {
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

const Glyph* Find(char ch) {
    for (const Glyph& g : Font)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Each character takes five columns and one blank one, and the blank after the last is taken off:
// "Kalvero" at scale 7 is 7 * 42 - 7 = 287 pixels. An empty text gives -scale.
int TextWidth(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale - scale; }

void DrawText(const std::string& s, int x, int y, int scale, Rgb c, double a) {
    for (char ch : s) {
        // A character without a glyph paints nothing but still advances x, so it leaves a gap and
        // the result agrees with TextWidth.
        if (const Glyph* g = Find(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#') FillRect(x + col * scale, y + row * scale, scale, scale, c, a);
        x += 6 * scale;
    }
}

void Draw() {
    // Gradient from deep blue at the top left to teal at the bottom right.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Runs from 0 at the top left to just under 1 at the bottom right, weighted towards
            // the vertical. The leading double factor keeps the divisions from being integer ones,
            // which would give 0 throughout.
            double t = (0.7 * y / Height) + (0.3 * x / Width);
            Pixels[y * Width + x] = {20 + 10 * t, 40 + 110 * t, 100 + 40 * t};
        }
    // A faint price-list grid in the lower half.
    const Rgb white{255, 255, 255};
    for (int y = 150; y < Height; y += 16) FillRect(0, y, Width, 1, white, 0.12);
    for (int x : {30, 150, 270, 330}) FillRect(x, 150, 1, Height - 150, white, 0.12);
    // Soft circles of light.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            double dx = x - 290.0, dy = y - 60.0;
            // Squared distance over squared radius, so no root is needed. The light falls from
            // 0.25 at the centre to nothing at 90 pixels, which leaves no visible rim.
            double d = (dx * dx + dy * dy) / (90.0 * 90.0);
            if (d < 1) Blend(x, y, {255, 230, 160}, 0.25 * (1 - d));
        }
    // The name with a shadow, and a line under it.
    const std::string name = "Kalvero";
    const int scale = 7;
    // Centres the name: (359 - 287) / 2 = 36. The other texts and the underline are placed from
    // this x.
    int x = (Width - TextWidth(name, scale)) / 2;
    // The shadow goes first, because the opaque name must cover it where they overlap.
    DrawText(name, x + 3, 58 + 3, scale, {0, 0, 0}, 0.45);
    DrawText(name, x, 58, scale, {250, 250, 240}, 1.0);
    DrawText("gV", x, 30, 3, {255, 215, 120}, 1.0);
    FillRect(x, 58 + 7 * scale + 10, TextWidth(name, scale), 3, {255, 215, 120}, 0.9);
    const std::string sub = "cenik 2.2 Zeta";
    // Right-aligned with the name: 14 characters at scale 2 are 166 wide, so it starts at 36 + 287
    // - 166 = 157. It covers rows 129 to 142, just above the grid at 150.
    DrawText(sub, x + TextWidth(name, scale) - TextWidth(sub, 2), 58 + 7 * scale + 22, 2, white, 0.85);
}

bool WriteJpeg(const char* path) {
    TDecodedPicture picture;
    picture.Width = Width;
    picture.Height = Height;
    picture.Rgb.resize(static_cast<size_t>(Width) * Height * 3);
    // Rounds to nearest by adding 0.5 before truncation, so 118.6 becomes 119. The limits are
    // tested first, since converting an out-of-range double to uint8_t is undefined.
    auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
    for (size_t i = 0; i < Pixels.size(); ++i) {
        picture.Rgb[i * 3] = clamp(Pixels[i].r);
        picture.Rgb[i * 3 + 1] = clamp(Pixels[i].g);
        picture.Rgb[i * 3 + 2] = clamp(Pixels[i].b);
    }
    const std::vector<uint8_t> bytes = EncodeJpeg(picture, 90);
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture <output.jpg>\n");
        return 2;
    }
    Draw();
    if (!WriteJpeg(argv[1])) {
        std::fprintf(stderr, "make_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
