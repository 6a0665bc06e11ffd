#pragma once
// Finds the game's font through fontconfig: "Comic Neue" bold, else "DejaVu Sans" bold.
// Fontconfig always answers something, so the family of the match is compared to know which
// one was found.
#include <string>
#include <vector>

struct FontChoice {
    std::string path;
    std::string family;
    bool fallback = false;  // not the first family asked for
};

// The first family of `families` that is installed (bold); empty path when none is.
FontChoice FindFont(const std::vector<std::string>& families);
FontChoice FindGameFont();
