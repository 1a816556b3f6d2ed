/*
 * Turns the events the rules queued in the instance into log lines. The helpers map piece, region
 * and card indexes to this scene's names, giving "" (or a null card name) for an index out of
 * range. fight_words and game_end_words gather the names and numbers into word records, and the
 * compose functions from text/ format these. tell_game_events walks the queue and writes one line
 * per fight or game-over event.
 */
#include "app/event_log.h"

#include "app/instance.h"
#include "app/message_log.h"
#include "data/game_data.h"
#include "rules/roles.h"
#include "rules/turns.h"
#include "text/score_format.h"

namespace {

const char* piece_name(const Scene& s, int piece) {
    return piece >= 0 && piece < PIECE_COUNT ? s.pieces[piece].name : "";
}

const char* region_name(const Scene& s, int region) {
    return region >= 0 && region < REGION_COUNT ? s.regions[region].name : "";
}

FightFighter fighter(const Scene& names, const FightSide& s) {
    // A fighter without a card in range gets a null card name and card value 0.
    const bool card = s.card >= 0 && s.card < CARD_COUNT;
    return {piece_name(names, s.piece), s.strength, card ? names.cards[s.card].name : nullptr,
            card ? s.card_value : 0};
}

}  // namespace

FightWords fight_words(const Scene& names, const FightEvent& e) {
    return {fighter(names, e.attacker), fighter(names, e.defender), e.rule, static_cast<FightEnd>(e.end)};
}

GameEndWords game_end_words(const Scene& names, const GameOverEvent& e, int local_side,
                            const char* score) {
    GameEndWords w{};
    w.winner = e.winner;
    w.how = static_cast<GameEndHow>(e.how);
    // The key piece's name always comes from PIECE_KEY, not from the event.
    w.key_piece = piece_name(names, PIECE_KEY);
    w.region = region_name(names, e.region);
    w.local_won = e.winner == local_side;
    w.local_conceded = e.conceded_by == local_side;
    w.score = score;
    return w;
}

void tell_game_events(Instance& inst) {
    const GameState& g = inst.game;
    const int count = inst.events.count;
    // The count is reset before the loop, so skipped and unlisted events are dropped too. The loop
    // also stops at MAX_PENDING_EVENTS, so a count larger than the array reads no further.
    inst.events.count = 0;
    char line[EVENT_LINE_SIZE];
    for (int i = 0; i < count && i < MAX_PENDING_EVENTS; ++i) {
        const GameEvent& e = inst.events.items[i];
        if (e.kind == EVENT_FIGHT) {
            compose_fight_line(game_texts, fight_words(inst.scene(), e.fight), line, sizeof line);
        } else if (e.kind == EVENT_GAME_OVER) {
            compose_game_end_line(game_texts,
                                  game_end_words(inst.scene(), e.game_over, inst.local_side, score_text(g, inst.is_server)),
                                  line, sizeof line);
        } else {
            continue;
        }
        add_line(inst.log, line, LOG_SYSTEM);
    }
}
