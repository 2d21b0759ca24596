#include "app/site_commands.h"

#include "base/site.h"
#include "res/resource.h"

// Only the forum thread uses the "open" verb; the others use the shell's default verb. All five
// share the same show command.
const SiteCommand kSiteCommands[5] = {
    {IDC_FORUM, kForumThreadPath, "open", 1},    {ID_MENU_MICROBLOG, kMicroblogPath, "", 1},
    {ID_MENU_USER_GROUP, kUserGroupPath, "", 1}, {ID_MENU_FORUM, kForumBoardPath, "", 1},
    {ID_MENU_HOME, kHomePagePath, "", 1},
};

std::string SiteAddress(const char* path) { return std::string(kSiteUrl) + path; }

// Finds the first entry with this id, appends its path to the site's address and hands the result
// to the shell.
bool OpenSitePage(platform::Shell& shell, unsigned id) {
  for (const SiteCommand& command : kSiteCommands) {
    if (command.id != id) continue;
    shell.Open(command.verb, SiteAddress(command.path), command.show);
    return true;
  }
  return false;
}
