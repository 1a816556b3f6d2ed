/*
 * Handles the "undo-declined" extension line in both directions. Before a line that plays on is
 * sent while an offer is open, decline_offer_before closes the offer and sends the decline line. A
 * received '%' line is sorted by check_undo_decline, and apply_undo_decline then frees the
 * requester. screen_status_text shows a waiting text while a request answered in words is open.
 */
#include "net/undo_answer.h"

#include <cstring>

#include "app/click_handler.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "data/game_data.h"
#include "net/protocol.h"
#include "rules/turns.h"
#include "scene/scene_state.h"

bool undo_answered_in_words(const Instance& inst) { return uses_feature(inst.session, FEATURE_UNDO); }

bool plays_on(char letter) { return letter == 'u' || (is_game_message(letter) && letter != 'X'); }

void close_undo_offer(Instance& inst) {
    inst.undo_offer_pending = false;
    inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible = 0;
}

void decline_offer_before(Instance& inst, const char* line) {
    // A null line, no open offer, or a line that keeps the offer ('X', chat) leaves everything
    // alone.
    if (!inst.undo_offer_pending || !line || !plays_on(line[0])) return;
    close_undo_offer(inst);
    send_line(UNDO_DECLINED_LINE);
}

DeclineCheck check_undo_decline(const Instance& inst, const char* line) {
    // "% WORD": one word after one blank.
    if (!line || line[0] != COUNTED_EXTENSION_LETTER || line[1] != ' ' || line[2] == '\0' || line[2] == ' ')
        return DeclineCheck::Malformed;
    const char* word = line + 2;
    const char* expected = UNDO_DECLINED_LINE + 2;
    const size_t length = std::strlen(expected);
    // A longer word such as "undo-declinedX" fails the boundary test and is Unknown; "%
    // undo-declined x" passes it, and the next check makes it Malformed.
    if (std::strncmp(word, expected, length) != 0 || (word[length] != '\0' && word[length] != ' ')) {
        return DeclineCheck::Unknown;
    }
    if (word[length] != '\0') return DeclineCheck::Malformed;
    return inst.undo_request_pending ? DeclineCheck::Apply : DeclineCheck::Stale;
}

void apply_undo_decline(Instance& inst) {
    inst.undo_request_pending = false;
    add_line(inst.log, game_texts.extra_texts[TEXT_UNDO_DECLINED], LOG_SYSTEM);
}

const char* screen_status_text(const Instance& inst) {
    if (undo_answered_in_words(inst) && undo_request_open(inst)) return game_texts.extra_texts[TEXT_STATUS_UNDO_WAIT];
    return status_text(inst.game);
}
