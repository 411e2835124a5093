#pragma once

// ASCII-only text checks for the files and folder names the platform layer reads: Wine registry keys,
// drive names, Steam's keys and /proc entries are ASCII, and no locale may change how they compare.

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether `text` holds `word` in any letter case. It looks at the text in steps of up to the word's length
// (Horspool's search), so that a registry of megabytes is passed over quickly.
inline bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    const std::size_t n = word.size();
    if (n == 0 || text.size() < n) {
        return n == 0;
    }
    std::array<std::size_t, 256> skip;
    skip.fill(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const char lower = LowerAscii(word[i]);
        const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
        skip[static_cast<unsigned char>(lower)] = n - 1 - i;
        skip[static_cast<unsigned char>(upper)] = n - 1 - i;
    }
    for (std::size_t at = 0; at + n <= text.size();
         at += skip[static_cast<unsigned char>(text[at + n - 1])]) {
        if (EqualsIgnoringCase(text.substr(at, n), word)) {
            return true;
        }
    }
    return false;
}

// True for a non-empty run of the digits 0-9.
inline bool IsNumber(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace platform
