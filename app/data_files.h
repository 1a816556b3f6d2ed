// Where the program finds its files (drav.dat, Texture1.png, Texture2.png,
// arial.ttf) and keeps the client's address history (myaddresses.txt).
//
// A directory holding drav.dat is the data directory: the working directory
// when it holds one, exactly as every run directory has always worked
// (play.sh's run/, a directory set up by hand), else the installed data
// directory. When neither holds drav.dat the working directory stays, and
// start-up stops as it always did.
//
// Running from the installed data, the working directory is any directory
// the player happened to start in, perhaps not writable: the history then
// lives in the user's state directory, $XDG_STATE_HOME/dravolinth/ (taken
// only when it is an absolute path), else ~/.local/state/dravolinth/.
//
// Core: plain files, no window.
#pragma once

#include <cstddef>

constexpr const char* GAME_DATA_FILE = "drav.dat";
constexpr const char* ADDRESS_HISTORY_FILE = "myaddresses.txt";
constexpr int DATA_PATH_SIZE = 1100;

// The installed data directory this program was built for.
extern const char INSTALLED_DATA_DIR[];

struct DataFiles {
    bool installed;                // the files come from the installed data directory
    char directory[DATA_PATH_SIZE];  // prefix of every data file: "" or a directory ending in '/'
    char history[DATA_PATH_SIZE];    // the address history file; "" when there is no place for it
};

// What the program uses; until find_data_files fills it, every file is
// looked for by its bare name in the working directory.
extern DataFiles data_files;

// Where things are, from the process's surroundings (passed in so tests
// can set them): working_dir "" stands for the working directory itself
// (names stay bare, as the program always opened them); state_home is
// $XDG_STATE_HOME and home the user's home directory, either null.
void find_data_files(DataFiles& out, const char* working_dir, const char* installed_dir, const char* state_home,
                     const char* home);
// The same for the program: its working directory, INSTALLED_DATA_DIR,
// $XDG_STATE_HOME, and $HOME or else the home of the user's account.
void find_program_data_files();

// A data file's path, by name.
struct DataPath {
    char text[DATA_PATH_SIZE];
};
DataPath data_path(const DataFiles& files, const char* name);
// The same in the program's data_files.
DataPath data_path(const char* name);

// Creates the missing directories leading to path, as "mkdir -p" on its
// parent does; new ones get mode 0700 (they hold the user's own state).
// True when the parent directory exists afterwards.
bool make_parent_directories(const char* path);
