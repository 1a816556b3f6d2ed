// The outcome of a fight; see fight_outcome.h.
//
// Shared deterministic core.
#include "rules/fight_outcome.h"

#include "data/extra_texts.h"
#include "rules/roles.h"

// Tries the fixed match-ups in a set order, and the first that applies decides. A sworn foe takes
// side 0's fighter, then the fireraft pair takes both, then the first strike takes side 1's
// fighter. A sworn-foe match-up therefore overrides the first strike. The value-initialised
// outcome leaves every flag false, so when no rule applies, nobody falls and the cards decide.
FightOutcome fight_before_cards(const FightBeforeCards& f) {
    FightOutcome o{};
    o.rule = FIGHT_RULE_NONE;
    const int f0 = f.fighter[0];
    const int f1 = f.fighter[1];
    if (sworn_foe_strikes(f0, f1)) {
        o.falls[0] = true;
        o.rule = FIGHT_RULE_SWORN_FOE;
    } else if (both_fall_before_cards(f0, f1)) {
        o.falls[0] = o.falls[1] = true;
        o.rule = FIGHT_RULE_FIRERAFT;
    } else if (f.first_strike) {
        o.falls[1] = true;
        o.rule = FIGHT_RULE_FIRST_STRIKE;
    }
    return o;
}

namespace {

// Any index of 0 or more is a played card; -1 means none was played.
bool valid_card(int c) { return c >= 0; }

// CARD_CANCEL cancels side 1's tricks, unless side 0's fighter is
// PIECE_IGNORES_CARDS, for which no card does anything.
bool cancels(int card0, int fighter0) { return card0 == CARD_CANCEL && fighter0 != PIECE_IGNORES_CARDS; }

// The rule that decided a fight played out with cards, if one did.
int card_rule(const FightWithCards& f, bool cancel, bool ignores_cards, bool c0_adds) {
    // The rules are tried in this order and the first match is named. For example, an uncancelled
    // CARD_BOTH_FALL is reported as the reed blaze before anything else is checked.
    const int c1 = f.card[1];
    if (c1 == CARD_BOTH_FALL && !cancel) return FIGHT_RULE_REED_BLAZE;
    if (cancel && (c1 == CARD_BOTH_FALL || c1 == CARD_RETREAT || c1 == CARD_AGAIN_SIDE1)) return FIGHT_RULE_CLEAR_LIGHT;
    if (ignores_cards && c0_adds) return FIGHT_RULE_UNMOVED;
    if (c1 == CARD_NO_BONUS && c0_adds) return FIGHT_RULE_SALT;
    if (f.fighter[1] == PIECE_SUBSTITUTE && f.substituted) return FIGHT_RULE_BODYGUARD;
    if (!valid_card(f.card[0]) && !valid_card(c1)) return FIGHT_RULE_STRENGTH_ALONE;
    return FIGHT_RULE_NONE;
}

}  // namespace

FightOutcome fight_with_cards(const FightWithCards& f) {
    FightOutcome o{};
    const int c0 = f.card[0];
    const int c1 = f.card[1];
    const bool ignores_cards = f.fighter[0] == PIECE_IGNORES_CARDS;
    const bool cancel = cancels(c0, f.fighter[0]);
    const bool c0_adds = valid_card(c0) && f.card_value[0] > 0;
    const bool c1_adds = valid_card(c1) && f.card_value[1] > 0;

    // Side 0's card adds only when its value is above 0, side 1 did not answer with CARD_NO_BONUS,
    // and side 0's fighter does not ignore cards. Side 1's bonus is never taken away, and
    // CARD_CANCEL removes only its tricks.
    o.added[0] = c0_adds && c1 != CARD_NO_BONUS && !ignores_cards ? f.card_value[0] : 0;
    o.added[1] = c1_adds ? f.card_value[1] : 0;
    o.total[0] = f.strength[0] + o.added[0];
    o.total[1] = f.strength[1] + (f.fighter[1] == PIECE_SUBSTITUTE && f.substituted ? SUBSTITUTE_BONUS : 0) + o.added[1];
    o.rule = card_rule(f, cancel, ignores_cards, c0_adds);

    // Stepping aside and retreating are checked first, and both may hold at once. Either one
    // leaves both falls false, while the totals and the rule stay filled in for the event.
    o.retreats = c1 == CARD_RETREAT && !cancel && f.can_retreat;
    o.steps_aside = c0 == CARD_STEP_ASIDE && !ignores_cards && f.can_step_aside;
    if (o.retreats || o.steps_aside) return o;
    if (c1 == CARD_BOTH_FALL && !cancel) {
        o.falls[0] = o.falls[1] = true;
        return o;
    }
    // A tie takes both.
    o.falls[1] = o.total[0] >= o.total[1];
    o.falls[0] = o.total[0] <= o.total[1];
    return o;
}

// An outcome with no flag set means nothing has been decided yet, which is how a
// fight_before_cards result tells that cards are still needed.
bool fight_decided(const FightOutcome& o) { return o.falls[0] || o.falls[1] || o.steps_aside || o.retreats; }

// Side 0's choose-again card fails only on the piece that ignores cards. Side 1's card also fails
// when side 0 cancels its tricks.
bool card_chosen_again(int side, const int card[2], int fighter0) {
    if (side == 0) return card[0] == CARD_AGAIN_SIDE0 && fighter0 != PIECE_IGNORES_CARDS;
    return card[1] == CARD_AGAIN_SIDE1 && !cancels(card[0], fighter0);
}
