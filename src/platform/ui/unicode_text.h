#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

// Capitals by the Unicode rules ("Émile" -> "ÉMILE").
std::string ToUpperCase(std::string_view utf8);
// Sorts strings by the culture-aware comparison (root locale collation).
void SortCultureAware(std::vector<std::string>& strings);
// Compares by the root locale's collation ("Émile" with "Emile", before "Fabio"):
// negative, zero when the two are equal under it, or positive.
int CollationCompare(std::string_view a, std::string_view b);
// Number of terminal columns a UTF-8 string takes (combining marks take none).
int DisplayWidth(std::string_view utf8);
// The text cut to at most `columns` columns: whole as it is when it fits, else its
// longest head of whole characters, trailing spaces dropped, and "…".
std::string CutToWidth(std::string_view utf8, int columns);

}  // namespace brawlnova
