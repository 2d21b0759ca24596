/*
 * Builds each size class's table once, turning the game facts' anchor colour and offset text into
 * colour patterns with one tolerance derived from the dance similarity.
 */
#include "automation/arrow_tables.h"

#include "automation/game_facts.h"
#include "automation/pattern_text.h"

ArrowTables MakeArrowTables() {
  const int tolerance = ToleranceFromSimilarity(game::kDanceSimilarity);
  ArrowTables tables;
  for (int sizeClass = 5; sizeClass >= 1; --sizeClass) {
    ArrowTable& table = tables.bySizeClass[static_cast<std::size_t>(sizeClass - 1)];
    table.clear();
    for (const game::ArrowPattern& p : game::ArrowPatterns(sizeClass)) {
      table.push_back(
          {p.code, MakeColorPattern(ParsePatternColor(p.anchor), ParsePatternNumbers(p.offsets), tolerance)});
    }
  }
  return tables;
}
