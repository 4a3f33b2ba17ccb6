// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/text_table.h"

#include <algorithm>

namespace kvx::storetool {

// Pads each column to its widest cell plus two spaces and leaves the last cell of a row unpadded.
// In UTF-8 a cell's width counts bytes that are not continuation bytes, so "é" counts as one. With
// cells "ab" and "abcd" in one column, "ab" is followed by 4 spaces.
void writeTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                const text::CodeSet& codeSet) {
    const auto width = [&codeSet](const std::string& cell) {
        if (!codeSet.isUtf8())
            return cell.size();
        return static_cast<std::size_t>(
            std::count_if(cell.begin(), cell.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may have different lengths; widths grows to the longest row seen.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size())
                line.append(widths[c] - width(row[c]) + 2, ' ');
        }
        out << line << "\n";
    }
}

} // namespace kvx::storetool
