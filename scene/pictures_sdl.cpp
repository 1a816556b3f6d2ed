/*
 * Loads the two picture files as 24-bit RGB surfaces, cuts the window icon and the cursors from
 * the board picture, and turns both pictures into mipmapped GL textures. load_pictures frees
 * whatever is held, loads both files and sets textures_stale. That flag makes the next
 * build_textures replace textures it would otherwise keep, and build_textures then clears it. When
 * either file fails, both pictures are dropped and build_textures deletes the textures instead.
 * release_pictures frees surfaces, cursors and textures together.
 */
#include "scene/pictures_sdl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/data_files.h"
#include "scene/cursor_bits.h"
#include "scene/png_chunks.h"

bool textures_enabled = false;
unsigned int objects_texture = 0;
unsigned int board_texture = 0;

namespace {

SDL_Surface* objects_picture = nullptr;
SDL_Surface* board_picture = nullptr;
SDL_Cursor* cursors[CURSOR_KINDS];
// The textures were made from pictures that have since been replaced.
bool textures_stale = false;

void free_pictures() {
    if (objects_picture) SDL_FreeSurface(objects_picture);
    if (board_picture) SDL_FreeSurface(board_picture);
    objects_picture = board_picture = nullptr;
    for (SDL_Cursor*& c : cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
}

void set_icon(SDL_Surface* picture) {
    if (!cell_inside(picture->w, picture->h, ICON_CELL_X, ICON_CELL_Y, ICON_SIZE, ICON_SIZE))
        return;
    uint8_t* cell = static_cast<uint8_t*>(picture->pixels) +
                    static_cast<long>(ICON_CELL_Y) * picture->pitch + 3L * ICON_CELL_X;
    const SDL_PixelFormat* f = picture->format;
    // The icon surface borrows the picture's own pixel memory at the cell, with the whole
    // picture's pitch as its row step, so only the wrapper is freed here.
    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(cell, ICON_SIZE, ICON_SIZE, 24, picture->pitch,
                                                 f->Rmask, f->Gmask, f->Bmask, 0);
    if (!icon) return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

void make_cursors(SDL_Surface* picture) {
    // A kind whose cell lies outside the picture is skipped and keeps a null cursor.
    static const int order[CURSOR_KINDS] = {0, 2, 3, 1};
    for (int kind : order) {
        CursorBits bits;
        if (!cursor_bits_from_rgb(static_cast<const uint8_t*>(picture->pixels), picture->w,
                                  picture->h, picture->pitch, CURSOR_CELLS[kind][0],
                                  CURSOR_CELLS[kind][1], bits))
            continue;
        cursors[kind] = SDL_CreateCursor(bits.data, bits.mask, CURSOR_SIZE, CURSOR_SIZE,
                                         bits.hot_x, bits.hot_y);
    }
}

// Unpack alignment that matches a row pitch, 0 when none does.
int alignment_for(int width, int pitch) {
    // For example, width 5 gives rows of 15 bytes: pitch 16 matches alignment 2, pitch 15 matches
    // alignment 1, and pitch 20 matches none, so its rows are repacked.
    const int row = width * 3;
    for (int a : {1, 2, 4, 8})
        if (pitch == (row + a - 1) / a * a) return a;
    return 0;
}

void upload(unsigned int& name, SDL_Surface* picture) {
    // A live texture is kept unless the pictures were reloaded; a name the context no longer
    // knows, as after a new context, is simply replaced.
    if (name && glIsTexture(name)) {
        if (!textures_stale) return;
        glDeleteTextures(1, &name);
    }
    GLuint made = 0;
    glGenTextures(1, &made);
    name = made;
    glBindTexture(GL_TEXTURE_2D, name);

    // The unpack alignment is global GL state, so it is saved before the upload and restored after
    // it.
    GLint saved_alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_alignment);
    const uint8_t* pixels = static_cast<const uint8_t*>(picture->pixels);
    std::vector<uint8_t> packed;
    int alignment = alignment_for(picture->w, picture->pitch);
    // When no alignment fits the pitch, the rows are copied tightly into packed and uploaded with
    // alignment 1.
    if (!alignment) {
        const size_t row = static_cast<size_t>(picture->w) * 3;
        packed.resize(row * picture->h);
        for (int y = 0; y < picture->h; ++y)
            std::copy(pixels + static_cast<size_t>(y) * picture->pitch,
                      pixels + static_cast<size_t>(y) * picture->pitch + row,
                      packed.data() + row * y);
        pixels = packed.data();
        alignment = 1;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, picture->w, picture->h, GL_RGB, GL_UNSIGNED_BYTE,
                      pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, saved_alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void drop_texture(unsigned int& name) {
    if (name && glIsTexture(name)) glDeleteTextures(1, &name);
    name = 0;
}

}  // namespace

// The bytes of a file; false when it cannot be read.
bool read_file(const char* path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // Appends to bytes without clearing it first; a read error after partial data still makes the
    // result false.
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
    const bool read = !std::ferror(f);
    std::fclose(f);
    return read;
}

SDL_Surface* load_rgb_picture(const char* path) {
    // A damaged PNG file is refused whole: the image library would decode
    // a cut one as far as it goes and show the rest as whatever the memory
    // held.
    std::vector<uint8_t> bytes;
    // The cap keeps the size within the int that SDL_RWFromConstMem takes.
    if (!read_file(path, bytes) || bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
    // Only files that begin with the PNG signature get the chunk check; other formats go straight
    // to the image library.
    if (png_signature(bytes.data(), bytes.size()) && !png_whole(bytes.data(), bytes.size())) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return nullptr;
    // Typed by the name's ending, as loading the file by its name is.
    const char* dot = std::strrchr(path, '.');
    // With freesrc set to 1 the loader closes source itself; bytes stays alive until the call
    // returns.
    SDL_Surface* loaded = IMG_LoadTyped_RW(source, 1, const_cast<char*>(dot ? dot + 1 : ""));
    if (!loaded) return nullptr;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // The masks are chosen by byte order so that each pixel's bytes lie in memory as red, green,
    // blue on either kind of machine.
    const Uint32 r = 0x0000FF, g = 0x00FF00, b = 0xFF0000;
#else
    const Uint32 r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
#endif
    SDL_Surface* form = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, r, g, b, 0);
    SDL_Surface* converted = nullptr;
    if (form) {
        converted = SDL_ConvertSurface(loaded, form->format, SDL_SWSURFACE);
        SDL_FreeSurface(form);
    }
    SDL_FreeSurface(loaded);
    if (converted && (converted->w <= 0 || converted->h <= 0)) {
        SDL_FreeSurface(converted);
        converted = nullptr;
    }
    return converted;
}

void load_pictures() {
    free_pictures();
    // Set before loading, so the next build_textures deletes and remakes any textures built from
    // the earlier pictures.
    textures_stale = true;
    puts("Loading...!");
    objects_picture = load_rgb_picture(data_path("Texture2.png").text);
    board_picture = load_rgb_picture(data_path("Texture1.png").text);
    // Both pictures are required; if only one loads, it is freed and neither texture is used.
    textures_enabled = objects_picture && board_picture;
    if (!textures_enabled) {
        free_pictures();
        puts("  **********************************\n"
             "  *     Textures not found!!       *\n"
             "  * Switching to POOR GRAPHIC MODE *\n"
             "  **********************************");
        return;
    }
    puts("Textures found!");
    set_icon(board_picture);
    make_cursors(board_picture);
    printf("Cursor: %p!\n", static_cast<void*>(cursors[0]));
}

void build_textures() {
    if (textures_enabled) {
        upload(objects_texture, objects_picture);
        upload(board_texture, board_picture);
    } else {
        drop_texture(objects_texture);
        drop_texture(board_texture);
    }
    // Cleared here, so later calls on a kept context leave the existing textures alone.
    textures_stale = false;
    glEnable(GL_TEXTURE_2D);
}

void show_cursor_kind(int kind) {
    if (kind < 0 || kind >= CURSOR_KINDS || !cursors[kind]) return;
    SDL_SetCursor(cursors[kind]);
}

bool cursor_available(int kind) {
    return kind >= 0 && kind < CURSOR_KINDS && cursors[kind] != nullptr;
}

void release_pictures() {
    free_pictures();
    drop_texture(objects_texture);
    drop_texture(board_texture);
    textures_enabled = false;
}
