#pragma once
// The text form of colour patterns: an anchor colour and an offset list "dx|dy|colour,...".
// A colour is a hexadecimal number whose high byte is compared with blue, middle byte with green,
// low byte with red; a minus sign turns an offset point into an exclusion.
#include <string_view>
#include <vector>

// The offset list's numbers in order: "|" ends a decimal token, "," or the last character ends a
// hexadecimal one. Decimal tokens read like atoi (clamped to the int range); hexadecimal tokens
// lose leading "#", tab and space characters and read like "%X" (wrapping to 32 bits). A token
// without digits reads as 0.
std::vector<int> ParsePatternNumbers(std::string_view text);

// A colour text read as one hexadecimal number, as the offset list reads its colours.
int ParsePatternColor(std::string_view text);

// trunc((1 - similarity) * 100) in double precision: 0.3 gives 69, 0.6 gives 39.
// Clamped to -1 (nothing matches) .. 765 (everything matches).
int ToleranceFromSimilarity(float similarity);
