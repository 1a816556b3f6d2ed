#include "net/address_history.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void read_address_history(AddressHistory& history, FILE* file) {
    history.count = 0;
    // One byte more than an entry holds: the carriage return of a CR LF
    // line end that follows an address of full length.
    char entry[HISTORY_ENTRY_SIZE];
    int length = 0;
    bool unusable = false;  // too long, or holding a NUL byte
    int ch;
    while (history.count < MAX_HISTORY && (ch = std::fgetc(file)) != EOF) {
        if (ch != '\n') {
            if (ch == '\0') unusable = true;
            if (length < HISTORY_ENTRY_SIZE) {
                entry[length++] = static_cast<char>(ch);
            } else {
                unusable = true;
            }
            continue;
        }
        if (length > 0 && entry[length - 1] == '\r') --length;
        if (length > HISTORY_ENTRY_SIZE - 1) unusable = true;
        if (!unusable && length > 0) {
            std::memcpy(history.entries[history.count], entry, static_cast<size_t>(length));
            history.entries[history.count][length] = '\0';
            history.lengths[history.count] = length;
            ++history.count;
        }
        length = 0;
        unusable = false;
    }
}

void load_address_history(AddressHistory& history, const char* path) {
    history.count = 0;
    FILE* file = std::fopen(path, "r");
    if (!file) return;
    read_address_history(history, file);
    std::fclose(file);
}

bool save_address_history(const AddressHistory& history, const char* address, const char* path) {
    char temporary[1100];
    if (std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", path) >= static_cast<int>(sizeof temporary))
        return false;
    const int fd = mkstemp(temporary);
    if (fd < 0) return false;

    // The new file keeps the old one's permissions (a new one gets the
    // usual ones for a file the program creates).
    struct stat old_file;
    if (stat(path, &old_file) == 0) {
        fchmod(fd, old_file.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

    FILE* file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        std::remove(temporary);
        return false;
    }
    std::fprintf(file, "%s\n", address);
    for (int i = 0; i < history.count; ++i) {
        if (std::strcmp(history.entries[i], address) != 0) std::fprintf(file, "%s\n", history.entries[i]);
    }
    bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && !std::ferror(file);
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary, path) != 0) {
        std::remove(temporary);
        return false;
    }
    return true;
}
