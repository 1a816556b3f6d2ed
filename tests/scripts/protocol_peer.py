#!/usr/bin/env python3
"""A peer that speaks the game's protocol alone, and plays whole games
against the computer player (dravolinth-bot) with it.

The peer greets, never announces an extension, keeps its own copy of the
game (the model below: the rules of the board, the turn, fights, cards and
the first-player choice as the game documents them) and acts only where
the rules let its side act: it deploys, moves, fights, acknowledges, and,
after a number of its own turns (when asked to), concedes. Each line the
program sends is checked as it arrives:

  - after the greeting, exactly one line beginning with '&': the
    announcement "& dravolinth-extensions ...", and it comes first;
  - after it, never a line beginning with '&', '#' or '%' (the extension
    lines are for a peer that announced them, which this one never does);
  - every other line is a message of the protocol: a known letter, its
    number of fields, each in range;
  - and one its sender could have sent at that point of the game: the
    model applies it only when it is not stale and the sender's side may
    act so (whose turn, which phase, whose piece or card, where pieces may
    go); anything else is a fault.

At each game's end the winner in the model must be the winner the program
prints; when the peer leaves, the program must print "OPPONENT
DISCONNETTED!" and end with status 0, having printed no warning about a
line of this peer and compared no digest with it.

Every wait is for something observable (a line, a printed line, the
process's end) with a bound that only catches a hang.

Usage: protocol_peer.py --bot PATH --data DRAV_DAT [--role client|server]
                        [--games N] [--level LEVEL] [--seed S]
                        [--concede-after TURNS] [--keep DIR]
  --role client: the peer connects to the program started with -s;
  --role server: the peer listens and the program connects to it.
Prints one summary line per game and a last verdict; status 1 on a fault.
"""
import argparse
import os
import random
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from waits import wait_until  # noqa: E402

HANG_S = 120  # what must come comes within this, however busy the machine

# ------------------------------------------------------------ the game

PIECE_COUNT, REGION_COUNT, CARD_COUNT = 18, 16, 22
SIDE_PIECES, SIDE_CARDS, FIGHT_CARDS, MAX_OCCUPANTS = 9, 11, 9, 5
SWAP_MARKER = -100

(PHASE_TURN, PHASE_CHOOSE_TARGET, PHASE_CHOOSE_CARDS, PHASE_RESULT, PHASE_CARD_MOVE, PHASE_INTERCEPTION,
 PHASE_DEFENDER_OPTION, PHASE_RECALL, PHASE_SCOUT, PHASE_DEPLOYMENT, PHASE_FIRST_PLAYER, PHASE_WAITING) = range(12)
AFTER_ACK_FINISH_FIGHT, AFTER_ACK_TO_SIDE0, AFTER_ACK_NEW_CHOICE = range(3)
TOKEN_SECOND, TOKEN_FIRST, TOKEN_CHANCE = 0, 1, 2
READY_SIDE0, READY_SIDE1 = 3, 4

# Pieces, cards and regions that a rule treats apart.
PIECE_NO_CARDS, PIECE_GUARD, PIECE_GOES_HOME, PIECE_IGNORES_CARDS = 0, 1, 2, 3
PIECE_SIDEWAYS_STRIKE, PIECE_LONE_STRIKE, PIECE_LONG_RUN, PIECE_FIRST_STRIKE, PIECE_UNMATCHED = 4, 5, 6, 7, 8
PIECE_KEY, PIECE_SUBSTITUTE, PIECE_RETREATS, PIECE_STRIKES_BOTH = 9, 10, 11, 15
PIECE_CHOOSES_LAST, PIECE_BACK_STRIKE = 16, 17
SWORN_FOES = ((12, 4), (13, 5), (14, 7))  # (side 1's piece, the side-0 piece it beats)
CARD_STEP_ASIDE, CARD_CANCEL, CARD_AGAIN_SIDE0, CARD_SCOUT, CARD_RECALL = 6, 7, 8, 9, 10
CARD_BOTH_FALL, CARD_RETREAT, CARD_NO_BONUS, CARD_AGAIN_SIDE1, CARD_SECOND_MOVE, CARD_RETURN = 16, 17, 18, 19, 20, 21
SIDE1_HOME, SIDE0_HOME, GUARD_REGION, INTERCEPT_FROM, INTERCEPT_TO = 0, 15, 7, 4, 11
RETURN_REGION, GOES_HOME_REGION, HOME_HOLD, SUBSTITUTE_BONUS = 11, 13, 4, 3

N = -1
# Per region: capacity, its ordinary steps toward higher numbers (side 1's
# way), side 1's one-way channel from it if any, its steps toward lower
# numbers (side 0's way) and the regions beside it in its row.
BOARD = [
    (4, (1, 2), N, (), ()),
    (2, (3, 4), N, (0,), (2,)),
    (2, (4, 5), N, (0,), (1,)),
    (2, (6, 7), N, (1,), (4,)),
    (2, (7, 8), 11, (1, 2), (3, 5)),
    (2, (8, 9), N, (2,), (4,)),
    (1, (10,), N, (3,), ()),
    (1, (10, 11), N, (3, 4), ()),
    (1, (11, 12), N, (4, 5), ()),
    (1, (12,), N, (5,), ()),
    (2, (13,), N, (6, 7), (11,)),
    (2, (13, 14), 10, (7, 8), (10, 12)),
    (2, (14,), 11, (8, 9), (11,)),
    (2, (15,), N, (10, 11), (14,)),
    (2, (15,), N, (11, 12), (13,)),
    (4, (), N, (13, 14), ()),
]
CAPACITY = [b[0] for b in BOARD]
UP_AB = [b[1] for b in BOARD]  # the ordinary steps up: a retreat of side 1 goes back along one
UPS = [b[1] + ((b[2],) if b[2] != N else ()) for b in BOARD]  # side 1's moves, channels included
DOWNS = [b[3] for b in BOARD]
BESIDE = [b[4] for b in BOARD]


def side_of(piece):
    return 0 if piece < SIDE_PIECES else 1


def valid_piece(p):
    return 0 <= p < PIECE_COUNT


def valid_card(c):
    return 0 <= c < CARD_COUNT


def valid_region(r):
    return 0 <= r < REGION_COUNT


def read_values(path):
    """The strengths of the pieces and the bonuses of the cards, from the
    game's data file: items end with ';', fields are split by '|', a
    directive starts with '\\'; the value is field 2 (its last digit)."""
    text = open(path, encoding="latin-1").read().replace("\r", "").replace("\n", "")
    values = []
    for item in text.split(";"):
        item = item.strip()
        if not item or item.startswith("\\"):
            continue
        fields = item.split("|")
        digits = [ch for ch in fields[2] if ch.isdigit()] if len(fields) > 2 else []
        values.append(int(digits[-1]) if digits else 0)
    if len(values) < PIECE_COUNT + CARD_COUNT:
        raise ValueError("%s: %d objects" % (path, len(values)))
    return values[:PIECE_COUNT], values[PIECE_COUNT:PIECE_COUNT + CARD_COUNT]


class Game:
    """One instance's copy of the game. local is the side this copy's
    player plays; the peer plays the other."""

    def __init__(self, is_server, piece_values, card_values, own_rng):
        self.is_server = is_server
        self.piece_value = list(piece_values)
        self.card_value = list(card_values)
        self.own_rng = own_rng  # this instance's own draws (the seed it deals, the chance token)
        self.local = 1 if is_server else 0
        self.place = [N] * PIECE_COUNT
        self.opponent = [N] * PIECE_COUNT
        self.occ = [[] for _ in range(REGION_COUNT)]
        self.to_deploy = [SIDE_PIECES, SIDE_PIECES]
        self.used = [0] * CARD_COUNT
        self.current_side = 0
        self.region_card_pending = 0
        self.card_returned = 0
        self.retreat_allowed = [0, 0]
        self.side_choice = [N, N]
        self.intercept_piece = N
        self.first_fight = 0
        self.substituted = 0
        self.fighter = [N, N]
        self.attacker = self.defender = self.battle_region = N
        self.kept_card = [N, N]
        self.phase = PHASE_FIRST_PLAYER
        self.after_ack = AFTER_ACK_FINISH_FIGHT
        self.side_done = [0, 0]
        self.conceded = 0
        self.tokens = [N, N]  # by role: [0] the server's, [1] the client's
        self.game_seed = 0
        self.random_state = 0
        self.winner = N
        self.how = ""

    @property
    def remote(self):
        return 1 - self.local

    @property
    def role(self):
        return 0 if self.is_server else 1

    # --- the shared random sequence: a 32-bit linear congruential generator, 15 bits out
    def random_below(self, n):
        self.random_state = (self.random_state * 1103515245 + 12345) & 0xFFFFFFFF
        return ((self.random_state >> 16) & 0x7FFF) % (n if n else 1)

    def reseed(self, draws):
        self.random_state = self.game_seed
        for _ in range(draws):
            self.random_below(10)

    # --- regions
    def owner(self, r):
        return side_of(self.occ[r][0]) if self.occ[r] else N

    def is_free(self, r):
        return len(self.occ[r]) < CAPACITY[r]

    def enemy_held(self, r, side):
        return self.owner(r) == 1 - side

    def on_board(self, p):
        return valid_piece(p) and valid_region(self.place[p])

    def insert(self, r, piece, slot):
        if len(self.occ[r]) >= MAX_OCCUPANTS:
            return
        self.occ[r].insert(max(0, min(slot, len(self.occ[r]))), piece)

    def take_piece(self, piece):
        if self.place[piece] == N:
            return
        if valid_region(self.place[piece]) and piece in self.occ[self.place[piece]]:
            self.occ[self.place[piece]].remove(piece)
        self.place[piece] = N

    def rotate_stack(self, r):
        if self.occ[r]:
            self.occ[r].append(self.occ[r].pop(0))

    def confront_where_standing(self, piece):
        self.opponent[piece] = N
        r = self.place[piece]
        if valid_region(r) and self.owner(r) != side_of(piece) and len(self.occ[r]) == 2:
            self.opponent[piece] = self.occ[r][0]

    def move_to_region(self, piece, r, slot):
        if valid_region(self.place[piece]) and piece in self.occ[self.place[piece]]:
            self.occ[self.place[piece]].remove(piece)
        self.opponent[piece] = N
        if self.owner(r) == 1 - side_of(piece):
            # Behind the enemies, so the region stays theirs until the fight.
            self.insert(r, piece, len(self.occ[r]))
            if len(self.occ[r]) == 2:
                self.opponent[piece] = self.occ[r][0]
        else:
            self.insert(r, piece, slot)
        self.place[piece] = r

    # --- where pieces may go
    @staticmethod
    def quota(r, side):
        if side == 1:
            return 4 if r == 0 else 1 if 1 <= r <= 5 else 0
        return 4 if r == 15 else 1 if 10 <= r <= 14 else 0

    def can_deploy_to(self, piece, r):
        if not valid_region(r):
            return False
        in_zone = r <= 5 if side_of(piece) == 1 else r >= 10
        return in_zone and len(self.occ[r]) <= CAPACITY[r]  # one over is accepted, then put right

    def long_reach(self, start, target):
        marked = {start}
        grew = True
        while grew:
            grew = False
            for m in list(marked):
                for d in DOWNS[m]:
                    if d == target:
                        return True
                    if d in marked:
                        continue
                    if self.is_free(d) and self.owner(d) != 1:
                        marked.add(d)
                        grew = True
        return False

    def special_reach(self, piece, start, target):
        if piece == PIECE_SIDEWAYS_STRIKE:
            return target in BESIDE[start] and self.owner(target) == 1
        if piece == PIECE_LONE_STRIKE:
            return len(self.occ[target]) == 1 and self.owner(target) == 1
        if piece == PIECE_LONG_RUN:
            return self.owner(target) == 1 and self.long_reach(start, target)
        if piece == PIECE_BACK_STRIKE:
            return self.owner(target) == 0 and (target in BESIDE[start] or start in UP_AB[target])
        return False

    def can_move_to(self, piece, r):
        if not valid_region(r) or not self.on_board(piece):
            return False
        start, side = self.place[piece], side_of(piece)
        if self.owner(r) != side or self.is_free(r):
            if r in (UPS[start] if side == 1 else DOWNS[start]):
                return True
        return self.special_reach(piece, start, r)

    def can_retreat_to(self, piece, r):
        if not valid_region(r) or not self.on_board(piece):
            return False
        side, start = side_of(piece), self.place[piece]
        back = start in UP_AB[r] if side == 1 else start in DOWNS[r]
        return not self.enemy_held(r, side) and self.is_free(r) and back

    def can_step_sideways_to(self, piece, r):
        if not valid_region(r) or not self.on_board(piece):
            return False
        return not self.enemy_held(r, side_of(piece)) and self.is_free(r) and r in BESIDE[self.place[piece]]

    def can_escape_sideways(self, piece):
        return self.on_board(piece) and any(self.can_step_sideways_to(piece, r) for r in BESIDE[self.place[piece]])

    def has_retreat(self, piece):
        return any(self.can_retreat_to(piece, r) for r in range(REGION_COUNT))

    def in_enemy_region(self, piece):
        return self.on_board(piece) and self.enemy_held(self.place[piece], side_of(piece))

    def faces_several_enemies(self, piece):
        if not self.on_board(piece):
            return False
        r = self.place[piece]
        return self.owner(r) != side_of(piece) and len(self.occ[r]) > 2

    # --- the turn
    def move_piece(self, piece, r, slot):
        """True when it stopped for the choice of a target."""
        side = side_of(piece)
        if (side == 1 and self.place[piece] == INTERCEPT_FROM and r == INTERCEPT_TO
                and self.owner(GUARD_REGION) == 0 and self.place[PIECE_GUARD] != N):
            self.intercept_piece = piece
        else:
            self.intercept_piece = N
        if self.place[piece] == r:
            self.confront_where_standing(piece)
        else:
            self.move_to_region(piece, r, slot)
        if self.check_game_over():
            return False
        if not self.in_enemy_region(piece):
            self.end_turn()
            return False
        self.region_card_pending = 0  # a move into a fight keeps the second-move card
        if self.intercept_piece == N:
            if self.faces_several_enemies(piece):
                self.phase = PHASE_CHOOSE_TARGET
                self.attacker = piece
                self.battle_region = self.place[piece]
                return True
            self.begin_combat(piece)
            return False
        self.phase = PHASE_INTERCEPTION
        self.attacker = piece
        return False

    def end_turn(self):
        if self.region_card_pending:
            self.used[CARD_SECOND_MOVE] = 1  # the same side moves again
        else:
            self.current_side = 1 - self.current_side
        self.region_card_pending = 0
        if self.phase == PHASE_RECALL:
            self.used[CARD_RECALL] = 1
        self.phase = PHASE_TURN
        self.side_choice = [N, N]
        self.kept_card = [N, N]
        self.substituted = 0
        self.first_fight = 1

    def decide_winner(self):
        winner, how = N, ""
        if len(self.occ[SIDE1_HOME]) == HOME_HOLD and self.owner(SIDE1_HOME) == 0:
            winner, how = 0, "the Landing held"
        if not any(self.place[i] != N for i in range(SIDE_PIECES)):
            winner, how = 1, "no piece of side 0 left"
        if self.place[PIECE_KEY] == SIDE0_HOME:
            winner, how = 1, "the key piece home"
        if self.place[PIECE_KEY] == N:
            winner, how = 0, "the key piece taken"
        return winner, how

    def end_game(self, winner, how):
        for i in range(PIECE_COUNT):
            if side_of(i) != winner and self.place[i] != N:
                self.take_piece(i)
        self.side_done = [0, 0]
        self.phase = PHASE_RESULT
        self.after_ack = AFTER_ACK_NEW_CHOICE
        self.winner = winner
        self.how = how
        self.conceded = 0

    def check_game_over(self):
        winner, how = self.decide_winner()
        if winner < 0:
            return False
        self.end_game(winner, how)
        return True

    def concede(self, winner):
        result_shown = self.phase == PHASE_RESULT and self.after_ack != AFTER_ACK_NEW_CHOICE
        done = list(self.side_done)
        self.end_game(winner, "side %d conceded" % (1 - winner))
        self.conceded = 1
        if result_shown:
            self.side_done = done

    def game_in_progress(self):
        if self.phase in (PHASE_DEPLOYMENT, PHASE_FIRST_PLAYER, PHASE_WAITING):
            return False
        return not (self.phase == PHASE_RESULT and self.after_ack == AFTER_ACK_NEW_CHOICE)

    # --- fights
    def show_result(self):
        self.side_done = [0, 0]
        self.phase = PHASE_RESULT
        self.after_ack = AFTER_ACK_FINISH_FIGHT

    def enter_card_choice(self):
        self.card_returned = 0
        self.phase = PHASE_CHOOSE_CARDS
        self.side_choice = [N, N]
        self.kept_card = [N, N]

    def first_strike_comes(self):
        return self.attacker == PIECE_FIRST_STRIKE and self.fighter[0] == PIECE_FIRST_STRIKE and self.first_fight

    def pair_together(self):
        return (self.on_board(PIECE_KEY) and self.on_board(PIECE_SUBSTITUTE)
                and self.place[PIECE_KEY] == self.place[PIECE_SUBSTITUTE])

    def defender_chooses_first(self):
        a, d = self.attacker, self.defender
        if a == PIECE_RETREATS and d != PIECE_UNMATCHED and self.has_retreat(PIECE_RETREATS):
            return True
        if a == PIECE_UNMATCHED:
            return False
        if d == PIECE_KEY:
            return self.can_escape_sideways(PIECE_KEY) or self.pair_together()
        if d == PIECE_SUBSTITUTE:
            return self.pair_together() and not self.first_strike_comes()
        return False

    def side1_waits_for_side0(self):
        if self.phase != PHASE_CHOOSE_CARDS or self.side_choice[0] != N or self.card_returned:
            return False
        f0, f1 = self.fighter
        last = f1 == PIECE_CHOOSES_LAST and f0 not in (PIECE_UNMATCHED, PIECE_IGNORES_CARDS)
        return last or f0 == PIECE_NO_CARDS

    def take_fallen(self, falls, at_once):
        if falls[0] and falls[1] and at_once:
            for p in (self.attacker, self.defender):
                if valid_piece(p):
                    self.take_piece(p)
            return
        for s in (0, 1):
            if falls[s] and valid_piece(self.fighter[s]):
                self.take_piece(self.fighter[s])

    def strike_before_cards(self):
        """The fixed match-ups and the first strike; True when a fighter is
        off the board afterwards."""
        f0, f1 = self.fighter
        falls, at_once = [False, False], False
        if f0 != PIECE_UNMATCHED and (f1, f0) in SWORN_FOES:
            falls[0] = True
        elif f0 != PIECE_UNMATCHED and f1 == PIECE_STRIKES_BOTH:
            falls, at_once = [True, True], True
        elif self.first_strike_comes():
            falls[1] = True
        self.take_fallen(falls, at_once)
        return not self.on_board(f0) or not self.on_board(f1)

    def begin_combat(self, a):
        self.attacker = a
        self.defender = self.opponent[a] if valid_piece(a) else N
        self.battle_region = self.place[a] if valid_piece(a) else N
        self.fighter = [N, N]
        for p in (self.attacker, self.defender):
            if valid_piece(p):
                self.fighter[side_of(p)] = p
        if self.on_board(self.fighter[0]) and self.on_board(self.fighter[1]) and self.defender_chooses_first():
            self.card_returned = 0
            self.kept_card = [N, N]
            self.phase = PHASE_DEFENDER_OPTION
            return
        if self.strike_before_cards():
            self.show_result()
        else:
            self.enter_card_choice()

    def choose_target(self, attacker, defender):
        if valid_piece(attacker):
            self.opponent[attacker] = defender
        self.begin_combat(attacker)

    def decline_intercept(self):
        a = self.attacker
        if not valid_piece(a):
            return
        if self.faces_several_enemies(a):
            self.phase = PHASE_CHOOSE_TARGET
            self.battle_region = self.place[a]
            return
        if valid_piece(self.opponent[a]):
            self.begin_combat(a)

    def intercept_jump(self):
        if valid_piece(self.intercept_piece):
            self.take_piece(self.intercept_piece)
        if self.check_game_over():
            return
        self.side_done = [0, 0]
        self.current_side = 1
        self.phase = PHASE_RESULT
        self.after_ack = AFTER_ACK_TO_SIDE0

    def substitute_defender(self):
        from_option = self.phase == PHASE_DEFENDER_OPTION
        self.substituted = 1
        if from_option:
            self.enter_card_choice()
        self.phase = PHASE_CHOOSE_CARDS
        if self.defender == PIECE_KEY:
            self.defender = PIECE_SUBSTITUTE
            self.fighter[1] = PIECE_SUBSTITUTE
            if valid_region(self.battle_region):
                r = self.occ[self.battle_region]
                if PIECE_KEY in r and PIECE_SUBSTITUTE in r:
                    i, j = r.index(PIECE_KEY), r.index(PIECE_SUBSTITUTE)
                    r[i], r[j] = PIECE_SUBSTITUTE, PIECE_KEY
            if valid_piece(self.attacker):
                self.opponent[self.attacker] = PIECE_SUBSTITUTE
        if self.strike_before_cards():
            self.show_result()

    def ability_move(self, piece, r, slot):
        s = side_of(piece)
        if self.side_choice[s] == N and valid_card(self.side_choice[1 - s]):
            self.side_choice = [N, N]  # the other side's card goes back: no fight
        self.move_to_region(piece, r, slot)
        self.retreat_allowed[s] = 0
        if not self.retreat_allowed[0] and not self.retreat_allowed[1]:
            self.finish_combat()

    def choose_card(self, side, card):
        if self.phase == PHASE_DEFENDER_OPTION:
            self.enter_card_choice()
            if self.strike_before_cards():
                self.show_result()
            if self.phase != PHASE_CHOOSE_CARDS or card == N:
                return
        if not valid_card(card):
            return
        self.side_choice[side] = card
        f0, f1 = self.fighter
        if (side == 0 and self.side_choice[1] != N and not self.card_returned and f1 == PIECE_CHOOSES_LAST
                and f0 not in (PIECE_UNMATCHED, PIECE_IGNORES_CARDS)):
            self.side_choice[1] = N  # piece 16 chooses last: a card chosen first goes back
        if self.side_choice[1 - side] != N:
            self.resolve_combat()

    def fight_without_cards(self):
        self.side_choice = [N, N]
        self.resolve_combat()

    def has_fight_card(self, side, used):
        return any(bool(self.used[side * SIDE_CARDS + k]) == used for k in range(FIGHT_CARDS))

    @staticmethod
    def cancels(c0, f0):
        return c0 == CARD_CANCEL and f0 != PIECE_IGNORES_CARDS

    def chosen_again(self, side, cards):
        f0 = self.fighter[0]
        if side == 0:
            return cards[0] == CARD_AGAIN_SIDE0 and f0 != PIECE_IGNORES_CARDS
        return cards[1] == CARD_AGAIN_SIDE1 and not self.cancels(cards[0], f0)

    def fight_with_cards(self):
        """(falls, steps_aside, retreats) of the fight with the cards chosen."""
        f0, f1 = self.fighter
        c0 = self.side_choice[0] if valid_card(self.side_choice[0]) else N
        c1 = self.side_choice[1] if valid_card(self.side_choice[1]) else N
        v0 = self.card_value[c0] if c0 >= 0 else 0
        v1 = self.card_value[c1] if c1 >= 0 else 0
        ignores = f0 == PIECE_IGNORES_CARDS
        cancel = self.cancels(c0, f0)
        added0 = v0 if c0 >= 0 and v0 > 0 and c1 != CARD_NO_BONUS and not ignores else 0
        added1 = v1 if c1 >= 0 and v1 > 0 else 0
        total0 = (self.piece_value[f0] if valid_piece(f0) else 0) + added0
        total1 = ((self.piece_value[f1] if valid_piece(f1) else 0) + added1
                  + (SUBSTITUTE_BONUS if f1 == PIECE_SUBSTITUTE and self.substituted else 0))
        retreats = c1 == CARD_RETREAT and not cancel and valid_piece(f1) and self.has_retreat(f1)
        steps_aside = c0 == CARD_STEP_ASIDE and not ignores and valid_piece(f0) and self.can_escape_sideways(f0)
        if retreats or steps_aside:
            return [False, False], steps_aside, retreats
        if c1 == CARD_BOTH_FALL and not cancel:
            return [True, True], False, False
        return [total0 <= total1, total0 >= total1], False, False  # a tie takes both

    def resolve_combat(self):
        self.phase = PHASE_TURN
        cards = list(self.side_choice)
        first_choice = not self.card_returned
        if first_choice and self.chosen_again(1, cards) and self.has_fight_card(1, True):
            self.phase = PHASE_CHOOSE_CARDS
            self.kept_card[1] = CARD_AGAIN_SIDE1
            self.side_choice[1] = N
            self.card_returned = 1
        if first_choice and self.chosen_again(0, cards) and self.has_fight_card(0, True):
            self.phase = PHASE_CHOOSE_CARDS
            self.card_returned = 1
            self.side_choice[0] = N
            self.kept_card[0] = CARD_AGAIN_SIDE0
        if self.phase == PHASE_CHOOSE_CARDS:
            return
        falls, steps_aside, retreats = self.fight_with_cards()
        self.retreat_allowed = [int(steps_aside), int(retreats)]
        if steps_aside or retreats:
            self.phase = PHASE_CARD_MOVE
        else:
            self.take_fallen(falls, False)
            self.show_result()

    def acknowledge(self, side):
        self.side_done[side] = 1
        if self.side_done[0] and self.side_done[1]:
            if self.after_ack == AFTER_ACK_FINISH_FIGHT:
                self.finish_combat()
            elif self.after_ack == AFTER_ACK_TO_SIDE0:
                self.intercept_piece = N
                self.phase = PHASE_TURN
                self.current_side = 0
            elif self.after_ack == AFTER_ACK_NEW_CHOICE:
                self.begin_first_player_choice()

    def send_piece_2_home(self):
        home = GOES_HOME_REGION
        if self.owner(home) == 1 or len(self.occ[home]) >= CAPACITY[home]:
            self.take_piece(PIECE_GOES_HOME)  # lost on its way
            return False
        self.occ[self.place[PIECE_GOES_HOME]].remove(PIECE_GOES_HOME)
        self.insert(home, PIECE_GOES_HOME, self.random_below(len(self.occ[home]) + 1))
        self.place[PIECE_GOES_HOME] = home
        return True

    def finish_combat(self):
        if valid_piece(self.intercept_piece) and not self.on_board(self.intercept_piece):
            self.intercept_piece = N
        if self.check_game_over():
            return
        for c in (self.side_choice[1], self.side_choice[0], self.kept_card[1], self.kept_card[0]):
            if valid_card(c):
                self.used[c] = 1
        self.side_choice = [N, N]
        self.kept_card = [N, N]
        if not self.has_fight_card(0, False) or not self.has_fight_card(1, False):
            for side in (0, 1):
                for k in range(FIGHT_CARDS):
                    self.used[side * SIDE_CARDS + k] = 0
        if not self.on_board(self.attacker) or not self.on_board(self.defender):
            self.first_fight = 0
        f0, f1 = self.fighter
        if (valid_piece(f1) and not self.on_board(f1) and f0 == PIECE_GOES_HOME
                and self.on_board(PIECE_GOES_HOME) and self.place[PIECE_GOES_HOME] != GOES_HOME_REGION):
            if not self.send_piece_2_home():
                self.fighter[1] = N
                self.show_result()  # both look at the loss and acknowledge once more
                return
        if not self.on_board(self.attacker):
            self.end_turn()
            return
        self.battle_region = self.place[self.attacker]
        self.move_piece(self.attacker, self.battle_region, 0)

    def clear_fight(self):
        self.opponent = [N] * PIECE_COUNT
        self.side_choice = [N, N]
        self.kept_card = [N, N]
        self.retreat_allowed = [0, 0]
        self.card_returned = 0
        self.substituted = 0
        self.intercept_piece = N
        self.attacker = self.defender = self.battle_region = N
        self.fighter = [N, N]
        self.after_ack = AFTER_ACK_FINISH_FIGHT

    # --- special cards
    def can_play_special(self, card):
        if card == CARD_SCOUT:
            return any(SIDE1_HOME < self.place[i] < REGION_COUNT for i in range(SIDE_PIECES, PIECE_COUNT))
        if card == CARD_RECALL:
            return self.is_free(SIDE0_HOME) and self.owner(SIDE0_HOME) != 1
        if card == CARD_SECOND_MOVE:
            return True
        if card == CARD_RETURN:
            return (not self.region_card_pending and self.place[PIECE_CHOOSES_LAST] == N
                    and self.is_free(RETURN_REGION) and self.owner(RETURN_REGION) != 0)
        return True

    def play_special(self, card):
        if card == CARD_SCOUT:
            self.phase = PHASE_SCOUT
        elif card == CARD_RECALL:
            self.phase = PHASE_RECALL
        elif card == CARD_SECOND_MOVE:
            self.region_card_pending = 1
        elif card == CARD_RETURN:
            self.place[PIECE_CHOOSES_LAST] = RETURN_REGION
            self.insert(RETURN_REGION, PIECE_CHOOSES_LAST, 0)
            self.used[CARD_RETURN] = 1
            self.end_turn()

    def apply_region_card(self, r):
        self.phase = PHASE_TURN
        self.used[CARD_SCOUT] = 1

    # --- the first-player choice, set-up and deployment
    def begin_first_player_choice(self):
        self.phase = PHASE_FIRST_PLAYER
        self.tokens = [N, N]
        self.after_ack = AFTER_ACK_FINISH_FIGHT
        self.side_done = [0, 0]

    def choose_first_player(self, by_local, token):
        """True when this instance (the server) deals the new game: "G" follows."""
        role = self.role if by_local else 1 - self.role
        self.tokens[role] = token
        if self.tokens[1 - role] == N:
            return False
        mine, theirs = self.tokens[self.role], self.tokens[1 - self.role]
        side = N
        if mine == TOKEN_SECOND and theirs == TOKEN_FIRST:
            side = 1
        elif mine == TOKEN_FIRST and theirs == TOKEN_SECOND:
            side = 0
        elif mine == TOKEN_CHANCE and theirs == TOKEN_CHANCE:
            side = self.own_rng.randrange(2)  # the server's draw decides; the client waits for "G"
        if side == N:
            self.tokens = [N, N]
            return False
        self.local = side
        if self.is_server:
            self.game_seed = self.own_rng.randrange(1024)
            self.random_state = self.game_seed
            self.start_new_game()
            return True
        self.phase = PHASE_WAITING
        return False

    def receive_new_game(self, side, seed):
        self.game_seed = seed
        self.reseed(0)
        self.local = side
        self.start_new_game()

    def start_new_game(self):
        self.phase = PHASE_DEPLOYMENT
        self.clear_fight()
        self.used = [0] * CARD_COUNT
        self.current_side = 0
        self.region_card_pending = 0
        self.first_fight = 0
        self.place = [N] * PIECE_COUNT
        self.occ = [[] for _ in range(REGION_COUNT)]
        self.to_deploy = [SIDE_PIECES, SIDE_PIECES]
        self.side_done = [0, 0]
        self.winner = N
        self.how = ""

    def complete_deployment(self, side):
        """The last pieces go home by themselves, in an order drawn from the
        shared sequence seeded afresh; the sequence is left as it was."""
        home = SIDE1_HOME if side == 1 else SIDE0_HOME
        if self.to_deploy[side] != HOME_HOLD - len(self.occ[home]) or len(self.occ[home]) > 2:
            return
        kept = self.random_state
        self.reseed(5 * side)
        for i in range(side * SIDE_PIECES, side * SIDE_PIECES + SIDE_PIECES):
            if self.place[i] != N:
                continue
            self.place[i] = home
            self.insert(home, i, self.random_below(len(self.occ[home]) + 1))
            self.to_deploy[side] -= 1
        self.random_state = kept

    def deploy_piece(self, piece, r, slot):
        from_lineup = self.place[piece] == N
        if valid_region(self.place[piece]):
            self.occ[self.place[piece]].remove(piece)
        self.insert(r, piece, slot)
        self.place[piece] = r
        if from_lineup:
            self.to_deploy[side_of(piece)] -= 1
        self.complete_deployment(side_of(piece))

    def swap_pieces(self, a, b):
        ra, rb = self.place[a], self.place[b]
        if not (valid_region(ra) and valid_region(rb)):
            return
        sa, sb = self.occ[ra].index(a), self.occ[rb].index(b)
        self.occ[ra][sa] = b
        self.occ[rb][sb] = a
        self.place[a], self.place[b] = rb, ra

    def deployment_complete(self, side):
        if self.to_deploy[side] != 0:
            return False
        return all(len(self.occ[r]) == self.quota(r, side) for r in range(REGION_COUNT) if self.quota(r, side))

    def declare_ready(self, button):
        self.side_done[button - READY_SIDE0] = 1
        if self.side_done[0] and self.side_done[1]:
            self.used = [0] * CARD_COUNT
            self.region_card_pending = 0
            self.current_side = 1
            self.reseed(10)
            self.end_turn()  # side 0 moves first

    # --- what a side may send, and what a receiver drops as stale
    def stale(self, letter, f, sender):
        """A well-formed line that no longer fits the game here (it may have
        crossed an action of this side); it is dropped."""
        if (self.phase == PHASE_RESULT and self.after_ack == AFTER_ACK_NEW_CHOICE
                and letter in GAME_LETTERS and letter != "c"):
            return True
        if letter == "c":
            return self.phase != PHASE_RESULT or self.side_done[sender] != 0
        if letter == "C":
            return self.phase not in (PHASE_CHOOSE_CARDS, PHASE_DEFENDER_OPTION)
        if letter == "A":
            return not self.on_board(f[0]) or not self.on_board(f[1])
        if letter in "EM":
            return not self.on_board(f[0])
        if letter == "W":
            return f[2] == SWAP_MARKER and (not self.on_board(f[0]) or not self.on_board(f[1]))
        return letter in "Uu"  # this peer never asks for an undo nor offers one

    def could_send(self, letter, f, sender, sender_is_server):
        """Whether the rules let the sender's side send this line now."""
        own = lambda p: side_of(p) == sender
        turn = lambda phase: self.phase == phase and self.current_side == sender
        if letter == "A":
            return (turn(PHASE_CHOOSE_TARGET) and f[0] == self.attacker and not own(f[1])
                    and self.place[f[1]] == self.battle_region)
        if letter == "C":
            return self.card_allowed(sender, f[0])
        if letter == "E":
            return self.ability_allowed(sender, f[0], f[1])
        if letter == "G":
            return sender_is_server and self.phase == PHASE_WAITING
        if letter == "H":
            return (self.phase == PHASE_DEFENDER_OPTION and sender == 1 and self.attacker != PIECE_UNMATCHED
                    and self.defender in (PIECE_KEY, PIECE_SUBSTITUTE) and self.pair_together())
        if letter == "K":
            return (sender == 0 and self.phase in (PHASE_INTERCEPTION, PHASE_TURN) and self.intercept_piece >= 0
                    and self.place[PIECE_GUARD] == GUARD_REGION)
        if letter == "M":
            if not own(f[0]):
                return False
            if turn(PHASE_TURN):
                return self.can_move_to(f[0], f[1])
            return sender == 0 and turn(PHASE_RECALL) and f[1] == SIDE0_HOME
        if letter == "P":
            return self.phase == PHASE_FIRST_PLAYER and self.tokens[0 if sender_is_server else 1] == N
        if letter == "R":
            return (self.phase == PHASE_DEPLOYMENT and not self.side_done[sender]
                    and f[0] == READY_SIDE0 + sender and self.deployment_complete(sender))
        if letter == "S":
            card = f[0]
            return (turn(PHASE_TURN) and card // SIDE_CARDS == sender and card % SIDE_CARDS >= FIGHT_CARDS
                    and not self.used[card] and self.can_play_special(card))
        if letter == "V":
            return self.game_in_progress()
        if letter == "W":
            if self.phase != PHASE_DEPLOYMENT or self.side_done[sender] or not own(f[0]):
                return False
            if f[2] == SWAP_MARKER:
                return own(f[1])
            return self.can_deploy_to(f[0], f[1])
        if letter == "X":
            return turn(PHASE_TURN) and self.owner(f[0]) == sender
        if letter == "k":
            return sender == 0 and self.phase == PHASE_INTERCEPTION
        if letter == "s":
            return turn(PHASE_SCOUT) and f[0] > 0 and self.owner(f[0]) == 1
        return True  # c (checked as stale), chat

    def card_allowed(self, side, card):
        if card == N:
            if side == 1:
                return self.phase == PHASE_DEFENDER_OPTION
            return (self.phase == PHASE_CHOOSE_CARDS and self.fighter[0] == PIECE_NO_CARDS
                    and self.side_choice[0] == N and not self.card_returned)
        may = self.phase == PHASE_CHOOSE_CARDS or (self.phase == PHASE_DEFENDER_OPTION and side == 1)
        return (may and card // SIDE_CARDS == side and card % SIDE_CARDS < FIGHT_CARDS
                and self.side_choice[side] == N and self.used[card] == self.card_returned)

    def ability_allowed(self, side, piece, r):
        if self.phase == PHASE_CARD_MOVE:
            if not self.retreat_allowed[side]:
                return False
            if side == 0:
                return piece == self.fighter[0] and self.can_step_sideways_to(piece, r)
            return piece == self.fighter[1] and self.can_retreat_to(piece, r)
        if self.phase != PHASE_DEFENDER_OPTION or side != 1:
            return False
        if piece == PIECE_RETREATS and self.attacker == PIECE_RETREATS and self.defender != PIECE_UNMATCHED:
            return self.can_retreat_to(piece, r)
        if piece == PIECE_KEY and self.defender == PIECE_KEY and self.attacker != PIECE_UNMATCHED:
            return self.can_step_sideways_to(piece, r)
        return False

    # --- a line applied: the receiver's steps, or the sender's own
    def apply(self, letter, f, sender):
        """Applies a checked line of the sender's side. Returns the line
        the receiver sends in answer ("G" after the last token), or None."""
        by_local = sender == self.local
        if letter == "A":
            self.choose_target(f[0], f[1])
        elif letter == "C":
            if f[0] == N and sender == 0:
                self.fight_without_cards()
            else:
                self.choose_card(sender, f[0])
        elif letter == "E":
            self.ability_move(f[0], f[1], f[2])
        elif letter == "G":
            self.receive_new_game(f[0], f[1])
        elif letter == "H":
            self.substitute_defender()
        elif letter == "K":
            self.intercept_jump()
        elif letter == "M":
            self.move_piece(f[0], f[1], f[2])  # into several enemies: the target follows ("A")
        elif letter == "P":
            if self.choose_first_player(by_local, f[0]):
                return "G %d %d" % (self.remote, self.game_seed)
        elif letter == "R":
            self.declare_ready(f[0])
        elif letter == "S":
            self.play_special(f[0])
        elif letter == "V":
            self.concede(1 - sender)
        elif letter == "W":
            if f[2] == SWAP_MARKER:
                self.swap_pieces(f[0], f[1])
            else:
                self.deploy_piece(f[0], f[1], f[2])
        elif letter == "X":
            self.rotate_stack(f[0])
        elif letter == "c":
            if by_local:
                self.acknowledge(sender)
            else:
                self.side_done[sender] = 1
                if self.side_done[self.local]:
                    self.acknowledge(sender)
        elif letter == "k":
            self.decline_intercept()
        elif letter == "s":
            self.apply_region_card(f[0])
        return None


# --------------------------------------------------------- the protocol

# Letter: number of numeric fields (None: chat text after "! ").
KINDS = {"A": 2, "C": 1, "E": 3, "G": 2, "H": 0, "K": 0, "M": 3, "P": 1, "R": 1, "S": 1, "U": 0, "V": 0,
         "W": 3, "X": 1, "c": 0, "k": 0, "s": 1, "u": 0, "?": 0, "$": 0, "!": None}
GAME_LETTERS = set("ACEGHKMPRSVWXcks")
EXTENSION_LETTERS = "&#%"
ANNOUNCEMENT = "& dravolinth-extensions"
NUMBER = re.compile(r"-?[0-9]+")


def parse(line):
    """(letter, fields) of a message line of the protocol, or a text saying
    what is wrong with it."""
    if not line:
        return "an empty line"
    letter = line[0]
    if letter not in KINDS:
        return "an unknown letter"
    count = KINDS[letter]
    if count is None:
        return (letter, []) if line[1:2] == " " else "chat without its blank"
    parts = line[1:].split(" ")
    if parts[0] != "" or len(parts) != count + 1 or not all(NUMBER.fullmatch(p) for p in parts[1:]):
        return "%d fields expected" % count
    f = [int(p) for p in parts[1:]] + [0] * (3 - count)
    piece = lambda v: 0 <= v < PIECE_COUNT
    region = lambda v: 0 <= v < REGION_COUNT
    slot = lambda v: 0 <= v < MAX_OCCUPANTS or v == 10
    in_range = {
        "A": lambda: piece(f[0]) and piece(f[1]),
        "C": lambda: f[0] == -1 or 0 <= f[0] < CARD_COUNT,
        "E": lambda: piece(f[0]) and region(f[1]) and slot(f[2]),
        "M": lambda: piece(f[0]) and region(f[1]) and slot(f[2]),
        "G": lambda: f[0] in (0, 1) and 0 <= f[1] <= 1023,
        "P": lambda: f[0] in (TOKEN_SECOND, TOKEN_FIRST, TOKEN_CHANCE),
        "R": lambda: f[0] in (READY_SIDE0, READY_SIDE1),
        "S": lambda: 0 <= f[0] < CARD_COUNT,
        "W": lambda: (piece(f[0]) and piece(f[1])) if f[2] == SWAP_MARKER
        else (piece(f[0]) and region(f[1]) and slot(f[2])),
        "X": lambda: region(f[0]),
        "s": lambda: region(f[0]),
    }.get(letter, lambda: True)
    if not in_range():
        return "a field out of range"
    return letter, f


class Fault(Exception):
    pass


class Connection:
    """One TCP connection: lines of text, CR LF on the wire."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""
        self.closed = False

    def send(self, line):
        self.sock.sendall((line + "\r\n").encode("latin-1"))

    def line(self, seconds):
        """The next line; None when none came within the time, "" at the end."""
        end = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            if self.closed:
                return ""
            left = max(0.0, end - time.monotonic())
            ready, _, _ = select.select([self.sock], [], [], left)
            if not ready:
                return None
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.closed = True
                return ""
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.rstrip(b"\r").decode("latin-1")

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


# ------------------------------------------------------------- the peer

class Peer:
    """Plays the game over one connection, checking every line it hears."""

    def __init__(self, conn, is_server, values, rng, log, concede_after=0):
        self.conn = conn
        self.g = Game(is_server, values[0], values[1], rng)
        self.rng = rng
        self.log = log
        self.concede_after = concede_after  # own turns in a game before conceding; 0 never
        self.announcements = 0
        self.heard = 0  # lines of the protocol heard
        self.sent = 0
        self.stale_after_concession = 0
        self.own_turns = 0
        self.counts = {}  # letter -> lines seen both ways
        self.games = []  # (winner, how, side played) per game over
        self.deploy_order = []
        self.game_over_seen = False
        self.reported = 0  # games whose end was checked with the program

    # -- lines out
    def send(self, line):
        parsed = parse(line)
        if isinstance(parsed, str):
            raise Fault("the peer would send %r: %s" % (line, parsed))
        letter, f = parsed
        g = self.g
        # What the program will check on receipt: the peer's own model must agree.
        if g.stale(letter, f, g.local) or not g.could_send(letter, f, g.local, g.is_server):
            raise Fault("the peer's model offered a line its side may not send: %r" % line)
        self.conn.send(line)
        self.log("> " + line)
        self.sent += 1
        self.counts[letter] = self.counts.get(letter, 0) + 1
        answer = g.apply(letter, f, g.local)
        self.note_game_over()
        return answer

    def transmit(self, line):
        """The server's "G" that follows the last token: the model has dealt
        the game already (the client checks it in its waiting phase)."""
        self.conn.send(line)
        self.log("> " + line)
        self.sent += 1
        self.counts[line[0]] = self.counts.get(line[0], 0) + 1

    # -- lines in
    def hear(self, line):
        """Checks one line of the program after the greeting and applies it."""
        self.log("< " + line)
        if line.startswith("&"):
            self.announcements += 1
            if self.announcements > 1 or self.heard > 0 or not line.startswith(ANNOUNCEMENT + " "):
                raise Fault("an extension announcement other than the one first line: %r" % line)
            return
        if line[:1] in EXTENSION_LETTERS:
            raise Fault("an extension line to a peer that announced none: %r" % line)
        if self.announcements == 0:
            raise Fault("the first line after the greeting is not the announcement: %r" % line)
        parsed = parse(line)
        if isinstance(parsed, str):
            raise Fault("not a message of the protocol (%s): %r" % (parsed, line))
        letter, f = parsed
        self.heard += 1
        self.counts[letter] = self.counts.get(letter, 0) + 1
        g = self.g
        if g.stale(letter, f, g.remote):
            # Only a line that crossed this peer's concession may come late.
            if g.conceded and g.phase == PHASE_RESULT and g.after_ack == AFTER_ACK_NEW_CHOICE and letter != "V":
                self.stale_after_concession += 1
                return
            raise Fault("a stale line (phase %d): %r" % (g.phase, line))
        if not g.could_send(letter, f, g.remote, not g.is_server):
            raise Fault("a line the program's side could not send (phase %d, turn of %d): %r"
                        % (g.phase, g.current_side, line))
        if letter in "uU?$":
            raise Fault("a request this peer never provokes: %r" % line)
        answer = g.apply(letter, f, g.remote)
        self.note_game_over()
        if answer:
            self.transmit(answer)

    def note_game_over(self):
        g = self.g
        over = g.phase == PHASE_RESULT and g.after_ack == AFTER_ACK_NEW_CHOICE
        if over and not self.game_over_seen:
            self.games.append((g.winner, g.how, g.local))
        self.game_over_seen = over

    # -- what this side does
    def act(self):
        """One action where the rules let this side act; False when it may not."""
        g, own = self.g, self.g.local
        ph = g.phase
        if ph == PHASE_FIRST_PLAYER:
            if g.tokens[g.role] != N:
                return False
            theirs = g.tokens[1 - g.role]
            if theirs == N:
                # Side 0 in odd games and side 1 in even ones, now and then by chance.
                token = TOKEN_CHANCE if self.rng.random() < 0.2 else (
                    TOKEN_FIRST if len(self.games) % 2 == 0 else TOKEN_SECOND)
            else:
                token = {TOKEN_FIRST: TOKEN_SECOND, TOKEN_SECOND: TOKEN_FIRST}.get(theirs, TOKEN_CHANCE)
            answer = self.send("P %d" % token)
            if answer:
                self.transmit(answer)
            return True
        if ph == PHASE_DEPLOYMENT:
            return self.deploy()
        if ph == PHASE_RESULT:
            if g.side_done[own]:
                return False
            if g.after_ack == AFTER_ACK_NEW_CHOICE:
                return False  # the driver decides whether another game follows
            self.send("c")
            return True
        if ph == PHASE_TURN and g.current_side == own:
            return self.turn()
        if ph == PHASE_CHOOSE_TARGET and g.current_side == own:
            enemies = [p for p in g.occ[g.battle_region] if side_of(p) != own]
            self.send("A %d %d" % (g.attacker, enemies[0]))
            return True
        if ph == PHASE_CHOOSE_CARDS:
            if g.side_choice[own] != N or (own == 1 and g.side1_waits_for_side0()):
                return False
            self.send("C %d" % self.rng.choice(self.cards()))
            return True
        if ph == PHASE_DEFENDER_OPTION and own == 1:
            return self.defender_option()
        if ph == PHASE_CARD_MOVE and g.retreat_allowed[own]:
            piece = g.fighter[own]
            test = g.can_step_sideways_to if own == 0 else g.can_retreat_to
            r = next(r for r in range(REGION_COUNT) if test(piece, r))
            self.send("E %d %d 0" % (piece, r))
            return True
        if ph == PHASE_INTERCEPTION and own == 0:
            guard_there = g.place[PIECE_GUARD] == GUARD_REGION
            self.send("K" if guard_there and self.rng.random() < 0.5 else "k")
            return True
        if ph == PHASE_SCOUT and g.current_side == own:
            self.send("s %d" % next(r for r in range(1, REGION_COUNT) if g.owner(r) == 1))
            return True
        if ph == PHASE_RECALL and g.current_side == own:
            away = [p for p in range(SIDE_PIECES) if g.on_board(p) and g.place[p] != SIDE0_HOME]
            self.send("M %d %d 0" % (self.rng.choice(away), SIDE0_HOME))
            return True
        return False

    def cards(self):
        g, own = self.g, self.g.local
        return [own * SIDE_CARDS + k for k in range(FIGHT_CARDS) if g.used[own * SIDE_CARDS + k] == g.card_returned]

    def deploy(self):
        g, own = self.g, self.g.local
        if g.side_done[own]:
            return False
        if g.deployment_complete(own):
            self.send("R %d" % (READY_SIDE0 + own))
            return True
        if not self.deploy_order:
            self.deploy_order = list(range(own * SIDE_PIECES, own * SIDE_PIECES + SIDE_PIECES))
            self.rng.shuffle(self.deploy_order)
            self.own_turns = 0
        # One piece in each start region of one place; the rest go home by themselves.
        piece = next(p for p in self.deploy_order if g.place[p] == N)
        r = next(r for r in range(REGION_COUNT) if g.quota(r, own) == 1 and not g.occ[r])
        self.send("W %d %d 0" % (piece, r))
        if g.phase != PHASE_DEPLOYMENT or g.deployment_complete(own):
            self.deploy_order = []
        return True

    def turn(self):
        g, own = self.g, self.g.local
        if self.concede_after and self.own_turns >= self.concede_after:
            self.send("V")
            return True
        if not g.region_card_pending:
            self.own_turns += 1
        moves = [(p, r) for p in range(own * SIDE_PIECES, own * SIDE_PIECES + SIDE_PIECES)
                 for r in range(REGION_COUNT) if g.can_move_to(p, r)]
        away = any(g.on_board(p) and g.place[p] != SIDE0_HOME for p in range(SIDE_PIECES))
        specials = [c for c in (own * SIDE_CARDS + 9, own * SIDE_CARDS + 10)
                    if not g.used[c] and g.can_play_special(c)
                    and not (c == CARD_SECOND_MOVE and g.region_card_pending)
                    and not (c == CARD_RECALL and not away)]
        if specials and (not moves or self.rng.random() < 0.08):
            self.send("S %d" % self.rng.choice(specials))
            return True
        if not moves:
            self.send("V")  # no piece can move and the game has no pass
            return True
        stacks = [r for r in range(REGION_COUNT) if g.owner(r) == own and len(g.occ[r]) > 1]
        if stacks and self.rng.random() < 0.05:
            self.send("X %d" % self.rng.choice(stacks))  # reordering a stack is no move
        # Half the time a move forward into a fight or toward the far end, else any move.
        forward = [(p, r) for p, r in moves if g.owner(r) == 1 - own]
        piece, r = self.rng.choice(forward if forward and self.rng.random() < 0.5 else moves)
        self.send("M %d %d 0" % (piece, r))
        return True

    def defender_option(self):
        g = self.g
        options = ["C -1", "C %d" % self.rng.choice(self.cards())]
        if g.could_send("H", [0, 0, 0], 1, g.is_server):
            options.append("H")
        for piece in (PIECE_RETREATS, PIECE_KEY):
            for r in range(REGION_COUNT):
                if g.ability_allowed(1, piece, r):
                    options.append("E %d %d 0" % (piece, r))
        self.send(self.rng.choice(options))
        return True

    # -- the loop
    def play(self, games, on_game_over, watch=lambda: None):
        """Plays until games games are over; on_game_over(k, winner, how,
        side) is called at each end (it may wait for the program); watch()
        is called while waiting for a line, and may raise a Fault (the
        program refused a line of this peer and will wait for ever)."""
        while True:
            # Everything that has arrived first: the peer acts on the game as
            # the program's lines left it, as a player looking at its screen.
            line = self.conn.line(0)
            if line is None:
                pass
            elif line == "":
                raise Fault("the program closed the connection during game %d" % (len(self.games) + 1))
            else:
                self.hear(line)
                continue
            if len(self.games) > self.reported:
                k = self.reported
                self.reported += 1
                on_game_over(k + 1, *self.games[k])
                if self.reported >= games:
                    return
                self.send("c")
                continue
            if self.act():
                continue
            end = time.monotonic() + HANG_S
            line = None
            while line is None and time.monotonic() < end:
                line = self.conn.line(0.5)
                watch()
            if line is None:
                raise Fault("nothing heard for %d s while waiting (phase %d)" % (HANG_S, self.g.phase))
            if line == "":
                raise Fault("the program closed the connection during game %d" % (len(self.games) + 1))
            self.hear(line)


# ----------------------------------------------------------- the driver

class Bot:
    """The computer player, in a directory of its own with the data file."""

    def __init__(self, exe, data, work, name, args):
        self.dir = os.path.join(work, name)
        os.makedirs(self.dir)
        shutil.copy(data, self.dir)
        self.out_path = os.path.join(self.dir, "out")
        self.out = open(self.out_path, "wb")
        self.proc = subprocess.Popen([exe] + args, cwd=self.dir, stdin=subprocess.DEVNULL, stdout=self.out,
                                     stderr=subprocess.STDOUT)

    def text(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("latin-1")

    def printed(self, pattern, seconds):
        """The first match of pattern in what the program printed, waiting for it."""
        return wait_until(seconds, lambda: re.search(pattern, self.text(), re.M))

    def status(self, seconds):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()


def greet_as_client(conn, name):
    conn.send("Hello_I_m _%s" % name)
    answer = conn.line(HANG_S)
    if not answer or not answer.startswith("Ok_I_m _"):
        raise Fault("the server's answer to the greeting: %r" % answer)
    return answer


def greet_as_server(conn, name):
    greeting = conn.line(HANG_S)
    if not greeting or not greeting.startswith("Hello_I_m _"):
        raise Fault("the client's greeting: %r" % greeting)
    conn.send("Ok_I_m _%s" % name)
    return greeting


def run(args):
    values = read_values(args.data)
    rng = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="drav-peer-")
    os.makedirs(work, exist_ok=True)
    bot = None
    trace = open(os.path.join(work, "peer-%s.lines" % args.role), "w")
    common = ["-d:0", "-r:%d" % args.seed, "-l:%s" % args.level] + args.bot_arg
    listener = None
    try:
        if args.role == "client":
            bot = Bot(args.bot, args.data, work, "bot-server", ["-s", "-p:0"] + common)
            m = bot.printed(r"^Listening on port (\d+)$", HANG_S)
            if not m:
                raise Fault("the program did not listen")
            sock = socket.create_connection(("127.0.0.1", int(m.group(1))), timeout=HANG_S)
            conn = Connection(sock)
            greeting = greet_as_client(conn, "Peer")
        else:
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.bind(("127.0.0.1", 0))  # a port the system chooses
            listener.listen(1)
            port = listener.getsockname()[1]
            bot = Bot(args.bot, args.data, work, "bot-client", ["-c:127.0.0.1", "-p:%d" % port] + common)
            listener.settimeout(HANG_S)
            sock, _ = listener.accept()
            conn = Connection(sock)
            greeting = greet_as_server(conn, "Peer")
        trace.write("greeting: %s\n" % greeting)
        peer = Peer(conn, args.role == "server", values, rng, lambda s: trace.write(s + "\n"),
                    args.concede_after)

        def on_game_over(k, winner, how, side):
            m = bot.printed(r"^Game %d over: side (\d) won, this player played side (\d)" % k, HANG_S)
            if not m:
                raise Fault("game %d is over here (side %d won: %s); the program did not say so" % (k, winner, how))
            if int(m.group(1)) != winner or int(m.group(2)) != 1 - side:
                raise Fault("game %d: here side %d won and the peer played %d; the program printed %r"
                            % (k, winner, side, m.group(0)))
            print("game %d: the peer played side %d; side %d won (%s); the program agrees" % (k, side, winner, how),
                  flush=True)

        def watch():
            warned = re.search(r"^.*WARNING!!!.*$", bot.text(), re.M)
            if warned:
                raise Fault("the program refused a line: %s" % warned.group(0))

        start = time.monotonic()
        peer.play(args.games, on_game_over, watch)
        conn.close()
        status = bot.status(HANG_S)
        text = bot.text()
        if status is None:
            raise Fault("the program still runs %d s after the peer left" % HANG_S)
        if status != 0 or "OPPONENT DISCONNETTED!" not in text:
            raise Fault("after the peer left: status %s, %s" % (
                status, "OPPONENT DISCONNETTED! printed" if "OPPONENT DISCONNETTED!" in text else "no OPPONENT DISCONNETTED!"))
        warnings = [l for l in text.splitlines() if "WARNING!!!" in l]
        if warnings:
            raise Fault("the program warned about the peer's lines: %s" % warnings[:3])
        if not re.search(r"^Digests compared with the peer's: 0, differing: 0$", text, re.M):
            raise Fault("the program compared digests with a peer that never announced the check")
        if peer.announcements != 1:
            raise Fault("%d announcements" % peer.announcements)
        kinds = " ".join("%s:%d" % (k, peer.counts[k]) for k in sorted(peer.counts))
        print("%s: %d games in %.1f s, %d lines heard after the one announcement, %d sent (%s)%s; "
              "status 0 and OPPONENT DISCONNETTED! after the peer left, no warning"
              % (args.role, len(peer.games), time.monotonic() - start, peer.heard, peer.sent, kinds,
                 ", %d crossed the concession" % peer.stale_after_concession if peer.stale_after_concession else ""),
              flush=True)
        return 0
    except (Fault, OSError, StopIteration, IndexError, ValueError) as e:
        print("FAIL (%s): %s: %s" % (args.role, type(e).__name__, e), flush=True)
        if bot:
            print("--- the program's last lines:\n" + "\n".join(bot.text().splitlines()[-12:]))
        print("--- the peer's lines: %s" % trace.name)
        args.keep = args.keep or work
        return 1
    finally:
        trace.close()
        if listener:
            listener.close()
        if bot:
            bot.stop()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bot", required=True, help="the dravolinth-bot executable")
    ap.add_argument("--data", required=True, help="drav.dat")
    ap.add_argument("--role", choices=("client", "server"), default="client")
    ap.add_argument("--games", type=int, default=1)
    ap.add_argument("--level", default="normal")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--concede-after", type=int, default=0, help="own turns in a game before conceding")
    ap.add_argument("--keep", help="keep the run's files in this directory")
    ap.add_argument("--bot-arg", action="append", default=[], help="one more option for the program (e.g. -v)")
    args = ap.parse_args()
    args.bot, args.data = os.path.abspath(args.bot), os.path.abspath(args.data)
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
