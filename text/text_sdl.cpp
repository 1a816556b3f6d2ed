#include "text/text_sdl.h"

#include <GL/gl.h>
#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/data_files.h"
#include "text/wrap.h"

namespace {

constexpr int FONT_POINTS[FONT_COUNT] = {10, 13, 21};
// The cache holds at most this many texts and pixel bytes; the least
// recently drawn go first.
constexpr size_t CACHE_TEXTS = 4096;
constexpr size_t CACHE_BYTES = 16u << 20;

TTF_Font* fonts[FONT_COUNT];
SDL_Color text_colour = {255, 255, 255, 0};
TextDrawing drawing;

// A rendered text: RGBA bytes as SDL_ttf made them, the bottom pixel row
// first (the order one glDrawPixels call wants).
struct RenderedText {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint64_t last_use = 0;
};

std::unordered_map<std::string, RenderedText> cache;
size_t cache_bytes = 0;
uint64_t use_clock = 0;
RenderedText last_rendered;              // the one text kept without the cache
const RenderedText* current = nullptr;   // the text rendered last
std::vector<DrawnText>* recorder = nullptr;
std::string current_text;                // the text rendered last, while recording

void evict_until_fits(const std::string& keep) {
    while (cache.size() > 1 && (cache.size() > CACHE_TEXTS || cache_bytes > CACHE_BYTES)) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->first == keep) continue;
            if (oldest == cache.end() || it->second.last_use < oldest->second.last_use) oldest = it;
        }
        if (oldest == cache.end()) return;
        cache_bytes -= oldest->second.pixels.size();
        cache.erase(oldest);
    }
}

// Copies an SDL_ttf surface (32-bit pixels, top row first, rows pitch bytes
// apart) into out, bottom row first.
void copy_surface(SDL_Surface* surface, RenderedText& out) {
    out.width = surface->w;
    out.height = surface->h;
    const size_t row = static_cast<size_t>(surface->w) * 4;
    out.pixels.resize(row * surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const uint8_t* src = static_cast<const uint8_t*>(surface->pixels);
    for (int r = 0; r < surface->h; ++r)
        std::copy(src + static_cast<size_t>(r) * surface->pitch,
                  src + static_cast<size_t>(r) * surface->pitch + row,
                  out.pixels.data() + static_cast<size_t>(surface->h - 1 - r) * row);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Renders text into current; false when nothing was rendered (an empty
// text leaves the text rendered before as it was).
bool render(const char* text, int font) {
    if (!text || !*text || !drawing.draw) return false;
    if (recorder) current_text = text;
    font = clamp_font(font);
    std::string key;
    if (drawing.cache_rendered) {
        key.reserve(4 + std::char_traits<char>::length(text));
        key.push_back(static_cast<char>(font));
        key.push_back(static_cast<char>(text_colour.r));
        key.push_back(static_cast<char>(text_colour.g));
        key.push_back(static_cast<char>(text_colour.b));
        key.append(text);
        auto it = cache.find(key);
        if (it != cache.end()) {
            it->second.last_use = ++use_clock;
            current = &it->second;
            return true;
        }
    }
    current = nullptr;
    SDL_Surface* surface =
        fonts[font] ? TTF_RenderText_Blended(fonts[font], text, text_colour) : nullptr;
    if (!surface) {
        puts(" Surface NULL!!: ");
        return false;
    }
    RenderedText* target = &last_rendered;
    if (drawing.cache_rendered) {
        target = &cache[key];
        target->last_use = ++use_clock;
    }
    copy_surface(surface, *target);
    SDL_FreeSurface(surface);
    if (drawing.cache_rendered) {
        cache_bytes += target->pixels.size();
        evict_until_fits(key);
    }
    current = target;
    return true;
}

bool raster_position_valid(int x, int y) {
    glRasterPos2i(x, y);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return valid == GL_TRUE;
}

// Draws the text rendered last with its baseline near y: its top pixel row
// at text_top_row(y, h), each further row one window row lower. A row whose
// raster position is outside the window is left out, the others are drawn.
void blit(int x, int y) {
    if (!current || current->width <= 0 || current->height <= 0) return;
    const int w = current->width, h = current->height;
    const int top = text_top_row(y, h);
    const size_t row = static_cast<size_t>(w) * 4;
    if (recorder)
        recorder->push_back({current_text, x, top, top - h + 1, w, text_colour.r, text_colour.g,
                             text_colour.b});
    // glDrawPixels is textured like any fragment.
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    if (textured) glDisable(GL_TEXTURE_2D);
    // When the lowest and the highest row both have valid raster positions,
    // every row between has one too, and one call draws the same pixels.
    if (drawing.one_call_per_text && raster_position_valid(x, top) &&
        raster_position_valid(x, top - h + 1)) {
        glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, current->pixels.data());
    } else {
        for (int r = 0; r < h; ++r) {
            glRasterPos2i(x, top - r);
            glDrawPixels(w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         current->pixels.data() + static_cast<size_t>(h - 1 - r) * row);
        }
    }
    if (textured) glEnable(GL_TEXTURE_2D);
}

// Renders a word for the wrapping, which places it next.
bool render_word(const char* word, int font, int& w, int& h) {
    if (!render(word, font)) return false;
    w = current->width;
    h = current->height;
    return true;
}

}  // namespace

bool open_fonts() {
    bool all = true;
    for (int i = 0; i < FONT_COUNT; ++i) {
        if (!fonts[i]) fonts[i] = TTF_OpenFont(data_path("arial.ttf").text, FONT_POINTS[i]);
        if (!fonts[i]) all = false;
    }
    return all;
}

void close_fonts() {
    for (TTF_Font*& f : fonts) {
        if (f) TTF_CloseFont(f);
        f = nullptr;
    }
    current = nullptr;
    cache.clear();
    cache_bytes = 0;
}

void set_text_colour(int r, int g, int b) {
    text_colour.r = static_cast<Uint8>(r);
    text_colour.g = static_cast<Uint8>(g);
    text_colour.b = static_cast<Uint8>(b);
}

void set_text_drawing(const TextDrawing& how) {
    drawing = how;
    if (!how.cache_rendered) {
        current = nullptr;
        cache.clear();
        cache_bytes = 0;
    }
}

bool text_drawing_enabled() { return drawing.draw; }

bool measure_text(const char* text, int font, int& width, int& height) {
    if (!text || !*text || !drawing.draw) return false;
    TTF_Font* f = fonts[clamp_font(font)];
    return f && TTF_SizeText(f, text, &width, &height) == 0;
}

int text_span_width(const char* text, int length, int font) {
    if (length <= 0) return 0;
    const std::string span(text, static_cast<size_t>(length));
    int w = 0, h = 0;
    return measure_text(span.c_str(), font, w, h) ? w : 0;
}

void record_drawn_texts(std::vector<DrawnText>* into) { recorder = into; }

int draw_text(int x, int y, const char* text, int font) {
    if (!render(text, font)) return 0;
    blit(x, y);
    return current->width;
}

int draw_wrapped_text(double left, double top, double right, const char* text, int font) {
    if (!text) return 1;
    return wrap_words(
        left, top, right, text, font,
        render_word,
        [](int x, int y) { blit(x, y); });
}

int draw_words(double left, double top, double right, const char* text, int font,
               double line_spacing, int lowest_row) {
    if (!text) return 1;
    return wrap_words_in_font(
        left, top, right, text, font, line_spacing,
        render_word,
        [lowest_row](int x, int y) {
            if (current && text_top_row(y, current->height) - current->height + 1 >= lowest_row)
                blit(x, y);
        });
}

void draw_input_line(const InputLine& line, int x, int y, int font, bool hide_cursor) {
    int d = 0;
    if (render(line.before, font)) {
        blit(x, y);
        d = current->width;
    }
    if (line.blink && !hide_cursor && render("|", font)) blit(x + d, y);
    if (render(line.after, font)) blit(x + d, y);
}
