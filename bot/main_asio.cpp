// The computer opponent's entry: one game instance without a window, the
// same handshake and protocol as the game, and the computer player acting
// through the click handler. To the other instance it is an ordinary peer.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <unistd.h>

#include "app/command_line.h"
#include "app/data_files.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/random.h"
#include "app/trace.h"
#include "app/version.h"
#include "bot/bot_options.h"
#include "bot/bot_player.h"
#include "bot/decision_times.h"
#include "data/game_data.h"
#include "net/connection_asio.h"
#include "net/session_check.h"
#include "net/session_link_asio.h"
#include "net/protocol.h"
#include "rules/setup.h"

namespace {

// How long a client keeps trying to reach a server that is not up yet.
constexpr int CONNECT_PATIENCE_MS = 60000;
constexpr int CONNECT_RETRY_MS = 500;

BotPlayer bot;
DecisionTimes decision_times;
DecisionTimes move_times;  // the moves of a turn
bool line_arrived = false;
// Set by SIGTERM, SIGINT or SIGHUP: the player (or the system) asks the
// program to end, which is leaving on purpose.
volatile std::sig_atomic_t leave_asked = 0;

void ask_to_leave(int) { leave_asked = 1; }

void nap(int microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

void print_summary() {
    std::printf("Games: %d, won by side 0: %d, won by side 1: %d, picks: %d, refused: %d\n", bot.games_finished,
                bot.wins[0], bot.wins[1], bot.picks_made, bot.picks_refused);
    const Instance& inst = instance();
    std::printf("Digests compared with the peer's: %d, differing: %d\n", inst.session.digests_compared,
                inst.session.divergences);
    if (bot.settings.undo_percent > 0) std::printf("Undo requests made: %d\n", bot.undo_requests);
    std::printf("Connection taken up again: %d times, lines sent again: %d, newcomers refused: %d\n",
                inst.session.resumes, inst.session.lines_sent_again, inst.session.strangers_refused);
    char times[200];
    format_decision_times("Decision times", decision_times, times, sizeof times);
    std::puts(times);
    format_decision_times("Move decision times", move_times, times, sizeof times);
    std::puts(times);
    std::fflush(stdout);
}

[[noreturn]] void leave(int status) {
    link_leave(instance(), program_connection());
    print_summary();
    std::exit(status);
}

// Every line of the game's protocol sent and received also goes into the
// player's running digest (the extension lines are the session's, not the
// game's).
void wire_hooks(Instance& inst, Connection& c) {
    inst.send_line = [&c, &inst](const char* line) {
        if (!is_extension_line(line)) bot_line_applied(bot, inst.is_server, line);
        return link_send(inst, c, line);
    };
    inst.receive_line = [&c, &inst](char* buffer, int size) {
        const bool got = link_receive(inst, c, buffer, size);
        if (got) {
            line_arrived = true;
            if (!is_extension_line(buffer)) bot_line_applied(bot, !inst.is_server, buffer);
        }
        return got;
    };
    inst.exit_program = [](int status) { leave(status); };
}

bool connect_to_peer(Connection& c, const BotOptions& options) {
    if (options.is_server) {
        if (!server_listen(c)) {
            std::printf("Could not listen on port %d\n", options.port);
            return false;
        }
        std::printf("Listening on port %d\n", listening_port(c));
        std::fflush(stdout);
        while (!server_accept(c)) nap(10000);
        return true;
    }
    for (int waited = 0; waited < CONNECT_PATIENCE_MS; waited += CONNECT_RETRY_MS) {
        if (client_connect(c, options.host)) return true;
        nap(CONNECT_RETRY_MS * 1000);
    }
    std::printf("No server at %s port %d: %s\n", options.host, options.port, c.status);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);

    BotOptions options;
    const BotCommand command = parse_bot_command_line(argc, argv, options);
    if (command == BotCommand::Version) {
        print_version("dravolinth-bot");
        return 0;
    }
    if (command != BotCommand::Play) {
        std::fputs(BOT_USAGE, stdout);
        return command == BotCommand::Help ? 0 : 2;
    }
    traces_enabled = options.traces;
    if (!options.seed_given)
        options.settings.seed = static_cast<uint32_t>(std::time(nullptr)) ^ (static_cast<uint32_t>(getpid()) << 16);

    Instance& inst = instance();
    Connection& connection = program_connection();
    connection.port = options.port;
    wire_hooks(inst, connection);
    inst.is_server = options.is_server;
    bot_greeting_name(options, player_names[options.is_server ? 0 : 1], sizeof player_names[0]);

    game_clock.update();
    seed_random_from_clock();
    prepare_game_state(inst.game);
    find_program_data_files();
    const int loaded = load_game_data_file(data_path(GAME_DATA_FILE).text, inst.scene(), inst.game, game_texts);
    if (loaded != 0) {
        std::printf("Cannot read drav.dat in the working directory or in %s\n", INSTALLED_DATA_DIR);
        return loaded;
    }

    if (!connect_to_peer(connection, options)) return 2;
    inst.local_side = inst.is_server ? 1 : 0;
    inst.remote_side = 1 - inst.local_side;
    announce_extensions();
    init_game_objects(inst.game);
    begin_first_player_choice(inst.game);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, ask_to_leave);
    start_bot_player(bot, options.settings, inst, game_clock.update());
    bot_observe(bot, inst, game_clock.now(), false);

    // One thread: apply what has arrived, one line at a time (each may end
    // a game, whose result is printed at once), then think and act.
    for (;;) {
        if (leave_asked) leave(0);
        const int32_t now = game_clock.update();
        bool busy = false;
        for (int n = 0; n < 100; ++n) {
            line_arrived = false;
            handle_peer_message(inst.game);
            if (!line_arrived) break;
            busy = true;
            bot_observe(bot, inst, now, true);
        }
        const auto thinking = std::chrono::steady_clock::now();
        if (bot_act(bot, inst, now)) {
            busy = true;
            const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - thinking).count();
            note_decision(decision_times, took);
            if (bot.last_pick == PICK_MOVE) note_decision(move_times, took);
        }
        if (bot_finished(bot, inst, now)) leave(0);
        // A player that thinks for a while needs no quicker wake-ups.
        if (!busy) nap(options.settings.think_ms > 0 ? 5000 : 200);
    }
}
