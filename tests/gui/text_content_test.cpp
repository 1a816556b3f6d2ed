// Every text of the shipped drav.dat laid out as the game shows it, with
// the real font and the real wrapping, at 500 x 500, 640 x 480 and
// 1024 x 768: every information panel (pieces, regions, cards, tokens,
// ready and undo-accept buttons, as either side sees them) stands whole
// above the message log and inside the window, and every line the log
// shows (help, undo, concede, status and score lines, and the fight and
// game-end lines at their longest) is shown whole inside the window.
//
// Each drawn text is recorded where it was blitted; a word left out, a
// word past the window's edge or a row under the log fails. Pictures of
// the panels and the log at 500 x 500 are kept in build/text-shots/.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "app/game_clock.h"
#include "app/message_log.h"
#include "app/window_sdl.h"
#include "data/game_data.h"
#include "rules/script_player.h"
#include "rules/setup.h"
#include "rules/turns.h"
#include "text/score_format.h"
#include "scene/log_panel_gl.h"
#include "scene/render_gl.h"
#include "text/event_lines.h"
#include "text/info_panel_gl.h"
#include "text/status_line.h"
#include "text/text_sdl.h"

namespace {

struct Size {
    int w, h;
};
const Size SIZES[] = {{500, 500}, {640, 480}, {1024, 768}};
// The log as it opens at start-up, and opened wide with Return.
const double LOG_HEIGHTS[] = {4, 20};

const int NAME_GREY = 188, DESCRIPTION_GREY = 154, SYSTEM_GREY = 204;

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// The texts drawn in one grey (each kind of text has its own colour).
std::vector<const DrawnText*> in_grey(const std::vector<DrawnText>& drawn, int grey) {
    std::vector<const DrawnText*> out;
    for (const DrawnText& d : drawn)
        if (d.r == grey && d.g == grey && d.b == grey) out.push_back(&d);
    return out;
}

// The status line's texts.
std::vector<const DrawnText*> in_status_colour(const std::vector<DrawnText>& drawn) {
    std::vector<const DrawnText*> out;
    for (const DrawnText& d : drawn)
        if (d.r == STATUS_TEXT_RGB[0] && d.g == STATUS_TEXT_RGB[1] && d.b == STATUS_TEXT_RGB[2])
            out.push_back(&d);
    return out;
}

uint32_t content_ms = 1000;
uint32_t content_ticks() { return content_ms; }

class TextContent : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!have_font) GTEST_SKIP() << "no LiberationSans-Regular.ttf";
        // The shipped data and pictures, read as the game reads them.
        for (const char* name : {"Texture1.png", "Texture2.png"})
            ASSERT_EQ(symlink((std::string(DRAV_SOURCE_DIR) + "/assets/" + name).c_str(), name), 0);
        load_and_build_pictures();
        set_tick_source(content_ticks);
        game_clock.update();
        inst.is_server = true;
        inst.send_line = [](const char*) { return true; };
        prepare_game_state(inst.game);
        ASSERT_EQ(load_game_data_file((std::string(DRAV_SOURCE_DIR) + "/assets/drav.dat").c_str(),
                                      inst.scene(), inst.game, game_texts),
                  0);
        inst.local_side = 1;
        inst.remote_side = 0;
        init_game_objects(inst.game);
        ASSERT_TRUE(play_script(inst, SCRIPT_PLAY, 0, 4, [] {
            content_ms += 3000;
            game_clock.update();
        }));
        content_ms += 100000;
        game_clock.update();
        shots = std::string(DRAV_BINARY_DIR) + "/text-shots";
        mkdir(shots.c_str(), 0755);
    }
    void TearDown() override {
        record_drawn_texts(nullptr);
        RenderFixture::TearDown();
    }

    void set_log_height(double lines) {
        inst.log.height = inst.log.height_target = inst.log.height_start = lines;
        inst.log.height_start_ms = inst.log.height_end_ms = 0;
    }

    // The frame side sees, every text drawn in it recorded.
    std::vector<DrawnText> draw_frame(int side) {
        std::vector<DrawnText> drawn;
        inst.local_side = side;
        inst.remote_side = 1 - side;
        record_drawn_texts(&drawn);
        render_frame(side);
        record_drawn_texts(nullptr);
        return drawn;
    }

    void keep_picture(const std::string& name) {
        read_frame();
        EXPECT_TRUE(write_frame(shots + "/" + name)) << name;
    }

    // The widest of some texts in the log's font.
    static const char* widest(const std::vector<const char*>& texts) {
        const char* best = "";
        int best_width = -1;
        for (const char* t : texts) {
            const int w = text_span_width(t, static_cast<int>(std::strlen(t)), 1);
            if (w > best_width) best = t, best_width = w;
        }
        return best;
    }

    std::string shots;
};

// A panel's texts were all drawn, word by word in order, inside the panel,
// inside the window and above the log.
void expect_panel_whole(const GameObject& object, const std::vector<DrawnText>& drawn,
                        int log_pixels) {
    const int w = display.window_width, h = display.window_height;
    const InfoPanelLayout& layout = last_info_panel_layout();
    const PanelRect& box = layout.box;
    // The status line stands on the log: the panel stays above it too.
    int status_top = log_pixels - 1;
    for (const DrawnText* d : in_status_colour(drawn)) status_top = std::max(status_top, d->top_row);
    for (int grey : {NAME_GREY, DESCRIPTION_GREY}) {
        const std::string text = grey == NAME_GREY ? object.name : object.description;
        const std::vector<const DrawnText*> shown = in_grey(drawn, grey);
        std::vector<std::string> shown_words;
        for (const DrawnText* d : shown) {
            shown_words.push_back(d->text);
            const std::string where = "\"" + d->text + "\" at x " + std::to_string(d->x) +
                                      ", rows " + std::to_string(d->bottom_row) + ".." +
                                      std::to_string(d->top_row);
            EXPECT_GE(d->x, 0) << where << " leaves the window";
            EXPECT_LE(d->x + d->width, w) << where << " leaves the window";
            EXPECT_LT(d->top_row, h) << where << " leaves the window";
            EXPECT_GE(d->bottom_row, log_pixels) << where << " runs under the log";
            EXPECT_GT(d->bottom_row, status_top) << where << " runs over the status line";
            // The panel's box from the top of the window: row r covers
            // [h - r - 1, h - r).
            EXPECT_TRUE(d->x >= box.left && d->x + d->width <= box.right &&
                        h - d->top_row - 1 >= box.top && h - d->bottom_row <= box.bottom)
                << where << " outside the panel " << box.left << "," << box.top << " "
                << box.right << "," << box.bottom;
        }
        EXPECT_EQ(shown_words, words(text)) << "cut";
    }
}

TEST_F(TextContent, EveryPanelStandsWholeAboveTheLog) {
    GameState& g = inst.game;
    Scene& sc = inst.scene();
    const int play_phase = g.phase;
    struct Hovered {
        int kind, index;
        const GameObject* object;
    };
    std::vector<Hovered> all;
    for (int i = 0; i < PIECE_COUNT; ++i) all.push_back({0, i, &sc.pieces[i]});
    for (int i = 0; i < REGION_COUNT; ++i) all.push_back({1, i, &sc.regions[i]});
    for (int i = 0; i < CARD_COUNT; ++i) all.push_back({2, i, &sc.cards[i]});
    for (int i = 0; i < BUTTON_COUNT; ++i) all.push_back({3, i, &sc.buttons[i]});
    // Every button shown, the ready buttons not yet pressed: each one's
    // panel is on.
    for (ButtonLook& b : sc.buttons) b.visible = 1;
    for (int b : {BUTTON_READY_SIDE0, BUTTON_READY_SIDE1}) sc.buttons[b].dimmed = 1;
    // The longest description of all, for the pictures.
    int longest = 0;
    for (int i = 1; i < PIECE_COUNT; ++i)
        if (std::strlen(sc.pieces[i].description) > std::strlen(sc.pieces[longest].description))
            longest = i;

    for (const Size& size : SIZES) {
        resize(size.w, size.h);
        for (double log_height : LOG_HEIGHTS) {
            set_log_height(log_height);
            const int log_pixels = static_cast<int>(12 * log_height + 5);
            for (int side : {0, 1}) {
                // The first-player choice draws only the buttons: the panel
                // stands where it stands in play, over an empty frame.
                g.phase = PHASE_FIRST_PLAYER;
                for (const Hovered& o : all) {
                    SCOPED_TRACE(testing::Message()
                                 << size.w << "x" << size.h << " log " << log_height << " side "
                                 << side << " " << o.object->name);
                    sc.hover_kind = o.kind;
                    sc.hover_index = o.index;
                    const std::vector<DrawnText> drawn = draw_frame(side);
                    expect_panel_whole(*o.object, drawn, log_pixels);
                    if (HasFailure()) return;
                }
                if (size.w == 500 && log_height == 4) {
                    const std::string s = "-side" + std::to_string(side) + ".png";
                    const Hovered& token = all[PIECE_COUNT + REGION_COUNT + CARD_COUNT + BUTTON_TOKEN_FIRST];
                    const Hovered& undo = all[PIECE_COUNT + REGION_COUNT + CARD_COUNT + BUTTON_UNDO_ACCEPT];
                    const struct {
                        const Hovered& o;
                        int phase;
                        const char* name;
                    } pictures[] = {{all[longest], play_phase, "panel-longest-description"},
                                    {token, PHASE_FIRST_PLAYER, "panel-token"},
                                    {undo, play_phase, "panel-undo-accept"}};
                    for (const auto& p : pictures) {
                        // Only what the game would show with it: the tokens
                        // in the choice, else the hovered button alone.
                        for (int b = 0; b < BUTTON_COUNT; ++b)
                            sc.buttons[b].visible = p.phase == PHASE_FIRST_PLAYER
                                                       ? b <= BUTTON_TOKEN_CHANCE
                                                       : p.o.kind == 3 && b == p.o.index;
                        g.phase = p.phase;
                        sc.hover_kind = p.o.kind;
                        sc.hover_index = p.o.index;
                        draw_frame(side);
                        keep_picture(p.name + s);
                    }
                    for (ButtonLook& b : sc.buttons) b.visible = 1;
                }
            }
        }
    }
}

TEST_F(TextContent, EveryLogLineIsShownWhole) {
    GameState& g = inst.game;
    const Scene& sc = inst.scene();
    std::vector<std::string> lines;
    for (int slot = 1; slot <= 10; ++slot) lines.push_back(named_text(game_texts, slot));
    for (const char* t : game_texts.status_texts) lines.push_back(t);
    lines.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER]);
    lines.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER_WAIT]);
    // The score with the largest counts whose sums still fit.
    for (int side : {0, 1}) g.server_wins[side] = g.server_losses[side] = INT_MAX / 4;
    const std::string score = score_text(g, true);
    lines.push_back(score);

    // The fight and game-end lines with the widest names and the largest
    // numbers, for every deciding rule and every outcome.
    std::vector<const char*> pieces[2], cards[2], regions;
    for (int i = 0; i < PIECE_COUNT; ++i) pieces[piece_side(i)].push_back(sc.pieces[i].name);
    for (int i = 0; i < CARD_COUNT; ++i) cards[i / SIDE_CARDS].push_back(sc.cards[i].name);
    for (const GameObject& r : sc.regions) regions.push_back(r.name);
    char line[EVENT_LINE_SIZE];
    const size_t first_fight = lines.size();
    for (int rule = FIGHT_RULE_NONE; rule < FIGHT_RULE_COUNT; ++rule)
        for (int end = FIGHT_ATTACKER_FALLS; end <= FIGHT_DEFENDER_RETREATS; ++end) {
            const FightWords f{{widest(pieces[0]), 12, widest(cards[0]), 9},
                               {widest(pieces[1]), 12, widest(cards[1]), 9},
                               rule,
                               static_cast<FightEnd>(end)};
            compose_fight_line(game_texts, f, line, sizeof line);
            lines.push_back(line);
        }
    const size_t end_fights = lines.size();
    std::vector<const char*> all_pieces = pieces[0];
    all_pieces.insert(all_pieces.end(), pieces[1].begin(), pieces[1].end());
    for (int how = END_KEY_PIECE_TAKEN; how <= END_CONCEDED; ++how)
        for (int winner : {0, 1})
            for (bool local_won : {false, true})
                for (bool local_conceded : {false, true}) {
                    const GameEndWords e{winner,          static_cast<GameEndHow>(how),
                                         widest(all_pieces), widest(regions),
                                         local_won,       local_conceded,
                                         score.c_str()};
                    compose_game_end_line(game_texts, e, line, sizeof line);
                    lines.push_back(line);
                }

    for (const Size& size : SIZES) {
        resize(size.w, size.h);
        for (const std::string& text : lines) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " \"" << text << "\"");
            init_message_log(inst.log);
            set_log_height(20);
            add_line(inst.log, text.c_str(), LOG_SYSTEM);
            const std::vector<DrawnText> drawn = draw_frame(0);
            // The rows in reading order, from the highest down.
            std::vector<const DrawnText*> rows = in_grey(drawn, SYSTEM_GREY);
            std::sort(rows.begin(), rows.end(),
                      [](const DrawnText* a, const DrawnText* b) { return a->top_row > b->top_row; });
            std::string shown;
            for (const DrawnText* d : rows) {
                shown += d->text;
                EXPECT_GE(d->x, 0) << d->text;
                EXPECT_LE(d->x + d->width, size.w) << "\"" << d->text << "\" leaves the window";
            }
            EXPECT_EQ(without_blanks(shown), without_blanks(text)) << "cut";
            if (HasFailure()) return;
        }
    }

    // A picture of the log at 500 x 500 with the help, the longest fight
    // line and a game-end line.
    resize(500, 500);
    init_message_log(inst.log);
    set_log_height(20);
    add_line(inst.log, game_texts.help_line_1, LOG_SYSTEM);
    add_line(inst.log, game_texts.help_line_2, LOG_SYSTEM);
    add_line(inst.log, score.c_str(), LOG_SYSTEM);
    size_t fight = first_fight;
    for (size_t i = first_fight; i < end_fights; ++i)
        if (lines[i].size() > lines[fight].size()) fight = i;
    add_line(inst.log, lines[fight].c_str(), LOG_SYSTEM);
    add_line(inst.log, lines.back().c_str(), LOG_SYSTEM);
    draw_frame(0);
    keep_picture("log-wrapped-500x500.png");
}

// The status line: every status text stands whole, word by word, on rows
// of its own between the log and the top of the window.
TEST_F(TextContent, EveryStatusTextStandsWholeAboveTheLog) {
    GameState& g = inst.game;
    std::vector<std::string> texts(std::begin(game_texts.status_texts), std::end(game_texts.status_texts));
    texts.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER]);
    texts.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER_WAIT]);
    // The phase's own two texts stand in for each text in turn.
    char* slots[2] = {game_texts.status_texts[2 * g.phase], game_texts.status_texts[2 * g.phase + 1]};
    const std::string kept[2] = {slots[0], slots[1]};
    for (const Size& size : SIZES) {
        resize(size.w, size.h);
        for (double log_height : LOG_HEIGHTS) {
            set_log_height(log_height);
            const int log_pixels = static_cast<int>(12 * log_height + 5);
            for (const std::string& text : texts) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " log " << log_height << " \""
                                                << text << "\"");
                for (char* slot : slots) std::snprintf(slot, GAME_TEXT_SIZE, "%s", text.c_str());
                std::vector<const DrawnText*> rows;
                const std::vector<DrawnText> drawn = draw_frame(1);
                rows = in_status_colour(drawn);
                std::sort(rows.begin(), rows.end(),
                          [](const DrawnText* a, const DrawnText* b) { return a->top_row > b->top_row; });
                std::string shown;
                for (const DrawnText* d : rows) {
                    shown += d->text;
                    EXPECT_GE(d->x, 0) << d->text;
                    EXPECT_LE(d->x + d->width, size.w) << "\"" << d->text << "\" leaves the window";
                    EXPECT_GE(d->bottom_row, log_pixels) << "\"" << d->text << "\" runs under the log";
                    EXPECT_LT(d->top_row, size.h) << "\"" << d->text << "\" leaves the window";
                }
                EXPECT_EQ(without_blanks(shown), without_blanks(text)) << "cut";
                if (HasFailure()) break;
            }
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
    }
    for (int k = 0; k < 2; ++k) std::snprintf(slots[k], GAME_TEXT_SIZE, "%s", kept[k].c_str());
    resize(500, 500);
    set_log_height(4);
    draw_frame(1);
    keep_picture("status-line-500x500.png");
}

}  // namespace
