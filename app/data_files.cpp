/*
 * Decides where the data files are read from and where the address history is kept.
 * find_data_files picks the data directory and the history path from values passed in, and
 * find_program_data_files feeds it the process's own working directory, environment and account.
 * data_path then puts the chosen directory in front of a file name. The global data_files starts
 * out filled for the working directory, so names stay bare until find_program_data_files runs.
 * make_parent_directories creates the directories a history path needs.
 */
#include "app/data_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The build sets the directory its installation puts the data in.
#ifndef DRAV_DATA_DIR
#define DRAV_DATA_DIR "/usr/local/share/games/dravolinth"
#endif

const char INSTALLED_DATA_DIR[] = DRAV_DATA_DIR;

namespace {

// dir and name with one '/' between them ("" dir: the name alone; "" name:
// the directory with a final '/'); false, and out empty, when it does not fit.
bool join(char* out, size_t size, const char* dir, const char* name) {
    const size_t n = std::strlen(dir);
    // No slash is added after an empty dir or one that already ends in '/': "run" and "x" give
    // "run/x", "run/" and "x" give "run/x", "" and "x" give "x", and "run" and "" give "run/".
    const char* separator = n == 0 || dir[n - 1] == '/' ? "" : "/";
    const int written = std::snprintf(out, size, "%s%s%s", dir, separator, name);
    // snprintf returns the length the full text would need, not counting the NUL, so a value of
    // size or more means the text was cut short.
    if (written < 0 || static_cast<size_t>(written) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool absolute(const char* path) { return path && path[0] == '/'; }

bool holds_game_data(const char* dir) {
    char path[DATA_PATH_SIZE];
    return join(path, sizeof path, dir, GAME_DATA_FILE) && access(path, F_OK) == 0;
}

DataFiles working_directory_files() {
    // No installed directory is passed, so installed stays false, directory is "" and history is
    // the bare history file name.
    DataFiles files{};
    find_data_files(files, "", nullptr, nullptr, nullptr);
    return files;
}

}  // namespace

DataFiles data_files = working_directory_files();

void find_data_files(DataFiles& out, const char* working_dir, const char* installed_dir, const char* state_home,
                     const char* home) {
    // The working directory is checked first, so a run directory that holds the game data is used
    // even when an installed copy exists; a null or empty installed_dir is never checked.
    out.installed = !holds_game_data(working_dir) && installed_dir && installed_dir[0] &&
                    holds_game_data(installed_dir);
    if (!out.installed) {
        join(out.directory, sizeof out.directory, working_dir, "");
        join(out.history, sizeof out.history, working_dir, ADDRESS_HISTORY_FILE);
        return;
    }
    join(out.directory, sizeof out.directory, installed_dir, "");
    char state[DATA_PATH_SIZE];
    // An absolute state_home gives "<state_home>/dravolinth", else an absolute home gives
    // "<home>/.local/state/dravolinth"; when neither is absolute, or a join does not fit, history
    // is left empty.
    const bool placed = absolute(state_home) ? join(state, sizeof state, state_home, "dravolinth")
                                             : absolute(home) && join(state, sizeof state, home, ".local/state/dravolinth");
    if (!placed || !join(out.history, sizeof out.history, state, ADDRESS_HISTORY_FILE)) out.history[0] = '\0';
}

void find_program_data_files() {
    const char* home = std::getenv("HOME");
    // An unset or relative HOME falls back to the home directory in the account database.
    if (!absolute(home)) {
        const struct passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    find_data_files(data_files, "", INSTALLED_DATA_DIR, std::getenv("XDG_STATE_HOME"), home);
}

DataPath data_path(const DataFiles& files, const char* name) {
    DataPath path;
    join(path.text, sizeof path.text, files.directory, name);
    return path;
}

DataPath data_path(const char* name) { return data_path(data_files, name); }

bool make_parent_directories(const char* path) {
    char dir[DATA_PATH_SIZE];
    const int n = std::snprintf(dir, sizeof dir, "%s", path);
    // The path is copied so that it can be cut in place; a path that does not fit fails.
    if (n < 0 || n >= static_cast<int>(sizeof dir)) return false;
    char* last = std::strrchr(dir, '/');
    if (!last) return true;          // in the working directory
    if (last == dir) return true;    // in the root
    *last = '\0';
    // Each '/' is set to NUL in turn, so each prefix is created from the top down and then
    // restored: "a/b/f" creates "a", then "a/b". An existing entry (EEXIST) is accepted.
    for (char* p = dir + 1;; ++p) {
        if (*p != '/' && *p != '\0') continue;
        const char kept = *p;
        *p = '\0';
        if (mkdir(dir, 0700) != 0 && errno != EEXIST) return false;
        *p = kept;
        if (kept == '\0') break;
    }
    struct stat made;
    // EEXIST is also reported when a file that is not a directory has the name, so the last prefix
    // is checked to be a directory.
    return stat(dir, &made) == 0 && S_ISDIR(made.st_mode);
}
