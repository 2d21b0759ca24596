// The simulated game: a test and demo instrument, not shipped.
#include <windows.h>

#include <fstream>
#include <sstream>

#include "tools/gamesim/game_sim_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Bad arguments exit with 2; an unreadable or unparsable script exits with 3.
  const std::optional<SimOptions> options = ParseSimOptions(std::vector<std::string>(__argv + 1, __argv + __argc));
  if (!options) return 2;
  std::vector<ScriptStep> script;
  if (!options->scriptPath.empty()) {
    std::ifstream file(options->scriptPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<std::vector<ScriptStep>> steps = ParseSimScript(text.str());
    // The file is checked after reading, so a file that failed to open also returns 3.
    if (!file || !steps) return 3;
    script = std::move(*steps);
  }
  GameSimWindow window(*options, std::move(script));
  return window.Run();
}
